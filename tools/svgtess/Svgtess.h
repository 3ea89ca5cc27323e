#pragma once
// What svgtess shows of the importer: per top-level node its key and what it tessellates to, the
// triangles rasterised, and a comparison with librsvg's rendering of the same document.

#include "engine/core/Result.h"
#include "engine/image/Image.h"
#include "engine/svg/Svg.h"

#include <string>
#include <string_view>
#include <vector>

namespace svgtess {

struct Node {
    std::string key;  // the element id, "None" without one
    std::vector<engine::svg::Geometry> geometries;
};

struct Picture {
    engine::svg::Rect viewport;
    std::vector<Node> nodes;
    std::vector<std::string> skipped;
};

// Imported and tessellated with the settings the colouring uses for a picture of its size.
[[nodiscard]] engine::Result<Picture> Tessellate(std::string_view svg);

// One line per node: key, geometries, vertices, triangles and the geometries' colours.
[[nodiscard]] std::string Dump(const Picture& picture);

// The triangles over white, the viewport fitted into size x size (the longer side is size).
// Pixels are covered by their centres; no anti-aliasing. Rows bottom-up, as engine images are.
[[nodiscard]] engine::Image Rasterise(const Picture& picture, int size);
// librsvg's rendering of the same document at the same size, over white.
[[nodiscard]] engine::Result<engine::Image> RenderReference(std::string_view svg, int width, int height);

struct Agreement {
    std::size_t compared = 0;  // pixels away from every edge
    std::size_t agreeing = 0;  // of those, within a small tolerance per channel
    [[nodiscard]] double Ratio() const { return compared ? static_cast<double>(agreeing) / compared : 1.0; }
};
// Pixels within a pixel of an edge in either picture are left out: anti-aliasing decides those.
[[nodiscard]] Agreement Compare(const engine::Image& ours, const engine::Image& reference);
// librsvg's picture, ours and their differences (red where they differ), side by side.
[[nodiscard]] engine::Image SideBySide(const engine::Image& ours, const engine::Image& reference);

}  // namespace svgtess
