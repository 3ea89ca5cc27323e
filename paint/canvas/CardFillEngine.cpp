#include "paint/canvas/CardFillEngine.h"

#include "engine/core/Log.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/FillProgress.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

using engine::Color32;

namespace {

template <typename T>
void Drop(std::vector<T>& values) {
    values.clear();
    values.shrink_to_fit();
}

// v = r + 256 g + 65536 b; uid = v div 3000 and palette = (v div 10) mod 300, which is
// (v mod 3000) div 10: one division fewer per pixel.
// Returns the full palette value, which the 8-bit map cannot hold above 255.
inline std::uint32_t DecodePixel(const std::uint8_t* p, std::int16_t& uid, std::uint8_t& palette) {
    const std::uint32_t v = p[0] + 256u * p[1] + 65536u * p[2];
    const std::uint32_t region = v / 3000;
    uid = static_cast<std::int16_t>(region);
    const std::uint32_t full = (v - region * 3000) / 10;
    palette = static_cast<std::uint8_t>(full);
    return region == 0 ? 0 : full;  // a pixel of no region has no colour to get wrong
}

// A palette value over 255 would be read as another colour: the map is refused instead.
engine::Status PaletteFits(std::uint32_t largest) {
    if (largest <= 255) return {};
    return engine::Error("region map palette id " + std::to_string(largest) + " is over 255");
}

}  // namespace

void CardFillEngine::Init(int pictureWidth, int pictureHeight) {
    width = std::max(0, pictureWidth);
    height = std::max(0, pictureHeight);
    // Pixel indexes are 32-bit; a size past that range is no picture at all.
    if (static_cast<std::int64_t>(width) * height > std::numeric_limits<std::int32_t>::max())
        width = height = 0;
    m_indexLength = width * height;
    const auto length = static_cast<size_t>(m_indexLength);
    uidMap.assign(length, 0);
    palatteMap.assign(length, 0);
    filledMap.assign(length, 0);
    pointNodeArray.clear();
    m_dirty = {};
}

engine::Status CardFillEngine::DecodeRegionMap(std::span<const std::uint8_t> rawBytes) {
    const auto length = static_cast<size_t>(m_indexLength);
    if (rawBytes.size() != length * 3) {
        return engine::Error("region map holds " + std::to_string(rawBytes.size()) +
                             " bytes, the picture needs " + std::to_string(length * 3));
    }
    const std::uint8_t* p = rawBytes.data();
    std::uint32_t largest = 0;
    for (size_t i = 0; i < length; ++i, p += 3)
        largest = std::max(largest, DecodePixel(p, uidMap[i], palatteMap[i]));
    return PaletteFits(largest);
}

engine::Status CardFillEngine::DecodeRegionMap(const engine::Image& regionMap) {
    if (regionMap.width != width || regionMap.height != height) {
        return engine::Error("region map is " + std::to_string(regionMap.width) + "x" +
                             std::to_string(regionMap.height) + ", the picture " + std::to_string(width) +
                             "x" + std::to_string(height));
    }
    if (regionMap.format == engine::PixelFormat::RGB24) return DecodeRegionMap(std::span(regionMap.pixels));
    if (regionMap.format != engine::PixelFormat::RGBA32)
        return engine::Error("region map has no colour channels");
    const auto length = static_cast<size_t>(m_indexLength);
    if (regionMap.pixels.size() != length * 4) return engine::Error("region map pixels are truncated");
    const std::uint8_t* p = regionMap.pixels.data();
    std::uint32_t largest = 0;
    for (size_t i = 0; i < length; ++i, p += 4)
        largest = std::max(largest, DecodePixel(p, uidMap[i], palatteMap[i]));
    return PaletteFits(largest);
}

engine::Status CardFillEngine::CheckUidsAgainst(const ArtRawData& artData) const {
    std::vector<std::uint8_t> known(RegionPixelSets::kMaxUid + 1, 0);
    for (const ArtRegion& region : artData.regions) {
        if (region.uid > 0 && region.uid <= RegionPixelSets::kMaxUid)
            known[static_cast<size_t>(region.uid)] = 1;
    }
    for (const std::int16_t uid : uidMap) {
        if (uid > 0 && !known[static_cast<size_t>(uid)]) {
            return engine::Error("region map uid " + std::to_string(uid) + " is not a region of result.json");
        }
    }
    return {};
}

void CardFillEngine::DecodeFilledMap(std::span<const std::uint8_t> /*rawBytes*/,
                                     const FillProgress& progress) {
    if (progress.filledRegions.empty()) return;
    for (size_t i = 0; i < filledMap.size(); ++i) filledMap[i] = progress.HasFilledRegion(uidMap[i]) ? 1 : 0;
}

void CardFillEngine::PrebuildRegionDict(const std::set<int>& uids) { regionDict.Prebuild(uids); }

void CardFillEngine::BuildRegionDictByProgress() {
    regionDict.Add(uidMap, filledMap, RegionPixelSets::Pixels::Unfilled);
}

void CardFillEngine::BuildAllRegionDict() { regionDict.Add(uidMap, filledMap, RegionPixelSets::Pixels::All); }

void CardFillEngine::ClearFilledBuffer() { std::fill(filledMap.begin(), filledMap.end(), 0); }

void CardFillEngine::ClearRegionDict() {
    if (regionDict.Count() > 0) engine::Log::Info("hashset cleard");
    regionDict.Clear();
}

void CardFillEngine::Destory() {
    ClearRegionDict();
    Drop(uidMap);
    Drop(whiteMapBuffer);
    Drop(pointNodeArray);
    Drop(palatteMap);
    Drop(filledMap);
    m_dirty = {};
}

std::vector<Color32> CardFillEngine::CalcWhiteTexBuffer() const {
    return std::vector<Color32>(static_cast<size_t>(m_indexLength), Color32::White());
}

std::vector<Color32> CardFillEngine::CalcProgressWhiteTexBufferWhiteDecal() const {
    std::vector<Color32> buffer(static_cast<size_t>(m_indexLength));
    for (size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = uidMap[i] != 0
                        ? Color32{255, 255, 255, static_cast<std::uint8_t>(filledMap[i] == 1 ? 0 : 255)}
                        : Color32::Clear();
    }
    return buffer;
}

std::vector<Color32> CardFillEngine::CalcProgressWhiteTexBuffer() const {
    std::vector<Color32> buffer(static_cast<size_t>(m_indexLength));
    for (size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = {255, 255, 255, static_cast<std::uint8_t>(filledMap[i] == 1 ? 0 : 255)};
    }
    return buffer;
}

namespace {

std::vector<Color32> TileBuffer(const CardFillEngine& engine, std::span<const std::uint8_t> tile,
                                int tileWidth, int tileHeight, bool decal) {
    std::vector<Color32> buffer(static_cast<size_t>(engine.IndexLength()));
    const bool tileUsable =
        tileWidth > 0 && tileHeight > 0 &&
        tile.size() >= static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight) * 3;
    for (int y = 0; y < engine.height; ++y) {
        for (int x = 0; x < engine.width; ++x) {
            const auto i = static_cast<size_t>(x + y * engine.width);
            if (decal && engine.uidMap[i] == 0) {
                buffer[i] = Color32::Clear();
                continue;
            }
            Color32 c{255, 255, 255, static_cast<std::uint8_t>(engine.filledMap[i] == 1 ? 0 : 255)};
            if (tileUsable) {
                const std::uint8_t* t =
                    tile.data() + 3 * static_cast<size_t>((x % tileWidth) + (y % tileHeight) * tileWidth);
                c.r = t[0], c.g = t[1], c.b = t[2];
            }
            buffer[i] = c;
        }
    }
    return buffer;
}

}  // namespace

std::vector<Color32> CardFillEngine::CalcProgressTileTexBuffer(std::span<const std::uint8_t> tile,
                                                               int tileWidth, int tileHeight) const {
    return TileBuffer(*this, tile, tileWidth, tileHeight, /*decal=*/false);
}

std::vector<Color32> CardFillEngine::CalcProgressTileTexBufferWithDecal(std::span<const std::uint8_t> tile,
                                                                        int tileWidth, int tileHeight) const {
    return TileBuffer(*this, tile, tileWidth, tileHeight, /*decal=*/true);
}

void CardFillEngine::UploadWhiteMap(engine::Texture2D& texture) {
    const engine::RectInt dirty = m_dirty;
    m_dirty = {};
    if (dirty.IsEmpty() || texture.GetImage().format != engine::PixelFormat::RGBA32) return;
    const int left = std::max(0, dirty.x);
    const int bottom = std::max(0, dirty.y);
    const int right = std::min({dirty.x + dirty.width, width, texture.Width()});
    const int top = std::min({dirty.y + dirty.height, height, texture.Height()});
    if (left >= right || bottom >= top) return;
    if (whiteMapBuffer.size() < static_cast<size_t>(m_indexLength)) return;
    const std::span<std::uint8_t> store = texture.GetRawTextureData();
    const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(Color32);
    for (int y = bottom; y < top; ++y) {
        const size_t offset =
            (static_cast<size_t>(y) * static_cast<size_t>(texture.Width()) + static_cast<size_t>(left)) * 4;
        std::memcpy(store.data() + offset, &whiteMapBuffer[static_cast<size_t>(left + y * width)], rowBytes);
    }
    texture.Apply({left, bottom, right - left, top - bottom});
}

QuilletSpace::FillEngineView CardFillEngine::View() {
    return {&whiteMapBuffer, uidMap, filledMap, width, height};
}

size_t CardFillEngine::MemoryBytes() const {
    return whiteMapBuffer.capacity() * sizeof(Color32) +
           pointNodeArray.capacity() * sizeof(QuilletSpace::Point) + palatteMap.capacity() +
           filledMap.capacity() + uidMap.capacity() * 2 + regionDict.MemoryBytes();
}
