/*
 * Keeps delayed and immediate actions in one mutex-guarded vector and runs those whose time has
 * come. Post stamps the delay and hands over to Add, and RunDue splits the list on each pass.
 */
#include "services/ads/DispatchQueue.h"

#include "engine/core/Log.h"

#include <exception>
#include <utility>

void DispatchQueue::Post(std::function<void()> action, float delaySeconds) {
    if (!action) return;
    ActionInfo entry{std::move(action), {}};
    // 1.5 seconds is stored as 1500 ms from now. Without a delay both times stay 0, which leftTime
    // reports as due.
    if (delaySeconds > 0.0f)
        entry.time.Set(static_cast<std::int64_t>(static_cast<double>(delaySeconds) * 1000.0),
                       NowMilliseconds());
    Add(std::move(entry));
}

void DispatchQueue::Add(ActionInfo entry) {
    if (!entry.action) return;
    std::lock_guard lock(m_mutex);
    m_actions.push_back(std::move(entry));
}

std::size_t DispatchQueue::RunDue() {
    std::vector<ActionInfo> due;
    {
        std::lock_guard lock(m_mutex);
        if (m_actions.empty()) return 0;
        // One reading of the clock serves the whole pass. With A and C due and B waiting, A then C
        // run and B stays.
        const std::int64_t now = NowMilliseconds();
        std::vector<ActionInfo> waiting;
        for (ActionInfo& entry : m_actions)
            (entry.time.leftTime(now) == 0 ? due : waiting).push_back(std::move(entry));
        m_actions = std::move(waiting);
    }
    for (ActionInfo& entry : due) {
        try {
            entry.action();
        } catch (const std::exception& error) {
            engine::Log::Error("main-thread dispatcher: an action failed: {}", error.what());
        } catch (...) {
            engine::Log::Error("main-thread dispatcher: an action failed");
        }
    }
    return due.size();
}

std::size_t DispatchQueue::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_actions.size();
}

void DispatchQueue::Clear() {
    // Declared before the lock, so it is destroyed after the mutex is released; an action's
    // captured objects may then call the queue from their destructors.
    std::vector<ActionInfo> dropped;
    std::lock_guard lock(m_mutex);
    dropped.swap(m_actions);
}

void DispatchQueue::SetClock(const platform::StandInClock* clock) {
    std::lock_guard lock(m_mutex);
    m_clock = clock;
}

// Takes no lock itself: RunDue calls it while holding the mutex, which is not recursive.
std::int64_t DispatchQueue::NowMilliseconds() const {
    const platform::StandInClock* clock = m_clock;
    return (clock ? *clock : platform::DefaultClock()).NowMilliseconds();
}
