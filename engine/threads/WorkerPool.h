#pragma once
// Work that leaves the frame loop: a fixed pool of worker threads and dedicated threads.
// A job takes values in and hands a value (or an error) out. The worker stores the result, then
// publishes the ready flag with release order; the frame loop polls the flag with acquire order,
// so a job seen ready is always seen with its result. A failure publishes too, so nobody waits
// forever. Cancel is cooperative: it sets a flag the job may poll and never waits for the thread.

#include "engine/core/FrameHooks.h"
#include "engine/core/Result.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct JobFlags {
    std::atomic<bool> ready{false};
    std::atomic<bool> cancelled{false};
};

template <typename T>
struct JobState : JobFlags {
    // Written by the worker before `ready`, read by the owner only after it.
    std::optional<Result<T>> result;
    bool taken = false;
};

}  // namespace detail

// Handed to a job that wants to notice a cancel; cheap to copy.
class CancelToken {
public:
    CancelToken() = default;
    explicit CancelToken(std::shared_ptr<const detail::JobFlags> flags) : m_flags(std::move(flags)) {}
    [[nodiscard]] bool IsCancelled() const {
        return m_flags && m_flags->cancelled.load(std::memory_order_acquire);
    }

private:
    std::shared_ptr<const detail::JobFlags> m_flags;
};

template <typename T>
class [[nodiscard]] Job {
public:
    Job() = default;
    explicit Job(std::shared_ptr<detail::JobState<T>> state) : m_state(std::move(state)) {}

    [[nodiscard]] bool IsValid() const { return m_state != nullptr; }
    [[nodiscard]] bool IsReady() const { return m_state && m_state->ready.load(std::memory_order_acquire); }
    [[nodiscard]] bool IsCancelled() const {
        return m_state && m_state->cancelled.load(std::memory_order_acquire);
    }
    // The job's value or error, once, after IsReady().
    [[nodiscard]] Result<T> Take() {
        if (!IsReady()) return Error("job not finished");
        if (m_state->taken || !m_state->result) return Error("job result already taken");
        m_state->taken = true;
        return std::move(*m_state->result);
    }
    // Returns at once; a job that has not started will not run, a running one may notice.
    void Cancel() {
        if (m_state) m_state->cancelled.store(true, std::memory_order_release);
    }

private:
    std::shared_ptr<detail::JobState<T>> m_state;
};

namespace detail {

template <typename R>
struct ResultOf {
    using Value = R;
};
template <typename U>
struct ResultOf<Result<U>> {
    using Value = U;
};

template <typename F>
decltype(auto) Invoke(F& fn, const CancelToken& token) {
    if constexpr (std::is_invocable_v<F&, const CancelToken&>)
        return fn(token);
    else
        return fn();
}

template <typename F>
using InvokeReturn =
    typename std::conditional_t<std::is_invocable_v<F&, const CancelToken&>,
                                std::invoke_result<F&, const CancelToken&>, std::invoke_result<F&>>::type;

template <typename F>
using JobValue = typename ResultOf<InvokeReturn<F>>::Value;

std::string DescribeCurrentException();

// A move-only void() callable: jobs may capture move-only values, which std::function refuses.
class UniqueTask {
public:
    UniqueTask() = default;
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, UniqueTask>>>
    UniqueTask(F&& fn)
        : m_callable(std::make_unique<Model<std::decay_t<F>>>(std::forward<F>(fn))) {}  // NOLINT
    void operator()() { m_callable->Call(); }
    explicit operator bool() const { return m_callable != nullptr; }

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual void Call() = 0;
    };
    template <typename F>
    struct Model final : Concept {
        explicit Model(F&& fn) : callable(std::move(fn)) {}
        explicit Model(const F& fn) : callable(fn) {}
        void Call() override { callable(); }
        F callable;
    };
    std::unique_ptr<Concept> m_callable;
};

// Runs the job function and turns a return value, a Result or an escaped exception into a Result.
template <typename T, typename F>
Result<T> RunToResult(F& fn, const CancelToken& token) {
    try {
        using R = InvokeReturn<F>;
        if constexpr (std::is_same_v<R, void>) {
            Invoke(fn, token);
            return Result<T>();
        } else if constexpr (std::is_same_v<R, Result<T>>) {
            return Invoke(fn, token);
        } else {
            return Result<T>(Invoke(fn, token));
        }
    } catch (...) {
        return Error("job failed: " + DescribeCurrentException());
    }
}

template <typename T>
void Publish(JobState<T>& state, Result<T> result) {
    state.result.emplace(std::move(result));
    state.ready.store(true, std::memory_order_release);
}

}  // namespace detail

// Where a completion handler runs.
enum class CompletionThread {
    Main,    // queued, run by DrainCompletions on the frame loop
    Worker,  // on the worker, right after the job; it may only store data for the frame loop
};

// How the frame hook treats jobs still running at the start of a frame.
enum class DrainMode {
    Poll,        // take what has finished; the rest waits for a later frame
    WaitForAll,  // wait for every submitted job first, so headless runs count frames reproducibly
};

class WorkerPool {
public:
    explicit WorkerPool(int threadCount = DefaultThreadCount());
    // Finishes the queued jobs (a cancelled one is skipped), then joins the workers.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    [[nodiscard]] static int DefaultThreadCount();
    [[nodiscard]] int ThreadCount() const { return static_cast<int>(m_threads.size()); }

    // fn() or fn(const CancelToken&), returning a value, a Result<T> or nothing.
    template <typename F>
    Job<detail::JobValue<std::decay_t<F>>> Run(F&& fn) {
        using T = detail::JobValue<std::decay_t<F>>;
        auto state = std::make_shared<detail::JobState<T>>();
        Submit([state, fn = std::forward<F>(fn)]() mutable {
            if (state->cancelled.load(std::memory_order_acquire)) {
                detail::Publish<T>(*state, Error("job cancelled"));
                return;
            }
            detail::Publish<T>(*state, detail::RunToResult<T>(fn, CancelToken(state)));
        });
        return Job<T>(state);
    }

    // As Run, and hands the result to completion(Result<T>) on the chosen thread. The job's own
    // Take() then reports the result as taken. A cancelled job's completion is not called.
    template <typename F, typename C>
    Job<detail::JobValue<std::decay_t<F>>> Run(F&& fn, C&& completion,
                                               CompletionThread where = CompletionThread::Main) {
        using T = detail::JobValue<std::decay_t<F>>;
        auto state = std::make_shared<detail::JobState<T>>();
        Submit([this, state, where, fn = std::forward<F>(fn),
                completion = std::forward<C>(completion)]() mutable {
            const bool skipped = state->cancelled.load(std::memory_order_acquire);
            Result<T> result =
                skipped ? Result<T>(Error("job cancelled")) : detail::RunToResult<T>(fn, CancelToken(state));
            state->taken = true;
            if (state->cancelled.load(std::memory_order_acquire)) {
                detail::Publish<T>(*state, std::move(result));
            } else if (where == CompletionThread::Worker) {
                RunGuarded([&] { completion(std::move(result)); });
                detail::Publish<T>(*state, Error("job result handed to its completion"));
            } else {
                auto shared = std::make_shared<Result<T>>(std::move(result));
                Post([state, shared, completion = std::move(completion)]() mutable {
                    if (!state->cancelled.load(std::memory_order_acquire)) completion(std::move(*shared));
                });
                detail::Publish<T>(*state, Error("job result handed to its completion"));
            }
        });
        return Job<T>(state);
    }

    // Runs the completions queued so far, in the order their jobs finished. Frame loop only.
    void DrainCompletions();
    // Blocks until every submitted job has finished (completions may still be queued).
    void WaitIdle();

    void SetDrainMode(DrainMode mode) { m_drainMode.store(mode, std::memory_order_relaxed); }
    // Registers the per-frame drain on the Input phase; Detach (or the destructor) removes it,
    // so detach before the hooks go away.
    void AttachTo(FrameHooks& hooks);
    void Detach();

private:
    void Submit(detail::UniqueTask task);
    void Post(detail::UniqueTask completion);
    void WorkerLoop();
    // Logs what a completion handler let escape; the other handlers still run.
    template <typename A>
    static void RunGuarded(A&& action) {
        try {
            action();
        } catch (...) {
            LogEscapedException(detail::DescribeCurrentException());
        }
    }
    static void LogEscapedException(const std::string& what);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<detail::UniqueTask> m_queue;
    std::size_t m_outstanding = 0;  // queued plus running
    bool m_stopping = false;

    std::mutex m_completionMutex;
    std::vector<detail::UniqueTask> m_completions;

    std::atomic<DrainMode> m_drainMode{DrainMode::Poll};
    FrameHooks* m_hooks = nullptr;
    FrameHooks::Id m_hookId = 0;
};

// A thread of its own for one long job (started on a method, stopped without waiting). The
// thread owns its function and whatever it captured; capture shared, immutable inputs, since the
// owner may drop the Job and move on while the thread still runs.
template <typename F>
Job<detail::JobValue<std::decay_t<F>>> StartDedicatedThread(F&& fn) {
    using T = detail::JobValue<std::decay_t<F>>;
    auto state = std::make_shared<detail::JobState<T>>();
    try {
        std::thread([state, fn = std::forward<F>(fn)]() mutable {
            detail::Publish<T>(*state, detail::RunToResult<T>(fn, CancelToken(state)));
        }).detach();
    } catch (const std::system_error& error) {
        // Out of threads: the owner sees a failed job instead of one that never finishes.
        detail::Publish<T>(*state, Error(std::string("cannot start thread: ") + error.what()));
    }
    return Job<T>(state);
}

}  // namespace engine
