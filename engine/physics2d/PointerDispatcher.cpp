/*
 * Turns touches, the wheel and single pointer steps into handler calls on the objects of hit
 * colliders. Process sorts each touch into Press, Move, Release or Cancel, and these keep one
 * PointerState per pointer id between frames. Press fixes which objects own the press and the
 * drag, Move starts and feeds the drag, and Release and Cancel both end in Finish, which sends the
 * closing events. Handlers may call back into the dispatcher, so state is copied before calls and
 * looked up again after them.
 */
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/physics2d/Physics2D.h"

#include <algorithm>

namespace engine {

WorldPointerDispatcher::WorldPointerDispatcher(World& world)
    : m_world(world), m_screenToRay([](Vector2 screen) {
          return Ray{{screen.x, screen.y, 0.0f}, {0.0f, 0.0f, 1.0f}};
      }) {}

WorldPointerDispatcher::~WorldPointerDispatcher() { Detach(); }

void WorldPointerDispatcher::SetCamera(const Camera* camera) {
    // The lambda holds a handle and resolves it for each ray, so a destroyed camera is noticed at
    // the next hit test instead of being read through a stale pointer.
    const Handle<Component> handle(camera);
    m_screenToRay = [handle](Vector2 screen) {
        if (const auto* live = static_cast<const Camera*>(handle.Get()))
            return Physics2D::ScreenPointToRay(*live, screen);
        return Ray{{screen.x, screen.y, 0.0f}, {0.0f, 0.0f, 1.0f}};
    };
}

void WorldPointerDispatcher::Attach(Input& input) {
    // Dropping the earlier hook first keeps a second Attach from processing each touch twice per
    // frame.
    Detach();
    m_input = &input;
    // The hook captures this and reads m_input when it runs, so the Input must outlive the
    // attachment; the destructor detaches for the same reason.
    m_hookId = m_world.Hooks().Add(FramePhase::EventSystem, [this] { Process(*m_input); });
}

void WorldPointerDispatcher::Detach() {
    // Id 0 means not attached, which makes repeated Detach calls harmless.
    if (m_hookId != 0) m_world.Hooks().Remove(m_hookId);
    m_hookId = 0;
    m_input = nullptr;
}

// On a miss worldPoint is left untouched, so the caller's initial value stands.
Object* WorldPointerDispatcher::HitObject(Vector2 screen, Vector3* worldPoint) const {
    const std::vector<RaycastHit2D> hits = Physics2D::RaycastAll(m_screenToRay(screen), m_world);
    if (hits.empty()) return nullptr;
    if (worldPoint) *worldPoint = hits.front().point;
    return hits.front().object;
}

// Creates an inactive entry for an unknown id. Entries are not erased, and growing a deque at its
// end leaves references to its elements valid.
WorldPointerDispatcher::PointerState& WorldPointerDispatcher::State(int pointerId) {
    for (PointerState& state : m_pointers)
        if (state.data.pointerId == pointerId) return state;
    m_pointers.emplace_back();
    m_pointers.back().data.pointerId = pointerId;
    return m_pointers.back();
}

const PointerEventData* WorldPointerDispatcher::Pointer(int pointerId) const {
    for (const PointerState& state : m_pointers)
        if (state.data.pointerId == pointerId && state.active) return &state.data;
    return nullptr;
}

void WorldPointerDispatcher::Process(const Input& input) {
    for (const Touch& touch : input.Touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                Press(touch.fingerId, touch.position);
                break;
            case TouchPhase::Moved:
                Move(touch.fingerId, touch.position);
                break;
            case TouchPhase::Stationary:
                // No Move runs for a resting finger, so the previous frame's delta would otherwise
                // linger.
                State(touch.fingerId).data.delta = {};
                break;
            case TouchPhase::Ended:
                Release(touch.fingerId, touch.position);
                break;
            case TouchPhase::Canceled:
                Cancel(touch.fingerId);
                break;
        }
    }
    if (input.MouseScrollDelta() != Vector2{}) Scroll(input.MousePosition(), input.MouseScrollDelta());
}

void WorldPointerDispatcher::Press(int pointerId, Vector2 screen) {
    PointerState& existing = State(pointerId);
    // A second press without a release ends the first one: its up and end-drag events go out, but
    // no click.
    if (existing.active) Finish(existing, false);

    PointerEventData data;
    data.pointerId = pointerId;
    data.position = screen;
    data.pressPosition = screen;
    data.eligibleForClick = true;
    Object* hit = HitObject(screen, &data.worldPosition);
    data.pointerCurrentRaycast = Handle<Object>(hit);

    const double now = m_world.Time().unscaledTime;
    auto last = std::find_if(m_lastClicks.begin(), m_lastClicks.end(),
                             [pointerId](const LastClick& click) { return click.pointerId == pointerId; });
    // Measured from the last click's release to this press. After a click with count 1 at 10.0 s,
    // a press at 10.2 s gets count 2, and one at 10.5 s starts again at 1.
    data.clickCount =
        (last != m_lastClicks.end() && now - last->time < kMultiClickSeconds) ? last->count + 1 : 1;

    // A handler may destroy things or start new presses; keep working on a copy, store it after.
    Object* pressed = PointerEvents::ExecuteHierarchy<PointerDownHandler>(
        hit, [&data](PointerDownHandler& handler) { handler.OnPointerDown(data); });
    // With no press handler, the click handler's object takes the press, so Finish can still match
    // it for a click.
    if (!pressed) pressed = PointerEvents::FindHandlerObject<PointerClickHandler>(hit);
    data.pointerPress = Handle<Object>(pressed);
    if (Object* dragged = PointerEvents::FindHandlerObject<DragHandler>(hit)) {
        data.pointerDrag = Handle<Object>(dragged);
        PointerEvents::Execute<InitializePotentialDragHandler>(
            dragged,
            [&data](InitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(data); });
    }

    // Until this point the pointer is inactive, so a Move or Release for the same id made by a
    // handler above returns at once.
    PointerState& state = State(pointerId);
    state.data = data;
    state.active = true;
    state.dragThreshold = PointerDragThreshold();
}

void WorldPointerDispatcher::Move(int pointerId, Vector2 screen) {
    PointerState& state = State(pointerId);
    if (!state.active) return;
    PointerEventData& data = state.data;
    data.delta = screen - data.position;
    data.position = screen;
    if (data.delta == Vector2{}) return;

    Object* dragged = data.pointerDrag.Get();
    if (dragged && !data.dragging) {
        const float threshold = state.dragThreshold;
        // Distance is taken from the press position, so slow movement adds up over frames. With
        // threshold 10, an offset of (6, 8) gives 36 + 64 = 100 and begins the drag.
        const bool past = (data.position - data.pressPosition).SquaredLength() >= threshold * threshold;
        if (!data.useDragThreshold || past) {
            // Set before the handlers run, so a Cancel from inside OnBeginDrag still sends the
            // end-drag event.
            data.dragging = true;
            // A drag is not a click; a press held by another object is released.
            data.eligibleForClick = false;
            PointerEventData copy = data;
            PointerEvents::Execute<BeginDragHandler>(
                dragged, [&copy](BeginDragHandler& handler) { handler.OnBeginDrag(copy); });
            Object* pressed = data.pointerPress.Get();
            if (pressed && pressed != dragged) {
                PointerEvents::Execute<PointerUpHandler>(
                    pressed, [&copy](PointerUpHandler& handler) { handler.OnPointerUp(copy); });
                // Cleared so that Finish does not send this object a second pointer-up.
                State(pointerId).data.pointerPress.Reset();
            }
        }
    }
    // The handlers may have cancelled the pointer, so its state is checked afresh. The step that
    // begins a drag also delivers its first OnDrag.
    PointerState& current = State(pointerId);
    if (current.active && current.data.dragging) {
        if (Object* target = current.data.pointerDrag.Get()) {
            PointerEventData copy = current.data;
            PointerEvents::Execute<DragHandler>(target,
                                                [&copy](DragHandler& handler) { handler.OnDrag(copy); });
        }
    }
}

void WorldPointerDispatcher::Release(int pointerId, Vector2 screen) {
    PointerState& state = State(pointerId);
    if (!state.active) return;
    PointerEventData& data = state.data;
    // The release step's own movement is the delta the click sees.
    data.delta = screen - data.position;
    data.position = screen;
    // No drag event or threshold test happens here, so movement that arrives only with the release
    // can still end in a click.
    Finish(state, true);
}

void WorldPointerDispatcher::Cancel(int pointerId) {
    PointerState& state = State(pointerId);
    if (state.active) Finish(state, false);
}

void WorldPointerDispatcher::Finish(PointerState& state, bool click) {
    // The copy must come before the resets, since the events below need its handles and dragging
    // flag. With the stored state already inactive, a nested Release or Cancel does nothing.
    PointerEventData data = state.data;
    state.active = false;
    state.data.dragging = false;
    state.data.pointerPress.Reset();
    state.data.pointerDrag.Reset();

    Object* hit = HitObject(data.position, &data.worldPosition);
    data.pointerCurrentRaycast = Handle<Object>(hit);
    Object* pressed = data.pointerPress.Get();
    PointerEvents::Execute<PointerUpHandler>(
        pressed, [&data](PointerUpHandler& handler) { handler.OnPointerUp(data); });

    // The handle is read again because the up handler may have destroyed the object. The click
    // handler found from the hit must be the pressed object itself: if a child took the press and
    // only its parent handles clicks, no click is sent.
    if (click && data.eligibleForClick && pressed && data.pointerPress.Get() &&
        PointerEvents::FindHandlerObject<PointerClickHandler>(hit) == pressed) {
        data.clickTime = m_world.Time().unscaledTime;
        auto last = std::find_if(m_lastClicks.begin(), m_lastClicks.end(), [&data](const LastClick& entry) {
            return entry.pointerId == data.pointerId;
        });
        if (last == m_lastClicks.end())
            last = m_lastClicks.insert(m_lastClicks.end(), LastClick{data.pointerId});
        // Stored before the click handler runs, so a press started inside it already counts this
        // click.
        last->time = data.clickTime;
        last->count = data.clickCount;
        PointerEvents::Execute<PointerClickHandler>(
            pressed, [&data](PointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
    if (data.dragging) {
        if (Object* dragged = data.pointerDrag.Get())
            PointerEvents::Execute<EndDragHandler>(
                dragged, [&data](EndDragHandler& handler) { handler.OnEndDrag(data); });
    }
}

// Works on fresh event data and leaves the pointer states alone, so scrolling does not disturb a
// press or drag in progress.
void WorldPointerDispatcher::Scroll(Vector2 screen, Vector2 delta) {
    PointerEventData data;
    data.position = screen;
    data.scrollDelta = delta;
    Object* hit = HitObject(screen, &data.worldPosition);
    data.pointerCurrentRaycast = Handle<Object>(hit);
    PointerEvents::ExecuteHierarchy<ScrollHandler>(
        hit, [&data](ScrollHandler& handler) { handler.OnScroll(data); });
}

}  // namespace engine
