/*
 * Turns play events into report rows and marketing milestones. The Report methods fill a ReportRow
 * begun by Row() and pass it to HandOver, which logs it and gives it to the ZolvaUtils bridge.
 * Most Track methods raise a stored counter and, when it meets a target whose guard key is unset,
 * send through SendTimestamped and SendAnalytics. Attribution events go through SendAttribution,
 * which sends, holds or drops them by the consent state. Awake has to come first: it fixes
 * isFirstLaunch, takes the start time the later funnel steps are measured from, and begins the
 * wait for the player's agreement.
 */
#include "services/analytics/TrackingManager.h"

#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/TrackingSources.h"
#include "services/bridges/BridgeSupport.h"
#include "services/bridges/ConsentRecord.h"
#include "services/bridges/ZolvaGDPRUtils.h"
#include "services/bridges/ZolvaUtils.h"

#include "core/ConstantUtils.h"
#include "core/DateTimeUtils.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/attribution/Attribution.h"
#include "platform/common/Common.h"
#include "platform/sdk/Sdk.h"

#include <array>
#include <charconv>

namespace {

// The key's presence is what marks af_d2active as sent; the value stored under it is the second of
// sending.
constexpr std::string_view kD2ActiveKey = "D2Active";

// Every milestone key lives in the game's preference store; without one (a tool) nothing is kept.
engine::PreferenceStore* Prefs() { return engine::FindService<engine::PreferenceStore>(); }

// Without a store this is false, so a guard looks unset. The counting milestones therefore test
// Prefs() before they rely on it.
bool Has(std::string_view key) {
    const auto* prefs = Prefs();
    return prefs && prefs->HasKey(key);
}

void SetFlag(std::string_view key) {
    if (auto* prefs = Prefs()) prefs->SetInt(key, 1);
}

// A failed save is logged and not passed on, so a milestone that calls this carries on with its
// remaining steps.
void Save() {
    auto* prefs = Prefs();
    if (!prefs) return;
    if (engine::Status saved = prefs->Save(); !saved)
        engine::Log::Warning("analytics: preferences not saved yet: {}", saved.GetError().Message());
}

// The whole text has to be one decimal number: "12" and "-5" are read, while "", " 12", "+5",
// "12a" and a number too large for 64 bits give nullopt.
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || text.empty()) return std::nullopt;
    return value;
}

// Seconds as 64 bits, kept as decimal text (the store's integers are 32 bits). An integer written
// by an earlier version reads too.
std::optional<std::int64_t> ReadSeconds(std::string_view key) {
    const auto* prefs = Prefs();
    if (!prefs) return std::nullopt;
    // A key that is not there has no type; value_or sends it down the Float case, so it ends as
    // nullopt like any value that is not seconds.
    switch (prefs->TypeOf(key).value_or(engine::PreferenceType::Float)) {
        case engine::PreferenceType::Int:
            return prefs->GetInt(key);
        case engine::PreferenceType::String:
            return ParseInt64(prefs->GetString(key));
        case engine::PreferenceType::Float:
            return std::nullopt;
    }
    return std::nullopt;
}

void WriteSeconds(std::string_view key, std::int64_t seconds) {
    if (auto* prefs = Prefs()) prefs->SetString(key, std::to_string(seconds));
}

// In seconds: callers multiply by 1000 before using WallClock and compare differences with
// Day1Seconds.
std::int64_t Now() { return DateTimeUtils::GetUTCTS(); }

// Code 1 and every code outside 2 to 5 share the last key. These strings are stored on devices, so
// they must keep their exact spelling; a changed one would make a step already reported look new.
std::string_view FirstStartGuard(int firstType) {
    switch (firstType) {
        case 2:
            return "hasFirstMainMenu";
        case 3:
            return "hasFirstLevel";
        case 4:
            return "hasFirstFinish";
        case 5:
            return "hasFirstDeeplink";
        default:
            return "hasFirstLauch";
    }
}

// Division cuts toward zero: 5,400,000 ms (an hour and a half) gives 1, and the same span negative
// gives -1.
std::int64_t WholeHours(std::int64_t milliseconds) { return milliseconds / 3'600'000; }

// A local wall time as if it were UTC, so two of them subtract without a zone in the way.
std::int64_t WallMilliseconds(const engine::LocalDateTime& local) {
    engine::LocalDateTime fields = local;
    // Dropping the offset keeps a clock change out of the difference: two local midnights around a
    // 23-hour day still come out 24 hours apart.
    fields.utcOffsetSeconds = 0;
    return engine::WallClock::FromUtc(fields);
}

// Gives nullopt without a store, before a first login time is recorded, or when the stored text is
// no number. Both day counters turn that into 0.
std::optional<std::int64_t> FirstLoginServerMilliseconds() {
    if (!Prefs()) return std::nullopt;
    const std::string stored = PlayerPrefHelper::GetInstance().FirstLoginServerTime();
    if (stored.empty()) return std::nullopt;
    return ParseInt64(stored);
}

template <std::size_t N>
constexpr bool IsTarget(const std::array<int, N>& targets, int value) {
    for (int target : targets)
        if (target == value) return true;
    return false;
}

}  // namespace

TrackingManager* TrackingManager::Create() {
    // A live reporter is returned untouched; the lookup by object name happens only when the
    // handle is empty.
    if (TrackingManager* live = Instance()) return live;
    return bridges::FindOrCreate<TrackingManager>(kObjectName);
}

void TrackingManager::Awake() {
    // A second component stops here, so it neither takes over the handle nor reports a start nor
    // subscribes to the consent events.
    if (Instance()) return;
    instance = engine::Handle<TrackingManager>(this);
    // Has to be read before ReportFirstStart, which writes this very key. The member then stays
    // true for the rest of the first run, and that lets the later funnel steps through.
    isFirstLaunch = !Has(hasPlayKey);
    ReportFirstStart(static_cast<int>(BI_FISRT_START::FirstStart), "0");
    InitAttribution();
}

void TrackingManager::OnDestroy() {
    // The handlers subscribed in InitAttribution capture this, so they must be gone before the
    // object is.
    ConsentRecord::AgreementStored.Unsubscribe(static_cast<const engine::Entity*>(this));
    ZolvaGDPRUtils::onGDPRAgreeEvent.Unsubscribe(static_cast<const engine::Entity*>(this));
    // Only the registered reporter empties the handle; destroying a duplicate leaves the live one
    // reachable.
    if (Instance() == this) instance = {};
}

void TrackingManager::OnApplicationQuit() {
    // With the key set, Awake finds isFirstLaunch false in the next run.
    if (auto* prefs = Prefs()) prefs->SetInt(hasPlayKey, 1);
    Save();
}

// ---------------------------------------------------------------------------------------------
// Rows

ReportRow TrackingManager::Row(std::string_view table) {
    // Table "level" becomes "corvanta_level". The "uptime" pair, holding the current second, goes
    // in first, ahead of the caller's pairs.
    ReportRow row("corvanta_" + std::string(table));
    row.Add("uptime", Now());
    return row;
}

// Masking touches the log line only: the bridge is given the full text in both branches. Without a
// bridge instance the row is logged and goes no further.
void TrackingManager::HandOver(const ReportRow& row, std::string_view maskedKey) const {
    const std::string text = row.Text();
    if (maskedKey.empty()) {
        engine::Log::Info("KVReport Data tableName:{} parameters: {}", row.Table(), text);
    } else {
        std::string value;
        // Looks up the text held under the masked key. If the key is absent, holds an integer or
        // has a missing text, value stays empty and the mask is made from that.
        for (const auto& [key, pair] : row.Pairs())
            if (key == maskedKey)
                if (const auto* held = std::get_if<std::optional<std::string>>(&pair); held && *held)
                    value = **held;
        engine::Log::Info("KVReport Data tableName:{} parameters: {}", row.Table(),
                          row.TextWith(maskedKey, platform::MaskId(value)));
    }
    if (ZolvaUtils* bridge = ZolvaUtils::Instance()) bridge->ReportData(row.Table(), text);
}

// Reports one step of the first-launch funnel, once per guard key and only during the first run.
// The time1 value is the seconds since step 1: with the start at 1000 and the main menu at 1012,
// the menu row carries 12.
void TrackingManager::ReportFirstStart(int firstType, std::optional<std::string_view> level) {
    if (!isFirstLaunch) return;
    const std::string_view guard = FirstStartGuard(firstType);
    if (Has(guard)) return;
    const std::int64_t now = Now();
    ReportRow row = Row("first_start");
    row.Add("action", std::int32_t{firstType}).Add("level_id", level).Add("version", std::int32_t{1});
    std::int64_t time1 = 0;
    if (firstType == static_cast<int>(BI_FISRT_START::FirstStart)) {
        // Kept twice: in memory as the zero point for the later steps of this run, and in the
        // store as the first login that TryReportAFActiveEvent measures from in later runs.
        firstFirstStartCacheTS = now;
        WriteSeconds(FirstLoginTSKey, now);
    } else {
        time1 = now - firstFirstStartCacheTS;
    }
    row.Add("time1", time1);
    HandOver(row);
    if (auto* prefs = Prefs()) {
        // Marks the game as played for the next run; isFirstLaunch in memory is left alone, so the
        // remaining steps of this run still report.
        prefs->SetInt(hasPlayKey, 1);
        prefs->SetInt(guard, 1);
    }
    Save();
}

// ENTER stores the time, and EXIT and FINISH report the seconds since the latest ENTER: entering
// at 5000 and finishing at 5090 gives time1 90. The stamp is not cleared, so an EXIT after a
// FINISH counts from the same entry. Other actions such as LIKE carry 0.
void TrackingManager::ReportEnterLevel(BI_ENTER_LEVEL entertype, int totalNum, int paintedNum,
                                       std::optional<std::string_view> level, int picType) {
    engine::Log::Info("ReportEnterLevel enterType = {}", ConstantUtils::enterType);
    const std::int64_t now = Now();
    ReportRow row = Row("level");
    row.Add("action", static_cast<std::int32_t>(entertype))
        .Add("level_id", level)
        .Add("version", std::int32_t{1})
        .Add("pic_step", std::int32_t{totalNum})
        .Add("pic_current_step", std::int32_t{paintedNum});
    // Stays -1 for every action but ENTER, because only an entry has a way in to report.
    std::int32_t entryMode = -1;
    if (entertype == BI_ENTER_LEVEL::ENTER) {
        entryMode = ConstantUtils::enterType;
        enterCacheTS = now;
    }
    row.Add("entry_mode", entryMode);
    const bool timed = entertype == BI_ENTER_LEVEL::EXIT || entertype == BI_ENTER_LEVEL::FINISH;
    row.Add("time1", timed ? now - enterCacheTS : std::int64_t{0});
    row.Add("pic_type", std::int32_t{picType});
    HandOver(row);
}

// The source text is written under two keys, "source" and "source14", and a change to one has to
// consider the other.
void TrackingManager::ReportPagesShow(BI_PAGESHOW_ACTION entertype, std::optional<std::string_view> theme_id,
                                      BI_PAGESHOW_SCENE scene, std::optional<std::string_view> source) {
    ReportRow row = Row("pageshow");
    row.Add("action", static_cast<std::int32_t>(entertype))
        .Add("theme_id", theme_id)
        .Add("version", std::int32_t{1})
        .Add("scene", static_cast<std::int32_t>(scene))
        .Add("source", source)
        .Add("source14", source);
    engine::Log::Info("[ReportPagesShow]type =  {}", source.value_or(""));
    HandOver(row);
}

void TrackingManager::ReportPagesShowScrollBottom() {
    const std::optional<std::string> category = TrackingSources::Get().CurrentCategoryText();
    // Every fling to the bottom asks; only a category's first reaching of it is reported (and logged).
    if (!category || category->empty() || *category == ConstantUtils::lastTypeView) return;
    engine::Log::Info("ReportPagesShowScrollBottom {} last {}", *category, ConstantUtils::lastTypeView);
    ReportPagesShow(BI_PAGESHOW_ACTION::Show, "0", BI_PAGESHOW_SCENE::TypeViewScrollBottom, *category);
    const engine::World* world = GetWorld();
    const double sinceStart = world ? world->Time().realtimeSinceStartup : 0.0;
    // The scroll time is kept in the player's preferences, so it is skipped without a store; the
    // row above has been handed over by then either way.
    if (Prefs())
        PlayerPrefHelper::GetInstance().SetTimeScollBottom(*category, static_cast<float>(sinceStart));
    // Only the latest category is remembered here, so reaching the bottom of A, A, B and A again
    // gives rows for A, B and A. It is set last because the log line above prints the previous
    // one.
    ConstantUtils::lastTypeView = *category;
}

void TrackingManager::ReportBanner(int entertype, std::optional<std::string_view> scence) {
    ReportRow row = Row("banner");
    row.Add("action", std::int32_t{entertype}).Add("version", std::int32_t{1}).Add("scence", scence);
    HandOver(row);
}

void TrackingManager::ReportNumberPop(BI_POP_ACTION entertype, std::optional<std::string_view> level,
                                      BI_POP_SCENE scene) {
    ReportRow row = Row("pop");
    row.Add("action", static_cast<std::int32_t>(entertype))
        .Add("level_id", level)
        .Add("version", std::int32_t{1})
        .Add("scene", static_cast<std::int32_t>(scene));
    HandOver(row);
}

void TrackingManager::ReportAchievementMedal(int fruitionId, int type, int max, int action) {
    ReportRow row = Row("medal");
    row.Add("version", std::int32_t{1})
        .Add("medal_id", std::int32_t{fruitionId})
        .Add("medal_type", std::int32_t{type})
        .Add("medal_max", std::int32_t{max})
        .Add("action", std::int32_t{action});
    HandOver(row);
}

// The "source" pair is a constant 0 in this table, and the keys go out exactly as they are spelled
// here.
void TrackingManager::ReportPageOperation(std::optional<std::string_view> id, int progress, int step,
                                          int action) {
    ReportRow row = Row("operation");
    row.Add("version", std::int32_t{1})
        .Add("level_id", id)
        .Add("count_progress", std::int32_t{progress})
        .Add("setp_progress", std::int32_t{step})
        .Add("source", std::int32_t{0})
        .Add("action", std::int32_t{action});
    HandOver(row);
}

void TrackingManager::ReportResource(int hint, int count) {
    const TrackingSources& sources = TrackingSources::Get();
    // The helper is asked only when there is a store; otherwise the row carries 0 bombs. The other
    // totals come from TrackingSources at the moment of the call.
    const int bombs = Prefs() ? PlayerPrefHelper::GetInstance().curBombCount() : 0;
    ReportRow row = Row("resource");
    row.Add("version", std::int32_t{1})
        .Add("powerup_hint", std::int32_t{hint})
        .Add("pictures_count", std::int32_t{count})
        .Add("medal_count", std::int32_t{sources.CompletedGameFruitionCount()})
        .Add("medal_max_count", std::int32_t{sources.CompletedLastStageFruitionCount()})
        .Add("theme_medal_count", std::int32_t{sources.CompletedThemeFruitionCount()})
        .Add("token_count", std::int32_t{sources.Token()})
        .Add("bomb_count", std::int32_t{bombs});
    HandOver(row);
}

void TrackingManager::ReportToken(BI_Token_Type type, BI_Token_Scene scene, BI_Token_Action action,
                                  std::optional<std::string_view> sceneVar, int token_change,
                                  int token_count) {
    const TrackingSources& sources = TrackingSources::Get();
    const std::string playerId = sources.PlayerId();
    ReportRow row = Row("token");
    row.Add("version", std::int32_t{1})
        .Add("token_type", static_cast<std::int32_t>(type))
        .Add("scene", static_cast<std::int32_t>(scene))
        .Add("scene_var", sceneVar)
        .Add("action", static_cast<std::int32_t>(action))
        .Add("token_change", std::int32_t{token_change})
        .Add("token_count", std::int32_t{token_count})
        .Add("pictures_count", std::int32_t{sources.CompletedCount()})
        .Add("setuser_id", std::string_view(playerId));
    // The player id reaches the report hook; the log sees only its hash.
    engine::Log::Info("userid =  {}", platform::MaskId(playerId));
    HandOver(row, "setuser_id");
}

void TrackingManager::ReportPowerup(int hintGet, int hintUse, BI_POWERUP_SCENE scene) {
    ReportRow row = Row("powerup");
    row.Add("version", std::int32_t{1})
        .Add("powerup_hint_get", std::int32_t{hintGet})
        .Add("powerup_hint_use", std::int32_t{hintUse})
        .Add("scene", static_cast<std::int32_t>(scene));
    HandOver(row);
}

// The card's id travels under "level_id" and the activity's id under "lottery_day", so the column
// names differ from the parameters.
void TrackingManager::ReportLottery(std::optional<std::string_view> cardId, int chanceNumber, int activityId,
                                    int action) {
    ReportRow row = Row("lottery");
    row.Add("version", std::int32_t{1})
        .Add("level_id", cardId)
        .Add("lottery_number", std::int32_t{chanceNumber})
        .Add("lottery_day", std::int32_t{activityId})
        .Add("action", std::int32_t{action});
    HandOver(row);
}

// ---------------------------------------------------------------------------------------------
// Attribution

void TrackingManager::InitAttribution() {
    // Once attribution has started or been refused, a further call does nothing.
    if (m_attribution != AttributionState::Waiting) return;
    if (ConsentRecord::HasStoredAgreement()) {
        StartAttribution();
        return;
    }
    engine::Log::Info("attribution held until the player agrees");
    const auto* self = static_cast<const engine::Entity*>(this);
    ConsentRecord::AgreementStored.Subscribe(self, [this] { StartAttribution(); });
    // Only a refusal is handled here. A yes is left to AgreementStored, so the SDK starts after
    // the agreement has been stored and not merely given.
    ZolvaGDPRUtils::onGDPRAgreeEvent.Subscribe(self, [this](bool agreed) {
        if (!agreed) RefuseAttribution();
    });
}

void TrackingManager::StartAttribution() {
    // Guards against a second start when the agreement is announced again. Refused does not stop
    // it: an agreement stored after a refusal starts attribution in the same run, without the
    // events dropped earlier.
    if (m_attribution == AttributionState::Started) return;
    m_attribution = AttributionState::Started;
    auto& attribution = platform::Attribution::Instance();
    const std::string key = platform::AttributionDeveloperKey();
    attribution.SetDeveloperKey(key);
    attribution.SetAppId(platform::AppId());
    attribution.Start(key);
    // The held events are moved to a local list, so the loop does not walk the member while it
    // sends. They go out after Start, in the order they arrived.
    auto held = std::move(m_heldAttribution);
    m_heldAttribution.clear();
    for (auto& [name, values] : held) attribution.TrackRichEvent(name, values);
}

void TrackingManager::RefuseAttribution() {
    if (m_attribution != AttributionState::Waiting) return;
    m_attribution = AttributionState::Refused;
    // The size is logged before the list is cleared, or the count would read 0.
    engine::Log::Info("attribution off for this run: the player did not agree; {} held events dropped",
                      m_heldAttribution.size());
    m_heldAttribution.clear();
}

// The single gate to the attribution SDK for new events: Started sends at once, Refused drops, and
// Waiting keeps the event for StartAttribution.
void TrackingManager::SendAttribution(std::string name, std::map<std::string, std::string> values) {
    switch (m_attribution) {
        case AttributionState::Started:
            platform::Attribution::Instance().TrackRichEvent(name, values);
            return;
        case AttributionState::Refused:
            return;
        case AttributionState::Waiting:
            // At the limit of 64 the newcomer is dropped and the older events keep their places.
            if (m_heldAttribution.size() < kMaxHeldAttributionEvents)
                m_heldAttribution.emplace_back(std::move(name), std::move(values));
            else
                engine::Log::Warning("attribution: {} dropped, too many held events", name);
            return;
    }
}

void TrackingManager::SendTimestamped(std::string name) {
    // The attribution format's timestamp is a 32-bit number of seconds.
    const auto seconds = static_cast<std::int32_t>(Now());
    SendAttribution(std::move(name), {{"timestamp", std::to_string(seconds)}});
}

void TrackingManager::SendAnalytics(std::string_view name) {
    // Nothing is queued on this side: an event sent while there is no analytics service is lost.
    if (AnalyticsServiceManager* analytics = AnalyticsServiceManager::Instance()) analytics->LogEvent(name);
}

// ---------------------------------------------------------------------------------------------
// Milestones

void TrackingManager::TryReportAFActiveEvent() {
    if (isFirstLaunch || GameConfig::Environment != ServerEnvironment::Production) return;
    const std::optional<std::int64_t> first = ReadSeconds(FirstLoginTSKey);
    if (!first) return;
    const std::int64_t now = Now();
    if (!Has(kD2ActiveKey)) {
        const engine::LocalDateTime firstDate = engine::WallClock::ToUtc(*first * 1000);
        const engine::LocalDateTime today = engine::WallClock::ToUtc(now * 1000);
        // Compares UTC calendar dates, not elapsed time: a first login at 23:50 and a return at
        // 00:10 already count. A return several days later fires it too, if it has not been sent
        // before.
        if (firstDate.day != today.day || firstDate.month != today.month) {
            SendTimestamped("af_d2active");
            WriteSeconds(kD2ActiveKey, now);
            Save();
        }
    }
    const std::int64_t elapsed = now - *first;
    // Here elapsed time decides: n covers the span from n to n + 1 full days. At 200,000 seconds n
    // is 2 (172,800 up to 259,200), which sends af_d3actnew. The spans do not overlap, so one call
    // sends at most one of these.
    for (int n = 1; n <= 4; ++n) {
        const std::string key = fmt::format("D{}ActiveNew", n + 1);
        if (Has(key)) continue;
        // Each later day needs the one before it: without D2ActiveNew the day 3 event is skipped,
        // and a missed day thus ends the chain.
        if (n >= 2 && !Has(fmt::format("D{}ActiveNew", n))) continue;
        if (elapsed < n * Day1Seconds || elapsed >= (n + 1) * Day1Seconds) continue;
        SendTimestamped(fmt::format("af_d{}actnew", n + 1));
        WriteSeconds(key, now);
        Save();
        if (n == 2) SendAnalytics("gg_d3actnew");
        engine::Log::Info("track {}d active event.", n);
    }
}

// Goes through the same gate as the milestones, so a notification opened before the player has
// agreed is held, not sent.
void TrackingManager::PushTrackingManager(std::string_view pushIndex) {
    SendAttribution("afPushInfo", {{"afPushInfo", std::string(pushIndex)}});
}

void TrackingManager::TrackADRevenueA() {
    if (!Prefs()) return;
    PlayerPrefHelper& helper = PlayerPrefHelper::GetInstance();
    const float value = helper.userValueCountA();
    SendAttribution("af_ads_value1f2", {{"af_revenue", PlayerPrefHelper::FloatText(value)}});
    engine::Log::Info("af_ads_value1f2: {}", PlayerPrefHelper::FloatText(value));
    // Cleared after the value has been sent, so the next event carries only the revenue added from
    // here on.
    helper.SetUserValueCountA(0.0f);
}

// Counts the days on which a video was watched and sends an event while that count is at most 2.
// There is no guard key, so each further video on such a day sends the event again.
void TrackingManager::TrackWatchVideoDays() {
    auto* prefs = Prefs();
    if (!prefs) return;
    PlayerPrefHelper& helper = PlayerPrefHelper::GetInstance();
    // Its own record of the day: another feature's new-day test must not use the day up.
    const std::string today = DateTimeUtils::GetCurDateFormatStr();
    const bool newDay = prefs->GetString(kWatchVideoDayKey) != today;
    if (newDay) prefs->SetString(kWatchVideoDayKey, today);
    if (newDay) {
        helper.SetWatchVideoDays(helper.watchVideoDays() + 1);
    } else if (helper.watchVideoDays() < helper.AccumulateLoginDays()) {
        helper.SetWatchVideoDays(helper.AccumulateLoginDays());
    }
    const int days = helper.watchVideoDays();
    if (days <= 2) {
        SendTimestamped(fmt::format("af_video_d{}", days));
        SendAnalytics(fmt::format("gg_video_d{}", days));
    }
}

void TrackingManager::TrackEventWatchVideoVoluntary() {
    if (!Prefs()) return;
    const int count = PlayerPrefHelper::GetInstance().AddWatchVideoVoluntaryCount();
    for (int target : {4, 5, 10}) {
        const std::string guard = fmt::format("Af_Watchvideo_{}_Event", target);
        // The count must equal the target exactly, so at most one pass sends; the guard keeps it
        // to once even if the counter comes to the same number again.
        if (count != target || Has(guard)) continue;
        SendTimestamped(fmt::format("af_watchvideo_{}", target));
        SetFlag(guard);
        Save();
        SendAnalytics(fmt::format("gg_watchvideo_{}", target));
    }
}

void TrackingManager::TrackEventUsedTips() {
    if (!Prefs()) return;
    const int count = PlayerPrefHelper::GetInstance().AddUsedTipsTimes();
    const std::string guard = "af_usehint_5_event";
    if (count != 5 || Has(guard)) return;
    SendTimestamped("af_usehint_5");
    SetFlag(guard);
    Save();
    SendAnalytics("gg_usehint_5");
}

// Counts a completed picture and sends an event at the listed totals: the 15th sends
// af_complete_15_img under the guard AF_COMPLETE_15_EVENT, the 14th sends nothing.
void TrackingManager::TrackCompleteEvent() {
    if (!Prefs()) return;
    const int count = PlayerPrefHelper::GetInstance().AddCompleteTimes();
    // Set before the target test, so the user property follows every completion and not just the
    // listed ones.
    AnalyticsServiceManager::SetCompletedUserPropertyTimes(count);
    engine::Log::Info("TrackCompleteEvent count {}", count);
    static constexpr std::array<int, 10> kTargets{5, 10, 15, 16, 17, 18, 19, 20, 30, 50};
    if (!IsTarget(kTargets, count)) return;
    const std::string guard = fmt::format("AF_COMPLETE_{}_EVENT", count);
    if (Has(guard)) return;
    SendTimestamped(fmt::format("af_complete_{}_img", count));
    SetFlag(guard);
    Save();
    SendAnalytics(fmt::format("gg_complete_{}_img", count));
}

void TrackingManager::TrackCompletedTodayEvent() {
    if (!Prefs()) return;
    PlayerPrefHelper& helper = PlayerPrefHelper::GetInstance();
    // In any other state the picture is neither counted for today nor reported.
    if (helper.PlayerReportState() != 2) return;
    helper.SetCompletedNumberToday(helper.CompletedNumberToday() + 1);
    const int completed = helper.CompletedNumberToday();
    const int day = GetCurrentDays();
    // The count has been raised by now, so pictures past the 20th are still counted but not sent.
    // Day 0 is the day of the first login: the third picture two days later sends
    // af_date2_complete3.
    if (completed > 20 || day > 20) return;
    const std::string guard = fmt::format("Af_Date{}_Complete{}", day, completed);
    if (Has(guard)) return;
    engine::Log::Info("{}", guard);
    SendTimestamped(fmt::format("af_date{}_complete{}", day, completed));
    SendAnalytics(fmt::format("gg_date{}_complete{}", day, completed));
    SetFlag(guard);
    Save();
}

void TrackingManager::TrackCompletedPicturesEvent() {
    // Gives the upper end of the current 12-hour span: 0 half days is 12, and 30 hours after the
    // first login is 2 half days, so 36. The limit of 96 below is reached with 7 half days.
    const int hours = 12 * GetCurrentHalfDays() + 12;
    const int pictures = TrackingSources::Get().CompletedHistoryCount();
    if (pictures > 30 || hours > 96) return;
    engine::Log::Info("AF_time{}_complete{}", hours, pictures);
    SendTimestamped(fmt::format("af_time{}_complete{}", hours, pictures));
    SendAnalytics(fmt::format("gg_time{}_complete{}", hours, pictures));
    SetFlag(fmt::format("af_time{}_complete", hours));
    Save();
}

void TrackingManager::TrackingCompletedEventsNew(std::string_view curCategory) {
    if (!Prefs()) return;
    PlayerPrefHelper& helper = PlayerPrefHelper::GetInstance();
    const int count = helper.AddCompleteTimesNew();
    engine::Log::Info("TrackingCompletedEventsNew count {}", count);
    // TrackCompleteEvent sets the same user property from its own counter. TrackFirstCompletion
    // runs this method later, so this count is the one that remains.
    AnalyticsServiceManager::SetCompletedUserPropertyTimes(count);
    // Both tests are lower bounds, because the two numbers may reach their marks in either order;
    // the guard makes it a single event.
    if (count >= 15 && helper.TipsCount() >= 5 && !Has("Combination_9")) {
        SendAnalytics("Combination_9");
        SetFlag("Combination_9");
        Save();
    }

    std::vector<std::optional<std::string>> tags;
    std::size_t start = 0;
    // The end position is included so the last piece is visited. "4,,7" yields "4", "" and "7",
    // and an empty list yields one empty piece; empty pieces fail to parse and are skipped with a
    // warning.
    while (start <= curCategory.size()) {
        // find gives npos when no comma is left; min turns that into the end of the text, and the
        // step past it ends the loop.
        const std::size_t comma = std::min(curCategory.find(',', start), curCategory.size());
        const std::string_view id = curCategory.substr(start, comma - start);
        start = comma + 1;
        const auto number = ParseInt64(id);
        // The range is checked before the cast to int below, so an oversized id is skipped and not
        // cut down to some other category.
        if (!number || *number < INT32_MIN || *number > INT32_MAX) {
            engine::Log::Warning("TrackingCompletedEventsNew: category id \"{}\" skipped", id);
            continue;
        }
        tags.push_back(GetTypeByCategoryID(static_cast<int>(*number)));
        // An id without a tag is still counted, under the empty name; the next loop passes over
        // it.
        helper.AddCompletedTimesCategory(tags.back().value_or(""));
    }
    // A separate pass, so every id of this picture is counted before a total is tested.
    for (const auto& tag : tags) {
        if (!tag || tag->empty() || *tag == "texture") continue;
        if (helper.CurCompletedCountCategory(*tag) != 5) continue;
        const std::string guard = fmt::format("Af_Complete_{}_{}_img", *tag, 5);
        if (Has(guard)) continue;
        SendTimestamped(fmt::format("af_complete_{}_5_img", *tag));
        SetFlag(guard);
        Save();
        SendAnalytics(fmt::format("gg_complete_{}_5_img", *tag));
    }
}

void TrackingManager::TrackCompleteEventWhenBlockNumberLarge() {
    if (!Prefs()) return;
    const int count = PlayerPrefHelper::GetInstance().AddCompletedTimesLargeNumberBlock();
    // Its own counter and targets, apart from those of TrackCompleteEvent: a large picture counts
    // in both.
    static constexpr std::array<int, 10> kTargets{5, 6, 7, 8, 9, 10, 15, 20, 25, 50};
    if (!IsTarget(kTargets, count)) return;
    const std::string guard = fmt::format("AF_COMPLETE600_{}_EVENT", count);
    if (Has(guard)) return;
    engine::Log::Info("TrackCompleteEventWhenBlockNumberLarge count {}", count);
    SendTimestamped(fmt::format("af_complete600_{}_img", count));
    SetFlag(guard);
    Save();
    SendAnalytics(fmt::format("gg_complete600_{}_img", count));
}

// Call it once per picture: the steps raise stored counters, so a repeat would count the same
// picture again and could pass a target.
void TrackingManager::TrackFirstCompletion(std::string_view categoryIds, int regionCount) {
    TrackCompleteEvent();
    TrackCompletedTodayEvent();
    TrackCompletedPicturesEvent();
    TrackingCompletedEventsNew(categoryIds);
    if (regionCount >= 600) TrackCompleteEventWhenBlockNumberLarge();
}

// ---------------------------------------------------------------------------------------------
// Days since the first login

int TrackingManager::GetCurrentHalfDays() {
    const std::optional<std::int64_t> first = FirstLoginServerMilliseconds();
    if (!first) return 0;
    const std::int64_t now = TrackingSources::Get().ServerNowMilliseconds();
    const std::int64_t hours = WholeHours(WallMilliseconds(engine::WallClock::ToLocal(now)) -
                                          WallMilliseconds(engine::WallClock::ToLocal(*first)));
    return static_cast<int>(hours / 12);
}

int TrackingManager::GetCurrentDays() {
    const std::optional<std::int64_t> first = FirstLoginServerMilliseconds();
    if (!first) return 0;
    // Only the date is filled in, so the time of day is zero and the difference counts calendar
    // days. A first login at 23:00 and a call at 01:00 give 1 here, while GetCurrentHalfDays gives
    // 0.
    const auto midnight = [](std::int64_t utcMilliseconds) {
        const engine::LocalDateTime local = engine::WallClock::ToLocal(utcMilliseconds);
        return WallMilliseconds({.year = local.year, .month = local.month, .day = local.day});
    };
    const std::int64_t now = TrackingSources::Get().ServerNowMilliseconds();
    return static_cast<int>(WholeHours(midnight(now) - midnight(*first)) / 24);
}

// Ids 4 to 14 map to the tags by position: 4 is "animal", 13 is "texture". The tags become part of
// event names, guard keys and counter names, so both their order and their spelling must hold.
std::optional<std::string> TrackingManager::GetTypeByCategoryID(int id) {
    static constexpr std::array<std::string_view, 11> kTags{"animal",    "people",  "bird",    "blossom",
                                                            "butterfly", "place",   "food",    "fantasy",
                                                            "mandala",   "texture", "festival"};
    if (!TrackingSources::Get().HasCategoryConfig()) {
        engine::Log::Error("分类数据获取错误");
        return std::nullopt;
    }
    if (id < 4 || id > 14) return std::nullopt;
    return std::string(kTags[static_cast<std::size_t>(id - 4)]);
}

// Empties the handle on a process reset, so Create does not find a reporter from before it.
void TrackingManager::ResetStatics() { instance = {}; }

namespace {
// The constant exists for its initializer, which registers the reset while the program's statics
// are set up.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &TrackingManager::ResetStatics);
}  // namespace
