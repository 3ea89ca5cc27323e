#pragma once
// Multi-frame work as C++20 coroutines. A task runs its first step inside the call that starts it
// (Component::StartTask), up to its first suspension; the world's task pass resumes it once per
// frame when what it waits for is there. Awaiting another Task runs it inline as a child.
// Coroutine parameters should be taken by value: a reference dangles after the first suspension.
// GCC 12 destroys twice a lambda that captures by copy anything with a destructor (a string, a
// shared_ptr), or a braced temporary, when it is made inside a co_await operand
// (`co_await WaitUntil([name] {...})`, `co_await Load(Args{...})`): make it a named local first.
// Captures by reference are safe. clang (the dev compiler) gets it right
// (tests/engine/core/TaskTemporaryTest.cpp); scripts/check-co-await, run as a test, keeps the form
// out of the tree so the other builds stay correct too.

#include "engine/core/BlockPool.h"
#include "engine/core/Handle.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class World;

namespace detail {

enum class WaitKind { None, Frames, ScaledSeconds, RealSeconds, Predicate, OtherTask };

struct TaskState : std::enable_shared_from_this<TaskState> {
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // innermost running coroutine
    Handle<Component> host;
    World* world = nullptr;

    WaitKind wait = WaitKind::None;
    std::int64_t resumeFrame = 0;  // never resumed before this frame
    double resumeTime = 0.0;
    std::function<bool()> predicate;
    std::weak_ptr<TaskState> awaited;
    std::vector<std::weak_ptr<TaskState>> waiters;

    bool finished = false;
    bool stopped = false;
    bool running = false;
    bool threw = false;  // an exception escaped one of its coroutines: it stops, awaiters go on

    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    ~TaskState();
    void DestroyFrames();
};

// The task whose step is running on this thread (the frame loop's).
TaskState* RunningTask();
void SetRunningTask(TaskState* state);
// From a promise's unhandled_exception: logs and reports it with the host's name.
void TaskThrew() noexcept;
// "a task of Board on 'Canvas'", for logs and reports.
[[nodiscard]] std::string DescribeTask(const TaskState& state);

struct PromiseBase {
    std::coroutine_handle<> continuation;

    // Coroutine frames come from the block pool: a card that starts a task on every bind does not
    // ask the heap for each one.
    static void* operator new(std::size_t size) { return block_pool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { block_pool::Free(frame, size); }

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> finishing) noexcept {
            TaskState* state = RunningTask();
            // A coroutine that threw hands nothing to its awaiter: the whole task ends here.
            if (state && state->threw) return std::noop_coroutine();
            std::coroutine_handle<> next = finishing.promise().continuation;
            if (next) {
                if (state) state->current = next;
                return next;
            }
            if (state) state->finished = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { TaskThrew(); }
};

template <typename T>
struct Promise;

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle handle) : m_handle(handle) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (m_handle) m_handle.destroy();
    }

    [[nodiscard]] Handle Release() { return std::exchange(m_handle, {}); }

    // co_await child: runs the child now; the awaiter continues when it finishes.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            if (detail::TaskState* state = detail::RunningTask()) state->current = child;
            return child;
        }
        T await_resume() {
            if constexpr (!std::is_void_v<T>) return std::move(*child.promise().value);
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{m_handle}; }

private:
    Handle m_handle;
};

namespace detail {

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() { return Task<T>(std::coroutine_handle<Promise>::from_promise(*this)); }
    void return_value(T v) { value = std::move(v); }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() { return Task<void>(std::coroutine_handle<Promise>::from_promise(*this)); }
    void return_void() {}
};

}  // namespace detail

// A started task. Empty when nothing was started (inactive host); reads as not running once the
// task finished or was stopped.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::TaskState> state) : m_state(std::move(state)) {}

    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] bool IsFinished() const;
    // Safe from inside the task itself: it is never resumed again.
    void Stop();
    [[nodiscard]] bool IsEmpty() const { return !m_state; }

    struct Awaiter {
        std::weak_ptr<detail::TaskState> target;
        bool await_ready() const noexcept;
        bool await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };
    // Waits until the other task finishes (or is stopped); continues in the same pass.
    Awaiter operator co_await() const noexcept { return Awaiter{m_state}; }

private:
    // Shared so that finished and stopped stay readable; the coroutine frames are freed at the end.
    std::shared_ptr<detail::TaskState> m_state;
};

// Awaitables. Every wait lasts at least until the next frame.
struct WaitAwaiter {
    detail::WaitKind kind = detail::WaitKind::Frames;
    std::int64_t frames = 1;
    double seconds = 0.0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

[[nodiscard]] inline WaitAwaiter NextFrame() { return WaitAwaiter{detail::WaitKind::Frames, 1}; }
[[nodiscard]] inline WaitAwaiter WaitFrames(int frames) {
    return WaitAwaiter{detail::WaitKind::Frames, frames < 1 ? 1 : frames};
}
// Scaled game time; 0 or less waits one frame.
[[nodiscard]] inline WaitAwaiter WaitSeconds(double seconds) {
    return WaitAwaiter{detail::WaitKind::ScaledSeconds, 1, seconds};
}
// Real time since start-up, unaffected by the time scale.
[[nodiscard]] inline WaitAwaiter WaitRealSeconds(double seconds) {
    return WaitAwaiter{detail::WaitKind::RealSeconds, 1, seconds};
}
// Tested once per frame, from the next frame on.
[[nodiscard]] inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return WaitAwaiter{detail::WaitKind::Predicate, 1, 0.0, std::move(predicate)};
}
[[nodiscard]] inline WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

}  // namespace engine
