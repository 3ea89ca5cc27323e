#pragma once
// The kind of page on screen, as UIPage.GetCurrentPageType answers it. The report centre asks
// through this interface so its titles can be tested on a fixed page; in the game it is the page
// framework's answer (`UiCurrentPage`).

// Same names and values as the page framework's EUIPageType.
enum class ReportPageType {
    UIMainMenu = 0,
    UIMyWork = 1,
    UIPaint = 2,
    UITheme = 3,
    UIThemePage = 4,
    UIComplete = 5,
    UIAchievement = 6,
    UISettings = 7,
    UINew = 8
};

class CurrentPageSource {
public:
    virtual ~CurrentPageSource() = default;
    [[nodiscard]] virtual ReportPageType GetCurrentPageType() const = 0;

    // The running page framework's, or the stand-in.
    [[nodiscard]] static const CurrentPageSource& Get();
};

// The page framework's current page.
class UiCurrentPage final : public CurrentPageSource {
public:
    [[nodiscard]] ReportPageType GetCurrentPageType() const override;
};

class StandInCurrentPage final : public CurrentPageSource {
public:
    [[nodiscard]] ReportPageType GetCurrentPageType() const override { return ReportPageType::UIMainMenu; }
};
