/*
 * Sends a short run of numbered events to the analytics service on a click and echoes them to the
 * console.
 */
#include "diagnostics/sdk/AnalyticsServiceTest.h"

#include "diagnostics/DiagnosticsConsole.h"
#include "diagnostics/TestAction.h"

#include "services/analytics/AnalyticsServiceManager.h"

#include "engine/resources/TypeRegistry.h"

void AnalyticsServiceTest::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<AnalyticsServiceTest>("AnalyticsServiceTest")
        .Field("eventPrefix", &AnalyticsServiceTest::eventPrefix);
    TestAction::Register("AnalyticsServiceTest", "OnClick", &AnalyticsServiceTest::OnClick);
}

void AnalyticsServiceTest::OnClick() {
    // Fetched anew on each click, so a click after the service has started works even if an
    // earlier one was refused.
    AnalyticsServiceManager* analytics = AnalyticsServiceManager::Instance();
    if (!analytics) {
        // The service starts with the player's answer to the privacy question.
        DiagnosticsConsole::Write(engine::LogLevel::Warning, "AnalyticsServiceTest: analytics not started");
        return;
    }
    for (int i = 0; i < kEvents; ++i) {
        // The number follows the prefix without a separator: "probe" gives "probe0" up to
        // "probe4".
        const std::string name = eventPrefix + std::to_string(i);
        analytics->LogEvent(name);
        // Says that the event was handed to the service, not that it was delivered.
        DiagnosticsConsole::Write(engine::LogLevel::Info, "logged " + name);
    }
}
