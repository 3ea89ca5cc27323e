#include "data/Module.h"

#include "data/CardSaveManager.h"
#include "data/CatalogueServices.h"
#include "data/HttpClientManager.h"
#include "data/StaticResourceManager.h"
#include "data/account/KeepAccountUtils.h"
#include "data/account/OfflineAccountManager.h"

#include "ui/UISocialPopup.h"

#include "core/MManager.h"
#include "core/StartSources.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"

namespace {

// The login sequence starts the offline account and hears its first result.
class OfflineAccountLogin final : public AccountLogin {
public:
    void Init(const std::string& socialId) override { (void)OfflineAccountManager::Init(socialId); }
    [[nodiscard]] engine::Event<int>& LoginCallback() override {
        return OfflineAccountManager::LoginCallback();
    }
};

// A manager made with this module, before the host runs its steps: its step hands it over.
template <typename T>
void HostStep(std::string_view step, T& manager) {
    MManager::RegisterStep(step,
                           [handle = engine::Handle<T>(&manager)](MManager& host) -> engine::Component& {
                               if (T* live = handle.Get()) return *live;
                               return host.InitManager<T>();
                           });
}

// The data hub answers core's catalogue interfaces; the game-server client lives on its own
// object for the whole run, across scene loads.
void StartDataModule(engine::EngineServices& services) {
    services.Provide<CatalogueSource>(services.Create<HubCatalogue>());
    services.Provide<PushConfigSource>(services.Create<HubPushConfig>());
    services.Provide<PlayerPrefSources>(services.Create<CataloguePlayerPrefSources>());
    // The last known catalogue, or the built-in tables on a first start; the server batch
    // replaces it later. The notification table is read here until the package provider lands.
    CardSaveManager::LoadAllLocalData();
    StaticResourceManager::RequestLocalPushData();

    engine::World* world = services.Find<engine::World>();
    if (!world) return;
    engine::Object& client = world->CreateObject("HttpClientManager");
    client.AddComponent<VX::HttpClientManager>();
    world->DontDestroyOnLoad(client);

    // The account binding polls before the offline account subscribes to it; the account answers
    // for the player record and the painted list from now on. The login itself is started by
    // OfflineAccountManager::Init("").
    engine::Object& account = world->CreateObject("OfflineAccountManager");
    account.AddComponent<KeepAccountUtils>();
    auto& manager = account.AddComponent<OfflineAccountManager>();
    world->DontDestroyOnLoad(account);
    services.Provide<PlayerRecordRoute>(static_cast<PlayerRecordRoute&>(manager));
    services.Provide<PaintedIdsSource>(static_cast<PaintedIdsSource&>(manager));
    UISocialPopup::startAccount = [](const std::string& socialId) { OfflineAccountManager::Init(socialId); };
    services.Provide<AccountLogin>(services.Create<OfflineAccountLogin>());
    HostStep<KeepAccountUtils>("KeepAccountUtils", *account.GetComponent<KeepAccountUtils>());
    HostStep<OfflineAccountManager>("OfflineAccountManager", manager);
}

// The account's object outlives this hook; the record and the list go back to core's stand-ins.
void StopData(engine::EngineServices& services) {
    UISocialPopup::startAccount = nullptr;
    services.Withdraw<PlayerRecordRoute>();
    services.Withdraw<PaintedIdsSource>();
}

}  // namespace

const engine::Module& DataModule() {
    static const engine::Module module{.name = "data", .start = &StartDataModule, .stop = &StopData};
    return module;
}
