#include "services/Module.h"

#include "services/analytics/AnalyticsStartup.h"
#include "services/analytics/CurrentPageSource.h"
#include "services/analytics/ReportCenter.h"
#include "services/analytics/TrackingSources.h"
#include "services/bridges/BridgeStartup.h"
#include "services/share/ShareManager.h"
#include "services/share/ShareSeams.h"

#include "core/ExceptionReports.h"
#include "core/LocalNotificationBridge.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"

namespace {

void StartServices(engine::EngineServices& services) {
    services.Provide<ExceptionReports>(services.Create<ReportCenterExceptions>());
    services.Provide<LocalNotificationBridge>(services.Create<BridgeNotifications>());
    services.Provide<CurrentPageSource>(services.Create<UiCurrentPage>());
    // FIXME: the account, achievements, warehouse, library and player clock provide these.
    services.Provide<TrackingSources>(services.Create<InMemoryTrackingSources>());
    services.Provide<RemoteTuningTargets>(services.Create<InMemoryRemoteTuning>());
    // FIXME: the achievements count the shares and complete their stages once they exist.
    services.Provide<ShareAchievements>(services.Create<CountingShareAchievements>());
    if (engine::World* world = services.Find<engine::World>()) {
        services.Create<BridgeStartup>();
        services.Create<AnalyticsStartup>();
        engine::Object& sharing = world->CreateObject("ShareManager");
        world->DontDestroyOnLoad(sharing);
        sharing.AddComponent<ShareManager>();
    }
}

}  // namespace

const engine::Module& ServicesModule() {
    static const engine::Module module{.name = "services", .start = &StartServices};
    return module;
}
