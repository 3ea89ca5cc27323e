#pragma once
// What makes a picture playable, measured on a package as the game opens it: every region can be
// tapped and its number read on a phone screen at a moderate zoom, no sliver, colours that do not
// look alike, nothing cut at the page edge. The maker enforces these rules, `picturemaker check`
// prints them and the library's test asserts them on every shipped package.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/image/Image.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace picturemaker {

// The screen the rules are measured on: the picture fitted as the painting page fits it, zoomed in.
struct ScreenRule {
    int screenWidth = 1080;
    int screenHeight = 1920;
    float zoom = 4.0f;
    // A region's largest inner disc, and its number's height, in screen pixels at that zoom.
    float minTapPixels = 38.0f;
    float minNumberPixels = 20.0f;
};

// Screen pixels per picture pixel for a picture of this size under the rule.
[[nodiscard]] double ScreenScale(int width, int height, const ScreenRule& rule = {});
// The smallest inner-disc diameter, in picture pixels, that passes the tap and number rules.
[[nodiscard]] double MinTappableDiameter(int width, int height, const ScreenRule& rule = {});

// Chamfer 3-4 distance to the nearest seed (distance 0), in thirds of a pixel; rows in any order.
// Outside the picture counts as a seed when edgeIsSeed.
[[nodiscard]] std::vector<std::int32_t> Chamfer(int width, int height, std::vector<std::int32_t> distance,
                                                bool edgeIsSeed);
// The largest disc inside a region whose chamfer distance to the outside peaks at `best`.
[[nodiscard]] inline int DiscDiameter(std::int32_t best) { return std::max(1, 2 * (best / 3) - 1); }

// CIE76 colour difference (Lab, D65) of two sRGB colours.
[[nodiscard]] double DeltaE(engine::Color32 a, engine::Color32 b);

inline constexpr int kSliverDiameter = 3;          // picture pixels: a region thinner than this is a sliver
inline constexpr double kMinPaletteDeltaE = 10.0;  // no two palette colours closer than this
inline constexpr int kMinRegions = 60;
inline constexpr int kMaxRegions = 600;
inline constexpr int kWantedColours = 20;  // where the art has that many
inline constexpr int kMaxColours = 41;     // 40 from the art and the background's tint

struct RegionCheck {
    int uid = 0;
    int palatteId = 0;
    int pixels = 0;
    int diameter = 0;  // measured on the region map, not taken from result.json
    bool hard = false;
};

struct PackageCheck {
    std::string id;
    int width = 0;
    int height = 0;
    std::vector<RegionCheck> regions;
    std::vector<engine::Color32> palette;  // by palette position
    int hardRegions = 0;
    int slivers = 0;
    double minDeltaE = 0.0;     // closest pair of palette colours
    int closePairs = 0;         // pairs under kMinPaletteDeltaE
    int edgeOutlinePixels = 0;  // outline on the picture's border: content cut at the page edge
    double minDiameter = 0.0;   // what the tap rule asks of this picture
    std::string loadError;      // why the game would refuse it; empty when it loads

    [[nodiscard]] double HardShare() const {
        return regions.empty() ? 0.0 : static_cast<double>(hardRegions) / static_cast<double>(regions.size());
    }
    // The rules a shipped package keeps; each broken one as a line.
    [[nodiscard]] std::vector<std::string> Broken() const;
};

// Opens the zip as the game does and measures it.
[[nodiscard]] engine::Result<PackageCheck> CheckPackage(const std::filesystem::path& zip);
// The same from a picture's files already in memory.
[[nodiscard]] PackageCheck CheckPicture(std::string id, std::string_view resultJson,
                                        const engine::Image& regionMap);

// One line for a table of pictures: id, size, regions, colours, hard share, slivers, closest pair.
[[nodiscard]] std::string SummaryLine(const PackageCheck& check);

}  // namespace picturemaker
