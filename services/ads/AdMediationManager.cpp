/*
 * Runs a load, show and reload cycle for one rewarded ad unit and turns its steps into report
 * rows. Initialize puts the key and unit ids in the static s_state, creates the component and
 * connects the SDK; Start then asks for the first video. The SDK's video callbacks arrive as
 * main-thread tasks, and each handler updates the flags, raises its event and writes a row.
 * RequestRewardedVideoAd is the one gate before the SDK's load call: isRewardedVideoAdLoading and
 * isRewardVideoOccupied can hold a load back there, so handlers must clear them before they ask
 * for the next video.
 */
#include "services/ads/AdMediationManager.h"

#include "services/ads/ZOLVAMainThreadDispatcher.h"
#include "services/analytics/ReportRow.h"
#include "services/bridges/BridgeSupport.h"
#include "services/bridges/LoadJavaClassHelper.h"

#include "core/CommonUtil.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"

#include <array>
#include <cmath>

namespace {

// The callback's handler runs on the main thread, on the wrapper that is current then.
template <typename Call>
void OnMainThread(Call call) {
    // The wrapper is looked up when the task runs, not when it is posted, so a component destroyed
    // in between is never called through a stale pointer. Without a current world Instance() gives
    // null and the callback is dropped.
    ZOLVAMainThreadDispatcher::RunOnMainThread([call = std::move(call)] {
        if (AdMediationManager* wrapper = AdMediationManager::Instance()) call(*wrapper);
    });
}

}  // namespace

// Tries the handle first, then the world, because the handle is set only in Awake and a component
// that has not got that far is found only by the search. Creates one last; null when there is no
// current world.
AdMediationManager* AdMediationManager::Instance() {
    if (AdMediationManager* found = instance.Get()) return found;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    if (auto* existing = world->FindObjectOfType<AdMediationManager>()) return existing;
    return bridges::FindOrCreate<AdMediationManager>(kObjectName);
}

void AdMediationManager::Initialize(const std::string& key, const std::string& interstitialAdUnitId,
                                    const std::string& rewardvideoAdUnitId, const std::string& bannerAdUnitId,
                                    bool isAgreedGDPRPolicy) {
    // Consent goes to the SDK before the key check and before ConnectSdk, so the answer is already
    // set when the SDK starts, and a later call can still change it.
    SetGDPRAgreedStaus(isAgreedGDPRPolicy);
    if (key.empty()) {
        engine::Log::Warning("AdMediationManager.Initialize: no SDK key, no ad will load");
        return;
    }
    // With a live component the call ends here: its key and unit ids are not replaced and the SDK
    // is not started a second time.
    if (instance) return;
    // Stored before the component is made, because its Start reads the key and the rewarded unit
    // id from s_state.
    s_state.appkey = key;
    s_state.isAdUnitId = interstitialAdUnitId;
    s_state.rvAdUnitId = rewardvideoAdUnitId;
    s_state.bannerAdUnitId = bannerAdUnitId;
    if (!bridges::FindOrCreate<AdMediationManager>(kObjectName)) return;
    ConnectSdk();
}

void AdMediationManager::ConnectSdk() {
    auto& sdk = platform::AdMediation::Instance();
    platform::AdCallbacks callbacks;
    // Raised directly, without OnMainThread, so subscribers must not touch main-thread state from
    // it.
    callbacks.onSdkInitialized = [](const platform::AdSdkConfiguration& configuration) {
        OnSdkInitialized.Raise(configuration);
    };
    // The ids come in as references, so the inner lambdas capture copies that live until the
    // posted task runs.
    callbacks.onRewardedLoaded = [](const std::string& unit) {
        OnMainThread([unit](AdMediationManager& wrapper) { wrapper.OnLoaded(unit); });
    };
    callbacks.onRewardedLoadFailed = [](const std::string& unit, std::int32_t code) {
        OnMainThread([unit, code](AdMediationManager& wrapper) { wrapper.OnLoadFailed(unit, code); });
    };
    callbacks.onRewardedDisplayed = [](const std::string& unit) {
        OnMainThread([unit](AdMediationManager& wrapper) { wrapper.OnDisplayed(unit); });
    };
    callbacks.onRewardedHidden = [](const std::string& unit) {
        OnMainThread([unit](AdMediationManager& wrapper) { wrapper.OnHidden(unit); });
    };
    callbacks.onRewardReceived = [](const std::string& unit, const platform::AdReward& reward) {
        OnMainThread([unit, reward](AdMediationManager& wrapper) { wrapper.OnRewardReceived(unit, reward); });
    };
    // Callbacks and key are set before Initialize, so that no early callback from the SDK is
    // missed.
    sdk.SetCallbacks(std::move(callbacks));
    sdk.SetSdkKey(s_state.appkey);
    sdk.Initialize();
}

void AdMediationManager::SetGDPRAgreedStaus(bool isAgreed) {
    engine::Log::Info("AdMediationManager.SetGDPRAgreedStaus: {}", isAgreed);
    s_state.isAgreeGDPR = isAgreed;
    platform::AdMediation::Instance().SetHasUserConsent(isAgreed);
}

// The seconds form rounds to the nearest second instead of cutting off: 1500 ms gives 2, 2500 ms
// also gives 2, and 2501 ms gives 3.
std::int64_t AdMediationManager::GetTimeStamp(bool bSecondsflag) {
    const auto milliseconds = engine::WallClock::UtcNowMilliseconds();
    if (!bSecondsflag) return milliseconds;
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(milliseconds) / 1000.0));
}

void AdMediationManager::Awake() {
    ZOLVAMainThreadDispatcher::Initialize();
    // A second component leaves the handle with the first one and is neither renamed nor made
    // persistent.
    if (instance) return;
    instance = engine::Handle<AdMediationManager>(this);
    if (GetObject()->Name() != kObjectName) GetObject()->SetName(std::string(kObjectName));
    GetWorld()->DontDestroyOnLoad(*GetObject());
}

void AdMediationManager::Start() {
    if (s_state.appkey.empty()) engine::Log::Warning("AdMediationManager: Initialize has not run");
    // The object's name is handed over as the address for network messages, which come back
    // through OnPlatformMessage; this is why Awake enforces kObjectName.
    LoadJavaClassHelper::getAdUtilsClass().CallStatic("registeredNetWorkChangeReceiver",
                                                      platform::CurrentActivity(), GetObject()->Name());
    if (!s_state.rvAdUnitId.empty()) RequestRewardedVideoAd(s_state.rvAdUnitId);
}

void AdMediationManager::OnDestroy() {
    // Only the registered component clears the handle, so destroying a duplicate leaves the live
    // one reachable.
    if (instance.Get() == this) instance = {};
}

void AdMediationManager::RequestRewardedVideoAd(const std::string& adUnitId, bool isRetry) {
    // Written before the time below is updated, because BuildRow reports the seconds since the
    // previous request: requests at 100 and 130 give 30, and the first one gives 0.
    WriteRow(AdStep::LoadRequested);
    lastCallRequestRVTime = GetTimeStamp();
    if (adUnitId.empty()) {
        engine::Log::Error("AdMediationManager: no rewarded ad unit to load");
        return;
    }
    auto& sdk = platform::AdMediation::Instance();
    // A ready video is kept, and nothing loads while one is on screen; both cases write the same
    // step. The retry count stays as it was on the skipped paths.
    if (sdk.IsRewardedAdReady(adUnitId) || isRewardVideoOccupied) {
        WriteRow(AdStep::RequestSkippedReady);
        return;
    }
    if (isRewardedVideoAdLoading) {
        WriteRow(AdStep::RequestSkippedLoading);
        return;
    }
    // A fresh request starts the count again, a retry adds one. OnLoadFailed compares this count
    // with its limit.
    retryCount = isRetry ? retryCount + 1 : 0;
    s_state.rvAdUnitId = adUnitId;
    sdk.LoadRewardedAd(adUnitId);
    requestRVTime = GetTimeStamp();
    isRewardedVideoAdLoading = true;
    WriteRow(AdStep::LoadStarted);
}

bool AdMediationManager::ShowRewardedVideoAd(std::int64_t scene1, std::int32_t cid, std::int32_t completion,
                                             std::int32_t retry_show) {
    // Kept in fields because the reward and close rows, written long after this call returns,
    // carry the same values.
    rewardVideoScene1 = scene1;
    rewardVideoCid = cid;
    rewardVideoCompletion = completion;
    rewardVideoRetry_show = retry_show;
    // As with load requests, the row comes before the new time so that it holds the gap since the
    // previous show request.
    WriteRow(AdStep::ShowRequested, 0, true);
    lastCallShowRVTime = GetTimeStamp();
    if (IsRewardedVideoReady()) {
        hasRewarded = false;
        isRewardVideoOccupied = false;
        platform::AdMediation::Instance().ShowRewardedAd(s_state.rvAdUnitId);
        // True means the SDK was asked to show the video; OnDisplayed confirms later that it
        // opened.
        return true;
    }
    // Failure 1 means a load is already running, 2 that none is. The row must come before the
    // request below, which may set the loading flag and turn a 2 into a 1.
    WriteRow(AdStep::ShowNothingReady, isRewardedVideoAdLoading ? 1 : 2, true);
    RequestRewardedVideoAd(s_state.rvAdUnitId);
    return false;
}

bool AdMediationManager::IsRewardedVideoReady() const {
    return !s_state.rvAdUnitId.empty() &&
           platform::AdMediation::Instance().IsRewardedAdReady(s_state.rvAdUnitId);
}

void AdMediationManager::ReportRewardVideoBtnAvailable(bool available) {
    WriteRow(available ? AdStep::ButtonAvailable : AdStep::ButtonUnavailable);
}

void AdMediationManager::RequestInterstitialAd(const std::string&, bool) {}
void AdMediationManager::RequestBannerAd(const std::string&) {}
bool AdMediationManager::ShowInterstitialAd(std::int64_t, std::int32_t, std::int32_t, std::int32_t) {
    return false;
}
void AdMediationManager::ShowBanner(std::int64_t, std::int32_t, std::int32_t, std::int32_t) {}
void AdMediationManager::HideBanner() {}

void AdMediationManager::OnLoaded(const std::string& adUnitId) {
    // Subscribers run while the loading flag is still set, so a load requested from inside this
    // event is skipped.
    OnRewardedAdLoaded.Raise(adUnitId);
    retryCount = 0;
    isRewardedVideoAdLoading = false;
    WriteRow(AdStep::LoadFinished);
}

void AdMediationManager::OnLoadFailed(const std::string& adUnitId, std::int32_t errorCode) {
    OnRewardedAdLoadFailed.Raise(adUnitId, errorCode);
    // Cleared before the retry below, which would otherwise be skipped as already loading.
    isRewardedVideoAdLoading = false;
    WriteRow(AdStep::LoadFailed, CommonUtil::IsNetReachable() ? 4 : 2);
    // After a fresh request the count is 0, so failures at 0, 1 and 2 each start another load; the
    // fourth failure finds 3 and stops. A later fresh request, such as after a show attempt or a
    // network message, begins again at 0.
    if (retryCount <= 2) RequestRewardedVideoAd(s_state.rvAdUnitId, true);
}

void AdMediationManager::OnDisplayed(const std::string& adUnitId) {
    OnRewardedAdOpened.Raise(adUnitId);
    // Blocks further loads until OnHidden clears it.
    isRewardVideoOccupied = true;
    hasRewarded = false;
    hasClosed = false;
    WriteRow(AdStep::Displayed);
}

void AdMediationManager::OnRewardReceived(const std::string& adUnitId, const platform::AdReward& reward) {
    hasRewarded = true;
    OnRewardedAdRewarded.Raise(adUnitId, reward);
    WriteRow(AdStep::Rewarded, 0, true);
}

void AdMediationManager::OnHidden(const std::string& adUnitId) {
    // Must be cleared before the request at the end, or the reload would be skipped and no next
    // video prepared.
    isRewardVideoOccupied = false;
    hasRewarded = true;
    hasClosed = true;
    OnRewardedAdClosed.Raise(adUnitId, true);
    hasRewarded = false;
    WriteRow(AdStep::Closed, 0, true);
    RequestRewardedVideoAd(s_state.rvAdUnitId);
}

void AdMediationManager::onNetWorkAviable(const std::string& networkType) {
    engine::Log::Info("AdMediationManager.onNetWorkAviable: {}", networkType);
    // Makes a fresh request, so loading resumes even after the retries ran out. If a load is still
    // running, the request only writes its rows and stops.
    if (platform::AdMediation::Instance().IsInitialized() && !s_state.rvAdUnitId.empty() &&
        !IsRewardedVideoReady())
        RequestRewardedVideoAd(s_state.rvAdUnitId);
}

void AdMediationManager::OnPlatformMessage(std::string_view method, const std::string& text) {
    // Maps message names to member functions; a new platform message needs an entry here and a
    // larger array size.
    static constexpr std::array<bridges::MessageRoute<AdMediationManager>, 1> kRoutes{{
        {"onNetWorkAviable", &AdMediationManager::onNetWorkAviable},
    }};
    bridges::Dispatch<AdMediationManager>(*this, kObjectName, kRoutes, method, text);
}

void AdMediationManager::WriteRow(AdStep step, std::int32_t failure, bool withShowValues) {
    // Without the show values, scene1, cid, completion and retry_show go out as their default 0,
    // so load rows do not carry the values of an earlier show.
    if (withShowValues)
        ReportMediationAdData("", kRewardedKind, static_cast<std::int32_t>(step), 0, true, failure, false,
                              rewardVideoScene1, rewardVideoCid, rewardVideoCompletion,
                              rewardVideoRetry_show);
    else
        ReportMediationAdData("", kRewardedKind, static_cast<std::int32_t>(step), 0, true, failure, false);
}

std::string AdMediationManager::BuildRow(std::string_view adapterName, std::int32_t scene,
                                         std::int32_t action, std::int32_t ad_source, bool commercial,
                                         std::int32_t failure, bool remove_ads, std::int64_t scene1,
                                         std::int32_t cid, std::int32_t completion,
                                         std::int32_t retry_show) const {
    // One clock reading serves both time columns and the durations, so they agree within a row.
    const std::int64_t now = GetTimeStamp();
    std::int64_t reserve1 = 0;
    switch (static_cast<AdStep>(action)) {
        case AdStep::LoadRequested:
            if (lastCallRequestRVTime >= 1) reserve1 = now - lastCallRequestRVTime;
            break;
        case AdStep::ShowRequested:
            if (lastCallShowRVTime >= 1) reserve1 = now - lastCallShowRVTime;
            break;
        case AdStep::LoadFinished:
        case AdStep::LoadFailed:
            // Seconds the load took, counted from the SDK call: started at 100 and finished at 104
            // gives 4.
            reserve1 = now - requestRVTime;
            break;
        default:
            break;
    }
    const std::string nowText = std::to_string(now);
    // Only this step repeats its failure code in reserve2; the others put 0 there.
    const bool showRow = action == static_cast<std::int32_t>(AdStep::ShowNothingReady);
    ReportRow row{std::string(s_state.adsTableName.empty() ? kDefaultTableName : s_state.adsTableName)};
    row.Add("uptime2", now)
        .Add("player_time", std::optional<std::string_view>(nowText))
        .Add("scene", scene)
        .Add("action", action)
        .Add("ad_source", ad_source)
        .Add("commercial", static_cast<std::int32_t>(commercial ? 1 : 0))
        .Add("failure", failure)
        .Add("remove_ads", static_cast<std::int32_t>(remove_ads ? 1 : 0))
        .Add("reserve1", reserve1)
        .Add("reserve2", showRow ? failure : 0)
        .Add("reserve3", std::optional<std::string_view>(adapterName))
        .Add("reserve4", std::optional<std::string_view>(sdkVersion))
        .Add("scene1", scene1)
        .Add("cid", cid)
        .Add("completion", completion)
        .Add("retry_show", retry_show)
        .Add("mediation_type", static_cast<std::int32_t>(1));
    return row.Text();
}

void AdMediationManager::ReportMediationAdData(std::string_view adapterName, std::int32_t scene,
                                               std::int32_t action, std::int32_t ad_source, bool commercial,
                                               std::int32_t failure, bool remove_ads, std::int64_t scene1,
                                               std::int32_t cid, std::int32_t completion,
                                               std::int32_t retry_show) {
    SendRow(BuildRow(adapterName, scene, action, ad_source, commercial, failure, remove_ads, scene1, cid,
                     completion, retry_show));
}

void AdMediationManager::ReportMediationAd(std::string_view adapterName, std::int32_t scene,
                                           std::int32_t action, bool commercial, std::int32_t failure,
                                           bool remove_ads, std::int64_t scene1, std::int32_t cid,
                                           std::int32_t completion, std::int32_t retry_show) {
    ReportMediationAdData(adapterName, scene, action, 0, commercial, failure, remove_ads, scene1, cid,
                          completion, retry_show);
}

void AdMediationManager::SendRow(const std::string& row) {
    // The class is looked up on first use and the handle kept for later rows.
    if (!reportUtils.IsValid()) reportUtils = LoadJavaClassHelper::getReportUtilsClass();
    if (!reportUtils.IsValid()) return;  // dropped; looked up again for the next row
    // Same choice as in BuildRow, so the table named in the call matches the one the row was built
    // with.
    const std::string_view table = s_state.adsTableName.empty() ? kDefaultTableName : s_state.adsTableName;
    reportUtils.CallStatic("reportData", table, row);
}

void AdMediationManager::ResetStatics() {
    // Also forgets the key, the unit ids and the consent, so Initialize must run again before a
    // video can load.
    s_state = {};
    instance = {};
    // The loop covers the events that share one type; those with other argument types are cleared
    // one by one below. A new event must be added to one of the two, or its subscribers outlive
    // the reset.
    for (auto* clear :
         {&OnRewardedAdLoaded, &OnRewardedAdOpened, &OnInterstitialAdLoaded, &OnInterstitialAdClosed,
          &OnInterstitialAdOpened, &OnBannerAdLoaded, &OnBannerAdClick})
        clear->Clear();
    OnSdkInitialized.Clear();
    OnRewardedAdLoadFailed.Clear();
    OnRewardedAdRewarded.Clear();
    OnRewardedAdClosed.Clear();
    OnInterstitialAdLoadFailed.Clear();
    OnBannerAdLoadFailed.Clear();
}

namespace {
// The constant exists for its initializer, which registers the reset during static initialization;
// its value is not read.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &AdMediationManager::ResetStatics);
}  // namespace
