#include "data/Module.h"

#include "data/AssetProvider.h"
#include "data/CardSaveManager.h"
#include "data/CatalogueServices.h"
#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"
#include "data/StaticResourceManager.h"
#include "data/account/KeepAccountUtils.h"
#include "data/account/OfflineAccountManager.h"

#include "ui/UISettings.h"
#include "ui/UISocialPopup.h"

#include "core/FileHelper.h"
#include "core/MManager.h"
#include "core/StartSources.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"
#include "engine/io/Io.h"

namespace {

// The login sequence starts the offline account and hears its first result.
class OfflineAccountLogin final : public AccountLogin {
public:
    void Init(const std::string& socialId) override { (void)OfflineAccountManager::Init(socialId); }
    [[nodiscard]] engine::Event<int>& LoginCallback() override {
        return OfflineAccountManager::LoginCallback();
    }
};

// What the login sequence asks of the data hub and the asset packages.
class HubStartData final : public StartData {
public:
    HubStartData() {
        StaticResourceManager::PushDataGetSuccess.Subscribe(this, [this] { m_pushLoaded = true; });
    }
    ~HubStartData() override { StaticResourceManager::PushDataGetSuccess.Unsubscribe(this); }
    HubStartData(const HubStartData&) = delete;
    HubStartData& operator=(const HubStartData&) = delete;

    // Finished, not succeeded: without a manifest the game goes on with its cached packages.
    [[nodiscard]] bool AssetProviderReady() override {
        const AssetProvider* provider = AssetProvider::Instance();
        return provider && provider->InitFinished;
    }
    void LoadAllDataFromLocal() override { GameDataManager::Instance().LoadAllDataFromLocal(); }
    void GetAllStaticData(bool isRefresh) override {
        GameDataManager::Instance().GetAllStaticData(isRefresh);
    }
    [[nodiscard]] bool IsLoadLocalDataFinish() override {
        return GameDataManager::Instance().IsLoadLocalDataFinish();
    }
    [[nodiscard]] bool IsAllDataLoadFinish() override {
        return GameDataManager::Instance().IsAllDataLoadFinish();
    }
    void UpdateServerData(bool isRefresh) override {
        GameDataManager::Instance().UpdateServerData(isRefresh);
    }
    [[nodiscard]] bool IsLoadLanguage() override { return GameDataManager::Instance().IsLoadLanguage(); }
    [[nodiscard]] bool HasCatalogue() override { return !GameDataManager::Instance().CardsConfig().empty(); }
    [[nodiscard]] engine::Event<>& PushDataGetSuccess() override {
        return StaticResourceManager::PushDataGetSuccess;
    }
    [[nodiscard]] bool IsPushDataLoaded() override { return m_pushLoaded; }

private:
    bool m_pushLoaded = false;
};

// The settings page's player id and the cache it clears: the account's picture lists over the
// package provider's cache.
class AccountSettingsSources final : public SettingsSources {
public:
    [[nodiscard]] std::string PlayerId() const override { return VX::ClientData::m_playerid; }
    [[nodiscard]] UIRoot::CacheSources CacheSources() const override {
        UIRoot::CacheSources sources;
        sources.completedIds = [] {
            const OfflineAccountManager* account = OfflineAccountManager::Instance();
            return account ? account->completedIdsList : std::vector<std::string>{};
        };
        sources.paintedIds = [] {
            const OfflineAccountManager* account = OfflineAccountManager::Instance();
            return account ? account->paintedIdsList : std::vector<std::string>{};
        };
        // Only downloads can be cleared: a shipped picture is no cached package, and counting it
        // would make every clearing of a finished shipped picture fail.
        sources.isVersionCached = [](const std::string& package) {
            const AssetProvider* provider = AssetProvider::Instance();
            return provider && provider->IsDownloadCached(package);
        };
        sources.removeCachedVersions = [](const std::string& package) {
            if (AssetProvider* provider = AssetProvider::Instance()) provider->RemoveCachedVersions(package);
        };
        sources.removeOpFile = [](const std::string& cardId) { FileHelper::RemoveOpFile(cardId); };
        // A painted picture with its coloured thumbnail no longer needs its plain thumbnail's package.
        sources.thumbnailPackage = [](const std::string& cardId) {
            return std::string(FileHelper::ThumbnailFileNameForCard(cardId));
        };
        sources.colorThumbnailExists = [](const std::string& cardId) {
            return engine::io::IsFile(FileHelper::ColorThumbnailPathForCard(cardId));
        };
        return sources;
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
    services.Replace<PushConfigSource>(services.Create<HubPushConfig>());
    services.Replace<PlayerPrefSources>(services.Create<CataloguePlayerPrefSources>());
    services.Provide<ObjectAssetSources>(services.Create<HubObjectAssetSources>());
    services.Replace<StartData>(services.Create<HubStartData>());
    services.Provide<SettingsSources>(services.Create<AccountSettingsSources>());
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
    // The account binding polls before the offline account subscribes to it; the account answers
    // for the player record and the painted list from now on. The login itself is started by
    // OfflineAccountManager::Init("").
    engine::Object& account = world->CreateObject("OfflineAccountManager");
    account.AddComponent<KeepAccountUtils>();
    auto& manager = account.AddComponent<OfflineAccountManager>();
    world->DontDestroyOnLoad(account);
    services.Replace<PlayerRecordRoute>(static_cast<PlayerRecordRoute&>(manager));
    services.Replace<PaintedIdsSource>(static_cast<PaintedIdsSource&>(manager));
    UISocialPopup::startAccount = [](const std::string& socialId) { OfflineAccountManager::Init(socialId); };
    services.Replace<AccountLogin>(services.Create<OfflineAccountLogin>());
    // A conflict answer to the all-data request logs the account in again; its new result starts
    // the fetch again.
    GameDataManager::accountConflictEvent.Subscribe(&manager, [&manager] { manager.LoginGameBySelf(); });
    HostStep<KeepAccountUtils>("KeepAccountUtils", *account.GetComponent<KeepAccountUtils>());
    HostStep<OfflineAccountManager>("OfflineAccountManager", manager);
}

// The account's object outlives this hook; the record and the list go back to core's stand-ins.
void StopData(engine::EngineServices& services) {
    UISocialPopup::startAccount = nullptr;
    if (OfflineAccountManager* account = OfflineAccountManager::Instance()) {
        services.Withdraw<PlayerRecordRoute>(*account);
        services.Withdraw<PaintedIdsSource>(*account);
    }
}

}  // namespace

const engine::Module& DataModule() {
    static const engine::Module module{.name = "data", .start = &StartDataModule, .stop = &StopData};
    return module;
}
