#pragma once
// A prototype canvas for a line-art sprite: a white mask and a tiled pattern layer under the line
// art, camera and collider fitted to the picture, and thumbnails of what its render camera sees.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"

#include <memory>
#include <string>

namespace engine {
class BoxCollider2D;
}

namespace QuilletSpace {

class Fill : public engine::Component, public engine::PointerDownHandler {
public:
    struct IntPair {
        int x = 0;
        int y = 0;
        bool operator==(const IntPair&) const = default;
    };

    engine::SpriteRenderer* whiteRender = nullptr;
    engine::SpriteRenderer* tileRender = nullptr;
    engine::Camera* rttCam = nullptr;
    engine::Camera* mainCamera = nullptr;  // the scene's main camera
    std::shared_ptr<engine::Texture2D> laTex;
    std::shared_ptr<engine::Texture2D> whiteTex;
    std::shared_ptr<engine::Texture2D> tileTex;
    // The pattern tile; the desktop has no built-in "Textures/tile_128", so a scene may set one.
    std::shared_ptr<engine::Texture2D> tileSource;
    std::int32_t texWidth = 0;
    std::int32_t texHeight = 0;
    float unitsToPixels = 100.0f;
    engine::BoxCollider2D* colider = nullptr;
    std::string cardName;
    IntPair minPt{2048, 2048};
    IntPair maxPt{0, 0};
    std::int32_t fillAlphaThreshold = 250;

    void SetFillSprite(const std::shared_ptr<engine::Sprite>& sprite);
    void Start() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    // Writes "<persistent>/<name>_thu.png" from the render camera's target; false without one.
    bool TakeThumbnial();
    [[nodiscard]] engine::Task<> FillRegion();

    // White over the line art's open pixels, clear over its lines (alpha at or above 0.5).
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> WhiteFromLineArt(
        const engine::Texture2D& lineArt);
    // The tile repeated over width x height.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> TileOver(const engine::Texture2D& tile, int width,
                                                                     int height);
};

}  // namespace QuilletSpace
