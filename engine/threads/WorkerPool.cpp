/*
 * Runs submitted tasks on a fixed set of threads and keeps completions for whichever thread drains
 * them. Tasks wait in a queue under one mutex, along with a count of those unfinished; completions
 * wait in a list under another. Once attached to frame hooks, the pool drains in the input phase,
 * optionally waiting for all tasks first.
 */
#include "engine/threads/WorkerPool.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace detail {

std::string DescribeCurrentException() {
    try {
        // Rethrows the exception being handled, so this must be called from within a catch block;
        // elsewhere the bare throw ends the program.
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace detail

int WorkerPool::DefaultThreadCount() {
    // May report 0 when unknown, which gives one thread, as do 1 and 2. 8 cores give 6 threads, 16
    // give the maximum of 8.
    const unsigned cores = std::thread::hardware_concurrency();
    // Leave the frame loop and the renderer their cores.
    return static_cast<int>(std::clamp(cores > 2 ? cores - 2 : 1u, 1u, 8u));
}

WorkerPool::WorkerPool(int threadCount) {
    const int count = std::max(1, threadCount);
    m_threads.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) m_threads.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    // The hook captures this, so it goes first.
    Detach();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

void WorkerPool::Submit(detail::UniqueTask task) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(task));
        ++m_outstanding;
    }
    m_wake.notify_one();
}

void WorkerPool::Post(detail::UniqueTask completion) {
    std::lock_guard lock(m_completionMutex);
    m_completions.push_back(std::move(completion));
}

void WorkerPool::WorkerLoop() {
    for (;;) {
        detail::UniqueTask task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Queued work is finished even when stopping: it may be a save the player expects.
            if (m_queue.empty()) return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        task();
        bool idle = false;
        {
            std::lock_guard lock(m_mutex);
            // Counted down only after the task returns, so WaitIdle covers running tasks as well
            // as queued ones.
            idle = --m_outstanding == 0;
        }
        if (idle) m_idle.notify_all();
    }
}

void WorkerPool::DrainCompletions() {
    std::vector<detail::UniqueTask> ready;
    {
        std::lock_guard lock(m_completionMutex);
        // Swapping the list out lets completions run without the lock, so they can call Post
        // themselves.
        ready.swap(m_completions);
    }
    // Completions that queue more work see it in a later drain, not this one.
    for (detail::UniqueTask& completion : ready) RunGuarded([&] { completion(); });
}

void WorkerPool::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_outstanding == 0; });
}

void WorkerPool::AttachTo(FrameHooks& hooks) {
    Detach();
    m_hooks = &hooks;
    m_hookId = hooks.Add(FramePhase::Input, [this] {
        // Waiting comes first so that completions posted by those tasks run in this same drain.
        if (m_drainMode.load(std::memory_order_relaxed) == DrainMode::WaitForAll) WaitIdle();
        DrainCompletions();
    });
}

void WorkerPool::Detach() {
    if (!m_hooks) return;
    m_hooks->Remove(m_hookId);
    m_hooks = nullptr;
    m_hookId = 0;
}

void WorkerPool::LogEscapedException(const std::string& what) {
    Log::EngineError("worker completion threw: {}", what);
}

}  // namespace engine
