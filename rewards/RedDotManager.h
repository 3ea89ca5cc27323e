#pragma once
// The red dot that tells the player there are new pictures to look at. Only the New category's dot
// is ever visible (on its cell in the category bar, or on the tab bar's New button when New is a
// page of its own); the manager also stores per category name whether its dot was set, and reads
// the time the player last opened the New category, which the free pictures ask about. The library
// draws the dots it is told about. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/WallClock.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether a dot goes because the player opened the category, or because the list was built without
// it; only an opening is a visit of the New category.
enum class RedDotCancel { Opened, Unopened };

class RedDotManager final : public engine::Component {
public:
    // The manager made at start, or null.
    [[nodiscard]] static RedDotManager* instance();
    // The New category's display name (text 18).
    [[nodiscard]] static std::string NewCategoryName();

    bool isRedDotShowing = false;
    // Display names of the categories whose dot is on.
    std::vector<std::string> newThemes;
    bool isInited = false;
    // Category id -> display name.
    std::map<std::string, std::string, std::less<>> catesDict;
    // Raised with the New dot's state whenever it is set or cleared.
    [[nodiscard]] static engine::Event<bool>& OnNewDotChanged();

    // The start-up scan, once: flag is "the free window is closed" (the free pictures' badge may wait).
    void SaveRedDotState(bool flag);
    void InitCateDict();
    [[nodiscard]] std::string GetThemeName(std::string_view cateId) const;
    // The New category was opened on the day of `day`, by the click time read at start-up.
    [[nodiscard]] bool GetClickTime(const engine::LocalDateTime& day) const;
    // A category cell is made: with isNew its dot is on while the category has new pictures, without
    // it is forced on. Whether the dot is on.
    bool InitState(std::string_view theme, bool isNew);
    void SetRedDotState(std::string_view theme);
    void CancelRedDot(std::string_view theme, RedDotCancel why);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowRedDot(std::string_view theme);
    void HideRedDot(std::string_view theme);

    std::optional<engine::LocalDateTime> m_clickTime;  // as read by the start-up scan
};
