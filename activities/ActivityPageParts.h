#pragma once
// Small parts the activity pages share: texts with their "{0}" places filled, views shown or
// hidden by handle, the toggle strip's cells for an activity's rows, the achievement entry that
// counts the activity's theme reward pictures, and what a detail panel does as it opens and
// closes.

#include "activities/ActivityNeighbours.h"
#include "activities/ActivityRowQueries.h"
#include "activities/ActivityToggles.h"

#include "ui/MiniWidgets.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace activity_pages {

// The text of an id with "{0}", "{1}", ... replaced by the arguments in order; a translation
// that lacks a place simply shows without it.
[[nodiscard]] std::string Text(int id, std::initializer_list<std::string> args = {});

inline void SetShown(engine::Object* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
template <typename T>
[[nodiscard]] engine::Object* ObjectOf(const engine::Handle<T>& handle) {
    if constexpr (std::is_same_v<T, engine::Object>) {
        return handle.Get();
    } else {
        T* component = handle.Get();
        return component ? component->GetObject() : nullptr;
    }
}
template <typename T>
void SetShown(const engine::Handle<T>& handle, bool shown) {
    SetShown(ObjectOf(handle), shown);
}
void SetText(const engine::Handle<engine::Text>& label, const std::string& text);

// The toggle cells of an activity's rows in list order, the shown row's cell on: a day is open
// once it has begun and all won when its rewards are owned; a rookie level is open when done or
// being played, and all won when done. StartOf gives a day's start.
template <typename Manager, typename Row, typename StartOf>
std::vector<ToggleDataPtr> ToggleCells(const Manager& manager, const std::vector<Row>& rows,
                                       const std::string& shownId, StartOf startOf) {
    constexpr float kCellSize = 204.0f;
    const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
    std::vector<ToggleDataPtr> cells;
    cells.reserve(rows.size());
    for (const Row& row : rows) {
        auto cell = std::make_shared<ActivityToggleCellData>();
        cell->cellSize = kCellSize;
        cell->isOn = row.id == shownId;
        cell->id = row.id;
        cell->dt = startOf(row);
        cell->isRookie = row.IsRookie();
        cell->level = std::to_string(row.RookieLevel());
        const bool open = cell->isRookie ? manager.IsRookieOpen(row) : manager.IsOpen(row);
        const bool gotAll = cell->isRookie ? row.DoneLevel() : IsGotAll(row);
        cell->isActive = cell->isRookie ? manager.IsRookieActive(row) : row.IsActive(now);
        cell->type = !open ? ActivityToggleType::NotOpen
                           : (gotAll ? ActivityToggleType::Open_GotAll : ActivityToggleType::Open_Normal);
        cells.push_back(std::move(cell));
    }
    return cells;
}

// Theme reward pictures over every row (catalogued ones only): how many, and how many owned.
struct ThemeRewardCount {
    int owned = 0;
    int total = 0;
};
template <typename Row>
[[nodiscard]] ThemeRewardCount CountThemeRewards(const std::vector<Row>& rows);

// The achievement block of a detail panel: its medal (a remote texture, round placeholder), its
// name and, through `tips`, the theme reward count; a tap on the medal runs onClick with the
// achievement's id. Without a known achievement the block hides; false then.
struct AchievementEntry {
    engine::Handle<engine::Object> panel;
    engine::Handle<engine::UiImage> img;
    engine::Handle<engine::Text> name;
};
bool ShowAchievement(const AchievementEntry& entry, std::string_view achievementId,
                     std::function<void(const ActivityAchievement&)> filled,
                     std::function<void(const std::string& id)> onClick);

// A detail panel opening (the picture action popup gives way) and closing (its textures go).
void OnDetailOpened();
void OnDetailClosed();

}  // namespace activity_pages
