#pragma once
// The ad mediation wrapper, on the persistent object "AdMediationUtil": keeps one rewarded video
// loaded (at most three retries after a fresh request), reloads after a close, after a show that
// found nothing ready and when the network returns, and writes one "zolva_ads" report row per step
// of the ad funnel. The SDK's video callbacks come on its own thread and are posted through the
// main-thread dispatcher, so every field here is touched on the main thread only. Interstitials
// and banners are never loaded or shown.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "platform/ads/Ads.h"
#include "platform/sdk/Sdk.h"

#include <cstdint>
#include <string>
#include <string_view>

// Step codes of the report rows.
enum class AdStep : std::int32_t {
    LoadRequested = 101,
    RequestSkippedReady = 105,
    RequestSkippedLoading = 106,
    LoadStarted = 8,
    LoadFinished = 103,
    LoadFailed = 104,
    ShowRequested = 102,
    ShowNothingReady = 10,
    Displayed = 3,
    Rewarded = 4,
    Closed = 7,
    ButtonAvailable = 11,
    ButtonUnavailable = 6,
};

// The wrapper's process-wide values.
struct AdMediationState {
    std::string appkey;
    std::string rvAdUnitId;
    std::string isAdUnitId;
    std::string bannerAdUnitId;
    std::string adsTableName;  // empty: the default table
    // Starts false: nothing is consented to before the player's answer.
    bool isAgreeGDPR = false;
};

class AdMediationManager final : public engine::Component, public platform::MessageReceiver {
public:
    static constexpr std::string_view kObjectName = "AdMediationUtil";
    static constexpr std::string_view sdkVersion = "1.0.0";
    static constexpr std::string_view kDefaultTableName = "zolva_ads";
    // The ad kind written into every row: rewarded video.
    static constexpr std::int32_t kRewardedKind = 5;

    // ---- Events: subscribing is safe from any thread. All but the first are raised on the main
    // thread; OnSdkInitialized is raised on the SDK's thread.
    static inline engine::Event<const platform::AdSdkConfiguration&> OnSdkInitialized;
    static inline engine::Event<const std::string&> OnRewardedAdLoaded;
    static inline engine::Event<const std::string&, std::int32_t> OnRewardedAdLoadFailed;
    static inline engine::Event<const std::string&> OnRewardedAdOpened;
    static inline engine::Event<const std::string&, const platform::AdReward&> OnRewardedAdRewarded;
    static inline engine::Event<const std::string&, bool> OnRewardedAdClosed;
    // Kept for the ad test screens; never raised.
    static inline engine::Event<const std::string&> OnInterstitialAdLoaded;
    static inline engine::Event<const std::string&, std::int32_t> OnInterstitialAdLoadFailed;
    static inline engine::Event<const std::string&> OnInterstitialAdClosed;
    static inline engine::Event<const std::string&> OnInterstitialAdOpened;
    static inline engine::Event<const std::string&> OnBannerAdLoaded;
    static inline engine::Event<const std::string&, std::int32_t> OnBannerAdLoadFailed;
    static inline engine::Event<const std::string&> OnBannerAdClick;

    // ---- Static operations (main thread).
    // The component, made without keys when Initialize has not run (then no video ever loads).
    [[nodiscard]] static AdMediationManager* Instance();
    // The component when it exists; never makes one (a query must not make a wrapper without keys).
    [[nodiscard]] static AdMediationManager* Find() { return instance.Get(); }
    // The first call with a key stores it and the unit ids and starts the SDK; every call passes
    // the consent flag on.
    static void Initialize(const std::string& key, const std::string& interstitialAdUnitId,
                           const std::string& rewardvideoAdUnitId, const std::string& bannerAdUnitId,
                           bool isAgreedGDPRPolicy);
    static void SetGDPRAgreedStaus(bool isAgreed);
    [[nodiscard]] static bool GetGDPRAgreedStaus() { return s_state.isAgreeGDPR; }
    static void SetZolvaAdsTableName(std::string tableName) { s_state.adsTableName = std::move(tableName); }
    // Seconds (or milliseconds) since 1970 UTC on the engine's wall clock, rounded half to even.
    [[nodiscard]] static std::int64_t GetTimeStamp(bool bSecondsflag = true);
    [[nodiscard]] static const std::string& RewardedAdUnitId() { return s_state.rvAdUnitId; }
    // Initialize ran with a key: the SDK's callbacks are the wrapper's.
    [[nodiscard]] static bool HasStartedSdk() { return !s_state.appkey.empty(); }

    // ---- Rewarded videos.
    void RequestRewardedVideoAd(const std::string& adUnitId, bool isRetry = false);
    // True when a video was shown; otherwise a load starts.
    bool ShowRewardedVideoAd(std::int64_t scene1 = 0, std::int32_t cid = 0, std::int32_t completion = 0,
                             std::int32_t retry_show = 0);
    [[nodiscard]] bool IsRewardedVideoReady() const;
    [[nodiscard]] bool IsRewardedVideoAdLoading() const { return isRewardedVideoAdLoading; }
    void ResetRewardVideoAdUnitId(const std::string& adUnitId) { s_state.rvAdUnitId = adUnitId; }
    void ReportRewardVideoBtnAvailable(bool available);

    // ---- Other ad kinds: nothing is loaded or shown.
    void RequestInterstitialAd(const std::string& adUnitId, bool isRetry = false);
    void RequestBannerAd(const std::string& adUnitId);
    bool ShowInterstitialAd(std::int64_t scene1 = 0, std::int32_t cid = 0, std::int32_t completion = 0,
                            std::int32_t retry_show = 0);
    void ShowBanner(std::int64_t scene1 = 0, std::int32_t cid = 0, std::int32_t completion = 0,
                    std::int32_t retry_show = 0);
    void HideBanner();
    [[nodiscard]] bool IsInterstitialReady() const { return false; }

    // ---- Report rows.
    void ReportMediationAdData(std::string_view adapterName, std::int32_t scene, std::int32_t action,
                               std::int32_t ad_source, bool commercial, std::int32_t failure, bool remove_ads,
                               std::int64_t scene1 = 0, std::int32_t cid = 0, std::int32_t completion = 0,
                               std::int32_t retry_show = 0);
    void ReportMediationAd(std::string_view adapterName, std::int32_t scene, std::int32_t action,
                           bool commercial, std::int32_t failure, bool remove_ads, std::int64_t scene1 = 0,
                           std::int32_t cid = 0, std::int32_t completion = 0, std::int32_t retry_show = 0);
    // The row text ReportMediationAdData sends (tests compare it).
    [[nodiscard]] std::string BuildRow(std::string_view adapterName, std::int32_t scene, std::int32_t action,
                                       std::int32_t ad_source, bool commercial, std::int32_t failure,
                                       bool remove_ads, std::int64_t scene1, std::int32_t cid,
                                       std::int32_t completion, std::int32_t retry_show) const;

    // The maker SDK's network message.
    void onNetWorkAviable(const std::string& networkType);
    void OnPlatformMessage(std::string_view method, const std::string& text) override;

    [[nodiscard]] std::int32_t RetryCount() const { return retryCount; }
    [[nodiscard]] bool IsRewardVideoOccupied() const { return isRewardVideoOccupied; }

    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void ConnectSdk();
    void OnLoaded(const std::string& adUnitId);
    void OnLoadFailed(const std::string& adUnitId, std::int32_t errorCode);
    void OnDisplayed(const std::string& adUnitId);
    void OnRewardReceived(const std::string& adUnitId, const platform::AdReward& reward);
    void OnHidden(const std::string& adUnitId);
    void WriteRow(AdStep step, std::int32_t failure = 0, bool withShowValues = false);
    void SendRow(const std::string& row);

    static inline AdMediationState s_state;
    static inline engine::Handle<AdMediationManager> instance;

    std::int32_t retryCount = 0;
    bool isRewardedVideoAdLoading = false;
    std::int64_t requestRVTime = 0;
    std::int64_t lastCallRequestRVTime = 0;
    std::int64_t lastCallShowRVTime = 0;
    std::int64_t rewardVideoScene1 = 0;
    std::int32_t rewardVideoCid = 0;
    std::int32_t rewardVideoCompletion = 0;
    std::int32_t rewardVideoRetry_show = 0;
    bool hasRewarded = false;
    bool hasClosed = false;
    bool isRewardVideoOccupied = false;
    platform::SdkClassHandle reportUtils;  // empty until the report class is found
};
