#pragma once
// One climb tower as the game server configures it: the row (every field text), its level and
// bonus strings read into tables, and the wrapper the tower's manager and views read: its window on
// the player clock, the reward and completion state stored for its id, the linked achievement.

#include "rewards/ClimbTowerNeighbours.h"

#include "core/DateTimeUtils.h"
#include "core/ItemType.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A text field of a configuration row; a missing or non-text field reads "" (a number reads as its
// decimal text).
[[nodiscard]] std::string RowField(const nlohmann::json& row, std::string_view field);

// One row of GameDataManager::ClimbTowerConfig (data kind ClimbTower, 18).
struct ClimbTowerDataV0 {
    std::string id;
    std::string gid;
    std::string level;  // "1,a,b|2,c,d,e"
    std::string bonus;  // "1,p7|3,5|5,20"
    std::string achievementId;
    std::string timeStart;
    std::string timeEnd;

    [[nodiscard]] static ClimbTowerDataV0 FromJson(const nlohmann::json& row);
};

// One level: its key (the decimal level number) and its pictures in tower order.
struct ClimbTowerLevel {
    std::string key;
    std::vector<std::string> cards;
};

// The level string, in string order. A level whose key is no positive whole number, or repeats an
// earlier key, or that names no picture, is left out with a log line; so is a repeated picture.
[[nodiscard]] std::vector<ClimbTowerLevel> ParseClimbTowerLevels(std::string_view levelString,
                                                                 std::string_view towerId);
// The bonus string keyed 1, 2, 3 ... by position. An item without a comma, with a kind that is no
// whole number or with an empty content is left out with a log line; its key stays unused.
[[nodiscard]] std::map<int, BonusItem> ParseClimbTowerBonuses(std::string_view bonusString,
                                                              std::string_view towerId);
// The reward popup's data text: the kind's name (a kind outside the enumeration as its number),
// "|", the content: "Tips|5".
[[nodiscard]] std::string ClimbTowerBonusPayload(const BonusItem& item);

class ClimbTowerData {
public:
    explicit ClimbTowerData(ClimbTowerDataV0 row);

    std::string id;
    ClimbTowerDataV0 dataV0;

    // timeStart and timeEnd as instants (UTC milliseconds), read anew on each use; nothing when the
    // text does not parse.
    [[nodiscard]] std::optional<std::int64_t> startTime() const;
    [[nodiscard]] std::optional<std::int64_t> endTime() const;
    // Strictly after the start and strictly before the end, on the player clock. A tower whose
    // dates do not parse is never active.
    [[nodiscard]] bool isActive() const;
    // Whole seconds to the end (truncated; negative after it).
    [[nodiscard]] int GetRemainTime() const;

    // Every bonus of this tower was handed out and taken.
    [[nodiscard]] bool IsReward() const;
    void SetIsReward(bool value);
    // This tower's last level was passed.
    [[nodiscard]] bool isCompleted() const;
    void SetIsCompleted(bool value);

    // The linked achievement, looked up on each read (its progress moves); nothing when no
    // achievement has that id.
    [[nodiscard]] std::optional<ClimbTowerAchievement> fruitionData() const;
};

// Now on the player clock, UTC milliseconds.
[[nodiscard]] std::int64_t ClimbTowerNow();
