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

}  // namespace
}  // namespace engine
