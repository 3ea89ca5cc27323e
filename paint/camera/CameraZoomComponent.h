#pragma once
// The painting camera's zoom: pinch about the fingers' midpoint, eased zooms to a size and a timed
// zoom back to the fitted size, all within a scope set from the picture's pixel size. It sits on the
// drag camera object beside CameraDrag; its shared state is class-wide, as there is one painting
// camera at a time. The work runs late in each frame, after every component's own step.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "paint/canvas/ArtRawData.h"

#include <functional>

namespace engine {
class Camera;
}

class CameraZoomComponent : public engine::Component {
public:
    // x: zoom-out ratio, y: zoom-in ratio (set from the picture by InitCamerScope).
    engine::Vector2 TargetScaleScope{0.8f, 6.0f};
    engine::Camera* targetCamera = nullptr;
    // x: smallest allowed orthographic size (closest zoom), y: largest.
    engine::Vector2 cameraScope{2.0f, 5.0f};
    float speed = 5.0f;
    float zoomLength = 0.0f;
    bool useSmooth = false;
    std::function<void()> completeOneTimeAct;
    bool enableInput = true;
    engine::Vector2 initialMidpoint;
    engine::Vector2 initialSceenMidPoint;
    engine::Vector2 midpoint;
    engine::Vector3 camCachePos;
    float currentTime = 0.0f;
    float startSize = 0.0f;
    float targetSize = 0.0f;
    bool moving = false;

    static inline bool zoomStartedBefore = false;
    static inline bool isCameraZooming = false;
    // The camera lock: false stops the component entirely.
    static inline bool isRunning = true;
    static inline float currentOrthographicSize = 0.0f;
    static inline float initialOrthographicSize = 0.0f;
    static constexpr float factor = 0.02f;
    // The zoom-in ratio by the picture's larger side; any other side gets the last.
    static constexpr float kRatio1536 = 8.0f;
    static constexpr float kRatio1024 = 6.0f;
    static constexpr float kRatio512 = 2.0f;
    static constexpr float kRatioOther = 12.0f;
    // Seconds of the timed zoom back.
    static constexpr float kZoomToInitialSizeTime = 1.0f;

    [[nodiscard]] static bool IsCameraZooming() { return isCameraZooming; }
    [[nodiscard]] float MaxScaleRatio() const { return m_maxScaleRatio; }

    void InitCamerScope(IntPoint pictureSize, float orthSize);
    void FirstZoom();
    void ZoomToMaxSize();
    void ZoomToInitialSize(std::function<void()> comAct);
    // Reading counts the player's first entries: the first two reads give false, later ones the
    // negation of the auto-zoom setting.
    [[nodiscard]] bool CancelFirstZoom() const;
    void ResetCamSize();
    // Stepwise zooms no game code calls; kept for tools.
    void ZoomIn(float value);
    void ZoomOut(float value);
    void ResetZoom() { currentOrthographicSize = initialOrthographicSize; }

    // The late-frame work (pinch, eased size, timed size); LateUpdate runs it.
    void Step();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override { Step(); }

private:
    void OnScreenTouches();
    void LerpToSize();
    void LerpToSizeByTime();
    void RunCompleteAction();

    float m_maxScaleRatio = 0.0f;

    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        zoomStartedBefore = isCameraZooming = false;
        isRunning = true;
        currentOrthographicSize = initialOrthographicSize = 0.0f;
    });
};
