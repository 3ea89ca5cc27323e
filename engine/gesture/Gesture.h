#pragma once
// Touch gestures read from the input state once per frame: tap, one-finger drag, two-finger
// pinch. A finger's drag end is reported before its touch-up, and a touch-up is reported for every
// lift (also the one that ends a drag or pinch); a tap is a touch-up of a finger that neither
// dragged nor took part in a pinch.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <vector>

namespace engine {

struct GestureEvent {
    int fingerId = 0;
    Vector2 position;             // screen pixels
    Vector2 startPosition;        // where the finger went down
    Vector2 delta;                // since the previous report
    int fingerCount = 0;          // fingers down when reported
    float fingerDistance = 0.0f;  // two-finger events: the distance between the fingers
    float pinchScale = 1.0f;      // pinch: the distance now over the distance at the previous report
    Vector2 centre;               // two-finger events: the midpoint
    Handle<Object> pickedObject;  // the object under the finger where the gesture started
};

class GestureRecognizer : public Component {
public:
    UiEvent<const GestureEvent&> onTap;
    UiEvent<const GestureEvent&> onTouchUp;
    UiEvent<const GestureEvent&> onDragStart;
    UiEvent<const GestureEvent&> onDrag;
    UiEvent<const GestureEvent&> onDragEnd;
    UiEvent<const GestureEvent&> onTwoFingerStart;
    UiEvent<const GestureEvent&> onPinch;
    UiEvent<const GestureEvent&> onTwoFingerEnd;

    // The object under a screen point (world colliders through their camera); none when unset.
    void SetPicker(std::function<Object*(Vector2 screen)> picker) { m_picker = std::move(picker); }
    // Screen point to world at a depth from the camera; identity on x/y when unset.
    void SetScreenToWorld(std::function<Vector3(Vector2 screen, float depth)> convert) {
        m_toWorld = std::move(convert);
    }
    [[nodiscard]] Vector3 ScreenToWorld(Vector2 screen, float depth) const;
    // Input source; Input::Current() when not set.
    void SetInput(Input* input) { m_input = input; }

    // Pixels a single finger must move before it drags (setting "gesture.dragThreshold", 10).
    [[nodiscard]] static float DragThreshold();
    [[nodiscard]] int FingerCount() const;

    // One recognition step (Update calls it).
    void Process();

protected:
    void Update() override { Process(); }
    void OnDisable() override {
        m_fingers.clear();
        m_pinching = false;
    }

private:
    struct Finger {
        int id = 0;
        Vector2 start, last;
        bool dragging = false;
        bool pinched = false;
        Handle<Object> picked;
    };
    Finger* Find(int id);
    [[nodiscard]] GestureEvent Make(const Finger& finger, Vector2 position) const;
    void BeginPinch();
    void EndPinch(const Finger& lifted);

    Input* m_input = nullptr;
    std::function<Object*(Vector2)> m_picker;
    std::function<Vector3(Vector2, float)> m_toWorld;
    std::vector<Finger> m_fingers;
    bool m_pinching = false;
    int m_pinchA = -1, m_pinchB = -1;
    float m_lastDistance = 0.0f;
};

}  // namespace engine
