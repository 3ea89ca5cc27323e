/*
 * Runs jobs on worker threads and checks how their results get back to the caller. A result can be
 * polled for and taken through a Job handle, or passed to a completion, which waits for a drain on
 * the main thread unless it is asked to run on the worker. Attaching the pool to frame hooks makes
 * the input phase do that drain, and the drain mode decides whether it first waits for unfinished
 * jobs. Cancelling, exceptions and destruction with work still queued are covered too.
 */
#include "engine/threads/WorkerPool.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <numeric>
#include <stdexcept>

namespace engine {
namespace {

using namespace std::chrono_literals;

// Polls like the frame loop does, with a generous bound so a broken publish fails instead of hanging.
template <typename T>
bool WaitReady(const Job<T>& job) {
    // 20000 polls with a sleep of at least 1 ms give a limit of 20 seconds or more. A job that is
    // already ready returns on the first look, without sleeping.
    for (int frame = 0; frame < 20000; ++frame) {
        if (job.IsReady()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

TEST(WorkerPoolTest, PolledJobPublishesItsValueOnce) {
    WorkerPool pool(2);
    Job<std::vector<int>> job = pool.Run([] {
        std::vector<int> values(100000);
        std::iota(values.begin(), values.end(), 0);
        return values;
    });
    ASSERT_TRUE(WaitReady(job));
    // Take hands the value over, so a second call gives a failed Result and not an empty vector.
    Result<std::vector<int>> values = job.Take();
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 100000u);
    EXPECT_EQ(values->back(), 99999);
    EXPECT_FALSE(job.Take());  // taken

    Job<void> nothing = pool.Run([] {});
    ASSERT_TRUE(WaitReady(nothing));
    EXPECT_TRUE(nothing.Take());
    // A default-constructed handle has no work behind it and stays not ready, so waiting on one
    // would run into the limit.
    EXPECT_FALSE(Job<int>().IsReady());
}

TEST(WorkerPoolTest, FailuresPublishToo) {
    WorkerPool pool(2);
    // A job can fail by returning an Error or by throwing. Both become ready: the returned message
    // arrives unchanged, while for the thrown one only the exception's text has to appear
    // somewhere in the message.
    Job<int> returned = pool.Run([]() -> Result<int> { return Error("bad cache file"); });
    Job<int> thrown = pool.Run([]() -> int { throw std::runtime_error("exploded"); });
    ASSERT_TRUE(WaitReady(returned));
    ASSERT_TRUE(WaitReady(thrown));
    EXPECT_EQ(returned.Take().GetError().Message(), "bad cache file");
    EXPECT_NE(thrown.Take().GetError().Message().find("exploded"), std::string::npos);
}

TEST(WorkerPoolTest, MainThreadCompletionsRunOnlyInTheFrameDrain) {
    FrameHooks hooks;
    WorkerPool pool(3);
    pool.AttachTo(hooks);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    for (int index = 0; index < 5; ++index) {
        (void)pool.Run(
            [index]() -> Result<int> {
                if (index == 3) return Error("failed item");
                return index * 10;
            },
            [&, index](Result<int> result) {
                // The vectors have no lock. That works only because the completions run one after
                // another inside the drain, on the thread that also reads them.
                seen.push_back(result ? *result : -index);
                threads.push_back(std::this_thread::get_id());
            });
    }
    // WaitIdle returns once the jobs have run, but it leaves their completions queued.
    pool.WaitIdle();
    EXPECT_TRUE(seen.empty());  // nothing runs on the frame loop's data before the drain

    hooks.Run(FramePhase::Input);
    // Three workers can finish in any order, so the values are sorted first. Item 3 fails and is
    // stored as -3.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{-3, 0, 10, 20, 40}));
    for (std::thread::id id : threads) EXPECT_EQ(id, mainThread);

    // After Detach the sixth completion stays queued through the input phase, and runs only when
    // the queue is drained by hand.
    pool.Detach();
    (void)pool.Run([] { return 1; }, [&](Result<int>) { seen.push_back(99); });
    pool.WaitIdle();
    hooks.Run(FramePhase::Input);
    EXPECT_EQ(seen.size(), 5u);  // detached: the frame no longer drains
    pool.DrainCompletions();
    EXPECT_EQ(seen.size(), 6u);
}

TEST(WorkerPoolTest, WaitForAllModeFinishesEveryJobBeforeTheFrame) {
    FrameHooks hooks;
    WorkerPool pool(2);
    pool.AttachTo(hooks);
    pool.SetDrainMode(DrainMode::WaitForAll);
    int finished = 0;
    for (int index = 0; index < 4; ++index)
        (void)pool.Run([] { std::this_thread::sleep_for(20ms); }, [&](Status) { ++finished; });
    // Nothing waits before this call, and two workers need about 40 ms for four sleeps of 20 ms. A
    // count of 4 therefore shows that the drain itself waited.
    hooks.Run(FramePhase::Input);
    EXPECT_EQ(finished, 4);
}

TEST(WorkerPoolTest, WorkerCompletionRunsOnTheWorkerAndPublishesAfterTheData) {
    WorkerPool pool(2);
    struct Load {
        std::vector<std::uint8_t> bytes;
        std::atomic<bool> finished{false};
    } load;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> onWorker{false};
    (void)pool.Run([] { return std::vector<std::uint8_t>(4096, 7); },
                   [&](Result<std::vector<std::uint8_t>> bytes) {
                       onWorker = std::this_thread::get_id() != mainThread;
                       load.bytes = std::move(*bytes);
                       // The flag is stored last, with release. A loop that reads true with
                       // acquire then also sees the filled vector and onWorker. Setting the flag
                       // earlier would let the main thread read bytes while it is being written.
                       load.finished.store(true, std::memory_order_release);
                   },
                   CompletionThread::Worker);
    for (int frame = 0; frame < 20000 && !load.finished.load(std::memory_order_acquire); ++frame)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(load.finished.load(std::memory_order_acquire));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(load.bytes, std::vector<std::uint8_t>(4096, 7));
}

TEST(WorkerPoolTest, CancelDoesNotWaitAndSkipsJobsNotStarted) {
    // With a single worker the second job has to stay queued for as long as the first one runs.
    WorkerPool pool(1);
    std::latch started(1);
    std::atomic<bool> release{false};
    // The first loop ends on the cancel, the second only when the test sets release. Between the
    // two the job is cancelled but still running, which is the state the test wants to look at.
    Job<int> running = pool.Run([&](const CancelToken& token) -> Result<int> {
        started.count_down();
        while (!token.IsCancelled()) std::this_thread::sleep_for(1ms);
        while (!release) std::this_thread::sleep_for(1ms);
        return Error("stopped early");
    });
    std::atomic<bool> queuedRan{false};
    bool completionRan = false;
    Job<void> queued = pool.Run([&] { queuedRan = true; }, [&](Status) { completionRan = true; });
    // The first job must be on the worker before it is cancelled; otherwise it could be skipped
    // like the queued one and never return its message.
    started.wait();

    running.Cancel();  // returns while the job is still inside its loop
    queued.Cancel();
    // Not a race: release is still false, so the job cannot have returned.
    EXPECT_FALSE(running.IsReady());
    release = true;

    ASSERT_TRUE(WaitReady(running));
    ASSERT_TRUE(WaitReady(queued));
    EXPECT_EQ(running.Take().GetError().Message(), "stopped early");
    EXPECT_FALSE(queued.Take());
    EXPECT_FALSE(queuedRan);
    // A completion that was merely waiting would run in this drain, so the flag staying false
    // shows that a skipped job's completion is dropped.
    pool.DrainCompletions();
    EXPECT_FALSE(completionRan);
}

TEST(WorkerPoolTest, JobsRunConcurrently) {
    // The latch and the pool share this number. With fewer workers than jobs, the running ones
    // would wait for a job that can never start.
    constexpr int kThreads = 4;
    WorkerPool pool(kThreads);
    // Each job waits for all the others: this only finishes if they run at the same time.
    std::latch together(kThreads);
    std::vector<Job<int>> jobs;
    for (int index = 0; index < kThreads; ++index)
        jobs.push_back(pool.Run([&together, index] {
            together.arrive_and_wait();
            return index;
        }));
    int sum = 0;
    for (Job<int>& job : jobs) {
        ASSERT_TRUE(WaitReady(job));
        sum += job.Take().Value();
    }
    EXPECT_EQ(sum, 0 + 1 + 2 + 3);
}

TEST(WorkerPoolTest, ManyJobsPublishWholeResultsUnderLoad) {
    WorkerPool pool(4);
    std::vector<Job<std::vector<int>>> jobs;
    // Job 7 yields 1007 copies of 7, so the size and both end values tell whose result it is.
    for (int index = 0; index < 200; ++index)
        jobs.push_back(pool.Run([index] { return std::vector<int>(1000 + index, index); }));
    // Poll the way a frame loop does: take whatever is ready, in any order.
    std::size_t done = 0;
    for (int frame = 0; frame < 20000 && done < jobs.size(); ++frame) {
        for (std::size_t index = 0; index < jobs.size(); ++index) {
            // A taken job is replaced by an empty handle below, and IsValid skips it on later
            // passes.
            if (!jobs[index].IsValid() || !jobs[index].IsReady()) continue;
            Result<std::vector<int>> values = jobs[index].Take();
            ASSERT_TRUE(values);
            ASSERT_EQ(values->size(), 1000 + index);
            ASSERT_EQ(values->front(), static_cast<int>(index));
            ASSERT_EQ(values->back(), static_cast<int>(index));
            jobs[index] = {};
            ++done;
        }
        std::this_thread::sleep_for(100us);
    }
    EXPECT_EQ(done, jobs.size());
}

TEST(WorkerPoolTest, DestructionFinishesQueuedWork) {
    std::atomic<int> ran{0};
    {
        // The scope ends with most of the jobs still queued on the one worker, so the destructor
        // has to finish them. The counter is declared outside because the jobs use it until then.
        WorkerPool pool(1);
        for (int index = 0; index < 20; ++index)
            (void)pool.Run([&] {
                std::this_thread::sleep_for(1ms);
                ++ran;
            });
    }
    EXPECT_EQ(ran.load(), 20);
}

TEST(WorkerPoolTest, ThrowingCompletionIsLoggedAndOthersStillRun) {
    // One worker takes the jobs in turn, so the throwing completion is expected first. The count
    // reaches 1 only if the drain carries on after the exception.
    WorkerPool pool(1);
    ScopedLogCapture capture;
    int ran = 0;
    (void)pool.Run([] { return 1; }, [](Result<int>) { throw std::runtime_error("handler bug"); });
    (void)pool.Run([] { return 2; }, [&](Result<int>) { ++ran; });
    pool.WaitIdle();
    pool.DrainCompletions();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "handler bug"));
}

TEST(WorkerPoolTest, DedicatedThreadStopsOnCancelWithoutJoin) {
    // The lambda copies the shared pointer, so the thread keeps the data alive without anyone
    // joining it.
    auto maps = std::make_shared<const std::vector<int>>(1000, 1);
    Job<int> job = StartDedicatedThread([maps](const CancelToken& token) -> Result<int> {
        while (!token.IsCancelled()) std::this_thread::sleep_for(1ms);
        return static_cast<int>(maps->size());
    });
    std::this_thread::sleep_for(5ms);
    // Cancelling only sets the token. The function leaves its loop and returns normally, so this
    // cancelled job still delivers a value.
    job.Cancel();
    ASSERT_TRUE(WaitReady(job));
    EXPECT_EQ(job.Take().Value(), 1000);
}

class Host : public Component {};

// Headless runs: with the pool draining before each frame, a job started in one frame is applied
// at the start of the next, however long it takes, so frame counts repeat from run to run.
TEST(WorkerPoolTest, FrameLoopSeesJobsOnAReproducibleFrame) {
    World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    WorkerPool pool(2);
    pool.AttachTo(world.Hooks());
    pool.SetDrainMode(DrainMode::WaitForAll);

    // -1 means the completion never ran and -2 that the job failed; other values are the frame on
    // which it ran.
    std::int64_t appliedAt = -1;
    (void)pool.Run(
        [] {
            std::this_thread::sleep_for(30ms);
            return 5;
        },
        [&](Result<int> value) { appliedAt = value ? world.Time().frameCount : -2; });

    std::int64_t polledAt = -1;
    // Pool, world and result are parameters, not captures: a coroutine does not keep its lambda's
    // captures alive, while these references point at locals of the test.
    auto poll = [](WorkerPool& workers, World& w, std::int64_t& out) -> Task<> {
        Job<int> job = workers.Run([] {
            std::this_thread::sleep_for(20ms);
            return 7;
        });
        co_await WaitUntil([&job] { return job.IsReady(); });
        out = job.Take().Value() == 7 ? w.Time().frameCount : -2;
    };
    const std::int64_t startFrame = world.Time().frameCount;
    (void)host.StartTask(poll(pool, world, polledAt));
    // One tick raises the frame count by one. Its drain waits for both the 30 ms and the 20 ms
    // job, so the polling task finds its job ready in that same frame. Without waiting, the frame
    // would depend on timing.
    world.Tick();
    EXPECT_EQ(appliedAt, startFrame + 1);
    EXPECT_EQ(polledAt, startFrame + 1);
    pool.Detach();
}

}  // namespace
}  // namespace engine
