#pragma once
// Makes bitmap picture packages from a list of shapes: region map, line art, final image and
// region description, for tests, benchmarks and hand checks of any size and region count.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/image/Image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace picturegen {

enum class ShapeKind { Rect, Circle };

// Coordinates in pixel-model rows (row 0 at the bottom). A circle is centred at (x, y) with
// radius width / 2. Later shapes paint over earlier ones.
struct ShapeSpec {
    ShapeKind kind = ShapeKind::Rect;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int palatteId = 1;
};

struct PaletteColour {
    int id = 1;
    engine::Color32 colour;
};

struct PictureSpec {
    std::string id = "pic";
    int width = 64;
    int height = 64;
    std::vector<PaletteColour> palette;
    std::vector<ShapeSpec> shapes;
    // One-pixel outlines (uid 0) where two regions meet.
    bool outlines = true;
};

struct RegionInfo {
    int uid = 0;
    int palatteId = 0;
    int pixelCount = 0;
};

struct Picture {
    std::string id;
    engine::Image regionMap;   // RGB24, v = uid * 3000 + palette index * 10
    engine::Image lineArt;     // RGBA32, black outlines over transparency
    engine::Image finalImage;  // RGB24, each region in its colour
    std::string resultJson;
    std::vector<RegionInfo> regions;  // uid order; shapes that kept no pixel are left out
};

// Shape i is region uid i + 1.
[[nodiscard]] engine::Result<Picture> Generate(const PictureSpec& spec);
// A columns x rows grid of rectangles, colours taken in turn from paletteCount colours.
[[nodiscard]] PictureSpec GridSpec(std::string id, int width, int height, int columns, int rows,
                                   int paletteCount);
// folder/"result.json", "<id>_region.png", "<id>_la.png", "<id>_finial.png"; the folder is made.
[[nodiscard]] engine::Status WritePackage(const Picture& picture, const std::filesystem::path& folder);

}  // namespace picturegen
