#pragma once
// What both ad test panels share. The twelve logging handlers they hook to the ad wrapper's events:
// interstitial loaded, load failed, closed, opened; rewarded loaded, load failed, opened, closed, rewarded;
// banner loaded, load failed, clicked. Each logs its event's name, a failure with its error code,
// the rewarded close with its reward flag; ad unit ids stay out of the lines. Hooked under the
// owner: a second hook replaces the first, and a destroyed owner hears nothing.

#include "engine/core/Handle.h"

#include <string_view>

class AdMediationManager;

namespace diagnostics {

void HookAdEventLog(const engine::Entity& owner);
// Hooks them once the SDK reports that it is initialised (at once when it already is).
void HookAdEventLogWhenSdkStarts(const engine::Entity& owner);
// Both of the above.
void UnhookAdEventLog(const engine::Entity& owner);

// A panel's call to the ad wrapper: the call's name is logged first; null (logged) before the test
// ids started the wrapper, which a call must not make without its keys.
[[nodiscard]] AdMediationManager* StartedAdWrapper(std::string_view call);

}  // namespace diagnostics
