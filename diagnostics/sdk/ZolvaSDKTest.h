#pragma once
// An ad test view through the maker's SDK, on the persistent object "ZolvaSDKTest" made by
// Initialize: it hooks the logging handlers to the ad wrapper's events once the SDK reports its
// start, opens the SDK's ad test view, and passes its buttons' loads, shows and banner calls to
// the ad wrapper. The ids come from the caller (the scene's test ids).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "platform/sdk/Sdk.h"

#include <string>
#include <string_view>

class ZolvaSDKTest final : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "ZolvaSDKTest";
    static constexpr std::string_view kTestUtilClass = "com.zolva.ZolvaTestUtil";

    static inline std::string s_appkey;
    static inline std::string s_ISUnitId;
    static inline std::string s_RVUnitId;
    static inline std::string s_BannerUnitId;
    static inline engine::Handle<ZolvaSDKTest> instance;

    static void RegisterType();
    static void Initialize(const std::string& key, const std::string& interstitialAdUnitId,
                           const std::string& rewardvideoAdUnitId, const std::string& bannerAdUnitId);

    void OpenAdTestUI();
    void RequestInterstitialAd(const std::string& interstitialAdUnitId);
    void RequestRewardVideoAd(const std::string& rewardedAdUnitId);
    void RequestBannerAd(const std::string& bannerAdUnitId);
    void ShowInterstitialAd();
    void ShowRewardVideoAd();
    void ShowBannerAd();
    void HiddenBannnerAd();

    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The SDK's test utility; empty where the SDK has none.
    platform::SdkClassHandle adTestUtil;
};
