/*
 * Builds one pager page per category and keeps the current page in step with the bar's current
 * tab. Pages are addressed by position, so a category's place in the list, its page id and its tab
 * index have to agree. Control runs both ways: a page change selects the tab, while a resync
 * request sets a flag that the next Update consumes to turn the pager to the bar's tab.
 */
#include "library/TypePageController.h"

#include "library/LibraryNeighbours.h"
#include "library/TypeBarController.h"

#include "services/analytics/TrackingSources.h"

#include "data/GameDataManager.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"

#include "engine/core/Object.h"

namespace {

// A category with no id list still gets a page, an empty one, so later positions don't shift: with
// three categories and no list for the second, page 2 is still the third category.
std::vector<HorPageData> PagesOf(const std::vector<CategoryPtr>& categories, TypePageView* pageTemplate) {
    std::vector<HorPageData> pages;
    pages.reserve(categories.size());
    for (const CategoryPtr& category : categories) {
        CardIdListPtr ids = GameDataManager::Instance().GetCurCategoryCardIds(category->category);
        pages.push_back({category->category, ids ? *ids : std::vector<std::string>(), pageTemplate});
    }
    return pages;
}

}  // namespace

LeadingRow TypePageController::LeadingRowOf(const std::string& typeContent) {
    // The New category leads with the time-limited free cell while a free picture runs; the
    // featured category with the featured theme once the player has finished enough pictures.
    if (typeContent == GameDataManager::newTypeString && PictureAccess::Get().IsShowFree())
        return LeadingRow::TimeLimitFree;
    // The theme is tested before the count, so a missing theme gives no leading row however many
    // pictures are finished.
    if (typeContent == ConstantUtils::featureTypeStr && GameDataManager::Instance().featureThemeData &&
        CommonUtil::CheckCanFeatureThmInMM(TrackingSources::Get().CompletedHistoryCount()))
        return LeadingRow::FeatureTheme;
    return LeadingRow::None;
}

void TypePageController::Awake() {
    HorPageController::Awake();
    OnChangePageEvent.Subscribe(this, &TypePageController::OnPageChanged);
}

void TypePageController::CreateTypePage(const std::vector<CategoryPtr>& categories) {
    if (LibraryPageView* view = pageViewTemplate.Get())
        view->leadingRowOf = &TypePageController::LeadingRowOf;
    if (categories.empty()) return;
    InitData(PagesOf(categories, pageViewTemplate.Get()), true);
    HorPageController::CreateTypePage();
}

void TypePageController::RefreshCurrentList(const std::vector<CategoryPtr>& categories) {
    for (std::size_t i = 0; i < categories.size(); ++i) {
        std::shared_ptr<TypePageViewData> data = GetPageViewDataByID(static_cast<int>(i));
        // Position and name must both match. If the pages were built for A, B and the list now
        // reads B, A, neither page takes the other's pictures.
        if (!data || data->typeContent != categories[i]->category) continue;
        CardIdListPtr ids = GameDataManager::Instance().GetCurCategoryCardIds(categories[i]->category);
        data->picList = ids ? *ids : std::vector<std::string>();
    }
    // The views are rebound in a second pass, after the page data holds the new lists. The cast
    // also skips empty handles and views of another type.
    for (const auto& handle : CellList())
        if (auto* page = dynamic_cast<LibraryPageView*>(handle.Get())) page->InitDatas();
}

ScrollRectNested* TypePageController::curPageScroller() const {
    TypePageView* view = CurType() ? CurType() : GetPageViewByData(CurTypeData());
    return view ? view->GetObject()->GetComponent<ScrollRectNested>() : nullptr;
}

engine::RectTransform* TypePageController::Container() const {
    ScrollRectNested* list = curPageScroller();
    return list ? list->Content() : nullptr;
}

void TypePageController::CleanData() {
    // The pages stay where they are: the rebuild that follows places every page again.
}

void TypePageController::OnPageChanged(int index) {
    if (TypeBarController* tabs = bar.Get()) tabs->SetDefaultSelected(tabs->GetCellViewDataByIndex(index));
}

void TypePageController::Update() {
    // A turn names the page before its view is handed out: the view is taken up once it is.
    if (const auto current = CurTypeData(); current && !CurType()) SetDefaultSelected(current);
    if (!m_resync) return;
    // Lowered before the resync, so one request makes one attempt even when ResyncWithBar returns
    // early.
    m_resync = false;
    ResyncWithBar();
}

void TypePageController::ResyncWithBar() {
    TypeBarController* tabs = bar.Get();
    if (!tabs || !tabs->CurTypeData()) return;
    const int target = tabs->CurTypeData()->index;
    const std::shared_ptr<TypePageViewData> current = CurTypeData();
    // A target without a page is ignored, as is the page already current. With no current page the
    // turn goes ahead.
    if (!GetPageViewDataByID(target) || (current && current->id == target)) return;
    const float turn = hScrollerTweenTime;
    // The short time is in place just for this turn; the saved one, 0.3 s when set by the main
    // menu, is put back for later turns.
    hScrollerTweenTime = 0.1f;
    ChangePageByTypeBarOrDrag(target, nullptr);
    hScrollerTweenTime = turn;
}
