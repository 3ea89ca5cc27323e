#pragma once
// The theme recommendation: at most once a run, on the main menu's first show with no queued
// popup waiting, a theme of a running card-flop or climb-tower activity is recommended with a
// poster popup (popup type ThemePoster, the theme as JSON) whose button leads into the activity.
// Never during the rookie phase.

#include "library/ThemeRecord.h"

#include "activities/ActivityCenter.h"

#include "ui/PopUpManager.h"

#include "engine/core/Handle.h"
#include "engine/core/Task.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ThemeRecommendManager final : public engine::Component {
public:
    [[nodiscard]] static ThemeRecommendManager* Instance();

    VTLActivity _vtlActivity = VTLActivity::None;

    // Queues the poster of the first theme that qualifies, if any.
    void Check();
    // The first theme in its feature window, open, of a running card-flop or climb-tower
    // activity, with that activity's kind; none during the rookie phase.
    [[nodiscard]] static std::optional<std::pair<ThemePtr, VTLActivity>> GetThemeData(
        const std::vector<ThemePtr>& themes);
    // Today's device date differs from the stored one ("yyyy-MM-dd").
    [[nodiscard]] static bool IsDailyFirstShow();
    static void SaveDailyFirstShow();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] engine::Task<> CheckNextFrame();
};

class ThemeRecommendPop final : public PopUpBase {
public:
    ThemePtr _themeData;
    std::string textureId;
    VTLActivity _vtlActivity = VTLActivity::None;

    void SetPopupUI(const PopUpTrigger& popupInfoID) override;
    void InitData(const ThemePtr& theme);
    void OnTryButtonClick();
    void OnCloseButtonClick();
    // name + "_Chinese" on a Chinese system, else name + "_English"; empty for an empty name.
    [[nodiscard]] static std::string GetNameByLanguage(std::string_view name);

protected:
    void Awake() override;
};

void RegisterThemeRecommendTypes();
