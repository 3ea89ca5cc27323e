#include "bench/support/Allocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_peakBytes{0};

void Track(void* block) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t size = malloc_usable_size(block);
    const std::size_t live = g_liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = g_peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

}  // namespace

namespace bench {

std::size_t AllocationCount() { return g_allocations.load(); }
std::size_t LiveBytes() { return g_liveBytes.load(); }
std::size_t PeakBytes() { return g_peakBytes.load(); }
void ResetPeakBytes() { g_peakBytes.store(g_liveBytes.load()); }

}  // namespace bench

// The replacements pair malloc with free on purpose; GCC cannot see that through new/delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    Track(block);
    return block;
}
void operator delete(void* block) noexcept {
    if (!block) return;
    g_liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
