// The recycling list scroller.

#include "engine/scroller/Scroller.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Three copies leave a full copy of the data on both sides of the middle one, so the view can run
// past either end before Scrolled shifts it back.
constexpr int kLoopCopies = 3;
}

// Copies the settings only. The delegate, event listeners, cell lists, handles and m_ready start
// at their defaults, so the copy runs its own Setup against its own scroll view and needs its own
// SetDelegate call.
Scroller::Scroller(const Scroller& other)
    : Component(other),
      m_direction(other.m_direction),
      m_spacing(other.m_spacing),
      m_paddingStart(other.m_paddingStart),
      m_paddingEnd(other.m_paddingEnd),
      m_loop(other.m_loop) {}

void Scroller::Awake() { Setup(); }

void Scroller::OnDestroy() {
    // The listener captures `this`, so it must be gone before the scroller is. The pointer passed
    // as owner in Setup is the key for removing it.
    if (ScrollRect* scroll = m_scrollRect.Get()) scroll->onValueChanged.RemoveListener(this);
}

// Runs from Awake and again from Rebuild, so a reload that comes before Awake also works. m_ready
// makes later calls return at once; when the scroll view is missing it stays false, and the next
// call tries again.
void Scroller::Setup() {
    if (m_ready || !GetObject()) return;
    auto* scroll = GetObject()->GetComponent<ScrollRect>();
    if (!scroll) {
        Log::EngineError("Scroller on \"{}\" needs a scroll view on the same object", GetObject()->Name());
        return;
    }
    m_scrollRect = Handle<ScrollRect>(scroll);
    scroll->onValueChanged.AddListener([this](Vector2) { Scrolled(); }, this);
    Object& holder = CreateUiObject(*GetWorld(), "Recycled Cells", GetObject());
    // Parked cells stay active (their tasks run) but neither draw nor take the pointer.
    auto& group = holder.AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    m_holder = Handle<Object>(&holder);
    m_ready = true;
    // A direction chosen before this point was only stored, because there was no scroll view to
    // apply it to. It is applied now that m_scrollRect is set.
    SetScrollDirection(m_direction);
}

// Anchors the content to the edge where the list starts and stretches it across the other axis.
// ScrollPosition, SetContentSize and Place rely on this layout. Cells already placed and the
// measured sizes are not touched; a reload lays them out for the new axis.
void Scroller::SetScrollDirection(ScrollDirection direction) {
    m_direction = direction;
    ScrollRect* scroll = GetScrollRect();
    if (!scroll) return;
    scroll->SetVertical(direction == ScrollDirection::Vertical);
    scroll->SetHorizontal(direction == ScrollDirection::Horizontal);
    if (RectTransform* content = scroll->Content()) {
        if (direction == ScrollDirection::Vertical) {
            content->SetAnchorMin({0, 1});
            content->SetAnchorMax({1, 1});
            content->SetPivot({0.5f, 1});
        } else {
            content->SetAnchorMin({0, 0});
            content->SetAnchorMax({0, 1});
            content->SetPivot({0, 0.5f});
        }
    }
}

ScrollRect* Scroller::GetScrollRect() const { return m_scrollRect.Get(); }

Vector2 Scroller::Velocity() const {
    const ScrollRect* scroll = GetScrollRect();
    return scroll ? scroll->Velocity() : Vector2{};
}

float Scroller::ViewSize() const {
    const ScrollRect* scroll = GetScrollRect();
    if (!scroll || !scroll->Viewport()) return 0.0f;
    const Rect view = scroll->Viewport()->GetRect();
    return m_direction == ScrollDirection::Vertical ? view.height : view.width;
}

float Scroller::ScrollSize() const { return std::max(0.0f, m_totalSize - ViewSize()); }

float Scroller::ScrollPosition() const {
    const ScrollRect* scroll = GetScrollRect();
    if (!scroll || !scroll->Content()) return 0.0f;
    const Vector2 anchored = scroll->Content()->AnchoredPosition();
    // Scrolling down moves top-anchored content up, so y grows with the position. Scrolling right
    // moves the content left, so x is negative: x = -120 is position 120.
    return m_direction == ScrollDirection::Vertical ? anchored.y : -anchored.x;
}

float Scroller::ClampPosition(float position) const { return std::clamp(position, 0.0f, ScrollSize()); }

// Out-of-range positions are clamped, and the cross-axis coordinate is kept. Ends in Scrolled, so
// the visible cells are updated and scrollerScrolled fires, unless a refresh is already running.
void Scroller::SetScrollPosition(float position) {
    ScrollRect* scroll = GetScrollRect();
    if (!scroll || !scroll->Content()) return;
    position = ClampPosition(position);
    RectTransform& content = *scroll->Content();
    const Vector2 anchored = content.AnchoredPosition();
    content.SetAnchoredPosition(m_direction == ScrollDirection::Vertical ? Vector2{anchored.x, position}
                                                                         : Vector2{-position, anchored.y});
    Scrolled();
}

// Gives 0 for an index outside the list, which a caller cannot tell from a real offset of 0.
float Scroller::CellOffset(int cellIndex) const {
    if (cellIndex < 0 || cellIndex >= static_cast<int>(m_offsets.size())) return 0.0f;
    return m_offsets[static_cast<std::size_t>(cellIndex)];
}

// Searches the parked cells for a matching identifier before copying the template. A reused cell
// still carries its previous contents, so the data source has to fill it again. Gives null when
// there is no template object or content, or when the copy has no CellView.
CellView* Scroller::GetCellView(const CellView& cellTemplate) {
    const std::string& id = cellTemplate.cellIdentifier.empty() && cellTemplate.GetObject()
                                ? cellTemplate.GetObject()->Name()
                                : cellTemplate.cellIdentifier;
    for (auto it = m_recycled.begin(); it != m_recycled.end(); ++it) {
        CellView* cell = it->Get();
        if (cell && cell->cellIdentifier == id) {
            m_recycled.erase(it);
            return cell;
        }
    }
    // Reached only when nothing could be reused; drops handles to cells that were destroyed while
    // parked.
    std::erase_if(m_recycled, [](const Handle<CellView>& h) { return !h; });
    if (!cellTemplate.GetObject() || !GetScrollRect() || !GetScrollRect()->Content()) return nullptr;
    Object& copy =
        GetWorld()->Instantiate(*cellTemplate.GetObject(), GetScrollRect()->Content()->GetObject());
    copy.SetActive(true);
    auto* cell = copy.GetComponent<CellView>();
    // Stores the name used as fallback too. If the copy kept an empty identifier, it would never
    // match in a later search.
    if (cell) cell->cellIdentifier = id;
    return cell;
}

// Does not take the cell out of m_active; RecycleAll and RefreshVisible do that themselves.
void Scroller::Recycle(CellView& cell) {
    // Listeners run before the reset, so they can still read the cell's dataIndex and cellIndex.
    cellViewWillRecycle.Invoke(cell);
    cell.active = false;
    cell.dataIndex = -1;
    cell.cellIndex = -1;
    if (Object* holder = m_holder.Get()) cell.GetObject()->SetParent(holder, KeepPlacement::Local);
    m_recycled.emplace_back(&cell);
}

void Scroller::RecycleAll() {
    // Walks a copy of the list, because listeners called by Recycle could change m_active during
    // the loop.
    for (const Handle<CellView>& handle : std::vector<Handle<CellView>>(m_active))
        if (CellView* cell = handle.Get()) Recycle(*cell);
    m_active.clear();
}

// The zero on the cross axis means "as wide as the parent", given the stretched anchors from
// SetScrollDirection.
void Scroller::SetContentSize() {
    ScrollRect* scroll = GetScrollRect();
    if (!scroll || !scroll->Content()) return;
    RectTransform& content = *scroll->Content();
    if (m_direction == ScrollDirection::Vertical)
        content.SetSizeDelta({0, m_totalSize});
    else
        content.SetSizeDelta({m_totalSize, 0});
}

void Scroller::ReloadData(float scrollPositionFactor) {
    Rebuild();
    float target = Clamp01(scrollPositionFactor) * ScrollSize();
    // In loop mode the factor spans the middle copy. With 10 cells of 50 and no spacing or
    // padding, that copy runs from 500 to 1000, so 0 gives 500 and 0.5 gives 750.
    if (m_loop && m_dataCount > 0)
        target = CellOffset(m_dataCount) +
                 Clamp01(scrollPositionFactor) * (CellOffset(2 * m_dataCount) - CellOffset(m_dataCount));
    SetScrollPosition(target);
    RefreshVisible();
}

void Scroller::ReloadDataKeepingPosition() {
    // Read before Rebuild changes the content size. If the list got shorter, SetScrollPosition
    // clamps the old position to the new end.
    const float keep = ScrollPosition();
    Rebuild();
    SetScrollPosition(keep);
    RefreshVisible();
}

// Cells are recycled first, since their indexes refer to the old sizes. Without a delegate, or
// with a count of zero or less, the list is empty and the loop body never uses the delegate or
// divides by m_dataCount.
void Scroller::Rebuild() {
    Setup();
    RecycleAll();
    m_dataCount = m_delegate ? std::max(0, m_delegate->GetNumberOfCells(*this)) : 0;
    const int copies = m_loop && m_dataCount > 0 ? kLoopCopies : 1;
    const int cells = m_dataCount * copies;
    m_sizes.assign(static_cast<std::size_t>(cells), 0.0f);
    m_offsets.assign(static_cast<std::size_t>(cells), 0.0f);
    float position = m_paddingStart;
    for (int i = 0; i < cells; ++i) {
        const float size = std::max(0.0f, m_delegate->GetCellViewSize(*this, i % m_dataCount));
        m_sizes[static_cast<std::size_t>(i)] = size;
        m_offsets[static_cast<std::size_t>(i)] = position;
        // Spacing goes between cells, not after the last one. With start padding 10, three cells
        // of 50 and spacing 5, the offsets are 10, 65 and 120, and position ends at 170 before the
        // end padding. In loop mode the joints between copies get spacing too, so the copies are
        // evenly spaced.
        position += size + (i + 1 < cells ? m_spacing : 0.0f);
    }
    m_totalSize = position + m_paddingEnd;
    SetContentSize();
    if (ScrollRect* scroll = GetScrollRect()) scroll->StopMovement();
}

void Scroller::RefreshActiveCellViews() {
    for (const Handle<CellView>& handle : std::vector<Handle<CellView>>(m_active))
        if (CellView* cell = handle.Get()) cell->RefreshCellView();
}

// The binary search needs ascending offsets, which Rebuild ensures as long as spacing does not
// pull a cell before its predecessor. With offsets 10, 65 and 120, position 70 gives 1; a position
// inside the start padding gives 0, and so does an empty list.
int Scroller::FirstVisible(float position) const {
    // The last cell starting at or before the position.
    const auto it = std::upper_bound(m_offsets.begin(), m_offsets.end(), position);
    return std::max(0, static_cast<int>(it - m_offsets.begin()) - 1);
}

void Scroller::Scrolled() {
    // Moving or creating cells during a refresh may report a scroll again; such nested calls
    // neither refresh nor fire the event.
    if (m_refreshing) return;
    if (m_loop && m_dataCount > 0) {
        // Keep the view inside the middle copy; the shift is invisible.
        const float section = CellOffset(m_dataCount) - CellOffset(0);
        const float position = ScrollPosition();
        float shift = 0.0f;
        if (position < CellOffset(m_dataCount) - section * 0.5f)
            shift = section;
        else if (position > CellOffset(2 * m_dataCount) - section * 0.5f)
            shift = -section;
        if (shift != 0.0f && section > 0)
            if (ScrollRect* scroll = GetScrollRect())
                scroll->ShiftContent(m_direction == ScrollDirection::Vertical ? Vector2{0, shift}
                                                                              : Vector2{-shift, 0});
    }
    RefreshVisible();
    if (ScrollRect* scroll = GetScrollRect())
        scrollerScrolled.Invoke(*this, scroll->NormalizedPosition(), ScrollPosition());
}

// cellIndex must already be set and in range, because m_sizes is indexed directly. The anchors
// match those of the content, so the vertical offset is negated: y points up while the list runs
// down.
void Scroller::Place(CellView& cell) {
    RectTransform& rect = GetRectTransform(*cell.GetObject());
    const float offset = CellOffset(cell.cellIndex), size = m_sizes[static_cast<std::size_t>(cell.cellIndex)];
    if (m_direction == ScrollDirection::Vertical) {
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({0, size});
        rect.SetAnchoredPosition({0, -offset});
    } else {
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 1});
        rect.SetPivot({0, 0.5f});
        rect.SetSizeDelta({size, 0});
        rect.SetAnchoredPosition({offset, 0});
    }
}

// Brings m_active in line with the current position: finds the index range in view, recycles cells
// outside it, then asks the delegate for the missing ones. Cells that stay are not refilled or
// placed again.
void Scroller::RefreshVisible() {
    if (m_refreshing || !m_delegate || !GetScrollRect() || !GetScrollRect()->Content()) return;
    m_refreshing = true;
    const int cells = static_cast<int>(m_offsets.size());
    // An empty range, so with no cells everything active is recycled and nothing is requested.
    int first = 0, last = -1;
    if (cells > 0) {
        const float position = ScrollPosition(), view = ViewSize();
        first = FirstVisible(position);
        last = FirstVisible(position + view);
        // A cell that ends exactly at the top edge is out of view.
        if (first < cells && CellOffset(first) + m_sizes[static_cast<std::size_t>(first)] <= position &&
            first < last)
            ++first;
        last = std::min(last, cells - 1);
    }
    // Recycle what left the range before asking for new cells, so copies are reused.
    std::vector<Handle<CellView>>& kept = m_kept;
    kept.clear();
    for (const Handle<CellView>& handle : m_active) {
        CellView* cell = handle.Get();
        if (!cell) continue;
        if (cell->cellIndex < first || cell->cellIndex > last)
            Recycle(*cell);
        else
            kept.push_back(handle);
    }
    // Swapped, not moved: both lists keep their room for the next frame.
    std::swap(m_active, kept);
    Object* container = GetScrollRect()->Content()->GetObject();
    for (int index = first; index <= last; ++index) {
        const bool present =
            std::any_of(m_active.begin(), m_active.end(),
                        [index](const Handle<CellView>& h) { return h && h->cellIndex == index; });
        if (present) continue;
        // Maps a copy back to its data: with 10 items, cell index 12 shows data index 2.
        const int dataIndex = m_dataCount > 0 ? index % m_dataCount : index;
        CellView* cell = m_delegate->GetCellView(*this, dataIndex, index);
        // The delegate may decline with null; the index then stays empty and is asked for again on
        // the next refresh.
        if (!cell) continue;
        cell->dataIndex = dataIndex;
        cell->cellIndex = index;
        cell->active = true;
        // A reused cell still sits under the transparent holder and has to move back under the
        // content to be seen. A fresh copy is already there.
        if (cell->GetObject()->Parent() != container)
            cell->GetObject()->SetParent(container, KeepPlacement::Local);
        Place(*cell);
        m_active.emplace_back(cell);
    }
    // New cells were appended at the end, but scrolling back adds lower indexes, so the order has
    // to be restored.
    std::sort(m_active.begin(), m_active.end(), [](const Handle<CellView>& a, const Handle<CellView>& b) {
        return a->cellIndex < b->cellIndex;
    });
    // Children in list order, so that sibling order matches the data.
    for (const Handle<CellView>& handle : m_active) handle->GetObject()->GetTransform().SetAsLastSibling();
    m_refreshing = false;
}

// Turns the index into a scroll position, then sets it at once or tweens to it. With an empty list
// the callback still runs, so callers waiting for it are not left hanging.
void Scroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                               float tweenTime, Ease ease, std::function<void()> jumpComplete,
                               LoopJumpDirection direction) {
    if (m_offsets.empty()) {
        if (jumpComplete) jumpComplete();
        return;
    }
    int cellIndex = std::clamp(dataIndex, 0, static_cast<int>(m_offsets.size()) - 1);
    if (m_loop && m_dataCount > 0) {
        // The copy of the index the chosen way round from where the view is now.
        const int base = ((dataIndex % m_dataCount) + m_dataCount) % m_dataCount;
        const float now = ScrollPosition();
        int best = -1;
        for (int copy = 0; copy < kLoopCopies; ++copy) {
            const int candidate = base + copy * m_dataCount;
            const float delta = CellOffset(candidate) - now;
            if (direction == LoopJumpDirection::Up && delta > 0.0f) continue;
            if (direction == LoopJumpDirection::Down && delta < 0.0f) continue;
            // With 10 cells of 50 and the view at 600, data index 0 starts at 0, 500 and 1000.
            // Closest and Up take 500, Down takes 1000. On a tie the earlier copy wins.
            if (best < 0 || std::fabs(delta) < std::fabs(CellOffset(best) - now)) best = candidate;
        }
        // If no copy lies in the requested direction, the middle one is used.
        cellIndex = best >= 0 ? best : base + m_dataCount;
    }
    const std::size_t i = static_cast<std::size_t>(cellIndex);
    // The first cell has padding before it, not spacing.
    const bool withSpacing = useSpacing && cellIndex > 0;
    const float start = m_offsets[i] - (withSpacing ? m_spacing : 0.0f);
    const float extent = m_sizes[i] + (withSpacing ? m_spacing : 0.0f);
    // For a cell at 65 with size 50 and spacing 5, start is 60 and extent 55. Centring it in a
    // view of 100 (both offsets 0.5) gives 60 + 27.5 - 50 = 37.5.
    float target = start + cellOffset * extent - scrollerOffset * ViewSize();
    if (!m_loop) target = ClampPosition(target);
    // Leftover scroll velocity or an earlier jump's tween would otherwise keep moving the content
    // against this jump.
    if (ScrollRect* scroll = GetScrollRect()) scroll->StopMovement();
    TweenManager::Current().KillTweensOf(static_cast<const Entity*>(this));
    if (tweenTime <= 0.0f) {
        SetScrollPosition(target);
        if (jumpComplete) jumpComplete();
        return;
    }
    TweenManager::Current()
        .To([this] { return ScrollPosition(); }, [this](float position) { SetScrollPosition(position); },
            target, tweenTime)
        .SetEase(ease)
        .SetTarget(this)
        .OnComplete(std::move(jumpComplete));
}

// Spacing, padding and loop are only stored by their setters and take effect at the next reload;
// the direction is applied to the scroll view straight away if it is known.
void RegisterScrollerTypes() {
    TypeRegistry::Instance()
        .Register<Scroller>("Scroller")
        .Property("spacing", &Scroller::SetSpacing)
        .Property("loop", &Scroller::SetLoop)
        .Custom("padding",
                [](Scroller& scroller, const Json& json, TemplateContext&) -> Status {
                    // Needs exactly two numbers: [10, 20] means 10 before the first cell and 20
                    // after the last.
                    Result<Vector2> padding = FromJson<Vector2>(json);
                    if (!padding) return padding.GetError();
                    scroller.SetPadding(padding->x, padding->y);
                    return {};
                })
        .Custom("scrollDirection", [](Scroller& scroller, const Json& json, TemplateContext&) -> Status {
            // The match is case-sensitive, and a value that is not a text falls through to the
            // error.
            if (json == "Vertical")
                scroller.SetScrollDirection(ScrollDirection::Vertical);
            else if (json == "Horizontal")
                scroller.SetScrollDirection(ScrollDirection::Horizontal);
            else
                return Error("expected \"Vertical\" or \"Horizontal\"");
            return {};
        });
}

}  // namespace engine
