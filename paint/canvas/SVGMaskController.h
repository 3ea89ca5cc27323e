#pragma once
// The canvas of pictures whose outlines come as vector art: the same pixel model, but the line
// art is an object template in the package ("<id>_la.json", data only: objects, meshes and
// materials in the template format) drawn in front of a mask that stays white on the outlines.

#include "paint/canvas/CardMaskController.h"

class SVGMaskController : public CardMaskController {
public:
    engine::Object* laSvgObj = nullptr;

    [[nodiscard]] engine::SpriteRenderer* LASprite() const;
    engine::Task<> InitLALayer(std::string id) override;
    engine::Task<> InitLASVG(std::string id);

protected:
    void OnDestroy() override;
    [[nodiscard]] WhiteMode WhiteBufferMode() const override;
};
