#pragma once
// The main menu's pager of category pages: one list page per shown category, in the bar's order.
// It builds on the generic pager (drag-end paging past 200 units, offsets remembered by category
// key across rebuilds) and keeps in step with the category bar: a drag turn selects the bar's tab,
// and after a rebuild or a bar move the pager follows the bar's current tab.

#include "library/LibraryListPage.h"

#include "ui/HorPageController.h"

#include "core/CardVO.h"

#include <vector>

class TypeBarController;

class TypePageController final : public HorPageController {
public:
    engine::Handle<LibraryPageView> pageViewTemplate;
    engine::Handle<TypeBarController> bar;

    // One page per category, each from the category's current list (a copy).
    void CreateTypePage(const std::vector<CategoryPtr>& categories);
    // Rebinds every page on screen to its category's current list, keeping offsets.
    void RefreshCurrentList(const std::vector<CategoryPtr>& categories);
    void CleanData();
    // Follows the bar's current tab on the next frame, with a 0.1 s turn.
    void CheckMoveToTarget() { m_resync = true; }
    // The vertical scroll view of the current page's view, and the content it scrolls; null while
    // no view shows the current page.
    [[nodiscard]] ScrollRectNested* curPageScroller() const;
    [[nodiscard]] engine::RectTransform* Container() const;

    [[nodiscard]] static LeadingRow LeadingRowOf(const std::string& typeContent);

protected:
    void Awake() override;
    void Update() override;

private:
    void OnPageChanged(int index);
    void ResyncWithBar();

    bool m_resync = false;
};
