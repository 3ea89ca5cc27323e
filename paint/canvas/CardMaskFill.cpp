#include "paint/canvas/CardMaskFill.h"

#include "engine/core/Log.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "imaging/pixels/TextureExtension.h"
#include "paint/canvas/ColorHelper.h"

#include <algorithm>
#include <unordered_set>

using engine::Color32;

namespace {

engine::RectInt CoverOf(std::span<const std::int32_t> pixels, int width) {
    if (pixels.empty()) return {};
    int left = width, right = -1;
    // Pixels are listed in index order, so the first and last give the rows.
    const int bottom = pixels.front() / width;
    const int top = pixels.back() / width;
    for (const std::int32_t p : pixels) {
        const int x = p % width;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return {left, bottom, right - left + 1, top - bottom + 1};
}

}  // namespace

engine::Status CardMaskFill::Load(ArtRawData description, const engine::Image& regionMap,
                                  FillProgress progress) {
    fillEng.Init(regionMap.width, regionMap.height);
    if (engine::Status decoded = fillEng.DecodeRegionMap(regionMap); !decoded) return decoded;
    return Load(std::move(description), regionMap.width, regionMap.height, {}, std::move(progress));
}

engine::Status CardMaskFill::Load(ArtRawData description, int width, int height,
                                  std::span<const std::uint8_t> regionMapBytes, FillProgress progress) {
    if (width <= 0 || height <= 0) return engine::Error("region map is empty");
    if (!regionMapBytes.empty() || fillEng.width != width || fillEng.height != height) {
        fillEng.Init(width, height);
        if (engine::Status decoded = fillEng.DecodeRegionMap(regionMapBytes); !decoded) return decoded;
    }
    if (engine::Status checked = fillEng.CheckUidsAgainst(description); !checked) return checked;
    artData = std::move(description);
    opProgress = std::move(progress);
    opProgress.ToHash();
    fillEng.DecodeFilledMap({}, opProgress);
    std::set<int> uids = artData->GetUids();
    fillEng.PrebuildRegionDict(opProgress.UnfilledUids(uids));
    fillEng.BuildRegionDictByProgress();
    fillEng.whiteMapBuffer = fillEng.CalcProgressWhiteTexBufferWhiteDecal();
    whiteTex = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32);
    fillEng.MarkAllDirty();
    fillEng.UploadWhiteMap(*whiteTex);
    return {};
}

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
                                        fillEng.pointNodeArray, count);
}

void CardMaskFill::SetSelectedColorIndex(int palatteId) {
    m_selectedColorIndex = palatteId;
    HightlightRegionsByUid();
}

std::vector<int> CardMaskFill::GetUnfilledRegions() const {
    if (!artData) return {};
    const std::vector<int>* regions = artData->GetRegionsOfPalatte(m_selectedColorIndex);
    if (!regions) return {};
    const std::unordered_set<int> filled(opProgress.filledRegions.begin(), opProgress.filledRegions.end());
    std::vector<int> unfilled;
    for (const int uid : *regions) {
        if (!filled.contains(uid)) unfilled.push_back(uid);
    }
    return unfilled;
}

void CardMaskFill::HightlightRegionsByUid() {
    const int width = fillEng.width;
    if (width <= 0 || fillEng.whiteMapBuffer.size() < static_cast<size_t>(fillEng.IndexLength())) return;
    for (const int uid : lastHighlightList) {
        const std::span<const std::int32_t> pixels = fillEng.regionDict.Get(uid);
        for (const std::int32_t p : pixels) {
            Color32& pixel = fillEng.whiteMapBuffer[static_cast<size_t>(p)];
            pixel.r = pixel.g = pixel.b = 255;
        }
        fillEng.MarkDirty(CoverOf(pixels, width));
    }
    std::vector<int> unfilled = GetUnfilledRegions();
    const bool hasTile = baseWidth > 0 && baseHeight > 0;
    for (const int uid : unfilled) {
        if (!fillEng.regionDict.Contains(uid)) {
            engine::Log::Info("this uid is none --- {}", uid);
            continue;
        }
        const std::span<const std::int32_t> pixels = fillEng.regionDict.Get(uid);
        for (const std::int32_t p : pixels) {
            Color32& pixel = fillEng.whiteMapBuffer[static_cast<size_t>(p)];
            if (!hasTile) {
                pixel.r = pixel.g = pixel.b = 255;
                continue;
            }
            const int x = p % width;
            const int y = p / width;
            const std::uint8_t* tile =
                baseC.data() + 3 * static_cast<size_t>((x % baseWidth) + (y % baseHeight) * baseWidth);
            pixel.r = tile[0], pixel.g = tile[1], pixel.b = tile[2];
        }
        fillEng.MarkDirty(CoverOf(pixels, width));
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
    if (fillEng.IndexLength() <= 0) return;
    fillEng.whiteMapBuffer.resize(static_cast<size_t>(fillEng.IndexLength()));
    for (size_t i = 0; i < fillEng.whiteMapBuffer.size(); ++i) {
        const std::uint8_t rgb = fillEng.uidMap[i] != 0 ? 255 : 0;
        fillEng.whiteMapBuffer[i] = {rgb, rgb, rgb,
                                     static_cast<std::uint8_t>(fillEng.filledMap[i] == 1 ? 0 : 255)};
    }
    fillEng.MarkAllDirty();
    if (whiteTex) fillEng.UploadWhiteMap(*whiteTex);
}

void CardMaskFill::PrepareReplay() {
    if (!artData) return;
    fillEng.PrebuildRegionDict(artData->GetUids());
    fillEng.BuildAllRegionDict();
    QuilletSpace::TextureExtension::ResetToColor(whiteTex.get(), Color32::White(), fillEng.View());
}
