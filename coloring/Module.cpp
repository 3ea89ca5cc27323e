#include "coloring/Module.h"

#include "coloring/board/MeshFactory.h"
#include "coloring/files/ColorFilesManager.h"

#include "engine/resources/TypeRegistry.h"

namespace {

void RegisterColoringTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<ColorFilesManager>("ColorFilesManager");
    // The board's template: ImageBorad makes its picture group and label layer when it is added.
    types.Register<Vantrel::ImageBorad>("ImageBorad");
    types.Register<Vantrel::ImageControl>("ImageControl")
        .Field("screenRatio", &Vantrel::ImageControl::_ScreenRatio);
}

}  // namespace

const engine::Module& ColoringModule() {
    static const engine::Module module{.name = "coloring", .registerTypes = &RegisterColoringTypes};
    return module;
}
