#include "engine/core/ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

std::size_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE))
                     : 0;
}

std::size_t HeapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void LimitAllocatorRetention() {
    // A fixed threshold also stops glibc raising it after each large free, which would move the
    // next picture's buffers into an arena that keeps them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
}

void ReturnFreeMemory() { malloc_trim(0); }

}  // namespace engine
