#pragma once
// What the activities ask of folders above them or not built yet: the library's pages (refreshes
// after grants, the category bar's new-picture dot, the jumps, the main menu's two events), the
// achievements (a login popup waiting) and the activities' own host pages with their floating
// entries and detail panels. Each is found through
// the service owner; until its owner provides it, a stand-in answers: no page, no popup, no tower.

#include "engine/core/Event.h"

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <cstdint>
#include <optional>
#include <string>

// A period of an activity (instants, UTC milliseconds); both 0 when there is none.
struct Duration {
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool operator==(const Duration&) const = default;
};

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

private:
    engine::Event<> m_awake;
    engine::Event<> m_firstRefresh;
};

// FruitionDataManager.isPopupLoginFruition: a login-day achievement popup is queued; the activity
// managers then leave their detail panels shut at the main menu's first refresh.
class ActivityAchievements {
public:
    virtual ~ActivityAchievements() = default;
    [[nodiscard]] virtual bool IsPopupLoginFruition() = 0;
    [[nodiscard]] static ActivityAchievements& Get();
};

class NoActivityAchievements final : public ActivityAchievements {
public:
    [[nodiscard]] bool IsPopupLoginFruition() override { return false; }
};

enum class ActivityKind { Accumulation, Flop };

// The host page of each activity ("UIAccumulation", "UIFlop") with its floating entry and detail
// panel.
class ActivityHostPages {
public:
    virtual ~ActivityHostPages() = default;
    // Shows the host page with the row (an AccumulationData or a FlopData) as page data; true
    // when the page of that class is registered afterwards.
    virtual bool Show(ActivityKind kind, const std::any& row) = 0;
    // Destroys the registered host page, when there is one, and lets go of its resources.
    virtual void Destroy(ActivityKind kind) = 0;
    // The page of that name is registered and of its class.
    [[nodiscard]] virtual bool IsRegistered(ActivityKind kind) = 0;
    virtual void ActiveSuspension(ActivityKind kind, bool show) = 0;
    virtual void ActiveDetail(ActivityKind kind, bool open, const std::optional<std::string>& cardId) = 0;
    [[nodiscard]] static ActivityHostPages& Get();
};

// No host pages yet: nothing is shown, so the floating entries and panels stay closed.
class NoHostPages final : public ActivityHostPages {
public:
    bool Show(ActivityKind, const std::any&) override { return false; }
    void Destroy(ActivityKind) override {}
    [[nodiscard]] bool IsRegistered(ActivityKind) override { return false; }
    void ActiveSuspension(ActivityKind, bool) override {}
    void ActiveDetail(ActivityKind, bool, const std::optional<std::string>&) override {}
};
