/*
 * Measures whether a picture package can be played: how large its regions are on a screen, how far
 * apart its colours look and whether the game's own loading code accepts it. CheckPackage unpacks
 * the archive and hands its contents to CheckPicture, which decodes the region map, runs Chamfer
 * over it and compares palette colours with DeltaE. MinTappableDiameter turns screen limits into
 * picture pixels for that check. The numbers gather in a PackageCheck, which Broken turns into
 * complaints and SummaryLine into one row of text.
 */
#include "tools/picturemaker/Checks.h"

#include "engine/io/Io.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/CardFillEngine.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "ui/UIRoot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace picturemaker {

namespace {

// Converts sRGB to CIE Lab, where plain distance roughly follows how different two colours look.
// Alpha plays no part.
std::array<double, 3> Lab(engine::Color32 c) {
    // Undoes the sRGB transfer curve, because the matrix below holds for linear light only.
    const auto linear = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Dividing by the D65 white point brings white to about (1, 1, 1), so greys end up with a and
    // b near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // Below the threshold a straight line replaces the cube root, whose slope grows without limit
    // towards 0; the two meet at 216 / 24389.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

}  // namespace

// Returns screen pixels per picture pixel. The orthographic size is half the visible height in
// units, so with size 10 the screen shows 2 * 10 * 100 = 2000 picture pixels from top to bottom; a
// screen 2000 pixels high then gives 1 times the zoom.
double ScreenScale(int width, int height, const ScreenRule& rule) {
    constexpr float kUnitsToPixels = 100.0f;
    const float ortho = ScreenUtils::GameCameraOrthoSize(
        static_cast<float>(width), static_cast<float>(height), kUnitsToPixels,
        static_cast<float>(rule.screenWidth), static_cast<float>(rule.screenHeight), false);
    return rule.screenHeight / (2.0 * ortho * kUnitsToPixels) * rule.zoom;
}

// Returns the larger of two limits in picture pixels: wide enough to tap and wide enough for a
// readable number. A tap limit of 40 screen pixels at scale 2 needs 20 picture pixels.
double MinTappableDiameter(int width, int height, const ScreenRule& rule) {
    const double scale = ScreenScale(width, height, rule);
    // The number's height as the labels size it: font size times glyph units, 100 pixels a unit.
    int readable = 1;
    // Tries whole diameters upwards until the number is tall enough on the screen. The cap of 4096
    // ends the search when no size gets there.
    while (readable < 4096 && CardNumberManager::FontSizeForDiameter(0.01f, readable) *
                                      CardNumberManager::kUnitsPerFontSize * 100.0 * scale <
                                  rule.minNumberPixels)
        ++readable;
    return std::max(rule.minTapPixels / scale, static_cast<double>(readable));
}

// Lowers the given values to an approximate distance from the nearest 0, in thirds of a pixel: a
// straight step costs 3, a diagonal one 4. Non-zero inputs are upper bounds, so a caller can also
// start a pixel at a small known distance. The vector must hold width * height values.
std::vector<std::int32_t> Chamfer(int width, int height, std::vector<std::int32_t> d, bool edgeIsSeed) {
    const auto at = [width](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    };
    // The large value stands for "no seed here" and leaves room to add a step without overflowing
    // 32 bits. With edgeIsSeed, a pixel on the edge gets at most 3.
    const std::int32_t edge = edgeIsSeed ? 0 : (1 << 28);
    const auto get = [&](int x, int y) -> std::int32_t {
        if (x < 0 || y < 0 || x >= width || y >= height) return edge;
        return d[at(x, y)];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::int32_t& v = d[at(x, y)];
            if (v == 0) continue;
            v = std::min(
                {v, get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4});
        }
    }
    // The backward pass brings in distances from the right and from later rows, which the forward
    // pass couldn't know.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            std::int32_t& v = d[at(x, y)];
            if (v == 0) continue;
            v = std::min(
                {v, get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
        }
    }
    return d;
}

// Straight-line distance in Lab, the CIE76 formula. Black against white gives about 100, equal
// colours 0.
double DeltaE(engine::Color32 a, engine::Color32 b) {
    const auto p = Lab(a), q = Lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

// An empty result means that no rule is broken. The rules are tested independently, so one package
// can yield several messages, and one that failed to parse still goes through the count check with
// 0 regions.
std::vector<std::string> PackageCheck::Broken() const {
    std::vector<std::string> broken;
    if (!loadError.empty()) broken.push_back("the game refuses it: " + loadError);
    if (hardRegions > 0)
        broken.push_back(fmt::format("{} of {} regions under {:.1f} pixels across (tap or number at {}x)",
                                     hardRegions, regions.size(), minDiameter, ScreenRule{}.zoom));
    if (slivers > 0) broken.push_back(fmt::format("{} slivers under {} pixels", slivers, kSliverDiameter));
    if (closePairs > 0)
        broken.push_back(fmt::format("{} colour pairs under dE {:.0f} (closest {:.1f})", closePairs,
                                     kMinPaletteDeltaE, minDeltaE));
    if (edgeOutlinePixels > 0)
        broken.push_back(fmt::format("{} outline pixels on the page edge", edgeOutlinePixels));
    const int count = static_cast<int>(regions.size());
    if (count < kMinRegions || count > kMaxRegions)
        broken.push_back(fmt::format("{} regions, outside {}..{}", count, kMinRegions, kMaxRegions));
    if (static_cast<int>(palette.size()) > kMaxColours)
        broken.push_back(fmt::format("{} colours, over {}", palette.size(), kMaxColours));
    return broken;
}

// Text that doesn't parse or a map that doesn't decode ends the check early, with loadError set
// and the measurements left unfilled.
PackageCheck CheckPicture(std::string id, std::string_view resultJson, const engine::Image& regionMap) {
    PackageCheck check;
    check.id = std::move(id);
    check.width = regionMap.width;
    check.height = regionMap.height;
    engine::Result<ArtRawData> art = ArtRawData::Parse(resultJson);
    if (!art) {
        check.loadError = art.GetError().Message();
        return check;
    }
    CardFillEngine model;
    model.Init(regionMap.width, regionMap.height);
    if (engine::Status decoded = model.DecodeRegionMap(regionMap); !decoded) {
        check.loadError = decoded.GetError().Message();
        return check;
    }
    // No return here: both inputs are readable, so the measurements below are still taken and
    // reported next to the error.
    if (engine::Status consistent = CardMaskController::CheckPictureConsistency(*art, model); !consistent)
        check.loadError = consistent.GetError().Message();
    for (const ArtPalatte& colour : art->palatte)
        check.palette.push_back({static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                                 static_cast<std::uint8_t>(colour.b), 255});

    // Inner discs measured on the map: outlines and the edge bound a region, and so would a
    // region touching it without an outline between.
    const int width = model.width, height = model.height;
    std::vector<std::int32_t> seeds(model.uidMap.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
            const int uid = model.uidMap[i];
            // Outside the picture counts as no other region, because Chamfer deals with the edge
            // itself.
            const auto other = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) return false;
                const int n = model.uidMap[static_cast<size_t>(nx) +
                                           static_cast<size_t>(ny) * static_cast<size_t>(width)];
                return n != 0 && n != uid;
            };
            // Outline pixels are the seeds. A pixel touching another region directly starts at 3,
            // one straight step, as if an outline lay beside it; otherwise two regions without an
            // outline between them would measure as one wide area.
            seeds[i] = uid == 0 ? 0
                       : (other(x + 1, y) || other(x - 1, y) || other(x, y + 1) || other(x, y - 1))
                           ? 3
                           : (1 << 28);
            if (uid == 0 && (x == 0 || y == 0 || x == width - 1 || y == height - 1))
                ++check.edgeOutlinePixels;
        }
    }
    const std::vector<std::int32_t> distance = Chamfer(width, height, std::move(seeds), true);
    // Both tables are indexed directly by uid, so slot 0 stays unused.
    std::vector<std::int32_t> best(static_cast<size_t>(RegionPixelSets::kMaxUid) + 1, 0);
    std::vector<int> pixels(best.size(), 0);
    for (size_t i = 0; i < distance.size(); ++i) {
        const int uid = model.uidMap[i];
        if (uid <= 0) continue;
        best[static_cast<size_t>(uid)] = std::max(best[static_cast<size_t>(uid)], distance[i]);
        ++pixels[static_cast<size_t>(uid)];
    }
    check.minDiameter = MinTappableDiameter(width, height);
    for (const ArtRegion& region : art->regions) {
        // Ids outside the tables are skipped, so check.regions can be shorter than the list in the
        // JSON.
        if (region.uid <= 0 || region.uid > RegionPixelSets::kMaxUid) continue;
        RegionCheck r;
        r.uid = region.uid;
        r.palatteId = region.palatteId;
        r.pixels = pixels[static_cast<size_t>(region.uid)];
        // A region listed in the JSON but absent from the map gets diameter 0 and so counts as
        // hard, since minDiameter is at least 1.
        r.diameter = r.pixels > 0 ? DiscDiameter(best[static_cast<size_t>(region.uid)]) : 0;
        r.hard = r.diameter < check.minDiameter;
        check.hardRegions += r.hard ? 1 : 0;
        check.slivers += r.diameter < kSliverDiameter ? 1 : 0;
        check.regions.push_back(r);
    }
    // With fewer than two colours there is no pair to compare, and 0.0 is reported instead of the
    // large starting value. closePairs stays 0 then, so Broken doesn't complain.
    check.minDeltaE = check.palette.size() < 2 ? 0.0 : 1e9;
    for (size_t a = 0; a < check.palette.size(); ++a) {
        // Starting at a + 1 compares each pair once and no colour with itself: 4 colours make 6
        // comparisons.
        for (size_t b = a + 1; b < check.palette.size(); ++b) {
            const double d = DeltaE(check.palette[a], check.palette[b]);
            check.minDeltaE = std::min(check.minDeltaE, d);
            check.closePairs += d < kMinPaletteDeltaE ? 1 : 0;
        }
    }
    return check;
}

// The archive's file name without its extension is the picture id, and the region map inside must
// carry the same id, so renaming the archive alone makes the lookup fail. Errors are returned for
// files that can't be extracted or a PNG that can't be decoded; content the game refuses comes
// back as a PackageCheck with loadError set.
engine::Result<PackageCheck> CheckPackage(const std::filesystem::path& zipPath) {
    engine::Result<engine::io::ZipArchive> zip = engine::io::ZipArchive::Open(zipPath);
    if (!zip) return zip.GetError();
    const std::string id = zipPath.stem().string();
    engine::Result<engine::io::Bytes> json = zip->Extract("result.json", 4u << 20);
    if (!json) return json.GetError();
    engine::Result<engine::io::Bytes> png = zip->Extract(id + "_region.png", 72u << 20);
    if (!png) return png.GetError();
    engine::Result<engine::Image> map = engine::DecodePng(*png);
    if (!map) return engine::Error(id + "_region.png: " + map.GetError().Message());
    // The view points into json's bytes without copying them, so json has to outlive the call.
    return CheckPicture(id, std::string_view(reinterpret_cast<const char*>(json->data()), json->size()),
                        *map);
}

std::string SummaryLine(const PackageCheck& check) {
    return fmt::format(
        "{:<18} {:>4}x{:<4} {:>4} regions {:>3} colours  hard {:>3} ({:>5.1f} %)  slivers {:>3}  "
        "closest dE {:>5.1f}  pairs<10 {:>2}",
        check.id, check.width, check.height, check.regions.size(), check.palette.size(), check.hardRegions,
        100.0 * check.HardShare(), check.slivers, check.minDeltaE, check.closePairs);
}

}  // namespace picturemaker
