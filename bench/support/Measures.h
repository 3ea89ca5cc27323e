#pragma once
// Small measures the benches share: the median of a round's samples, the process's resident
// memory, and a measurement run in a child process.

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <type_traits>
#include <vector>

namespace bench {

// The middle value: the machine is shared, and one descheduled round should not decide a ratio.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Resident set of the process, GPU copies included: on llvmpipe textures and buffers live in
// process memory.
inline double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs measure() in a child process and returns what it returned (a value-initialised T when the
// child failed). A driver keeps freed memory for reuse, so a second load in one process would look
// free; a child starts from the parent's state and measures one load alone.
template <typename T, typename Measure>
T MeasureInChild(Measure measure) {
    static_assert(std::is_trivially_copyable_v<T>);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const T value = measure();
        const ssize_t written = write(fds[1], &value, sizeof value);
        _exit(written == sizeof value ? 0 : 1);
    }
    close(fds[1]);
    T value{};
    if (child < 0 || read(fds[0], &value, sizeof value) != sizeof value) value = T{};
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return value;
}

}  // namespace bench
