#include "core/Timer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

class Host : public engine::Component {};

class TimerTest : public ::testing::Test {
protected:
    engine::World m_world;
    engine::Object& m_object = m_world.CreateObject("Host");
    Host& m_host = m_object.AddComponent<Host>();
};

TEST_F(TimerTest, ZeroAndNegativeDelaysFireOnTheNextFrame) {
    for (float delay : {0.0f, -1.0f}) {
        int calls = 0;
        (void)Timer::Schedule(m_host, delay, [&calls] { ++calls; });
        EXPECT_EQ(calls, 0) << delay;  // never at once
        m_world.Tick();
        EXPECT_EQ(calls, 1) << delay;
        m_world.Tick();
        EXPECT_EQ(calls, 1) << delay;
    }
    EXPECT_EQ(Timer::behaviour.Get(), &m_host);
}

TEST_F(TimerTest, DelayIsGameTime) {
    int calls = 0;
    (void)Timer::Schedule(m_host, 0.5f, [&calls] { ++calls; });
    const double start = m_world.Time().time;
    while (calls == 0 && m_world.Time().frameCount < 100) m_world.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_GE(m_world.Time().time - start, 0.5 - 1e-6);
    EXPECT_LT(m_world.Time().time - start, 0.5 + m_world.FramePeriod() + 1e-6);
}

TEST_F(TimerTest, HeldTaskNeverRunsAndDiesWithItsHost) {
    int calls = 0;
    engine::TaskHandle held = Timer::ScheduleTask(
        m_host, 0.0f, [&calls] { ++calls; }, false);
    for (int i = 0; i < 10; ++i) m_world.Tick();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(held.IsRunning());

    (void)Timer::Schedule(m_host, 1.0f, [&calls] { ++calls; });
    m_world.Destroy(m_object);
    for (int i = 0; i < 60; ++i) m_world.Tick();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(held.IsRunning());
}

TEST(TransformUtilsTest, ClearDefersAndTopDepthNeverRisesAboveZero) {
    engine::World world;
    engine::Object& parent = world.CreateObject("Parent");
    EXPECT_EQ(TransformUtils::FindTopDepthInChild(parent.GetTransform()), 0.0f);
    for (float z : {3.0f, 1.5f})
        world.CreateObject("Child", &parent).GetTransform().SetLocalPosition({0, 0, z});
    EXPECT_EQ(TransformUtils::FindTopDepthInChild(parent.GetTransform()), 0.0f);
    world.CreateObject("Front", &parent).GetTransform().SetLocalPosition({0, 0, -2.5f});
    EXPECT_EQ(TransformUtils::FindTopDepthInChild(parent.GetTransform()), -2.5f);

    TransformExtension::Clear(parent.GetTransform());
    EXPECT_EQ(parent.ChildCount(), 3u);  // still countable this frame
    world.Tick();
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(world.FindObject("Parent"), &parent);
}

}  // namespace
