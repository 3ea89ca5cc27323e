// Tap, drag and pinch recognition.

#include "engine/gesture/Gesture.h"

#include "engine/core/Setting.h"

#include <algorithm>

namespace engine {
namespace {

// Handed out by DragThreshold in pixels; Process compares it squared, so the default 10 is tested
// as 100 and no square root is needed.
const Setting<double> kGestureDragThreshold{"gesture.dragThreshold", 10.0,
                                            "pixels a finger moves before a tap becomes a drag gesture"};

}  // namespace

float GestureRecognizer::DragThreshold() { return static_cast<float>(kGestureDragThreshold.Get()); }

// Without a converter the depth becomes z: (120, 80) at depth 5 gives (120, 80, 5).
Vector3 GestureRecognizer::ScreenToWorld(Vector2 screen, float depth) const {
    return m_toWorld ? m_toWorld(screen, depth) : Vector3(screen, depth);
}

int GestureRecognizer::FingerCount() const { return static_cast<int>(m_fingers.size()); }

// Null when the id isn't tracked. The pointer leads into m_fingers, so adding or erasing a finger
// invalidates it.
GestureRecognizer::Finger* GestureRecognizer::Find(int id) {
    for (Finger& finger : m_fingers)
        if (finger.id == id) return &finger;
    return nullptr;
}

// The delta is measured from finger.last, so a move must be reported before last is overwritten;
// passing finger.last itself gives a zero delta.
GestureEvent GestureRecognizer::Make(const Finger& finger, Vector2 position) const {
    GestureEvent event;
    event.fingerId = finger.id;
    event.position = position;
    event.startPosition = finger.start;
    event.delta = position - finger.last;
    event.fingerCount = FingerCount();
    event.pickedObject = finger.picked;
    return event;
}

void GestureRecognizer::BeginPinch() {
    Finger& a = m_fingers[0];
    Finger& b = m_fingers[1];
    // A second finger ends the first one's drag: the two move as a pinch from here.
    for (Finger* finger : {&a, &b})
        if (finger->dragging) {
            // Cleared so that the later lift doesn't report a second drag end.
            finger->dragging = false;
            onDragEnd.Invoke(Make(*finger, finger->last));
        }
    // The pinched mark stays until the finger is dropped, so the finger left over after a pinch
    // neither drags nor taps.
    a.pinched = b.pinched = true;
    m_pinching = true;
    m_pinchA = a.id;
    m_pinchB = b.id;
    m_lastDistance = Vector2::Distance(a.last, b.last);
    GestureEvent event = Make(b, b.last);
    event.fingerDistance = m_lastDistance;
    event.centre = (a.last + b.last) * 0.5f;
    onTwoFingerStart.Invoke(event);
}

// Runs while the lifted finger is still in m_fingers, so its last distance and midpoint can be
// reported. If either finger is gone, those fields keep their defaults.
void GestureRecognizer::EndPinch(const Finger& lifted) {
    Finger* a = Find(m_pinchA);
    Finger* b = Find(m_pinchB);
    GestureEvent event = Make(lifted, lifted.last);
    if (a && b) {
        event.fingerDistance = Vector2::Distance(a->last, b->last);
        event.centre = (a->last + b->last) * 0.5f;
    }
    // Reset before the event, so a handler sees the pinch as over and the second finger's lift
    // doesn't end it again.
    m_pinching = false;
    m_pinchA = m_pinchB = -1;
    onTwoFingerEnd.Invoke(event);
}

void GestureRecognizer::Process() {
    Input* input = m_input ? m_input : Input::Current();
    if (!input) return;
    const Handle<Component> self(this);
    // Lifts wait here as copies until the pinch move is reported, so a frame that has both sends
    // onPinch before onTwoFingerEnd.
    std::vector<std::pair<Finger, Vector2>> lifted;
    bool pinchMoved = false;
    for (const Touch& touch : input->Touches()) {
        Finger* finger = Find(touch.fingerId);
        if (touch.phase == TouchPhase::Began || !finger) {
            // A finger first seen when already lifting is ignored, with no touch-up or tap.
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
            Finger added;
            added.id = touch.fingerId;
            added.start = added.last = touch.position;
            if (m_picker) added.picked = Handle<Object>(m_picker(touch.position));
            m_fingers.push_back(added);
            if (m_fingers.size() == 2 && !m_pinching) BeginPinch();
            continue;
        }
        const Vector2 position = touch.position;
        if (touch.phase == TouchPhase::Moved) {
            // Both fingers may move in one frame, so only positions are stored here and a single
            // onPinch follows the loop.
            if (m_pinching && (finger->id == m_pinchA || finger->id == m_pinchB)) {
                finger->last = position;
                pinchMoved = true;
            } else if (!finger->pinched && m_fingers.size() == 1) {
                // Measured from the start, so slow moves add up: at 4 pixels a frame, the third
                // frame reaches 12 and passes the default 10.
                if (!finger->dragging &&
                    (position - finger->start).SquaredLength() >= DragThreshold() * DragThreshold()) {
                    finger->dragging = true;
                    GestureEvent start = Make(*finger, position);
                    // The start event covers the whole way from touch-down; the onDrag that
                    // follows in the same frame covers just the last step, 12 and 4 pixels in that
                    // example.
                    start.delta = position - finger->start;
                    onDragStart.Invoke(start);
                }
                if (finger->dragging) onDrag.Invoke(Make(*finger, position));
                finger->last = position;
            } else {
                finger->last = position;
            }
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            lifted.emplace_back(*finger, position);
            finger->last = position;
        }
        if (!self) return;  // a handler destroyed the recognizer
    }
    if (pinchMoved) {
        Finger* a = Find(m_pinchA);
        Finger* b = Find(m_pinchB);
        if (a && b) {
            const float distance = Vector2::Distance(a->last, b->last);
            GestureEvent event = Make(*b, b->last);
            event.fingerDistance = distance;
            // Relative to the previous report: from 200 to 250 pixels gives 1.25. A zero previous
            // distance gives 1 instead of a division by zero.
            event.pinchScale = m_lastDistance > 0 ? distance / m_lastDistance : 1.0f;
            event.centre = (a->last + b->last) * 0.5f;
            m_lastDistance = distance;
            onPinch.Invoke(event);
            if (!self) return;
        }
    }
    for (auto& [finger, position] : lifted) {
        Finger* live = Find(finger.id);
        // A handler may have emptied the finger list meanwhile, for example by disabling this
        // component.
        if (!live) continue;
        // With last at the lift position, the drag end and touch-up carry a zero delta.
        live->last = position;
        const Finger state = *live;
        // Drag end, then the pinch end, then the touch-up, then the tap.
        if (state.dragging) onDragEnd.Invoke(Make(state, position));
        if (m_pinching && (state.id == m_pinchA || state.id == m_pinchB)) EndPinch(state);
        GestureEvent up = Make(state, position);
        onTouchUp.Invoke(up);
        if (!state.dragging && !state.pinched) onTap.Invoke(up);
        if (!self) return;
        // Erased after its events, so the finger still counts in their fingerCount: a lone tap
        // reports 1.
        std::erase_if(m_fingers, [&state](const Finger& f) { return f.id == state.id; });
    }
    // Fingers the input state no longer reports are gone.
    std::erase_if(m_fingers, [input](const Finger& f) { return input->FindTouch(f.id) == nullptr; });
    // A pinch that lost a finger without a reported lift is dropped here without an
    // onTwoFingerEnd.
    if (m_pinching && (!Find(m_pinchA) || !Find(m_pinchB))) {
        m_pinching = false;
        m_pinchA = m_pinchB = -1;
    }
}

}  // namespace engine
