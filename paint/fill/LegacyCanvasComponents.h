#pragma once
// Earlier canvas pieces kept beside the picture canvas; no game code creates them. TapToFill is a
// click receiver whose click does nothing; ColorCanvasController colours a mesh by flood fills of
// its material's textures: "_MainTex" the line art, "_WhiteTex" the white layer made from it and
// "_TileTex" the tile layer.

#include "engine/core/Component.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"

#include <memory>

class CardMaskController;

class TapToFill : public engine::Component, public engine::PointerClickHandler {
public:
    // The canvas on the same object, found on first use.
    [[nodiscard]] CardMaskController* CMC();
    void OnPointerClick(const engine::PointerEventData& /*eventData*/) override {}

private:
    CardMaskController* m_cmc = nullptr;
};

class ColorCanvasController : public engine::Component {
public:
    engine::Vector2 textureSize;
    engine::Camera* cam = nullptr;
    int fillAlpha = 250;
    std::shared_ptr<engine::Texture2D> laTex;
    std::shared_ptr<engine::Texture2D> whiteTex;
    std::shared_ptr<engine::Texture2D> tileTex;

    // Takes the textures from the mesh's material; false (logged) without one.
    bool SetUp();
    // The pixel of the line art under a screen point over the mesh's bounds; (-1, -1) off it.
    [[nodiscard]] engine::Vector2 PixelAt(engine::Vector2 screen) const;
    void FillAt(int x, int y);

protected:
    void Start() override { SetUp(); }
    void Update() override;
};
