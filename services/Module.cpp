#include "services/Module.h"

#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/AnalyticsStartup.h"
#include "services/analytics/CatalogueTrackingSources.h"
#include "services/analytics/CurrentPageSource.h"
#include "services/analytics/ReportCenter.h"
#include "services/analytics/TrackingSources.h"
#include "services/bridges/BridgeStartup.h"

#include "data/GameDataManager.h"

#include "core/ExceptionReports.h"
#include "core/LocalNotificationBridge.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"

namespace {

void StartServices(engine::EngineServices& services) {
    services.Provide<ExceptionReports>(services.Create<ReportCenterExceptions>());
    services.Provide<LocalNotificationBridge>(services.Create<BridgeNotifications>());
    services.Provide<CurrentPageSource>(services.Create<UiCurrentPage>());
    // The catalogue and the player clock answer what they can; the rest waits for its owners.
    services.Provide<TrackingSources>(services.Create<CatalogueTrackingSources>());
    services.Provide<RemoteTuningTargets>(services.Create<InMemoryRemoteTuning>());
    // The data fetch's failures go out as the analytics error event.
    GameDataManager::gameErrorEvent.Subscribe(&services, [](GameErrorCode code, std::string message) {
        AnalyticsServiceManager::ReportGameErrorEvent(code, message);
    });
    services.AtTeardown("data error events",
                        [&services] { GameDataManager::gameErrorEvent.Unsubscribe(&services); });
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
