/*
 * Runs short text scripts through a ScriptedInputSource and checks what Input reports after each
 * world tick. Input is attached to the world and takes the source, so a single Tick both advances
 * the script and refreshes the touches, keys and wheel. Steps run together within a tick until a
 * wait step holds the script back, which is why the expected values depend on exactly how many
 * ticks have passed. The parser is also tested alone, on text that it must refuse with a telling
 * message.
 */
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Records application events in the order they arrive. log is borrowed and starts null, so it has
// to be set before the first event reaches the component.
class AppEvents : public Component {
public:
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnLowMemory() override { log->push_back("lowmemory"); }
    std::vector<std::string>* log = nullptr;
};

class InputScriptTest : public ::testing::Test {
protected:
    // source takes the world in its constructor, so world has to stay declared before it.
    InputScriptTest() : source(world) {
        input.Attach(world);
        input.AddSource(source);
    }
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void Load(std::string_view text) { ASSERT_TRUE(source.Load(text)) << text; }

    World world;
    Input input;
    ScriptedInputSource source;
};

TEST_F(InputScriptTest, DownMoveUpArriveFrameByFrameWithPhasesAndDeltas) {
    Load(R"(# one finger slides right and up, then lifts
down 0 100 200
wait frames 1
move 0 130 210
wait frames 1
wait frames 1   # a still frame
move 0 130 250
up 0
wait frames 1
)");
    struct Expected {
        int count;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // One entry for each tick. In the last one only the count matters; its phase and vectors are
    // filler that is never compared.
    const std::vector<Expected> frames{
        {1, TouchPhase::Began, {100, 200}, {0, 0}},
        {1, TouchPhase::Moved, {130, 210}, {30, 10}},
        {1, TouchPhase::Stationary, {130, 210}, {0, 0}},
        // Moved and lifted in one frame: the lift is seen with the last movement.
        {1, TouchPhase::Ended, {130, 250}, {0, 40}},
        {0, TouchPhase::Began, {}, {}},
    };
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        SCOPED_TRACE(frame);
        world.Tick();
        ASSERT_EQ(input.TouchCount(), frames[frame].count);
        // With no touch left, GetTouch(0) would have nothing to return.
        if (frames[frame].count == 0) continue;
        const Touch& touch = input.GetTouch(0);
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.phase, frames[frame].phase);
        EXPECT_EQ(touch.position, frames[frame].position);
        EXPECT_EQ(touch.deltaPosition, frames[frame].delta);
        EXPECT_EQ(input.PointerPosition(), frames[frame].position);
    }
    EXPECT_TRUE(source.IsFinished());
    // The pointer keeps the place of the lift.
    EXPECT_EQ(input.PointerPosition(), (Vector2{130, 250}));
}

// A move and a lift can share a frame, but a press and its lift cannot: the lift is held back one
// tick, so that a reader polling once a frame still sees Began.
TEST_F(InputScriptTest, PressAndLiftWithoutWaitStillShowBeganThenEnded) {
    Load("down 3 10 10\nup 3\n");
    world.Tick();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    world.Tick();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    world.Tick();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputScriptTest, TwoFingersKeepTheirOrderAndThePointerFollowsTheFirst) {
    Load("down 0 10 10\ndown 1 50 50\nwait frames 1\nmove 1 60 40\nup 0\nwait frames 1\n");
    world.Tick();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    world.Tick();
    // FindTouch looks up by finger id, unlike GetTouch, which goes by position in the list.
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Moved);
    // The lifted finger is still listed in this frame but no longer counts as active.
    EXPECT_EQ(input.ActiveTouchCount(), 1);
    world.Tick();
    ASSERT_EQ(input.TouchCount(), 1);
    // With finger 0 gone, finger 1 is first in the list and the pointer takes its position.
    EXPECT_EQ(input.PointerPosition(), (Vector2{60, 40}));
}

TEST_F(InputScriptTest, KeysAreDownForOneFrame) {
    // The wait of two frames puts the second key on the third tick.
    Load("key escape\nwait frames 2\nkey w\n");
    world.Tick();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    world.Tick();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    world.Tick();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
    // A scripted key is pressed and released within one frame, so it shows as down without being
    // held.
    EXPECT_FALSE(input.GetKey(KeyCode::W));
}

TEST_F(InputScriptTest, TheWheelIsItsDeltaAndAPinchAboutThePointThatEndsWhenTheWheelRests) {
    Load("wheel 300 400 1\nwait frames 1\nwheel 300 400 2\n");
    world.Tick();
    EXPECT_EQ(input.MouseScrollDelta(), (Vector2{0, 1}));
    EXPECT_EQ(input.MousePosition(), (Vector2{300, 400}));
    ASSERT_EQ(input.TouchCount(), 2);
    // Reads touches 0 and 1, so it may only be called while both exist; the assertion above makes
    // sure of that.
    const auto spread = [&] { return input.GetTouch(1).position.x - input.GetTouch(0).position.x; };
    // The first wheel step only places the fingers at the starting distance; the spreading begins
    // with the next one.
    EXPECT_FLOAT_EQ(spread(), 2 * WheelPinch::kStartRadius);
    EXPECT_FLOAT_EQ((input.GetTouch(0).position.x + input.GetTouch(1).position.x) / 2, 300.0f);
    world.Tick();
    EXPECT_GT(spread(), 2 * WheelPinch::kStartRadius) << "wheel up spreads the fingers";
    int framesDown = 0;
    // Counts the ticks after the last wheel step, including the one on which the fingers lift. The
    // limit of 100 ends the loop if they never do.
    while (input.ActiveTouchCount() == 2 && framesDown < 100) {
        world.Tick();
        ++framesDown;
    }
    EXPECT_EQ(framesDown, WheelPinch::kIdleFrames);
}

TEST_F(InputScriptTest, SecondsWaitOnTheVirtualClockAndAppEventsReachComponents) {
    std::vector<std::string> log;
    world.CreateObject("listener").AddComponent<AppEvents>().log = &log;
    std::vector<std::string> shots;
    source.SetOutputFolder("/tmp/out");
    source.SetScreenshotHandler(
        [&shots](const std::filesystem::path& path) { shots.push_back(path.string()); });
    // At 10 frames a second each tick is 0.1 seconds of world time, so the wait of 0.5 lasts five
    // ticks: pause on tick 1, nothing on ticks 2 to 5, and all the remaining steps on tick 6.
    world.SetTargetFrameRate(10);
    Load("pause\nwait seconds 0.5\nresume\nlowmemory\nscreenshot a.png\nquit\n");
    world.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"pause"}));
    for (int i = 0; i < 4; ++i) world.Tick();
    EXPECT_EQ(log.size(), 1u);
    world.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "lowmemory"}));
    EXPECT_EQ(shots, (std::vector<std::string>{"/tmp/out/a.png"}));
    EXPECT_TRUE(world.IsQuitRequested());
}

TEST(InputScriptParse, RejectsBadLinesWithTheirNumber) {
    // Each pair is a script and a part of the message it must cause. Blank lines count towards the
    // line number. The screenshot paths would leave the output folder, since joining an absolute
    // path replaces the folder. 86400001 fits an int, so its refusal comes from a lower limit on
    // waits, and 4294967296 cut to 32 bits would pass for finger 0.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"down 0 1\n", "line 1"},
        {"\n\nmove x 1 2\n", "line 3"},
        {"key nosuchkey\n", "unknown key"},
        {"wait frames -1\n", "wait"},
        {"screenshot ../escape.png\n", "screenshot"},
        {"screenshot /etc/x.png\n", "screenshot"},
        {"jump 1\n", "unknown step"},
        // Sums with the frame counter or finger ids past an int would overflow later.
        {"wait frames 9223372036854775807\n", "wait"},
        {"wait frames 86400001\n", "wait"},
        {"wait seconds 1e300\n", "wait"},
        {"down 4294967296 1 2\n", "down"},
        {"up 9223372036854775807\n", "up"},
        {"wheel 1 2\n", "wheel x y steps"},
    };
    for (const auto& [text, message] : cases) {
        auto parsed = ParseInputScript(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.GetError().Message().find(message), std::string::npos)
            << parsed.GetError().Message();
    }
    // Words passed in commands are accepted as steps, with the rest of the line split into args.
    // The comment and the blank line yield no step, which leaves two.
    const std::vector<std::string> commands{"notification"};
    auto parsed = ParseInputScript("notification daily 3\n  # only a comment\n\nwait idle", commands);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[0].args, (std::vector<std::string>{"daily", "3"}));
    EXPECT_EQ((*parsed)[1].kind, InputScriptStep::Kind::WaitIdle);
}

}  // namespace
}  // namespace engine
