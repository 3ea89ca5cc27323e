/*
 * Turns presses on a sprite into region fills, and cuts a whole picture into a region record. A
 * press goes from world point to local point to texture pixel, and two passes then write into
 * curTex itself. ProcessCard and CaculateMetaForTexture both leave the cutting to a RegionManager;
 * the first reuses and saves records through CardMetaManager, while the second only returns its
 * result.
 */
#include "imaging/tools/ImageProcesser.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "imaging/pixels/TextureExtension.h"
#include "imaging/tools/CardMetaManager.h"

#include <algorithm>
#include <cmath>

namespace QuilletSpace {

namespace {

const char* FormatName(engine::TextureFormat format) {
    switch (format) {
        case engine::TextureFormat::RGBA32:
            return "RGBA32";
        case engine::TextureFormat::ARGB32:
            return "ARGB32";
        case engine::TextureFormat::RGB24:
            return "RGB24";
        case engine::TextureFormat::Alpha8:
            return "Alpha8";
    }
    return "unknown";
}

}  // namespace

void ImageProcesser::Start() {
    if (engine::Object* object = GetObject()) {
        if (auto* drawer = object->GetComponent<engine::SpriteRenderer>()) SetFillSprite(drawer->GetSprite());
    }
    if (curTex) engine::Log::Info("begin process texutre: {}", TextureExtension::GetCardName(curTex->Name()));
}

void ImageProcesser::SetFillSprite(std::shared_ptr<engine::Sprite> sprite) {
    sp = std::move(sprite);
    if (!sp) return;
    curTex = sp->GetTexture().Texture();
    if (!curTex) return;
    texWidth = curTex->Width();
    const float scaleX = GetObject() ? GetObject()->GetTransform().LossyScale().x : 1.0f;
    const float localWidth = sp->Size().x * scaleX;
    // A zero or negative width keeps the previous ratio, 100 at the start, instead of dividing by
    // zero or flipping the sign.
    if (localWidth > 0.0f) unitsToPixels = static_cast<float>(curTex->Width()) / localWidth;
}

void ImageProcesser::OnPointerDown(const engine::PointerEventData& eventData) {
    FillRegion(eventData.worldPosition);
}

void ImageProcesser::FillRegion(engine::Vector3 worldPoint) {
    if (!curTex) {
        engine::Log::Error("texture is null");
        return;
    }
    const engine::Vector3 local =
        GetObject() ? GetObject()->GetTransform().InverseTransformPoint(worldPoint) : worldPoint;
    const auto [px, py] = PixelOfLocalPoint(local);
    engine::Log::Info("({}, {})", px, py);
    FillRegionAtPixel(px, py);
}

// The local origin is the texture's centre, hence the added half size. With 100 pixels per unit on
// a 512 x 512 texture, local (1, -0.5) gives (100 + 256, -50 + 256) = (356, 206).
std::pair<int, int> ImageProcesser::PixelOfLocalPoint(engine::Vector3 local) const {
    if (!curTex) return {0, 0};
    // Halves round to even, as the tool always placed its presses.
    const int px = static_cast<int>(std::nearbyint(local.x * unitsToPixels)) + curTex->Width() / 2;
    const int py = static_cast<int>(std::nearbyint(local.y * unitsToPixels)) + curTex->Height() / 2;
    // A point past the edge lands on the border pixel: on that same texture x = 3 gives 556, which
    // becomes 511.
    return {std::clamp(px, 0, curTex->Width() - 1), std::clamp(py, 0, curTex->Height() - 1)};
}

// The picture is changed in place, so later presses and a later ProcessCard read the pixels this
// leaves behind.
void ImageProcesser::FillRegionAtPixel(int px, int py) {
    if (!curTex) return;
    // Saturated and bright: a grey or near-black fill would read as the outline and stop the
    // alpha pass that clears the region.
    FillColor = engine::Random::Shared().ColorHSV(0.0f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f).WithAlpha(1.0f);
    TextureExtension::FloodFillBorder(*curTex, px, py, FillColor, BoundaryColor);
    engine::Log::Info("texture format :{}", FormatName(curTex->Format()));
    TextureExtension::BoundaryFillAlphaWithBWBorder(*curTex, px, py, 0.0f, BoundaryColor);
    curTex->Apply();
}

engine::Task<> ImageProcesser::ProcessCard() {
    if (!curTex) {
        engine::Log::Error("texture is null");
        co_return;
    }
    CardMetaManager& store = CardMetaManager::Instance();
    // Looked up by the picture name it is saved under, so a second run finds the first run's record.
    CardMetaManager::Record record =
        store.GetTempMetaInfoOfCard(TextureExtension::GetCardName(curTex->Name()));
    engine::Log::Info("Load meta info finished.");
    if (!record) {
        record = std::make_shared<CardMetaInfo>(TextureExtension::GetCardName(curTex->Name()));
        record->width = curTex->Width();
        record->height = curTex->Height();
    }
    co_await engine::NextFrame();

    // Replacing rm destroys the previous manager with its regions, so a pointer from its
    // GetRegionsByPoint must not be kept across runs.
    rm = std::make_unique<RegionManager>(curTex, BoundaryColor);
    if (record->regions) {
        engine::Log::Info("regions don't need process");
        // The manager gets its own copy; changes to its regions do not reach the stored record.
        // Seeds and diameters are taken as stored.
        rm->SetRegions(record->regions);
    } else {
        rm->GetRegionsByStep(FillStep);
        engine::Log::Info("region info finished.");
        if (!rm->Regions()) {
            engine::Log::Info("no region");
            co_return;
        }
        // Centroids come first because the diameter is measured around seedPos, which this step
        // moves.
        rm->FindCentroidsOfRegions();
        rm->CalcRegionsDiameter();
        record->regions = rm->Regions();
        store.SaveTempMetaInfo(*record);
        engine::Log::Info("find centroids finished.");
    }
    // The markers are painted into curTex, so they have to come after the search and measuring
    // that read its pixels.
    rm->DrawRegionCentroidCircle(1);
    co_await engine::NextFrame();
}

// Works apart from the component's state: it uses a fixed grid step of 5 instead of FillStep,
// leaves rm and the store alone, and computes no diameters.
std::optional<CardMetaInfo> ImageProcesser::CaculateMetaForTexture(
    std::shared_ptr<engine::Texture2D> texture) {
    if (!texture) return std::nullopt;
    CardMetaInfo record(texture->Name());
    RegionManager manager(texture, BoundaryColor);
    manager.GetRegionsByStep(5);
    engine::Log::Info("region info finished.");
    if (!manager.Regions()) {
        engine::Log::Info("no region");
        return std::nullopt;
    }
    manager.FindCentroidsOfRegions();
    record.regions = manager.Regions();
    record.width = texture->Width();
    record.height = texture->Height();
    return record;
}

}  // namespace QuilletSpace
