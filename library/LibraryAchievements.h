#pragma once
// What the achievement views (rewards/) ask of the library's pages: the tab bar, the category bar
// the picture action popups and the theme page. The library's module provides it.

#include "rewards/AchievementLibrary.h"

// The tab bar, the category bar and the picture action popup for the achievement views.
class LibraryAchievementPages final : public AchievementLibrary {
public:
    [[nodiscard]] engine::Object* FruitionButton() override;
    void SetFruitionRedDot(bool show) override;
    void RefreshFruitionRedDot() override;
    void ShowTabBar() override;
    void CheckCurType(bool refresh) override;
    void OnFruitionClicked(int toggleIndex) override;
    void OnClickMainMenu() override;
    void MoveToTargetType(int textId) override;
    void ClosePictureSelection() override;
    void CloseThemePage() override;
    void ShowThemePage(const nlohmann::json& theme) override;
};
