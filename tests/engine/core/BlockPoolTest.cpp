#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(BlockPoolTest, BlocksOfEverySizeAreAlignedWholeAndComeBackToTheirOwnSize) {
    // Sizes around the class edges, and past the biggest class (those go to the heap directly).
    const std::size_t sizes[] = {0, 1, 63, 64, 65, 200, 1024, 1025, 4095, 4096, 4097, 20000};
    for (std::size_t size : sizes) {
        void* block = block_pool::Allocate(size);
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0U) << size;
        std::memset(block, 0xAB, size);  // the whole block is the caller's (ASan checks it in dev)
        block_pool::Free(block, size);
        void* again = block_pool::Allocate(size);
        if (block_pool::kReusesBlocks && size <= 4096) {
            EXPECT_EQ(again, block) << size << ": the freed block is the next one of its size";
        }
        block_pool::Free(again, size);
    }
    block_pool::Free(nullptr, 64);
}

TEST(BlockPoolTest, SharedObjectsAndBlocksFreedOnAnotherThread) {
    // A weak pointer keeps the control block (and so the pooled block) until it goes too.
    struct Value {
        std::string text;
    };
    std::weak_ptr<Value> weak;
    {
        auto value = std::allocate_shared<Value>(PoolAllocator<Value>{}, Value{std::string(100, 'x')});
        weak = value;
        auto other = std::allocate_shared<Value>(PoolAllocator<Value>{}, Value{"other"});
        EXPECT_NE(static_cast<void*>(value.get()), static_cast<void*>(other.get()));
    }
    EXPECT_TRUE(weak.expired());
    auto next = std::allocate_shared<Value>(PoolAllocator<Value>{}, Value{"next"});
    EXPECT_EQ(next->text, "next");
    weak.reset();

    // Made here, freed by a thread that then ends: its lists are emptied with it.
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(block_pool::Allocate(128));
    std::thread([&blocks] {
        for (void* block : blocks) block_pool::Free(block, 128);
    }).join();
}

}  // namespace
}  // namespace engine
