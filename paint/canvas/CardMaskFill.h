#pragma once
// The canvas's side of the pixel model: its engine, progress, region description, white mask
// texture and tile pattern, and the operations the canvas runs on them (fill, highlight of the
// selected colour, per-colour progress, progress file). The canvas component owns one.

#include "engine/core/Result.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "imaging/pixels/Point.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/CardFillEngine.h"
#include "paint/canvas/FillProgress.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// What the fill model hands to the palette strip.
class PaletteProgressTarget {
public:
    virtual ~PaletteProgressTarget() = default;
    virtual void SetPaletteProgress(const std::map<int, float>& progress) = 0;
};

class CardMaskFill {
public:
    CardFillEngine fillEng;
    FillProgress opProgress;
    std::optional<ArtRawData> artData;
    // Shared with the material that draws it.
    std::shared_ptr<engine::Texture2D> whiteTex;
    std::map<int, float> palProgressDict;
    std::vector<int> lastHighlightList;
    // Highlight tile: 3 bytes (R, G, B) a pixel, rows from the bottom.
    std::vector<std::uint8_t> baseC;
    int baseWidth = 0;
    int baseHeight = 0;

    // The model steps of the load in their order, in one call: size from the region map,
    // decode, check its uids against the description, filled map from the progress, region
    // sets of the open regions, white mask in full mode. Any failure is the artwork error.
    [[nodiscard]] engine::Status Load(ArtRawData description, const engine::Image& regionMap,
                                      FillProgress progress);
    // Same for the raw bytes of the region map of a picture of the given size.
    [[nodiscard]] engine::Status Load(ArtRawData description, int width, int height,
                                      std::span<const std::uint8_t> regionMapBytes, FillProgress progress);
    void SetTile(std::vector<std::uint8_t> rgb, int tileWidth, int tileHeight);

    bool DoFillAlgorithm(int x, int y, QuilletSpace::Point& minPoint, QuilletSpace::Point& maxPoint,
                         int& count);

    [[nodiscard]] int SelectedColorIndex() const { return m_selectedColorIndex; }
    void SetSelectedColorIndex(int palatteId);
    // The selected colour's uids not yet filled, in the colour's list order; none without data.
    [[nodiscard]] std::vector<int> GetUnfilledRegions() const;
    void HightlightRegionsByUid();

    [[nodiscard]] float FillProgressOfPalatteIndex(int pIndex) const;
    void InitFillProgress(PaletteProgressTarget* palette);
    // A restart's progress is computed again by the next InitFillProgress.
    void ForgetFillProgress() { m_fillProgressInitialised = false; }

    // Reads "<id>.op" when it exists; a missing or damaged file leaves the progress as it is.
    // False when the file was damaged (set aside): the picture starts over.
    bool LoadOpCommands(const std::filesystem::path& opPath);
    [[nodiscard]] engine::Status SaveOpCommands(const std::filesystem::path& opPath) const;
    // Rewrites the mask from the maps: white over regions, black elsewhere, clear where filled.
    void UpdateWhiteTex();

    // The replay's rebuild: every region's pixels listed again and the mask reset to white.
    void PrepareReplay();

private:
    int m_selectedColorIndex = 0;
    bool m_fillProgressInitialised = false;
};
