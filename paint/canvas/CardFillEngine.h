#pragma once
// The per-pixel model of one bitmap picture: region uid, palette index and filled state per
// pixel, the white mask buffer, and every region's pixels listed once at load so that a fill
// touches exactly those pixels.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "imaging/pixels/Point.h"
#include "imaging/pixels/TextureExtension.h"
#include "paint/canvas/RegionPixelSets.h"

#include <cstdint>
#include <set>
#include <span>
#include <vector>

class ArtRawData;
class FillProgress;

// What the region map's decode learns in the same pass over its rows, so the load's checks and its
// region sets need no second pass over the pixels.
struct RegionMapSurvey {
    struct Uid {
        std::int32_t firstPixel = -1;  // the uid's lowest pixel index; -1: not in the map
        std::uint8_t palette = 0;      // its colour there
    };
    std::vector<Uid> uids;        // by uid, 0..RegionPixelSets::kMaxUid
    std::vector<TaggedRun> runs;  // every region's row runs, ascending
    // Some uid has pixels of two colours: the checks then look at the pixels themselves.
    bool mixedColours = false;
};

class CardFillEngine {
public:
    // The white mask, changed in place: the pixels of the mask texture given to AttachWhiteMap,
    // so the mask has one copy on the CPU; empty before. Every change is marked dirty and reaches
    // the GPU as the tiles it touched.
    std::span<engine::Color32> whiteMapBuffer;
    // The row runs of the last fill, for its reveal: a few words a row of the region, so the fill
    // writes nothing per pixel but the mask. Grows to the most runs a fill has had.
    std::vector<PixelRun> fillRuns;
    std::vector<std::uint8_t> palatteMap;
    std::vector<std::uint8_t> filledMap;
    std::vector<std::int16_t> uidMap;
    RegionPixelSets regionDict;
    int width = 0;
    int height = 0;

    // Side of the square tiles the dirty area is kept in.
    static constexpr int kDirtyTile = 64;

    [[nodiscard]] int IndexLength() const { return m_indexLength; }
    void SetIndexLength(int length) { m_indexLength = length; }

    void Init(int pictureWidth, int pictureHeight);
    // Raw region-map bytes, 3 a pixel (R, G, B), rows bottom-up. A map of another size than the
    // picture is refused whole: the caller reports it as the artwork error.
    [[nodiscard]] engine::Status DecodeRegionMap(std::span<const std::uint8_t> rawBytes);
    // The decoded region map texture (RGB24, or RGBA32 whose alpha is ignored).
    [[nodiscard]] engine::Status DecodeRegionMap(const engine::Image& regionMap);
    // The region map's PNG decoded straight into the maps, row by row, so its pixels are never held
    // as an image; the engine takes the map's size.
    [[nodiscard]] engine::Status DecodeRegionPng(std::span<const std::uint8_t> png, std::int64_t maxPixels);
    // The same, surveying each row as it arrives.
    [[nodiscard]] engine::Status DecodeRegionPng(std::span<const std::uint8_t> png, std::int64_t maxPixels,
                                                 RegionMapSurvey& survey);
    // Every uid of the map must be a region of the description; one that is not is an artwork
    // error, since its pixels could never be filled and the picture never completed.
    [[nodiscard]] engine::Status CheckUidsAgainst(const ArtRawData& artData) const;
    void DecodeFilledMap(std::span<const std::uint8_t> rawBytes, const FillProgress& progress);
    void PrebuildRegionDict(const std::set<int>& uids);
    void BuildRegionDictByProgress();
    void BuildAllRegionDict();
    void ClearFilledBuffer();
    void ClearRegionDict();
    void Destory();

    // The mask buffers as RGBA32 images of the picture's size, ready to become the mask texture.
    [[nodiscard]] engine::Image CalcWhiteTexBuffer() const;
    [[nodiscard]] engine::Image CalcProgressWhiteTexBufferWhiteDecal() const;
    [[nodiscard]] engine::Image CalcProgressWhiteTexBuffer() const;
    [[nodiscard]] std::vector<engine::Color32> CalcProgressTileTexBuffer(std::span<const std::uint8_t> tile,
                                                                         int tileWidth, int tileHeight) const;
    [[nodiscard]] std::vector<engine::Color32> CalcProgressTileTexBufferWithDecal(
        std::span<const std::uint8_t> tile, int tileWidth, int tileHeight) const;

    // The texture's pixels become the mask buffer (an RGBA32 texture of the picture's size with
    // its CPU copy; anything else is refused and logged); the engine holds the texture for them.
    bool AttachWhiteMap(std::shared_ptr<engine::Texture2D> texture);
    // Called before writing whiteMapBuffer: the mask texture's first upload may still be reading it.
    void PrepareWhiteMapForWriting() {
        if (m_whiteStore) m_whiteStore->FinishBackgroundUpload();
    }

    // Dirty area of whiteMapBuffer not yet applied to the mask texture, kept as tiles.
    void MarkDirty(const engine::RectInt& area);
    // The tiles of a region's pixels, run by run; returns the pixels' box (empty for none).
    engine::RectInt MarkDirty(const RegionPixels& pixels);
    void MarkAllDirty() { MarkDirty({0, 0, width, height}); }
    // The bounds of what was marked; empty when nothing is dirty.
    [[nodiscard]] engine::RectInt DirtyRect() const { return m_dirtyBounds; }
    // Applies the dirty tiles to the texture and clears them. The mask texture takes them as they
    // are (its pixels are the buffer); any other texture gets them copied in, clipped to its size.
    void UploadWhiteMap(engine::Texture2D& texture);

    [[nodiscard]] QuilletSpace::FillEngineView View();
    [[nodiscard]] size_t MemoryBytes() const;

private:
    // Decodes the map's rows; with a survey, each row is surveyed and its runs' end noted.
    [[nodiscard]] engine::Status DecodeRegionRows(std::span<const std::uint8_t> png, std::int64_t maxPixels,
                                                  RegionMapSurvey* survey,
                                                  std::vector<std::uint32_t>* rowEnds);
    void SurveyRow(RegionMapSurvey& survey, size_t first, std::vector<std::uint32_t>& rowEnds) const;

    int m_indexLength = 0;
    std::shared_ptr<engine::Texture2D> m_whiteStore;
    std::vector<std::uint8_t> m_dirtyTiles;      // one flag a tile, rows of tiles from the bottom
    std::vector<engine::RectInt> m_uploadAreas;  // kept between uploads: a fill allocates nothing
    int m_tileColumns = 0;
    engine::RectInt m_dirtyBounds;
};
