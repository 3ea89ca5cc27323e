#include "paint/Module.h"

// The canvas code has no component types, settings or services of its own yet; its entry is
// where they will go.
const engine::Module& PaintModule() {
    static const engine::Module module{.name = "paint"};
    return module;
}
