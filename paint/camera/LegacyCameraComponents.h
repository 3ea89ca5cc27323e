/*
 * Declares camera controls that are driven by the engine's frame and pointer callbacks, and the
 * gesture flags that a drag consults. CameraZoom keeps its target size, run switch and button
 * states static, so its instances steer one common zoom, while pinch distances belong to each
 * instance. The pan and drag components keep their positions per object. The static values of the
 * zoom and the gestures go back to their starting values through process reset hooks. Camera and
 * object pointers are plain, start as null and are not owned here.
 */
#pragma once
// Earlier camera controls, kept beside the painting camera: no game code creates them; a scene
// object may carry them. CameraZoom is the older pinch, wheel and button zoom; CameraHandler a
// one-finger pan and two-finger zoom of a camera object; CameraMovement a wheel zoom and mouse drag
// over the z = 0 plane; DragComponent a pointer-event drag coordinated through the global gesture
// flags of FingerGestureController.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"

class CardMaskController;

namespace engine {
class Camera;
}

// Stored by SetGestureFlag as the current kind of gesture. It is separate from the three bool
// flags: setting one does not change the other.
enum class EGestureType { Click = 0, Drag = 1, Pinch = 2, None = 3 };

// All state is static, so the object from GetInstance holds no data of its own. The flags are not
// exclusive: SetDragState leaves a running pinch as it is, which is why a drag has to test both.
class FingerGestureController {
public:
    static FingerGestureController& GetInstance();

    static inline EGestureType CurrentGestureType = EGestureType::Drag;
    static inline bool isDraging = false;
    static inline bool isPinching = false;
    static inline bool isClicking = false;

    void SetDragState(bool dragging) { isDraging = dragging; }
    // A pinch takes the drag away.
    void SetPinchState(bool pinching) {
        isPinching = pinching;
        // Ending a pinch does not bring the drag back; a new drag has to begin.
        if (pinching) isDraging = false;
    }
    void SetClickState(bool clicking) { isClicking = clicking; }
    void SetGestureFlag(EGestureType type) { CurrentGestureType = type; }
    [[nodiscard]] bool GetDragState() const { return isDraging; }
    [[nodiscard]] bool GetPinchState() const { return isPinching; }
    [[nodiscard]] bool GetClickState() const { return isClicking; }
    [[nodiscard]] EGestureType GetGestureFlag() const { return CurrentGestureType; }

private:
    // Registered during static initialisation. The values set here must stay equal to the
    // initialisers above, or a reset would leave a different state from a fresh start.
    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        CurrentGestureType = EGestureType::Drag;
        isDraging = isPinching = isClicking = false;
    });
};

// Update does nothing until InitData sets isRunning. LateUpdate depends only on targetCamera, so
// easing and held buttons work apart from that switch.
class CameraZoom : public engine::Component {
public:
    engine::Object* targetSprite = nullptr;
    CardMaskController* cmc = nullptr;
    engine::Camera* targetCamera = nullptr;
    // Limits of the orthographic size: x is the closest zoom, y the widest view. x must not exceed
    // y, as both go to std::clamp.
    engine::Vector2 cameraScope{2.0f, 5.0f};
    float speed = 10.0f;
    bool twoTouchesOrMoreDetected = false;
    bool enableWheelZoom = true;
    float currentDistance = 0.0f;
    // The distance of the previous pinch frame, not of the pinch's start, because Update
    // overwrites it after each change.
    float initialDistance = 0.0f;
    float offset = 0.0f;

    static inline bool zoomStartedBefore = false;
    static inline bool isCameraZooming = false;
    static inline bool isRunning = false;
    // The size the camera is easing towards; the camera's own size lags behind it.
    static inline float currentOrthographicSize = 9.0f;
    static inline bool zoomInPress = false;
    static inline bool zoomOutPress = false;
    static inline float initialOrthographicSize = 9.0f;
    // Size change per unit of finger distance, so 100 units of pinch make 0.7. The timed steps of
    // the wheel and the buttons are scaled by it too.
    static constexpr float factor = 0.007f;

    void InitData();
    void ZoomIn(float value);
    void ZoomOut(float value);
    // Moves only the target; LateUpdate then eases the camera there.
    void ResetZoom() { currentOrthographicSize = initialOrthographicSize; }
    void OnZoomInPress() { zoomInPress = true; }
    void OnZoomOutPress() { zoomOutPress = true; }
    // Each release ends its own press.
    void OnZoomInPressRelease() { zoomInPress = false; }
    void OnZoomOutPressRelease() { zoomOutPress = false; }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        zoomStartedBefore = isCameraZooming = isRunning = zoomInPress = zoomOutPress = false;
        currentOrthographicSize = initialOrthographicSize = 9.0f;
    });
};

class CameraHandler : public engine::Component {
public:
    engine::Object* cameraObject = nullptr;
    // The single finger's world point at the end of the last frame, from which the next pan step
    // is measured.
    engine::Vector2 StartPosition;
    engine::Vector2 DragStartPosition;
    engine::Vector2 DragNewPosition;
    engine::Vector2 Finger0Position;
    float DistanceBetweenFingers = 0.0f;
    bool isZooming = false;

protected:
    void Update() override;

private:
    [[nodiscard]] engine::Vector2 WorldOf(engine::Vector2 screen) const;
};

class CameraMovement : public engine::Component {
public:
    // The surface point grabbed when the left button went down; it stays fixed for the whole drag.
    engine::Vector3 MouseDownPosition;
    engine::Camera* mainCamera = nullptr;

protected:
    void Update() override;

private:
    [[nodiscard]] engine::Vector3 SurfacePoint(engine::Vector2 screen) const;
};

class DragComponent : public engine::Component,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler,
                      public engine::PointerDownHandler {
public:
    float inertiaFactor = 1.5f;
    float SmoothTime = 1.0f;
    engine::Camera* targetCamera = nullptr;
    engine::Vector3 velocity;
    engine::Vector3 velocityStep;
    bool underInertia = false;
    bool enterBegin = false;
    float time = 0.0f;
    // The world point under the pointer, taken after the camera's last move.
    engine::Vector3 prePostion;
    engine::Vector3 screenPoint;
    engine::Vector3 offset;
    // The pointer that began the drag; drag and end events of other pointers are ignored. It is -1
    // before the first drag.
    int fingerID = -1;

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void EndInertia() { underInertia = false; }
    // True with exactly one touch down (or with a mouse and no touch).
    [[nodiscard]] static bool DragLimitCheck();

private:
    [[nodiscard]] engine::Vector3 WorldOf(engine::Vector2 screen) const;
};
