/*
 * Pushes made-up SDL events through SdlInputSource into Input and checks the touches, mouse state
 * and keys that come out. The fixture's helpers just fill SDL's event queue; a test calls Frame()
 * afterwards so that Input takes the events in. Expected positions rest on the 200 by 100 window,
 * since SDL counts y down from the top and the engine counts it up from the bottom.
 */
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// SDL's dummy video driver: a real window record without a display.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver inside SDL_Init, so the variable has to be set first.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 200, 100, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        input.AddSource(source);
    }
    void TearDown() override {
        // gtest runs TearDown even after a failed SetUp, so the window may still be null.
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void Button(bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void Motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window);
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    // Each frame moves the clock on by 0.1 s.
    void Frame() { input.BeginFrame(now += 0.1); }

    SDL_Window* window = nullptr;
    Input input;
    SdlInputSource source;
    double now = 0.0;
};

TEST_F(SdlInputSourceTest, LeftButtonIsTouchZeroWithYFlipped) {
    Button(true, 10, 20);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // Row 20 from the top becomes 100 - 1 - 20 = 79 from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{10, 79}));
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
    Motion(30, 10);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // After the flip y goes from 79 to 89, so moving up the screen gives +10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{20, 10}));
    Button(false, 30, 10);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.MousePosition(), (Vector2{30, 89}));
}

TEST_F(SdlInputSourceTest, CtrlDragAddsAMirroredSecondTouchAndWindowEventsStayQueued) {
    SDL_SetModState(KMOD_LCTRL);
    Button(true, 150, 20);
    SDL_Event windowEvent{};
    windowEvent.type = SDL_WINDOWEVENT;
    windowEvent.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&windowEvent);
    Frame();
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(input.TouchCount(), 2);
    // The mouse sits at (150, 79) after the flip, so its mirror is 200 - 150 = 50 and 100 - 79 =
    // 21.
    EXPECT_EQ(input.FindTouch(1)->position, (Vector2{50, 21}));  // about the centre (100, 50)
    SDL_Event left{};
    // Peeking takes nothing out of the queue; finding one window event means the source left it
    // there.
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT), 1);
}

TEST_F(SdlInputSourceTest, WheelPlaysATwoFingerPinchAndKeysMap) {
    Motion(100, 50);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    ASSERT_EQ(input.TouchCount(), 2);
    const float before = Vector2::Distance(input.GetTouch(0).position, input.GetTouch(1).position);
    SDL_PushEvent(&wheel);
    Frame();
    const float after = Vector2::Distance(input.GetTouch(0).position, input.GetTouch(1).position);
    EXPECT_GT(after, before);  // wheel up spreads the fingers
    // 12 frames make 1.2 s without a wheel event, enough for the pinch to end.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
}  // namespace engine
