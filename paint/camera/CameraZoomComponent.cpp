/*
 * Controls the painting camera's orthographic size, where a smaller size means a closer view.
 * currentOrthographicSize is the wanted size and the camera's own size is what shows; pinches and
 * the zoom methods change the first, and Step brings the second to it. InitCamerScope must run
 * first, as it sets the limits and the isRunning flag without which Step does nothing. CameraDrag
 * reads the static size and zoom flags to set its clamps and to keep out of a pinch.
 */
#include "paint/camera/CameraZoomComponent.h"

#include "core/PlayerPrefHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

void CameraZoomComponent::Awake() {
    if (!targetCamera && GetObject()) targetCamera = GetObject()->GetComponent<engine::Camera>();
    ResetCamSize();
}

void CameraZoomComponent::OnEnable() {
    if (!targetCamera && GetObject()) targetCamera = GetObject()->GetComponent<engine::Camera>();
}

void CameraZoomComponent::ResetCamSize() {
    if (!targetCamera) return;
    // Makes 100 screen pixels one world unit: a height of 1920 gives 19.2 units, and the
    // orthographic size is half of that, 9.6.
    targetCamera->SetOrthographicSize(static_cast<float>(targetCamera->PixelHeight()) / 100.0f * 0.5f);
}

void CameraZoomComponent::InitCamerScope(IntPoint pictureSize, float orthSize) {
    const int side = std::max(pictureSize.x, pictureSize.y);
    float ratio = kRatioOther;
    if (side == 1536)
        ratio = kRatio1536;
    else if (side == 1024)
        ratio = kRatio1024;
    else if (side == 512)
        ratio = kRatio512;
    TargetScaleScope.y = ratio;
    enableInput = true;
    isRunning = true;
    zoomStartedBefore = false;
    isCameraZooming = false;
    currentOrthographicSize = initialOrthographicSize = orthSize;
    // x is the closest view and y the widest, and LerpToSize needs x to be no greater than y. With
    // orthSize 8 and a TargetScaleScope of (0.8, 4), the range is 2 to 10 and zoomLength is 8.
    cameraScope = {orthSize / TargetScaleScope.y, orthSize / TargetScaleScope.x};
    m_maxScaleRatio =
        std::ceil(std::abs(currentOrthographicSize - std::min(cameraScope.y, cameraScope.x))) - 1.0f;
    zoomLength = std::abs(cameraScope.x - cameraScope.y);
    engine::Log::Info("InitCamerScope done");
    if (GetTransform()) camCachePos = GetTransform()->Position();
}

// This check also writes: IsFirstEnterGame returns a count, and each call that finds it at 1 or
// below raises it by one and lets the zoom play. Starting from 0, two calls zoom regardless, and
// from the third on the AutoScale setting decides.
bool CameraZoomComponent::CancelFirstZoom() const {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const int entries = prefs.IsFirstEnterGame();
    if (entries > 1) return !prefs.AutoScale();
    prefs.SetIsFirstEnterGame(entries + 1);
    return false;
}

void CameraZoomComponent::FirstZoom() {
    if (CancelFirstZoom()) return;
    // Moves in by half the range, so 8 with a zoomLength of 8 becomes 4; LerpToSize clamps the
    // result on the next Step.
    currentOrthographicSize -= zoomLength * 0.5f;
    useSmooth = true;
}

void CameraZoomComponent::ZoomToMaxSize() {
    currentOrthographicSize = cameraScope.x;
    useSmooth = true;
}

// Sets up both the smooth and the timed zoom to the same size. Whichever finishes first runs the
// action, and RunCompleteAction clears it so the other can't run it again. Pinches are ignored
// until enableInput is set again, as InitCamerScope does.
void CameraZoomComponent::ZoomToInitialSize(std::function<void()> comAct) {
    currentOrthographicSize = initialOrthographicSize;
    completeOneTimeAct = std::move(comAct);
    useSmooth = true;
    enableInput = false;
    startSize = targetCamera ? targetCamera->OrthographicSize() : initialOrthographicSize;
    targetSize = initialOrthographicSize;
    currentTime = 0.0f;
    moving = true;
}

// value acts as a rate per second, since it is scaled by the frame time; the limits are applied
// later, in LerpToSize.
void CameraZoomComponent::ZoomIn(float value) {
    currentOrthographicSize -= factor * value * engine::Time::DeltaTime();
}

void CameraZoomComponent::ZoomOut(float value) {
    currentOrthographicSize += factor * value * engine::Time::DeltaTime();
}

// The order matters: a pinch sets the wanted size, LerpToSize clamps and applies it, and a running
// timed zoom writes last, so its size is the one that stands for the frame.
void CameraZoomComponent::Step() {
    if (!isRunning || !targetCamera) return;
    OnScreenTouches();
    LerpToSize();
    LerpToSizeByTime();
}

void CameraZoomComponent::OnScreenTouches() {
    if (!enableInput) return;
    const engine::Input* input = engine::Input::Current();
    if (!input || input->ActiveTouchCount() < 2) {
        // zoomStartedBefore is left set, as it tells CameraDrag to re-anchor when one finger goes
        // on moving.
        isCameraZooming = false;
        return;
    }
    zoomStartedBefore = true;
    isCameraZooming = true;
    useSmooth = false;
    const engine::Touch& t0 = input->GetTouch(0);
    const engine::Touch& t1 = input->GetTouch(1);
    const float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Length();
    const float present = (t0.position - t1.position).Length();
    // Pixels of world per screen pixel, before this frame's size change.
    const float screenHeight = static_cast<float>(targetCamera->PixelHeight());
    const float unitsPerPixel = targetCamera->OrthographicSize() / (screenHeight * 0.5f);
    // Fingers moving apart shrink the size, and the step scales with the present size so a close
    // view zooms more gently. With speed 1 and a spread from 200 to 220 pixels, the change is -0.2
    // at the initial size and -0.1 at half of it.
    const float s = currentOrthographicSize;
    if (initialOrthographicSize > 0.0f)
        currentOrthographicSize = s + (previous - present) * speed / 100.0f * (s / initialOrthographicSize);
    const engine::Vector2 centre{static_cast<float>(targetCamera->PixelWidth() / 2),
                                 static_cast<float>(targetCamera->PixelHeight() / 2)};
    const engine::Vector2 m = (t0.position + t1.position) * 0.5f - centre;
    engine::Transform* transform = GetTransform();
    const engine::Vector3 position = transform->Position();
    if (t0.phase == engine::TouchPhase::Began || t1.phase == engine::TouchPhase::Began) {
        initialMidpoint = m;
        // The world point under the fingers' midpoint, taken when a finger lands. Later frames
        // place the camera so this point stays under the midpoint: with the camera at (1, 1), a
        // midpoint of (100, 0) and 0.01 units per pixel, it is (2, 1), and a midpoint moved to
        // (150, 0) puts the camera at (0.5, 1).
        initialSceenMidPoint = position.XY() + m * unitsPerPixel;
    }
    midpoint = m;
    const engine::Vector2 placed = initialSceenMidPoint - m * unitsPerPixel;
    camCachePos = {placed.x, placed.y, position.z};
    transform->SetPosition(camCachePos);
}

void CameraZoomComponent::LerpToSize() {
    currentOrthographicSize = std::clamp(currentOrthographicSize, cameraScope.x, cameraScope.y);
    if (!useSmooth) {
        targetCamera->SetOrthographicSize(currentOrthographicSize);
        return;
    }
    // Limited to 1 so a long frame lands on the wanted size instead of overshooting it.
    const float t = engine::Clamp01(speed * engine::Time::SmoothDeltaTime() * 3.0f);
    const float size = engine::Lerp(targetCamera->OrthographicSize(), currentOrthographicSize, t);
    targetCamera->SetOrthographicSize(size);
    if (std::abs(size - currentOrthographicSize) < 0.01f) {
        useSmooth = false;
        RunCompleteAction();
    }
}

void CameraZoomComponent::LerpToSizeByTime() {
    if (!moving) return;
    if (currentTime <= kZoomToInitialSizeTime) {
        currentTime += engine::Time::DeltaTime();
        targetCamera->SetOrthographicSize(
            engine::Lerp(startSize, targetSize, std::min(currentTime / kZoomToInitialSizeTime, 1.0f)));
        return;
    }
    // Reached on the Step after the time has run out; writing targetSize here ends the zoom on the
    // exact value before the action runs.
    targetCamera->SetOrthographicSize(targetSize);
    moving = false;
    currentTime = 0.0f;
    RunCompleteAction();
}

void CameraZoomComponent::RunCompleteAction() {
    // Cleared before it runs, so an action that starts another zoom keeps its own.
    std::function<void()> action = std::move(completeOneTimeAct);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    completeOneTimeAct = nullptr;
    if (action) action();
}
