#include "services/Module.h"

#include "services/analytics/AnalyticsStartup.h"
#include "services/analytics/CurrentPageSource.h"
#include "services/analytics/NativeStubs.h"
#include "services/analytics/ReportCenter.h"
#include "services/analytics/TrackingSources.h"
#include "services/bridges/BridgeStartup.h"

#include "data/HttpClientManager.h"
#include "data/account/OfflineAccountManager.h"
#include "data/account/UIPlayerInfoCellView.h"

#include "core/ExceptionReports.h"
#include "core/LocalNotificationBridge.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"

namespace {

// The account's counts and the login identity; the other owners' answers are still the stand-in's.
class AccountTrackingSources final : public TrackingSources {
public:
    explicit AccountTrackingSources(const TrackingSources& others) : m_others(others) {}
    [[nodiscard]] int CompletedCount() const override {
        const OfflineAccountManager* account = OfflineAccountManager::Instance();
        return account ? static_cast<int>(account->completedIdsList.size()) : 0;
    }
    [[nodiscard]] int CompletedHistoryCount() const override {
        const OfflineAccountManager* account = OfflineAccountManager::Instance();
        return account ? static_cast<int>(account->completedHistoryIdsList.size()) : 0;
    }
    [[nodiscard]] std::string PlayerId() const override { return VX::ClientData::m_playerid; }
    [[nodiscard]] int CompletedGameFruitionCount() const override {
        return m_others.CompletedGameFruitionCount();
    }
    [[nodiscard]] int CompletedLastStageFruitionCount() const override {
        return m_others.CompletedLastStageFruitionCount();
    }
    [[nodiscard]] int CompletedThemeFruitionCount() const override {
        return m_others.CompletedThemeFruitionCount();
    }
    [[nodiscard]] int Token() const override { return m_others.Token(); }
    [[nodiscard]] std::optional<std::string> CurrentCategoryText() const override {
        return m_others.CurrentCategoryText();
    }
    [[nodiscard]] bool HasCategoryConfig() const override { return m_others.HasCategoryConfig(); }
    [[nodiscard]] std::int64_t ServerNowMilliseconds() const override {
        return m_others.ServerNowMilliseconds();
    }

private:
    const TrackingSources& m_others;
};

void StartServices(engine::EngineServices& services) {
    services.Provide<ExceptionReports>(services.Create<ReportCenterExceptions>());
    services.Provide<LocalNotificationBridge>(services.Create<BridgeNotifications>());
    services.Provide<CurrentPageSource>(services.Create<UiCurrentPage>());
    // FIXME: the achievements, warehouse, library and player clock provide the rest of these.
    services.Provide<TrackingSources>(
        services.Create<AccountTrackingSources>(services.Create<InMemoryTrackingSources>()));
    services.Provide<RemoteTuningTargets>(services.Create<InMemoryRemoteTuning>());
    // My Work's player cell sits below services and hears of a new display name through this.
    GameCenterManager::RefreshUserInfo.Unsubscribe(&GameCenterManager::RefreshUserInfo);
    GameCenterManager::RefreshUserInfo.Subscribe(&GameCenterManager::RefreshUserInfo,
                                                 [] { UIPlayerInfoCellView::UserInfoChanged().Raise(); });
    if (services.Find<engine::World>()) {
        services.Create<BridgeStartup>();
        services.Create<AnalyticsStartup>();
    }
}

}  // namespace

const engine::Module& ServicesModule() {
    static const engine::Module module{.name = "services", .start = &StartServices};
    return module;
}
