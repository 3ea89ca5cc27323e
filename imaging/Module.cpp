#include "imaging/Module.h"

#include "imaging/fx/FXLayer.h"
#include "imaging/textures/CacheManager.h"
#include "imaging/textures/CatalogueThumbnailSources.h"
#include "imaging/textures/LegacyTexturePools.h"
#include "imaging/textures/PicturePackages.h"
#include "imaging/textures/ProviderPicturePackages.h"
#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureCachePoolManager.h"

#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"

#include "engine/resources/TypeRegistry.h"

namespace {

// Scene objects carry the first two; page templates carry the texture helper on image widgets.
void RegisterImagingTypes() {
    engine::TypeRegistry::Instance().Register<CacheManager>("CacheManager");
    engine::TypeRegistry::Instance().Register<GeneralPool>("GeneralPool");
    engine::TypeRegistry::Instance()
        .Register<TextureAssetHelper>("TextureAssetHelper")
        .Field("isRound", &TextureAssetHelper::isRound);
    RegisterFXLayerTypes();
}

// Picture packages come through the asset-package provider; one it cannot give is looked for
// unpacked in "<persistent>/Packages/<package name>/".
void StartImaging(engine::EngineServices& services) {
    auto& folder = services.Create<FolderPicturePackages>(PathConstant::PersistentDataPath() + "/Packages");
    services.Provide<PicturePackages>(services.Create<ProviderPicturePackages>(&folder));
    services.Provide<ThumbnailDataSources>(services.Create<CatalogueThumbnailSources>());
}

}  // namespace

const engine::Module& ImagingModule() {
    static const engine::Module module{
        .name = "imaging", .registerTypes = &RegisterImagingTypes, .start = &StartImaging};
    return module;
}
