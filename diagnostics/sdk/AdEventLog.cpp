/*
 * Connects the ad wrapper's static events to the diagnostics console for a panel that acts as
 * owner. The owner's address is the subscription key throughout, so hooking, hooking again and
 * unhooking must all be given the same entity. A panel either hooks at once or waits for the SDK's
 * start, and calls UnhookAdEventLog when it is destroyed, which ends both the handlers and the
 * wait. StartedAdWrapper is separate from the events: it gives the panels' buttons the wrapper to
 * call.
 */
#include "diagnostics/sdk/AdEventLog.h"

#include "diagnostics/DiagnosticsConsole.h"

#include "services/ads/AdMediationManager.h"
#include "services/ads/ZOLVAMainThreadDispatcher.h"

#include "engine/core/World.h"
#include "platform/ads/Ads.h"

#include <fmt/format.h>

namespace diagnostics {
namespace {

void Print(const std::string& text) { DiagnosticsConsole::Write(engine::LogLevel::Info, text); }

// Fits events with differing payloads: whatever follows the leading string is accepted and
// dropped. The handler keeps the bare name pointer, so the name must outlive the subscription, as
// the string literals passed below do.
template <typename... Args>
void HookName(engine::Event<const std::string&, Args...>& event, const engine::Entity& owner,
              const char* name) {
    // Dropping the owner's earlier handler first keeps a repeated hook from logging the same event
    // twice.
    event.Unsubscribe(&owner);
    event.Subscribe(&owner, [name](const std::string&, Args...) { Print(name); });
}

void HookFailure(engine::Event<const std::string&, std::int32_t>& event, const engine::Entity& owner,
                 const char* name) {
    event.Unsubscribe(&owner);
    event.Subscribe(&owner, [name](const std::string&, std::int32_t code) {
        Print(fmt::format("{} errorCode: {}", name, code));
    });
}

}  // namespace

// Some logged names differ from the event members: OnRewardedAdRewarded appears as
// "OnRewardedAdReceivedRewardEvent" and OnBannerAdClick as "OnBannerAdClickedEvent".
void HookAdEventLog(const engine::Entity& owner) {
    using Ads = AdMediationManager;
    HookName(Ads::OnInterstitialAdLoaded, owner, "OnInterstitialAdLoadedEvent");
    HookFailure(Ads::OnInterstitialAdLoadFailed, owner, "OnInterstitialAdLoadFailedEvent");
    HookName(Ads::OnInterstitialAdClosed, owner, "OnInterstitialAdClosedEvent");
    HookName(Ads::OnInterstitialAdOpened, owner, "OnInterstitialAdOpenedEvent");
    HookName(Ads::OnRewardedAdLoaded, owner, "OnRewardedAdLoadedEvent");
    HookFailure(Ads::OnRewardedAdLoadFailed, owner, "OnRewardedAdLoadFailedEvent");
    HookName(Ads::OnRewardedAdOpened, owner, "OnRewardedAdOpenedEvent");
    // Written out because neither helper prints a bool payload; an ad closed with its reward logs
    // "OnRewardedAdClosedEvent isRewarded: true".
    Ads::OnRewardedAdClosed.Unsubscribe(&owner);
    Ads::OnRewardedAdClosed.Subscribe(&owner, [](const std::string&, bool rewarded) {
        Print(fmt::format("OnRewardedAdClosedEvent isRewarded: {}", rewarded));
    });
    HookName(Ads::OnRewardedAdRewarded, owner, "OnRewardedAdReceivedRewardEvent");
    HookName(Ads::OnBannerAdLoaded, owner, "OnBannerAdLoadedEvent");
    HookFailure(Ads::OnBannerAdLoadFailed, owner, "OnBannerAdLoadFailedEvent");
    HookName(Ads::OnBannerAdClick, owner, "OnBannerAdClickedEvent");
}

void HookAdEventLogWhenSdkStarts(const engine::Entity& owner) {
    if (platform::AdMediation::Instance().IsInitialized()) {
        HookAdEventLog(owner);
        return;
    }
    // Raised on the SDK's thread, where no engine object may be touched: the hook is posted to
    // the main thread, and runs only while its owner lives.
    const engine::Handle<engine::Entity> handle(&owner);
    // The key is the owner's address as a plain pointer; UnhookAdEventLog uses the same cast to
    // end the wait.
    AdMediationManager::OnSdkInitialized.Unsubscribe(static_cast<const void*>(&owner));
    AdMediationManager::OnSdkInitialized.Subscribe(static_cast<const void*>(&owner),
                                                   [handle](const platform::AdSdkConfiguration&) {
                                                       // Both lambdas carry the handle by value, and it is
                                                       // resolved inside the posted call, because the owner
                                                       // may be destroyed between the posting and the run.
                                                       ZOLVAMainThreadDispatcher::RunOnMainThread([handle] {
                                                           if (const engine::Entity* live = handle.Get())
                                                               HookAdEventLog(*live);
                                                       });
                                                   });
}

// Mirrors HookAdEventLog event by event, plus the wait for the SDK's start: an event added there
// must be added here too, or its handler stays behind under a dead owner's address. Panels also
// call this when they have hooked nothing.
void UnhookAdEventLog(const engine::Entity& owner) {
    using Ads = AdMediationManager;
    Ads::OnSdkInitialized.Unsubscribe(static_cast<const void*>(&owner));
    Ads::OnInterstitialAdLoaded.Unsubscribe(&owner);
    Ads::OnInterstitialAdLoadFailed.Unsubscribe(&owner);
    Ads::OnInterstitialAdClosed.Unsubscribe(&owner);
    Ads::OnInterstitialAdOpened.Unsubscribe(&owner);
    Ads::OnRewardedAdLoaded.Unsubscribe(&owner);
    Ads::OnRewardedAdLoadFailed.Unsubscribe(&owner);
    Ads::OnRewardedAdOpened.Unsubscribe(&owner);
    Ads::OnRewardedAdClosed.Unsubscribe(&owner);
    Ads::OnRewardedAdRewarded.Unsubscribe(&owner);
    Ads::OnBannerAdLoaded.Unsubscribe(&owner);
    Ads::OnBannerAdLoadFailed.Unsubscribe(&owner);
    Ads::OnBannerAdClick.Unsubscribe(&owner);
}

// Callers must test the result. "ShowBanner" pressed too early leaves two lines, "ShowBanner" and
// then the warning "ShowBanner: ads not started".
AdMediationManager* StartedAdWrapper(std::string_view call) {
    Print(std::string(call));
    AdMediationManager* wrapper = AdMediationManager::Find();
    if (!wrapper)
        DiagnosticsConsole::Write(engine::LogLevel::Warning, std::string(call) + ": ads not started");
    return wrapper;
}

}  // namespace diagnostics
