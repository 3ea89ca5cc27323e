/*
 * Measures the process's memory on Linux and steers how glibc and the kernel supply and keep it.
 * FaultInPages builds on AdviseLargePages, so the hint is in place before the pages are touched.
 */
#include "engine/core/ProcessMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace engine {

std::size_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
    std::fclose(statm);
    // The file counts pages: 1000 resident pages of 4096 bytes give 4,096,000. Failure reads as 0.
    return read == 2 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE))
                     : 0;
}

std::size_t HeapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    // Arena blocks in use plus blocks mapped on their own, which the first figure leaves out.
    return info.uordblks + info.hblkhd;
}

void LimitAllocatorRetention() {
    // A fixed threshold also stops glibc raising it after each large free, which would move the
    // next picture's buffers into an arena that keeps them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
}

void ReturnFreeMemory() { malloc_trim(0); }

void AdviseLargePages([[maybe_unused]] std::span<std::byte> buffer) {
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    // Rounds inward to whole 2 MiB pages: a buffer from 3 to 9 MiB is advised from 4 to 8, one
    // from 1 to 3 not at all.
    const auto begin =
        (reinterpret_cast<std::uintptr_t>(buffer.data()) + kLargePage - 1) / kLargePage * kLargePage;
    const auto end =
        (reinterpret_cast<std::uintptr_t>(buffer.data()) + buffer.size()) / kLargePage * kLargePage;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

bool FaultInPages(std::span<const std::span<std::byte>> buffers) {
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    constexpr std::size_t kPerThread = std::size_t{4} << 20;
    constexpr std::size_t kMostThreads = 4;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::vector<std::span<std::byte>> pieces;
    std::size_t total = 0;
    for (const std::span<std::byte> buffer : buffers) {
        // Whole pages inside the buffer only: the pages at its ends may hold someone else's data.
        const auto begin = (reinterpret_cast<std::uintptr_t>(buffer.data()) + page - 1) / page * page;
        const auto end = (reinterpret_cast<std::uintptr_t>(buffer.data()) + buffer.size()) / page * page;
        for (std::uintptr_t at = begin; at < end; at += kPiece)
            pieces.emplace_back(reinterpret_cast<std::byte*>(at), std::min<std::size_t>(kPiece, end - at));
        if (end > begin) total += end - begin;
        AdviseLargePages(buffer);
    }
    // Under 4 MiB in total nothing is faulted in; the advice given above stands.
    if (total < kPerThread) return false;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> refused{false};
    const auto work = [&] {
        // The atomic next++ hands each piece to one thread; a refusal stops the others before
        // their next piece.
        for (std::size_t i = next++; i < pieces.size() && !refused; i = next++)
            if (madvise(pieces[i].data(), pieces[i].size(), MADV_POPULATE_WRITE) != 0) refused = true;
    };
    {
        std::vector<std::jthread> helpers;
        // The caller is one of the threads: 10 MiB gives one helper, 16 MiB or more gives three.
        for (std::size_t t = 1; t < std::min(kMostThreads, total / kPerThread); ++t)
            helpers.emplace_back(work);
        // The helpers join at the closing brace, before refused is read and the locals they share
        // go.
        work();
    }
    return !refused;
#else
    (void)buffers;
    return false;
#endif
}

}  // namespace engine
