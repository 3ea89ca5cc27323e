#pragma once
// The main-thread dispatcher's locked list: entries posted from any thread, taken out by the main
// thread once due, in posting order. A pass takes the due entries out under the lock and runs them
// after releasing it, so an action may post, or wait on a thread that posts, without a deadlock; an
// action that throws is logged and the pass goes on.

#include "platform/common/Common.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// When an entry may run: posted at latestTime (ms of real time), due serverTime ms later.
struct TimeProcess {
    std::int64_t latestTime = 0;
    std::int64_t serverTime = 0;

    void Set(std::int64_t delayMilliseconds, std::int64_t nowMilliseconds) {
        serverTime = delayMilliseconds;
        latestTime = nowMilliseconds;
    }
    // Milliseconds still to wait; 0 once due.
    [[nodiscard]] std::int64_t leftTime(std::int64_t nowMilliseconds) const {
        const std::int64_t left = serverTime - (nowMilliseconds - latestTime);
        return left > 0 ? left : 0;
    }
};

struct ActionInfo {
    std::function<void()> action;
    TimeProcess time;
};

// The locked list itself, usable without a world (tests drive it directly).
class DispatchQueue {
public:
    // Real time comes from clock (nullptr: the stand-ins' clock, which follows the world's).
    explicit DispatchQueue(const platform::StandInClock* clock = nullptr) : m_clock(clock) {}

    // Any thread. An empty action is ignored; a delay of 0 or less means the next pass.
    void Post(std::function<void()> action, float delaySeconds = 0.0f);
    // Any thread: an entry whose time was set by its maker.
    void Add(ActionInfo entry);
    // Main thread: runs the due entries in post order. Entries posted while they run wait for the
    // next pass. Returns how many ran.
    std::size_t RunDue();
    [[nodiscard]] std::size_t PendingCount() const;
    void Clear();
    void SetClock(const platform::StandInClock* clock);

private:
    [[nodiscard]] std::int64_t NowMilliseconds() const;

    mutable std::mutex m_mutex;
    std::vector<ActionInfo> m_actions;  // oldest first
    const platform::StandInClock* m_clock = nullptr;
};
