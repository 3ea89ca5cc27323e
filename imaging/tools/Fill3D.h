#pragma once
// A prototype for a textured mesh: a press over it picks a new random colour.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"

#include <memory>

namespace QuilletSpace {

class Fill3D : public engine::Component, public engine::PointerDownHandler {
public:
    engine::Color FillColor;
    std::shared_ptr<engine::Texture2D> drawTex;
    engine::Camera* mainCamera = nullptr;

    void Start() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    // What a press that hit the mesh does: a new colour; no pixel changes. False without camera.
    bool Hit();
};

}  // namespace QuilletSpace
