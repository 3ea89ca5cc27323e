#pragma once
// Makes a vector picture from coloured clip art: the SVG rewritten in the node layout the painting
// page classifies (one top-level group per fillable shape, its fill in a quantised colour, black
// outlines after it), the number-circle configuration with each block's largest inscribed circle
// over what stays visible of it, and the card's thumbnail (the outlines over white). Deterministic:
// the same clip art and options give the same bytes.

#include "engine/core/Result.h"
#include "engine/image/Image.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace picturemaker {

struct VectorOptions {
    int size = 1024;       // the document's longer side, in its units
    double margin = 0.04;  // around the drawing, as a fraction of the longer side
    // A block whose visible part holds no disc of this radius (document units) is too small to
    // tap: its fill is left out and the shape below shows through.
    double minRadius = 5.0;
    // Fill colours closer than this (CIE76) become one palette colour, the most seen one.
    double mergeDeltaE = 12.0;
    int maxColours = 30;
    int minBlocks = 20;
    int maxBlocks = 800;
    int thumbnailSize = 512;
};

struct VectorPicture {
    std::string svg;          // "<n>_svgfile.svg"
    std::string config;       // "<n>_config.json"
    engine::Image thumbnail;  // RGB24, the outlines over white
    engine::Image preview;    // RGB24, every block in its colour
    int width = 0;
    int height = 0;
    int blocks = 0;
    int colours = 0;
    int dropped = 0;  // fills too small to tap, left out
    std::vector<std::string> warnings;
};

[[nodiscard]] engine::Result<VectorPicture> MakeVector(std::span<const std::uint8_t> source,
                                                       const VectorOptions& options);

// "<n>_svgfile.svg" and "<n>_config.json" at the root of one zip with fixed dates, the package the
// painting page downloads.
[[nodiscard]] engine::Result<std::vector<std::uint8_t>> BuildVectorPackage(const VectorPicture& picture,
                                                                           const std::string& uid);

// OUT_FOLDER/<uid>/ with "<uid>_svgfile.svg", "<uid>_config.json" and "<uid>_thu.png" (the layout the
// game ships and keeps), and OUT_FOLDER/<uid>.zip. A uid is 1 to 9 digits.
[[nodiscard]] engine::Status WriteVectorPicture(const VectorPicture& picture, const std::string& uid,
                                                const std::filesystem::path& outFolder);

struct VectorEntry {
    std::string uid;
    std::string id;
    std::string categories;  // for the built-in tables
    std::string source;      // path below the source root
    std::string licence;
};
// Lines "uid id categories source licence words...", '#' starts a comment.
[[nodiscard]] engine::Result<std::vector<VectorEntry>> ReadVectorList(std::string_view text);
// Every picture of the list into the folder, with "index.json" (uid, id, size, blocks, colours in
// list order) and "CREDITS.md".
[[nodiscard]] engine::Status BuildVectorLibrary(const std::vector<VectorEntry>& entries,
                                                const std::filesystem::path& sourceRoot,
                                                const std::filesystem::path& outFolder);

}  // namespace picturemaker
