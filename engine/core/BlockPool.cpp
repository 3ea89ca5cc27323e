#include "engine/core/BlockPool.h"

#include <array>
#include <cstdint>

namespace engine::block_pool {

namespace {

constexpr std::size_t kSmallest = 64;
constexpr std::size_t kClasses = 7;  // 64 B .. 4 KiB
constexpr std::size_t kKeptPerClass = 64;

// Size class of a request, or kClasses when it is too big to keep.
std::size_t ClassOf(std::size_t size) {
    std::size_t index = 0;
    for (std::size_t capacity = kSmallest; capacity < size; capacity *= 2)
        if (++index == kClasses) return kClasses;
    return index;
}

constexpr std::size_t CapacityOf(std::size_t index) { return kSmallest << index; }

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that a block freed while the thread ends (a static destroyed after
// the thread's locals) still finds the lists; `drained` sends such late blocks to the heap.
struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
    bool drained = false;
};
thread_local Lists t_lists;

struct Drain {
    ~Drain() {
        for (std::size_t index = 0; index < kClasses; ++index)
            while (FreeBlock* block = t_lists.heads[index]) {
                t_lists.heads[index] = block->next;
                ::operator delete(block, CapacityOf(index));
            }
        t_lists.drained = true;
    }
};
thread_local Drain t_drain;

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size == 0 ? 1 : size);
    if (index == kClasses) return ::operator new(size);
    if constexpr (kReusesBlocks) {
        static_cast<void>(&t_drain);  // registers the thread's drain with its first pooled block
        if (FreeBlock* block = t_lists.heads[index]) {
            t_lists.heads[index] = block->next;
            --t_lists.counts[index];
            return block;
        }
    }
    return ::operator new(CapacityOf(index));
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t index = ClassOf(size == 0 ? 1 : size);
    if (index == kClasses) {
        ::operator delete(block, size);
        return;
    }
    if (kReusesBlocks && !t_lists.drained && t_lists.counts[index] < kKeptPerClass) {
        static_cast<void>(&t_drain);  // a thread may free blocks another one made
        t_lists.heads[index] = new (block) FreeBlock{t_lists.heads[index]};
        ++t_lists.counts[index];
        return;
    }
    ::operator delete(block, CapacityOf(index));
}

}  // namespace engine::block_pool
