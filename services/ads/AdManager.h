#pragma once
// The game's one entry point for ads, on the persistent object "AdManager": asks for privacy
// consent at start (or reuses a stored agreement), starts the ad wrapper and the analytics service,
// plays the rewarded videos the player chooses and hands each granted reward to the pages through
// GetReward, tagged with the placement that asked. No interstitial or banner is ever shown: their
// calls answer false or do nothing.

#include "ui/PopUpManager.h"

#include "core/Login.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "platform/ads/Ads.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The placement of an ad request; also written into the report rows as scene1.
enum class AdsScene : std::int32_t {
    Interstitial_Enter_Level = 1,
    Interstitial_Quit_Level = 2,
    Interstitial_Complete_Level = 3,
    Reward_Level = 4,
    Setting_level = 5,
    Reward_Banner_level = 6,
    Reward_Video_List_level = 7,
    Reward_Video_level = 8,
    Double_Reward_Video_level = 9,
    Reward_Theme_PictureSelection = 10,
    Reward_Theme_Paint = 11,
    Reward_Theme_Page = 12,
    Interstitial_Pause_App = 13,
    Interstitial_Game_interval_time = 14,
    Reward_Video_FlopTips_level = 15,
    Reward_Achievement = 16,
    Reward_PaintProgress = 17,
    Reward_OfferWall_Video = 18,
    Reward_OfferWall_Task = 19,
    Reward_Video_FlopFreeLuck = 20,
    Bomb = 21,
};

[[nodiscard]] std::string_view AdsSceneName(AdsScene scene);

class AdManager final : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "AdManager";
    // Receiver of the consent dialog's answer.
    static constexpr std::string_view hostObjectName = "ZolvaGDPRUtils";
    // Text id of the toast "no video ready".
    static constexpr int kNoVideoToast = 96;
    // Game-time seconds after a close within which a late reward is still paid.
    static constexpr double kLateRewardWindowSeconds = 0.5;

    // Raised on the main thread once per granted video, with its placement. Every subscriber gets
    // every reward and acts only on its own placement.
    static inline engine::Event<AdsScene> GetReward;

    [[nodiscard]] static AdManager* Instance() { return instance.Get(); }
    // Makes the component on its persistent object (once).
    static AdManager* Create();

    // Whether the player has answered the privacy question this run, either way. The start-up
    // sequence waits for it before it announces that all data is loaded.
    [[nodiscard]] static bool IsConsentAnswered() { return Login::IsAgreeGDPR(); }

    // levelId: the picture's uid, or empty.
    void TryPlayRewardAd(AdsScene sceneId, std::string_view levelId);
    [[nodiscard]] bool IsLoadRewardVideo() const;
    [[nodiscard]] bool IsShowAd() const { return _isShowAd; }
    [[nodiscard]] float LastPlayAdsTimes() const { return _lastPlayAdsTimes; }
    [[nodiscard]] AdsScene CurrentAdsScene() const { return currentAdsScene; }
    // The app shell's pause hook: nothing is shown.
    void OnApplicationLogic(bool pause);
    // Toast 96, only while the device has a network connection.
    void ShowNoVideoToastWhenOnline() const;

    // ---- Kinds that are never shown.
    bool TryPlayInterstitialAd(AdsScene sceneId, std::string_view levelId,
                               const std::function<void(AdsScene)>& cAct = {}, bool isVerification = true);
    [[nodiscard]] bool IsPlayInterstitialValid() const { return false; }
    [[nodiscard]] bool IsLoadInterstitial() const { return false; }
    void InitLastPlayAdsTime(bool isInit = false);
    void InitBanner() {}
    void TryShowBanner() {}
    void TryHideBanner() {}

    // The level id as the report rows carry it: 0 for empty or for a text that is not a decimal
    // integer in range (logged), never an error.
    [[nodiscard]] static std::int32_t LevelIdNumber(std::string_view levelId);

    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void onGDPRAgree(bool isAgree);
    void SubscribeVideoEvents();
    void OnRewarded(const std::string& adUnitId, const platform::AdReward& reward);
    void OnClosed(const std::string& adUnitId, bool rewarded);
    void HandleClose();
    void DoReward();

    static inline engine::Handle<AdManager> instance;

    float _lastPlayAdsTimes = 0.0f;
    bool needReward = false;
    AdsScene currentAdsScene = AdsScene::Interstitial_Enter_Level;
    bool _isShowAd = false;
    // After a close without a reward, until the delayed check ran: a late reward is still this
    // video's.
    bool m_lateRewardWindowOpen = false;
    std::deque<std::function<void()>> adQueue;
};

// The popup queue's view of the ad rules.
class AdManagerScreenState final : public AdScreenState {
public:
    [[nodiscard]] bool IsShowAd() const override {
        const AdManager* ads = AdManager::Instance();
        return ads && ads->IsShowAd();
    }
};
