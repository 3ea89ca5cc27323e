/*
 * Runs coroutine tasks that a component starts and its world steps once per Tick, on a virtual
 * clock that advances 1/30 s a frame at the fixture's rate. StartTask runs a body up to its first
 * wait, and later Ticks resume it when that wait is over. The tests fix the exact frame of each
 * resumption and the ways a task can end: by finishing, through its handle, with its host, or by
 * an exception. Named timed calls on the same clock are held to similar rules. Many counts below
 * therefore include one step taken inside StartTask, before the first Tick.
 */
#include "engine/core/Log.h"
#include "engine/core/Unhandled.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Adds nothing to Component; it only gives tasks something to belong to.
class Host : public Component {};

class TaskTest : public ::testing::Test {
protected:
    TaskTest() : host(world.CreateObject("host").AddComponent<Host>()) { world.SetTargetFrameRate(30); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick();
    }

    // Has to stay above host: members are initialised in declaration order, and host is created
    // out of this world.
    World world;
    Host& host;
    std::vector<std::string> log;
};

TEST_F(TaskTest, FirstStepRunsInsideStartTask) {
    // State is passed as parameters because a coroutine keeps its parameters in its own frame,
    // while lambda captures stay in the closure object, which would have to outlive the task.
    auto task = [](std::vector<std::string>& out) -> Task<> {
        out.push_back("step 1");
        co_await NextFrame();
        out.push_back("step 2");
    };
    TaskHandle handle = host.StartTask(task(log));
    EXPECT_EQ(log, (std::vector<std::string>{"step 1"}));
    EXPECT_TRUE(handle.IsRunning());
    world.Tick();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(handle.IsFinished());
}

TEST_F(TaskTest, WaitsResumeOnTheRightFrame) {
    struct Case {
        const char* name;
        // A factory rather than a ready awaiter, so that each wait is made inside the coroutine at
        // the moment it is awaited.
        std::function<WaitAwaiter()> wait;
        int framesUntilResume;
    };
    // 30 fps virtual clock: one frame is 1/30 s.
    const Case cases[] = {
        {"next frame", [] { return NextFrame(); }, 1},
        {"three frames", [] { return WaitFrames(3); }, 3},
        {"zero seconds waits one frame", [] { return WaitSeconds(0); }, 1},
        {"negative seconds waits one frame", [] { return WaitSeconds(-1); }, 1},
        {"0.1 s is three frames", [] { return WaitSeconds(0.1); }, 3},
        {"1 s is thirty frames", [] { return WaitSeconds(1.0); }, 30},
        {"real 0.5 s is fifteen frames", [] { return WaitRealSeconds(0.5); }, 15},
    };
    for (const Case& c : cases) {
        bool resumed = false;
        auto task = [](std::function<WaitAwaiter()> wait, bool& done) -> Task<> {
            co_await wait();
            done = true;
        };
        host.StartTask(task(c.wait, resumed));
        int frames = 0;
        // The limit of 100 turns a wait that never ends into a failed count instead of a hang; the
        // longest expected wait is 30 frames.
        while (!resumed && frames < 100) {
            world.Tick();
            ++frames;
        }
        // Waits end on the frame that reaches the duration: 0.1 s is 3 times 1/30 s, and rounding
        // in the sum must not push it to a fourth frame.
        EXPECT_EQ(frames, c.framesUntilResume) << c.name;
    }
}

TEST_F(TaskTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    bool scaled = false, real = false;
    auto wait = [](bool useReal, bool& done) -> Task<> {
        if (useReal)
            co_await WaitRealSeconds(0.2);
        else
            co_await WaitSeconds(0.2);
        done = true;
    };
    world.SetTimeScale(0);
    host.StartTask(wait(false, scaled));
    host.StartTask(wait(true, real));
    // 0.2 s is six frames, so ten are more than enough for the real-time wait while the scaled one
    // makes no progress.
    Frames(10);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    world.SetTimeScale(1);
    // The scaled wait still needs its whole 0.2 s, six frames, once time moves again.
    Frames(6);
    EXPECT_TRUE(scaled);
}

TEST_F(TaskTest, PredicateIsTestedOncePerFrameFromTheNextFrame) {
    int tests = 0;
    bool done = false;
    auto task = [](int& count, bool& finished) -> Task<> {
        co_await WaitUntil([&count] { return ++count >= 3; });
        finished = true;
    };
    host.StartTask(task(tests, done));
    // StartTask reaches the wait without testing the predicate. The first two Ticks make it return
    // false at 1 and 2; the third gets 3 and resumes the task within that same Tick.
    EXPECT_EQ(tests, 0);
    Frames(2);
    EXPECT_EQ(tests, 2);
    EXPECT_FALSE(done);
    world.Tick();
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, TaskStopsWithItsHost) {
    struct Case {
        const char* name;
        std::function<void(World&, Object&, Host&)> act;
        bool keepsRunning;
        // Not looked at when keepsRunning is true, hence the 0 in that row.
        int stepsWhenStopped;
    };
    const Case cases[] = {
        // Destruction waits for the end of the frame, so the task still steps in that frame's pass.
        {"destroyed", [](World& w, Object& o, Host&) { w.Destroy(o); }, false, 3},
        {"object deactivated", [](World&, Object& o, Host&) { o.SetActive(false); }, false, 2},
        {"parent deactivated", [](World&, Object& o, Host&) { o.Parent()->SetActive(false); }, false, 2},
        {"component disabled only", [](World&, Object&, Host& h) { h.SetEnabled(false); }, true, 0},
    };
    for (const Case& c : cases) {
        Object& parent = world.CreateObject("parent");
        Object& object = world.CreateObject("tasked", &parent);
        Host& tasked = object.AddComponent<Host>();
        int steps = 0;
        auto loop = [](int& count) -> Task<> {
            for (;;) {
                ++count;
                co_await NextFrame();
            }
        };
        TaskHandle handle = tasked.StartTask(loop(steps));
        // StartTask made step 1 and this Tick makes step 2. A stop that takes effect at once
        // therefore leaves 2, while a deferred Destroy lets the next Tick make step 3.
        world.Tick();
        c.act(world, object, tasked);
        world.Tick();
        const int afterAct = steps;
        if (Object* live = Handle<Object>(&parent).Get()) {
            live->SetActive(true);  // reactivation does not restart a stopped task
            // The child is looked up again because the "destroyed" case has already freed it, and
            // object would then be a dangling reference.
            if (Object* child = live->FindChild("tasked")) child->SetActive(true);
        }
        Frames(3);
        EXPECT_EQ(handle.IsRunning(), c.keepsRunning) << c.name;
        if (c.keepsRunning)
            EXPECT_GT(steps, afterAct) << c.name;
        else
            EXPECT_EQ(steps, c.stepsWhenStopped) << c.name;
        // In the case that keeps running, the loop still holds a reference to this iteration's
        // steps, so its host must be gone before the iteration ends.
        world.Destroy(parent);
        world.Tick();
    }
}

// Starts an endless task while its own destruction is under way, when the usual stopping of the
// host's tasks could already have passed.
class StartsTaskWhenDestroyed : public Component {
public:
    int steps = 0;
    // Borrowed from the test; it must be set before the object is destroyed and must outlive the
    // host.
    int* stepsAfterDestroy = nullptr;

protected:
    void OnDestroy() override {
        // The closure is a temporary that dies with this statement, so the task gets the pointers
        // as parameters; captures would dangle at the first resumption.
        StartTask([](StartsTaskWhenDestroyed* self, int* out) -> Task<> {
            for (;;) {
                co_await NextFrame();
                *out = ++self->steps;  // touches the freed host if it ever resumes
            }
        }(this, stepsAfterDestroy));
    }
};

TEST_F(TaskTest, TaskStartedByItsHostsDestroyHookDiesWithTheHost) {
    Object& object = world.CreateObject("dying");
    int steps = 0;
    object.AddComponent<StartsTaskWhenDestroyed>().stepsAfterDestroy = &steps;
    world.Destroy(object);
    // The first frame carries out the destruction and runs the hook; the other two would give a
    // surviving task time to step.
    Frames(3);
    EXPECT_EQ(steps, 0);
    // The zero steps alone would also fit a task that is still registered but never resumed, so
    // the count is checked too.
    EXPECT_EQ(world.RunningTaskCount(), 0u);
}

class StartsTaskWhenDestroyedLate : public Component {
public:
    // Points to a handle outside the world, so that the test can examine it after the world has
    // gone.
    TaskHandle* started = nullptr;

protected:
    void OnDestroy() override {
        *started = StartTask([]() -> Task<> {
            for (;;) co_await NextFrame();
        }());
    }
};

TEST_F(TaskTest, TasksStartedWhileTheWorldEndsEndWithIt) {
    TaskHandle started;
    {
        World local;
        local.CreateObject("closing").AddComponent<StartsTaskWhenDestroyedLate>().started = &started;
    }
    // Shows that the hook ran and its task was accepted; an empty handle would pass the next check
    // without proving anything.
    EXPECT_FALSE(started.IsEmpty());
    EXPECT_FALSE(started.IsRunning());
    started.Stop();  // the world is gone: nothing to reach
}

TEST_F(TaskTest, StartOnInactiveHostLogsAndRunsNothing) {
    Object& object = world.CreateObject("inactive");
    Host& inactive = object.AddComponent<Host>();
    object.SetActive(false);
    bool ran = false;
    ScopedLogCapture capture;
    TaskHandle handle = inactive.StartTask([](bool& flag) -> Task<> {
        flag = true;
        co_return;
    }(ran));
    // An accepted task would already have set the flag, since its first step runs inside
    // StartTask.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "inactive"));
}

TEST_F(TaskTest, AnEmptyTaskIsRefusedInsteadOfRunningForever) {
    auto make = []() -> Task<> { co_return; };
    Task<> task = make();
    // The coroutine now belongs to moved, and task is left with nothing to run.
    Task<> moved = std::move(task);
    ScopedLogCapture capture;
    TaskHandle handle = host.StartTask(std::move(task));
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "empty task"));
    EXPECT_EQ(world.RunningTaskCount(), 0u);
}

TEST_F(TaskTest, StoppingItselfIsSafeAndFinal) {
    TaskHandle self;
    int steps = 0;
    // The handle comes by reference because self is assigned only after StartTask returns. During
    // the first step it is still empty, and a copy taken then would stay empty.
    auto task = [](TaskHandle& me, int& count) -> Task<> {
        for (;;) {
            ++count;
            // Waits for the second step, when self has been filled in. Stop does not cut the body
            // short: it runs on to the co_await and is not resumed from there, so the count stays
            // at 2.
            if (count == 2) me.Stop();
            co_await NextFrame();
        }
    };
    self = host.StartTask(task(self, steps));
    Frames(5);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(TaskTest, RestartingFromInsideItselfKeepsTheHostRules) {
    // A countdown that, on its last step, stops itself and starts its successor on the same host.
    Object& object = world.CreateObject("timer");
    Host& timer = object.AddComponent<Host>();
    TaskHandle current;
    int successorSteps = 0;
    auto successor = [](int& steps) -> Task<> {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    };
    // Capturing by reference works here because the closure and all it refers to are locals that
    // outlive the task.
    auto countdown = [&](TaskHandle& me) -> Task<> {
        co_await NextFrame();
        me.Stop();
        // The body goes on after stopping itself and overwrites its own handle with the
        // successor's. The successor's first step runs inside this call, which is the 1 expected
        // after the Tick.
        me = timer.StartTask(successor(successorSteps));
    };
    current = timer.StartTask(countdown(current));
    world.Tick();
    EXPECT_EQ(successorSteps, 1);
    // The successor was started from a task that had already been stopped, and must still be tied
    // to the host like any other.
    object.SetActive(false);  // must still stop the successor
    Frames(2);
    EXPECT_EQ(successorSteps, 1);
    EXPECT_FALSE(current.IsRunning());
}

TEST_F(TaskTest, PredicateThatEndsItsOwnTaskIsSafe) {
    struct Case {
        const char* name;
        std::function<void(World&, Object&, TaskHandle&)> act;
    };
    const Case cases[] = {
        {"destroys the host at once", [](World& w, Object& o, TaskHandle&) { w.DestroyImmediate(o); }},
        {"stops its task", [](World&, Object&, TaskHandle& h) { h.Stop(); }},
    };
    for (const Case& c : cases) {
        Object& object = world.CreateObject("waiting");
        Host& waiting = object.AddComponent<Host>();
        const Handle<Object> objectHandle(&object);
        TaskHandle handle;
        bool resumed = false;
        // The captured text lives in the predicate's own storage: reading it after the predicate
        // was freed is what the sanitizer build catches.
        auto task = [](World& w, Object& o, TaskHandle& h, bool& done, const Case& act) -> Task<> {
            // The text is 64 characters long so that it outgrows the usual in-place string buffer
            // and sits on the heap, where a read after freeing can be detected.
            auto predicate = [&w, &o, &h, &act, text = std::string(64, 'x')] {
                act.act(w, o, h);
                // Returns true even though the task has just been ended: a world that trusted the
                // result alone would resume a coroutine that is gone.
                return !text.empty();
            };
            // The predicate is a named local because it owns a string; an owning temporary inside
            // the co_await operand is the form TaskTemporaryTest.cpp warns about.
            co_await WaitUntil(predicate);
            done = true;
        };
        handle = waiting.StartTask(task(world, object, handle, resumed, c));
        world.Tick();
        EXPECT_FALSE(handle.IsRunning()) << c.name;
        EXPECT_FALSE(resumed) << c.name;
        // The immediate destruction has already freed the object in the first case, so it may be
        // reached only through the handle.
        if (Object* live = objectHandle.Get()) world.Destroy(*live);
        world.Tick();
    }
}

TEST_F(TaskTest, ChildTasksRunInlineAndReturnValues) {
    auto child = [](int value) -> Task<int> {
        co_await NextFrame();
        co_return value * 2;
    };
    int result = 0;
    auto parent = [&child](int& out) -> Task<> {
        int first = co_await child(1);
        int second = co_await child(10);
        out = first + second;
    };
    host.StartTask(parent(result));
    // The first child ends in this Tick and the parent goes straight on into the second, whose
    // NextFrame ends in the next Tick. Passing a value back costs no frame, and the result is 1*2
    // + 10*2 = 22.
    world.Tick();
    EXPECT_EQ(result, 0);
    world.Tick();
    EXPECT_EQ(result, 22);
}

TEST_F(TaskTest, EndingATaskFreesTheChildItIsSuspendedIn) {
    // Counts destructor runs. One instance lives in the parent's frame and one in the child's, so
    // 2 means that both frames were destroyed, each once.
    struct Counted {
        int* freed;
        ~Counted() { ++*freed; }
    };
    struct Case {
        const char* name;
        std::function<void(World&, Object&, TaskHandle&)> end;
    };
    const Case cases[] = {
        {"host destroyed", [](World& w, Object& o, TaskHandle&) { w.Destroy(o); }},
        {"host deactivated", [](World&, Object& o, TaskHandle&) { o.SetActive(false); }},
        {"stopped", [](World&, Object&, TaskHandle& h) { h.Stop(); }},
    };
    for (const Case& c : cases) {
        Object& object = world.CreateObject("parent task host");
        Host& parentHost = object.AddComponent<Host>();
        const Handle<Object> objectHandle(&object);
        int freed = 0;
        auto child = [](int* counter) -> Task<int> {
            Counted local{counter};
            // Ten seconds are 300 frames, so the child is certainly still suspended when the task
            // is ended.
            co_await WaitSeconds(10);
            co_return 1;
        };
        auto parent = [&child](int* counter) -> Task<> {
            Counted local{counter};
            const int value = co_await child(counter);
            (void)value;
        };
        TaskHandle handle = parentHost.StartTask(parent(&freed));
        world.Tick();
        EXPECT_EQ(freed, 0) << c.name;
        c.end(world, object, handle);
        // Needed for the Destroy case, which takes effect only at the end of a frame.
        world.Tick();
        EXPECT_EQ(freed, 2) << c.name;  // the parent's frame and the child's
        if (Object* live = objectHandle.Get()) world.Destroy(*live);
        world.Tick();
    }
}

TEST_F(TaskTest, AwaitingAnotherTaskContinuesInTheSamePass) {
    std::vector<std::string> order;
    auto worker = [](std::vector<std::string>& out) -> Task<> {
        co_await WaitFrames(2);
        out.push_back("worker done");
    };
    TaskHandle workerHandle = host.StartTask(worker(order));
    auto waiter = [](TaskHandle other, std::vector<std::string>& out) -> Task<> {
        co_await other;
        out.push_back("waiter resumed");
    };
    // The worker's two frames end on the second Tick, and the waiter must be resumed in that same
    // Tick, not one frame later.
    host.StartTask(waiter(workerHandle, order));
    world.Tick();
    EXPECT_TRUE(order.empty());
    world.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"worker done", "waiter resumed"}));

    bool immediate = false;
    host.StartTask([](TaskHandle finished, bool& flag) -> Task<> {
        co_await finished;
        flag = true;
    }(workerHandle, immediate));
    EXPECT_TRUE(immediate);  // awaiting a finished task continues at once
}

TEST_F(TaskTest, TasksStartedDuringThePassWaitForTheNextFrame) {
    int innerSteps = 0;
    auto inner = [](int& count) -> Task<> {
        ++count;
        co_await NextFrame();
        ++count;
    };
    auto outer = [&](int& count) -> Task<> {
        co_await NextFrame();
        // The first step runs at once and makes the count 1. The NextFrame after it must not be
        // met by the rest of the current pass, or the count would already be 2 after the first
        // Tick.
        host.StartTask(inner(count));  // started inside the pass
    };
    host.StartTask(outer(innerSteps));
    world.Tick();
    EXPECT_EQ(innerSteps, 1);
    world.Tick();
    EXPECT_EQ(innerSteps, 2);
}

TEST_F(TaskTest, TimedCalls) {
    int once = 0, zero = 0, repeat = 0;
    host.Invoke("zero", 0, [&] { ++zero; });
    host.Invoke("once", 0.1, [&] { ++once; });
    EXPECT_EQ(zero, 0);  // never inside the call
    world.Tick();
    EXPECT_EQ(zero, 1);
    // Together with the Tick above these make three frames, which is 0.1 s.
    Frames(2);
    EXPECT_EQ(once, 1);

    // Interval 0.01 s at 30 fps: about three calls a frame, none lost.
    host.InvokeRepeating("fill", 0.1, 0.01, [&] { ++repeat; });
    Frames(3);
    EXPECT_EQ(repeat, 1);  // the first delay elapsed exactly on this frame
    Frames(30);
    // Thirty frames are 1 s, or 100 intervals of 0.01 s, on top of the first call. The tolerance
    // of 1 allows for rounding at the last boundary.
    EXPECT_NEAR(repeat, 1 + 100, 1);
    host.CancelInvoke("fill");
    const int stopped = repeat;
    Frames(3);
    EXPECT_EQ(repeat, stopped);

    // The same name twice gives two pending calls; destroying the host cancels both.
    int doubled = 0;
    host.Invoke("twice", 0.5, [&] { ++doubled; });
    host.Invoke("twice", 0.5, [&] { ++doubled; });
    EXPECT_TRUE(host.IsInvoking("twice"));
    world.Destroy(*host.GetObject());
    // The calls were due after 15 frames, so 30 would show one that had survived its host.
    Frames(30);
    EXPECT_EQ(doubled, 0);
}

TEST_F(TaskTest, ARepeatingCallThatActsOnItselfFromInsideItsCall) {
    // Interval 0.01 s at 30 fps: three or four calls due per frame, so the reaction lands mid catch-up.
    struct Case {
        const char* name;
        std::function<void(World&, Host&)> react;
        int callsAfterTwoMoreFrames;  // after the second call
    };
    const Case cases[] = {
        {"cancels its own name", [](World&, Host& h) { h.CancelInvoke("fill"); }, 2},
        {"destroys its host at once", [](World& w, Host& h) { w.DestroyImmediate(*h.GetObject()); }, 2},
        {"destroys its host at the end of the frame", [](World& w, Host& h) { w.Destroy(*h.GetObject()); },
         4},
    };
    for (const Case& c : cases) {
        Object& object = world.CreateObject("filler");
        Host& filler = object.AddComponent<Host>();
        const Handle<Object> objectHandle(&object);
        int calls = 0;
        filler.InvokeRepeating("fill", 0, 0.01, [&calls, &c, &filler, this] {
            // Reacts exactly once, on the second call, and does nothing afterwards, since filler
            // may be gone when react returns.
            if (++calls == 2) c.react(world, filler);
        });
        Frames(3);
        // Cancelling or destroying at once has to break off the catch-up in the middle, at 2. A
        // deferred Destroy leaves the host alive until the frame ends, so the calls still due in
        // that frame bring the count to 4.
        EXPECT_EQ(calls, c.callsAfterTwoMoreFrames) << c.name;
        if (Object* live = objectHandle.Get()) world.Destroy(*live);
        world.Tick();
    }
}

// Collects what reaches the reporter the app would install, and keeps the log quiet.
class ReportedExceptions {
public:
    ReportedExceptions() {
        // The reporter is process-wide and keeps this object's address.
        SetUnhandledExceptionReporter([this](const UnhandledException& e) { reports.push_back(e); });
    }
    // Takes the reporter off before reports is destroyed, so no later exception is written into a
    // dead object.
    ~ReportedExceptions() { SetUnhandledExceptionReporter(nullptr); }
    // A copy would not be the object the reporter writes to, and its destructor would take the
    // reporter away from the original.
    ReportedExceptions(const ReportedExceptions&) = delete;
    ReportedExceptions& operator=(const ReportedExceptions&) = delete;
    std::vector<UnhandledException> reports;
    ScopedLogCapture capture;
};

TEST_F(TaskTest, AThrowingTaskStopsAloneAndTheFrameLoopGoesOn) {
    world.CreateObject("Canvas").AddComponent<Host>();
    Host& painter = *world.FindObject("Canvas")->GetComponent<Host>();
    // The exception leaves by two routes: on true it is thrown inside StartTask, on false while a
    // Tick is resuming the task. Both must end in the same report.
    for (const bool inFirstStep : {true, false}) {
        ReportedExceptions seen;
        int neighbourSteps = 0;
        TaskHandle neighbour = painter.StartTask([](int& steps) -> Task<> {
            for (;;) {
                ++steps;
                co_await NextFrame();
            }
        }(neighbourSteps));
        bool afterThrow = false;
        TaskHandle failing = painter.StartTask([](bool first, bool& after) -> Task<> {
            if (!first) co_await NextFrame();
            throw std::runtime_error("board file is short");
            after = true;
            co_return;
        }(inFirstStep, afterThrow));
        Frames(3);
        EXPECT_FALSE(failing.IsRunning());
        // Finished means that the body ran to its end, so a task ended by an exception is neither
        // running nor finished.
        EXPECT_FALSE(failing.IsFinished());
        EXPECT_FALSE(afterThrow);
        EXPECT_TRUE(neighbour.IsRunning());
        // One step inside StartTask and one for each of the three frames: the neighbour misses
        // none because of the exception.
        EXPECT_EQ(neighbourSteps, 4);
        ASSERT_EQ(seen.reports.size(), 1u);
        EXPECT_EQ(seen.reports[0].where, "a task of Host on 'Canvas'");
        EXPECT_EQ(seen.reports[0].type, "std::runtime_error");
        EXPECT_EQ(seen.reports[0].what, "board file is short");
        EXPECT_TRUE(seen.capture.ContainsAt(LogLevel::Error, "a task of Host on 'Canvas' threw"));
        // The neighbour would otherwise run on into the next round with a reference to this
        // round's neighbourSteps.
        painter.StopAllTasks();
    }
}

TEST_F(TaskTest, AThrowingChildEndsItsParentAndWhatAwaitsTheParentGoesOn) {
    ReportedExceptions seen;
    auto child = []() -> Task<int> {
        co_await NextFrame();
        throw std::out_of_range("no such region");
        co_return 1;
    };
    bool parentResumed = false;
    // The child's closure is taken by value, so it lives in the parent's frame for as long as the
    // child can run.
    TaskHandle parent = host.StartTask([](auto makeChild, bool& resumed) -> Task<> {
        // The child's exception comes out of this co_await. Nothing here catches it, so the parent
        // ends as well and resumed is never assigned.
        const int value = co_await makeChild();
        resumed = value >= 0;
    }(child, parentResumed));
    bool waiterWent = false;
    host.StartTask([](TaskHandle awaited, bool& went) -> Task<> {
        co_await awaited;
        went = true;
    }(parent, waiterWent));
    Frames(3);
    EXPECT_FALSE(parentResumed);
    EXPECT_FALSE(parent.IsRunning());
    // Awaiting a task that ended by an exception just continues; the exception is not passed on to
    // the waiter.
    EXPECT_TRUE(waiterWent);
    EXPECT_EQ(world.RunningTaskCount(), 0u);
    // Two coroutines ended, but one exception gives one report.
    ASSERT_EQ(seen.reports.size(), 1u);
    EXPECT_EQ(seen.reports[0].type, "std::out_of_range");
}

TEST_F(TaskTest, AThrowingWaitConditionStopsItsTask) {
    ReportedExceptions seen;
    TaskHandle task = host.StartTask([]() -> Task<> {
        // Thrown while the world tests the condition during a Tick, not while the coroutine's own
        // body is running.
        const auto condition = []() -> bool { throw std::logic_error("bad state"); };
        co_await WaitUntil(condition);
    }());
    // The first frame tests the condition and ends the task; the second would add another report
    // if the condition were still being tested.
    Frames(2);
    EXPECT_FALSE(task.IsRunning());
    ASSERT_EQ(seen.reports.size(), 1u);
    EXPECT_EQ(seen.reports[0].what, "bad state");
}

TEST_F(TaskTest, SmoothedDeltaAndFramePeriodOnTheVirtualClock) {
    world.Tick();
    EXPECT_FLOAT_EQ(world.Time().deltaTime, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(world.Time().smoothDeltaTime, 1.0f / 30.0f);
    world.SetTargetFrameRate(60);
    world.Tick();
    EXPECT_FLOAT_EQ(world.Time().unscaledDeltaTime, 1.0f / 60.0f);
    world.SetVSyncCount(2);
    world.Tick();
    // With two vsyncs to a frame, each frame lasts twice 1/60 s.
    EXPECT_FLOAT_EQ(world.Time().unscaledDeltaTime, 2.0f / 60.0f);
}

}  // namespace
}  // namespace engine
