#pragma once
// Makes a bitmap picture package from coloured clip art: rasterise (SVG or PNG), quantise into a
// palette of numbered colours, cut closed regions, merge specks too small to tap into a
// neighbour, draw the line art, measure label points and write the package files. Every stage
// is deterministic: the same input and options give the same bytes.
//
// Inside the maker, pixel rows count from the TOP (the clip art's and "result.json"'s order);
// the images it hands out are engine images, rows from the bottom.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/image/Image.h"
#include "engine/packages/PackageManager.h"
#include "tools/picturemaker/Checks.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace picturemaker {

struct MakeOptions {
    std::string id = "picture";
    int width = 1024;
    int height = 1024;
    // Fewer colours than minColours is no picture; fewer than warnColours is made with a warning.
    int minColours = 3;
    int warnColours = 8;
    int maxColours = 40;
    int maxRegions = 600;
    // Every final region is tappable and its number readable under this rule; smaller ones join
    // the neighbour they share most outline with, or become line art when the clip art's ink
    // encloses them.
    ScreenRule screen;
    // Smallest region area at 1024 pixels, scaled with the picture's shorter side.
    double minArea1024 = 150.0;
    // Outline width in pixels at 1024, scaled likewise.
    int lineWidth1024 = 2;
    // Margin around the clip art, as a fraction of the shorter side.
    double margin = 0.04;
    // Neighbouring areas closer than this (CIE76) are one gradient and become one area.
    double gradientDeltaE = 12.0;
};

// RGB as 0xRRGGBB, rows from the top.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    bool textRemoved = false;  // the clip art's text elements were left out
};

// The clip art's drawing, wherever it lies on its page and without its text, fitted into width x
// height (aspect kept, centred, margin around), over white.
[[nodiscard]] engine::Result<Raster> RasteriseSvg(std::span<const std::uint8_t> svg,
                                                  const MakeOptions& options);
[[nodiscard]] engine::Result<Raster> RasteriseImage(const engine::Image& image, const MakeOptions& options);
// By content: PNG or JPEG bytes are decoded, anything else is read as SVG.
[[nodiscard]] engine::Result<Raster> Rasterise(std::span<const std::uint8_t> source,
                                               const MakeOptions& options);

struct Quantised {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> label;  // palette position per pixel
    std::vector<engine::Color32> palette;
};
[[nodiscard]] Quantised Quantise(const Raster& raster, const MakeOptions& options);
// Colours closer than kMinPaletteDeltaE become the more used one, closest pair first.
void MergeClosePalette(Quantised& quantised);
// Neighbouring areas closer than options.gradientDeltaE (a gradient's steps) become one area in
// the colour of the largest among them.
void MergeGradients(Quantised& quantised, const MakeOptions& options);

// Regions after the speck merge: a region index per pixel and each region's palette position.
struct Regions {
    int width = 0;
    int height = 0;
    std::vector<std::int32_t> region;
    std::vector<int> colourOf;
    std::vector<engine::Color32> palette;
};
[[nodiscard]] Regions CutRegions(const Quantised& quantised, const MakeOptions& options);

struct RegionInfo {
    int uid = 0;
    int palatteId = 0;
    int pixelCount = 0;
    int centerX = 0;  // label point, rows from the top
    int centerY = 0;
    int diameter = 0;
};

struct Picture {
    std::string id;
    int width = 0;
    int height = 0;
    std::vector<engine::Color32> palette;  // palette id i + 1
    std::vector<RegionInfo> regions;       // uid order, uids from 1
    engine::Image regionMap;               // RGB24, v = uid * 3000 + palette id * 10
    engine::Image lineArt;                 // RGBA32, black outlines over transparency
    engine::Image finalImage;              // RGB24, regions in their colour, outlines black
    engine::Image thumbnail;               // RGB24, the line art over white, about 512 pixels
    std::string resultJson;
    std::vector<std::string> warnings;  // what the maker let pass but a reader should know
    std::vector<int> uidMap;            // uid per pixel, rows from the top; 0 on outlines
};
// Outlines where regions meet, pieces a region was cut into become regions of their own, the
// palette is numbered, label points measured and the images drawn.
[[nodiscard]] engine::Result<Picture> Finish(const Regions& regions, const MakeOptions& options);

// The finished regions under the tap rule go to the neighbour they share most drawn outline
// with, or become ink (intoInk, or where the clip art's ink encloses them); false: none was short.
bool AbsorbSmallRegions(Regions& regions, const Picture& picture, const MakeOptions& options, bool intoInk);

// A picture id: 1 to 64 of a-z, 0-9 and _, so it is a file name on any system and one record key.
[[nodiscard]] bool IsPictureId(std::string_view id);
// Refuses an id IsPictureId refuses.
[[nodiscard]] engine::Result<Picture> Make(std::span<const std::uint8_t> source, const MakeOptions& options);

// The package: "result.json", "<id>_region.png", "<id>_la.png", "<id>_finial.png",
// "<id>_thu.png" at the root of one zip, in that order, with fixed dates.
struct Package {
    std::vector<std::uint8_t> zip;
    std::string sha256;  // lowercase hex of the zip
};
[[nodiscard]] engine::Result<Package> BuildPackage(const Picture& picture);
// Lowercase hex, as the manifest carries it.
using engine::Sha256Hex;

}  // namespace picturemaker
