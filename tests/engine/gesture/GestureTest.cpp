/*
 * Feeds queued touches to a GestureRecognizer and compares the order of its events with a string.
 * The listeners append an event name to log, with "@block" when the event carries a picked object,
 * and keep the latest event in last. A test queues touches on input, then calls Step to run one
 * tick of the world before it reads the results.
 */
#include "engine/gesture/Gesture.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class GestureTest : public ::testing::Test {
protected:
    GestureTest() {
        input.Attach(world);
        Object& manager = world.CreateObject("Gestures");
        gestures = &manager.AddComponent<GestureRecognizer>();
        block = &world.CreateObject("Block");
        // The picker reads block when it is called: screen x below 500 picks the block, anything
        // from 500 on picks nothing.
        gestures->SetPicker([this](Vector2 screen) { return screen.x < 500 ? block : nullptr; });
        const auto record = [this](const char* name) {
            return [this, name](const GestureEvent& e) {
                log += name;
                log += e.pickedObject ? "@block " : " ";
                last = e;
            };
        };
        gestures->onTap.AddListener(record("tap"));
        gestures->onTouchUp.AddListener(record("up"));
        gestures->onDragStart.AddListener(record("dragStart"));
        gestures->onDrag.AddListener(record("drag"));
        gestures->onDragEnd.AddListener(record("dragEnd"));
        gestures->onTwoFingerStart.AddListener(record("twoStart"));
        gestures->onPinch.AddListener([this](const GestureEvent& e) {
            log += "pinch ";
            // The product of the factors is the scale over the whole gesture, however many pinch
            // events it is split into.
            scale *= e.pinchScale;
            last = e;
        });
        gestures->onTwoFingerEnd.AddListener(record("twoEnd"));
        world.Tick();
    }
    void Step() { world.Tick(); }

    World world;
    Input input;
    GestureRecognizer* gestures = nullptr;
    Object* block = nullptr;
    std::string log;
    GestureEvent last;
    float scale = 1.0f;
};

TEST_F(GestureTest, TapAndDragWithTheDragEndBeforeTheTouchUp) {
    input.QueueTouchDown(0, {100, 100});
    Step();
    input.QueueTouchMove(0, {104, 103});  // under the threshold
    Step();
    input.QueueTouchUp(0);
    Step();
    EXPECT_EQ(log, "up@block tap@block ");

    log.clear();
    input.QueueTouchDown(0, {600, 100});
    Step();
    input.QueueTouchMove(0, {640, 100});
    Step();
    input.QueueTouchMove(0, {700, 100});
    Step();
    // The delta covers the last step alone: 700 - 640 = 60, not the 100 since the touch went down.
    EXPECT_EQ(last.delta, (Vector2{60, 0}));
    input.QueueTouchUp(0);
    Step();
    EXPECT_EQ(log, "dragStart drag drag dragEnd up ");
    EXPECT_EQ(gestures->FingerCount(), 0);
}

TEST_F(GestureTest, PinchReportsScaleCentreAndEnds) {
    input.QueueTouchDown(0, {100, 500});
    Step();
    input.QueueTouchMove(0, {130, 500});  // a drag that the second finger turns into a pinch
    Step();
    input.QueueTouchDown(1, {600, 500});
    Step();
    // Measured from where the first finger had been dragged to: 600 - 130 = 470.
    EXPECT_FLOAT_EQ(last.fingerDistance, 470.0f);
    input.QueueTouchMove(0, {50, 500});
    input.QueueTouchMove(1, {990, 500});
    Step();
    // Both moves fall in one step and give one pinch: 990 - 50 = 940, and 940 / 470 = 2.
    EXPECT_FLOAT_EQ(scale, 2.0f);
    EXPECT_EQ(last.centre, (Vector2{520, 500}));
    EXPECT_EQ(last.fingerCount, 2);
    input.QueueTouchUp(1);
    Step();
    input.QueueTouchUp(0);
    Step();
    // Finger 1 lifts at x 990, where the picker finds nothing; finger 0 lifts at x 50, over the
    // block. Neither release counts as a tap.
    EXPECT_EQ(log, "dragStart@block drag@block dragEnd@block twoStart pinch twoEnd up up@block ");
}

}  // namespace
}  // namespace engine
