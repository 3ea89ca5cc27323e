#pragma once
// A camera drag: each frame with a touch, the first touch's movement is taken off an accumulated
// translation (delta / touchModifier x frame time), and the camera moves by that translation. It
// accumulates, so a long drag speeds the camera up. The camera is the component's own (added when
// its object has none).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/gfx/Gfx.h"

class DragTest final : public engine::Component {
public:
    static void RegisterType();

    engine::Handle<engine::Camera> camera;
    bool isSwipe = false;
    engine::Vector2 startPos;
    double startTime = 0.0;
    engine::Vector3 translate;
    float touchModifier = 1.0f;

protected:
    void Awake() override;
    void Update() override;
};
