#pragma once
// Reused small blocks for what the frame loop makes and drops every few frames: coroutine frames
// of tasks, task states, tweens. A freed block goes back to a list of its size class on the
// freeing thread and the next allocation of that class takes it, so a steady frame stops asking
// the heap. Each class keeps a bounded number of blocks; bigger blocks go to the heap directly.
// Under AddressSanitizer every call goes to the heap, so freed blocks stay poisoned for it.

#include "engine/core/Sanitizers.h"

#include <cstddef>
#include <new>

namespace engine {

namespace block_pool {
inline constexpr bool kReusesBlocks = !kAddressSanitized;

// Aligned for any type (alignof(std::max_align_t)); size 0 is taken as 1.
[[nodiscard]] void* Allocate(std::size_t size);
// size must be the size the block was asked with.
void Free(void* block, std::size_t size) noexcept;
}  // namespace block_pool

// An allocator over the block pool, for std::allocate_shared and the containers that want one.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(block_pool::Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { block_pool::Free(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
