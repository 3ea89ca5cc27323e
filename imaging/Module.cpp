#include "imaging/Module.h"

#include "imaging/fx/FXLayer.h"
#include "imaging/textures/CacheManager.h"
#include "imaging/textures/LegacyTexturePools.h"
#include "imaging/textures/PicturePackages.h"
#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureCachePoolManager.h"

#include "data/HttpUrlConfig.h"
#include "data/account/OfflineAccountManager.h"

#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"

#include <algorithm>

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

// Completed pictures have a server copy below the resource base; the list is the account's.
class AccountThumbnailSources final : public ThumbnailDataSources {
public:
    [[nodiscard]] bool IsCompleted(std::string_view cardId) override {
        const OfflineAccountManager* account = OfflineAccountManager::Instance();
        return account &&
               std::ranges::find(account->completedIdsList, cardId) != account->completedIdsList.end();
    }
    [[nodiscard]] std::string ResourceBaseUri() override { return HttpUrlConfig::GetBaseURI(); }
};

// Until the asset-package provider lands (it Provides PicturePackages itself from a later
// module), picture packages are read unpacked from "<persistent>/Packages/<package name>/".
void StartImaging(engine::EngineServices& services) {
    auto& folder = services.Create<FolderPicturePackages>(PathConstant::PersistentDataPath() + "/Packages");
    services.Provide<PicturePackages>(folder);
    services.Provide<ThumbnailDataSources>(services.Create<AccountThumbnailSources>());
}

}  // namespace

const engine::Module& ImagingModule() {
    static const engine::Module module{
        .name = "imaging", .registerTypes = &RegisterImagingTypes, .start = &StartImaging};
    return module;
}
