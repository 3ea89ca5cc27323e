#pragma once
// What the activities ask of folders above them or not built yet: the library's pages (refreshes
// after grants, the category bar's new-picture dot, the jumps, the main menu's two events, the
// category list the floating entries watch, the picture actions) and the achievements (a login
// popup waiting, the achievement an activity leads to). Each is found through the service owner;
// until its owner provides it, a stand-in answers: no page, no popup, no achievement.

#include "core/CardVO.h"

#include "engine/core/Event.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

// A period of an activity (instants, UTC milliseconds); both 0 when there is none.
struct Duration {
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool operator==(const Duration&) const = default;
};

// The list of the category page the library's pager shows (TypePageController.CurType): its scroll
// position from the top and its vertical speed, in UI units.
struct CategoryListMotion {
    float scrollPosition = 0.0f;
    float verticalVelocity = 0.0f;
};

// answered by library/: ActivityLibraryPages
class ActivityLibraryPages {
public:
    virtual ~ActivityLibraryPages() = default;
    // ActivityCenter.RefreshPage(UIMainMenu): the registered main menu rebuilds its lists at once
    // when it is active, else on its next show.
    virtual void RefreshMainMenu() = 0;
    // ActivityCenter.RefreshPage(UIThemePage): the registered theme page refreshes.
    virtual void RefreshThemePage() = 0;
    // TypeBarController.IsAddNewActivityCard: the "Activity" tab's dot.
    virtual void MarkNewActivityCard() = 0;
    // JumpToActivityPage: the main menu, then the category bar on text id 212 a frame later.
    virtual void JumpToActivityCategory() = 0;
    // JumpToThemePage: the theme page on a theme record, opened from the main menu.
    virtual void ShowThemePage(const nlohmann::json& theme) = 0;
    // UIMainMenu.OnMainMenuAwake and UIMainMenu.OnMainMenuFirstRefresh.
    [[nodiscard]] virtual engine::Event<>& MainMenuAwake() = 0;
    [[nodiscard]] virtual engine::Event<>& MainMenuFirstRefresh() = 0;
    // The list the main menu's pager shows now; none without a main menu or a bound page.
    [[nodiscard]] virtual std::optional<CategoryListMotion> CurrentCategoryList() = 0;
    // The picture action popup on a record (UIPictureSelection, UIPictureSelectionTheme).
    virtual void ShowPictureActions(const CardPtr& card) = 0;
    // UITab.OnFruitionClicked(1): the achievement page on its theme achievements, when the tab bar
    // is registered.
    virtual void ShowThemeAchievements() = 0;

    [[nodiscard]] static ActivityLibraryPages& Get();
};

// No library: refreshes and jumps are logged, the two events are never raised.
class NoLibraryPages final : public ActivityLibraryPages {
public:
    void RefreshMainMenu() override;
    void RefreshThemePage() override {}
    void MarkNewActivityCard() override {}
    void JumpToActivityCategory() override;
    void ShowThemePage(const nlohmann::json& theme) override;
    [[nodiscard]] engine::Event<>& MainMenuAwake() override { return m_awake; }
    [[nodiscard]] engine::Event<>& MainMenuFirstRefresh() override { return m_firstRefresh; }
    [[nodiscard]] std::optional<CategoryListMotion> CurrentCategoryList() override { return std::nullopt; }
    void ShowPictureActions(const CardPtr& card) override;
    void ShowThemeAchievements() override {}

private:
    engine::Event<> m_awake;
    engine::Event<> m_firstRefresh;
};

// An achievement row as the detail panels show it (FruitionManager.GetAchievement): its id, the
// text id of its name and the remote texture of its medal.
struct ActivityAchievement {
    std::string id;
    int nameTextId = 0;
    std::string medalTexture;
};

class ActivityAchievements {
public:
    virtual ~ActivityAchievements() = default;
    // FruitionDataManager.isPopupLoginFruition: a login-day achievement popup is queued; the
    // activity managers then leave their detail panels shut at the main menu's first refresh.
    [[nodiscard]] virtual bool IsPopupLoginFruition() = 0;
    [[nodiscard]] virtual std::optional<ActivityAchievement> GetAchievement(std::string_view id) = 0;
    // FruitionManager.curLookedToThemeFruitionID: the achievement the achievement page opens on.
    virtual void LookAtThemeAchievement(std::string_view id) = 0;
    [[nodiscard]] static ActivityAchievements& Get();
};

class NoActivityAchievements final : public ActivityAchievements {
public:
    [[nodiscard]] bool IsPopupLoginFruition() override { return false; }
    [[nodiscard]] std::optional<ActivityAchievement> GetAchievement(std::string_view) override {
        return std::nullopt;
    }
    void LookAtThemeAchievement(std::string_view) override {}
};
