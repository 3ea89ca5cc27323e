/*
 * Turns pointer drags into list scrolling or page changes. Drag begin and step record where the
 * finger is, and drag end either lets the toolkit fling the view or ends the drag still and hands
 * a target index to a listener or carousel. A nested list picks one route per drag, itself or its
 * ancestors, and tells sibling pages through a flag kept on the shared pager. Begin, step and end
 * must arrive in that order, since end relies on what begin stored.
 */
#include "ui/ScrollViews.h"

#include "engine/core/Object.h"

#include <cmath>

namespace {

// Ends the toolkit's drag without a fling, for drags whose end a pager or carousel takes over:
// the view must not stay in its dragging state, and no inertia may fight the page change.
void EndDragWithoutFling(engine::ScrollRect& view, const engine::PointerEventData& eventData) {
    view.SetVelocity({});
    // The qualified name bypasses virtual dispatch. A plain call would re-enter the override that
    // called this helper and recurse without end.
    view.engine::ScrollRect::OnEndDrag(eventData);
}

}  // namespace

// With threshold 200 on page 1 of 4, a drag from x 500 to 250 gives d = 250 and target 2. On page
// 0, d = -30 misses the threshold but still gives -1; d = 0 stays put even at the ends.
int PagingTarget(float d, int current, int count, float threshold) {
    if (d < -threshold) return current - 1;
    if (d > threshold) return current + 1;
    if (current == 0 && d < 0) return -1;
    if (current + 1 == count && d > 0) return count;
    return current;
}

void ScrollRectCustom::OnEndDrag(const engine::PointerEventData& eventData) {
    const engine::Vector2 velocity = Velocity();
    // Scaled before the base call so that the toolkit ends the drag with the boosted speed: 1000
    // becomes 2600 at the default ratio, while x is untouched.
    SetVelocity({velocity.x, velocity.y * velocityRatio_Ver});
    engine::ScrollRect::OnEndDrag(eventData);
}

void ScrollRectReEx::OnBeginDrag(const engine::PointerEventData& eventData) {
    engine::ScrollRect::OnBeginDrag(eventData);
    firstX = eventData.position.x;
}

void ScrollRectReEx::OnDrag(const engine::PointerEventData& eventData) {
    engine::ScrollRect::OnDrag(eventData);
    secondX = eventData.position.x;
}

void ScrollRectPage::OnBeginDrag(const engine::PointerEventData& eventData) {
    ScrollRectReEx::OnBeginDrag(eventData);
    sliderDir = SliderDir::None;
}

void ScrollRectPage::OnDrag(const engine::PointerEventData& eventData) {
    ScrollRectReEx::OnDrag(eventData);
    const float dx = eventData.delta.x;
    const float dy = eventData.delta.y;
    // A perfectly diagonal or zero step matches neither branch and keeps the previous direction.
    if (std::fabs(dx) > std::fabs(dy))
        sliderDir = dx > 0 ? SliderDir::Right : SliderDir::Left;
    else if (std::fabs(dx) < std::fabs(dy))
        sliderDir = dy > 0 ? SliderDir::Up : SliderDir::Down;
}

void ScrollRectPage::OnEndDrag(const engine::PointerEventData& eventData) {
    sliderDir = SliderDir::None;
    const int target = PagingTarget(firstX - secondX, curTypeId, typeCount, Threshold);
    if (endDragEvent.Count() == 0) {
        EndDragWithoutFling(*this, eventData);
        return;
    }
    bool answered = false;
    bool exists = false;
    // The callback captures locals by reference, so a listener must answer during Raise and must
    // not keep it for later. If several listeners answer, the last one wins.
    endDragEvent.Raise(target, [&answered, &exists](bool pageExists) {
        answered = true;
        exists = pageExists;
    });
    // No answer counts as a page change, so only an explicit false keeps the fling.
    if (answered && !exists)
        ScrollRectReEx::OnEndDrag(eventData);
    else
        EndDragWithoutFling(*this, eventData);
}

void ScrollRectTopBanner::OnBeginDrag(const engine::PointerEventData& eventData) {
    if (CanMove()) ScrollRectReEx::OnBeginDrag(eventData);
}

void ScrollRectTopBanner::OnDrag(const engine::PointerEventData& eventData) {
    if (CanMove()) ScrollRectReEx::OnDrag(eventData);
}

void ScrollRectTopBanner::OnEndDrag(const engine::PointerEventData& eventData) {
    if (!CanMove()) {
        // The carousel may stop being movable in mid-drag. A drag already begun must still be
        // closed, or the view would stay in its dragging state.
        if (IsDragging()) EndDragWithoutFling(*this, eventData);
        return;
    }
    const int target =
        PagingTarget(firstX - secondX, carousel->CurIndex(), carousel->BannerCount(), Threshold);
    EndDragWithoutFling(*this, eventData);
    // From banner 0 with threshold 50, a drag 80 pixels to the right gives d = -80 and index -1. A
    // short drag in the middle passes the current index again.
    carousel->ChangeDataAndView(target, nullptr);
}

void ScrollRectNested::Start() {
    ScrollRectCustom::Start();
    engine::Object* self = GetObject();
    engine::Object* pager = self->Parent() ? self->Parent()->Parent() : nullptr;
    // The pager is looked up exactly two levels up, so inserting an object between page and pager
    // leaves this handle empty.
    m_srre = engine::Handle<ScrollRectReEx>(pager ? pager->GetComponent<ScrollRectReEx>() : nullptr);
    m_cellView = engine::Handle<engine::CellView>(self->GetComponent<engine::CellView>());
    m_pageContainer = engine::Handle<engine::Object>(self->FindChild("Container"));
    // Only the first page to start writes the shared value; a height of 800 stores 400, and later
    // pages see a non-negative number and leave it.
    if (LibraryPagerOffset::childOffsetY < 0) {
        if (auto* rect = self->GetComponent<engine::RectTransform>())
            LibraryPagerOffset::childOffsetY = rect->Height() / 2.0f;
    }
}

void ScrollRectNested::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    engine::UiEvents::ExecuteOnAncestors<engine::InitializePotentialDragHandler>(
        *GetObject(),
        [&eventData](engine::InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(eventData); });
    ScrollRectCustom::OnInitializePotentialDrag(eventData);
}

void ScrollRectNested::OnBeginDrag(const engine::PointerEventData& eventData) {
    ScrollRectReEx* pager = m_srre.Get();
    // One finger owns the list until its drag ends, and no drag starts while the pager's flag is
    // set.
    if (m_fingerID != kNoFinger || (pager && pager->IsParentEvent())) return;
    offset = 0.0f;
    sliderDir = SliderDir::None;
    const float dx = std::fabs(eventData.delta.x);
    const float dy = std::fabs(eventData.delta.y);
    // For a vertical-only list a first step of (12, 5) goes to the ancestors and (5, 12) stays
    // here; equal amounts stay too. The route is then fixed until the finger lifts.
    if ((!Horizontal() && dx > dy) || (!Vertical() && dx < dy)) {
        m_routeToParent = true;
        engine::UiEvents::ExecuteOnAncestors<engine::BeginDragHandler>(
            *GetObject(), [&eventData](engine::BeginDragHandler& h) { h.OnBeginDrag(eventData); });
    } else {
        m_routeToParent = false;
        if (!pager) return;
        ScrollRectCustom::OnBeginDrag(eventData);
    }
    if (pager) pager->SetIsParentEvent(m_routeToParent);
    m_fingerID = eventData.pointerId;
}

void ScrollRectNested::OnDrag(const engine::PointerEventData& eventData) {
    if (eventData.pointerId != m_fingerID) return;
    const float dx = eventData.delta.x;
    const float dy = eventData.delta.y;
    if (std::fabs(dx) < std::fabs(dy)) {
        if (dy > 0) sliderDir = SliderDir::Up;
        if (dy < 0) sliderDir = SliderDir::Down;
        offset = dy;
    }
    if (m_routeToParent) {
        engine::UiEvents::ExecuteOnAncestors<engine::DragHandler>(
            *GetObject(), [&eventData](engine::DragHandler& h) { h.OnDrag(eventData); });
    } else if (ScrollRectReEx* pager = m_srre.Get(); pager && !pager->IsParentEvent()) {
        ScrollRectCustom::OnDrag(eventData);
    }
}

void ScrollRectNested::OnEndDrag(const engine::PointerEventData& eventData) {
    if (eventData.pointerId != m_fingerID) return;
    // Stopped first, since two running decays would shrink the offset twice per frame.
    m_decay.Stop();
    m_decay = StartTask(DecayOffset());
    ScrollRectReEx* pager = m_srre.Get();
    // Another page took the pager while this one dragged itself: this drag still ends here, and
    // the pager's routing flag stays with the page that set it.
    const bool pagerTakenByOther = !m_routeToParent && pager && pager->IsParentEvent();
    // The end follows the same route as the begin, so whichever side opened the drag also closes
    // it.
    if (m_routeToParent) {
        engine::UiEvents::ExecuteOnAncestors<engine::EndDragHandler>(
            *GetObject(), [&eventData](engine::EndDragHandler& h) { h.OnEndDrag(eventData); });
    } else {
        ScrollRectCustom::OnEndDrag(eventData);
    }
    m_routeToParent = false;
    if (pager && !pagerTakenByOther) pager->SetIsParentEvent(false);
    m_fingerID = kNoFinger;
}

engine::Task<> ScrollRectNested::DecayOffset() {
    // An offset of 10 takes 44 frames to fall to 0.1 or below; the direction stays readable until
    // then.
    while (std::fabs(offset) > 0.1f) {
        co_await engine::NextFrame();
        offset *= 0.9f;
    }
    sliderDir = SliderDir::None;
    offset = 0.0f;
}

void BaseScrollRect::OnBeginDrag(const engine::PointerEventData& eventData) {
    engine::ScrollRect::OnBeginDrag(eventData);
    m_fingerID = eventData.pointerId;
}

void BaseScrollRect::OnEndDrag(const engine::PointerEventData& eventData) {
    ScrollRectCustom::OnEndDrag(eventData);
    // Cleared after the base call, so IsMove still answers true while the drag is being closed.
    m_fingerID = ScrollRectNested::kNoFinger;
}
