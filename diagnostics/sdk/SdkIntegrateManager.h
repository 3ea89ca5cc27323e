#pragma once
// The SDK integration helper of the ad test panels: starts the maker's SDK bridge and the ad
// wrapper with the test ids, and owns the SDK's debug log. That log is the one member normal play
// uses: the bridge's main-thread dispatcher logs its start through it (SdkDebugLog, which
// diagnostics' module answers with Log). It is silent unless the setting
// "diagnostics.openDebugLog" is on.

#include "diagnostics/sdk/TestAdIds.h"

#include "engine/core/Log.h"

#include <functional>
#include <string_view>

class SdkIntegrateManager {
public:
    static constexpr std::string_view TAG = "sdk_integrate_speeded_up";
    [[nodiscard]] static bool OPEN_DEBUG_LOG();

    // Starts the bridge and the ad wrapper with the test ids, consent given.
    static void Initialize(const AdTestIds& ids);
    // Runs the bridge's start that was registered (diagnostics' module registers ZolvaUtils'):
    // nothing is looked up by name.
    static void InitZolvaUtils();
    static void RegisterZolvaUtils(std::function<void()> initialize);

    static void Log(std::string_view text) { Write(engine::LogLevel::Info, text); }
    static void LogWarning(std::string_view text) { Write(engine::LogLevel::Warning, text); }
    static void LogError(std::string_view text) { Write(engine::LogLevel::Error, text); }

private:
    static void Write(engine::LogLevel level, std::string_view text);
};
