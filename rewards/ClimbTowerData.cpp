/*
 * Reads a tower's text configuration into levels and bonuses and answers questions about its time
 * window and stored state. The two parsers are lenient: a bad entry is logged and skipped while
 * the rest of the string is still read. ClimbTowerData keeps only the row; dates are parsed, and
 * reward and completion flags fetched from the player preferences by id, on each call, so no
 * cached copy can go stale.
 */
#include "rewards/ClimbTowerData.h"

#include "core/CommonUtil.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ranges>
#include <set>

namespace {

// The parts are views into the given text and own nothing, so that text must outlive them.
// Neighbouring separators give an empty part between them, which callers have to handle.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (auto part : std::views::split(text, separator)) parts.emplace_back(part.begin(), part.end());
    return parts;
}

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text rejects trailing characters: "12" gives 12, "12a"
    // gives nothing. A number too large for int sets error and gives nothing as well, but a minus
    // sign is accepted, so callers check the range.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> Instant(std::string_view text) {
    engine::Result<DateTime> parsed = CommonUtil::StringToDateTimeSecond(text);
    if (!parsed) return std::nullopt;
    return parsed.Value().ToUtcMilliseconds();
}

}  // namespace

std::string RowField(const nlohmann::json& row, std::string_view field) {
    if (!row.is_object()) return {};
    const auto found = row.find(field);
    if (found == row.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return found->dump();
    return {};
}

ClimbTowerDataV0 ClimbTowerDataV0::FromJson(const nlohmann::json& row) {
    if (!row.is_object()) return {};
    // The values are matched to the struct's fields by position, and all are strings, so a changed
    // field order would still compile and silently mix them up.
    return {RowField(row, "id"),     RowField(row, "gid"),           RowField(row, "level"),
            RowField(row, "bonus"),  RowField(row, "achievementId"), RowField(row, "timeStart"),
            RowField(row, "timeEnd")};
}

std::vector<ClimbTowerLevel> ParseClimbTowerLevels(std::string_view levelString, std::string_view towerId) {
    std::vector<ClimbTowerLevel> levels;
    std::set<std::string, std::less<>> keys;
    // Pictures are unique across the whole tower, not just within a level: "1,a,b|2,b,c" gives
    // level 1 a and b, level 2 only c.
    std::set<std::string, std::less<>> cards;
    if (levelString.empty()) return levels;
    for (std::string_view text : Split(levelString, '|')) {
        const std::vector<std::string_view> parts = Split(text, ',');
        const std::optional<int> number = WholeNumber(parts.front());
        // A level refused here has not had its pictures entered in the set, so they stay free for
        // later levels: in "1,a|1,b|2,b" the second level is dropped and level 2 still gets b.
        if (!number || *number < 1 || keys.contains(parts.front())) {
            engine::Log::Error("climb tower {}: level \"{}\" left out: its key is no new level number",
                               towerId, text);
            continue;
        }
        ClimbTowerLevel level{std::string(parts.front()), {}};
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].empty()) continue;
            if (!cards.emplace(parts[i]).second) {
                engine::Log::Error("climb tower {}: picture {} is listed twice; its later place is left out",
                                   towerId, parts[i]);
                continue;
            }
            level.cards.emplace_back(parts[i]);
        }
        if (level.cards.empty()) {
            engine::Log::Error("climb tower {}: level {} names no picture and is left out", towerId,
                               level.key);
            continue;
        }
        // The key counts as taken only once the level is accepted; in "1,a|2,a|2,b" the first
        // level 2 ends up empty, so the second one is kept. The insert must precede the move,
        // which gives the key's text away.
        keys.insert(level.key);
        levels.push_back(std::move(level));
    }
    return levels;
}

std::map<int, BonusItem> ParseClimbTowerBonuses(std::string_view bonusString, std::string_view towerId) {
    std::map<int, BonusItem> bonuses;
    if (bonusString.empty()) return bonuses;
    int position = 0;
    for (std::string_view text : Split(bonusString, '|')) {
        // Counted before any check, so a skipped item still uses up its number: "1,p7|x|5,20"
        // fills keys 1 and 3.
        ++position;
        const std::size_t comma = text.find(',');
        const std::optional<int> kind = WholeNumber(text.substr(0, comma));
        if (comma == std::string_view::npos || !kind || comma + 1 >= text.size()) {
            engine::Log::Error("climb tower {}: bonus \"{}\" left out: it is no \"kind,content\" item",
                               towerId, text);
            continue;
        }
        // Only the first comma separates, so the content may hold further commas. The kind is not
        // checked against the enumeration; ClimbTowerBonusPayload writes an unnamed one as its
        // number.
        bonuses.emplace(position, BonusItem{std::to_string(position),
                                            static_cast<ItemType>(*kind),
                                            std::string(text.substr(comma + 1)),
                                            {}});
    }
    return bonuses;
}

std::string ClimbTowerBonusPayload(const BonusItem& item) {
    const std::string_view name = ItemTypeName(item.itemType);
    return fmt::format("{}|{}",
                       name.empty() ? std::to_string(static_cast<int>(item.itemType)) : std::string(name),
                       item.itemContent);
}

std::int64_t ClimbTowerNow() { return static_cast<std::int64_t>(Player::Instance().GetTimeStamp()); }

// The id is copied before the row is moved from, which relies on id being declared ahead of dataV0
// in the class.
ClimbTowerData::ClimbTowerData(ClimbTowerDataV0 row) : id(row.id), dataV0(std::move(row)) {}

std::optional<std::int64_t> ClimbTowerData::startTime() const { return Instant(dataV0.timeStart); }
std::optional<std::int64_t> ClimbTowerData::endTime() const { return Instant(dataV0.timeEnd); }

bool ClimbTowerData::isActive() const {
    const std::optional<std::int64_t> start = startTime();
    const std::optional<std::int64_t> end = endTime();
    const std::int64_t now = ClimbTowerNow();
    return start && end && *start < now && now < *end;
}

int ClimbTowerData::GetRemainTime() const {
    const std::optional<std::int64_t> end = endTime();
    if (!end) return -1;
    // Division truncates toward zero: 1999 ms left gives 1, and 999 ms either side of the end
    // gives 0. The -1 for an unreadable end date is also what a tower that ended 1.5 seconds ago
    // returns.
    return static_cast<int>((*end - ClimbTowerNow()) / 1000);
}

bool ClimbTowerData::IsReward() const { return PlayerPrefHelper::GetInstance().GetClimbTowerIsGetReward(id); }
void ClimbTowerData::SetIsReward(bool value) {
    PlayerPrefHelper::GetInstance().SetClimbTowerIsGetReward(id, value);
}

bool ClimbTowerData::isCompleted() const {
    return PlayerPrefHelper::GetInstance().GetClimbTowerCompleted(id);
}
void ClimbTowerData::SetIsCompleted(bool value) {
    PlayerPrefHelper::GetInstance().SetClimbTowerCompleted(id, value);
}

std::optional<ClimbTowerAchievement> ClimbTowerData::fruitionData() const {
    // Rows without an id read as "", so an empty achievement id must not reach a lookup that
    // compares row ids.
    if (dataV0.achievementId.empty()) return std::nullopt;
    return ClimbTowerAchievements::Get().Find(dataV0.achievementId);
}
