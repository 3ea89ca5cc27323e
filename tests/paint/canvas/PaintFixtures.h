#pragma once
// Small pictures written pixel by pixel, and temp folders, for the pixel model tests.

#include "engine/image/Image.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace paint_testing {

// Region map bytes of one pixel: v = uid * 3000 + palette * 10.
inline void PutRegionPixel(std::vector<std::uint8_t>& bytes, int uid, int palette) {
    const std::uint32_t v =
        static_cast<std::uint32_t>(uid) * 3000u + static_cast<std::uint32_t>(palette) * 10u;
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((v >> 16) & 0xFF));
}

// Rows listed bottom row first; palette = uid's colour from the table (uid 0: none).
inline std::vector<std::uint8_t> RegionBytes(const std::vector<std::vector<int>>& uidRows,
                                             const std::vector<int>& paletteOfUid) {
    std::vector<std::uint8_t> bytes;
    for (const auto& row : uidRows) {
        for (const int uid : row)
            PutRegionPixel(bytes, uid, uid == 0 ? 0 : paletteOfUid[static_cast<size_t>(uid)]);
    }
    return bytes;
}

using test_support::TempFolder;

}  // namespace paint_testing
