#include "engine/core/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
namespace {

// Pages mapped in ahead of the writes keep what the buffers hold, at their unaligned ends too,
// and a fresh buffer's pages come in resident.
TEST(ProcessMemoryTest, FaultingInPagesKeepsContentsAndMapsFreshPages) {
    constexpr std::size_t kBytes = std::size_t{12} << 20;
    std::vector<std::uint8_t> written(kBytes + 123);
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i * 7 + 3);
    auto fresh = std::make_unique_for_overwrite<std::byte[]>(kBytes);
    const std::size_t before = ResidentBytes();
    const std::span<std::byte> buffers[] = {std::as_writable_bytes(std::span(written)).subspan(5),
                                            std::span(fresh.get(), kBytes)};
    const bool mapped = FaultInPages(buffers);
    for (std::size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], static_cast<std::uint8_t>(i * 7 + 3)) << i;
    if (mapped) EXPECT_GE(ResidentBytes(), before + kBytes / 2) << "the fresh buffer's pages are in";
    const std::span<std::byte> none[] = {std::span<std::byte>()};
    EXPECT_FALSE(FaultInPages(none));
}

// A large block starts on a large page and holds what is written over all of it.
TEST(ProcessMemoryTest, LargeBlocksStartOnALargePageAndAreWritable) {
    constexpr std::size_t kBytes = (std::size_t{5} << 20) + 321;
    auto* block = static_cast<std::uint8_t*>(AllocateLargeBlock(kBytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t{2} << 20), 0u);
    for (std::size_t i = 0; i < kBytes; ++i) block[i] = static_cast<std::uint8_t>(i * 13);
    for (std::size_t i = 0; i < kBytes; ++i) ASSERT_EQ(block[i], static_cast<std::uint8_t>(i * 13)) << i;
    FreeLargeBlock(block, kBytes);
}

}  // namespace
}  // namespace engine
