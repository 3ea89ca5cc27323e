#pragma once
// The rows of the three activity data kinds, as the server sends them and the cache files keep
// them: accumulation rows (a day, or a rookie level, that unlocks up to three reward pictures),
// card-flop rows (a day, or a rookie level, whose step thresholds earn flips of bonus items) and
// the rookie plans that chain activities for new players. The stored fields are the server's
// texts (four integers on the accumulation row); InitData derives the dates and lists and says
// whether the row can be used at all. A row holds no state: its counters live in the preference
// store and the plans' states in the player record, keyed by gid and id (or lid), so a row keeps
// them across data updates. What the activity managers answer about a row (is it today's level,
// is it won) belongs to the activities.

#include "core/ItemType.h"

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using OptionalText = std::optional<std::string>;

// A row date as an instant (UTC milliseconds); the server's texts carry no zone and read as
// device-local.
using RowInstant = std::optional<std::int64_t>;

enum class RookieActivityType : std::int32_t { RookieAcc = 1, RookieFlop = 2 };
enum class RookieActivityState : std::int32_t { NotOpen = 0, Active = 1, Done = 2, End = 3 };

// Items "itemType,itemContent" joined by '|', numbered from 1; flopID is the owning row. A piece
// without a kind number is left out (logged); the numbering keeps its place.
[[nodiscard]] std::vector<BonusItem> ParseBonusItems(std::string_view text, std::string_view flopID);

struct AccumulationData {
    std::string id;
    std::string gid;
    std::string pic_id1;
    std::int32_t num1 = 0;
    std::string pic_id2;
    std::int32_t num2 = 0;
    std::string pic_id3;
    std::int32_t num3 = 0;
    std::int32_t achievementId = 0;
    std::string time_s_str;
    std::string time_e_str;
    OptionalText isReturn;
    OptionalText tokenCount1;
    OptionalText tokenCount2;
    OptionalText tokenCount3;
    OptionalText isRefactor;
    OptionalText isRookie;
    OptionalText lid;

    // Derived by InitData.
    std::int64_t time_s = 0;
    std::int64_t time_e = 0;

    // Parses the dates. An error (logged by the loaders, the row left out) for a date that does
    // not read, a third threshold of 0 or less (the pages divide by it) or a rookie level number
    // that is no integer.
    [[nodiscard]] engine::Status InitData();

    [[nodiscard]] int CompletedToday() const;
    void SetCompletedToday(int value) const;
    [[nodiscard]] int CompletedLevel() const;
    void SetCompletedLevel(int value) const;
    [[nodiscard]] bool DoneLevel() const;
    void SetDoneLevel(bool done) const;

    // tokenCountN as an integer; -1 when absent, empty or no integer.
    [[nodiscard]] int TokenCount1() const;
    [[nodiscard]] int TokenCount2() const;
    [[nodiscard]] int TokenCount3() const;
    [[nodiscard]] bool IsRookie() const { return isRookie == "1"; }
    [[nodiscard]] bool IsBack() const { return isReturn == "1"; }
    [[nodiscard]] bool IsRefactor() const { return isRefactor == "1"; }
    // lid when a rookie level, else 1.
    [[nodiscard]] int RookieLevel() const;
    [[nodiscard]] bool IsActive(std::int64_t now) const { return time_s <= now && now < time_e; }
    // Whole seconds to the end, truncated toward zero (negative after it).
    [[nodiscard]] int RemainingTime(std::int64_t now) const;
    // pic_id1, pic_id2, pic_id3 in this order, the empty ones left out.
    [[nodiscard]] std::vector<std::string> RewardPictures() const;
    // One of them; asked for every library card, so it builds no list.
    [[nodiscard]] bool HasRewardPicture(std::string_view cardId) const {
        return !cardId.empty() && (pic_id1 == cardId || pic_id2 == cardId || pic_id3 == cardId);
    }
    // Each picture with its threshold and price, in order.
    struct Reward {
        std::string pictureId;
        int threshold = 0;
        int tokenCount = -1;
    };
    [[nodiscard]] std::vector<Reward> Rewards() const;

    bool operator==(const AccumulationData&) const = default;
};

struct FlopData {
    std::string id;
    std::string gid;
    std::string time_s;
    std::string time_e;
    std::string taskVar;
    std::string bonusGroup;
    OptionalText bonusGroupNew;
    std::string achievementId;
    std::string tipsVar;
    OptionalText adVar;
    OptionalText isReturn;
    OptionalText tokenCount;
    OptionalText isRookie;
    OptionalText lid;

    // Derived by InitData. A rookie level keeps no dates and no thresholds.
    bool isDataError = false;
    RowInstant time_s_dt;
    RowInstant time_e_dt;
    std::vector<int> taskVarList;
    std::vector<BonusItem> bonusItemList;
    std::vector<float> tipsVarList;
    std::vector<int> adVarList;

    // A normal row missing its thresholds, tips, video steps or items stays in the list marked
    // isDataError (never today's row). An error (the row left out) for dates that do not read,
    // thresholds that are not ascending positive integers (the progress divides by their gaps),
    // a rookie level whose taskVar is not a positive integer (the pages divide by it) or a rookie
    // level number that is no integer.
    [[nodiscard]] engine::Status InitData();

    [[nodiscard]] int PaintedStepToday() const;
    void SetPaintedStepToday(int value) const;
    [[nodiscard]] int FlopChanceToday() const;
    void SetFlopChanceToday(int value) const;
    [[nodiscard]] int FlopNumberToday() const;
    void SetFlopNumberToday(int value) const;
    // The thresholds not reached yet, then -1; none until the row's first counted step.
    [[nodiscard]] std::optional<std::vector<int>> StepTaskToday() const;
    void SetStepTaskToday(const std::vector<int>& tasks) const;
    [[nodiscard]] int CompletedAct() const;
    void SetCompletedAct(int value) const;
    [[nodiscard]] int FlopNumberAct() const;
    void SetFlopNumberAct(int value) const;
    [[nodiscard]] int FlopNumberLevel() const;
    void SetFlopNumberLevel(int value) const;
    [[nodiscard]] bool DoneLevel() const;
    void SetDoneLevel(bool done) const;
    [[nodiscard]] bool IsNewStepProgressTips(std::string_view tipId) const;
    void SaveStepProgressTips(std::string_view tipId) const;

    [[nodiscard]] int TokenCount() const;
    [[nodiscard]] bool IsRookie() const { return isRookie == "1"; }
    [[nodiscard]] bool IsBack() const { return isReturn == "1"; }
    [[nodiscard]] int RookieLevel() const;
    // taskVar as one integer on a rookie level (checked positive by InitData), else 1.
    [[nodiscard]] int RookieTaskVar() const;
    [[nodiscard]] bool IsActive(std::int64_t now) const {
        return time_s_dt && time_e_dt && *time_s_dt <= now && now < *time_e_dt;
    }
    [[nodiscard]] int RemainingTime(std::int64_t now) const;
    // The contents of the Card items, in bonus order.
    [[nodiscard]] std::vector<std::string> RewardPictures() const;
    [[nodiscard]] bool HasRewardPicture(std::string_view cardId) const;

    bool operator==(const FlopData&) const = default;
};

struct RookiePlanData {
    std::string id;
    std::string actType;
    std::string gid;
    std::string duration;
    std::string nextPlanId;
    std::string nextPlanInterval;
    std::string isExpired;
    std::string substitutePlanId;

    // An error (the row left out) when actType is not 1 or 2, or duration or nextPlanInterval is
    // no non-negative number.
    [[nodiscard]] engine::Status Check() const;

    [[nodiscard]] RookieActivityType ActType() const;
    // Days, fractions allowed; 0 for a text that does not read.
    [[nodiscard]] double Duration() const;
    [[nodiscard]] double NextPlanInterval() const;
    [[nodiscard]] bool IsExpired() const { return isExpired == "1"; }
    // The entries of this plan's gid in the three plan maps of the player record; every read
    // loads its map anew. Dates are kept as their day ("{0}/{1}/{2}") and read back as local
    // midnight; an absent entry reads NotOpen and 1970/1/1.
    [[nodiscard]] RookieActivityState ActState() const;
    void SetActState(RookieActivityState state) const;
    [[nodiscard]] std::int64_t ActStartTime() const;
    void SetActStartTime(std::int64_t instant) const;
    [[nodiscard]] std::int64_t ActEndTime() const;
    void SetActEndTime(std::int64_t instant) const;
    // ActStartTime plus Duration days.
    [[nodiscard]] std::int64_t ActOffTime() const;

    bool operator==(const RookiePlanData&) const = default;
};

// Local midnight of the day of an instant, and the "{0}/{1}/{2}" text of that day.
[[nodiscard]] std::int64_t LocalMidnight(std::int64_t instant);
[[nodiscard]] std::string PlanDateText(std::int64_t instant);
inline constexpr std::int64_t kActivityDayMilliseconds = 86'400'000;

// ---- Reading and writing rows ----
// A server row: an object read by key, each value taken as text (a string's content, a number's
// digits). An error names the missing key or the value that does not read; InitData (or Check)
// has run on a row that reads.
[[nodiscard]] engine::Result<AccumulationData> AccumulationDataFromServer(const nlohmann::json& row);
[[nodiscard]] engine::Result<FlopData> FlopDataFromServer(const nlohmann::json& row);
[[nodiscard]] engine::Result<RookiePlanData> RookiePlanDataFromServer(const nlohmann::json& row);
// A row of a cache file: its stored fields by name, in declaration order (texts as strings or
// null, integers as numbers); derived fields are never written. Reading runs InitData.
[[nodiscard]] nlohmann::ordered_json ToStored(const AccumulationData& row);
[[nodiscard]] nlohmann::ordered_json ToStored(const FlopData& row);
[[nodiscard]] nlohmann::ordered_json ToStored(const RookiePlanData& row);
[[nodiscard]] engine::Result<AccumulationData> AccumulationDataFromStored(const nlohmann::json& row);
[[nodiscard]] engine::Result<FlopData> FlopDataFromStored(const nlohmann::json& row);
[[nodiscard]] engine::Result<RookiePlanData> RookiePlanDataFromStored(const nlohmann::json& row);

// Every element of a list read with `read`; an element that does not read is left out with a
// log line naming the kind and its place, so one bad row never costs the others.
template <typename Row>
[[nodiscard]] std::vector<Row> ReadActivityRows(std::string_view kind, const nlohmann::json& list,
                                                engine::Result<Row> (*read)(const nlohmann::json&));
