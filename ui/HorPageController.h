#pragma once
// A pager of full-width pages over a horizontal list scroller: each page is one list of the
// picture library (a type name and its ids) shown by its own page view. The pager owns the page
// data, the page view template per page, the selected page and a memory of each list's scroll
// offset by type name, which outlives InitData. It pages by drag through the paged scroll view on
// the same object and by the owner's tab bar.

#include "ui/ScrollViews.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scroller/Scroller.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The data of one page: its index, type name, ids and the list offset to restore.
class TypePageViewData {
public:
    int id = 0;
    std::string typeContent;
    std::vector<std::string> picList;
    float YOffset = 0.0f;
    // (type name, offset), raised when the page's list scrolls to a new offset.
    engine::Event<const std::string&, float> OnScrollPositionChanged;

    void SetScrollOffset(float offset) {
        if (offset == YOffset) return;
        YOffset = offset;
        OnScrollPositionChanged.Raise(typeContent, offset);
    }
};

// The library's page view: a list-scroller cell holding one vertical list. The library derives
// from it to fill its inner list; the pager only binds and releases it.
class TypePageView : public engine::CellView {
public:
    std::shared_ptr<TypePageViewData> thisData;

    virtual void SetData(std::shared_ptr<TypePageViewData> data) { thisData = std::move(data); }
    // Releases the rows of the inner list.
    virtual void RecyclePageView() {}
};

struct HorPageData {
    std::string type;
    std::vector<std::string> dataList;
    TypePageView* viewTemplate = nullptr;  // borrowed: lives in the owner's template
};

class HorPageController : public engine::Component, public engine::ScrollerDataSource {
public:
    HorPageController() = default;
    // Pages, selection and listeners belong to the original.
    HorPageController(const HorPageController& other)
        : engine::Component(other),
          hScroller(other.hScroller),
          hScrollerTweenType(other.hScrollerTweenType),
          hScrollerTweenTime(other.hScrollerTweenTime) {}

    engine::Handle<engine::Scroller> hScroller;
    engine::Ease hScrollerTweenType = engine::Ease::Linear;
    float hScrollerTweenTime = 0.0f;
    engine::Event<int> OnChangePageEvent;
    // The page reached by the last animated change; owners may set it before JumpToPage.
    int curIndex = 0;

    void InitData(const std::vector<HorPageData>& pageDataList, bool isUseCachePostion);
    void CreateTypePage();
    void JumpToPage(int index);
    void ChangePageByTypeBarOrDrag(int index, std::function<void()> action);
    void SetDefaultSelected(const std::shared_ptr<TypePageViewData>& data);
    [[nodiscard]] TypePageView* GetPageViewByData(const std::shared_ptr<TypePageViewData>& data) const;
    [[nodiscard]] std::shared_ptr<TypePageViewData> GetPageViewDataByID(int index) const;
    [[nodiscard]] TypePageView* CurType() const { return m_curType.Get(); }
    [[nodiscard]] std::shared_ptr<TypePageViewData> CurTypeData() const;
    [[nodiscard]] ScrollRectPage* Page() const { return m_page.Get(); }
    [[nodiscard]] int PageCount() const { return static_cast<int>(m_data.size()); }
    [[nodiscard]] const std::vector<engine::Handle<TypePageView>>& CellList() const { return m_cellList; }

    // The list scroller's data source.
    int GetNumberOfCells(engine::Scroller& scroller) override;
    float GetCellViewSize(engine::Scroller& scroller, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& scroller, int dataIndex, int cellIndex) override;
    void RecycleCellView(engine::CellView& cell);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnEndDrag(int target, std::function<void(bool)> answer);
    void UpdatePageFields();

    engine::Handle<ScrollRectPage> m_page;
    std::vector<engine::Handle<TypePageView>> m_cellList;
    std::vector<std::shared_ptr<TypePageViewData>> m_data;
    std::vector<engine::Handle<TypePageView>> m_viewTemplateList;
    std::map<std::string, float, std::less<>> m_typePositionDic;
    engine::Handle<TypePageView> m_curType;
    std::shared_ptr<TypePageViewData> m_curTypeData;
};

// A horizontal pager on `object`: a paged scroll view whose child "Container" holds the pages (made
// when the object has none), clipped to the object. Answers the pager component it added.
void PreparePagerObject(engine::Object& object);
template <typename Pager>
Pager& MakePager(engine::Object& object) {
    PreparePagerObject(object);
    return object.AddComponent<Pager>();
}
