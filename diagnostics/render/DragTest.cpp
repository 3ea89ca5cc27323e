/*
 * Moves a camera by dragging the first touch. Awake finds or adds the camera, and Update adds each
 * movement to a running translation that is then applied to the camera's position.
 */
#include "diagnostics/render/DragTest.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/resources/TypeRegistry.h"

namespace {

// Frames the radial fill test's quad of the diagnostics scene.
constexpr float kOrthographicSize = 5.0f;
const engine::Color kBackground{0.984f, 0.969f, 0.949f, 1.0f};

}  // namespace

void DragTest::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<DragTest>("DragTest")
        .Field("touchModifier", &DragTest::touchModifier);
}

void DragTest::Awake() {
    engine::Camera* own = GetObject()->GetComponent<engine::Camera>();
    if (!own) {
        own = &GetObject()->AddComponent<engine::Camera>();
        // The size and background apply only to a camera added here; one already on the object
        // keeps its own settings.
        own->SetOrthographicSize(kOrthographicSize);
        own->SetBackgroundColor(kBackground);
    }
    camera = engine::Handle<engine::Camera>(own);
}

void DragTest::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input || input->TouchCount() < 1) return;
    const engine::Touch& touch = input->GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        // The translation is not reset, so a new drag goes on from the sum the last one left.
        isSwipe = true;
        startPos = touch.position;
        startTime = engine::Time::RealtimeSinceStartup();
    } else if (touch.phase == engine::TouchPhase::Moved) {
        const float frame = engine::Time::DeltaTime();
        // Subtracting moves the camera against the finger. With a delta of 10, a touchModifier of
        // 1 and a frame of 0.02 s, the sum changes by 0.2, so two such frames move the camera by
        // 0.2 and then 0.4.
        translate.x -= touch.deltaPosition.x / touchModifier * frame;
        translate.y -= touch.deltaPosition.y / touchModifier * frame;
        if (engine::Camera* live = camera.Get()) {
            engine::Transform& transform = live->GetObject()->GetTransform();
            transform.SetPosition(transform.Position() + translate);
        }
    }
}
