/*
 * Turns touches, the wheel, the mouse and held buttons into a camera's orthographic size and
 * position. The eased zoom works in two stages: Update moves a class-wide target size, then
 * LateUpdate clamps that target and brings the camera part of the way to it. InitData has to run
 * first, as it sets the scope and switches Update on. The other controls write the camera directly
 * and compare world points between frames or events. Since a camera move changes the world point
 * under a finger, the pans that store the last point take it again after moving.
 */
#include "paint/camera/LegacyCameraComponents.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "paint/canvas/CardMaskController.h"

#include <algorithm>

FingerGestureController& FingerGestureController::GetInstance() {
    static FingerGestureController instance;
    return instance;
}

// ---- CameraZoom ------------------------------------------------------------------------------

void CameraZoom::InitData() {
    if (targetSprite) cmc = targetSprite->GetComponent<CardMaskController>();
    isRunning = true;
    zoomInPress = zoomOutPress = zoomStartedBefore = isCameraZooming = false;
    // Target, reset size and camera start out equal, so LateUpdate has nothing to ease until some
    // input moves the target.
    currentOrthographicSize = initialOrthographicSize = ColorSpaceConstant::cameraMaxSize;
    if (targetCamera) targetCamera->SetOrthographicSize(currentOrthographicSize);
    cameraScope = {ColorSpaceConstant::cameraMinSize, ColorSpaceConstant::cameraMaxSize};
}

void CameraZoom::ZoomIn(float value) {
    // A smaller orthographic size shows less of the scene, so zooming in subtracts. A value of 500
    // held for one second takes 0.007 * 500 = 3.5 off the target; the scope is applied later, in
    // LateUpdate.
    currentOrthographicSize -= factor * value * engine::Time::DeltaTime();
}
void CameraZoom::ZoomOut(float value) {
    currentOrthographicSize += factor * value * engine::Time::DeltaTime();
}

void CameraZoom::Update() {
    if (!isRunning) return;
    const engine::Input* input = engine::Input::Current();
    if (!input) return;
    if (input->ActiveTouchCount() < 2) {
        // Cleared so that the next pinch takes a fresh starting distance instead of comparing with
        // the last one.
        twoTouchesOrMoreDetected = false;
        isCameraZooming = false;
    } else {
        zoomStartedBefore = isCameraZooming = true;
        currentDistance = engine::Vector2::Distance(input->GetTouch(0).position, input->GetTouch(1).position);
        // On a pinch's first frame the distance is compared with itself, so the offset is 0 and
        // the second finger's landing causes no jump.
        if (!twoTouchesOrMoreDetected) initialDistance = currentDistance;
        twoTouchesOrMoreDetected = true;
        offset = initialDistance - currentDistance;
        if (offset != 0.0f) {
            // Closing fingers give a positive offset and a larger size: from 300 to 250 adds 50 *
            // 0.007 = 0.35.
            currentOrthographicSize += offset * factor;
            initialDistance = currentDistance;
        }
    }
    if (!enableWheelZoom) return;
    const float wheel = input->MouseScrollDelta().y;
    // Only the wheel's sign counts. The target moves at 0.007 * 1200 = 8.4 a second, so a frame of
    // 0.02 seconds changes it by 0.168.
    if (wheel > 0.0f) currentOrthographicSize -= factor * 1200.0f * engine::Time::DeltaTime();
    if (wheel < 0.0f) currentOrthographicSize += factor * 1200.0f * engine::Time::DeltaTime();
}

void CameraZoom::LateUpdate() {
    if (!targetCamera) return;
    // The target itself is clamped, so input past a limit does not pile up and have to be undone.
    // std::clamp needs cameraScope.x to be no larger than cameraScope.y.
    currentOrthographicSize = std::clamp(currentOrthographicSize, cameraScope.x, cameraScope.y);
    // The camera covers a share of the remaining distance: speed 10 and 0.016 seconds give 0.16.
    // Clamp01 stops a long frame from overshooting, as 0.2 seconds would give 2.
    targetCamera->SetOrthographicSize(engine::Lerp(targetCamera->OrthographicSize(), currentOrthographicSize,
                                                   engine::Clamp01(speed * engine::Time::SmoothDeltaTime())));
    // A held button moves the target after the clamp, so its step is clamped in the next
    // LateUpdate before it reaches the camera. Zooming in wins when both are held.
    if (zoomInPress)
        currentOrthographicSize -= factor * 500.0f * engine::Time::DeltaTime();
    else if (zoomOutPress)
        currentOrthographicSize += factor * 500.0f * engine::Time::DeltaTime();
}

// ---- CameraHandler ---------------------------------------------------------------------------

engine::Vector2 CameraHandler::WorldOf(engine::Vector2 screen) const {
    const auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).XY() : screen;
}

void CameraHandler::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !cameraObject) return;
    const int fingers = input->ActiveTouchCount();
    // The flag stays set until all fingers are up, so lifting one finger of a pinch does not turn
    // the rest of the gesture into a pan.
    if (fingers == 0) isZooming = false;
    if (fingers == 1 && !isZooming) {
        const engine::Touch& touch = input->GetTouch(0);
        const engine::Vector2 point = WorldOf(touch.position);
        if (touch.phase == engine::TouchPhase::Moved) {
            const engine::Vector2 move = point - StartPosition;
            cameraObject->GetTransform().SetPosition(cameraObject->GetTransform().Position() -
                                                     engine::Vector3{move.x, move.y, 0.0f});
        }
        // Taken again from the moved camera; keeping the earlier point would count the camera's
        // own shift as finger movement in the next frame.
        StartPosition = WorldOf(touch.position);
    } else if (fingers >= 2) {
        const engine::Touch& second = input->GetTouch(1);
        const engine::Vector2 first = WorldOf(input->GetTouch(0).position);
        if (second.phase == engine::TouchPhase::Moved) {
            isZooming = true;
            DragNewPosition = WorldOf(second.position);
            auto* camera = cameraObject->GetComponent<engine::Camera>();
            const float step = (DragNewPosition - DragStartPosition).Length();
            const float distance = engine::Vector2::Distance(Finger0Position, DragNewPosition);
            // The second finger's world travel sets the amount and the gap sets the direction: a
            // travel of 0.5 while the gap falls from 4 to 3.6 adds 0.5 to the size.
            if (camera)
                camera->SetOrthographicSize(camera->OrthographicSize() +
                                            (distance < DistanceBetweenFingers ? step : -step));
            DistanceBetweenFingers = distance;
        }
        DragStartPosition = WorldOf(second.position);
        Finger0Position = first;
    }
}

// ---- CameraMovement --------------------------------------------------------------------------

engine::Vector3 CameraMovement::SurfacePoint(engine::Vector2 screen) const {
    if (!mainCamera) return {screen.x, screen.y, 0.0f};
    engine::Vector3 point = mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // With z fixed at 0, differences between two surface points never change the camera's depth.
    point.z = 0.0f;
    return point;
}

void CameraMovement::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !mainCamera) return;
    engine::Transform& camera = *mainCamera->GetTransform();
    const float wheel = input->MouseScrollDelta().y;
    if (wheel != 0.0f) {
        // The surface point under the pointer stays where it is.
        const engine::Vector3 before = SurfacePoint(input->MousePosition());
        // A positive wheel zooms in, and the limits hold the result: size 6 with wheel 3 would be
        // 3 and becomes 5.
        mainCamera->SetOrthographicSize(std::clamp(mainCamera->OrthographicSize() - wheel, 5.0f, 80.0f));
        const engine::Vector3 after = SurfacePoint(input->MousePosition());
        camera.SetPosition(camera.Position() + (before - after));
    }
    if (input->GetMouseButtonDown(engine::MouseButton::Left))
        MouseDownPosition = SurfacePoint(input->MousePosition());
    if (input->GetMouseButton(engine::MouseButton::Left)) {
        // The grabbed point is not refreshed during the drag: moving the camera by the difference
        // brings that same point back under the pointer.
        const engine::Vector3 move = SurfacePoint(input->MousePosition()) - MouseDownPosition;
        camera.SetPosition(camera.Position() - engine::Vector3{move.x, move.y, 0.0f});
    }
}

// ---- DragComponent ---------------------------------------------------------------------------

engine::Vector3 DragComponent::WorldOf(engine::Vector2 screen) const {
    const engine::Camera* camera = targetCamera;
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f})
                  : engine::Vector3{screen.x, screen.y, 0.0f};
}

bool DragComponent::DragLimitCheck() {
    const engine::Input* input = engine::Input::Current();
    return input && (input->ActiveTouchCount() == 1 || input->TouchCount() == 0);
}

void DragComponent::OnBeginDrag(const engine::PointerEventData& eventData) {
    FingerGestureController& gestures = FingerGestureController::GetInstance();
    gestures.SetGestureFlag(EGestureType::Drag);
    // The drag flag is class-wide, so a second drag cannot begin while one is under way.
    // enterBegin marks the component whose drag was accepted.
    if (!DragLimitCheck() || gestures.GetDragState()) return;
    gestures.SetDragState(true);
    enterBegin = true;
    fingerID = eventData.pointerId;
    const engine::Vector3 world = WorldOf(eventData.position);
    offset = (GetTransform() ? GetTransform()->Position() : engine::Vector3{}) - world;
    underInertia = false;
    prePostion = world;
}

void DragComponent::OnDrag(const engine::PointerEventData& eventData) {
    FingerGestureController& gestures = FingerGestureController::GetInstance();
    if (!enterBegin || gestures.GetPinchState() || eventData.pointerId != fingerID || !DragLimitCheck())
        return;
    const engine::Vector3 world = WorldOf(eventData.position);
    // This is the world distance since the last event, not a rate per second.
    velocity = world - prePostion;
    if (targetCamera && targetCamera->GetTransform())
        targetCamera->GetTransform()->SetPosition(targetCamera->GetTransform()->Position() - velocity);
    // The camera moved under the pointer: its world point is taken again from the moved camera.
    prePostion = WorldOf(eventData.position);
}

void DragComponent::OnEndDrag(const engine::PointerEventData& eventData) {
    FingerGestureController& gestures = FingerGestureController::GetInstance();
    if (eventData.pointerId != fingerID || gestures.GetPinchState()) return;
    gestures.SetDragState(false);
    enterBegin = false;
    velocityStep = {velocity.x / SmoothTime, velocity.y / SmoothTime, 0.0f};
    underInertia = velocity.x != 0.0f || velocity.y != 0.0f;
}

void DragComponent::OnPointerDown(const engine::PointerEventData& /*eventData*/) { underInertia = false; }
