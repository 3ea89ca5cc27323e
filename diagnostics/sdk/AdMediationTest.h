#pragma once
// A direct ad SDK test: at its creation it starts the SDK through SdkIntegrateManager with the
// scene's test ids; its buttons start the bridge and the ad wrapper again (hooking the logging
// handlers once the SDK is initialised), load and show the test interstitial and rewarded units
// and show and hide the banner, each after a log line with its name.

#include "diagnostics/sdk/TestAdIds.h"

#include "engine/core/Component.h"

class AdMediationTest final : public engine::Component {
public:
    static void RegisterType();

    AdTestIds ids;

    void init();
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    void showInterstitial();
    void LoadRewardedAd();
    void showRewardedAd();

protected:
    void Awake() override;
    void OnDestroy() override;
};
