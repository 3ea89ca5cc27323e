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

class CardFillEngine {
public:
    std::vector<engine::Color32> whiteMapBuffer;
    // Receives the pixels of one fill; grows to the largest region filled rather than holding a
    // point per picture pixel.
    std::vector<QuilletSpace::Point> pointNodeArray;
    std::vector<std::uint8_t> palatteMap;
    std::vector<std::uint8_t> filledMap;
    std::vector<std::int16_t> uidMap;
    RegionPixelSets regionDict;
    int width = 0;
    int height = 0;

    [[nodiscard]] int IndexLength() const { return m_indexLength; }
    void SetIndexLength(int length) { m_indexLength = length; }

    void Init(int pictureWidth, int pictureHeight);
    // Raw region-map bytes, 3 a pixel (R, G, B), rows bottom-up. A map of another size than the
    // picture is refused whole: the caller reports it as the artwork error.
    [[nodiscard]] engine::Status DecodeRegionMap(std::span<const std::uint8_t> rawBytes);
    // The decoded region map texture (RGB24, or RGBA32 whose alpha is ignored).
    [[nodiscard]] engine::Status DecodeRegionMap(const engine::Image& regionMap);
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

    [[nodiscard]] std::vector<engine::Color32> CalcWhiteTexBuffer() const;
    [[nodiscard]] std::vector<engine::Color32> CalcProgressWhiteTexBufferWhiteDecal() const;
    [[nodiscard]] std::vector<engine::Color32> CalcProgressWhiteTexBuffer() const;
    [[nodiscard]] std::vector<engine::Color32> CalcProgressTileTexBuffer(std::span<const std::uint8_t> tile,
                                                                         int tileWidth, int tileHeight) const;
    [[nodiscard]] std::vector<engine::Color32> CalcProgressTileTexBufferWithDecal(
        std::span<const std::uint8_t> tile, int tileWidth, int tileHeight) const;

    // Dirty area of whiteMapBuffer not yet copied into the mask texture.
    void MarkDirty(const engine::RectInt& area) { m_dirty = m_dirty.Union(area); }
    void MarkAllDirty() { m_dirty = {0, 0, width, height}; }
    [[nodiscard]] engine::RectInt DirtyRect() const { return m_dirty; }
    // Copies the dirty area of the buffer into the texture's CPU copy (clipped to both), applies
    // just that rectangle, and clears it; the buffer mirrors one mask texture.
    void UploadWhiteMap(engine::Texture2D& texture);

    [[nodiscard]] QuilletSpace::FillEngineView View();
    [[nodiscard]] size_t MemoryBytes() const;

private:
    int m_indexLength = 0;
    engine::RectInt m_dirty;
};
