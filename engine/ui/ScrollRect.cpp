// Scroll views: dragging, inertia, elastic or clamped bounds, normalised position.

#include "engine/core/World.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Moves a content rect behind a viewport and keeps it within limits. UpdateBounds measures both
// rects in the viewport's local space, and CalculateOffset uses those cached bounds to find the
// correction that brings content back over the view, so the bounds must be fresh first. Drag
// handlers place the content relative to where the drag began. LateUpdate then springs, coasts or
// clamps it once released, tracks velocity while it is held, and reports changes against the
// values saved at the last report.
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards the target (the usual smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    // From 0 towards 100 at rest, with smoothTime 0.1 and a step of 0.02, x is 0.4 and exp about
    // 0.67. The output is about 6.2 and the velocity about 536, so motion starts gently and builds
    // up.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}
}  // namespace

// Copies the settings and lets each reference adapt to the copy through ForCopyOf. Drag state,
// velocity, cached bounds and onValueChanged are left out, so a copy made mid-drag does not
// inherit the drag.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      m_content(other.m_content.ForCopyOf(other)),
      m_viewport(other.m_viewport.ForCopyOf(other)),
      m_horizontal(other.m_horizontal),
      m_vertical(other.m_vertical),
      m_movementType(other.m_movementType),
      m_elasticity(other.m_elasticity),
      m_inertia(other.m_inertia),
      m_decelerationRate(other.m_decelerationRate),
      m_scrollSensitivity(other.m_scrollSensitivity) {}

// Falls back to this object's own rect when no viewport is set, and gives null when there is
// neither.
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = m_viewport.Get(*this)) return viewport;
    return GetObject() ? GetObject()->GetComponent<RectTransform>() : nullptr;
}

// Turns overstretch into a visible pull that nears the view size but never reaches it, keeping the
// sign. In a view of 100, a stretch of 100 shows as about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

void ScrollRect::UpdateBounds() {
    RectTransform* viewport = Viewport();
    RectTransform* content = Content();
    if (!viewport) return;
    const Rect view = viewport->GetRect();
    m_viewBounds = {{view.x, view.y}, {view.XMax(), view.YMax()}};
    if (!content) {
        // Matching bounds make every offset zero when there is no content.
        m_contentBounds = m_viewBounds;
        return;
    }
    // The content's corners in the viewport's local space.
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    const Transform& viewTransform = viewport->GetObject()->GetTransform();
    // Starts inside out so that the first corner sets both limits. Testing all four corners gives
    // an upright box even when the content is rotated.
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const Vector3& corner : corners) {
        const Vector3 local = viewTransform.InverseTransformPoint(corner);
        min = {std::min(min.x, local.x), std::min(min.y, local.y)};
        max = {std::max(max.x, local.x), std::max(max.y, local.y)};
    }
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    const Vector2 viewSize = m_viewBounds.Size();
    Vector2 size = max - min;
    Vector2 centre = (min + max) * 0.5f;
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = AxisOf(viewSize, axis) - AxisOf(size, axis);
        if (excess > 0) {
            // Grows the box away from the pivot. For content from 0 to 60 with its pivot at the
            // top in a view of 100, the excess is 40, the centre drops from 30 to 10, and the box
            // runs from -40 to 60 with its top edge kept.
            Axis(centre, axis) -= excess * (AxisOf(pivot, axis) - 0.5f);
            Axis(size, axis) = AxisOf(viewSize, axis);
        }
    }
    m_contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Gives the shift still needed after moving by delta, with zero meaning in range. For a view of 0
// to 100 and content of 0 to 300, a delta of 20 leaves a gap at the start and gives -20, while
// -250 ends the content at 50 and gives 50.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (m_movementType == MovementType::Unrestricted) return offset;
    Vector2 min = m_contentBounds.min + delta, max = m_contentBounds.max + delta;
    if (m_horizontal) {
        if (min.x > m_viewBounds.min.x)
            offset.x = m_viewBounds.min.x - min.x;
        else if (max.x < m_viewBounds.max.x)
            offset.x = m_viewBounds.max.x - max.x;
    }
    if (m_vertical) {
        if (max.y < m_viewBounds.max.y)
            offset.y = m_viewBounds.max.y - max.y;
        else if (min.y > m_viewBounds.min.y)
            offset.y = m_viewBounds.min.y - min.y;
    }
    return offset;
}

// An axis that may not scroll keeps its current value whatever the caller asks. Bounds are
// refreshed only when the content really moves.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = Content();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    if (!m_horizontal) position.x = current.x;
    if (!m_vertical) position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

bool ScrollRect::ScreenToViewportLocal(Vector2 screen, Vector2& local) const {
    RectTransform* viewport = Viewport();
    if (!viewport) return false;
    Canvas* canvas = GetObject()->GetComponentInParent<Canvas>();
    // Without a canvas above it, the screen point is used directly as a world point at depth zero.
    const Vector3 world = canvas ? canvas->ScreenToWorld(screen) : Vector3(screen, 0.0f);
    local = viewport->GetObject()->GetTransform().InverseTransformPoint(world).XY();
    return true;
}

void ScrollRect::ShiftContent(Vector2 delta) {
    RectTransform* content = Content();
    if (!content) return;
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
    // The drag origin and the saved position move along with the content, so a drag in progress
    // carries on without a jump and the shift is not mistaken for velocity.
    m_contentStartPosition += delta;
    m_prevPosition += delta;
    UpdateBounds();
}

// Ends any coasting, but LateUpdate can still spring back content that is out of range.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !Content()) return;
    UpdateBounds();
    m_pointerStartLocal = {};
    if (!ScreenToViewportLocal(eventData.position, m_pointerStartLocal)) return;
    m_contentStartPosition = Content()->AnchoredPosition();
    // Set last, so OnDrag never runs from a start point that could not be worked out.
    m_dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    if (!m_dragging || !IsActiveAndEnabled() || !Content()) return;
    Vector2 local;
    if (!ScreenToViewportLocal(eventData.position, local)) return;
    UpdateBounds();
    // Viewport units to content-parent units (they differ only when scaled).
    const Vector2 delta = local - m_pointerStartLocal;
    // Measured from the start of the drag rather than added up per event, so content held at an
    // edge lines up with the pointer again when it returns.
    Vector2 position = m_contentStartPosition + delta;
    // The cached bounds describe the content where it is now, so the offset needs the move from
    // there, not from the drag's start.
    const Vector2 offset = CalculateOffset(position - Content()->AnchoredPosition());
    position += offset;
    if (m_movementType == MovementType::Elastic) {
        const Vector2 viewSize = m_viewBounds.Size();
        // The full offset has already put the content at the edge; taking away the damped part
        // lets it stick out a little. An offset of -100 in a view of 100 ends about 35.5 past the
        // edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

// Velocity is kept on release, which is what lets LateUpdate coast.
void ScrollRect::OnEndDrag(const PointerEventData&) { m_dragging = false; }

void ScrollRect::OnScroll(const PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !Content()) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // One wheel axis scrolls a view that moves along one axis only.
    if (m_vertical && !m_horizontal) {
        // The stronger wheel axis wins: a delta of (5, 1) scrolls a vertical view by 5.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_horizontal && !m_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = Content()->AnchoredPosition() + delta * m_scrollSensitivity;
    // Elastic content may be wheeled past its edge here; LateUpdate then pulls it back.
    if (m_movementType == MovementType::Clamped)
        position += CalculateOffset(position - Content()->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnDisable() {
    // Clears drag and velocity so that enabling the view again does not resume an old motion.
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (!content) return;
    UpdateBounds();
    const float dt = GetWorld()->Time().unscaledDeltaTime;
    const Vector2 offset = CalculateOffset({});
    if (!m_dragging && (offset != Vector2{} || m_velocity != Vector2{})) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& velocity = Axis(m_velocity, axis);
            // Each axis is handled separately: one can spring back from its edge while the other
            // still coasts.
            if (m_movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                float speed = velocity;
                const float smooth = m_elasticity;
                Axis(position, axis) = SmoothDamp(
                    AxisOf(position, axis), AxisOf(position, axis) + AxisOf(offset, axis), speed, smooth, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity = speed;
            } else if (m_inertia) {
                // The rate is the share of speed left after one second, so the result does not
                // depend on frame length. At 0.25, two steps of 0.5 take 100 to 50 and then 25.
                // Speeds under 1 are cut to zero, since the decay alone would not end.
                velocity *= std::pow(m_decelerationRate, dt);
                if (std::fabs(velocity) < 1.0f) velocity = 0.0f;
                Axis(position, axis) += velocity * dt;
            } else {
                velocity = 0.0f;
            }
        }
        if (m_movementType == MovementType::Clamped) {
            const Vector2 clamp = CalculateOffset(position - content->AnchoredPosition());
            position += clamp;
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia && dt > 0) {
        // Uses the position saved earlier, so this must run before UpdatePrevData. Blending
        // smooths uneven pointer motion: a frame of 0.02 seconds gives the new speed a weight of
        // 0.2.
        const Vector2 newVelocity = (content->AnchoredPosition() - m_prevPosition) / dt;
        m_velocity = Vector2::Lerp(m_velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    const bool changed =
        !m_hasPrev || m_viewBounds.min != m_prevViewBounds.min || m_viewBounds.max != m_prevViewBounds.max ||
        m_contentBounds.min != m_prevContentBounds.min || m_contentBounds.max != m_prevContentBounds.max ||
        content->AnchoredPosition() != m_prevPosition;
    if (changed) {
        // Called before the values are saved, so a handler that calls SetNormalizedPosition has
        // its move stored as seen and does not set off another report next frame.
        onValueChanged.Invoke(NormalizedPosition());
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* content = Content()) m_prevPosition = content->AnchoredPosition();
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_hasPrev = true;
}

// Zero puts the content's lower or left edge on the view's, and one does the same for the upper or
// right edge. A view of 0 to 100 over content of -50 to 250 hides 200, giving 50 / 200 = 0.25.
Vector2 ScrollRect::NormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float contentSize = AxisOf(m_contentBounds.Size(), axis),
                    viewSize = AxisOf(m_viewBounds.Size(), axis);
        const float hidden = contentSize - viewSize;
        // Nothing is hidden, so dividing would be meaningless; the answer is 0 or 1 by which side
        // the content lies on.
        if (hidden <= 0.0001f) {
            Axis(result, axis) =
                AxisOf(m_viewBounds.min, axis) > AxisOf(m_contentBounds.min, axis) ? 1.0f : 0.0f;
            continue;
        }
        Axis(result, axis) = (AxisOf(m_viewBounds.min, axis) - AxisOf(m_contentBounds.min, axis)) / hidden;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}

// The inverse of NormalizedPosition: 0.25 with 200 hidden wants the content's edge at -50. It sets
// the position directly, so values outside 0 to 1 are not limited here, and an axis closed to
// scrolling moves too.
void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* content = Content();
    if (!content) return;
    UpdateBounds();
    const float hidden = AxisOf(m_contentBounds.Size(), axis) - AxisOf(m_viewBounds.Size(), axis);
    const float wantedMin = AxisOf(m_viewBounds.min, axis) - value * hidden;
    const float delta = wantedMin - AxisOf(m_contentBounds.min, axis);
    if (std::fabs(delta) < 0.001f) return;
    Vector2 position = content->AnchoredPosition();
    Axis(position, axis) += delta;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

}  // namespace engine
