#include "imaging/Module.h"

// The pixel helpers have no component types, settings or services of their own yet; the entry is
// where they will go.
const engine::Module& ImagingModule() {
    static const engine::Module module{.name = "imaging"};
    return module;
}
