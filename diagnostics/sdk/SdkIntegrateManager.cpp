/*
 * Starts the SDK bridge and then the ad wrapper, with debug lines around the steps. The bridge is
 * reached through a stored function, which must be registered before Initialize for that step to
 * run.
 */
#include "diagnostics/sdk/SdkIntegrateManager.h"

#include "diagnostics/DiagnosticsConsole.h"

#include "services/ads/AdMediationManager.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"

#include <string>

namespace {

const engine::Setting<bool> kOpenDebugLog{
    "diagnostics.openDebugLog", false,
    "log the maker SDK bridge's debug lines (tag sdk_integrate_speeded_up)"};

// A function-local static is built at its first use, so registration works even during another
// file's static initialisation.
std::function<void()>& ZolvaUtilsStart() {
    static std::function<void()> start;
    return start;
}

// Empties the stored function on a process reset; InitZolvaUtils then does nothing until one is
// registered again.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { ZolvaUtilsStart() = nullptr; });

}  // namespace

bool SdkIntegrateManager::OPEN_DEBUG_LOG() { return kOpenDebugLog.Get(); }

void SdkIntegrateManager::Initialize(const AdTestIds& ids) {
    Log("SdkIntegrateManager.Initialize() init start");
    InitZolvaUtils();
    AdMediationManager::Initialize(ids.appKey, ids.interstitialUnitId, ids.rewardedUnitId, ids.bannerUnitId,
                                   true);
    Log("SdkIntegrateManager.Initialize() init finish");
}

void SdkIntegrateManager::InitZolvaUtils() {
    const std::function<void()>& start = ZolvaUtilsStart();
    // Calling an empty std::function would throw, so the bridge step is skipped and Initialize
    // goes on to the ad wrapper.
    if (!start) return;
    Log("SdkIntegrateManager init ZolvaUtils");
    start();
}

void SdkIntegrateManager::RegisterZolvaUtils(std::function<void()> initialize) {
    ZolvaUtilsStart() = std::move(initialize);
}

// The setting is read at each call. With it on, the text "start" is written as
// "sdk_integrate_speeded_up  start".
void SdkIntegrateManager::Write(engine::LogLevel level, std::string_view text) {
    if (!OPEN_DEBUG_LOG()) return;
    DiagnosticsConsole::Write(level, std::string(TAG) + "  " + std::string(text));
}
