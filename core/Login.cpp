/*
 * Drives the game's start from login to the AllDataLoaded event. Awake subscribes to the account's
 * answer and Start asks for the login; the answer or a time-out then picks server or local data.
 * Update polls until assets, intro, data and consent are ready and raises the event, or goes on
 * without them at the deadline. _isReadyLoadData marks that a data source has been chosen, so
 * later answers are ignored.
 */
#include "core/Login.h"

#include "core/CommonUtil.h"
#include "core/DateTimeUtils.h"
#include "core/DebugDataStore.h"
#include "core/FileHelper.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "core/StartSources.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "engine/core/World.h"

namespace {

const engine::Setting<double> kStartDeadlineSeconds{
    "start.deadlineSeconds", 20.0,
    "seconds after the login starts when the start goes on over whatever has not answered"};

engine::Handle<Login> s_mainObject;
bool s_consentAnswered = false;
const bool kReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    s_mainObject = {};
    s_consentAnswered = false;
    Login::AllDataLoaded.Clear();
});

}  // namespace

Login* Login::MainObject() { return s_mainObject.Get(); }
bool Login::IsAgreeGDPR() { return s_consentAnswered; }
void Login::SetIsAgreeGDPR(bool answered) { s_consentAnswered = answered; }

void Login::Awake() {
    (void)kReset;
    GetWorld()->DontDestroyOnLoad(*GetObject());
    s_mainObject = engine::Handle<Login>(this);
    DebugDataStore::openAppTime = static_cast<float>(GetWorld()->Time().realtimeSinceStartup);
    // The SDK's data-log switch (EnableQuibbDebug) is an empty call: nothing to do for it.
    StartBridges& bridges = StartBridges::Get();
    bridges.InitializeSdk(bridges.LanguageAbbreviation());
    bridges.InitializeNativeUtils();
    // Subscribed before Start calls Init, so even an immediate answer finds its listener.
    AccountLogin::Get().LoginCallback().Subscribe(this, [this](int code) { LoginDataCallback(code); });
}

void Login::Start() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // ALREADY_GUIDE is set when the tutorial ends, so that a first start opens the tutorial.
    _loginTimeOut = DebugDataStore::ProlongateLoginTime ? 20 : prefs.LoginTimeOut();
    // If the push data is already there, its event may have passed, so the work is done at once
    // instead of waiting for it.
    if (StartData::Get().IsPushDataLoaded()) {
        CommonUtil::InitLocalPush();
    } else {
        StartData::Get().PushDataGetSuccess().Subscribe(this, [this] { PushDataGetSuccess(); });
        m_pushSubscribed = true;
    }
    StartTask(CommonUtil::GetServerTime());
    (void)FileHelper::CheckDiskFreeSpace();
    AccountLogin::Get().Init("");
    Player::Instance().SetIsHasGooglePlayServices(StartBridges::Get().HasPlayServices());
}

void Login::OnDestroy() {
    AccountLogin::Get().LoginCallback().Unsubscribe(this);
    if (m_pushSubscribed) StartData::Get().PushDataGetSuccess().Unsubscribe(this);
    // A newer Login may have taken the handle in its Awake; only the current holder clears it.
    if (s_mainObject.Get() == this) s_mainObject = {};
}

void Login::LoginDataCallback(int errorCode) {
    engine::Log::Info("LoginDataCallback: {}", errorCode);
    // A failed login was reported by the account; the time-out step takes the local caches.
    if (errorCode != 0 || _isReadyLoadData) return;
    _isReadyLoadData = true;
    if (_isSameDay) {
        StartData::Get().LoadAllDataFromLocal();
        return;
    }
    StartBridges::Get().LogEvent("FB_LoginNormal");
    StartData::Get().GetAllStaticData(false);
}

void Login::PushDataGetSuccess() {
    CommonUtil::InitLocalPush();
    StartData::Get().PushDataGetSuccess().Unsubscribe(this);
    m_pushSubscribed = false;
}

void Login::Update() {
    const float delta = GetWorld()->Time().unscaledDeltaTime;
    GameLoginLogic(delta);
    m_waited += delta;
    // Stands above the asset provider return, so the deadline also works when the provider never
    // becomes ready.
    if (!m_raised && m_waited >= kStartDeadlineSeconds.Get()) PassOverAfterDeadline();

    StartData& data = StartData::Get();
    if (!data.AssetProviderReady()) return;
    if (isLoadUIEnd && (data.IsLoadLocalDataFinish() || data.IsAllDataLoadFinish())) TakeData();
    // Server data also waits for the language; local data does not. Lowering _isLoadAllData keeps
    // the next frame from raising the event again.
    if (_isLoadAllData && IsAgreeGDPR() && (!_isloadServerData || data.IsLoadLanguage())) {
        _isLoadAllData = false;
        m_raised = true;
        engine::Log::Info("start: all data loaded");
        AllDataLoaded.Raise();
    }
}

void Login::TakeData() {
    StartData& data = StartData::Get();
    PlayerPrefHelper::GetInstance().SetCurDateInfo(DateTimeUtils::GetCurDateFormatStr());
    isLoadUIEnd = false;
    // Local data wins when both loads have finished; server data is applied only without it.
    if (!data.IsLoadLocalDataFinish()) {
        data.UpdateServerData(false);
        _isloadServerData = true;
    } else {
        _isloadServerData = false;
    }
    _isLoadAllData = true;
}

void Login::PassOverAfterDeadline() {
    m_raised = true;
    StartData& data = StartData::Get();
    engine::Log::Warning(
        "start: still waiting after {} s (assets {}, intro {}, data {}, consent {}); going on "
        "with the local data",
        kStartDeadlineSeconds.Get(), data.AssetProviderReady(), !isLoadUIEnd,
        data.IsLoadLocalDataFinish() || data.IsAllDataLoadFinish(), IsAgreeGDPR());
    // Closes the login choice, so a late account answer or time-out starts no second load.
    if (!_isReadyLoadData) _isReadyLoadData = true;
    if (!data.IsLoadLocalDataFinish() && !data.IsAllDataLoadFinish()) data.LoadAllDataFromLocal();
    // Skipped when TakeData has already stored the date and applied the data.
    if (!_isLoadAllData) {
        PlayerPrefHelper::GetInstance().SetCurDateInfo(DateTimeUtils::GetCurDateFormatStr());
        if (!data.IsLoadLocalDataFinish() && data.IsAllDataLoadFinish()) data.UpdateServerData(false);
    }
    // Update continues after this call; with both flags down it does not raise the event again in
    // the same frame.
    isLoadUIEnd = false;
    _isLoadAllData = false;
    engine::Log::Info("start: all data loaded");
    AllDataLoaded.Raise();
}

void Login::CheckSameDayLogic() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const std::string saved = prefs.CurDateInfo();
    if (!saved.empty() && saved == DateTimeUtils::GetCurDateFormatStr()) _isSameDay = true;
    // A stored version of 200 drops the saved date and forces a full fetch; 201 keeps the same-day
    // shortcut.
    if (_isSameDay && prefs.CurVersion() <= 200) {
        _isSameDay = false;
        prefs.SetCurDateInfo("");
    }
}

// Restarts the login time-out and lets a new answer choose the data; m_waited is left alone, so
// the overall deadline keeps running.
void Login::InitData() {
    _easpTime = 0.0f;
    _isReadyLoadData = false;
}

// With a time-out of 5, unscaled frame times add up to 5 seconds before the local data is loaded.
void Login::GameLoginLogic(float unscaledDelta) {
    if (_isReadyLoadData) return;
    _easpTime += unscaledDelta;
    if (_easpTime < static_cast<float>(_loginTimeOut)) return;
    _easpTime = 0.0f;
    _isReadyLoadData = true;
    StartData::Get().LoadAllDataFromLocal();
    StartBridges::Get().LogEvent("FB_LoginTimeOut");
}
