/*
 * Turns one-finger touches into camera movement in two steps per frame. InputStep, run from
 * Update, only records touch points and flags; PlaceStep, run from LateUpdate, works out the
 * position from them, clamps it and moves the transform. The drag rests on an anchor (first touch
 * point plus offset to the camera), so whatever else moves the camera, such as a pinch or the
 * eased move, has to renew that anchor or the camera jumps back. The zoom state is read from
 * CameraZoomComponent's static members, and InitCameraDrag must supply the starting size before
 * the clamps mean anything.
 */
#include "paint/camera/CameraDrag.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "paint/camera/CameraZoomComponent.h"

#include <algorithm>
#include <cmath>

void CameraDrag::Awake() {
    if (!targetCamera && GetObject()) targetCamera = GetObject()->GetComponent<engine::Camera>();
    touchBegan = false;
    isCameraDraging = false;
    CanDrag = true;
    // The configured speed is kept as the base value, because Release and the two-finger case
    // overwrite speed and DragStart restores it from here.
    maxSpeed = speed;
}

void CameraDrag::InitCameraDrag(float orthSize) {
    initialOrthographicSize = orthSize;
    if (GetTransform()) initLocalPos = GetTransform()->LocalPosition();
    engine::Log::Info("InitCameraDrag done.");
}

// Only sets the target; PlaceStep makes the move. The starting local position is subtracted and
// its z kept: with a start of (0, -1, -10), a pos of (3, 2) gives the target (3, 3, -10). A second
// call before arrival replaces both the target and the pending action.
void CameraDrag::TranslateToPos(engine::Vector3 pos, std::function<void()> compAct) {
    helpTargetCamPos = {pos.x - initLocalPos.x, pos.y - initLocalPos.y, initLocalPos.z};
    complateAct = std::move(compAct);
    doingHelp = true;
}

bool CameraDrag::isMoving() const {
    return (speed < maxSpeed && isCameraDraging) || (touchBegan && isCameraDraging) || doingHelp ||
           (isReleased && speed > 0.01f);
}

void CameraDrag::ResetCameraPos() {
    if (!GetTransform()) return;
    GetTransform()->SetLocalPosition({0.0f, -1.0f, GetTransform()->LocalPosition().z});
}

// The camera's own position is left out on purpose: if it counted, each camera move would shift
// the finger's point and feed back into the drag. With an 800 by 1000 pixel view and orthographic
// size 5, a pixel is 0.01 units, so a touch at (500, 700) becomes (1, 2). Without a camera the raw
// pixels come back.
engine::Vector3 CameraDrag::TouchPoint(engine::Vector2 screen) const {
    if (!targetCamera) return {screen.x, screen.y, 0.0f};
    const float width = static_cast<float>(targetCamera->PixelWidth());
    const float height = static_cast<float>(targetCamera->PixelHeight());
    const float unitsPerPixel = targetCamera->OrthographicSize() * 2.0f / std::max(height, 1.0f);
    return {(screen.x - width * 0.5f) * unitsPerPixel, (screen.y - height * 0.5f) * unitsPerPixel, 0.0f};
}

// Half the difference between the two covered strips, turned into world units. At height 1000,
// size 5, a palette border at 200 and a top bar edge at 900, the strips are 200 and 100 pixels, so
// the band's centre lies 50 pixels, or 0.5 units, above the camera's centre. An unknown top bar
// (0) counts as covering nothing.
float CameraDrag::BandCentreOffset(float orthographicSize) const {
    if (!targetCamera) return 0.0f;
    const float height = static_cast<float>(targetCamera->PixelHeight());
    if (height <= 0.0f) return 0.0f;
    const float bottom = std::clamp(disableRectHeight, 0.0f, height);
    const float top = topBarScreenY > 0.0f ? height - std::clamp(topBarScreenY, 0.0f, height) : 0.0f;
    return (bottom - top) * 0.5f * (2.0f * orthographicSize / height);
}

namespace {

// The zoom's range [-bound, bound] narrowed to the picture's range; a disjoint pair gives the end
// of the zoom's range nearest the picture's.
engine::Vector2 Narrowed(float bound, float low, float high) {
    const float lo = std::max(-bound, low);
    const float hi = std::min(bound, high);
    if (lo <= hi) return {lo, hi};
    // For a bound of 2, a picture range of [3, 5] gives {2, 2} and one of [-6, -4] gives {-2, -2}.
    // The result is always ordered, which std::clamp in PlaceStep needs.
    const float end = high < -bound ? -bound : bound;
    return {end, end};
}

}  // namespace

void CameraDrag::ComputeClamps(float orthographicSize) {
    // At the initial size the difference is 0, so both ranges shrink to 0 and the camera is held
    // there. With an initial size of 8, a present size of 4 and a scale of 1.5, h is 6; at aspect
    // 0.5 that allows y within ±6 and x within ±3.
    difference = (initialOrthographicSize - CameraZoomComponent::currentOrthographicSize) * clampSizeScale;
    const float h = std::abs(difference);
    const float aspect = targetCamera ? targetCamera->Aspect() : 1.0f;
    xClamp = {-h * aspect, h * aspect};
    yClamp = {-h, h};
    if (pictureHalfSize.x <= 0.0f || pictureHalfSize.y <= 0.0f || !targetCamera) return;
    const float height = static_cast<float>(targetCamera->PixelHeight());
    if (height <= 0.0f) return;
    const float unitsPerPixel = 2.0f * orthographicSize / height;
    const float bottom = std::clamp(disableRectHeight, 0.0f, height);
    const float top = topBarScreenY > 0.0f ? height - std::clamp(topBarScreenY, 0.0f, height) : 0.0f;
    // Half the uncovered height in world units: at size 5 with strips of 200 and 100 out of 1000
    // pixels, 5 - 150 * 0.01 = 3.5. The floor of 0 covers strips that together hide the whole
    // view.
    const float bandHalfHeight = std::max(orthographicSize - (bottom + top) * 0.5f * unitsPerPixel, 0.0f);
    const float bandOffset = BandCentreOffset(orthographicSize);
    const float viewHalfWidth = orthographicSize * aspect;
    const bool zoomedOut = orthographicSize > initialOrthographicSize;
    // Zoomed in, the band's centre may reach the picture's edges; zoomed out, the picture must
    // stay inside the band.
    const float reachX = zoomedOut ? std::abs(viewHalfWidth - pictureHalfSize.x) : pictureHalfSize.x;
    const float reachY = zoomedOut ? std::abs(bandHalfHeight - pictureHalfSize.y) : pictureHalfSize.y;
    const float centreX = pictureCentre.x;
    // The band's centre sits bandOffset above the camera, so the camera must stand that much lower
    // to bring the picture's centre into the middle of the band.
    const float centreY = pictureCentre.y - bandOffset;
    xClamp = Narrowed(xClamp.y, centreX - reachX, centreX + reachX);
    yClamp = Narrowed(yClamp.y, centreY - reachY, centreY + reachY);
}

// The three pointer handlers only log; the drag itself is driven by InputStep reading the touches
// directly.
void CameraDrag::OnBeginDrag(const engine::PointerEventData& /*eventData*/) {
    engine::Log::Info("OnBeginDrag");
}
void CameraDrag::OnEndDrag(const engine::PointerEventData& /*eventData*/) { engine::Log::Info("OnEndDrag"); }
void CameraDrag::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
    engine::Log::Info("OnPointerClick");
}

void CameraDrag::InputStep() {
    // 0 means not known yet, so the service is asked each frame until it gives a value, which is
    // then kept.
    if (disableRectHeight == 0.0f || topBarScreenY == 0.0f) {
        if (const auto* border = engine::FindService<PaletteStripBorder>()) {
            if (disableRectHeight == 0.0f)
                if (const std::optional<float> y = border->BorderScreenY()) disableRectHeight = *y;
            if (topBarScreenY == 0.0f)
                if (const std::optional<float> y = border->TopBarScreenY()) topBarScreenY = *y;
        }
    }
    const engine::Input* input = engine::Input::Current();
    if (!input || input->TouchCount() != 1 || CameraZoomComponent::IsCameraZooming()) return;
    const engine::Touch& touch = input->GetTouch(0);
    const engine::Vector3 point = TouchPoint(touch.position);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            if (touch.position.y > disableRectHeight) {
                isTouchStartInPalette = false;
                DragStart(point);
            } else {
                isTouchStartInPalette = true;
            }
            break;
        case engine::TouchPhase::Moved:
            if (isTouchStartInPalette) break;
            // A pinch has moved the camera since the last anchor, so the finger that remains
            // starts a fresh drag here; carrying on with DragMove would make the camera jump.
            if (CameraZoomComponent::zoomStartedBefore) {
                CameraZoomComponent::zoomStartedBefore = false;
                DragStart(point);
            } else {
                DragMove(point);
            }
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            if (isTouchStartInPalette) {
                isTouchStartInPalette = false;
            } else if (!CameraZoomComponent::zoomStartedBefore && touchBegan) {
                Release();
            }
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}

// Clearing isReleased lets a new touch catch a camera that is still gliding.
void CameraDrag::DragStart(engine::Vector3 point) {
    if (!CanDrag || !GetTransform()) return;
    touchBegan = true;
    isReleased = false;
    speed = maxSpeed;
    targetCameraPosition = GetTransform()->Position();
    currentTouchPosition = previousTouchPosition = firstTouchPosition = point;
    offset = point - targetCameraPosition;
}

void CameraDrag::DragMove(engine::Vector3 point) {
    if (!CanDrag) return;
    previousTouchPosition = currentTouchPosition;
    currentTouchPosition = point;
    isCameraDraging = (currentTouchPosition - previousTouchPosition).Length() > kDragThreshold;
}

void CameraDrag::Release() {
    if (!CanDrag) return;
    // The last finger step sets the flick: with maxSpeed 10, a step of 0.2 gives speed 4, and the
    // direction is a unit vector pointing the other way, since the camera moves against the
    // finger. Steps up to kDragThreshold give no glide.
    dragDir = currentTouchPosition - previousTouchPosition;
    dragDir.z = 0.0f;
    const float length = dragDir.Length();
    if (length > kDragThreshold) {
        speed = maxSpeed * length * 2.0f;
        dragDir = dragDir * (-1.0f / length);
        isReleased = true;
    }
    // Carries the finger one more step of the same size, so points 1.0 and 1.2 end at 1.4. This
    // shows in energy-saving mode, where PlaceStep goes on placing the camera from the touch
    // points after release.
    currentTouchPosition += currentTouchPosition - previousTouchPosition;
    isCameraDraging = false;
    touchBegan = false;
    isTouchStartInPalette = false;
}

void CameraDrag::PlaceStep() {
    engine::Transform* transform = GetTransform();
    if (!transform) return;
    const engine::Vector3 position = transform->Position();
    const engine::Input* input = engine::Input::Current();
    // While two fingers are down the zoom component places the camera. Anchoring at the camera's
    // position with a zero offset makes the mirror position equal that place, and speed 0 stops a
    // glide. The eased move takes precedence over this.
    if (!doingHelp && input && input->ActiveTouchCount() > 1) {
        speed = 0.0f;
        firstTouchPosition = currentTouchPosition = position;
        offset = {};
        return;
    }
    ComputeClamps(CameraZoomComponent::currentOrthographicSize);
    if (doingHelp) {
        if (engine::Vector3::Distance(position, helpTargetCamPos) > 0.01f) {
            // Covers a share of the remaining distance, about 5.6% per frame with maxSpeed 10 at
            // 60 frames a second, so the move slows as it nears its target. The clamps don't apply
            // until the move has ended.
            transform->SetPosition(engine::Vector3::Lerp(position, helpTargetCamPos,
                                                         maxSpeed / 3.0f * engine::Time::DeltaTime()));
            return;
        }
        currentTouchPosition = previousTouchPosition = firstTouchPosition = position;
        offset = {};
        doingHelp = false;
        if (complateAct) complateAct();
        return;
    }
    targetCameraPosition = position;
    xDistance = currentTouchPosition.x - firstTouchPosition.x;
    yDistance = currentTouchPosition.y - firstTouchPosition.y;
    // This works out as the camera's position at the anchor minus the finger's travel. With the
    // camera at 2 and the first touch at 1, offset is -1; a finger at 1.5 gives 1 - (-1 + 0.5) =
    // 1.5.
    xMirrorPosition = firstTouchPosition.x - (offset.x + xDistance);
    yMirrorPosition = firstTouchPosition.y - (offset.y + yDistance);
    if (UseSaveEnergeMode()) {
        targetCameraPosition.x = xMirrorPosition;
        targetCameraPosition.y = yMirrorPosition;
    } else if (isReleased && speed > 0.01f) {
        // The decay is per frame, not per second: a glide starting at speed 4 falls below 0.01
        // after 57 frames, whatever their length.
        speed *= kInertiaDecay;
        targetCameraPosition += dragDir * (speed * engine::Time::SmoothDeltaTime() * 1.2f);
    } else if (touchBegan) {
        targetCameraPosition.x = xMirrorPosition;
        targetCameraPosition.y = yMirrorPosition;
    }
    targetCameraPosition.x = std::clamp(targetCameraPosition.x, xClamp.x, xClamp.y);
    targetCameraPosition.y = std::clamp(targetCameraPosition.y, yClamp.x, yClamp.y);
    // At a wall the drag re-anchors, so moving back responds at once.
    if (targetCameraPosition.x == xClamp.x || targetCameraPosition.x == xClamp.y) {
        firstTouchPosition.x = currentTouchPosition.x;
        offset.x = currentTouchPosition.x - targetCameraPosition.x;
    }
    if (targetCameraPosition.y == yClamp.x || targetCameraPosition.y == yClamp.y) {
        firstTouchPosition.y = currentTouchPosition.y;
        offset.y = currentTouchPosition.y - targetCameraPosition.y;
    }
    transform->SetPosition(targetCameraPosition);
}
