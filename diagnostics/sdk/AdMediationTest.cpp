/*
 * Drives the ad wrapper directly from the buttons of a test panel. Awake copies the scene's test
 * ids and starts the SDK with them; the button methods then work from that copy. Their calls to
 * the wrapper go through StartedAdWrapper, which logs the call and gives null while there is no
 * wrapper, so a button pressed too early does no more than log. The ad events are logged once init
 * has been pressed, since Awake does not hook them.
 */
#include "diagnostics/sdk/AdMediationTest.h"

#include "diagnostics/DiagnosticsConsole.h"
#include "diagnostics/TestAction.h"
#include "diagnostics/sdk/AdEventLog.h"
#include "diagnostics/sdk/SdkIntegrateManager.h"

#include "services/ads/AdMediationManager.h"
#include "services/bridges/ZolvaUtils.h"

#include "engine/resources/TypeRegistry.h"

void AdMediationTest::RegisterType() {
    engine::TypeRegistry::Instance().Register<AdMediationTest>("AdMediationTest");
    TestAction::Register("AdMediationTest", "init", &AdMediationTest::init);
    TestAction::Register("AdMediationTest", "ShowBanner", &AdMediationTest::ShowBanner);
    TestAction::Register("AdMediationTest", "HideBanner", &AdMediationTest::HideBanner);
    TestAction::Register("AdMediationTest", "LoadInterstitial", &AdMediationTest::LoadInterstitial);
    TestAction::Register("AdMediationTest", "showInterstitial", &AdMediationTest::showInterstitial);
    TestAction::Register("AdMediationTest", "LoadRewardedAd", &AdMediationTest::LoadRewardedAd);
    TestAction::Register("AdMediationTest", "showRewardedAd", &AdMediationTest::showRewardedAd);
}

void AdMediationTest::Awake() {
    // Taken once, before the start that needs them; a later change to the holder in the scene does
    // not reach this copy.
    ids = TestAdIds::Of(*GetObject());
    SdkIntegrateManager::Initialize(ids);
}

// Needed even if init was never pressed or the SDK has not yet started: it also cancels a pending
// wait for the start.
void AdMediationTest::OnDestroy() { diagnostics::UnhookAdEventLog(*this); }

// Calls the bridge directly, so unlike SdkIntegrateManager::Initialize it does not depend on a
// registered start function. Pressing it again replaces the log handlers instead of doubling them.
void AdMediationTest::init() {
    DiagnosticsConsole::Write(engine::LogLevel::Info, "init");
    ZolvaUtils::Initialize();
    AdMediationManager::Initialize(ids.appKey, ids.interstitialUnitId, ids.rewardedUnitId, ids.bannerUnitId,
                                   true);
    diagnostics::HookAdEventLogWhenSdkStarts(*this);
}

void AdMediationTest::ShowBanner() {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("ShowBanner")) wrapper->ShowBanner();
}

void AdMediationTest::HideBanner() {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("HideBanner")) wrapper->HideBanner();
}

// The load names its ad unit, whereas the show below passes none.
void AdMediationTest::LoadInterstitial() {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("LoadInterstitial"))
        wrapper->RequestInterstitialAd(ids.interstitialUnitId);
}

// Asks for the show without testing readiness here; ZolvaSDKTest's counterpart tests
// IsInterstitialReady first.
void AdMediationTest::showInterstitial() {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("showInterstitial"))
        wrapper->ShowInterstitialAd();
}

void AdMediationTest::LoadRewardedAd() {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("LoadRewardedAd"))
        wrapper->RequestRewardedVideoAd(ids.rewardedUnitId);
}

void AdMediationTest::showRewardedAd() {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("showRewardedAd"))
        wrapper->ShowRewardedVideoAd();
}
