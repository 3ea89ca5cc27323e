#include "data/Module.h"

#include "data/AssetProvider.h"
#include "data/CardSaveManager.h"
#include "data/CatalogueServices.h"
#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"
#include "data/StaticResourceManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"

namespace {

// The data hub answers core's catalogue interfaces; the game-server client lives on its own
// object for the whole run, across scene loads.
void StartData(engine::EngineServices& services) {
    services.Provide<CatalogueSource>(services.Create<HubCatalogue>());
    services.Provide<PushConfigSource>(services.Create<HubPushConfig>());
    services.Provide<PlayerPrefSources>(services.Create<CataloguePlayerPrefSources>());
    services.Provide<ObjectAssetSources>(services.Create<HubObjectAssetSources>());
    // The language table's download marks the hub's language flag (ui's module made the registry).
    if (ObjectAssetDataManager* assets = services.Find<ObjectAssetDataManager>())
        assets->loadDataSuccessfulEvent.Subscribe(&GameDataManager::Instance(),
                                                  [] { GameDataManager::Instance().LoadDataSuccess(); });
    // The last known catalogue, or the built-in tables on a first start, so the library shows
    // at once; the login sequence's fetch applies the server batch over it later.
    GameDataManager::Instance().LoadLocalAllData();

    engine::World* world = services.Find<engine::World>();
    if (!world) {
        // Without a world there is no package provider to read the notification table after its
        // manifest.
        StaticResourceManager::RequestLocalPushData();
        return;
    }
    engine::Object& packages = world->CreateObject("AssetProvider");
    packages.AddComponent<AssetProvider>();
    engine::Object& client = world->CreateObject("HttpClientManager");
    client.AddComponent<VX::HttpClientManager>();
    world->DontDestroyOnLoad(client);
}

}  // namespace

const engine::Module& DataModule() {
    static const engine::Module module{.name = "data", .start = &StartData};
    return module;
}
