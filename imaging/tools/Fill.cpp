/*
 * Prepares a line-art picture for tapping and saves what the render camera shows as PNG. Start
 * takes the texture and its pixels per unit from the sprite, then derives the camera sizes, the
 * collider, the white mask and the tiled pattern from them, so SetFillSprite has to come first. A
 * press starts FillRegion, which resets the bounds and writes the colour thumbnail a frame later.
 */
#include "imaging/tools/Fill.h"

#include "core/FileHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/Io.h"
#include "engine/physics2d/Physics2D.h"

namespace QuilletSpace {

namespace {

// Copies the target into a new texture, encodes it and writes it; false at the first step that
// fails. Afterwards no target is active, whichever was active before.
bool DumpTarget(const std::shared_ptr<engine::RenderTexture>& target, const std::string& path) {
    if (!target || path.empty()) return false;
    auto texture =
        engine::Texture2D::Create(target->Width(), target->Height(), engine::TextureFormat::RGBA32);
    // ReadPixels takes its pixels from the active target, so this must come before it.
    engine::RenderTexture::SetActive(target);
    engine::ReadPixels(*texture, {0, 0, target->Width(), target->Height()}, 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    engine::Result<std::vector<std::uint8_t>> png = texture->EncodeToPNG();
    if (!png) {
        engine::Log::Error("cannot encode {}: {}", path, png.GetError().Message());
        return false;
    }
    if (engine::Status written = engine::io::WriteBytes(path, *png); !written) {
        engine::Log::Error("write file failed: {}", written.GetError().Message());
        return false;
    }
    return true;
}

// The pivot is the centre and 100 pixels make one unit, so a 2048 pixel texture is 20.48 units
// wide. The texture must not be null.
std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture2D>& texture) {
    return engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        {0.5f, 0.5f}, 100.0f);
}

}  // namespace

void Fill::SetFillSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite || !sprite->GetTexture().Texture()) return;
    laTex = sprite->GetTexture().Texture();
    texWidth = laTex->Width();
    const float scaleX = GetObject() ? GetObject()->GetTransform().LossyScale().x : 1.0f;
    const float localWidth = sprite->Size().x * scaleX;
    // Guards the division: a zero or mirrored x scale leaves the earlier ratio in place.
    if (localWidth > 0.0f) unitsToPixels = static_cast<float>(laTex->Width()) / localWidth;
}

void Fill::Start() {
    if (engine::Object* object = GetObject()) {
        if (auto* drawer = object->GetComponent<engine::SpriteRenderer>()) SetFillSprite(drawer->GetSprite());
        colider = object->GetComponent<engine::BoxCollider2D>();
    }
    if (!laTex) {
        engine::Log::Error("texture is null");
        return;
    }
    cardName = FileHelper::GetCardName(laTex->Name());
    if (mainCamera) mainCamera->SetOrthographicSize(static_cast<float>(laTex->Width()) / unitsToPixels);
    texWidth = laTex->Width();
    texHeight = laTex->Height();
    if (colider)
        colider->SetSize(
            {static_cast<float>(texWidth) / unitsToPixels, static_cast<float>(texHeight) / unitsToPixels});
    whiteTex = WhiteFromLineArt(*laTex);
    if (whiteRender) whiteRender->SetSprite(WholeSprite(whiteTex));
    if (tileSource) {
        tileTex = TileOver(*tileSource, texWidth, texHeight);
        if (tileRender) tileRender->SetSprite(WholeSprite(tileTex));
    }
    // Half the picture's width in units, where the main camera gets the full width: 2048 pixels at
    // 100 per unit give 10.24.
    if (rttCam) rttCam->SetOrthographicSize(static_cast<float>(texWidth) / unitsToPixels * 0.5f);
    // The minimum starts above the maximum, which marks the bounds as empty.
    minPt = {2048, 2048};
    maxPt = {0, 0};
}

// Returns at once; the work runs as a task over the next frames, one task per press.
void Fill::OnPointerDown(const engine::PointerEventData& /*eventData*/) { (void)StartTask(FillRegion()); }

// False if there is no camera or target, or if the dump fails.
bool Fill::TakeThumbnial() {
    if (!rttCam || !rttCam->TargetTexture()) return false;
    return DumpTarget(rttCam->TargetTexture(), FileHelper::ThumbnailPathForCard(cardName));
}

engine::Task<> Fill::FillRegion() {
    if (!mainCamera) {
        engine::Log::Error("main camera is null");
        co_return;
    }
    if (!laTex) {
        engine::Log::Error("texture is null");
        co_return;
    }
    minPt = {2048, 2048};
    maxPt = {0, 0};
    // The dump happens a frame after the press. Its result is ignored, as DumpTarget logs encoding
    // and write errors itself.
    co_await engine::NextFrame();
    if (rttCam && rttCam->TargetTexture())
        DumpTarget(rttCam->TargetTexture(), FileHelper::ColorThumbnailPathForCard(cardName));
    co_await engine::NextFrame();
}

// A hard cut without soft edges: alpha 128 and above becomes clear, 127 and below opaque white.
std::shared_ptr<engine::Texture2D> Fill::WhiteFromLineArt(const engine::Texture2D& lineArt) {
    std::vector<engine::Color32> pixels = lineArt.GetPixels32();
    for (engine::Color32& pixel : pixels)
        pixel = pixel.a >= 128 ? engine::Color32::Clear() : engine::Color32::White();
    auto white = engine::Texture2D::Create(lineArt.Width(), lineArt.Height(), engine::TextureFormat::RGBA32);
    white->SetPixels32(pixels);
    white->Apply();
    return white;
}

std::shared_ptr<engine::Texture2D> Fill::TileOver(const engine::Texture2D& tile, int width, int height) {
    auto out = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32);
    // A tile without pixels would make the remainders below divide by zero, so the new texture is
    // returned unwritten.
    if (tile.Width() <= 0 || tile.Height() <= 0) return out;
    std::vector<engine::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The remainder repeats the tile from pixel (0, 0): with a tile 256 wide, x = 300 reads column
    // 44. Tiles at the far edges are cut off when the size is no multiple.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(x + y * width)] = tile.GetPixel32(x % tile.Width(), y % tile.Height());
    }
    out->SetPixels32(pixels);
    out->Apply();
    return out;
}

}  // namespace QuilletSpace
