/*
 * Replaces the global operator new and delete with malloc and free, keeping process-wide totals as
 * blocks pass through. A successful new goes to Track, which counts it, writes its stack while an
 * AllocationStacks scope has tracing on, then raises the live and peak bytes; delete takes the
 * live bytes off again. The totals are atomics shared by the threads, while the guard against
 * tracing a trace is per thread.
 */
#include "bench/support/Allocations.h"

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_peakBytes{0};

std::atomic<bool> g_tracing{false};
// An allocation made while a stack is being written (backtrace may allocate once) is not traced.
thread_local bool t_inTrace = false;

// Writes straight to the descriptor: this runs inside operator new, where buffered output could
// allocate.
void WriteText(const char* text) { static_cast<void>(::write(STDERR_FILENO, text, std::strlen(text))); }

void TraceStack() {
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[48];
    const int depth = ::backtrace(frames, 48);
    WriteText("-- allocation\n");
    ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    t_inTrace = false;
}

void Track(void* block) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) TraceStack();
    // The usable size, not the requested one: delete can read the same figure from the pointer
    // alone, so the two cancel.
    const std::size_t size = malloc_usable_size(block);
    const std::size_t live = g_liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = g_peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads `peak`: with live 120 and peak 100, another thread storing 150
    // ends the loop.
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

}  // namespace

namespace bench {

std::size_t AllocationCount() { return g_allocations.load(); }
std::size_t LiveBytes() { return g_liveBytes.load(); }
std::size_t PeakBytes() { return g_peakBytes.load(); }
void ResetPeakBytes() { g_peakBytes.store(g_liveBytes.load()); }

AllocationStacks::AllocationStacks(const char* label) {
    const char* wanted = std::getenv("BENCH_ALLOCATION_STACKS");
    if (!wanted || std::strcmp(wanted, "1") != 0) return;
    // The first backtrace loads the unwinder, which allocates: do it before the traced frame.
    void* warm[4];
    static_cast<void>(::backtrace(warm, 4));
    WriteText("== allocation stacks of ");
    WriteText(label);
    WriteText("\n");
    m_on = true;
    g_tracing.store(true);
}

AllocationStacks::~AllocationStacks() {
    if (!m_on) return;
    g_tracing.store(false);
    WriteText("== end\n");
}

}  // namespace bench

// The replacements pair malloc with free on purpose; GCC cannot see that through new/delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // malloc(0) may return null, which would pass for a failure below.
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    Track(block);
    return block;
}
void operator delete(void* block) noexcept {
    if (!block) return;
    // The size must be read before the block is freed.
    g_liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
