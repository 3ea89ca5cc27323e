/*
 * Runs rewarded videos from consent to payout. Start settles consent and initialises the mediation
 * wrapper, whose later start report subscribes the reward and close handlers. TryPlayRewardAd
 * notes the placement, OnRewarded only marks a reward as earned, and OnClosed queues the close for
 * Update. HandleClose then pays through DoReward or holds a window open for a reward that comes
 * after the close. The flags needReward, _isShowAd and m_lateRewardWindowOpen tie these steps
 * together and must change in step.
 */
#include "services/ads/AdManager.h"

#include "services/ads/AdMediationManager.h"
#include "services/ads/ZOLVAMainThreadDispatcher.h"
#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/TrackingManager.h"
#include "services/bridges/BridgeSupport.h"
#include "services/bridges/ConsentRecord.h"
#include "services/bridges/ZolvaGDPRUtils.h"

#include "core/CommonUtil.h"
#include "core/PerformanceManager.h"
#include "core/PlayerPrefHelper.h"
#include "ui/Dialogs.h"
#include "ui/Launcher.h"
#include "ui/UIPage.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

#include <array>
#include <charconv>

namespace {

// Invoke and CancelInvoke find the delayed check by this name, so both must use the same text.
constexpr std::string_view kDelayedRewardCheck = "DelayedRewardCheck";

struct SceneName {
    AdsScene scene;
    std::string_view name;
};
// The size and the rows must change together: with fewer rows than the size, the rest would be
// zero-valued scenes with empty names.
constexpr std::array<SceneName, 21> kSceneNames{{
    {AdsScene::Interstitial_Enter_Level, "Interstitial_Enter_Level"},
    {AdsScene::Interstitial_Quit_Level, "Interstitial_Quit_Level"},
    {AdsScene::Interstitial_Complete_Level, "Interstitial_Complete_Level"},
    {AdsScene::Reward_Level, "Reward_Level"},
    {AdsScene::Setting_level, "Setting_level"},
    {AdsScene::Reward_Banner_level, "Reward_Banner_level"},
    {AdsScene::Reward_Video_List_level, "Reward_Video_List_level"},
    {AdsScene::Reward_Video_level, "Reward_Video_level"},
    {AdsScene::Double_Reward_Video_level, "Double_Reward_Video_level"},
    {AdsScene::Reward_Theme_PictureSelection, "Reward_Theme_PictureSelection"},
    {AdsScene::Reward_Theme_Paint, "Reward_Theme_Paint"},
    {AdsScene::Reward_Theme_Page, "Reward_Theme_Page"},
    {AdsScene::Interstitial_Pause_App, "Interstitial_Pause_App"},
    {AdsScene::Interstitial_Game_interval_time, "Interstitial_Game_interval_time"},
    {AdsScene::Reward_Video_FlopTips_level, "Reward_Video_FlopTips_level"},
    {AdsScene::Reward_Achievement, "Reward_Achievement"},
    {AdsScene::Reward_PaintProgress, "Reward_PaintProgress"},
    {AdsScene::Reward_OfferWall_Video, "Reward_OfferWall_Video"},
    {AdsScene::Reward_OfferWall_Task, "Reward_OfferWall_Task"},
    {AdsScene::Reward_Video_FlopFreeLuck, "Reward_Video_FlopFreeLuck"},
    {AdsScene::Bomb, "Bomb"},
}};

float GameTime() {
    const engine::World* world = engine::World::CurrentOrNull();
    return world ? static_cast<float>(world->Time().time) : 0.0f;
}

}  // namespace

// Searches the table, so a scene without a row is logged as "Unknown" and still works as a
// placement.
std::string_view AdsSceneName(AdsScene scene) {
    for (const SceneName& entry : kSceneNames)
        if (entry.scene == scene) return entry.name;
    return "Unknown";
}

AdManager* AdManager::Create() {
    if (AdManager* existing = Instance()) return existing;
    return bridges::FindOrCreate<AdManager>(kObjectName);
}

void AdManager::Awake() {
    // A second AdManager stops here without subscribing. Start and OnDestroy compare against the
    // same handle, so a duplicate neither initialises the ads nor removes the first one's state.
    if (instance) return;
    instance = engine::Handle<AdManager>(this);
    GetWorld()->DontDestroyOnLoad(*GetObject());
    ZolvaGDPRUtils::Initialize();
    // Subscribed in Awake so that the answer to the dialog opened in Start finds its handler in
    // place.
    ZolvaGDPRUtils::onGDPRAgreeEvent.Subscribe(this, &AdManager::onGDPRAgree);
    Launcher::applicationLogicEvent.Subscribe(this, &AdManager::OnApplicationLogic);
}

void AdManager::Start() {
    if (instance.Get() != this) return;
    bool consent = false;
    // A stored agreement is replayed through the same handler as a fresh answer, and no dialog
    // appears. Otherwise consent is what the bridge reports at this moment, and a later answer
    // reaches the wrapper through onGDPRAgree. With no bridge it stays false.
    if (ConsentRecord::HasStoredAgreement()) {
        onGDPRAgree(true);
        consent = true;
    } else if (ZolvaGDPRUtils* bridge = ZolvaGDPRUtils::Instance()) {
        bridge->showGDPRDialog(hostObjectName);
        consent = bridge->checkIfGDPRAgreedAdStayInformed();
    }
    AdMediationManager::Initialize(platform::AdsSdkKey(), "", platform::RewardedAdUnitId(), "", consent);
    // The SDK reports its start later (never inside Initialize), on its own thread: the handler
    // only posts, so no engine object is touched off the main thread.
    AdMediationManager::OnSdkInitialized.Subscribe(static_cast<const void*>(this),
                                                   [](const platform::AdSdkConfiguration&) {
                                                       ZOLVAMainThreadDispatcher::RunOnMainThread([] {
                                                           // The manager is looked up when the posted call
                                                           // runs, not captured, so one destroyed in the
                                                           // meantime is simply skipped.
                                                           if (AdManager* ads = Instance())
                                                               ads->SubscribeVideoEvents();
                                                       });
                                                   });
}

void AdManager::OnDestroy() {
    // The subscriptions are bound to this object, so leaving one behind would let an event call a
    // destroyed manager. Clearing the handle last lets Create make a new one.
    if (instance.Get() != this) return;
    ZolvaGDPRUtils::onGDPRAgreeEvent.Unsubscribe(this, &AdManager::onGDPRAgree);
    Launcher::applicationLogicEvent.Unsubscribe(this, &AdManager::OnApplicationLogic);
    AdMediationManager::OnSdkInitialized.Unsubscribe(static_cast<const void*>(this));
    AdMediationManager::OnRewardedAdRewarded.Unsubscribe(this, &AdManager::OnRewarded);
    AdMediationManager::OnRewardedAdClosed.Unsubscribe(this, &AdManager::OnClosed);
    instance = {};
}

void AdManager::SubscribeVideoEvents() {
    // Remove first: a second initialised report must not pay a reward twice.
    AdMediationManager::OnRewardedAdRewarded.Unsubscribe(this, &AdManager::OnRewarded);
    AdMediationManager::OnRewardedAdRewarded.Subscribe(this, &AdManager::OnRewarded);
    AdMediationManager::OnRewardedAdClosed.Unsubscribe(this, &AdManager::OnClosed);
    AdMediationManager::OnRewardedAdClosed.Subscribe(this, &AdManager::OnClosed);
}

// Reached with the stored agreement from Start or with the player's answer from the event. A
// refusal still passes its false on to the ads and analytics and releases the login; it skips only
// the storing and the crash reporter.
void AdManager::onGDPRAgree(bool isAgree) {
    // A refusal is not stored, so the question comes again at the next start.
    if (isAgree && !ConsentRecord::HasStoredAgreement()) ConsentRecord::StoreAgreement();
    AdMediationManager::SetGDPRAgreedStaus(isAgree);
    // The login sequence waits for an answer, whatever it is.
    Login::SetIsAgreeGDPR(true);
    // Crash reports leave the device only with the player's agreement.
    if (isAgree) Launcher::InitCrashReporter();
    AnalyticsServiceManager::Initialize(isAgree);
}

// An empty id is 0 without a warning. "12" gives 12; "12a" or a number too large for 32 bits gives
// 0 with a warning.
std::int32_t AdManager::LevelIdNumber(std::string_view levelId) {
    if (levelId.empty()) return 0;
    std::int32_t value = 0;
    const char* end = levelId.data() + levelId.size();
    const auto [last, error] = std::from_chars(levelId.data(), end, value);
    if (error != std::errc() || last != end) {
        engine::Log::Warning("AdManager: level id \"{}\" is not a number, reported as 0", levelId);
        return 0;
    }
    return value;
}

void AdManager::TryPlayRewardAd(AdsScene sceneId, std::string_view levelId) {
    const std::int32_t cid = LevelIdNumber(levelId);
    AdMediationManager* wrapper = AdMediationManager::Find();
    // A missing wrapper counts as a failed show, the same as a wrapper that declines.
    const bool shown = wrapper && wrapper->ShowRewardedVideoAd(static_cast<std::int64_t>(sceneId), cid, 0, 0);
    // A show that fails while the last video's late reward may still come keeps that video's
    // placement, so the reward is paid to the page that earned it.
    if (shown || !m_lateRewardWindowOpen) currentAdsScene = sceneId;
    if (shown) {
        // A reward still pending from an earlier video belongs to that video, not to this one.
        if (needReward) engine::Log::Warning("AdManager: a late reward of an earlier video is dropped");
        needReward = false;
        m_lateRewardWindowOpen = false;
        // Left running, the earlier video's check could fire during this one and pay its reward
        // before it closes.
        CancelInvoke(kDelayedRewardCheck);
        _isShowAd = true;
        return;
    }
    // A failed show leaves the late window and its timer alone, so a reward still due from the
    // last video is accepted and paid as before.
    UIPage::ShowPage<UIToast>(kNoVideoToast);
    _isShowAd = false;
}

bool AdManager::IsLoadRewardVideo() const {
    const AdMediationManager* wrapper = AdMediationManager::Find();
    return wrapper && wrapper->IsRewardedVideoReady();
}

void AdManager::OnRewarded(const std::string&, const platform::AdReward&) {
    // A reward counts while a video is showing or during the window after its close; outside both
    // there is no placement it can belong to.
    if (!_isShowAd && !m_lateRewardWindowOpen) {
        engine::Log::Warning("AdManager: a reward after its video's window is dropped");
        return;
    }
    // Only a mark. Payment waits for HandleClose or, if the video has already closed, for the
    // delayed check.
    needReward = true;
    _lastPlayAdsTimes = GameTime();
}

void AdManager::OnClosed(const std::string&, bool) {
    // Update runs the queued close, so popups and reward listeners are not called from inside the
    // SDK's callback.
    adQueue.emplace_back([this] { HandleClose(); });
}

// Handles both orders of the SDK's events. If the reward came first, needReward is already set and
// it is paid now. If the close came first, the window opens, OnRewarded may set needReward during
// it, and the timer pays when the window ends, not when the reward arrives.
void AdManager::HandleClose() {
    CancelInvoke(kDelayedRewardCheck);
    m_lateRewardWindowOpen = false;
    _isShowAd = false;
    if (PopUpManager* popups = PopUpManager::Instance()) popups->OnAdClosed();
    if (needReward) {
        DoReward();
        needReward = false;
    } else {
        m_lateRewardWindowOpen = true;
        Invoke(std::string(kDelayedRewardCheck), kLateRewardWindowSeconds, [this] {
            // The window shuts before the check, so a reward that arrives after this point is
            // dropped by OnRewarded. If none came, the video closes without payment.
            m_lateRewardWindowOpen = false;
            if (!needReward) return;
            DoReward();
            needReward = false;
        });
    }
    PerformanceManager::Instance().TryCleanMemory();
}

// The statistics come first and do not depend on listeners: a video nobody listens for is still
// counted, though no reward is raised. Both services are optional and skipped when absent.
void AdManager::DoReward() {
    if (AnalyticsServiceManager* analytics = AnalyticsServiceManager::Instance())
        analytics->ReportRewardVideoShownEvent();
    if (TrackingManager* tracking = TrackingManager::Instance()) {
        tracking->TrackEventWatchVideoVoluntary();
        tracking->TrackWatchVideoDays();
    }
    PlayerPrefHelper& helper = PlayerPrefHelper::GetInstance();
    helper.SetUserValueCountA(helper.userValueCountA() + 1.0f);
    // The count grows by 1 per rewarded video. Starting from 0, the first gives 1.0 and reports
    // nothing; the second gives 2.0, passes 1.2 and reports, as do later ones while the count
    // stays that high.
    if (helper.userValueCountA() >= 1.2f) {
        if (TrackingManager* tracking = TrackingManager::Instance()) tracking->TrackADRevenueA();
    }
    if (GetReward.Count() == 0) return;
    engine::Log::Info("AdManager: reward for {}", AdsSceneName(currentAdsScene));
    // The placement goes along so that listeners can tell whose reward it is; TryPlayRewardAd
    // keeps it unchanged while a late reward may still come.
    GetReward.Raise(currentAdsScene);
}

void AdManager::Update() {
    while (!adQueue.empty()) {
        // Moved out and removed before it runs, so the action may append to the queue without
        // disturbing itself. What it appends runs in this same loop.
        std::function<void()> action = std::move(adQueue.front());
        adQueue.pop_front();
        action();
    }
}

void AdManager::OnApplicationLogic(bool pause) {
    engine::Log::Info("AdManager.OnApplicationLogic: {}", pause);
}

void AdManager::ShowNoVideoToastWhenOnline() const {
    // Offline, nothing is shown, unlike the toast in TryPlayRewardAd, which does not ask about the
    // network.
    if (CommonUtil::IsNetReachable()) UIPage::ShowPage<UIToast>(kNoVideoToast);
}

bool AdManager::TryPlayInterstitialAd(AdsScene, std::string_view, const std::function<void(AdsScene)>&,
                                      bool) {
    // No interstitial is played: the arguments are ignored and the callback is not called, so a
    // caller must continue from the false result.
    return false;
}

void AdManager::InitLastPlayAdsTime(bool isInit) {
    // With isInit the time is set only while it is still 0; without it the time is overwritten. At
    // game time 42 a stored 30 stays 30 with isInit and becomes 42 without.
    if (!isInit || _lastPlayAdsTimes == 0.0f) _lastPlayAdsTimes = GameTime();
}

void AdManager::ResetStatics() {
    // Drops the handle and the reward listeners, so neither carries over a process reset.
    instance = {};
    GetReward.Clear();
}

namespace {
// Initialising this constant is what registers the reset; the value itself is not read.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &AdManager::ResetStatics);
}  // namespace
