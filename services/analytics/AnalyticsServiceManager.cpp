/*
 * Collects analytics events, user properties and game errors, holds them until the player has
 * agreed and the service is ready, and applies remote configuration to the game's tuning values.
 * Initialize records the consent answer and creates the component, whose Start sets defaults and
 * checks the SDK's dependencies. SDK callbacks only leave marks in an inbox; Update picks them up,
 * so the follow-up work runs in the frame loop. OnDependencies then opens the service, starts the
 * fetch and replays what was held. A refusal empties the stores and blocks new entries.
 */
#include "services/analytics/AnalyticsServiceManager.h"

#include "services/analytics/TrackingSources.h"
#include "services/bridges/BridgeSupport.h"

#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

#include <array>
#include <charconv>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace {

using Parameters = std::vector<platform::AnalyticsParameter>;

// The stores the callers fill before the service is ready, and the answers they depend on. The
// frame loop runs the readiness step; the lock keeps a caller on another thread from slipping an
// entry in between the check and the replay.
struct Stores {
    // Guards every field below. It is not recursive, so code that holds it must release it before
    // calling another method that locks.
    std::mutex mutex;
    // Tells "not asked yet" from "refused", since isAgreeGDPR is false in both cases.
    bool answered = false;
    bool isAgreeGDPR = false;
    // Set once the dependencies are available, whatever the consent answer; sending needs both.
    bool isServiceInit = false;
    // One entry per key, with its distinct values in the order they came.
    std::vector<std::pair<std::string, std::vector<std::string>>> userProperties;
    // Each name is held once, however often it was logged.
    std::vector<std::string> logEventNames;
    std::vector<std::pair<GameErrorCode, std::string>> gameErrors;
    // Repeats are kept here with their parameters, up to kMaxHeldEvents.
    std::vector<std::pair<std::string, Parameters>> heldEvents;

    // An entry meets one of three states: refused drops it, Sends passes it to the SDK, and
    // anything else holds it. No answer yet, or consent given before the service is ready, both
    // mean hold.
    [[nodiscard]] bool Refused() const { return answered && !isAgreeGDPR; }
    [[nodiscard]] bool Sends() const { return isServiceInit && isAgreeGDPR; }
    void Clear() {
        userProperties.clear();
        logEventNames.clear();
        gameErrors.clear();
        heldEvents.clear();
    }
};

Stores& State() {
    static Stores stores;
    return stores;
}

// Indexed by the numeric value of GameErrorCode, so the order here must follow the enumerators; a
// new code needs its name at the matching place and a larger array size.
constexpr std::array<std::string_view, 16> kErrorNames{"NO_ERROR",
                                                       "GET_ALL_DATA_ERROR",
                                                       "THEME_DATA_ERROR",
                                                       "ACTIVITY_DATA_ERROR",
                                                       "FRUITION_DATA_ERROR",
                                                       "TEXTUREASSET_DATA_ERROR",
                                                       "GLOBALCONFIG_DATA_ERROR",
                                                       "OBJECTASSET_DATA_ERROR",
                                                       "RECOMMEND_DATA_ERROR",
                                                       "FLOPACTIVITY_DATA_ERROR",
                                                       "NEXTPIC_DATA_ERROR",
                                                       "MAILS_DATA_ERROR",
                                                       "ROOKIEPLAN_DATA_ERROR",
                                                       "EVENT_DATA_ERROR",
                                                       "GAMESTOREITEM_DATA_ERROR",
                                                       "CLIMBTOWER_DATA_ERROR"};

void SendGameError(GameErrorCode code, const std::string& message) {
    platform::Analytics::Instance().LogEvent(
        "game_error", {{"code", std::string(GameErrorCodeName(code))}, {"message", message}});
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars does not accept a leading plus, so "+5" becomes "5". A lone "+" is left as it is
    // and fails to convert later.
    if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
    return text;
}

// The whole trimmed text must be a number that fits an int: " 10 " gives 10, while "10.5", "ten",
// empty text and an overflowing value give nullopt.
std::optional<int> WholeNumber(std::string_view text) {
    text = Trim(text);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end) return std::nullopt;
    return value;
}

// Follows the same rules as WholeNumber but also takes fractions, so "2.5" converts.
std::optional<double> DecimalNumber(std::string_view text) {
    text = Trim(text);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end) return std::nullopt;
    return value;
}

// One remote key: its built-in default and how its text reaches its target. Apply answers false
// when the text does not convert; the target then keeps its value.
struct RemoteKey {
    // A view, not a copy: the key's characters must live as long as the static table, as string
    // literals do.
    std::string_view key;
    // May be text or an integer. That matters only for the defaults, since fetched values are all
    // read as text.
    platform::RemoteValue fallback;
    std::function<bool(std::string_view)> apply;
};

// Wraps an int setter as an apply function; the setter runs only when the text converts, so a bad
// value leaves its target untouched.
std::function<bool(std::string_view)> ToInt(std::function<void(int)> write) {
    return [write = std::move(write)](std::string_view text) {
        const auto value = WholeNumber(text);
        if (value) write(*value);
        return value.has_value();
    };
}

// The single table behind both DefaultsConfig and GetRemoteConfig, so one new row gives a key its
// default and its target. Key spellings must match the remote side exactly, odd ones included.
const std::vector<RemoteKey>& RemoteKeys() {
    static const std::vector<RemoteKey> keys{
        {"double_tip_time", std::string("10"), ToInt([](int v) { ConstantUtils::doubleTipTime = v; })},
        {"double_tipui_showtime", std::string("-1"),
         ToInt([](int v) { ConstantUtils::doubleTipUIShowTime = v; })},
        {"pause_double_tiptime", std::string("60"),
         ToInt([](int v) { ConstantUtils::pauseDoubleTipTime = v; })},
        {"double_tips_limit", std::string("10"), ToInt([](int v) { ConstantUtils::doubleTipsLimit = v; })},
        {"isShowFeatured", std::string("1"), ToInt([](int v) { ConstantUtils::isShowFeatured = v; })},
        {"login_timeout", std::string("3"), ToInt([](int v) {
             // Without a preference store the value is not saved, yet the key still counts as
             // converted and logs no error.
             if (engine::FindService<engine::PreferenceStore>())
                 PlayerPrefHelper::GetInstance().SetLoginTimeOut(v);
         })},
        {"ABD_TimeOut", std::string("5"),
         [](std::string_view text) {
             // Takes a decimal, unlike its neighbours, so "2.5" is a valid time-out.
             const auto value = DecimalNumber(text);
             if (value) RemoteTuningTargets::Get().SetDownloadTimeOut(*value);
             return value.has_value();
         }},
        {"eye_protection_tips_type", std::int64_t{0},
         ToInt([](int v) { ConstantUtils::eyeProtectionType = v; })},
        {"is_open_offerwall", std::int64_t{0}, ToInt([](int v) { ConstantUtils::isOpenOfferwall = v == 1; })},
        {"new_page_recommend", std::string(),
         [](std::string_view text) {
             // Any text is accepted, even an empty one, so this key never reports a failed
             // conversion.
             ConstantUtils::new_page_recommend = std::string(text);
             return true;
         }},
        {"new_page_is_show", std::int64_t{0},
         ToInt([](int v) { ConstantUtils::isShowNewPageFireBase = v == 1; })},
        {"achievement_awards_isads", std::string("1"),
         ToInt([](int v) { ConstantUtils::isRewardAchievementAds = v; })},
        // The new player's hours and the interstitial protection of a new player.
        {"new_palyer", std::int64_t{24}, ToInt([](int v) { ConstantUtils::newPlayer = v; })},
        {ConstantUtils::new_player_Interstitial_ad_time, std::int64_t{24},
         ToInt([](int v) { ConstantUtils::newPlayerProtectTimeHours = v; })},
        {ConstantUtils::new_player_Interstitial_ad, std::int64_t{3},
         ToInt([](int v) { ConstantUtils::newPlayerProtectNum = v; })},
        {"eye_tips_type2_open", std::int64_t{5},
         ToInt([](int v) { ConstantUtils::eye_tips_type2_open = v; })},
        {"rookieCompletedLine", std::int64_t{-1},
         ToInt([](int v) { RemoteTuningTargets::Get().SetRookieCompletedLine(v); })},
        {"rookieFirstGift", std::int64_t{-1},
         ToInt([](int v) { RemoteTuningTargets::Get().SetRookieFirstGift(v); })},
    };
    return keys;
}

}  // namespace

std::string_view GameErrorCodeName(GameErrorCode code) {
    const auto index = static_cast<std::size_t>(code);
    // A code past the end of the table reads as "NO_ERROR" instead of indexing out of bounds.
    return index < kErrorNames.size() ? kErrorNames[index] : "NO_ERROR";
}

// ---------------------------------------------------------------------------------------------
// Start

void AnalyticsServiceManager::Initialize(bool isAgree) {
    // Copied out under the lock so that the SDK call below can run after the lock is released.
    bool ready = false;
    {
        Stores& state = State();
        std::lock_guard lock(state.mutex);
        state.answered = true;
        state.isAgreeGDPR = isAgree;
        // What waited for an answer goes nowhere after a refusal.
        if (!isAgree) state.Clear();
        ready = state.isServiceInit;
    }
    if (!isAgree) engine::Log::Info("analytics: the player did not agree; nothing is collected");
    // A later answer finds the component already there. If the service is ready, collection is
    // switched at once; if not, OnDependencies reads the stored answer when it opens the service.
    if (Instance()) {
        if (ready) platform::Analytics::Instance().SetCollectionEnabled(isAgree);
        return;
    }
    (void)bridges::FindOrCreate<AnalyticsServiceManager>(kObjectName);
}

bool AnalyticsServiceManager::isAgreeGDPR() {
    std::lock_guard lock(State().mutex);
    return State().isAgreeGDPR;
}

bool AnalyticsServiceManager::isServiceInit() {
    std::lock_guard lock(State().mutex);
    return State().isServiceInit;
}

void AnalyticsServiceManager::Awake() {
    // The first component to wake stays the instance; Start and Update do nothing on any other.
    if (Instance()) return;
    s_instance = engine::Handle<AnalyticsServiceManager>(this);
    GetWorld()->DontDestroyOnLoad(*GetObject());
}

void AnalyticsServiceManager::OnDestroy() {
    if (Instance() == this) s_instance = {};
}

void AnalyticsServiceManager::Start() {
    if (Instance() != this) return;
    // Kept only to log how long the remote configuration took to arrive.
    time = GetWorld()->Time().realtimeSinceStartup;
    InitAnalyticsService();
}

void AnalyticsServiceManager::InitAnalyticsService() {
    // Defaults go in before the dependency check, and so before the fetch that follows it.
    SetDefaultsConfig();
    // The callback holds the inbox weakly: if the component is gone when the answer comes, lock()
    // gives null and the answer is dropped.
    std::weak_ptr<Inbox> inbox = m_inbox;
    platform::Analytics::Instance().CheckDependencies([inbox](platform::DependencyStatus status) {
        if (auto live = inbox.lock()) live->dependencyStatus.store(static_cast<int>(status));
    });
}

std::map<std::string, platform::RemoteValue> AnalyticsServiceManager::DefaultsConfig() {
    std::map<std::string, platform::RemoteValue> defaults;
    // emplace keeps the first entry, so a key listed twice in the table would use its first
    // default.
    for (const RemoteKey& key : RemoteKeys()) defaults.emplace(std::string(key.key), key.fallback);
    return defaults;
}

void AnalyticsServiceManager::SetDefaultsConfig() {
    platform::RemoteConfig::Instance().SetDefaults(DefaultsConfig());
}

void AnalyticsServiceManager::Update() {
    if (Instance() != this) return;
    const int status = m_inbox->dependencyStatus.load();
    // A negative status means no answer has come yet. The flag lets the answer be handled once, as
    // the status itself stays in the inbox.
    if (!m_dependenciesHandled && status >= 0) {
        m_dependenciesHandled = true;
        OnDependencies(static_cast<platform::DependencyStatus>(status));
    }
    // exchange reads and clears the mark in one step, so a fetch that finishes around this moment
    // is seen now or in the next frame, not lost.
    if (m_inbox->isConfigFetched.exchange(false)) {
        engine::Log::Info("remote configuration arrived {:.2f} s after the analytics start",
                          GetWorld()->Time().realtimeSinceStartup - time);
        GetRemoteConfig();
    }
}

void AnalyticsServiceManager::OnDependencies(platform::DependencyStatus status) {
    // The service stays closed here: nothing is fetched, and isServiceInit remains false, so
    // entries of a player who agreed continue to be held.
    if (status != platform::DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all analytics dependencies: {}",
                           platform::DependencyStatusName(status));
        return;
    }
    Stores& state = State();
    std::unique_lock lock(state.mutex);
    const bool agreed = state.isAgreeGDPR;
    // Collection is set before isServiceInit turns true, both under the lock, so no other thread
    // can see Sends() as true while collection is still off.
    platform::Analytics::Instance().SetCollectionEnabled(agreed);
    state.isServiceInit = true;
    // Released before the calls below, because the Report methods lock the same mutex and would
    // deadlock.
    lock.unlock();
    // The remote configuration is fetched even after a refusal; only the reporting further down
    // depends on consent.
    FetchDataAsync();
    if (!agreed) {
        engine::Log::Info("analytics: collection off, the player did not agree");
        return;
    }
    // Held user properties go out before any event. This order also matters because ReportLogEvent
    // clears every store, the properties included.
    ReportUserProperty();
    LogEventAna(ConstantUtils::FB_OpenApp);
    ReportLogEvent();
}

void AnalyticsServiceManager::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    std::weak_ptr<Inbox> inbox = m_inbox;
    platform::RemoteConfig::Instance().Fetch(0, [inbox](platform::FetchOutcome outcome) {
        // Activation happens inside FetchComplete and the mark is set after it, so Update reads
        // the new values and not the old ones. The mark is set only if the last fetch succeeded.
        FetchComplete(outcome);
        if (platform::RemoteConfig::Instance().Info().lastFetchStatus != platform::FetchStatus::Success)
            return;
        if (auto live = inbox.lock()) live->isConfigFetched.store(true);
    });
}

// The outcome of the call is only logged; the status of the last fetch decides whether values are
// activated. A Completed outcome with status Failure therefore activates nothing.
void AnalyticsServiceManager::FetchComplete(platform::FetchOutcome outcome) {
    switch (outcome) {
        case platform::FetchOutcome::Canceled:
            engine::Log::Info("Fetch canceled.");
            break;
        case platform::FetchOutcome::Faulted:
            engine::Log::Info("Fetch encountered an error.");
            break;
        case platform::FetchOutcome::Completed:
            engine::Log::Info("Fetch completed successfully!");
            break;
    }
    auto& remote = platform::RemoteConfig::Instance();
    const platform::FetchInfo info = remote.Info();
    switch (info.lastFetchStatus) {
        case platform::FetchStatus::Success:
            remote.Activate();
            engine::Log::Info("Remote data loaded and ready (last fetch time {}).",
                              info.fetchTimeUtcMilliseconds);
            break;
        case platform::FetchStatus::Failure:
            if (info.failureReason == platform::FetchFailureReason::Throttled)
                engine::Log::Info("Fetch throttled until {}", info.throttledEndTimeUtcMilliseconds);
            else
                engine::Log::Info("Fetch failed for unknown reason");
            break;
        case platform::FetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            break;
    }
}

// Applies every row of the table on its own: a text that does not convert is logged, its target
// keeps its value, and the remaining keys are still applied.
void AnalyticsServiceManager::GetRemoteConfig() {
    auto& remote = platform::RemoteConfig::Instance();
    for (const RemoteKey& key : RemoteKeys()) {
        const std::string text = remote.GetString(key.key);
        if (!key.apply(text))
            engine::Log::Error("remote configuration: {} = \"{}\" does not convert; the value stays", key.key,
                               text);
    }
    m_configApplied = true;
    // The preference store may be absent, in which case the log line shows 0 for the time-out.
    const int loginTimeOut =
        engine::FindService<engine::PreferenceStore>() ? PlayerPrefHelper::GetInstance().LoginTimeOut() : 0;
    engine::Log::Info(
        "remote configuration: doubleTipUIShowTime {} doubleTipsLimit {} isShowFeatured {} login time-out {} "
        "is_open_offerwall {}",
        ConstantUtils::doubleTipUIShowTime, ConstantUtils::doubleTipsLimit, ConstantUtils::isShowFeatured,
        loginTimeOut, ConstantUtils::isOpenOfferwall);
}

// ---------------------------------------------------------------------------------------------
// Events and properties

void AnalyticsServiceManager::LogEvent(std::string_view eventName) { ReportEvent(eventName, {}); }

// Drops, holds or sends the event by the consent state. Before the service is ready, three equal
// events are held as three, each with its parameters.
void AnalyticsServiceManager::ReportEvent(std::string_view name,
                                          std::vector<platform::AnalyticsParameter> parameters) {
    engine::Log::Info("LogEvent {}", name);
    Stores& state = State();
    std::unique_lock lock(state.mutex);
    if (state.Refused()) return;
    if (!state.Sends()) {
        // The cap limits memory while no answer comes; beyond it the newest event is dropped and
        // the older ones stay.
        if (state.heldEvents.size() < kMaxHeldEvents)
            state.heldEvents.emplace_back(std::string(name), std::move(parameters));
        else
            engine::Log::Warning("analytics: {} dropped, too many events wait for the service", name);
        return;
    }
    // The event is sent with the lock released, so other callers need not wait for the SDK call.
    lock.unlock();
    platform::Analytics::Instance().LogEvent(name, parameters);
}

// While waiting, a name is stored once, so three early calls replay as one event. Once the service
// sends, every call goes out. Held names have no cap, unlike those of ReportEvent.
void AnalyticsServiceManager::LogEventStatic(std::string_view eventName) {
    Stores& state = State();
    std::unique_lock lock(state.mutex);
    if (state.Refused()) return;
    if (!state.Sends()) {
        if (std::find(state.logEventNames.begin(), state.logEventNames.end(), eventName) ==
            state.logEventNames.end())
            state.logEventNames.emplace_back(eventName);
        return;
    }
    lock.unlock();
    platform::Analytics::Instance().LogEvent(eventName);
}

void AnalyticsServiceManager::ReportGameErrorEvent(GameErrorCode code, std::string_view message) {
    Stores& state = State();
    std::unique_lock lock(state.mutex);
    if (state.Refused()) return;
    if (!state.Sends()) {
        // Only the first message for each code is held; later ones with the same code are
        // discarded until the service sends.
        for (const auto& [stored, text] : state.gameErrors)
            if (stored == code) return;
        state.gameErrors.emplace_back(code, std::string(message));
        return;
    }
    lock.unlock();
    SendGameError(code, std::string(message));
}

// The stored count is the number of earlier videos. A count of 0 sends "reward_video_1" and a
// showCount of 1, then stores 1. A count of 4 sends only "reward_video_shown", with showCount 5.
// Without a preference store nothing is reported.
void AnalyticsServiceManager::ReportRewardVideoShownEvent() {
    if (!engine::FindService<engine::PreferenceStore>()) return;
    PlayerPrefHelper& helper = PlayerPrefHelper::GetInstance();
    const int count = helper.RewardVideoPlayTimes();
    if (count >= 0 && count <= 3) LogEvent("reward_video_" + std::to_string(count + 1));
    ReportEvent("reward_video_shown", {{"showCount", std::int64_t{count} + 1}});
    helper.SetRewardVideoPlayTimes(count + 1);
}

// Only the exact counts 10, 20, 30 and 50 set a property: 20 gives "completed_20", while 21
// changes nothing.
void AnalyticsServiceManager::SetCompletedUserPropertyTimes(int count) {
    switch (count) {
        case 10:
        case 20:
        case 30:
        case 50:
            SetCompletedUserProperty("completed_" + std::to_string(count));
            return;
        default:
            return;
    }
}

void AnalyticsServiceManager::SetCompletedUserProperty(std::string_view userType) {
    engine::Log::Info("SetCompletedUserProperty {}", userType);
    Stores& state = State();
    std::unique_lock lock(state.mutex);
    if (state.Refused()) return;
    if (state.Sends()) {
        lock.unlock();
        platform::Analytics::Instance().SetUserProperty("completed_user", userType);
        return;
    }
    // SetUserProperty locks the same mutex, so it must be free before the call.
    lock.unlock();
    SetUserProperty("completed_user", userType);
}

// Files the value under its key for ReportUserProperty to send; a value already stored for that
// key is not added again.
void AnalyticsServiceManager::SetUserProperty(std::string_view key, std::string_view userType) {
    Stores& state = State();
    std::lock_guard lock(state.mutex);
    if (state.Refused()) return;
    auto found = std::find_if(state.userProperties.begin(), state.userProperties.end(),
                              [&](const auto& entry) { return entry.first == key; });
    if (found == state.userProperties.end()) {
        state.userProperties.emplace_back(std::string(key), std::vector<std::string>{});
        // emplace_back may move the vector's storage and invalidate iterators, so the new entry is
        // looked up from the fresh end.
        found = std::prev(state.userProperties.end());
    }
    if (std::find(found->second.begin(), found->second.end(), userType) == found->second.end())
        found->second.emplace_back(userType);
}

void AnalyticsServiceManager::ReportUserProperty() {
    Stores& state = State();
    std::unique_lock lock(state.mutex);
    // The list is taken out under the lock and sent after release, so callers can go on adding
    // entries meanwhile.
    auto properties = std::move(state.userProperties);
    // A moved-from vector is valid but its content is unspecified; clear makes it surely empty.
    state.userProperties.clear();
    lock.unlock();
    auto& analytics = platform::Analytics::Instance();
    // Values of one key go out in the order they were stored, so the latest one is set last.
    for (const auto& [name, values] : properties)
        for (const auto& value : values) analytics.SetUserProperty(name, value);
}

// Replays list by list: plain names, then events with parameters, then errors. The order in which
// entries of different lists were first logged is not kept.
void AnalyticsServiceManager::ReportLogEvent() {
    Stores& state = State();
    std::unique_lock lock(state.mutex);
    auto names = std::move(state.logEventNames);
    auto held = std::move(state.heldEvents);
    auto errors = std::move(state.gameErrors);
    // Also empties the user properties, so ReportUserProperty has to run first.
    state.Clear();
    lock.unlock();
    auto& analytics = platform::Analytics::Instance();
    for (const auto& name : names) analytics.LogEvent(name);
    for (const auto& [name, parameters] : held) analytics.LogEvent(name, parameters);
    for (const auto& [code, message] : errors) SendGameError(code, message);
}

// Returns to the unanswered state and not to a refusal, so entries made after the reset are held
// until Initialize is called again.
void AnalyticsServiceManager::ResetStatics() {
    s_instance = {};
    Stores& state = State();
    std::lock_guard lock(state.mutex);
    state.answered = false;
    state.isAgreeGDPR = false;
    state.isServiceInit = false;
    state.Clear();
}

namespace {
// Exists for its initializer, which registers the reset during static initialization; nothing
// reads the value.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &AnalyticsServiceManager::ResetStatics);
}  // namespace
