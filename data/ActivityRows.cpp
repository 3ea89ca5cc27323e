/*
 * Turns activity rows from the server or local storage into typed rows, and back into JSON for
 * storing. ReadActivityRows hands each list element to a row reader, which copies the members
 * through RowReader and then runs the row's InitData or Check; a row that fails is logged and left
 * out while the rest go on. Progress is not held in the rows: their getters and setters go to
 * PlayerPrefHelper on each call, under keys built from the gid, so copies of a row see the same
 * progress.
 */
#include "data/ActivityRows.h"

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using Json = nlohmann::json;

// The whole text must be one integer that fits an int: "-3" reads, while "12a", " 5", "+5" and an
// empty text give none. The end check is what refuses trailing characters, since from_chars stops
// at them without an error.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Same whole-text rule as ParseInt. The isfinite test is needed because from_chars accepts "inf"
// and "nan", which would slip through later comparisons such as a test for below 0.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The pieces of a text split at one character; an empty text has none.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // The last piece is added before this test, so neighbouring or trailing separators leave
        // empty pieces: "5,,7" gives three pieces and "5," gives "5" and an empty one, which
        // ParseInt then refuses.
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A member as text: a string's content, any other value (a number) in its JSON form; none for an
// absent or null member.
OptionalText Member(const Json& row, const char* key) {
    const auto found = row.find(key);
    if (found == row.end() || found->is_null()) return std::nullopt;
    // The string case is separate because dump would keep the quotes. A number 5 and a string "5"
    // both come out as the text 5, so a row may carry either form.
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// Reads members into a row, remembering the first that failed.
class RowReader {
public:
    // Keeps a reference to the row, so the JSON value must outlive the reader.
    explicit RowReader(const Json& row) : m_row(row) {}

    void Required(const char* key, std::string& field) {
        if (OptionalText text = Member(m_row, key))
            field = std::move(*text);
        else
            Fail(fmt::format("\"{}\" is missing", key));
    }
    void Required(const char* key, std::int32_t& field) {
        std::string text;
        Required(key, text);
        // Stops on a failure of this member or of an earlier one; the field then keeps its old
        // value, and Finish reports the first failure.
        if (!m_error.empty()) return;
        if (std::optional<int> value = ParseInt(text))
            field = *value;
        else
            Fail(fmt::format("\"{}\" is no integer: \"{}\"", key, text));
    }
    // An absent or null member is no failure; it leaves the field without a value.
    void Optional(const char* key, OptionalText& field) { field = Member(m_row, key); }

    template <typename Row>
    engine::Result<Row> Finish(Row row, engine::Status checked) {
        // A failed read wins over the row's own check. The check runs even when members are
        // missing, so a missing "time_s" would otherwise be reported as a time that does not read
        // instead of as missing.
        if (!m_error.empty()) return engine::Error(m_error);
        if (!checked) return checked.GetError();
        return row;
    }

private:
    void Fail(std::string message) {
        if (m_error.empty()) m_error = std::move(message);
    }
    const Json& m_row;
    std::string m_error;
};

// The result is in UTC milliseconds, the unit RemainingSeconds expects; what names the member in
// the error message.
engine::Result<std::int64_t> ParseInstant(std::string_view what, std::string_view text) {
    engine::Result<DateTime> parsed = CommonUtil::ParseDateTimeText(text);
    if (!parsed) return engine::Error(fmt::format("{} does not read: \"{}\"", what, text));
    return parsed->ToUtcMilliseconds();
}

// Both instants are in milliseconds. 1999 ms left gives 1, and 500 ms past the end gives 0, so 0
// covers just under a second on either side of the end.
int RemainingSeconds(std::int64_t end, std::int64_t now) {
    // Truncated toward zero, like a cast of the fractional seconds.
    return static_cast<int>((end - now) / 1000);
}

// -1 stands for both an absent count and one that does not read, so a bad token count does not
// reject its row.
int TokenCountOf(const OptionalText& text) {
    if (!text) return -1;
    return ParseInt(*text).value_or(-1);
}

// Absent text is written as null rather than as an empty string, because Member reads null back as
// absent but an empty string as a present, empty value.
Json Nullable(const OptionalText& text) { return text ? Json(*text) : Json(nullptr); }

PlayerPrefHelper& Prefs() { return PlayerPrefHelper::GetInstance(); }

// The part tells counters of one gid apart: a row id, a level's lid, or nullopt for a counter
// shared by the whole activity. Reading and writing must use the same stem and part to meet at one
// key.
int ReadCounter(std::string_view stem, std::string_view gid, std::optional<std::string_view> part) {
    return Prefs().ActivityRowInt(PlayerPrefHelper::ActivityRowKey(stem, gid, part));
}
void WriteCounter(std::string_view stem, std::string_view gid, std::optional<std::string_view> part,
                  int value) {
    Prefs().SetActivityRowInt(PlayerPrefHelper::ActivityRowKey(stem, gid, part), value);
}

// The view points into the row's own lid, so it must be used while the row lives. A missing lid
// becomes an empty part, not an absent one.
std::string_view LidPart(const OptionalText& lid) {
    return lid ? std::string_view(*lid) : std::string_view();
}

// A rookie level's number must read: the levels are sorted by it.
engine::Status CheckLevel(bool rookie, const OptionalText& lid) {
    // Rows that are not rookie rows pass with whatever lid they have, even none.
    if (rookie && !(lid && ParseInt(*lid))) return engine::Error("the rookie level \"lid\" is no integer");
    return {};
}

// ---- Plan maps ----

std::optional<std::string> PlanEntry(std::string_view map, const std::string& gid) {
    // Loads the stored map anew on each call, so a value saved a moment ago is seen. A gid without
    // an entry gives none.
    for (auto& [key, value] : Prefs().LoadDic(map))
        if (key == gid) return value;
    return std::nullopt;
}

std::int64_t PlanDate(std::string_view map, const std::string& gid) {
    const std::optional<std::string> text = PlanEntry(map, gid);
    if (text) {
        const std::vector<std::string_view> parts = Split(*text, '/');
        // Expects the form PlanDateText writes, such as "2024/3/5". Text with another number of
        // parts, or with a part that is no integer, goes on to the warning below.
        if (parts.size() == 3) {
            const std::optional<int> year = ParseInt(parts[0]);
            const std::optional<int> month = ParseInt(parts[1]);
            const std::optional<int> day = ParseInt(parts[2]);
            if (year && month && day) {
                engine::LocalDateTime date;
                date.year = *year;
                date.month = *month;
                date.day = *day;
                return engine::WallClock::FromLocal(date);
            }
        }
        engine::Log::Warning("rookie plan {}: the date \"{}\" of {} does not read; 1970/1/1 is used", gid,
                             *text, map);
    }
    // Reached without a warning when nothing is stored for the gid, and after the warning when the
    // stored date does not read.
    engine::LocalDateTime epoch;
    return engine::WallClock::FromLocal(epoch);
}

}  // namespace

// Items are separated by "|" and each is a kind, a comma and a content. "1,abc|x|2,5" gives item
// "1" of kind 1 with content "abc" and item "3" of kind 2 with content "5"; the middle piece is
// logged and skipped. Ids count positions in the text, so a skipped piece does not renumber those
// after it.
std::vector<BonusItem> ParseBonusItems(std::string_view text, std::string_view flopID) {
    std::vector<BonusItem> items;
    const std::vector<std::string_view> parts = Split(text, '|');
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::size_t comma = parts[k].find(',');
        const std::optional<int> kind =
            comma == std::string_view::npos ? std::nullopt : ParseInt(parts[k].substr(0, comma));
        if (!kind) {
            engine::Log::Warning("bonus item {} of row {} does not read: \"{}\"", k + 1, flopID, parts[k]);
            continue;
        }
        // The piece is cut at its first comma, so later commas stay in the content.
        items.push_back({std::to_string(k + 1), static_cast<ItemType>(*kind),
                         std::string(parts[k].substr(comma + 1)), std::string(flopID)});
    }
    return items;
}

// Goes through the local calendar fields instead of rounding to a multiple of 24 hours, since a
// local day need not begin at a UTC midnight and can be shorter or longer when the clocks change.
std::int64_t LocalMidnight(std::int64_t instant) {
    engine::LocalDateTime day = engine::WallClock::ToLocal(instant);
    engine::LocalDateTime midnight;
    midnight.year = day.year;
    midnight.month = day.month;
    midnight.day = day.day;
    return engine::WallClock::FromLocal(midnight);
}

// Writes the local date without leading zeros, in the form PlanDate splits. The time of day is
// dropped, so an instant stored this way reads back as the start of its day.
std::string PlanDateText(std::int64_t instant) {
    const engine::LocalDateTime day = engine::WallClock::ToLocal(instant);
    return fmt::format("{}/{}/{}", day.year, day.month, day.day);
}

// ---- AccumulationData ----

engine::Status AccumulationData::InitData() {
    // Both texts are parsed before either field is assigned, so a failure here leaves the old
    // instants in place.
    engine::Result<std::int64_t> start = ParseInstant("time_s", time_s_str);
    if (!start) return start.GetError();
    engine::Result<std::int64_t> end = ParseInstant("time_e", time_e_str);
    if (!end) return end.GetError();
    time_s = *start;
    time_e = *end;
    if (num3 <= 0) return engine::Error(fmt::format("the third threshold {} is not above 0", num3));
    return CheckLevel(IsRookie(), lid);
}

// The daily count is keyed by the row's id, while the rookie values below are keyed by the level's
// lid; rows with the same gid and lid share the latter.
int AccumulationData::CompletedToday() const {
    return ReadCounter(PlayerPrefHelper::kAccCompletedTodayStem, gid, id);
}
void AccumulationData::SetCompletedToday(int value) const {
    WriteCounter(PlayerPrefHelper::kAccCompletedTodayStem, gid, id, value);
}
int AccumulationData::CompletedLevel() const {
    return ReadCounter(PlayerPrefHelper::kRookieAccCompletedLevelStem, gid, LidPart(lid));
}
void AccumulationData::SetCompletedLevel(int value) const {
    WriteCounter(PlayerPrefHelper::kRookieAccCompletedLevelStem, gid, LidPart(lid), value);
}
// The flag is stored as a number, and a value other than 1 counts as not done.
bool AccumulationData::DoneLevel() const {
    return ReadCounter(PlayerPrefHelper::kRookieAccDoneLevelStem, gid, LidPart(lid)) == 1;
}
void AccumulationData::SetDoneLevel(bool done) const {
    WriteCounter(PlayerPrefHelper::kRookieAccDoneLevelStem, gid, LidPart(lid), done ? 1 : 0);
}

int AccumulationData::TokenCount1() const { return TokenCountOf(tokenCount1); }
int AccumulationData::TokenCount2() const { return TokenCountOf(tokenCount2); }
int AccumulationData::TokenCount3() const { return TokenCountOf(tokenCount3); }

// Rows without a usable level count as level 1, so a caller gets a number without having to check
// for a rookie row first.
int AccumulationData::RookieLevel() const {
    if (!IsRookie() || !lid) return 1;
    return ParseInt(*lid).value_or(1);
}

int AccumulationData::RemainingTime(std::int64_t now) const { return RemainingSeconds(time_e, now); }

// Empty picture ids are left out, so a position here need not match the reward tier. Rewards below
// keeps all three tiers in order, empty pictures included.
std::vector<std::string> AccumulationData::RewardPictures() const {
    std::vector<std::string> pictures;
    for (const std::string* picture : {&pic_id1, &pic_id2, &pic_id3})
        if (!picture->empty()) pictures.push_back(*picture);
    return pictures;
}

std::vector<AccumulationData::Reward> AccumulationData::Rewards() const {
    return {{pic_id1, num1, TokenCount1()}, {pic_id2, num2, TokenCount2()}, {pic_id3, num3, TokenCount3()}};
}

// ---- FlopData ----

engine::Status FlopData::InitData() {
    // Rookie rows take a path of their own: taskVar is a single number instead of a list, the
    // bonus items may be absent, and the time texts are not parsed. time_s_dt and time_e_dt
    // therefore stay unset and RemainingTime answers -1.
    if (IsRookie()) {
        if (bonusGroupNew && !bonusGroupNew->empty()) bonusItemList = ParseBonusItems(*bonusGroupNew, id);
        if (const std::optional<int> task = ParseInt(taskVar); !task || *task <= 0)
            return engine::Error(
                fmt::format("the rookie level's taskVar \"{}\" is no positive integer", taskVar));
        return CheckLevel(true, lid);
    }
    engine::Result<std::int64_t> start = ParseInstant("time_s", time_s);
    if (!start) return start.GetError();
    engine::Result<std::int64_t> end = ParseInstant("time_e", time_e);
    if (!end) return end.GetError();
    time_s_dt = *start;
    time_e_dt = *end;
    const bool missing = taskVar.empty() || tipsVar.empty() || !adVar || adVar->empty() || !bonusGroupNew ||
                         bonusGroupNew->empty();
    // Missing content is not an error: the row is kept with its instants set and isDataError
    // raised, and the lists are not filled. Content that is present but does not read fails
    // further down and drops the row, except for single bonus items, which are just skipped.
    if (missing) {
        isDataError = true;
        return {};
    }
    isDataError = false;
    // Cleared first so that running InitData again does not append to the old lists.
    taskVarList.clear();
    for (std::string_view part : Split(taskVar, ',')) {
        const std::optional<int> task = ParseInt(part);
        // Starting from 0 makes one comparison refuse both a first threshold of 0 or less and one
        // that does not rise: "10,30,60" passes, "0,5" and "10,10" fail.
        const int previous = taskVarList.empty() ? 0 : taskVarList.back();
        if (!task || *task <= previous)
            return engine::Error(
                fmt::format("the thresholds \"{}\" are not ascending positive integers", taskVar));
        taskVarList.push_back(*task);
    }
    bonusItemList = ParseBonusItems(*bonusGroupNew, id);
    tipsVarList.clear();
    // Each fraction must be a finite number; their order and range are not checked, unlike the
    // thresholds above.
    for (std::string_view part : Split(tipsVar, ',')) {
        const std::optional<double> fraction = ParseNumber(part);
        if (!fraction) return engine::Error(fmt::format("the tip fractions \"{}\" do not read", tipsVar));
        tipsVarList.push_back(static_cast<float>(*fraction));
    }
    adVarList.clear();
    for (std::string_view part : Split(*adVar, ',')) {
        const std::optional<int> steps = ParseInt(part);
        if (!steps) return engine::Error(fmt::format("the video steps \"{}\" do not read", *adVar));
        adVarList.push_back(*steps);
    }
    return {};
}

int FlopData::PaintedStepToday() const {
    return ReadCounter(PlayerPrefHelper::kFlopPaintedStepTodayStem, gid, id);
}
void FlopData::SetPaintedStepToday(int value) const {
    WriteCounter(PlayerPrefHelper::kFlopPaintedStepTodayStem, gid, id, value);
}
int FlopData::FlopChanceToday() const { return ReadCounter(PlayerPrefHelper::kFlopChanceTodayStem, gid, id); }
void FlopData::SetFlopChanceToday(int value) const {
    WriteCounter(PlayerPrefHelper::kFlopChanceTodayStem, gid, id, value);
}
int FlopData::FlopNumberToday() const { return ReadCounter(PlayerPrefHelper::kFlopNumberTodayStem, gid, id); }
void FlopData::SetFlopNumberToday(int value) const {
    WriteCounter(PlayerPrefHelper::kFlopNumberTodayStem, gid, id, value);
}

std::optional<std::vector<int>> FlopData::StepTaskToday() const {
    const std::string text = Prefs().ActivityRowText(
        PlayerPrefHelper::ActivityRowKey(PlayerPrefHelper::kFlopStepTaskTodayStem, gid, id));
    // None tells the caller that no list is stored for this row. An empty list is written as an
    // empty text, so it also reads back as none.
    if (text.empty()) return std::nullopt;
    std::vector<int> tasks;
    for (std::string_view part : Split(text, ',')) {
        if (const std::optional<int> task = ParseInt(part)) {
            tasks.push_back(*task);
            continue;
        }
        // Not a list this game wrote: set up again from the row.
        engine::Log::Warning("row {} of card flop {}: the stored thresholds \"{}\" do not read", id, gid,
                             text);
        // One bad part discards the whole list, so the caller does not work with thresholds that
        // are partly lost.
        return std::nullopt;
    }
    return tasks;
}
void FlopData::SetStepTaskToday(const std::vector<int>& tasks) const {
    Prefs().SetActivityRowText(
        PlayerPrefHelper::ActivityRowKey(PlayerPrefHelper::kFlopStepTaskTodayStem, gid, id),
        fmt::format("{}", fmt::join(tasks, ",")));
}

// The two act counters pass no part, so all levels of one gid share them, while the level counters
// below are kept per lid.
int FlopData::CompletedAct() const {
    return ReadCounter(PlayerPrefHelper::kRookieFlopCompletedActStem, gid, std::nullopt);
}
void FlopData::SetCompletedAct(int value) const {
    WriteCounter(PlayerPrefHelper::kRookieFlopCompletedActStem, gid, std::nullopt, value);
}
int FlopData::FlopNumberAct() const {
    return ReadCounter(PlayerPrefHelper::kRookieFlopFlopNumberActStem, gid, std::nullopt);
}
void FlopData::SetFlopNumberAct(int value) const {
    WriteCounter(PlayerPrefHelper::kRookieFlopFlopNumberActStem, gid, std::nullopt, value);
}
int FlopData::FlopNumberLevel() const {
    return ReadCounter(PlayerPrefHelper::kRookieFlopFlopNumberLevelStem, gid, LidPart(lid));
}
void FlopData::SetFlopNumberLevel(int value) const {
    WriteCounter(PlayerPrefHelper::kRookieFlopFlopNumberLevelStem, gid, LidPart(lid), value);
}
bool FlopData::DoneLevel() const {
    return ReadCounter(PlayerPrefHelper::kRookieFlopDoneLevelStem, gid, LidPart(lid)) == 1;
}
void FlopData::SetDoneLevel(bool done) const {
    WriteCounter(PlayerPrefHelper::kRookieFlopDoneLevelStem, gid, LidPart(lid), done ? 1 : 0);
}

// The tip id is joined to the stem, so each tip of a row has its own key. An empty stored text
// means the tip has not been saved yet; SaveStepProgressTips ends that by writing "1".
bool FlopData::IsNewStepProgressTips(std::string_view tipId) const {
    const std::string stem = std::string(PlayerPrefHelper::kFlopStepProgressTipsStem) + std::string(tipId);
    return Prefs().ActivityRowText(PlayerPrefHelper::ActivityRowKey(stem, gid, id)).empty();
}
void FlopData::SaveStepProgressTips(std::string_view tipId) const {
    const std::string stem = std::string(PlayerPrefHelper::kFlopStepProgressTipsStem) + std::string(tipId);
    Prefs().SetActivityRowText(PlayerPrefHelper::ActivityRowKey(stem, gid, id), "1");
}

int FlopData::TokenCount() const { return TokenCountOf(tokenCount); }

int FlopData::RookieLevel() const {
    if (!IsRookie() || !lid) return 1;
    return ParseInt(*lid).value_or(1);
}

int FlopData::RookieTaskVar() const {
    if (!IsRookie()) return 1;
    // Never below 1, even for a row that did not pass InitData.
    return std::max(1, ParseInt(taskVar).value_or(1));
}

int FlopData::RemainingTime(std::int64_t now) const {
    // -1 when the end was not parsed, as for rookie rows. A row that ended between one and two
    // seconds ago gives -1 as well, so the number alone does not tell the cases apart.
    return time_e_dt ? RemainingSeconds(*time_e_dt, now) : -1;
}

std::vector<std::string> FlopData::RewardPictures() const {
    std::vector<std::string> pictures;
    // Other kinds of item carry something else in itemContent, so the kind is tested before the
    // content is taken as a picture id.
    for (const BonusItem& item : bonusItemList)
        if (item.itemType == ItemType::Card) pictures.push_back(item.itemContent);
    return pictures;
}

bool FlopData::HasRewardPicture(std::string_view cardId) const {
    return std::ranges::any_of(bonusItemList, [cardId](const BonusItem& item) {
        return item.itemType == ItemType::Card && item.itemContent == cardId;
    });
}

// ---- RookiePlanData ----

engine::Status RookiePlanData::Check() const {
    // Compared as text, so "01" is refused although it would parse as 1. A row that passes gives
    // ActType a number it can read.
    if (actType != "1" && actType != "2")
        return engine::Error(fmt::format("the activity kind \"{}\" is neither 1 nor 2", actType));
    for (const auto& [name, text] :
         {std::pair{"duration", &duration}, {"nextPlanInterval", &nextPlanInterval}}) {
        // Days may be fractional, such as "0.5", and 0 is allowed; a negative or unreadable number
        // rejects the plan.
        const std::optional<double> days = ParseNumber(*text);
        if (!days || *days < 0)
            return engine::Error(fmt::format("\"{}\" is no number of days: \"{}\"", name, *text));
    }
    return {};
}

RookieActivityType RookiePlanData::ActType() const {
    return static_cast<RookieActivityType>(ParseInt(actType).value_or(0));
}
// The 0.0 fallback serves rows that have not passed Check, which already refuses unreadable texts.
double RookiePlanData::Duration() const { return ParseNumber(duration).value_or(0.0); }
double RookiePlanData::NextPlanInterval() const { return ParseNumber(nextPlanInterval).value_or(0.0); }

RookieActivityState RookiePlanData::ActState() const {
    const std::optional<std::string> text = PlanEntry(PlayerPrefHelper::kRookieActivityStateKey, gid);
    const std::optional<int> state = text ? ParseInt(*text) : std::nullopt;
    // Tested before the cast, so a missing, unreadable or out-of-range number becomes NotOpen
    // instead of an enum value outside the four stored ones.
    if (!state || *state < 0 || *state > 3) return RookieActivityState::NotOpen;
    return static_cast<RookieActivityState>(*state);
}
void RookiePlanData::SetActState(RookieActivityState state) const {
    // The state is saved as its number, so changing the numbers of RookieActivityState would
    // change the meaning of states already stored.
    Prefs().SaveDic(PlayerPrefHelper::kRookieActivityStateKey, gid, std::to_string(static_cast<int>(state)));
}
std::int64_t RookiePlanData::ActStartTime() const {
    return PlanDate(PlayerPrefHelper::kRookieActivityStartTimeKey, gid);
}
void RookiePlanData::SetActStartTime(std::int64_t instant) const {
    // The method is const because it changes the stored map under this gid, not the row. The date
    // alone is kept: after setting an instant at 15:30, ActStartTime returns the start of that
    // local day.
    Prefs().SaveDic(PlayerPrefHelper::kRookieActivityStartTimeKey, gid, PlanDateText(instant));
}
std::int64_t RookiePlanData::ActEndTime() const {
    return PlanDate(PlayerPrefHelper::kRookieActivityEndTimeKey, gid);
}
void RookiePlanData::SetActEndTime(std::int64_t instant) const {
    Prefs().SaveDic(PlayerPrefHelper::kRookieActivityEndTimeKey, gid, PlanDateText(instant));
}
std::int64_t RookiePlanData::ActOffTime() const {
    // Counted from the stored start date, thus from the start of its day. Multiplying before
    // rounding keeps fractions of a day: a duration of "1.5" adds one and a half times
    // kActivityDayMilliseconds. Without a stored start the result is counted from the 1970
    // fallback.
    return ActStartTime() + static_cast<std::int64_t>(std::llround(Duration() * kActivityDayMilliseconds));
}

// ---- Reading and writing ----

namespace {

// The time members have other names in server rows than in stored ones, so the caller passes them;
// the remaining names are the same in both forms.
engine::Result<AccumulationData> ReadAccumulation(const Json& row, const char* startKey, const char* endKey) {
    if (!row.is_object()) return engine::Error("not an object");
    AccumulationData data;
    RowReader read(row);
    read.Required("id", data.id);
    read.Required("gid", data.gid);
    read.Required("pic_id1", data.pic_id1);
    read.Required("num1", data.num1);
    read.Required("pic_id2", data.pic_id2);
    read.Required("num2", data.num2);
    read.Required("pic_id3", data.pic_id3);
    read.Required("num3", data.num3);
    read.Required("achievementId", data.achievementId);
    read.Required(startKey, data.time_s_str);
    read.Required(endKey, data.time_e_str);
    read.Optional("isReturn", data.isReturn);
    read.Optional("tokenCount1", data.tokenCount1);
    read.Optional("tokenCount2", data.tokenCount2);
    read.Optional("tokenCount3", data.tokenCount3);
    read.Optional("isRefactor", data.isRefactor);
    read.Optional("isRookie", data.isRookie);
    read.Optional("lid", data.lid);
    // Runs as a statement of its own before the move below. Inside the Finish call, the order of
    // the arguments would be unspecified and InitData could run on a row already moved from.
    const engine::Status set = data.InitData();
    return read.Finish(std::move(data), set);
}

}  // namespace

engine::Result<AccumulationData> AccumulationDataFromServer(const Json& row) {
    return ReadAccumulation(row, "time_s", "time_e");
}

engine::Result<AccumulationData> AccumulationDataFromStored(const Json& row) {
    return ReadAccumulation(row, "time_s_str", "time_e_str");
}

engine::Result<FlopData> FlopDataFromServer(const Json& row) {
    if (!row.is_object()) return engine::Error("not an object");
    FlopData data;
    RowReader read(row);
    read.Required("id", data.id);
    read.Required("gid", data.gid);
    read.Required("time_s", data.time_s);
    read.Required("time_e", data.time_e);
    read.Required("taskVar", data.taskVar);
    read.Required("bonusGroup", data.bonusGroup);
    read.Optional("bonusGroupNew", data.bonusGroupNew);
    read.Required("achievementId", data.achievementId);
    read.Required("tipsVar", data.tipsVar);
    read.Optional("adVar", data.adVar);
    read.Optional("isReturn", data.isReturn);
    read.Optional("tokenCount", data.tokenCount);
    read.Optional("isRookie", data.isRookie);
    read.Optional("lid", data.lid);
    // Fills the parsed instants and lists from the texts just read. They are not written by
    // ToStored, so a stored row gets them back here too.
    const engine::Status set = data.InitData();
    return read.Finish(std::move(data), set);
}

// Stored rows use the server's member names, so one reader serves both; ToStored for FlopData must
// keep to those names.
engine::Result<FlopData> FlopDataFromStored(const Json& row) { return FlopDataFromServer(row); }

engine::Result<RookiePlanData> RookiePlanDataFromServer(const Json& row) {
    if (!row.is_object()) return engine::Error("not an object");
    RookiePlanData data;
    RowReader read(row);
    read.Required("id", data.id);
    read.Required("actType", data.actType);
    read.Required("gid", data.gid);
    read.Required("duration", data.duration);
    read.Required("nextPlanId", data.nextPlanId);
    read.Required("nextPlanInterval", data.nextPlanInterval);
    read.Required("isExpired", data.isExpired);
    read.Required("substitutePlanId", data.substitutePlanId);
    // Check changes nothing in the row: the numbers stay as texts and are parsed when a getter
    // asks for them.
    const engine::Status checked = data.Check();
    return read.Finish(std::move(data), checked);
}

engine::Result<RookiePlanData> RookiePlanDataFromStored(const Json& row) {
    return RookiePlanDataFromServer(row);
}

// Writes the original time texts under the names AccumulationDataFromStored reads, not the parsed
// instants. The thresholds go out as JSON numbers, which Member turns back into text on reading. A
// new member must be added both here and in ReadAccumulation to survive storing.
nlohmann::ordered_json ToStored(const AccumulationData& row) {
    return {{"id", row.id},
            {"gid", row.gid},
            {"pic_id1", row.pic_id1},
            {"num1", row.num1},
            {"pic_id2", row.pic_id2},
            {"num2", row.num2},
            {"pic_id3", row.pic_id3},
            {"num3", row.num3},
            {"achievementId", row.achievementId},
            {"time_s_str", row.time_s_str},
            {"time_e_str", row.time_e_str},
            {"isReturn", Nullable(row.isReturn)},
            {"tokenCount1", Nullable(row.tokenCount1)},
            {"tokenCount2", Nullable(row.tokenCount2)},
            {"tokenCount3", Nullable(row.tokenCount3)},
            {"isRefactor", Nullable(row.isRefactor)},
            {"isRookie", Nullable(row.isRookie)},
            {"lid", Nullable(row.lid)}};
}

nlohmann::ordered_json ToStored(const FlopData& row) {
    return {{"id", row.id},
            {"gid", row.gid},
            {"time_s", row.time_s},
            {"time_e", row.time_e},
            {"taskVar", row.taskVar},
            {"bonusGroup", row.bonusGroup},
            {"bonusGroupNew", Nullable(row.bonusGroupNew)},
            {"achievementId", row.achievementId},
            {"tipsVar", row.tipsVar},
            {"adVar", Nullable(row.adVar)},
            {"isReturn", Nullable(row.isReturn)},
            {"tokenCount", Nullable(row.tokenCount)},
            {"isRookie", Nullable(row.isRookie)},
            {"lid", Nullable(row.lid)}};
}

// These names must match the ones RookiePlanDataFromServer requires, since a member missing here
// would make the stored row fail to load.
nlohmann::ordered_json ToStored(const RookiePlanData& row) {
    return {{"id", row.id},
            {"actType", row.actType},
            {"gid", row.gid},
            {"duration", row.duration},
            {"nextPlanId", row.nextPlanId},
            {"nextPlanInterval", row.nextPlanInterval},
            {"isExpired", row.isExpired},
            {"substitutePlanId", row.substitutePlanId}};
}

template <typename Row>
std::vector<Row> ReadActivityRows(std::string_view kind, const Json& list,
                                  engine::Result<Row> (*read)(const Json&)) {
    std::vector<Row> rows;
    // A null or other value that is not an array counts as an empty list, without a log entry.
    if (!list.is_array()) return rows;
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& element = list[i];
        // The server sends each row as a text holding its object.
        const Json row =
            element.is_string() ? Json::parse(element.get<std::string>(), nullptr, false) : element;
        // The parse above is told not to throw, so malformed text becomes a discarded value. That
        // is not an object, so the reader refuses it and the row is logged with its index and
        // skipped like other bad rows.
        engine::Result<Row> decoded = read(row);
        if (decoded)
            rows.push_back(std::move(*decoded));
        else
            engine::Log::Error("{} row {} skipped: {}", kind, i, decoded.GetError().Message());
    }
    return rows;
}

// The template body lives in this source file, so each row type other files use must be
// instantiated here; another type would compile there but fail to link.
template std::vector<AccumulationData> ReadActivityRows(std::string_view, const Json&,
                                                        engine::Result<AccumulationData> (*)(const Json&));
template std::vector<FlopData> ReadActivityRows(std::string_view, const Json&,
                                                engine::Result<FlopData> (*)(const Json&));
template std::vector<RookiePlanData> ReadActivityRows(std::string_view, const Json&,
                                                      engine::Result<RookiePlanData> (*)(const Json&));
