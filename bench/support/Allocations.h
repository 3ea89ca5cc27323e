#pragma once
// Heap accounting for benchmarks: a program that links bench_allocations counts every global
// allocation, so a bench can show that a warm path allocates nothing, and how much it holds.

#include <cstddef>

namespace bench {

// Allocations made since the program started.
[[nodiscard]] std::size_t AllocationCount();
// Bytes held now, and the most held since the last ResetPeakBytes().
[[nodiscard]] std::size_t LiveBytes();
[[nodiscard]] std::size_t PeakBytes();
void ResetPeakBytes();

// While a scope of this type lives, and the environment names BENCH_ALLOCATION_STACKS=1, every
// allocation writes its call stack to standard error (raw addresses with the binary's offsets;
// pipe them through llvm-symbolizer). A bench wraps one steady-state frame in it to show where
// the allocations it counts come from; without the variable it costs one flag test.
class AllocationStacks {
public:
    explicit AllocationStacks(const char* label);
    ~AllocationStacks();
    AllocationStacks(const AllocationStacks&) = delete;
    AllocationStacks& operator=(const AllocationStacks&) = delete;

private:
    bool m_on = false;
};

}  // namespace bench
