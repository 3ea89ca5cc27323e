/*
 * Ticks a world at 30 frames a second and compares animated values with ones worked out by hand. A
 * tween reads and writes its value through a getter and a setter; apart from a kill that completes
 * it, the value moves only during a tick. Frame counts stand for time throughout, so 15 frames are
 * half a second. The manager's active count shows that ended tweens are gone. The curve test at
 * the end needs no world.
 */
#include "engine/tween/Tween.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : tweens(world) { world.SetTargetFrameRate(30); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick();
    }
    // The getter and setter hold a reference, so the float has to outlive its tween.
    Tween FloatTween(float& value, float end, float duration) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }

    // Order matters: tweens is constructed from world, so world has to be declared first, and it
    // is then also destroyed last.
    World world;
    TweenManager tweens;
};

TEST_F(TweenTest, ValuesFollowTheEaseOnTheFrameClock) {
    struct Case {
        Ease ease;
        int frame;  // frames after the creation frame, at 30 fps over 1 s
    };
    const Case cases[] = {{Ease::Linear, 15},
                          {Ease::OutQuad, 9},
                          {Ease::InOutSine, 21},
                          {Ease::OutBack, 6},
                          {Ease::InQuad, 30}};
    for (const Case& c : cases) {
        float value = 0.0f;
        world.Tick();
        FloatTween(value, 10.0f, 1.0f).SetEase(c.ease);
        Frames(c.frame);
        // Linear at frame 15 is half way and expects 5; OutBack at frame 6 is evaluated at 0.2.
        EXPECT_NEAR(value, 10.0f * Evaluate(c.ease, c.frame / 30.0f), 1e-3f) << static_cast<int>(c.ease);
        // The float belongs to this pass of the loop. A tween still running would write to it
        // after its lifetime has ended.
        tweens.KillAll();
    }
}

TEST_F(TweenTest, ZeroDurationCompletesThroughTheSamePath) {
    float value = 1.0f;
    int completions = 0;
    FloatTween(value, 5.0f, 0.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(value, 1.0f);  // not inside the call
    // Waiting for the tick, even at zero duration, gives the caller time to attach OnComplete to
    // the returned tween.
    world.Tick();
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    Object& target = world.CreateObject("target");
    float stopped = 0.0f, completed = 0.0f;
    int stoppedCallbacks = 0, completedCallbacks = 0;
    FloatTween(stopped, 10.0f, 1.0f).SetTarget(&target).OnComplete([&] { ++stoppedCallbacks; });
    Tween finishing = FloatTween(completed, 10.0f, 1.0f).OnComplete([&] { ++completedCallbacks; });
    Frames(6);
    // Only the first tween has the target, hence 1. A plain kill leaves the value where it was and
    // calls nothing, while Complete jumps to the end value and runs the callback once.
    EXPECT_EQ(tweens.KillTweensOf(&target), 1);
    finishing.Kill(KillMode::Complete);
    EXPECT_GT(stopped, 0.0f);
    EXPECT_LT(stopped, 10.0f);
    EXPECT_EQ(stoppedCallbacks, 0);
    EXPECT_FLOAT_EQ(completed, 10.0f);
    EXPECT_EQ(completedCallbacks, 1);
    const float frozen = stopped;
    // 40 frames outlast the full second, so a tween that had survived the kill would show.
    Frames(40);
    EXPECT_EQ(stopped, frozen);
    EXPECT_EQ(completedCallbacks, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensStartedWhileKillingAreLeftToRun) {
    // Completing the first tween of the target starts many more of the same target: the kill
    // ends the three that were there and none of the new ones, which then run to their end.
    Object& target = world.CreateObject("target");
    // Sized once and not resized later, because the new tweens refer to its elements.
    std::vector<float> started(40, 0.0f);
    float values[3] = {0.0f, 0.0f, 0.0f};
    FloatTween(values[0], 1.0f, 1.0f).SetTarget(&target).OnComplete([&] {
        for (float& value : started) FloatTween(value, 2.0f, 0.5f).SetTarget(&target);
    });
    FloatTween(values[1], 1.0f, 1.0f).SetTarget(&target);
    FloatTween(values[2], 1.0f, 1.0f).SetTarget(&target);
    Frames(2);
    EXPECT_EQ(tweens.KillTweensOf(&target, KillMode::Complete), 3);
    for (float value : values) EXPECT_FLOAT_EQ(value, 1.0f);
    Frames(20);
    for (float value : started) EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    Object& object = world.CreateObject("moving");
    int updates = 0;
    DoLocalMove(object.GetTransform(), {10, 0, 0}, 1.0f).OnUpdate([&] { ++updates; });
    Frames(3);
    world.Destroy(object);
    world.Tick();  // destruction at the end of this frame
    // Counted after the tick that destroys the object, since an update during that tick is still
    // allowed.
    const int before = updates;
    Frames(5);  // would touch the freed transform; the sanitizer build would catch it
    EXPECT_EQ(updates, before);
}

TEST_F(TweenTest, LoopsYoyoAndEndless) {
    float value = 0.0f;
    // Each of the two loops takes 15 frames. Nine frames into the way back, 9/15 = 0.6 has been
    // undone, which leaves 0.4.
    FloatTween(value, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(15);
    EXPECT_NEAR(value, 1.0f, 1e-4f);
    Frames(9);
    EXPECT_NEAR(value, 0.4f, 1e-4f);  // on the way back
    Frames(6);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    float endless = 0.0f;
    Tween forever = FloatTween(endless, 1.0f, 0.1f).SetLoops(-1, LoopType::Restart);
    // 100 frames are about 33 rounds of 0.1 s; a loop count of -1 never ends by itself.
    Frames(100);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill();
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, SequenceRunsInOrderWithCallbacks) {
    std::vector<std::string> order;
    float a = 0.0f, b = 0.0f, joined = 0.0f;
    Sequence sequence = tweens.CreateSequence();
    // The first tween runs from 0 to 0.2 s, its callback follows at 0.2, and the second runs from
    // 0.2 to 0.4 with the joined one beside it. InsertCallback takes a time from the start of the
    // sequence, so "at 0.1" comes first although it is added late.
    sequence.Append(FloatTween(a, 1.0f, 0.2f).OnComplete([&] { order.push_back("a done"); }))
        .AppendCallback([&] { order.push_back("after a"); })
        .Append(FloatTween(b, 1.0f, 0.2f).OnComplete([&] { order.push_back("b done"); }))
        .Join(FloatTween(joined, 2.0f, 0.2f))
        .InsertCallback(0.1f, [&] { order.push_back("at 0.1"); })
        .OnComplete([&] { order.push_back("sequence done"); });
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"at 0.1"}));
    EXPECT_EQ(b, 0.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(a, 1.0f);
    Frames(6);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(joined, 2.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"at 0.1", "a done", "after a", "b done", "sequence done"}));
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScale) {
    float scaled = 0.0f, unscaled = 0.0f;
    FloatTween(scaled, 1.0f, 0.5f);
    FloatTween(unscaled, 1.0f, 0.5f).SetUpdate(TweenTime::Unscaled);
    // At scale 0 the scaled tween gets no time at all, while the unscaled one needs 15 of the 20
    // frames.
    world.SetTimeScale(0.0f);
    Frames(20);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, ShakeReturnsToItsStart) {
    Object& object = world.CreateObject("shaken");
    object.GetTransform().SetLocalScale({1, 1, 1});
    bool moved = false;
    DoShakeScale(object.GetTransform(), 0.5f, {0.2f, 0.2f, 0}, 10).OnUpdate([&] {
        if (object.GetTransform().LocalScale() != Vector3{1, 1, 1}) moved = true;
    });
    Frames(20);
    EXPECT_TRUE(moved);
    // Compared exactly: the shake has to put the start value back, not just fade out near it.
    EXPECT_EQ(object.GetTransform().LocalScale(), (Vector3{1, 1, 1}));
}

TEST(AnimationCurveTest, HermiteAsStored) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    // Half way between the keys gives 2. Outside them the nearest key's value holds, so -1 gives 0
    // and 3 gives 4.
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(3.0f), 4.0f);
    // Flat tangents: smoothstep between the keys.
    const AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // 3t² - 2t³ at 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
}

}  // namespace
}  // namespace engine
