#pragma once
// Small pictures written pixel by pixel, and temp folders, for the pixel model tests.

#include "engine/image/Image.h"
#include "paint/fill/PaintedPictureRecords.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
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

// What the save after a fill told the game, kept for the test: the painted lists, most recent
// first, the pictures changed and the packages dropped; no package is cached.
class InMemoryPaintedPictureRecords final : public PaintedPictureRecords {
public:
    void AddPictureData(std::string_view key, std::string_view cardName) override {
        std::vector<std::string>& list = key == "PaintedNewPictureID" ? paintedNew : painted;
        std::erase(list, std::string(cardName));
        list.insert(list.begin(), std::string(cardName));
    }
    [[nodiscard]] bool PaintedNewContains(std::string_view cardName) const override {
        return std::find(paintedNew.begin(), paintedNew.end(), cardName) != paintedNew.end();
    }
    void PictureChanged(std::string_view cardName) override { changed.emplace_back(cardName); }
    [[nodiscard]] bool IsPackageCached(std::string_view /*packageName*/) const override { return false; }
    void DropCachedPackage(std::string_view packageName) override { dropped.emplace_back(packageName); }

    std::vector<std::string> painted;
    std::vector<std::string> paintedNew;
    std::vector<std::string> changed;
    std::vector<std::string> dropped;
};

}  // namespace paint_testing
