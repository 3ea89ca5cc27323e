/*
 * Collects raw touch, key and mouse events in a queue and turns them into one stable state per
 * frame. BeginFrame clears what lasted a single frame, polls the sources, which may queue more,
 * and then passes the queue through Apply. An event that Apply refuses goes back into the queue
 * for the next frame, so that each touch phase can be seen. WheelPinch uses the same queue to play
 * wheel steps as two fingers. Attach ties BeginFrame to a world's Input phase.
 */
#include "engine/input/Input.h"

#include "engine/core/Setting.h"
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

const Setting<double> kDragThreshold{
    "input.dragThreshold", 10.0, "pixels a pointer moves before a press on a UI element or collider drags"};

Input* g_currentInput = nullptr;

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

struct KeyName {
    std::string_view name;
    KeyCode key;
};

// Names must be lower case here, because the lookup lowers its input first. Single letters and
// digits are worked out without the table.
constexpr std::array kKeyNames{
    KeyName{"escape", KeyCode::Escape},        KeyName{"esc", KeyCode::Escape},
    KeyName{"back", KeyCode::Escape},          KeyName{"backspace", KeyCode::Backspace},
    KeyName{"space", KeyCode::Space},          KeyName{"return", KeyCode::Return},
    KeyName{"enter", KeyCode::Return},         KeyName{"tab", KeyCode::Tab},
    KeyName{"left", KeyCode::LeftArrow},       KeyName{"right", KeyCode::RightArrow},
    KeyName{"up", KeyCode::UpArrow},           KeyName{"down", KeyCode::DownArrow},
    KeyName{"leftshift", KeyCode::LeftShift},  KeyName{"rightshift", KeyCode::RightShift},
    KeyName{"leftctrl", KeyCode::LeftControl}, KeyName{"rightctrl", KeyCode::RightControl},
    KeyName{"leftalt", KeyCode::LeftAlt},      KeyName{"rightalt", KeyCode::RightAlt},
};

}  // namespace

float PointerDragThreshold() { return static_cast<float>(kDragThreshold.Get()); }

KeyCode KeyCodeFromName(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.size() == 1) {
        const char c = lower[0];
        // Relies on A to Z, and Alpha0 to Alpha9 below, being consecutive in KeyCode: 'c' gives A
        // + 2, which is C.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    for (const KeyName& entry : kKeyNames)
        if (entry.name == lower) return entry.key;
    return KeyCode::None;
}

Input::Input() : m_keysDown(kKeyCount, false), m_keysHeld(kKeyCount, false), m_keysUp(kKeyCount, false) {
    m_previousCurrent = g_currentInput;
    g_currentInput = this;
}

Input::~Input() {
    // The hook captures this, so it must be gone before the object is.
    Detach();
    if (g_currentInput == this) g_currentInput = m_previousCurrent;
}

Input* Input::Current() { return g_currentInput; }

void Input::Attach(World& world) {
    // Attaching again must first drop the old hook, or BeginFrame would run twice a frame and wipe
    // the first run's key edges.
    Detach();
    m_world = &world;
    m_hookId = world.Hooks().Add(FramePhase::Input, [this] { BeginFrame(m_world->Time().unscaledTime); });
}

void Input::Detach() {
    if (m_world) m_world->Hooks().Remove(m_hookId);
    m_world = nullptr;
    m_hookId = 0;
}

void Input::AddSource(Source& source) {
    // A source listed twice would be polled twice a frame.
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end())
        m_sources.push_back(&source);
}

void Input::RemoveSource(Source& source) { std::erase(m_sources, &source); }

void Input::QueueTouchDown(int fingerId, Vector2 position) {
    m_queue.push_back({RawEvent::Kind::TouchDown, fingerId, position, true, true});
}
void Input::QueueTouchMove(int fingerId, Vector2 position) {
    m_queue.push_back({RawEvent::Kind::TouchMove, fingerId, position, true, false});
}
// Without a position the finger lifts where it was last seen.
void Input::QueueTouchUp(int fingerId) {
    m_queue.push_back({RawEvent::Kind::TouchUp, fingerId, {}, false, false});
}
void Input::QueueTouchUp(int fingerId, Vector2 position) {
    m_queue.push_back({RawEvent::Kind::TouchUp, fingerId, position, true, false});
}
void Input::QueueTouchCancel(int fingerId) {
    m_queue.push_back({RawEvent::Kind::TouchCancel, fingerId, {}, false, false});
}
void Input::QueueKey(KeyCode key, bool down) {
    // The key value becomes an index in Apply, where Count would be one past the end.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    m_queue.push_back({RawEvent::Kind::Key, static_cast<int>(key), {}, false, down});
}
void Input::QueueMouseButton(MouseButton button, bool down) {
    if (button == MouseButton::Count) return;
    m_queue.push_back({RawEvent::Kind::MouseButton, static_cast<int>(button), {}, false, down});
}
void Input::QueueMousePosition(Vector2 position) {
    m_queue.push_back({RawEvent::Kind::MousePosition, 0, position, true, false});
}
void Input::QueueMouseWheel(Vector2 delta) {
    m_queue.push_back({RawEvent::Kind::MouseWheel, 0, delta, true, false});
}

void WheelPinch::Step(Input& input, Vector2 pointer, Vector2 delta) {
    input.QueueMousePosition(pointer);
    input.QueueMouseWheel(delta);
    // A purely sideways scroll still reaches the wheel delta but neither starts nor prolongs a
    // pinch.
    if (delta.y == 0.0f) return;
    m_steppedThisFrame = true;
    // The first step only puts the fingers down at the start radius, about a centre that stays
    // fixed until the pinch ends, even if the pointer moves.
    if (!m_active) {
        m_active = true;
        m_idleFrames = 0;
        m_radius = kStartRadius;
        m_centre = pointer;
        input.QueueTouchDown(kFirstFinger, m_centre - Vector2{m_radius, 0});
        input.QueueTouchDown(kSecondFinger, m_centre + Vector2{m_radius, 0});
        return;
    }
    // Each later step multiplies the radius: from 100, a delta of 1 gives 110 and a delta of -1
    // about 90.9. The lower limit keeps the fingers from meeting.
    m_radius = std::clamp(m_radius * std::pow(kStep, delta.y), 5.0f, 2000.0f);
    input.QueueTouchMove(kFirstFinger, m_centre - Vector2{m_radius, 0});
    input.QueueTouchMove(kSecondFinger, m_centre + Vector2{m_radius, 0});
}

void WheelPinch::EndFrame(Input& input) {
    if (!m_active) return;
    // The frame of a step sets the count to 0; the tenth frame in a row without one lifts the
    // fingers.
    m_idleFrames = m_steppedThisFrame ? 0 : m_idleFrames + 1;
    m_steppedThisFrame = false;
    if (m_idleFrames >= kIdleFrames) End(input);
}

void WheelPinch::End(Input& input) {
    if (!m_active) return;
    input.QueueTouchUp(kFirstFinger);
    input.QueueTouchUp(kSecondFinger);
    m_active = false;
}

// Also finds a touch that ended this frame. The pointer is good only until BeginFrame next changes
// the list.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : m_touches)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

Touch* Input::FindTouchMutable(int fingerId) {
    for (Touch& touch : m_touches)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

int Input::ActiveTouchCount() const {
    return static_cast<int>(std::count_if(m_touches.begin(), m_touches.end(), [](const Touch& touch) {
        return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    }));
}

bool Input::PointerHeld() const { return ActiveTouchCount() > 0; }

// The front touch is the one that went down earliest, as new ones are appended and erasing keeps
// the order. If it lifts while another is down, the pointer jumps to that other touch a frame
// later. With no touches the position stays.
void Input::FollowPrimary() {
    if (!m_touches.empty()) m_pointerPosition = m_touches.front().position;
}

void Input::BeginFrame(double now) {
    // Last frame's lifts are gone; everything still down is stationary until an event says otherwise.
    std::erase_if(m_touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : m_touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    // Down and up flags last one frame; the held flags carry over.
    std::fill(m_keysDown.begin(), m_keysDown.end(), false);
    std::fill(m_keysUp.begin(), m_keysUp.end(), false);
    std::fill(std::begin(m_mouseDown), std::end(m_mouseDown), false);
    std::fill(std::begin(m_mouseUp), std::end(m_mouseUp), false);
    m_mouseWheel = {};

    // Walks a copy, so a source may add or remove sources while it is polled.
    for (Source* source : std::vector<Source*>(m_sources)) source->Poll(*this);

    std::vector<RawEvent> events;
    // Emptying the queue first lets refused events be put back while this list is walked. They
    // then stand ahead of whatever is queued for the next frame.
    events.swap(m_queue);
    // Once one event of a finger waits for the next frame, the rest of that finger's events wait too.
    std::vector<int> heldFingers;
    for (const RawEvent& event : events) {
        const bool touchEvent =
            event.kind == RawEvent::Kind::TouchDown || event.kind == RawEvent::Kind::TouchMove ||
            event.kind == RawEvent::Kind::TouchUp || event.kind == RawEvent::Kind::TouchCancel;
        // Keys and buttons share the id field with fingers, so the kind is tested too; otherwise a
        // waiting finger 1 would also hold back the key numbered 1.
        if (touchEvent && std::find(heldFingers.begin(), heldFingers.end(), event.id) != heldFingers.end()) {
            m_queue.push_back(event);
            continue;
        }
        // Down, up, down of one finger queued together take three frames: the first press shows as
        // Began, the lift as Ended a frame later, and the second press as Began in the frame after
        // that.
        if (!Apply(event, now)) {
            m_queue.push_back(event);
            heldFingers.push_back(event.id);
        }
    }
    FollowPrimary();
}

bool Input::Apply(const RawEvent& event, double now) {
    switch (event.kind) {
        case RawEvent::Kind::TouchDown: {
            if (Touch* existing = FindTouchMutable(event.id)) {
                // The same finger lifted this frame: its new press belongs to the next frame.
                if (existing->phase == TouchPhase::Ended || existing->phase == TouchPhase::Canceled)
                    return false;
                return true;  // already down: a stray duplicate press
            }
            Touch touch;
            touch.fingerId = event.id;
            touch.phase = TouchPhase::Began;
            touch.position = event.position;
            const bool near = Vector2::Distance(event.position, m_lastTapPosition) <= kMultiTapPixels;
            // Time runs from the last lift to this press, whichever finger made them: after a lift
            // at 1.00 s, a press at 1.25 s within 40 pixels counts one higher, while one at 1.35 s
            // starts again at 1.
            touch.tapCount = (m_lastTapTime >= 0.0 && now - m_lastTapTime <= kMultiTapSeconds && near)
                                 ? m_lastTapCount + 1
                                 : 1;
            m_touches.push_back(touch);
            return true;
        }
        case RawEvent::Kind::TouchMove: {
            Touch* touch = FindTouchMutable(event.id);
            if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled)
                return true;
            if (touch->position == event.position) return true;
            // Several moves in one frame add up: x going 10, 14, 20 gives 4 + 6 = 10.
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            // A finger that went down this frame reports Began, wherever it slid to.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            return true;
        }
        case RawEvent::Kind::TouchUp:
        case RawEvent::Kind::TouchCancel: {
            Touch* touch = FindTouchMutable(event.id);
            // A lift with no live touch is swallowed; refusing it would keep it in the queue.
            if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled)
                return true;
            // Began must be seen for a frame before the lift.
            if (touch->phase == TouchPhase::Began) return false;
            if (event.hasPosition && touch->position != event.position) {
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
            }
            if (event.kind == RawEvent::Kind::TouchUp) {
                touch->phase = TouchPhase::Ended;
                // Only a real lift updates the tap record; a cancelled touch leaves it alone.
                m_lastTapTime = now;
                m_lastTapPosition = touch->position;
                m_lastTapCount = touch->tapCount;
            } else {
                touch->phase = TouchPhase::Canceled;
            }
            return true;
        }
        case RawEvent::Kind::Key: {
            const auto index = static_cast<std::size_t>(event.id);
            if (event.down) {
                // Repeated presses of a held key raise no new down flag. A press and release in
                // one frame set both flags and leave the key not held, as keys are never deferred.
                if (!m_keysHeld[index]) m_keysDown[index] = true;
                m_keysHeld[index] = true;
            } else {
                if (m_keysHeld[index]) m_keysUp[index] = true;
                m_keysHeld[index] = false;
            }
            return true;
        }
        case RawEvent::Kind::MouseButton: {
            const auto index = static_cast<std::size_t>(event.id);
            if (event.down) {
                if (!m_mouseHeld[index]) m_mouseDown[index] = true;
                m_mouseHeld[index] = true;
            } else {
                if (m_mouseHeld[index]) m_mouseUp[index] = true;
                m_mouseHeld[index] = false;
            }
            return true;
        }
        case RawEvent::Kind::MousePosition:
            m_mousePosition = event.position;
            // A touch that ended this frame is still in the list, so the mouse takes the pointer
            // over only from the next frame.
            if (m_touches.empty()) m_pointerPosition = event.position;
            return true;
        case RawEvent::Kind::MouseWheel:
            // The wheel delta travels in the position field; several steps in one frame add up.
            m_mouseWheel += event.position;
            return true;
    }
    return true;
}

}  // namespace engine
