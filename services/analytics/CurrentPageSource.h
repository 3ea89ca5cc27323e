#pragma once
// The kind of page on screen, as UIPage.GetCurrentPageType answers it. The report centre asks
// through this interface so its titles can be tested on a fixed page; in the game it is the page
// framework's answer (`UiCurrentPage`).

#include "ui/UIPage.h"

class CurrentPageSource {
public:
    virtual ~CurrentPageSource() = default;
    [[nodiscard]] virtual EUIPageType GetCurrentPageType() const = 0;

    // The running page framework's, or the stand-in.
    [[nodiscard]] static const CurrentPageSource& Get();
};

// The page framework's current page.
class UiCurrentPage final : public CurrentPageSource {
public:
    [[nodiscard]] EUIPageType GetCurrentPageType() const override;
};

class StandInCurrentPage final : public CurrentPageSource {
public:
    [[nodiscard]] EUIPageType GetCurrentPageType() const override { return EUIPageType::UIMainMenu; }
};
