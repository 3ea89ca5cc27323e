#include "services/Module.h"

#include "services/ads/AdManager.h"
#include "services/ads/AdScriptVerbs.h"
#include "services/ads/ui/UIProgressRewardPopup.h"
#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/AnalyticsStartup.h"
#include "services/analytics/CatalogueTrackingSources.h"
#include "services/analytics/CurrentPageSource.h"
#include "services/analytics/NativeStubs.h"
#include "services/analytics/ReportCenter.h"
#include "services/analytics/TrackingManager.h"
#include "services/analytics/TrackingSources.h"
#include "services/bridges/BridgeStartup.h"
#include "services/bridges/DeepLinkBridge.h"
#include "services/bridges/StartAnswers.h"
#include "services/bridges/ZolvaUtils.h"
#include "services/share/ShareManager.h"

#include "ui/Dialogs.h"
#include "ui/Launcher.h"
#include "ui/UISettings.h"

#include "data/account/UIPlayerInfoCellView.h"

#include "data/GameDataManager.h"

#include "core/ExceptionReports.h"
#include "core/LocalNotificationBridge.h"
#include "core/MManager.h"
#include "core/StartSources.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace {

void RegisterServiceTypes() {
    engine::TypeRegistry::Instance().Register<UIProgressRewardPopup>("UIProgressRewardPopup");
}

void StartServices(engine::EngineServices& services) {
    services.Replace<ExceptionReports>(services.Create<ReportCenterExceptions>());
    services.Replace<LocalNotificationBridge>(services.Create<BridgeNotifications>());
    services.Provide<CurrentPageSource>(services.Create<UiCurrentPage>());
    // The rewards module answers the achievement counts and the token balance over these.
    services.Provide<TrackingSources>(services.Create<CatalogueTrackingSources>());
    services.Provide<RemoteTuningTargets>(services.Create<InMemoryRemoteTuning>());
    // The data fetch's failures go out as the analytics error event.
    GameDataManager::gameErrorEvent.Subscribe(&services, [](GameErrorCode code, std::string message) {
        AnalyticsServiceManager::ReportGameErrorEvent(code, message);
    });
    services.AtTeardown("data error events",
                        [&services] { GameDataManager::gameErrorEvent.Unsubscribe(&services); });
    // My Work's player cell sits below services and hears of a new display name through this.
    GameCenterManager::RefreshUserInfo.Unsubscribe(&GameCenterManager::RefreshUserInfo);
    GameCenterManager::RefreshUserInfo.Subscribe(&GameCenterManager::RefreshUserInfo,
                                                 [] { UIPlayerInfoCellView::UserInfoChanged().Raise(); });
    services.Replace<StartBridges>(services.Create<BridgeStartAnswers>());
    services.Provide<AdScreenState>(services.Create<AdManagerScreenState>());
    UISettings::clearCachePressed.Subscribe(static_cast<const void*>(&services), [] {
        if (TrackingManager* tracking = TrackingManager::Instance())
            tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Press_Small_button, "0",
                                      BI_PAGESHOW_SCENE::SettingUI, "");
    });
    services.AtTeardown("settings page events", [&services] {
        UISettings::clearCachePressed.Unsubscribe(static_cast<const void*>(&services));
    });
    // The deep link hears the advertising id and asks the stored agreement here.
    services.Provide<DeepLinkDevice>(services.Create<DeepLinkBridge>());
    if (engine::World* world = services.Find<engine::World>()) {
        services.Create<BridgeStartup>();
        services.Create<AnalyticsStartup>();
        // Asks for consent and starts the ad wrapper and the analytics service at its Start.
        (void)AdManager::Create();
        engine::Object& sharing = world->CreateObject("ShareManager");
        world->DontDestroyOnLoad(sharing);
        sharing.AddComponent<ShareManager>();
    }
    // Made by the analytics start above, before the host runs its steps.
    MManager::RegisterStep("TrackingManager", [](MManager& host) -> engine::Component& {
        if (TrackingManager* tracking = TrackingManager::Instance()) return *tracking;
        return host.InitManager<TrackingManager>();
    });
    // The notification privilege page's "allow" asks the SDK for the notification permission.
    UIGamePrivilege::requestNotificationPermission = &NativeAPI::ZOLVAInitNotification;
    services.AtTeardown("notification permission",
                        [] { UIGamePrivilege::requestNotificationPermission = {}; });
    ZolvaUtils::onReceiveLocalNotificationEvent.Subscribe(
        static_cast<const void*>(&services),
        [](const std::string& payload) { Launcher::ReceiveLocalNotification(payload); });
    services.AtTeardown("local-notification receiver", [&services] {
        ZolvaUtils::onReceiveLocalNotificationEvent.Unsubscribe(static_cast<const void*>(&services));
    });
}

}  // namespace

const engine::Module& ServicesModule() {
    static const engine::Module module{.name = "services",
                                       .registerTypes = &RegisterServiceTypes,
                                       .start = &StartServices,
                                       .registerScriptVerbs = &RegisterAdScriptVerbs};
    return module;
}
