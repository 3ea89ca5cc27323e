#include "core/Module.h"

#include "core/ColorEggPerf.h"
#include "core/CommonUtil.h"
#include "core/Download.h"
#include "core/ExceptionReports.h"
#include "core/FreeDiskSpaceSource.h"
#include "core/LocalNotificationBridge.h"
#include "core/Login.h"
#include "core/MManager.h"
#include "core/NoneSpaceTipPage.h"
#include "core/PaintedIdsSource.h"
#include "core/PerformanceManager.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"
#include "core/PushConfigSource.h"
#include "core/StartSources.h"
#include "core/TextTable.h"

#include "engine/core/EngineServices.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

// The colour-egg switches kept in the game's preference store.
class PreferenceStorePrefs final : public Vantrel::ColorEgg::ColorEggPerf::Prefs {
public:
    // Holds a reference only, so the store must outlive this adapter.
    explicit PreferenceStorePrefs(engine::PreferenceStore& store) : m_store(store) {}
    bool HasKey(std::string_view key) const override { return m_store.HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override { return m_store.GetInt(key, fallback); }
    void SetInt(std::string_view key, int value) override { m_store.SetInt(key, value); }
    float GetFloat(std::string_view key, float fallback) const override {
        return m_store.GetFloat(key, fallback);
    }
    void SetFloat(std::string_view key, float value) override { m_store.SetFloat(key, value); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return m_store.GetString(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override { m_store.SetString(key, value); }

private:
    engine::PreferenceStore& m_store;
};

// The helper is made before data's module provides the catalogue's sources, so it asks the service
// owner on every call: the newest provider answers.
class ProvidedPlayerPrefSources final : public PlayerPrefSources {
public:
    explicit ProvidedPlayerPrefSources(PlayerPrefSources& standIn) : m_standIn(standIn) {}
    [[nodiscard]] bool HasCard(std::string_view cardId) const override { return Current().HasCard(cardId); }
    void InitCardsData() override { Current().InitCardsData(); }
    [[nodiscard]] const std::vector<NextPicVO>& NextPicConfig() const override {
        return Current().NextPicConfig();
    }
    [[nodiscard]] bool IsPainted(std::string_view cardId) const override {
        return Current().IsPainted(cardId);
    }
    [[nodiscard]] int CompletedCount() const override { return Current().CompletedCount(); }
    [[nodiscard]] bool IsInCompletedHistory(std::string_view cardId) const override {
        return Current().IsInCompletedHistory(cardId);
    }
    [[nodiscard]] std::vector<float> GetCanRewardProgressList(std::string_view cardId) const override {
        return Current().GetCanRewardProgressList(cardId);
    }

private:
    // Looked up on each call and never cached: a kept pointer would go on answering from the old
    // provider after another one is provided. NextPicConfig hands out a reference into whichever
    // provider answered, so that reference belongs to that provider and not to this object.
    [[nodiscard]] PlayerPrefSources& Current() const {
        PlayerPrefSources* provided = engine::FindService<PlayerPrefSources>();
        return provided ? *provided : m_standIn;
    }
    PlayerPrefSources& m_standIn;
};

// The same for the player record: the offline account answers once data's module provides it.
class ProvidedPlayerRecord final : public PlayerRecordRoute {
public:
    explicit ProvidedPlayerRecord(PlayerRecordRoute& standIn) : m_standIn(standIn) {}
    std::string GetPlayerString(std::string_view key, std::string_view defaultValue) override {
        return Current().GetPlayerString(key, defaultValue);
    }
    void SetPlayerString(std::string_view key, std::string_view value) override {
        Current().SetPlayerString(key, value);
    }
    std::string GetPlayerEntry(std::string_view key, std::string_view id) override {
        return Current().GetPlayerEntry(key, id);
    }
    // The three-argument form writes one entry, id, under key, while the two-argument form above
    // writes the whole text of key. Both must go through Current so reads and writes meet the same
    // record.
    void SetPlayerString(std::string_view key, std::string_view id, std::string_view value) override {
        Current().SetPlayerString(key, id, value);
    }

private:
    [[nodiscard]] PlayerRecordRoute& Current() const {
        PlayerRecordRoute* provided = engine::FindService<PlayerRecordRoute>();
        return provided && provided != this ? *provided : m_standIn;
    }
    PlayerRecordRoute& m_standIn;
};

// Creates the StandIn and publishes it under Interface, the type that callers look up. Interface
// has to be named explicitly at each call, since neither type can be deduced from the argument.
template <typename Interface, typename StandIn>
void ProvideStandIn(engine::EngineServices& services) {
    services.Provide<Interface>(services.Create<StandIn>());
}

void StartCore(engine::EngineServices& services) {
    // FIXME: each stand-in goes once its owner's module provides the real service.
    ProvideStandIn<NoneSpaceTipPage, StandInNoneSpaceTipPage>(services);
    ProvideStandIn<ExceptionReports, StandInExceptionReports>(services);
    ProvideStandIn<FreeDiskSpaceSource, PerformanceFreeDiskSpace>(services);
    ProvideStandIn<LocalNotificationBridge, StandInLocalNotifications>(services);
    ProvideStandIn<TextTable, StandInTextTable>(services);
    ProvideStandIn<PushConfigSource, InMemoryPushConfig>(services);
    ProvideStandIn<PaintedIdsSource, InMemoryPaintedIds>(services);
    ProvideStandIn<CommonUtil::NetImageServices, Ambermoss::Utils::DownloadNetImageServices>(services);
    ProvideStandIn<StartData, LocalStartData>(services);
    ProvideStandIn<AccountLogin, LocalAccountLogin>(services);
    ProvideStandIn<StartBridges, NoStartBridges>(services);
    // Only stores how to add the component; nothing is created until the host awakes. InitManager
    // returns a Login already on the host's object instead of adding a second one.
    MManager::RegisterStep("Login",
                           [](MManager& host) -> engine::Component& { return host.InitManager<Login>(); });
    MManager::RegisterStep("PerformanceManager", [](MManager& host) -> engine::Component& {
        return host.InitManager<PerformanceManager>();
    });

    // Without a preference store the player record, the picture sources, the saved-state helper
    // and the colour-egg switches are all left out, while the services and manager steps above
    // remain.
    engine::PreferenceStore* prefs = services.Find<engine::PreferenceStore>();
    if (!prefs) return;
    // The stand-ins answer until data's module provides the offline account and the catalogue.
    auto& record = services.Create<InMemoryPlayerRecord>(*prefs);
    auto& sources = services.Create<InMemoryPlayerPrefSources>();
    services.Provide<PlayerRecordRoute>(record);
    services.Provide<PlayerPrefSources>(sources);
    services.Create<PlayerPrefHelper>(*prefs, services.Create<ProvidedPlayerRecord>(record),
                                      services.Create<ProvidedPlayerPrefSources>(sources));
    services.Provide<Vantrel::ColorEgg::ColorEggPerf::Prefs>(services.Create<PreferenceStorePrefs>(*prefs));
}

}  // namespace

// The module is a function-local static, so the returned reference stays valid for the rest of the
// process and each call yields the same object.
const engine::Module& CoreModule() {
    static const engine::Module module{.name = "core", .start = &StartCore};
    return module;
}
