#pragma once
// One region of a line-art picture as the region tool finds it: its pixels, seed and measures.

#include "imaging/pixels/Point.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace QuilletSpace {

class ColorRegion {
public:
    std::int32_t uid = 0;
    std::int32_t colorPaletteIndex = 0;  // 1-based once assigned
    Point seedPos;
    std::int32_t diameter = 0;
    bool available = false;
    // Pixel indices x + y * width in discovery order; none once dropped.
    std::optional<std::vector<std::int32_t>> colorsIndex = std::vector<std::int32_t>{};
    float filledColorR = 0.0f;
    float filledColorG = 0.0f;
    float filledColorB = 0.0f;

    void RemoveColorIndexInfo() { colorsIndex.reset(); }
    [[nodiscard]] bool Holds(std::int32_t index) const;
};

}  // namespace QuilletSpace
