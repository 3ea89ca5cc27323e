#pragma once
// The region tool's component on a picture object with a sprite: a press over the object fills
// the region under the pointer with a random colour and clears its alpha; ProcessCard cuts the
// picture into regions and stores the record.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "imaging/tools/CardMetaInfo.h"
#include "imaging/tools/RegionManager.h"

#include <memory>
#include <optional>

namespace QuilletSpace {

class ImageProcesser : public engine::Component, public engine::PointerDownHandler {
public:
    std::int32_t FillStep = 10;
    engine::Color FillColor;
    engine::Color BoundaryColor = engine::Color::Black();
    float Tolerance = 0.0f;
    std::shared_ptr<engine::Texture2D> curTex;
    std::int32_t texWidth = 0;
    std::int32_t texHeight = 0;
    float unitsToPixels = 100.0f;
    std::unique_ptr<RegionManager> rm;
    std::shared_ptr<engine::Sprite> sp;

    void Start() override;
    void SetFillSprite(std::shared_ptr<engine::Sprite> sprite);
    void OnPointerDown(const engine::PointerEventData& eventData) override;

    // The press at a world point: the pixel under it, then the two fills of the interactive tool.
    void FillRegion(engine::Vector3 worldPoint);
    // The pixel of the texture under a point in the object's own coordinates, clamped.
    [[nodiscard]] std::pair<int, int> PixelOfLocalPoint(engine::Vector3 local) const;
    void FillRegionAtPixel(int px, int py);

    [[nodiscard]] engine::Task<> ProcessCard();
    [[nodiscard]] std::optional<CardMetaInfo> CaculateMetaForTexture(
        std::shared_ptr<engine::Texture2D> texture);
};

}  // namespace QuilletSpace
