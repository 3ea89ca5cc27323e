/*
 * Keeps the white mask over a picture in step with the player's progress. Load builds the region
 * map, the filled map, the pixel runs of the open regions and the mask texture, and the other
 * operations work on what it leaves in fillEng, opProgress and artData. Picking a colour tints its
 * unfilled regions by rewriting their runs in whiteMapBuffer, marking them dirty and uploading the
 * result. Colour progress is counted from opProgress.filledRegions, which the saved progress also
 * carries.
 */
#include "paint/canvas/CardMaskFill.h"

#include "engine/core/Log.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "imaging/pixels/TextureExtension.h"
#include "paint/canvas/ColorHelper.h"

#include <algorithm>
#include <unordered_set>

using engine::Color32;

// Decodes the image first, then calls the other overload with no bytes: the sizes match by then,
// so the decoded map is kept and not decoded again.
engine::Status CardMaskFill::Load(ArtRawData description, const engine::Image& regionMap,
                                  FillProgress progress) {
    fillEng.Init(regionMap.width, regionMap.height);
    if (engine::Status decoded = fillEng.DecodeRegionMap(regionMap); !decoded) return decoded;
    return Load(std::move(description), regionMap.width, regionMap.height, {}, std::move(progress));
}

engine::Status CardMaskFill::Load(ArtRawData description, int width, int height,
                                  std::span<const std::uint8_t> regionMapBytes, FillProgress progress) {
    if (width <= 0 || height <= 0) return engine::Error("region map is empty");
    // Empty bytes with an unchanged size mean that fillEng already holds the region map. Any other
    // call starts the engine afresh for the new size.
    if (!regionMapBytes.empty() || fillEng.width != width || fillEng.height != height) {
        fillEng.Init(width, height);
        if (engine::Status decoded = fillEng.DecodeRegionMap(regionMapBytes); !decoded) return decoded;
    }
    // Checked before artData and opProgress are replaced, so a description that does not fit the
    // region map leaves both as they were.
    if (engine::Status checked = fillEng.CheckUidsAgainst(description); !checked) return checked;
    artData = std::move(description);
    opProgress = std::move(progress);
    opProgress.ToHash();
    fillEng.DecodeFilledMap({}, opProgress);
    std::set<int> uids = artData->GetUids();
    fillEng.PrebuildRegionDict(opProgress.UnfilledUids(uids));
    fillEng.BuildRegionDictByProgress();
    whiteTex = engine::Texture2D::FromImage(fillEng.CalcProgressWhiteTexBufferWhiteDecal());
    if (!fillEng.AttachWhiteMap(whiteTex)) return engine::Error("the white mask cannot be made");
    return {};
}

// A tile with a side of zero or less, or with too few bytes, is dropped and the highlight falls
// back to plain white. A 4 x 2 tile needs 4 * 2 * 3 = 24 bytes.
void CardMaskFill::SetTile(std::vector<std::uint8_t> rgb, int tileWidth, int tileHeight) {
    const bool usable = tileWidth > 0 && tileHeight > 0 &&
                        rgb.size() >= static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight) * 3;
    baseC = usable ? std::move(rgb) : std::vector<std::uint8_t>{};
    baseWidth = usable ? tileWidth : 0;
    baseHeight = usable ? tileHeight : 0;
}

bool CardMaskFill::DoFillAlgorithm(int x, int y, QuilletSpace::Point& minPoint, QuilletSpace::Point& maxPoint,
                                   int& count) {
    return ColorHelper::FillByRegionUid(&fillEng, whiteTex.get(), nullptr, x, y,
                                        ColorSpaceConstant::fillAlphaThreshold, minPoint, maxPoint,
                                        fillEng.fillRuns, count);
}

void CardMaskFill::SetSelectedColorIndex(int palatteId) {
    m_selectedColorIndex = palatteId;
    HightlightRegionsByUid();
}

std::vector<int> CardMaskFill::GetUnfilledRegions() const {
    if (!artData) return {};
    const std::vector<int>* regions = artData->GetRegionsOfPalatte(m_selectedColorIndex);
    // A selection with no colour entry gives an empty list, so the highlight pass then only
    // restores the previous regions.
    if (!regions) return {};
    const std::unordered_set<int> filled(opProgress.filledRegions.begin(), opProgress.filledRegions.end());
    std::vector<int> unfilled;
    for (const int uid : *regions) {
        if (!filled.contains(uid)) unfilled.push_back(uid);
    }
    return unfilled;
}

// Works in two passes over the mask: the regions tinted last time go back to white, then the
// selected colour's open regions get the tile. The order matters for a region in both lists, which
// must end up tinted. Only r, g and b are written, so the alpha that hides filled pixels is kept.
void CardMaskFill::HightlightRegionsByUid() {
    const int width = fillEng.width;
    if (width <= 0 || fillEng.whiteMapBuffer.size() < static_cast<size_t>(fillEng.IndexLength())) return;
    fillEng.PrepareWhiteMapForWriting();
    Color32* mask = fillEng.whiteMapBuffer.data();
    for (const int uid : lastHighlightList) {
        const RegionPixels pixels = fillEng.regionDict.Get(uid);
        for (const PixelRun& run : pixels.Runs()) {
            for (Color32* pixel = mask + run.start; pixel != mask + run.start + run.length; ++pixel)
                pixel->r = pixel->g = pixel->b = 255;
        }
        fillEng.MarkDirty(pixels);
    }
    std::vector<int> unfilled = GetUnfilledRegions();
    const bool hasTile = baseWidth > 0 && baseHeight > 0;
    for (const int uid : unfilled) {
        if (!fillEng.regionDict.Contains(uid)) {
            engine::Log::Info("this uid is none --- {}", uid);
            continue;
        }
        const RegionPixels pixels = fillEng.regionDict.Get(uid);
        for (const PixelRun& run : pixels.Runs()) {
            Color32* pixel = mask + run.start;
            if (!hasTile) {
                for (int k = 0; k < run.length; ++k, ++pixel) pixel->r = pixel->g = pixel->b = 255;
                continue;
            }
            // Along a run only x moves: the tile row is fixed and its column wraps.
            const int y = run.start / width;
            const int x = run.start - y * width;
            // With a picture 100 wide and an 8 x 8 tile, a run from index 250 starts at x 50, y 2:
            // the tile row begins at byte 3 * 2 * 8 = 48 and the first column is 50 % 8 = 2.
            const std::uint8_t* tileRow =
                baseC.data() + 3 * static_cast<size_t>((y % baseHeight) * baseWidth);
            int column = x % baseWidth;
            for (int k = 0; k < run.length; ++k, ++pixel) {
                const std::uint8_t* tile = tileRow + 3 * column;
                pixel->r = tile[0], pixel->g = tile[1], pixel->b = tile[2];
                if (++column == baseWidth) column = 0;
            }
        }
        fillEng.MarkDirty(pixels);
    }
    if (whiteTex) fillEng.UploadWhiteMap(*whiteTex);
    lastHighlightList = std::move(unfilled);
}

float CardMaskFill::FillProgressOfPalatteIndex(int pIndex) const {
    const ArtPalatte* entry = artData ? artData->GetPalateInfoOfIndex(pIndex) : nullptr;
    if (!entry) {
        engine::Log::Info("r == null or filledRegions is null.");
        return 0.0f;
    }
    // A colour without regions counts as finished, which also keeps the division below from being
    // 0 / 0. Otherwise 3 filled out of 4 listed gives 0.75.
    if (entry->regions.empty()) return 1.0f;
    const std::unordered_set<int> filled(opProgress.filledRegions.begin(), opProgress.filledRegions.end());
    const auto done = std::count_if(entry->regions.begin(), entry->regions.end(),
                                    [&filled](int uid) { return filled.contains(uid); });
    return std::clamp(static_cast<float>(done) / static_cast<float>(entry->regions.size()), 0.0f, 1.0f);
}

void CardMaskFill::InitFillProgress(PaletteProgressTarget* palette) {
    if (m_fillProgressInitialised) return;
    if (artData) {
        for (const ArtPalatte& entry : artData->palatte)
            palProgressDict[entry.id] = FillProgressOfPalatteIndex(entry.id);
        // FIXME: the palette strip's SetPaletteProgress once the strip exists; a target for now.
        if (palette) palette->SetPaletteProgress(palProgressDict);
    }
    m_fillProgressInitialised = true;
}

bool CardMaskFill::LoadOpCommands(const std::filesystem::path& opPath) {
    if (!std::filesystem::exists(opPath)) return true;
    bool damaged = false;
    FillProgress loaded = LoadOpProgress(opPath, &damaged);
    // A file that parses to nothing leaves the progress made at construction.
    if (loaded.filledRegions.empty()) return !damaged;
    opProgress = std::move(loaded);
    opProgress.ToHash();
    return true;
}

engine::Status CardMaskFill::SaveOpCommands(const std::filesystem::path& opPath) const {
    return SaveOpProgress(opPath, opProgress);
}

void CardMaskFill::UpdateWhiteTex() {
    if (fillEng.IndexLength() <= 0 ||
        fillEng.whiteMapBuffer.size() < static_cast<size_t>(fillEng.IndexLength()))
        return;
    fillEng.PrepareWhiteMapForWriting();
    for (size_t i = 0; i < fillEng.whiteMapBuffer.size(); ++i) {
        // A uid of 0 is no region and turns black, and a filledMap value of 1 makes the pixel
        // transparent. A filled region's pixel becomes 255, 255, 255, 0; a highlight tint is
        // overwritten by plain white.
        const std::uint8_t rgb = fillEng.uidMap[i] != 0 ? 255 : 0;
        fillEng.whiteMapBuffer[i] = {rgb, rgb, rgb,
                                     static_cast<std::uint8_t>(fillEng.filledMap[i] == 1 ? 0 : 255)};
    }
    fillEng.MarkAllDirty();
    if (whiteTex) fillEng.UploadWhiteMap(*whiteTex);
}

void CardMaskFill::PrepareReplay() {
    if (!artData) return;
    // Load listed only the unfilled regions, so the dictionary is built again from all uids before
    // the mask is reset.
    fillEng.PrebuildRegionDict(artData->GetUids());
    fillEng.BuildAllRegionDict();
    QuilletSpace::TextureExtension::ResetToColor(whiteTex.get(), Color32::White(), fillEng.View());
}
