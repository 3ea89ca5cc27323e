#include "library/Module.h"

#include "library/NormalContentPicture.h"

#include "engine/resources/TypeRegistry.h"

namespace {

// The card components travel on the list rows' templates.
void RegisterLibraryTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<MainMenuPicture>("MainMenuPicture");
    types.Register<MyWorkPicture>("MyWorkPicture");
}

}  // namespace

const engine::Module& LibraryModule() {
    static const engine::Module module{.name = "library", .registerTypes = &RegisterLibraryTypes};
    return module;
}
