#pragma once
// What the achievement views ask of the picture library's pages, which sit above rewards: the
// bottom tab bar (its achievement button and dot, its tab switches), the category bar's turn to a
// category, and the library's popups and pages that an achievement popup closes. The library's
// module provides the answer; the stand-in knows no library and does nothing.

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine {
class Object;
}

// answered by library/: AchievementLibrary
class AchievementLibrary {
public:
    virtual ~AchievementLibrary() = default;

    // UITab.fruitionBt: the target of the automatic popup's fly-out; null while no tab bar is
    // registered.
    [[nodiscard]] virtual engine::Object* FruitionButton() = 0;
    // UITab.redDotObjFruition shown or hidden.
    virtual void SetFruitionRedDot(bool show) = 0;
    // UITab.RefreshFruitionRedDot.
    virtual void RefreshFruitionRedDot() = 0;
    // UIPage.ShowPage<UITab>: the tab bar under a library page.
    virtual void ShowTabBar() = 0;
    // UITab.CheckCurType.
    virtual void CheckCurType(bool refresh) = 0;
    // UITab.OnFruitionClicked: the achievement page on its game (0) or theme (1) page.
    virtual void OnFruitionClicked(int toggleIndex) = 0;
    // UITab.OnClickMainMenu.
    virtual void OnClickMainMenu() = 0;
    // TypeBarController.MoveToTargetType: the category bar turns to the category of that text id.
    virtual void MoveToTargetType(int textId) = 0;
    // UIPictureSelection.OnClose for the picture action popup (either form) when it is registered.
    virtual void ClosePictureSelection() = 0;
    // The theme page (UIThemePage), hidden and destroyed when it is registered.
    virtual void CloseThemePage() = 0;
    // UIPage.ShowPage<UIThemePage> with the theme record (a row of the catalogue's theme table) as
    // its page data and RunTimeDataPoster.lastThemeData.
    virtual void ShowThemePage(const nlohmann::json& theme) = 0;

    // The provided answer, else the stand-in.
    [[nodiscard]] static AchievementLibrary& Get();
};

class NoAchievementLibrary final : public AchievementLibrary {
public:
    [[nodiscard]] engine::Object* FruitionButton() override { return nullptr; }
    void SetFruitionRedDot(bool) override {}
    void RefreshFruitionRedDot() override {}
    void ShowTabBar() override {}
    void CheckCurType(bool) override {}
    void OnFruitionClicked(int) override {}
    void OnClickMainMenu() override {}
    void MoveToTargetType(int) override {}
    void ClosePictureSelection() override {}
    void CloseThemePage() override {}
    void ShowThemePage(const nlohmann::json&) override {}
};
