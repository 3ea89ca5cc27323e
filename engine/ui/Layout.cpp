// Layout groups, layout elements and the content-size fitter.

#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Measures and places UI children. The LayoutUtility functions answer how small, how wide and how
// stretchy an object is by asking its layout element, its enabled layout group and its graphics,
// so nested groups are measured recursively. Each group turns those answers into positions and
// writes them to the child rects through SetChildAlongAxis, one axis at a time. Width is settled
// before height, because some heights depend on the width just set. The fitter uses the same
// measurements to resize its own rect instead of its children.
float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
float RectSize(const RectTransform& rect, int axis) {
    const Rect r = rect.GetRect();
    return axis == 0 ? r.width : r.height;
}
}  // namespace

// ---- layout utility ----

namespace LayoutUtility {

namespace {
// A disabled element counts as no element, so its values stop overriding the group and graphics.
const LayoutElement* ElementOf(const Object& object) {
    auto* element = object.GetComponent<LayoutElement>();
    return element && element->Enabled() ? element : nullptr;
}
// Walks the components in order and returns the first enabled group; a disabled group ahead of it
// is passed over.
const LayoutGroup* GroupOf(const Object& object) {
    for (const auto& component : object.Components())
        if (auto* group = dynamic_cast<const LayoutGroup*>(component.get()); group && group->Enabled())
            return group;
    return nullptr;
}
}  // namespace

// A negative element value means unset and falls through to the group, while zero is a real
// override. Graphics add nothing to the minimum.
float GetMinSize(const Object& object, int axis) {
    if (const LayoutElement* element = ElementOf(object)) {
        const float value = axis == 0 ? element->minWidth : element->minHeight;
        if (value >= 0) return value;
    }
    if (const LayoutGroup* group = GroupOf(object)) return group->MinSize(axis);
    return 0.0f;
}

// The result is never below GetMinSize, which LayOutAxis relies on when it uses minimum and
// preferred as clamp limits. With a minimum of 50 and an element preferring 30, the answer is 50.
float GetPreferredSize(const Object& object, int axis) {
    const float min = GetMinSize(object, axis);
    if (const LayoutElement* element = ElementOf(object)) {
        const float value = axis == 0 ? element->preferredWidth : element->preferredHeight;
        if (value >= 0) return std::max(min, value);
    }
    // With no element value, the largest wish wins: the group and every enabled graphic compete,
    // they are not added up.
    float preferred = 0.0f;
    if (const LayoutGroup* group = GroupOf(object))
        preferred = std::max(preferred, group->PreferredSize(axis));
    object.ForEachComponent<Graphic>([&preferred, axis](Graphic& graphic) {
        if (graphic.Enabled()) preferred = std::max(preferred, AxisOf(graphic.PreferredSize(), axis));
    });
    return std::max(min, preferred);
}

float GetFlexibleSize(const Object& object, int axis) {
    if (const LayoutElement* element = ElementOf(object)) {
        const float value = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        // An explicit zero also returns here, so an element can stop its object from stretching
        // even when its inner group is flexible.
        if (value >= 0) return value;
    }
    if (const LayoutGroup* group = GroupOf(object)) return group->FlexibleSize(axis);
    return 0.0f;
}

}  // namespace LayoutUtility

// ---- layout group ----

void LayoutGroup::RectChildren(std::vector<RectTransform*>& children) const {
    // Refills the caller's vector so its storage can be reused between passes. The raw pointers
    // are not owned and are good only while the children exist.
    children.clear();
    ForEachRectChild([&children](RectTransform& rect) { children.push_back(&rect); });
}

// Returns null for a child that layout must skip: inactive, without a rect, or told to be ignored
// by an enabled element. A disabled element's ignoreLayout has no effect.
RectTransform* LayoutGroup::TakesPart(Object& child) {
    if (!child.ActiveSelf()) return nullptr;
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect) return nullptr;
    if (auto* element = child.GetComponent<LayoutElement>();
        element && element->Enabled() && element->ignoreLayout)
        return nullptr;
    return rect;
}

// Folds child ids, their order, their active flags and the group's own size into one number, so
// comparing two results shows whether these inputs changed. Child sizes and element values are not
// mixed in, so a change there leaves the number as it was.
std::uint64_t LayoutGroup::ChildSignature() const {
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    if (!GetObject()) return 0;
    for (Transform* child : GetObject()->GetTransform().Children()) {
        mix(static_cast<std::uint64_t>(child->GetObject().InstanceId()));
        mix(child->GetObject().ActiveSelf() ? 1 : 2);
    }
    const Rect own = GetRectTransform(*GetObject()).GetRect();
    // Rounding to 1/64 of a unit keeps tiny float noise from changing the hash: 100.0 and 100.005
    // both give 6400.
    mix(static_cast<std::uint64_t>(std::lround(own.width * 64.0f)));
    mix(static_cast<std::uint64_t>(std::lround(own.height * 64.0f)));
    return hash;
}

// The alignment value is read as a cell in a 3 by 3 table, row by row, giving 0, 0.5 or 1 per
// axis. Value 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down. Reordering the enum
// would break this.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int value = static_cast<int>(m_alignment);
    return axis == 0 ? (value % 3) * 0.5f : (value / 3) * 0.5f;
}

// Takes the content size without padding and adds the padding itself. A 200 wide group with 10 on
// each side and 100 of content has a surplus of 80, so centred content starts at 10 + 40 = 50. If
// content is too large the surplus is negative, and any alignment but the first shifts the start
// back by its share of the overflow.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    const float available = RectSize(GetRectTransform(*GetObject()), axis);
    const float surplus = available - required;
    return (axis == 0 ? m_padding.left : m_padding.top) + surplus * AlignmentOnAxis(axis);
}

// Here pos runs from the group's left or top edge inwards, so larger values move down on the
// vertical axis. Without a size the child keeps its current one and is only moved.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos,
                                    std::optional<float> size) const {
    Vector2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
    // Anchored to the group's top-left corner on that axis.
    SetAxis(anchorMin, axis, axis == 0 ? 0.0f : 1.0f);
    SetAxis(anchorMax, axis, axis == 0 ? 0.0f : 1.0f);
    child.SetAnchorMin(anchorMin);
    child.SetAnchorMax(anchorMax);
    // Read after the anchors are changed, since collapsing stretched anchors can alter the size
    // the rect reports.
    float childSize = RectSize(child, axis);
    if (size) {
        Vector2 delta = child.SizeDelta();
        SetAxis(delta, axis, *size);
        child.SetSizeDelta(delta);
        childSize = *size;
    }
    Vector2 anchored = child.AnchoredPosition();
    const Vector2 pivot = child.Pivot();
    // Converts an edge position to a pivot position, negating the vertical one because y points
    // up. With pos 10, size 40 and a pivot of 0.5, x becomes 30 and y becomes -30.
    SetAxis(anchored, axis, axis == 0 ? pos + childSize * pivot.x : -pos - childSize * (1.0f - pivot.y));
    child.SetAnchoredPosition(anchored);
}

// ---- horizontal / vertical ----

void HorizontalOrVerticalLayoutGroup::Sizes(int axis, float& min, float& preferred, float& flexible) const {
    const float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    // True when this axis is the one children are stacked on: vertical for a vertical group,
    // horizontal for a horizontal one.
    const bool alongMain = (axis == 1) == m_vertical;
    min = preferred = padding;
    flexible = 0.0f;
    bool any = false;
    // Along the stacking axis sizes add up; across it the largest child decides. Three children of
    // minimum 50 with spacing 10 and padding 20 give 20 + 3 * 60 - 10 = 190 along, but 70 across.
    ForEachRectChild([&](RectTransform& child) {
        any = true;
        float childMin, childPreferred, childFlexible;
        if (m_control[axis]) {
            childMin = LayoutUtility::GetMinSize(*child.GetObject(), axis);
            childPreferred = LayoutUtility::GetPreferredSize(*child.GetObject(), axis);
            childFlexible = LayoutUtility::GetFlexibleSize(*child.GetObject(), axis);
        } else {
            // A child whose size is not controlled counts as rigid at its present size.
            childMin = childPreferred = RectSize(child, axis);
            childFlexible = 0.0f;
        }
        // Expansion gives each child at least one share of spare room, while a larger flexible
        // value of its own is kept.
        if (m_expand[axis]) childFlexible = std::max(childFlexible, 1.0f);
        if (alongMain) {
            min += childMin + m_spacing;
            preferred += childPreferred + m_spacing;
            flexible += childFlexible;
        } else {
            min = std::max(min, childMin + padding);
            preferred = std::max(preferred, childPreferred + padding);
            flexible = std::max(flexible, childFlexible);
        }
    });
    // Each child added a gap but the last needs none. An empty group added no gap, so it stays at
    // its padding alone.
    if (alongMain && any) {
        min -= m_spacing;
        preferred -= m_spacing;
    }
    preferred = std::max(min, preferred);
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const {
    float min, preferred, flexible;
    Sizes(axis, min, preferred, flexible);
    return min;
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    float min, preferred, flexible;
    Sizes(axis, min, preferred, flexible);
    return preferred;
}

float HorizontalOrVerticalLayoutGroup::FlexibleSize(int axis) const {
    float min, preferred, flexible;
    Sizes(axis, min, preferred, flexible);
    return flexible;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    if (!IsActiveAndEnabled()) return;
    // Horizontal must come first: a nested grid, for example, works out its preferred height from
    // the width that this pass gives it.
    LayOutAxis(0);
    LayOutAxis(1);
}

void HorizontalOrVerticalLayoutGroup::LayOutAxis(int axis) {
    const float size = RectSize(GetRectTransform(*GetObject()), axis);
    const bool alongMain = (axis == 1) == m_vertical;
    const float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    // The child and size lists are members reused for both axes. Index i in one matches index i in
    // the other until the next call refills them.
    std::vector<RectTransform*>& children = m_children;
    RectChildren(children);
    std::vector<ChildSizes>& sizes = m_sizes;
    sizes.clear();
    for (RectTransform* child : children) {
        ChildSizes s{};
        if (m_control[axis]) {
            s.min = LayoutUtility::GetMinSize(*child->GetObject(), axis);
            s.preferred = LayoutUtility::GetPreferredSize(*child->GetObject(), axis);
            s.flexible = LayoutUtility::GetFlexibleSize(*child->GetObject(), axis);
        } else {
            s.min = s.preferred = RectSize(*child, axis);
            s.flexible = 0.0f;
        }
        // These per-child rules must match those in Sizes, whose totals are used below; otherwise
        // the shares would not add up to the group's size.
        if (m_expand[axis]) s.flexible = std::max(s.flexible, 1.0f);
        sizes.push_back(s);
    }

    if (!alongMain) {
        const float inner = size - padding;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const ChildSizes& s = sizes[i];
            // With size 100 and padding 20, inner is 80. A child with minimum 30 and preferred 50
            // gets 50 if rigid and 80 if flexible, and one with minimum 90 gets 90 and overflows.
            const float required =
                std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            const float start = StartOffset(axis, required);
            if (m_control[axis]) {
                SetChildAlongAxis(*children[i], axis, start, required);
            } else {
                // The child keeps its size and is aligned within its cell: a 50 wide child in an
                // 80 wide expanded cell moves by 15 when centred.
                const float offsetInCell = (required - RectSize(*children[i], axis)) * AlignmentOnAxis(axis);
                SetChildAlongAxis(*children[i], axis, start + offsetInCell, std::nullopt);
            }
        }
        return;
    }

    float totalMin, totalPreferred, totalFlexible;
    Sizes(axis, totalMin, totalPreferred, totalFlexible);
    float pos = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    float flexMultiplier = 0.0f;
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        // Spare room either shifts the whole block by its alignment or is shared out, never both.
        // The padding is taken off first because StartOffset adds it again. With 100 to spare and
        // flexible values 1 and 3, the multiplier is 25 and the children grow by 25 and 75.
        if (totalFlexible == 0)
            pos = StartOffset(axis, totalPreferred - padding);
        else
            flexMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0.0f;
    // When short of room, all children shrink by the same fraction between preferred and minimum:
    // totals of 100 and 200 in a size of 150 give 0.5. Below the total minimum it stays 0 and the
    // children run past the end. Equal totals skip the division by zero.
    if (totalMin != totalPreferred) minMaxLerp = Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ChildSizes& s = sizes[i];
        const float childSize = Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
        if (m_control[axis]) {
            SetChildAlongAxis(*children[i], axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - RectSize(*children[i], axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(*children[i], axis, pos + offsetInCell, std::nullopt);
        }
        // Moves on by the cell's size, not the child's own, so an uncontrolled child still takes
        // up its whole share.
        pos += childSize + m_spacing;
    }
}

// ---- grid ----

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    const Rect rect = GetRectTransform(*GetObject()).GetRect();
    if (m_constraint == Constraint::FixedColumnCount) {
        columns = m_constraintCount;
        // Rounds up so that a part-filled row counts: 7 children in 3 columns need 3 rows.
        rows = std::max(1, (n + columns - 1) / columns);
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
        columns = std::max(1, (n + rows - 1) / rows);
    } else {
        const auto fit = [](float space, float cell, float spacing) {
            if (cell + spacing <= 0) return 1;
            // One gap is added to the space because the last cell has none after it: 320 with
            // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps an exact fit
            // from rounding down to 2.
            return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
        };
        columns = fit(rect.width - m_padding.Horizontal(), m_cellSize.x, m_spacing.x);
        rows = fit(rect.height - m_padding.Vertical(), m_cellSize.y, m_spacing.y);
    }
}

// A free grid asks for a roughly square width, so 10 children give 4 columns. Its height instead
// counts the columns that fit the current width, so the width has to be set before the height is
// asked for.
float GridLayoutGroup::PreferredSize(int axis) const {
    int n = 0;
    ForEachRectChild([&n](RectTransform&) { ++n; });
    int count;
    if (axis == 0) {
        if (m_constraint == Constraint::FixedColumnCount)
            count = m_constraintCount;
        else if (m_constraint == Constraint::FixedRowCount)
            count = (n + m_constraintCount - 1) / m_constraintCount;
        else
            count = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        return m_padding.Horizontal() + std::max(0.0f, (m_cellSize.x + m_spacing.x) * count - m_spacing.x);
    }
    if (m_constraint == Constraint::FixedColumnCount) {
        count = (n + m_constraintCount - 1) / m_constraintCount;
    } else if (m_constraint == Constraint::FixedRowCount) {
        count = m_constraintCount;
    } else {
        const float width = GetRectTransform(*GetObject()).GetRect().width;
        const int columns =
            std::max(1, static_cast<int>(std::floor((width - m_padding.Horizontal() + m_spacing.x + 0.001f) /
                                                    (m_cellSize.x + m_spacing.x))));
        count = (n + columns - 1) / columns;
    }
    // With no rows the formula would give minus one gap; the floor at zero leaves just the
    // padding.
    return m_padding.Vertical() + std::max(0.0f, (m_cellSize.y + m_spacing.y) * count - m_spacing.y);
}

void GridLayoutGroup::SetLayout() {
    if (!IsActiveAndEnabled()) return;
    std::vector<RectTransform*>& children = m_children;
    RectChildren(children);
    const int n = static_cast<int>(children.size());
    // The clamps below need an upper limit of at least 1, which an empty grid would not give.
    if (n == 0) return;
    int columns, rows;
    CellCounts(n, columns, rows);
    // The corner value packs two flags: the remainder picks the right side and the quotient the
    // bottom, so 3 means bottom right.
    const int cornerX = static_cast<int>(m_startCorner) % 2, cornerY = static_cast<int>(m_startCorner) / 2;
    int perMain, actualX, actualY;
    if (m_startAxis == Axis::Horizontal) {
        perMain = columns;
        // Counts the cells in use rather than those that fit, so 4 children in a row with room for
        // 10 are aligned as a block of 4.
        actualX = std::clamp(columns, 1, n);
        actualY = std::clamp(rows, 1, (n + perMain - 1) / perMain);
    } else {
        perMain = rows;
        actualY = std::clamp(rows, 1, n);
        actualX = std::clamp(columns, 1, (n + perMain - 1) / perMain);
    }
    const Vector2 required{actualX * m_cellSize.x + (actualX - 1) * m_spacing.x,
                           actualY * m_cellSize.y + (actualY - 1) * m_spacing.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (m_startAxis == Axis::Horizontal) {
            // Children fill one line of perMain cells before starting the next: with 3 per line,
            // index 4 lands at x 1, y 1.
            x = i % perMain;
            y = i / perMain;
        } else {
            x = i / perMain;
            y = i % perMain;
        }
        // Mirrors the index within the used columns, so with 3 columns the first child goes to
        // column 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0,
                          start.x + (m_cellSize.x + m_spacing.x) * x, m_cellSize.x);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1,
                          start.y + (m_cellSize.y + m_spacing.y) * y, m_cellSize.y);
    }
}

// ---- content size fitter ----

void ContentSizeFitter::SetLayout() {
    if (!IsActiveAndEnabled()) return;
    RectTransform& rect = GetRectTransform(*GetObject());
    // The width is applied before the height is measured, so content whose height depends on its
    // width is measured at its new width.
    for (int axis = 0; axis < 2; ++axis) {
        if (m_fit[axis] == FitMode::Unconstrained) continue;
        const float size = m_fit[axis] == FitMode::MinSize
                               ? LayoutUtility::GetMinSize(*GetObject(), axis)
                               : LayoutUtility::GetPreferredSize(*GetObject(), axis);
        rect.SetSizeWithCurrentAnchors(axis, size);
    }
}

}  // namespace engine
