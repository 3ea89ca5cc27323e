#pragma once
// A recycling list over a scroll view: a data source gives the number of cells, each cell's size
// along the scroll axis and a cell view for an index; only the cells in view are alive, and the
// ones that leave are parked under "Recycled Cells" (reparented, not deactivated) for reuse by
// template. Positions are layout units from the top (vertical) or the left (horizontal).

#include "engine/tween/Ease.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scroller;

// The base of every cell; `cellIdentifier` names the template it was made from.
class CellView : public Component {
public:
    std::string cellIdentifier;
    int dataIndex = -1;
    int cellIndex = -1;
    bool active = false;

    // "Refresh active cell views" calls it on every live cell.
    virtual void RefreshCellView() {}
};

class ScrollerDataSource {
public:
    virtual ~ScrollerDataSource() = default;
    virtual int GetNumberOfCells(Scroller& scroller) = 0;
    // Height for vertical lists, width for horizontal ones.
    virtual float GetCellViewSize(Scroller& scroller, int dataIndex) = 0;
    // Usually `scroller.GetCellView(template)`, then filled from the data.
    virtual CellView* GetCellView(Scroller& scroller, int dataIndex, int cellIndex) = 0;
};

enum class ScrollDirection { Vertical, Horizontal };
enum class LoopJumpDirection { Closest, Up, Down };

// Sits on the scroll view's object; the scroll view's content holds the cells.
class Scroller final : public Component {
public:
    Scroller() = default;
    Scroller(const Scroller& other);

    UiEvent<CellView&> cellViewWillRecycle;
    // (scroller, normalised position, scroll position)
    UiEvent<Scroller&, Vector2, float> scrollerScrolled;

    [[nodiscard]] ScrollerDataSource* Delegate() const { return m_delegate; }
    // Borrowed: the data source outlives its use or is replaced first.
    void SetDelegate(ScrollerDataSource* source) { m_delegate = source; }
    [[nodiscard]] ScrollDirection GetScrollDirection() const { return m_direction; }
    void SetScrollDirection(ScrollDirection direction);
    [[nodiscard]] float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    // Before the first and after the last cell (top/bottom or left/right).
    void SetPadding(float start, float end) {
        m_paddingStart = start;
        m_paddingEnd = end;
    }
    [[nodiscard]] bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    // A cell view made from this template: a recycled one when there is one, else a new copy.
    CellView* GetCellView(const CellView& cellTemplate);

    // Rebuilds the list, every live cell recycled first; 0 shows the start, 1 the end.
    void ReloadData(float scrollPositionFactor = 0.0f);
    void ReloadDataKeepingPosition();
    void RefreshActiveCellViews();

    [[nodiscard]] float ScrollPosition() const;
    void SetScrollPosition(float position);
    // The largest scroll position (content minus viewport, never negative).
    [[nodiscard]] float ScrollSize() const;
    [[nodiscard]] float ViewSize() const;

    // Scrolls so that the cell's point at `cellOffset` (0 its start, 1 its end) sits at
    // `scrollerOffset` of the view; with `useSpacing` the spacing before the cell counts as part of
    // it. A tween time of 0 or less jumps at once; the callback runs when it arrives. In loop mode
    // an index one past the end is valid and the closest way round is taken.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f,
                         bool useSpacing = true, float tweenTime = 0.0f, Ease ease = Ease::Linear,
                         std::function<void()> jumpComplete = nullptr,
                         LoopJumpDirection direction = LoopJumpDirection::Closest);

    [[nodiscard]] ScrollRect* GetScrollRect() const;
    [[nodiscard]] Vector2 Velocity() const;
    [[nodiscard]] int NumberOfCells() const { return m_dataCount; }
    [[nodiscard]] const std::vector<Handle<CellView>>& ActiveCellViews() const { return m_active; }
    [[nodiscard]] std::size_t RecycledCount() const { return m_recycled.size(); }
    [[nodiscard]] Object* RecycledCellsHolder() const { return m_holder.Get(); }
    // Start offset of a cell index along the axis.
    [[nodiscard]] float CellOffset(int cellIndex) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Setup();
    // Recycles every live cell and measures the data again; the position is set by the caller.
    void Rebuild();
    void Scrolled();
    void RefreshVisible();
    void Recycle(CellView& cell);
    void RecycleAll();
    void Place(CellView& cell);
    void SetContentSize();
    [[nodiscard]] int FirstVisible(float position) const;
    [[nodiscard]] float ClampPosition(float position) const;

    ScrollerDataSource* m_delegate = nullptr;
    ScrollDirection m_direction = ScrollDirection::Vertical;
    float m_spacing = 0.0f;
    float m_paddingStart = 0.0f;
    float m_paddingEnd = 0.0f;
    bool m_loop = false;

    int m_dataCount = 0;
    std::vector<float> m_sizes;    // per cell index (three copies of the data in loop mode)
    std::vector<float> m_offsets;  // start of each cell index
    float m_totalSize = 0.0f;
    std::vector<Handle<CellView>> m_active;  // by cell index
    std::vector<Handle<CellView>> m_recycled;
    std::vector<Handle<CellView>> m_kept;  // RefreshVisible's room for the cells that stay
    Handle<Object> m_holder;
    Handle<ScrollRect> m_scrollRect;
    bool m_refreshing = false;
    bool m_ready = false;
};

// Makes "Scroller" (scrollDirection "Vertical"/"Horizontal", spacing, padding [start, end], loop)
// available to templates.
void RegisterScrollerTypes();

}  // namespace engine
