/*
 * Splits a line-art texture into regions by filling from grid points, then derives seeds,
 * diameters and palette numbers for them. GetRegionsByStep or SetRegions has to supply the list
 * first; FindCentroidsOfRegions then moves the seeds that the diameters, markers and colour
 * lookups start from. Pixels are addressed as x + y * width. The drawing and fill methods paint on
 * the shared analysisTex, so a later search or colour lookup sees what they drew.
 */
#include "imaging/tools/RegionManager.h"

#include "core/CollectionUtils.h"
#include "engine/core/Log.h"
#include "imaging/pixels/TextureExtension.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <tuple>

using engine::Color;

namespace QuilletSpace {

// The size is read once here. Without a texture it stays 0 x 0, and ValidatePoint then rejects
// every point.
RegionManager::RegionManager(std::shared_ptr<engine::Texture2D> texture, Color boundaryColour)
    : analysisTex(std::move(texture)), boundaryColor(boundaryColour) {
    if (analysisTex) {
        width = analysisTex->Width();
        height = analysisTex->Height();
    }
}

void RegionManager::GetRegionsByStep(int step) {
    if (!analysisTex) {
        engine::Log::Error("Texture is null.");
        return;
    }
    // A step of 0 or less would keep the loops below from ever advancing.
    step = std::max(1, step);
    std::vector<ColorRegion> regions;
    // Same answer as asking ExistInRegion of every region, without the linear search per point.
    std::vector<std::uint8_t> covered(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Regions are found only where a grid point hits them: with step 10, one lying wholly between
    // columns 10 and 20 is missed. A smaller step finds more and seeds more fills.
    for (int x = 0; x < width; x += step) {
        for (int y = 0; y < height; y += step) {
            const int index = x + y * width;
            if (covered[static_cast<size_t>(index)] != 0) continue;
            std::optional<ColorRegion> region =
                TextureExtension::GetRegionByBoundaryFill(*analysisTex, x, y, boundaryColor);
            if (!region) continue;
            // Marking all its pixels keeps later grid points from finding the same region again.
            // It has to happen before the region is moved into the list.
            for (const std::int32_t pixel : *region->colorsIndex) covered[static_cast<size_t>(pixel)] = 1;
            regions.push_back(std::move(*region));
        }
    }
    // The uid is the position in discovery order, so another step can give the same region another
    // uid.
    for (size_t i = 0; i < regions.size(); ++i) regions[i].uid = static_cast<std::int32_t>(i);
    engine::Log::Info("regions count : {}", regions.size());
    // A search that finds nothing still stores an empty list, which differs from nullopt, the
    // state before any search.
    m_regions = std::move(regions);
}

bool RegionManager::ExistInRegion(const std::vector<ColorRegion>* regions, int index) {
    if (!regions || index < 0) return false;
    return std::any_of(regions->begin(), regions->end(),
                       [index](const ColorRegion& region) { return region.Holds(index); });
}

ColorRegion* RegionManager::GetRegionsByPoint(int x, int y, std::vector<ColorRegion>* regionList) {
    std::vector<ColorRegion>* list = regionList ? regionList : (m_regions ? &*m_regions : nullptr);
    if (!list || list->empty() || !analysisTex) return nullptr;
    // x must lie within the row: at width 100, (100, 2) gives 300, the same index as (0, 3). The
    // returned pointer points into the list and dies when the list is replaced or reallocated.
    const int index = x + y * analysisTex->Width();
    for (ColorRegion& region : *list) {
        if (region.Holds(index)) return &region;
    }
    return nullptr;
}

// pictureWidth must be the width the indices were built with, or the points fall on wrong rows. A
// region without pixel indices gives a default Point.
Point RegionManager::CaculateCentroidForRegions(const ColorRegion& region, int pictureWidth) {
    if (!region.colorsIndex || pictureWidth <= 0) return {};
    std::vector<Point> points;
    points.reserve(region.colorsIndex->size());
    for (const std::int32_t index : *region.colorsIndex) {
        int x = 0, y = 0;
        TextureExtension::IndexToPoint(index, pictureWidth, x, y);
        points.emplace_back(x, y);
    }
    return Graph(points).GetCentroid();
}

void RegionManager::FindCentroidsOfRegions() {
    if (!m_regions) return;
    for (ColorRegion& region : *m_regions) {
        if (!region.available) continue;
        const Point centroid = CaculateCentroidForRegions(region, width);
        // A region that is not convex may have its centroid off its own pixels; only the picture
        // bounds are checked, so the marker drawing shows such seeds in red.
        if (ValidatePoint(centroid)) region.seedPos = centroid;
    }
}

bool RegionManager::ValidatePoint(Point point) const {
    return point.x >= 0 && point.x < width && point.y >= 0 && point.y < height;
}

void RegionManager::CalcRegionsDiameter() {
    if (!m_regions || !analysisTex) return;
    for (ColorRegion& region : *m_regions) {
        if (region.available)
            region.diameter = 2 * TextureExtension::GetInscribedCircleRadius(*analysisTex, region.seedPos);
    }
}

void RegionManager::DrawMarkers(int radius) {
    if (!m_regions || !analysisTex) return;
    for (const ColorRegion& region : *m_regions) {
        if (!region.available) continue;
        // Green marks a seed on one of the region's own pixels, red a seed outside them, as in a
        // ring whose centroid falls in the hole.
        const bool inside = region.Holds(region.seedPos.x + region.seedPos.y * width);
        const Color colour = inside ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
        if (radius <= 0) {
            if (ValidatePoint(region.seedPos))
                TextureExtension::DrawPointWithColor(*analysisTex, region.seedPos, colour);
        } else {
            TextureExtension::DrawCircleAtPointWithColor(*analysisTex, region.seedPos, radius, colour);
        }
    }
    analysisTex->Apply();
}

void RegionManager::DrawRegionCentroidPoint() { DrawMarkers(0); }

void RegionManager::DrawRegionCentroidCircle(int radius) { DrawMarkers(std::max(0, radius)); }

// Works on the caller's regions, not the stored ones; their pixel indices must come from a picture
// of this texture's size.
void RegionManager::GreyRegions(std::span<const ColorRegion> regions, int rIndex) {
    if (!analysisTex) return;
    for (const ColorRegion& region : regions) {
        if (region.colorPaletteIndex == rIndex && region.colorsIndex)
            TextureExtension::ToGrey(*analysisTex, *region.colorsIndex, Color{0.5f, 0.5f, 0.5f, 1});
    }
    analysisTex->Apply();
}

Color RegionManager::SeedColour(const ColorRegion& region) const {
    // The inner max keeps the upper bound from dropping below 0, since clamp is undefined when its
    // bounds cross. Callers check analysisTex beforehand because it is dereferenced here.
    const int x = std::clamp<int>(region.seedPos.x, 0, std::max(0, width - 1));
    const int y = std::clamp<int>(region.seedPos.y, 0, std::max(0, height - 1));
    return analysisTex->GetPixel(x, y);
}

std::optional<std::map<int, RawColor>> RegionManager::CalcuColorPalatteByRegions(
    std::span<const Color> palette, float tolerance) {
    if (!m_regions) {
        engine::Log::Error("regions is null!");
        return std::nullopt;
    }
    std::map<int, RawColor> result;
    // An empty map means no texture or no match, while nullopt means there are no regions to
    // number.
    if (!analysisTex) return result;
    for (ColorRegion& region : *m_regions) {
        const Color seed = SeedColour(region);
        const float grey = TextureExtension::GreyOf(seed);
        // This only reports; the region still goes through the matching below.
        if (grey > 0.99f || grey < 0.01f) {
            engine::Log::Error(
                "Palatte color is white or black! we need to modify this color！！！ seed pos : ({}, {}) , "
                "color grey "
                "scale:{}",
                region.seedPos.x, region.seedPos.y, grey);
        }
        // There is no early exit: if entries 1 and 4 both pass, the region ends with number 5,
        // while the result holds both 2 and 5. A region that matches nothing keeps its earlier
        // number.
        for (size_t i = 0; i < palette.size(); ++i) {
            if (!TextureExtension::ColorTest(seed, palette[i], tolerance)) continue;
            region.filledColorR = palette[i].r;
            region.filledColorG = palette[i].g;
            region.filledColorB = palette[i].b;
            region.colorPaletteIndex = static_cast<std::int32_t>(i) + 1;
            result[static_cast<int>(i) + 1] = RawColor{palette[i].r, palette[i].g, palette[i].b};
        }
    }
    return result;
}

// Stores each seed colour in its region but assigns no number. AssignNumberByPalatte does that on
// the manager's own list, so pass that list here if the two are to work together.
std::map<int, Color> RegionManager::GetColorPalatteByRegions(std::vector<ColorRegion>& regions) {
    std::set<std::tuple<float, float, float>> distinct;
    for (ColorRegion& region : regions) {
        if (!analysisTex) break;
        const Color seed = SeedColour(region);
        const float grey = TextureExtension::GreyOf(seed);
        if (grey > 0.95f || grey < 0.05f)
            engine::Log::Error("Palatte color is white or black! we need to modify this color！！！");
        region.filledColorR = seed.r;
        region.filledColorG = seed.g;
        region.filledColorB = seed.b;
        // The set merges equal colours: three regions, two of them with the same red, give two
        // palette entries.
        distinct.emplace(seed.r, seed.g, seed.b);
    }
    std::vector<Color> colours;
    for (const auto& [r, g, b] : distinct) colours.push_back(Color{r, g, b, 0.99f});
    // The set yields its colours sorted, so numbering follows this shuffled order and can differ
    // between calls.
    CollectionUtils::Shuffle(colours);
    std::map<int, Color> palette;
    for (size_t i = 0; i < colours.size(); ++i) palette[static_cast<int>(i) + 1] = colours[i];
    return palette;
}

void RegionManager::AssignNumberByPalatte(const std::map<int, Color>& palette) {
    if (!m_regions) return;
    for (ColorRegion& region : *m_regions) {
        if (!region.available) continue;
        for (const auto& [number, colour] : palette) {
            // Exact float comparison works for a palette from GetColorPalatteByRegions, whose
            // entries carry the very values stored in the regions. A palette that was rounded or
            // converted in between can miss, and the region then keeps its old number.
            if (region.filledColorR == colour.r && region.filledColorG == colour.g &&
                region.filledColorB == colour.b)
                region.colorPaletteIndex = number;
        }
    }
}

engine::Task<> RegionManager::FillRegionByRandomColor(Color /*borderColour*/, int step) {
    const auto started = std::chrono::steady_clock::now();
    // Replaces the stored list, so earlier centroids, diameters and numbers are lost.
    GetRegionsByStep(step);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const size_t count = m_regions ? m_regions->size() : 0;
    engine::Log::Info("regions count: {} , time consumed: {}", count, seconds);
    if (m_regions && analysisTex) {
        const std::vector<Color> colours = TextureExtension::GetRandomColorTable(static_cast<int>(count));
        TextureExtension::FillRegionWithColorTable(analysisTex.get(), *m_regions, colours);
        analysisTex->Apply();
    }
    co_await engine::NextFrame();
}

}  // namespace QuilletSpace
