#pragma once
// Touch, key and mouse input: one state, sampled once per frame in the Input phase, fed by sources
// (SDL2 events on the desktop, a script in headless runs). Screen positions are pixels with the
// origin at the bottom left, y up.
//
// Also the pointer-event interfaces that the UI event system and the world-collider dispatcher both
// deliver through, so a component handles a press the same way whatever was hit.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Pixels a pointer moves before a press becomes a drag: "input.dragThreshold", shared by UI
// elements and world colliders.
[[nodiscard]] float PointerDragThreshold();

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    int tapCount = 1;       // quick successive taps near one spot count up
};

enum class KeyCode {
    None,
    Escape,  // the phone's back key
    Backspace,
    Space,
    Return,
    Tab,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count
};

// "escape", "space", "w", "1", "left"...; KeyCode::None when unknown.
[[nodiscard]] KeyCode KeyCodeFromName(std::string_view name);

enum class MouseButton { Left, Right, Middle, Count };

// The input state of the current frame. Sources queue raw events at any time; BeginFrame applies
// them, so every reader in a frame sees the same touches.
class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The most recently constructed one still alive, or null.
    [[nodiscard]] static Input* Current();

    // Samples once per frame in the world's Input phase (until Detach or destruction); the world
    // must outlive the attachment.
    void Attach(World& world);
    void Detach();

    class Source {
    public:
        virtual ~Source() = default;
        // Called at the start of every frame, before queued events are applied.
        virtual void Poll(Input& input) = 0;
    };
    // Borrowed: the source must outlive its registration.
    void AddSource(Source& source);
    void RemoveSource(Source& source);

    // Raw events, applied at the next BeginFrame in the order queued.
    void QueueTouchDown(int fingerId, Vector2 position);
    void QueueTouchMove(int fingerId, Vector2 position);
    void QueueTouchUp(int fingerId);
    void QueueTouchUp(int fingerId, Vector2 position);
    void QueueTouchCancel(int fingerId);
    void QueueKey(KeyCode key, bool down);
    void QueueMouseButton(MouseButton button, bool down);
    void QueueMousePosition(Vector2 position);
    void QueueMouseWheel(Vector2 delta);

    // Polls the sources and applies the queue; `now` is unscaled seconds (for tap counting).
    void BeginFrame(double now);

    // Touches, in the order they went down.
    [[nodiscard]] int TouchCount() const { return static_cast<int>(m_touches.size()); }
    [[nodiscard]] const Touch& GetTouch(int index) const {
        return m_touches.at(static_cast<std::size_t>(index));
    }
    [[nodiscard]] std::span<const Touch> Touches() const { return m_touches; }
    [[nodiscard]] const Touch* FindTouch(int fingerId) const;
    // Touches that are down (not ended or canceled this frame).
    [[nodiscard]] int ActiveTouchCount() const;

    // Follows the primary (first) touch; keeps its last place after the lift; follows the mouse
    // when the mouse moves with no touch down.
    [[nodiscard]] Vector2 PointerPosition() const { return m_pointerPosition; }
    [[nodiscard]] bool PointerHeld() const;

    [[nodiscard]] bool GetKeyDown(KeyCode key) const { return Bit(m_keysDown, key); }
    [[nodiscard]] bool GetKey(KeyCode key) const { return Bit(m_keysHeld, key); }
    [[nodiscard]] bool GetKeyUp(KeyCode key) const { return Bit(m_keysUp, key); }

    [[nodiscard]] bool GetMouseButton(MouseButton button) const { return m_mouseHeld[Index(button)]; }
    [[nodiscard]] bool GetMouseButtonDown(MouseButton button) const { return m_mouseDown[Index(button)]; }
    [[nodiscard]] bool GetMouseButtonUp(MouseButton button) const { return m_mouseUp[Index(button)]; }
    [[nodiscard]] Vector2 MousePosition() const { return m_mousePosition; }
    [[nodiscard]] Vector2 MouseScrollDelta() const { return m_mouseWheel; }

    // Successive taps within this time and distance raise the tap count.
    static constexpr double kMultiTapSeconds = 0.3;
    static constexpr float kMultiTapPixels = 40.0f;

private:
    struct RawEvent {
        enum class Kind {
            TouchDown,
            TouchMove,
            TouchUp,
            TouchCancel,
            Key,
            MouseButton,
            MousePosition,
            MouseWheel
        };
        Kind kind = Kind::TouchDown;
        int id = 0;  // finger id, key or button
        Vector2 position;
        bool hasPosition = false;
        bool down = false;
    };

    [[nodiscard]] static bool Bit(const std::vector<bool>& bits, KeyCode key) {
        return bits[static_cast<std::size_t>(key)];
    }
    [[nodiscard]] static std::size_t Index(MouseButton button) { return static_cast<std::size_t>(button); }
    // false: the event must wait for the next frame so this frame's phase stays visible.
    bool Apply(const RawEvent& event, double now);
    [[nodiscard]] Touch* FindTouchMutable(int fingerId);
    void FollowPrimary();

    std::vector<Source*> m_sources;
    std::vector<RawEvent> m_queue;
    std::vector<Touch> m_touches;
    Vector2 m_pointerPosition;
    std::vector<bool> m_keysDown, m_keysHeld, m_keysUp;
    bool m_mouseHeld[3] = {}, m_mouseDown[3] = {}, m_mouseUp[3] = {};
    Vector2 m_mousePosition;
    Vector2 m_mouseWheel;
    // Where and when the last touch lifted, for tap counting.
    Vector2 m_lastTapPosition;
    double m_lastTapTime = -1.0;
    int m_lastTapCount = 0;

    World* m_world = nullptr;
    std::uint64_t m_hookId = 0;
    Input* m_previousCurrent = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The desktop's mouse wheel as touches: each wheel step is queued as the wheel delta and plays a
// short two-finger pinch about the pointer (wheel up spreads the fingers: zoom in), so code written
// for fingers runs unchanged. The pinch ends after a few frames without a step. The SDL source and
// the script's "wheel" step share it.

class WheelPinch {
public:
    static constexpr int kFirstFinger = 0;
    static constexpr int kSecondFinger = 1;
    // The fingers start this far either side of the pointer; each step scales their distance.
    static constexpr float kStartRadius = 100.0f;
    static constexpr float kStep = 1.1f;
    static constexpr int kIdleFrames = 10;

    void Step(Input& input, Vector2 pointer, Vector2 delta);
    // Once a frame, after its steps: counts the frames without one and lifts the fingers.
    void EndFrame(Input& input);
    // Lifts the fingers now (a button press takes finger 0 over).
    void End(Input& input);
    [[nodiscard]] bool Active() const { return m_active; }

private:
    bool m_active = false;
    bool m_steppedThisFrame = false;
    int m_idleFrames = 0;
    float m_radius = kStartRadius;
    Vector2 m_centre;
};

// ---------------------------------------------------------------------------------------------
// Scripted input for headless runs (format in docs/input-script.md).

struct InputScriptStep {
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,
        Key,
        WaitFrames,
        WaitSeconds,
        WaitIdle,
        Screenshot,
        Wheel,
        Pause,
        Resume,
        LowMemory,
        Quit,
        Command
    };
    Kind kind = Kind::WaitFrames;
    int finger = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    std::int64_t frames = 0;
    double seconds = 0.0;
    double notches = 0.0;           // wheel steps, negative zooms out
    std::string text;               // screenshot file or command name
    std::vector<std::string> args;  // command arguments
    int line = 0;
};

// Parses a script. `commands` names extra verbs the runner accepts (a notification tap, say).
[[nodiscard]] Result<std::vector<InputScriptStep>> ParseInputScript(
    std::string_view text, std::span<const std::string> commands = {});

// A verb a folder of the game offers every script, registered with its template types (so before
// any script loads); each new ScriptedInputSource starts with these. Cleared by the process reset.
void RegisterSharedScriptCommand(std::string name, std::function<void(std::span<const std::string>)> handler);

// Plays a script into an Input, one frame at a time: every step up to the next wait runs at the
// start of the frame, so "down; wait frames 1; move; wait frames 1; up" is three frames.
class ScriptedInputSource final : public Input::Source {
public:
    explicit ScriptedInputSource(World& world);

    [[nodiscard]] Status Load(std::string_view text);
    [[nodiscard]] Status LoadFile(const std::filesystem::path& path);

    // Screenshots land in this folder; the file names of the script cannot leave it.
    void SetOutputFolder(std::filesystem::path folder) { m_outputFolder = std::move(folder); }
    // The renderer's capture of the current frame into a PNG file.
    void SetScreenshotHandler(std::function<void(const std::filesystem::path&)> handler) {
        m_screenshot = std::move(handler);
    }
    // "wait idle" holds while any of these returns false (none: idle at once); each part of the
    // game that works on its own between frames (the HTTP client, a scripted painter) adds one.
    void AddIdleProbe(std::function<bool()> probe) { m_idle.push_back(std::move(probe)); }
    // Registers a verb before Load; the handler gets the words after it.
    void RegisterCommand(std::string name, std::function<void(std::span<const std::string>)> handler);

    void Poll(Input& input) override;
    [[nodiscard]] bool IsFinished() const { return m_next >= m_steps.size() && !m_waiting; }

private:
    [[nodiscard]] bool Waiting();
    [[nodiscard]] bool IsIdle() const;
    void RunSteps(Input& input);

    World& m_world;
    std::vector<InputScriptStep> m_steps;
    std::size_t m_next = 0;
    bool m_waiting = false;
    InputScriptStep::Kind m_waitKind = InputScriptStep::Kind::WaitFrames;
    std::int64_t m_resumeFrame = 0;
    double m_resumeTime = 0.0;
    WheelPinch m_wheel;
    std::filesystem::path m_outputFolder = ".";
    std::function<void(const std::filesystem::path&)> m_screenshot;
    std::vector<std::function<bool()>> m_idle;
    std::map<std::string, std::function<void(std::span<const std::string>)>, std::less<>> m_commands;
};

// ---------------------------------------------------------------------------------------------
// Desktop input from SDL2 events. The left mouse button is touch 0; dragging with Ctrl held adds
// touch 1 mirrored about the press point, and the wheel plays a short two-finger pinch about the
// mouse, so code written for fingers runs unchanged. SDL's y (down from the top) is flipped here.

class SdlInputSource final : public Input::Source {
public:
    SdlInputSource();
    ~SdlInputSource() override;

    // Takes SDL's keyboard and mouse events; window and quit events stay queued for the window's
    // owner (the graphics device). Needs SDL's video subsystem, which the window initialises.
    void Poll(Input& input) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// ---------------------------------------------------------------------------------------------
// Pointer events.

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels now
    Vector2 pressPosition;  // where the press went down
    Vector2 delta;          // movement since the previous step
    Vector2 scrollDelta;
    int clickCount = 0;
    double clickTime = -1.0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a potential-drag handler may turn it off
    Vector3 worldPosition;         // where the ray hit, in world units
    Handle<Object> pointerPress;   // the object that took the press
    Handle<Object> pointerDrag;    // the object that takes the drag
    Handle<Object> pointerCurrentRaycast;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& eventData) = 0;
};

namespace PointerEvents {

// The handler components of kind H on an object, active and enabled ones only.
template <typename H>
[[nodiscard]] std::vector<H*> HandlersOn(const Object& object) {
    std::vector<H*> found;
    if (!object.ActiveInHierarchy()) return found;
    for (const auto& component : object.Components())
        if (auto* handler = dynamic_cast<H*>(component.get()); handler && component->IsActiveAndEnabled())
            found.push_back(handler);
    return found;
}

// The nearest object from `start` up to its root with a handler of kind H.
template <typename H>
[[nodiscard]] Object* FindHandlerObject(Object* start) {
    for (Object* current = start; current; current = current->Parent())
        if (!HandlersOn<H>(*current).empty()) return current;
    return nullptr;
}

// Calls every handler of kind H on `object`; false when it has none.
template <typename H, typename F>
bool Execute(Object* object, F&& call) {
    if (!object) return false;
    const std::vector<H*> handlers = HandlersOn<H>(*object);
    // Handle-checked: a handler may destroy its own object mid-call.
    const Handle<Object> alive(object);
    for (H* handler : handlers) {
        if (!alive) break;
        call(*handler);
    }
    return !handlers.empty();
}

// Execute on the nearest object up the path that has such a handler; returns that object.
template <typename H, typename F>
Object* ExecuteHierarchy(Object* start, F&& call) {
    Object* target = FindHandlerObject<H>(start);
    Execute<H>(target, std::forward<F>(call));
    return target;
}

}  // namespace PointerEvents

}  // namespace engine
