#pragma once
// A picture's region description ("result.json") and the pixel encoding of its region map.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/image/Image.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

struct IntPoint {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const IntPoint&) const = default;
};

struct ArtRegion {
    int centerX = 0;
    int centerY = 0;  // counted from the TOP row, unlike the pixel model
    int diameter = 0;
    int palatteId = 0;
    int uid = 0;

    // The label point in the pixel model's rows, which count from the bottom.
    [[nodiscard]] IntPoint ConvertedCenterPoint(int texHeight) const {
        return {centerX, texHeight - centerY - 1};
    }
    bool operator==(const ArtRegion&) const = default;
};

struct ArtPalatte {
    int r = 0;
    int g = 0;
    int b = 0;
    int id = 0;
    std::vector<int> regions;
    bool operator==(const ArtPalatte&) const = default;
};

class ArtRawData {
public:
    std::vector<ArtRegion> regions;
    std::vector<ArtPalatte> palatte;

    // Reads the description by key; anything but an object with integer fields is refused.
    [[nodiscard]] static engine::Result<ArtRawData> Parse(std::string_view json);

    [[nodiscard]] int TotalRegionCount() const { return static_cast<int>(regions.size()); }
    [[nodiscard]] const ArtRegion* GetRegionInfo(int uid) const;
    [[nodiscard]] const ArtPalatte* GetPalateInfoOfIndex(int id) const;
    // The live list of the first entry with that id; null when there is none.
    [[nodiscard]] std::vector<int>* GetRegionsOfPalatte(int pId);
    [[nodiscard]] const std::vector<int>* GetRegionsOfPalatte(int pId) const;
    [[nodiscard]] std::set<int> GetUids() const;
    [[nodiscard]] IntPoint GetCenterPointOfRegion(int uid, int texHeight) const;
    void UpdatePalatte(int id);
    // By palette list position; none when the position or its regions are unknown.
    [[nodiscard]] std::optional<ArtRegion> GetMaxSizeRegionOfPalette(int position) const;
    [[nodiscard]] std::optional<ArtRegion> GetMinSizeRegionOfPalette(int position) const;
    void GetMinSize(int position) const;
    // The label square of the colour's largest region in texture fractions, white, when that
    // region is wider than 4 pixels; else an empty rectangle and the colour itself.
    [[nodiscard]] engine::Rect GetUVRectOfPalette(int position, int texWidth, int texHeight,
                                                  engine::Color& colour) const;
    [[nodiscard]] engine::Color GetCenterColor(int position, const engine::Image& finalTexture) const;
    void Destroy();
};

// Region map pixels: v = r + 256 g + 65536 b; uid = v div 3000, palette index = (v div 10) mod 300.
class ArtRawDataUtils {
public:
    static constexpr int kMaxRegionUid = 5592;

    [[nodiscard]] static constexpr int RGB2RegionUid(int r, int g, int b) {
        return (r + 256 * g + 65536 * b) / 3000;
    }
    [[nodiscard]] static constexpr int RGB2PalatteIndex(int r, int g, int b) {
        const int v = r + 256 * g + 65536 * b;
        return v / 10 - (v / 3000) * 300;
    }
};
