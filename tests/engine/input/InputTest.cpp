/*
 * Drives Input directly, without a world: events are queued, and BeginFrame with a time in seconds
 * turns them into the state of that frame. What lasts a single frame is checked by calling
 * BeginFrame again.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(InputTest, QuickTapsNearOneSpotCountUp) {
    Input input;
    double now = 0.0;
    // after is the time from the last lift to this press. The count is read before the lift, while
    // the touch is still listed.
    auto tap = [&](Vector2 at, double after) {
        now += after;
        input.QueueTouchDown(0, at);
        input.BeginFrame(now);
        const int count = input.GetTouch(0).tapCount;
        now += 0.05;
        input.QueueTouchUp(0);
        input.BeginFrame(now);
        return count;
    };
    EXPECT_EQ(tap({100, 100}, 0.0), 1);
    EXPECT_EQ(tap({105, 100}, 0.1), 2);
    EXPECT_EQ(tap({105, 100}, 0.1), 3);
    EXPECT_EQ(tap({400, 100}, 0.1), 1);  // too far
    // Same spot as the tap before, so only the one-second gap can reset the count.
    EXPECT_EQ(tap({400, 100}, 1.0), 1);  // too late
}

TEST(InputTest, MouseButtonsAndWheelLastOneFrame) {
    Input input;
    input.QueueMousePosition({20, 30});
    input.QueueMouseButton(MouseButton::Right, true);
    input.QueueMouseWheel({0, 1});
    input.QueueMouseWheel({0, 2});
    input.BeginFrame(0);
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Right));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Right));
    // Wheel events queued before one frame add up: 1 + 2 = 3.
    EXPECT_EQ(input.MouseScrollDelta(), (Vector2{0, 3}));
    EXPECT_EQ(input.PointerPosition(), (Vector2{20, 30}));
    input.BeginFrame(0.1);
    EXPECT_FALSE(input.GetMouseButtonDown(MouseButton::Right));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Right));
    EXPECT_EQ(input.MouseScrollDelta(), (Vector2{}));
}

TEST(InputTest, CanceledTouchIsVisibleForOneFrame) {
    Input input;
    input.QueueTouchDown(2, {1, 1});
    input.BeginFrame(0);
    input.QueueTouchCancel(2);
    input.BeginFrame(0.1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    // A canceled touch is still listed but no longer holds the pointer.
    EXPECT_FALSE(input.PointerHeld());
    input.BeginFrame(0.2);
    EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
}  // namespace engine
