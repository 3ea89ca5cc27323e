/*
 * Bundles the type registrations of the engine's libraries behind one function pointer in a module
 * record.
 */
#include "engine/Module.h"

#include "engine/anim/Animation.h"
#include "engine/fx/Fx.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

namespace {

void RegisterEngineTypes() {
    engine::RegisterUiTypes();
    engine::RegisterScrollerTypes();
    engine::RegisterAnimationTemplateTypes();
    engine::RegisterPhysics2DTemplateTypes();
    engine::RegisterFxTemplateTypes();
}

}  // namespace

const engine::Module& EngineModule() {
    // Built on the first call; later calls return the same object, so callers may keep the
    // reference.
    static const engine::Module module{.name = "engine", .registerTypes = &RegisterEngineTypes};
    return module;
}
