#include "imaging/Module.h"

#include "imaging/textures/CacheManager.h"
#include "imaging/textures/CatalogueThumbnailSources.h"
#include "imaging/textures/LegacyTexturePools.h"
#include "imaging/textures/PicturePackages.h"

#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"

#include "engine/resources/TypeRegistry.h"

namespace {

// Scene objects carry these two; nothing in code creates them.
void RegisterImagingTypes() {
    engine::TypeRegistry::Instance().Register<CacheManager>("CacheManager");
    engine::TypeRegistry::Instance().Register<GeneralPool>("GeneralPool");
}

// Until the asset-package provider lands (it Provides PicturePackages itself from a later
// module), picture packages are read unpacked from "<persistent>/Packages/<package name>/".
void StartImaging(engine::EngineServices& services) {
    auto& folder = services.Create<FolderPicturePackages>(PathConstant::PersistentDataPath() + "/Packages");
    services.Provide<PicturePackages>(folder);
    services.Provide<ThumbnailDataSources>(services.Create<CatalogueThumbnailSources>());
}

}  // namespace

const engine::Module& ImagingModule() {
    static const engine::Module module{
        .name = "imaging", .registerTypes = &RegisterImagingTypes, .start = &StartImaging};
    return module;
}
