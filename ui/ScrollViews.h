#pragma once
// The library's scroll views: refinements of the toolkit's scroll view that override only its drag
// events. A faster vertical fling, paging by drag distance, a nested list that hands cross-axis
// drags to the pager around it, and the flags picture cards read to ignore taps during a drag.
// Scrolling, inertia and elasticity stay the toolkit's.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <vector>

enum class SliderDir { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

// Paging target after a drag of d = firstX − secondX pixels (positive: the finger moved left) from
// page `current` of `count`. A short drag stays, except at either end, where it names the page
// beyond the end (−1 or `count`); the handler decides what that means.
[[nodiscard]] int PagingTarget(float d, int current, int count, float threshold);

class ScrollRectCustom : public engine::ScrollRect {
public:
    float velocityRatio_Ver = 2.6f;

    void OnEndDrag(const engine::PointerEventData& eventData) override;
};

// Remembers the pointer x at drag start and at the latest step.
class ScrollRectReEx : public ScrollRectCustom {
public:
    float firstX = 0.0f;
    float secondX = 0.0f;
    [[nodiscard]] bool IsParentEvent() const { return m_isParentEvent; }
    void SetIsParentEvent(bool value) { m_isParentEvent = value; }

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;

private:
    bool m_isParentEvent = false;
};

// The pager's scroll view: at drag end it asks its listener to go to the target page; the
// listener answers false when no page has that index, and the drag then ends as a plain one.
class ScrollRectPage : public ScrollRectReEx {
public:
    ScrollRectPage() = default;
    // Listeners belong to the original.
    ScrollRectPage(const ScrollRectPage& other)
        : ScrollRectReEx(other),
          Threshold(other.Threshold),
          curTypeId(other.curTypeId),
          typeCount(other.typeCount) {}

    float Threshold = 200.0f;
    int curTypeId = 0;
    int typeCount = 0;
    SliderDir sliderDir = SliderDir::None;
    engine::Event<int, std::function<void(bool)>> endDragEvent;

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;
};

// What the banner scroll view asks of the carousel it sits in (the library's banner controller).
class BannerCarousel {
public:
    virtual ~BannerCarousel() = default;
    // Moving is enabled and the carousel is not paused.
    [[nodiscard]] virtual bool TopbannerCanMove() const = 0;
    [[nodiscard]] virtual int CurIndex() const = 0;
    [[nodiscard]] virtual int BannerCount() const = 0;
    // −1 wraps to the last banner and the count to the first.
    virtual void ChangeDataAndView(int index, std::function<void()> action) = 0;
};

class ScrollRectTopBanner : public ScrollRectReEx {
public:
    float Threshold = 50.0f;
    // Borrowed; without one the carousel counts as unable to move.
    BannerCarousel* carousel = nullptr;

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

private:
    [[nodiscard]] bool CanMove() const { return carousel && carousel->TopbannerCanMove(); }
};

// The offset the category pages share: negative until a page's nested list sets it to half of
// its own height.
struct LibraryPagerOffset {
    static inline float childOffsetY = -1.0f;
};
inline const bool kLibraryPagerOffsetReset = engine::RegisterProcessReset(
    engine::ResetStage::Values, [] { LibraryPagerOffset::childOffsetY = -1.0f; });

// A vertical list page inside a horizontal pager. A drag across its own axis goes to every
// ancestor's handlers (the pager); `sliderDir` and the decaying `offset` drive the header that
// collapses with the vertical drag.
class ScrollRectNested : public ScrollRectCustom {
public:
    static constexpr int kNoFinger = -9;

    SliderDir sliderDir = SliderDir::None;
    float offset = 0.0f;
    [[nodiscard]] bool scrollRectEvent() const { return m_fingerID != kNoFinger; }
    [[nodiscard]] bool routeToParent() const { return m_routeToParent; }
    [[nodiscard]] ScrollRectReEx* srre() const { return m_srre.Get(); }
    [[nodiscard]] engine::CellView* cellView() const { return m_cellView.Get(); }
    [[nodiscard]] engine::Object* pageContainer() const { return m_pageContainer.Get(); }

    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    engine::Task<> DecayOffset();

    engine::Handle<ScrollRectReEx> m_srre;
    engine::Handle<engine::CellView> m_cellView;
    engine::Handle<engine::Object> m_pageContainer;
    engine::TaskHandle m_decay;
    bool m_routeToParent = false;
    int m_fingerID = kNoFinger;
};

// Knows the finger that drags it, for cards that ignore taps while their list moves.
class BaseScrollRect : public ScrollRectCustom {
public:
    [[nodiscard]] bool IsMove() const { return m_fingerID != ScrollRectNested::kNoFinger; }

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

private:
    int m_fingerID = ScrollRectNested::kNoFinger;
};

// The toolkit's scroll view unchanged, with a drag handler slot nothing raises.
class ScrollRectCT : public engine::ScrollRect {
public:
    std::function<void(engine::Vector2)> OnDragEvent;
};

// A base for list controllers: the list scroller's data source over a list of objects.
class BaseScrollController : public engine::ScrollerDataSource {
public:
    virtual void InitDatas() {}
    virtual void RecycleCellView(engine::CellView& cell) { (void)cell; }
    virtual void LoadData(const void* data) { (void)data; }

    engine::CellView* GetCellView(engine::Scroller&, int, int) override { return nullptr; }
    float GetCellViewSize(engine::Scroller&, int) override { return 0.0f; }
    int GetNumberOfCells(engine::Scroller&) override { return m_data ? static_cast<int>(m_data->size()) : 0; }

protected:
    std::vector<const void*>* m_data = nullptr;  // absent until a subclass loads its list
    engine::Handle<engine::Scroller> scroller;
};

// An empty base record for data rows.
struct BaseStruct {
    virtual ~BaseStruct() = default;
};

// A cell of the looping list; it answers the per-cell index message and changes nothing.
class ScrollIndexCallBack : public engine::Component {
public:
    engine::Handle<engine::UiImage> load;
    void ScrollCellIndex(int idx) { (void)idx; }
};
