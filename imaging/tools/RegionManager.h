#pragma once
// The regions of one line-art texture and the region tool's computations on them: the grid-seeded
// search, centroids, diameters, palette numbering and the marker drawings.

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"
#include "imaging/pixels/ColorRegion.h"
#include "imaging/tools/CardMetaInfo.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace QuilletSpace {

class RegionManager {
public:
    std::shared_ptr<engine::Texture2D> analysisTex;
    engine::Color boundaryColor;
    int width = 0;
    int height = 0;

    RegionManager(std::shared_ptr<engine::Texture2D> texture, engine::Color boundaryColour);

    [[nodiscard]] std::optional<std::vector<ColorRegion>>& Regions() { return m_regions; }
    [[nodiscard]] const std::optional<std::vector<ColorRegion>>& Regions() const { return m_regions; }
    void SetRegions(std::optional<std::vector<ColorRegion>> regions) { m_regions = std::move(regions); }

    // Grid points in column-major order; each one not yet inside a found region seeds a fill.
    void GetRegionsByStep(int step);
    [[nodiscard]] static bool ExistInRegion(const std::vector<ColorRegion>* regions, int index);
    // Searches the given list, or this manager's regions when none is given.
    [[nodiscard]] ColorRegion* GetRegionsByPoint(int x, int y,
                                                 std::vector<ColorRegion>* regionList = nullptr);
    [[nodiscard]] static Point CaculateCentroidForRegions(const ColorRegion& region, int width);
    void FindCentroidsOfRegions();
    [[nodiscard]] bool ValidatePoint(Point point) const;
    void CalcRegionsDiameter();
    void DrawRegionCentroidPoint();
    void DrawRegionCentroidCircle(int radius);
    void GreyRegions(std::span<const ColorRegion> regions, int rIndex);
    // Numbers each region by the last palette entry its seed colour passes ColorTest with.
    [[nodiscard]] std::optional<std::map<int, RawColor>> CalcuColorPalatteByRegions(
        std::span<const engine::Color> palette, float tolerance);
    // A palette of the regions' own seed colours, shuffled, numbered from 1.
    [[nodiscard]] std::map<int, engine::Color> GetColorPalatteByRegions(std::vector<ColorRegion>& regions);
    void AssignNumberByPalatte(const std::map<int, engine::Color>& palette);
    [[nodiscard]] engine::Task<> FillRegionByRandomColor(engine::Color borderColour, int step);

private:
    [[nodiscard]] engine::Color SeedColour(const ColorRegion& region) const;
    void DrawMarkers(int radius);

    std::optional<std::vector<ColorRegion>> m_regions;
};

}  // namespace QuilletSpace
