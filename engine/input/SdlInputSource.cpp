/*
 * Translates SDL keyboard and mouse events into the engine's input queue, and lets the mouse stand
 * in for touch. The left button acts as one finger, Ctrl at the moment of the press adds a second
 * finger mirrored about the window centre, and the wheel drives a WheelPinch gesture. Poll drains
 * the waiting events once per call and keeps the drag between calls in State. The drag and the
 * pinch use the same two finger ids, so one has to end before the other begins.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <cmath>

namespace engine {

namespace {

// Taken from WheelPinch rather than chosen here, so a drag and a wheel pinch claim the same two
// touches. Poll relies on this when it ends the pinch before a press.
constexpr int kMouseFinger = WheelPinch::kFirstFinger;
constexpr int kSecondFinger = WheelPinch::kSecondFinger;

// Letters and digits are mapped by offset, which requires KeyCode to list A to Z and Alpha0 to
// Alpha9 without gaps, in order: SDLK_c becomes A + 2. Keys with no match give None.
KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
        // The Android back button arrives as this key and is treated like Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// Count is the answer for buttons the engine has no name for, such as the side buttons.
MouseButton MapButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return MouseButton::Count;
    }
}

}  // namespace

// Carries the drag from one Poll to the next.
struct SdlInputSource::State {
    // Guards against unpaired events: a second press while held, or a release with no press before
    // it, queues no touch.
    bool leftDown = false;
    bool mirrored = false;  // Ctrl-drag: touch 1 mirrors touch 0 about the window centre
    // Drawable pixels, refreshed by each successful ToScreen. Mirror depends on it, so ToScreen
    // has to run first for the same event.
    Vector2 centre;
    WheelPinch wheel;
    Vector2 lastMouse;

    // Window points to drawable pixels, origin bottom left.
    Vector2 ToScreen(Uint32 windowId, int x, int y) {
        SDL_Window* window = SDL_GetWindowFromID(windowId);
        // An event may name a window that no longer exists; the one owning the current GL context
        // then supplies the sizes.
        if (!window) window = SDL_GL_GetCurrentWindow();
        int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
        if (window) {
            SDL_GetWindowSize(window, &windowWidth, &windowHeight);
            SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
        }
        // Without usable sizes the point is returned unscaled and centre keeps its last value.
        // This also prevents a division by zero below.
        if (windowWidth <= 0 || windowHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0)
            return {static_cast<float>(x), static_cast<float>(y)};
        const float scaleX = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
        const float scaleY = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
        centre = {static_cast<float>(pixelWidth / 2), static_cast<float>(pixelHeight / 2)};
        // SDL counts y down from the top and the engine up from the bottom. In an 800x600 window
        // with a 1600x1200 drawable, the point (100, 50) becomes (200, 1199 - 100) = (200, 1099).
        return {static_cast<float>(x) * scaleX,
                static_cast<float>(pixelHeight - 1) - static_cast<float>(y) * scaleY};
    }

    // Point reflection: with centre (800, 600), the point (200, 1099) maps to (1400, 101).
    [[nodiscard]] Vector2 Mirror(Vector2 point) const { return centre * 2.0f - point; }
};

SdlInputSource::SdlInputSource() : m_state(std::make_unique<State>()) {}
// Defaulted here because unique_ptr needs the complete State to delete it.
SdlInputSource::~SdlInputSource() = default;

void SdlInputSource::Poll(Input& input) {
    State& state = *m_state;
    SDL_Event event;
    // Only keyboard and mouse events: window life and quit stay queued for the graphics device.
    SDL_PumpEvents();
    // Takes events out one at a time until none is left in the range or SDL reports an error. The
    // range also spans text input events, which are removed and dropped by the default case.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_MOUSEWHEEL) > 0) {
        switch (event.type) {
            case SDL_MOUSEMOTION: {
                const Vector2 position =
                    state.ToScreen(event.motion.windowID, event.motion.x, event.motion.y);
                // Wheel events are placed at this spot, so it is remembered even when no button is
                // held.
                state.lastMouse = position;
                input.QueueMousePosition(position);
                if (state.leftDown) {
                    input.QueueTouchMove(kMouseFinger, position);
                    if (state.mirrored) input.QueueTouchMove(kSecondFinger, state.Mirror(position));
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                const Vector2 position =
                    state.ToScreen(event.button.windowID, event.button.x, event.button.y);
                input.QueueMousePosition(position);
                input.QueueMouseButton(MapButton(event.button.button), down);
                if (event.button.button != SDL_BUTTON_LEFT) break;
                if (down && !state.leftDown) {
                    // The pinch must release its fingers first, since the touch below reuses the
                    // same id.
                    state.wheel.End(input);
                    state.leftDown = true;
                    input.QueueTouchDown(kMouseFinger, position);
                    // Ctrl is read once, at the press. Letting go of it during the drag keeps the
                    // second finger down until the button is released, so each down gets its up.
                    state.mirrored = (SDL_GetModState() & KMOD_CTRL) != 0;
                    if (state.mirrored) input.QueueTouchDown(kSecondFinger, state.Mirror(position));
                } else if (!down && state.leftDown) {
                    state.leftDown = false;
                    input.QueueTouchUp(kMouseFinger, position);
                    if (state.mirrored) input.QueueTouchUp(kSecondFinger, state.Mirror(position));
                    // Cleared only after the second finger has been lifted, because the line above
                    // still needs it.
                    state.mirrored = false;
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Systems with reversed scrolling report flipped values; the sign undoes that, so
                // a turn of the wheel means the same everywhere.
                const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                const Vector2 delta{event.wheel.preciseX * sign, event.wheel.preciseY * sign};
                // While the drag owns the finger ids a pinch cannot start, so the turn is passed
                // on as a plain wheel movement.
                if (state.leftDown) {
                    input.QueueMouseWheel(delta);
                    break;
                }
                state.wheel.Step(input, state.lastMouse, delta);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system's auto-repeat is dropped, so holding a key queues one press and later
                // one release.
                if (event.key.repeat) break;
                input.QueueKey(MapKey(event.key.keysym.sym), event.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
    // Comes after the loop, so the gesture sees the end of the frame only once all wheel events of
    // this poll are in.
    state.wheel.EndFrame(input);
}

}  // namespace engine
