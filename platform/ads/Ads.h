#pragma once
// Stand-in for the ad mediation SDK: rewarded videos only. Loads and shows are scripted by
// settings; every callback comes later from the stand-in's own thread (never inside the call that
// caused it), as a phone SDK's do. Calls and callbacks are recorded in <logs>/ads.jsonl.
//
// Settings, read when a call is made: ads.initLatencyMs (100), ads.loadLatencyMs (300),
// ads.failurePattern ("" = every load succeeds; else one letter per load, cycling: 'f' fails,
// anything else succeeds), ads.failureCode (204), ads.playMs (3000), ads.reward
// ("granted" | "none" | "afterClose"), ads.rewardAfterCloseMs (200), ads.rewardLabel ("coins"),
// ads.rewardAmount (1), ads.countryCode ("US").

#include "platform/common/Common.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// The mediation SDK key and the rewarded video's ad unit: settings ("ads.sdkKey", "ads.rewardedAdUnitId").
[[nodiscard]] std::string AdsSdkKey();
[[nodiscard]] std::string RewardedAdUnitId();

// What the SDK reports once initialised.
struct AdSdkConfiguration {
    std::string countryCode;
    bool hasUserConsent = false;
    bool isTestMode = true;
};

struct AdReward {
    std::string label;
    std::int32_t amount = 0;
};

// Called on the stand-in's thread. Any member may be empty.
struct AdCallbacks {
    std::function<void(const AdSdkConfiguration&)> onSdkInitialized;
    std::function<void(const std::string& adUnitId)> onRewardedLoaded;
    std::function<void(const std::string& adUnitId, std::int32_t errorCode)> onRewardedLoadFailed;
    std::function<void(const std::string& adUnitId)> onRewardedDisplayed;
    std::function<void(const std::string& adUnitId)> onRewardedHidden;
    std::function<void(const std::string& adUnitId, const AdReward& reward)> onRewardReceived;
};

class AdMediation {
public:
    static AdMediation& Instance();

    AdMediation();
    ~AdMediation();
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;

    // Times (latencies, play time) are measured on this clock; tests pass a ManualClock.
    void SetClock(const StandInClock* clock);
    // Safe from any thread.
    void SetCallbacks(AdCallbacks callbacks);

    void SetSdkKey(std::string key);
    // Reports through onSdkInitialized later; a second call does nothing.
    void Initialize();
    [[nodiscard]] bool IsInitialized() const;
    void SetHasUserConsent(bool consent);
    [[nodiscard]] bool HasUserConsent() const;

    // Loading while a load runs, or while one is ready or on screen, is ignored.
    void LoadRewardedAd(const std::string& adUnitId);
    [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const;
    // Without a ready video nothing is shown and nothing is called back.
    void ShowRewardedAd(const std::string& adUnitId);

    // Interstitials and banners are accepted and never load or show.
    void LoadInterstitial(const std::string& adUnitId);
    [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);
    void CreateBanner(const std::string& adUnitId);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);

    // At quit: pending work is dropped and no callback runs after this returns.
    void Shutdown();
    // Tests: back to a fresh SDK (callbacks, key, loaded videos forgotten).
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
