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

}  // namespace bench
