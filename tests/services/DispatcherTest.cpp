// The main-thread dispatcher: post order across posting threads, delays on real time, and passes
// that survive actions which post, wait on a posting thread or throw.

#include "services/ads/ZOLVAMainThreadDispatcher.h"

#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "platform/common/Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;

// These tests queue actions that write to a local container, run the queue, then compare what ran
// with what was posted. The first three drive a DispatchQueue directly: RunDue makes one pass and
// returns how many actions it took, and time moves only when the manual clock is advanced. The
// last goes through the ZOLVAMainThreadDispatcher component, where a world's Tick makes the pass.
// Process state is reset on both sides of each test.
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    platform::ManualClock clock;
    // Holds the address of clock, so clock has to stay declared above it: members are built in
    // order and destroyed in reverse.
    DispatchQueue queue{&clock};
};

TEST_F(DispatcherTest, EightPostingThreadsKeepTheirOrderWhileTheMainThreadDrains) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 1250;
    std::vector<std::vector<int>> seen(kThreads);  // written by the main thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            // t and i are copied because the action runs after the loop has moved on; only seen is
            // shared.
            for (int i = 0; i < kPerThread; ++i) queue.Post([&seen, t, i] { seen[t].push_back(i); });
            // Counted after the thread's last post, so a count of 8 means all 10000 posts have
            // been made.
            finished.fetch_add(1);
        });
    }
    std::size_t ran = 0;
    while (finished.load() < kThreads) ran += queue.RunDue();
    for (std::thread& poster : posters) poster.join();
    // Posts that arrived after the loop's last pass began may still be queued, so one more pass
    // collects them.
    ran += queue.RunDue();

    EXPECT_EQ(ran, static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(queue.PendingCount(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
        // Order is checked within each thread only; how the threads interleave is left open.
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(DispatcherTest, ADelayedEntryWaitsForRealTimeAndLaterEntriesMayPassIt) {
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("delayed"); }, 0.5f);
    queue.Post([&] { ran.push_back("now"); });
    queue.Post({});  // an empty action is not kept
    EXPECT_EQ(queue.PendingCount(), 2u);
    queue.RunDue();
    EXPECT_THAT(ran, ElementsAre("now"));
    // The delay is in seconds and the clock in milliseconds: 0.5 is still waiting at 499 and due
    // at exactly 500.
    clock.Advance(499);
    queue.RunDue();
    EXPECT_THAT(ran, ElementsAre("now"));
    clock.Advance(1);
    queue.RunDue();
    EXPECT_THAT(ran, ElementsAre("now", "delayed"));
}

TEST_F(DispatcherTest, AnActionThatPostsWaitsOrThrowsLeavesThePassWhole) {
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.push_back("first");
        queue.Post([&] { ran.push_back("posted by first"); });
    });
    // Waits for another thread that posts: under a lock held while actions run this never ends.
    queue.Post([&] {
        std::thread poster([&] { queue.Post([&] { ran.push_back("from a waited thread"); }); });
        // Joining inside the action means the other thread's post lands while the pass is still
        // running.
        poster.join();
        ran.push_back("second");
    });
    queue.Post([] { throw std::runtime_error("broken action"); });
    queue.Post([&] { ran.push_back("after the failure"); });

    // The throwing action counts as run, which gives 4 although only three names were recorded.
    EXPECT_EQ(queue.RunDue(), 4u);
    EXPECT_THAT(ran, ElementsAre("first", "second", "after the failure"));
    // The two actions posted during the first pass were held for this one, in the order they were
    // posted.
    EXPECT_EQ(queue.RunDue(), 2u);
    EXPECT_THAT(
        ran, ElementsAre("first", "second", "after the failure", "posted by first", "from a waited thread"));
    EXPECT_EQ(queue.RunDue(), 0u);
}

TEST_F(DispatcherTest, TheComponentRunsPostsAtTheNextFrameAndARepostInALaterOne) {
    engine::World world(engine::ClockMode::Virtual);
    ZOLVAMainThreadDispatcher::Initialize();
    ZOLVAMainThreadDispatcher* dispatcher = ZOLVAMainThreadDispatcher::Instance();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->GetObject()->Name(), ZOLVAMainThreadDispatcher::kObjectName);
    ZOLVAMainThreadDispatcher::Initialize();  // a second call makes nothing new
    EXPECT_EQ(world.FindObjectsOfType<ZOLVAMainThreadDispatcher>().size(), 1u);

    std::vector<std::pair<std::string, std::int64_t>> ran;
    std::thread poster([&] {
        for (const char* name : {"a", "b", "c"})
            ZOLVAMainThreadDispatcher::RunOnMainThread([&ran, name] {
                ran.emplace_back(name, engine::Time::FrameCount());
                if (std::string(name) == "c")
                    ZOLVAMainThreadDispatcher::RunOnMainThread(
                        [&ran] { ran.emplace_back("again", engine::Time::FrameCount()); });
            });
    });
    // Joined before the tick so that a, b and c are all queued for the same frame.
    poster.join();
    world.Tick();
    // Three, not four: the action that c posts while running must not join the pass in progress.
    ASSERT_EQ(ran.size(), 3u);
    const std::int64_t frame = ran[0].second;
    EXPECT_EQ(ran[1], std::make_pair(std::string("b"), frame));
    EXPECT_EQ(ran[2], std::make_pair(std::string("c"), frame));
    world.Tick();
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_EQ(ran[3].first, "again");
    EXPECT_GT(ran[3].second, frame);
}

}  // namespace
