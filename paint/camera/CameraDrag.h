#pragma once
// The painting camera's one-finger drag: follows the finger, clamps the camera by the present zoom,
// glides on after a flick when the device runs at a high frame rate, and performs the eased move to
// a point used by the first tap and by hints. It sits on the drag camera object beside
// CameraZoomComponent; its flags are class-wide, as there is one painting camera at a time.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"

#include <functional>
#include <optional>

namespace engine {
class Camera;
}

// The screen y of the palette strip's top border: touches that start at or below it never drag.
// The palette strip answers for it; without one every touch may drag. The painting page's top bar
// bounds the picture's visible band from above (its lower edge's screen y); none without a page.
class PaletteStripBorder {
public:
    virtual ~PaletteStripBorder() = default;
    [[nodiscard]] virtual std::optional<float> BorderScreenY() const = 0;
    [[nodiscard]] virtual std::optional<float> TopBarScreenY() const { return std::nullopt; }
};

class CameraDrag : public engine::Component,
                   public engine::BeginDragHandler,
                   public engine::EndDragHandler,
                   public engine::PointerClickHandler {
public:
    engine::Camera* targetCamera = nullptr;
    engine::Vector3 currentTouchPosition;
    engine::Vector3 previousTouchPosition;
    engine::Vector3 firstTouchPosition;
    engine::Vector3 offset;
    engine::Vector3 targetCameraPosition;
    engine::Vector2 yClamp;
    engine::Vector2 xClamp;
    float speed = 10.0f;
    float maxSpeed = 10.0f;
    float clampSizeScale = 1.5f;
    float xDistance = 0.0f;
    float yDistance = 0.0f;
    float xMirrorPosition = 0.0f;
    float yMirrorPosition = 0.0f;
    float initialOrthographicSize = 0.0f;
    float difference = 0.0f;
    bool doingHelp = false;
    engine::Vector3 helpTargetCamPos;
    std::function<void()> complateAct;
    engine::Vector3 dragDir;
    engine::Vector3 initLocalPos;
    float disableRectHeight = 0.0f;
    bool isTouchStartInPalette = false;
    // The screen y of the top bar's lower edge; 0 until the page has one.
    float topBarScreenY = 0.0f;
    // Half the picture's size in world units, and its centre (the page lifts the picture); a zero
    // size leaves the bounds to the zoom alone.
    engine::Vector2 pictureHalfSize;
    engine::Vector2 pictureCentre;

    // The camera lock: false stops one-finger dragging.
    static inline bool CanDrag = true;
    static inline bool touchBegan = false;
    static inline bool isCameraDraging = false;
    static inline bool isReleased = false;
    // The performance tier's high frame rate; off by default, which leaves the flick without glide.
    static inline bool highFpsLevel = false;
    // Finger steps longer than this (drag-camera units) count as dragging; inertia decay per frame.
    static constexpr float kDragThreshold = 0.05f;
    static constexpr float kInertiaDecay = 0.9f;

    void InitCameraDrag(float orthSize);
    void TranslateToPos(engine::Vector3 pos, std::function<void()> compAct);
    // The camera is dragged, gliding after a flick, or on its eased move: a click then is no tap.
    [[nodiscard]] bool isMoving() const;
    [[nodiscard]] static bool UseSaveEnergeMode() { return !highFpsLevel; }
    void ResetCameraPos();
    // A screen point in drag-camera units, independent of where the camera stands.
    [[nodiscard]] engine::Vector3 TouchPoint(engine::Vector2 screen) const;
    // How far above the camera's centre the centre of the band between the top bar and the palette
    // strip lies, in world units at that orthographic size.
    [[nodiscard]] float BandCentreOffset(float orthographicSize) const;
    // The camera's allowed x and y ranges at an orthographic size: the zoom's own bounds, narrowed
    // so the band's centre stays on the picture when zoomed in and the picture stays inside the
    // band when zoomed out. Where the two disagree the zoom's bound nearest the picture wins.
    void ComputeClamps(float orthographicSize);

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

    // The per-frame input step and the late placement; Update and LateUpdate run them.
    void InputStep();
    void PlaceStep();

protected:
    void Awake() override;
    void Update() override { InputStep(); }
    void LateUpdate() override { PlaceStep(); }

private:
    void DragStart(engine::Vector3 point);
    void DragMove(engine::Vector3 point);
    void Release();

    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        CanDrag = true;
        touchBegan = isCameraDraging = isReleased = highFpsLevel = false;
    });
};
