#pragma once
// Clocks for benchmarks that report CPU time beside wall time.

#include <chrono>
#include <ctime>

namespace bench {

// CPU time of the calling thread: what the main thread spends, without the driver's own threads.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace bench
