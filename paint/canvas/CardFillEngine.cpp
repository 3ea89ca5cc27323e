/*
 * Holds a picture's pixel maps (region uid, palette index, filled flag), decodes them from the
 * region map, and turns them into the white mask that hides unpainted areas. The maps share one
 * index, x + y * width, with row 0 at the bottom. Init sizes them and must come before the raw or
 * image decode, while the PNG decode calls it from its header. Filled flags are derived from the
 * uids, so they come after decoding, and region sets and masks are built from both. Mask changes
 * are marked in dirty tiles, which UploadWhiteMap later gathers into areas and sends to a texture.
 */
#include "paint/canvas/CardFillEngine.h"

#include "engine/core/ProcessMemory.h"

#include "engine/core/Log.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/FillProgress.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

using engine::Color32;

namespace {

// Clearing alone keeps the vector's capacity; the shrink asks for the memory back.
template <typename T>
void Drop(std::vector<T>& values) {
    values.clear();
    values.shrink_to_fit();
}

// v = r + 256 g + 65536 b; uid = v div 3000 and palette = (v div 10) mod 300, which is
// (v mod 3000) div 10: one division fewer per pixel.
// Returns the full palette value, which the 8-bit map cannot hold above 255.
inline std::uint32_t DecodePixel(const std::uint8_t* p, std::int16_t& uid, std::uint8_t& palette) {
    // For example r = 222, g = 58, b = 0 gives v = 222 + 14848 = 15070: uid 15070 / 3000 = 5, and
    // the remainder 70 / 10 is palette 7. The last decimal digit of v is dropped.
    const std::uint32_t v = p[0] + 256u * p[1] + 65536u * p[2];
    const std::uint32_t region = v / 3000;
    // The largest 24-bit value, 16777215, gives 5592, so the uid fits 16 bits.
    uid = static_cast<std::int16_t>(region);
    const std::uint32_t full = (v - region * 3000) / 10;
    palette = static_cast<std::uint8_t>(full);
    return region == 0 ? 0 : full;  // a pixel of no region has no colour to get wrong
}

// A palette value over 255 would be read as another colour: the map is refused instead.
engine::Status PaletteFits(std::uint32_t largest) {
    // The remainder of 3000 allows palettes up to 299. A 299 cut to 8 bits would read as 43, so
    // 256 and above are refused.
    if (largest <= 255) return {};
    return engine::Error("region map palette id " + std::to_string(largest) + " is over 255");
}

}  // namespace

// Sizes and zeroes everything for a new picture; negative sizes count as 0. A size of 50000 x
// 50000 is 2.5 billion pixels, over the 32-bit limit, and becomes 0 x 0, which DecodeRegionRows
// recognises by the changed width. The white map is detached, so AttachWhiteMap has to follow
// again.
void CardFillEngine::Init(int pictureWidth, int pictureHeight) {
    width = std::max(0, pictureWidth);
    height = std::max(0, pictureHeight);
    // Pixel indexes are 32-bit; a size past that range is no picture at all.
    if (static_cast<std::int64_t>(width) * height > std::numeric_limits<std::int32_t>::max())
        width = height = 0;
    m_indexLength = width * height;
    const auto length = static_cast<size_t>(m_indexLength);
    // A new picture's maps are fresh memory: their pages come in on a few threads at once.
    const auto fresh = [length](auto& map) -> std::span<std::byte> {
        // A map that is already large enough keeps its memory, and the empty span leaves it out of
        // the page work.
        if (map.capacity() >= length) return {};
        // Swapping with an empty temporary frees the old block before the new one is reserved, so
        // the two are not held at the same time.
        std::remove_reference_t<decltype(map)>().swap(map);
        map.reserve(length);
        return std::as_writable_bytes(std::span(map.data(), length));
    };
    const std::span<std::byte> pages[] = {fresh(uidMap), fresh(palatteMap), fresh(filledMap)};
    engine::FaultInPages(pages);
    // Zero means no region in the uid map and not filled in the filled map, so a picture starts
    // blank and unpainted.
    uidMap.assign(length, 0);
    palatteMap.assign(length, 0);
    filledMap.assign(length, 0);
    fillRuns.clear();
    whiteMapBuffer = {};
    m_whiteStore.reset();
    // Rounded up so a partial tile at the right edge has its own flag: with tiles of 64, a width
    // of 100 would need (100 + 63) / 64 = 2 columns.
    m_tileColumns = (width + kDirtyTile - 1) / kDirtyTile;
    const int tileRows = (height + kDirtyTile - 1) / kDirtyTile;
    m_dirtyTiles.assign(static_cast<size_t>(m_tileColumns) * static_cast<size_t>(tileRows), 0);
    m_dirtyBounds = {};
}

// Takes three bytes per pixel in the maps' own order, bottom row first. The exact size check keeps
// the loop inside the data. A palette refusal comes after the maps are written, so on an error
// their contents are not to be used.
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

// The image must match the size given to Init. RGB24 goes to the byte version, which checks its
// length; RGBA32 is read here in steps of four with the alpha ignored.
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

engine::Status CardFillEngine::DecodeRegionPng(std::span<const std::uint8_t> png, std::int64_t maxPixels) {
    return DecodeRegionRows(png, maxPixels, nullptr, nullptr);
}

// Decodes the maps and collects each region's runs in the same pass, which spares a second walk
// over the pixels. On failure the survey comes back empty.
engine::Status CardFillEngine::DecodeRegionPng(std::span<const std::uint8_t> png, std::int64_t maxPixels,
                                               RegionMapSurvey& survey) {
    survey = {};
    survey.uids.assign(RegionPixelSets::kMaxUid + 1, {});
    // Rows come top first, so each row's runs are kept apart and laid out bottom up at the end.
    std::vector<std::uint32_t> rowEnds;
    engine::Status decoded = DecodeRegionRows(png, maxPixels, &survey, &rowEnds);
    if (!decoded) {
        survey = {};
        return decoded;
    }
    std::vector<TaggedRun> ascending;
    ascending.reserve(survey.runs.size());
    // rowEnds[k] is the run count after the k-th row to arrive, and picture row y arrived as row
    // height - 1 - y. With height 3 and ends {2, 5, 6}, y = 0 takes run 5, y = 1 takes runs 2 to 4
    // and y = 2 takes runs 0 and 1, so the pixel indexes ascend.
    for (int y = 0; y < height; ++y) {
        const auto row = static_cast<size_t>(height - 1 - y);
        const std::uint32_t first = row == 0 ? 0 : rowEnds[row - 1];
        ascending.insert(ascending.end(), survey.runs.begin() + first, survey.runs.begin() + rowEnds[row]);
    }
    survey.runs = std::move(ascending);
    return decoded;
}

// Fills the maps through callbacks of the PNG reader: the header sizes them, then rows arrive
// either as colours or as indexes into a palette. The survey and rowEnds are given together or are
// both null.
engine::Status CardFillEngine::DecodeRegionRows(std::span<const std::uint8_t> png, std::int64_t maxPixels,
                                                RegionMapSurvey* survey,
                                                std::vector<std::uint32_t>* rowEnds) {
    std::uint32_t largest = 0;
    int step = 0;
    // An indexed map's entries decoded once each; a pixel is then two look-ups.
    struct Entry {
        std::int16_t uid = 0;
        std::uint8_t palette = 0;
        std::uint32_t full = 0;
    };
    std::array<Entry, 256> entries{};
    std::array<bool, 256> used{};
    engine::PngRowSink sink;
    sink.header = [&](int mapWidth, int mapHeight, engine::PixelFormat format) -> engine::Status {
        if (format != engine::PixelFormat::RGB24 && format != engine::PixelFormat::RGBA32)
            return engine::Error("region map has no colour channels");
        // A size Init cannot hold comes back as 0, which the next line turns into an error before
        // a row is written.
        Init(mapWidth, mapHeight);
        if (width != mapWidth) return engine::Error("region map is too large");
        step = engine::BytesPerPixel(format);
        // The rows may come again from the start: what the first ones told is forgotten.
        largest = 0;
        used.fill(false);
        if (survey) {
            survey->uids.assign(RegionPixelSets::kMaxUid + 1, {});
            survey->runs.clear();
            survey->mixedColours = false;
            rowEnds->clear();
        }
        return {};
    };
    sink.row = [&](int y, std::span<const std::uint8_t> row) {
        const size_t first = static_cast<size_t>(y) * static_cast<size_t>(width);
        const std::uint8_t* p = row.data();
        // Advances by the format's pixel size, so RGBA alpha bytes are stepped over.
        for (size_t i = first; i < first + static_cast<size_t>(width); ++i, p += step)
            largest = std::max(largest, DecodePixel(p, uidMap[i], palatteMap[i]));
        if (survey) SurveyRow(*survey, first, *rowEnds);
    };
    // Keeps the uncut palette value of each entry, but does not judge it yet: an entry no pixel
    // uses must not get the map refused.
    sink.palette = [&](std::span<const std::uint8_t> colours) {
        for (size_t e = 0; e * static_cast<size_t>(step) < colours.size() && e < entries.size(); ++e) {
            Entry& entry = entries[e];
            entry.full =
                DecodePixel(colours.data() + e * static_cast<size_t>(step), entry.uid, entry.palette);
        }
    };
    // Gives the same maps and runs as the colour path. If neighbouring indexes 3 and 7 decode to
    // one uid with different palettes, their stretches join into one run and the run is flagged as
    // mixed.
    sink.indexRow = [&](int y, std::span<const std::uint8_t> indexes) {
        const size_t first = static_cast<size_t>(y) * static_cast<size_t>(width);
        std::int16_t* uids = uidMap.data() + first;
        std::uint8_t* palettes = palatteMap.data() + first;
        // A region map's rows are long stretches of one index: each is filled as a whole, and the
        // survey's runs (one uid) are made of stretches, as SurveyRow would find them in the maps.
        std::int16_t runUid = 0;
        std::uint8_t runPalette = 0;
        bool runMixed = false;
        size_t runStart = 0;
        // Records the run from runStart up to stop, which is exclusive. Pixels of no region leave
        // no run.
        const auto closeRun = [&](size_t stop) {
            if (!survey || runUid <= 0) return;
            const size_t i = first + runStart;
            RegionMapSurvey::Uid& seen = survey->uids[static_cast<size_t>(runUid)];
            // The palette has to be taken before firstPixel is set, because a negative firstPixel
            // is what marks a uid as not seen yet.
            if (seen.firstPixel < 0) seen.palette = runPalette;
            if (seen.firstPixel < 0 || static_cast<size_t>(seen.firstPixel) > i)
                seen.firstPixel = static_cast<std::int32_t>(i);
            survey->mixedColours |= runMixed || runPalette != seen.palette;
            survey->runs.push_back(
                {runUid, {static_cast<std::int32_t>(i), static_cast<std::int32_t>(stop - runStart)}});
        };
        for (size_t x = 0; x < indexes.size();) {
            const std::uint8_t index = indexes[x];
            size_t end = x + 1;
            while (end < indexes.size() && indexes[end] == index) ++end;
            const Entry& entry = entries[index];
            std::fill(uids + x, uids + end, entry.uid);
            std::fill(palettes + x, palettes + end, entry.palette);
            used[index] = true;
            // A run ends where the uid changes, not where the index does; x == 0 opens the first
            // run with nothing to close.
            if (x == 0 || entry.uid != runUid) {
                if (x > 0) closeRun(x);
                runUid = entry.uid;
                runPalette = entry.palette;
                runMixed = false;
                runStart = x;
            } else if (entry.palette != runPalette) {
                runMixed = true;
            }
            x = end;
        }
        // No uid change follows the last run of a row, so it is closed here.
        if (!indexes.empty()) closeRun(indexes.size());
        // Written for a row without runs too, since the reordering looks ends up by row number.
        if (survey) rowEnds->push_back(static_cast<std::uint32_t>(survey->runs.size()));
    };
    // A failure midway may leave half-written maps, so the engine goes back to an empty 0 x 0
    // picture.
    if (engine::Status decoded = engine::DecodePngRows(png, sink, {.maxPixels = maxPixels}); !decoded) {
        Init(0, 0);
        return decoded;
    }
    // Only entries some pixel used count towards the palette limit. Colour rows have already
    // raised largest themselves, and for them no entry is marked as used.
    for (size_t e = 0; e < entries.size(); ++e)
        if (used[e]) largest = std::max(largest, entries[e].full);
    return PaletteFits(largest);
}

// Splits one decoded row of the maps into runs of equal uid and adds them to the survey; first is
// the index of the row's leftmost pixel.
void CardFillEngine::SurveyRow(RegionMapSurvey& survey, size_t first,
                               std::vector<std::uint32_t>& rowEnds) const {
    const size_t end = first + static_cast<size_t>(width);
    size_t i = first;
    while (i < end) {
        const std::int16_t uid = uidMap[i];
        size_t j = i + 1;
        while (j < end && uidMap[j] == uid) ++j;
        if (uid > 0) {
            RegionMapSurvey::Uid& seen = survey.uids[static_cast<size_t>(uid)];
            if (seen.firstPixel < 0) seen.palette = palatteMap[i];
            // Rows come top first: this stretch lies below every one seen before it.
            if (seen.firstPixel < 0 || static_cast<size_t>(seen.firstPixel) > i)
                seen.firstPixel = static_cast<std::int32_t>(i);
            // Each pixel is compared with the palette first seen for its uid, so a difference
            // within a run and one between distant runs both set the flag.
            for (size_t k = i; k < j; ++k) survey.mixedColours |= palatteMap[k] != seen.palette;
            survey.runs.push_back({uid, {static_cast<std::int32_t>(i), static_cast<std::int32_t>(j - i)}});
        }
        i = j;
    }
    rowEnds.push_back(static_cast<std::uint32_t>(survey.runs.size()));
}

// Makes sure each region in the map is described in the art data, and reports the first uid that
// is not. Uid 0 is no region and passes.
engine::Status CardFillEngine::CheckUidsAgainst(const ArtRawData& artData) const {
    std::vector<std::uint8_t> known(RegionPixelSets::kMaxUid + 1, 0);
    for (const ArtRegion& region : artData.regions) {
        // Uids outside the table are skipped, which keeps the write within its bounds.
        if (region.uid > 0 && region.uid <= RegionPixelSets::kMaxUid)
            known[static_cast<size_t>(region.uid)] = 1;
    }
    // A flag table makes this one look-up per pixel instead of a search through the regions.
    for (const std::int16_t uid : uidMap) {
        if (uid > 0 && !known[static_cast<size_t>(uid)]) {
            return engine::Error("region map uid " + std::to_string(uid) + " is not a region of result.json");
        }
    }
    return {};
}

// Works the flags out from the progress and uidMap, so the region map must be decoded first. The
// raw bytes are not read.
void CardFillEngine::DecodeFilledMap(std::span<const std::uint8_t> /*rawBytes*/,
                                     const FillProgress& progress) {
    // With no filled regions the flags stay as they are, which is all zero right after Init.
    if (progress.filledRegions.empty()) return;
    for (size_t i = 0; i < filledMap.size(); ++i) filledMap[i] = progress.HasFilledRegion(uidMap[i]) ? 1 : 0;
}

void CardFillEngine::PrebuildRegionDict(const std::set<int>& uids) { regionDict.Prebuild(uids); }

// Takes only pixels whose flag is unset, so the filled map has to be up to date before this call.
void CardFillEngine::BuildRegionDictByProgress() {
    regionDict.Add(uidMap, filledMap, width, RegionPixelSets::Pixels::Unfilled);
}

void CardFillEngine::BuildAllRegionDict() {
    regionDict.Add(uidMap, filledMap, width, RegionPixelSets::Pixels::All);
}

// Resets the flags alone; the region sets and the white mask keep their state.
void CardFillEngine::ClearFilledBuffer() { std::fill(filledMap.begin(), filledMap.end(), 0); }

void CardFillEngine::ClearRegionDict() {
    if (regionDict.Count() > 0) engine::Log::Info("hashset cleard");
    regionDict.Clear();
}

// Releases the maps and the hold on the mask texture. The width and height keep their values, so
// Init must run before the maps are used again.
void CardFillEngine::Destory() {
    ClearRegionDict();
    Drop(uidMap);
    whiteMapBuffer = {};
    m_whiteStore.reset();
    Drop(fillRuns);
    Drop(palatteMap);
    Drop(filledMap);
    Drop(m_dirtyTiles);
    m_dirtyBounds = {};
}

namespace {

// An RGBA32 image of the engine's size with pixel(i) at every index, written once. A picture's
// mask is written in stripes on a few threads at once: it ends an open's critical path, and its
// fresh pages come in on the threads that write them.
template <typename Pixel>
engine::Image MaskImage(const CardFillEngine& engine, Pixel pixel) {
    // The pixels start uninitialised, so the stripes together have to cover the full length.
    engine::Image image =
        engine::Image::CreateUninitialised(engine.width, engine.height, engine::PixelFormat::RGBA32);
    auto* out = reinterpret_cast<Color32*>(image.pixels.data());
    const auto length = static_cast<size_t>(engine.IndexLength());
    // Runs on several threads at once, so pixel may only read shared state. The stripes do not
    // overlap, so no two threads write the same element.
    const auto write = [out, &pixel](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) out[i] = pixel(i);
    };
    constexpr size_t kPixelsPerStripe = size_t{1} << 20;
    constexpr size_t kMostStripes = 4;
    // One stripe per full 1048576 pixels, from 1 to 4: a million pixels give 0, raised to 1, and
    // 3000000 give 2.
    const size_t stripes = std::clamp<size_t>(length / kPixelsPerStripe, 1, kMostStripes);
    // Rounded up so no remainder is left over; the last stripe is cut to the length instead.
    const size_t stripe = (length + stripes - 1) / stripes;
    {
        // The threads join when this block ends, so the image is complete before it is returned
        // and the references they use stay alive.
        std::vector<std::jthread> helpers;
        for (size_t k = 1; k < stripes; ++k)
            helpers.emplace_back(write, k * stripe, std::min(length, (k + 1) * stripe));
        // The calling thread writes the first stripe itself, so a small picture starts no thread.
        write(0, std::min(length, stripe));
    }
    return image;
}

}  // namespace

engine::Image CardFillEngine::CalcWhiteTexBuffer() const {
    return MaskImage(*this, [](size_t) { return Color32::White(); });
}

// Like the plain progress mask, but pixels of no region are fully transparent whatever their flag
// says.
engine::Image CardFillEngine::CalcProgressWhiteTexBufferWhiteDecal() const {
    return MaskImage(*this, [this](size_t i) {
        return uidMap[i] != 0 ? Color32{255, 255, 255, static_cast<std::uint8_t>(filledMap[i] == 1 ? 0 : 255)}
                              : Color32::Clear();
    });
}

// A filled pixel gets alpha 0 and shows what lies beneath; the others stay opaque white, including
// those of no region unless flagged as filled.
engine::Image CardFillEngine::CalcProgressWhiteTexBuffer() const {
    return MaskImage(*this, [this](size_t i) {
        return Color32{255, 255, 255, static_cast<std::uint8_t>(filledMap[i] == 1 ? 0 : 255)};
    });
}

namespace {

// Builds the progress mask with a repeated RGB pattern in place of plain white. A tile with no
// size or too few bytes is ignored and the mask stays white; alpha follows the filled flag either
// way.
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
                // The tile repeats from the picture's origin: with a 4 x 4 tile, pixel (5, 6)
                // takes tile pixel (1, 2), which is number 1 + 2 * 4 = 9, at byte 27.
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

// Makes the texture's own CPU pixels the white map, so writing the buffer changes the texture's
// copy without a second one.
bool CardFillEngine::AttachWhiteMap(std::shared_ptr<engine::Texture2D> texture) {
    // The old mask is let go first, so after a refusal there is no mask attached rather than a
    // stale one.
    whiteMapBuffer = {};
    m_whiteStore.reset();
    if (!texture || texture->Format() != engine::TextureFormat::RGBA32 || texture->Width() != width ||
        texture->Height() != height || !texture->HasCpuCopy()) {
        engine::Log::Error("the white mask needs an RGBA texture of {}x{} with its pixels", width, height);
        return false;
    }
    static_assert(sizeof(Color32) == 4);
    const std::span<std::uint8_t> store = texture->GetRawTextureData();
    whiteMapBuffer = {reinterpret_cast<Color32*>(store.data()), store.size() / 4};
    // Holding the texture keeps the memory behind whiteMapBuffer alive.
    m_whiteStore = std::move(texture);
    return true;
}

// Marks the tiles an area touches after cutting it to the picture; an area wholly outside marks
// nothing. Right and top are exclusive, so the last tile comes from right - 1: with tiles of 64,
// an area from x = 60 to 70 would mark columns 0 and 1.
void CardFillEngine::MarkDirty(const engine::RectInt& area) {
    const int left = std::max(0, area.x), bottom = std::max(0, area.y);
    const int right = std::min(area.x + area.width, width), top = std::min(area.y + area.height, height);
    if (left >= right || bottom >= top || m_dirtyTiles.empty()) return;
    for (int row = bottom / kDirtyTile; row <= (top - 1) / kDirtyTile; ++row) {
        std::uint8_t* tiles =
            m_dirtyTiles.data() + static_cast<size_t>(row) * static_cast<size_t>(m_tileColumns);
        std::fill(tiles + left / kDirtyTile, tiles + (right - 1) / kDirtyTile + 1, std::uint8_t{1});
    }
    // The exact bounds too: the tiles' areas are cut to them, so one region's change sends no more
    // than its own box.
    m_dirtyBounds = m_dirtyBounds.Union({left, bottom, right - left, top - bottom});
}

// Marks a region's tiles run by run and returns its bounding box, empty when there is nothing to
// mark. The runs are not clipped, so they must belong to this picture and each must stay within
// one row.
engine::RectInt CardFillEngine::MarkDirty(const RegionPixels& pixels) {
    if (pixels.empty() || width <= 0 || m_dirtyTiles.empty()) return {};
    int lastRow = -1, lastFirst = 0, lastEnd = 0;
    // Start values reversed on purpose: the first run replaces both.
    int left = width, right = 0;
    for (const PixelRun& run : pixels.Runs()) {
        const int y = run.start / width;
        const int x = run.start - y * width;
        left = std::min(left, x);
        right = std::max(right, x + run.length);
        const int row = y / kDirtyTile, first = x / kDirtyTile, end = (x + run.length - 1) / kDirtyTile + 1;
        // Runs of one tile row mostly hit the tiles the last one did.
        if (row == lastRow && first >= lastFirst && end <= lastEnd) continue;
        std::uint8_t* tiles =
            m_dirtyTiles.data() + static_cast<size_t>(row) * static_cast<size_t>(m_tileColumns);
        std::fill(tiles + first, tiles + end, std::uint8_t{1});
        lastRow = row, lastFirst = first, lastEnd = end;
    }
    // Runs ascend, so the first and last give the rows.
    const int bottom = pixels.front() / width, top = pixels.back() / width + 1;
    const engine::RectInt box{left, bottom, right - left, top - bottom};
    m_dirtyBounds = m_dirtyBounds.Union(box);
    return box;
}

// Sends the pixels changed since the last upload. The marks are used up by this call whichever
// texture is given, so one set of marks serves one texture.
void CardFillEngine::UploadWhiteMap(engine::Texture2D& texture) {
    if (m_dirtyBounds.IsEmpty()) return;
    const engine::RectInt bounds = m_dirtyBounds;
    m_dirtyBounds = {};
    const bool ownStore = m_whiteStore.get() == &texture;
    // Copying is for a texture other than the attached one, and needs four-byte pixels on its side
    // and a full mask on ours.
    const bool copyable = !ownStore && texture.GetImage().format == engine::PixelFormat::RGBA32 &&
                          whiteMapBuffer.size() >= static_cast<size_t>(m_indexLength);
    // A member's memory is reused, so repeated uploads need not allocate a new list.
    std::vector<engine::RectInt>& areas = m_uploadAreas;
    areas.clear();
    const int tileRows = m_tileColumns > 0 ? static_cast<int>(m_dirtyTiles.size()) / m_tileColumns : 0;
    for (int row = 0; row < tileRows; ++row) {
        std::uint8_t* tiles =
            m_dirtyTiles.data() + static_cast<size_t>(row) * static_cast<size_t>(m_tileColumns);
        for (int column = 0; column < m_tileColumns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            // Joins neighbouring dirty tiles of a row into one stretch and clears their flags on
            // the way.
            const int first = column;
            while (column < m_tileColumns && tiles[column]) tiles[column++] = 0;
            // Cut to the exact bounds: if tiles were 64 wide and the change ran from x = 70 to 90,
            // tile 1 would send columns 70 to 89 instead of 64 to 127.
            const int x = std::max(first * kDirtyTile, bounds.x), y = std::max(row * kDirtyTile, bounds.y);
            const int right = std::min(column * kDirtyTile, bounds.x + bounds.width);
            const int top = std::min((row + 1) * kDirtyTile, bounds.y + bounds.height);
            if (right <= x || top <= y) continue;
            const engine::RectInt area{x, y, right - x, top - y};
            // A stretch of the same columns as the one below it grows that one upward.
            auto below = std::find_if(areas.rbegin(), areas.rend(), [&](const engine::RectInt& a) {
                return a.x == area.x && a.width == area.width && a.y + a.height == area.y;
            });
            if (below != areas.rend())
                below->height += area.height;
            else
                areas.push_back(area);
        }
    }
    // The attached texture already holds the new pixels, so naming the areas is enough.
    if (ownStore) {
        texture.ApplyAreas(areas);
        return;
    }
    if (!copyable) return;
    // Another texture (a replay layer) takes the same pixels, clipped to its size.
    const std::span<std::uint8_t> store = texture.GetRawTextureData();
    // Clipped in place: a texture smaller than the mask takes what falls inside it.
    size_t kept = 0;
    for (const engine::RectInt& area : areas) {
        const int right = std::min(area.x + area.width, texture.Width());
        const int top = std::min(area.y + area.height, texture.Height());
        if (area.x >= right || area.y >= top) continue;
        const size_t rowBytes = static_cast<size_t>(right - area.x) * sizeof(Color32);
        for (int y = area.y; y < top; ++y) {
            // The target offset counts in the texture's width and the source index in the mask's;
            // the two differ when the sizes do.
            const size_t offset = (static_cast<size_t>(y) * static_cast<size_t>(texture.Width()) +
                                   static_cast<size_t>(area.x)) *
                                  4;
            std::memcpy(store.data() + offset, &whiteMapBuffer[static_cast<size_t>(area.x + y * width)],
                        rowBytes);
        }
        // kept never passes the element being read, so shrinking the list in place overwrites no
        // area still to come.
        areas[kept++] = {area.x, area.y, right - area.x, top - area.y};
    }
    areas.resize(kept);
    texture.ApplyAreas(areas);
}

QuilletSpace::FillEngineView CardFillEngine::View() {
    return {whiteMapBuffer, uidMap, filledMap, width, height};
}

// Counts capacities, since reserved memory is in use even when the vector is shorter; a uid takes
// two bytes. The white map is included although the texture owns it, while the dirty tiles and
// upload areas are left out.
size_t CardFillEngine::MemoryBytes() const {
    return whiteMapBuffer.size() * sizeof(Color32) + fillRuns.capacity() * sizeof(PixelRun) +
           palatteMap.capacity() + filledMap.capacity() + uidMap.capacity() * 2 + regionDict.MemoryBytes();
}
