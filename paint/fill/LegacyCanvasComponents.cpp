/*
 * Colours a mesh by flood fills: while the left mouse button reads as down, each update maps the
 * mouse position to a pixel of the line art and fills from there. SetUp has to succeed first,
 * since it supplies the camera, the textures and the texture size that the mapping and the fill
 * depend on. A miss travels from PixelAt to FillAt as negative coordinates, which FillAt ignores.
 * The click receiver just looks up its canvas and keeps it.
 */
#include "paint/fill/LegacyCanvasComponents.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "imaging/textures/TextureUtils.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/ColorHelper.h"

#include <cmath>

CardMaskController* TapToFill::CMC() {
    // A failed lookup isn't remembered, so a canvas added to the object later is still found by
    // the next call.
    if (!m_cmc && GetObject()) m_cmc = GetObject()->GetComponent<CardMaskController>();
    return m_cmc;
}

bool ColorCanvasController::SetUp() {
    if (!cam && GetObject()) {
        if (engine::Object* found = GetObject()->GetWorld().FindObject("Main Camera"))
            cam = found->GetComponent<engine::Camera>();
    }
    auto* renderer = GetObject() ? GetObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer || !renderer->GetSharedMaterial()) {
        engine::Log::Info("material is null.");
        return false;
    }
    const std::shared_ptr<engine::Material>& material = renderer->GetMaterial();
    laTex = material->GetTexture("_MainTex").Texture();
    if (!laTex) {
        engine::Log::Info("material is null.");
        return false;
    }
    textureSize = {static_cast<float>(laTex->Width()), static_cast<float>(laTex->Height())};
    whiteTex = TextureUtils::CreateWhiteTexFromLineArt(laTex.get());
    material->SetTexture("_WhiteTex", whiteTex);
    tileTex = material->GetTexture("_TileTex").Texture();
    return true;
}

engine::Vector2 ColorCanvasController::PixelAt(engine::Vector2 screen) const {
    auto* filter = GetObject() ? GetObject()->GetComponent<engine::MeshFilter>() : nullptr;
    if (!cam || !filter || !filter->GetMesh() || !laTex) return {-1.0f, -1.0f};
    // The mesh spans its local bounds; the texture spans the mesh.
    const engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    const engine::Vector3 origin = GetTransform()->Position();
    const engine::Vector3 scale = GetTransform()->LocalScale();
    const engine::Bounds bounds = filter->GetMesh()->GetBounds();
    // Undoes the object's position and scale, then measures from the left edge of the bounds. With
    // centre 0 and extent 0.5, a local x of 0.25 gives (0.25 + 0.5) / 1 = 0.75, which is pixel 750
    // on a texture 1000 wide. Rotation isn't taken into account.
    const float u =
        ((world.x - origin.x) / scale.x - (bounds.center.x - bounds.extents.x)) / (bounds.extents.x * 2.0f);
    const float v =
        ((world.y - origin.y) / scale.y - (bounds.center.y - bounds.extents.y)) / (bounds.extents.y * 2.0f);
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) return {-1.0f, -1.0f};
    return {std::floor(u * textureSize.x), std::floor(v * textureSize.y)};
}

void ColorCanvasController::FillAt(int x, int y) {
    if (x < 0 || y < 0 || !laTex || !whiteTex) return;
    ColorHelper::FloodFillLayers(laTex.get(), whiteTex.get(), tileTex.get(), x, y,
                                 static_cast<float>(fillAlpha));
}

void ColorCanvasController::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !input->GetMouseButton(engine::MouseButton::Left)) return;
    const engine::Vector2 pixel = PixelAt(input->MousePosition());
    FillAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}
