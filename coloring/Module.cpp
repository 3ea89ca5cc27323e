#include "coloring/Module.h"

#include "coloring/files/ColorFilesManager.h"

#include "engine/resources/TypeRegistry.h"

namespace {

void RegisterColoringTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<ColorFilesManager>("ColorFilesManager");
}

}  // namespace

const engine::Module& ColoringModule() {
    static const engine::Module module{.name = "coloring", .registerTypes = &RegisterColoringTypes};
    return module;
}
