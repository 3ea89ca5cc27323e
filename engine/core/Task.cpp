/*
 * Holds the non-template part of tasks: which task runs on this thread, how an awaiter records its
 * wait, and how coroutine frames are freed. An await_suspend here resumes nothing: it writes the
 * wait into the running TaskState and returns true, or returns false to let the coroutine go on at
 * once. The running-task pointer must therefore be set around each resume, since the awaiters find
 * their task through it.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"
#include "engine/core/Unhandled.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {
namespace detail {

namespace {
thread_local TaskState* g_runningTask = nullptr;
}

TaskState* RunningTask() { return g_runningTask; }

void SetRunningTask(TaskState* state) { g_runningTask = state; }

void TaskThrew() noexcept {
    TaskState* state = RunningTask();
    if (state) state->threw = true;
    ReportCurrentException(state ? DescribeTask(*state) : std::string("a task"));
}

std::string DescribeTask(const TaskState& state) {
    const Component* host = state.host.Get();
    if (!host) return "a task of a destroyed component";
    const Object* object = host->GetObject();
    return fmt::format("a task of {} on '{}'", host->TypeName(), object ? object->Name() : std::string());
}

TaskState::~TaskState() { DestroyFrames(); }

// Destroying the root also frees a child being awaited, whose Task lives in its parent's frame.
// The cleared handles make a second call do nothing.
void TaskState::DestroyFrames() {
    if (root) root.destroy();
    root = {};
    current = {};
    predicate = nullptr;
}

}  // namespace detail

bool TaskHandle::IsRunning() const { return m_state && !m_state->finished && !m_state->stopped; }

bool TaskHandle::IsFinished() const { return m_state && m_state->finished; }

void TaskHandle::Stop() {
    if (m_state && !m_state->finished && !m_state->stopped && m_state->world)
        m_state->world->StopTask(m_state);
}

bool TaskHandle::Awaiter::await_ready() const noexcept {
    auto state = target.lock();
    return !state || state->finished || state->stopped;
}

bool TaskHandle::Awaiter::await_suspend(std::coroutine_handle<>) noexcept {
    detail::TaskState* running = detail::RunningTask();
    auto state = target.lock();
    if (!running || !state || state->finished || state->stopped) return false;
    running->wait = detail::WaitKind::OtherTask;
    running->awaited = state;
    running->resumeFrame = 0;
    state->waiters.push_back(running->weak_from_this());
    return true;
}

bool WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    detail::TaskState* running = detail::RunningTask();
    if (!running || !running->world) {
        Log::EngineError("a wait was awaited outside a started task; it does not wait");
        return false;
    }
    const FrameTime& time = running->world->Time();
    running->wait = kind;
    // Awaited in frame 10 at time 2.0, WaitSeconds(0.5) stores frame 11 and time 2.5, and both
    // must be reached.
    running->resumeFrame = time.frameCount + frames;
    running->resumeTime =
        kind == detail::WaitKind::RealSeconds ? time.realtimeSinceStartup + seconds : time.time + seconds;
    running->predicate = std::move(predicate);
    return true;
}

}  // namespace engine
