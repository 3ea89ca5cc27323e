#pragma once
// The bitmap canvas's completion flow: the completion sequence once every region is filled, the
// coloured thumbnail, the hand-over to the completion page (or the tutorial's end page), the light
// sweep and the replay of every fill. Its bookkeeping is the PictureBook the vector board shares.

#include "core/CardVO.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "paint/complete/PictureBook.h"

#include <functional>
#include <memory>
#include <string>

class CardMaskController;
namespace engine {
class Button;
class Object;
class Texture2D;
class Transform;
}  // namespace engine

class CanvasCompletion final : public PaintedPicture {
public:
    static inline engine::Event<> OnImagePaintComplete;
    static inline engine::Event<std::string> OnCompletedBeforeSave;
    static inline engine::Event<> OnReadyToDrawAnimation;
    static inline engine::Event<> OnCancelRewardTip;

    explicit CanvasCompletion(CardMaskController& canvas) : m_canvas(canvas), book(*this) {}
    CanvasCompletion(const CanvasCompletion&) = delete;
    CanvasCompletion& operator=(const CanvasCompletion&) = delete;

private:
    CardMaskController& m_canvas;

public:
    PictureBook book;
    std::shared_ptr<engine::Texture2D> progressTexture;  // the latest coloured thumbnail
    bool _isFinish = false;                              // gave way to the completion page
    bool isCompleted = false;                            // set once, at the first completion
    bool hasSkipedAnimation = false;
    std::function<void()> animStopAction;  // run once when the replay stops
    int curCounter = 0;
    bool repeatInvoking = false;
    bool isAnimating = false;
    // The light sweep after completion; the per-frame update drives it: its value falls from
    // flowLightTime by lightFlowScaler a second.
    bool flowLight = false;
    bool completeEffect = false;
    float timer = 1.0f;
    float completeTimer = 0.25f;
    float flowLightTime = 1.0f;
    float lightFlowScaler = 2.0f;

    // ---- PaintedPicture ----
    [[nodiscard]] CardVO PaintedRecord() const override;
    [[nodiscard]] int RegionCount() const override;
    [[nodiscard]] int PaintedCount() const override;
    [[nodiscard]] float PaintedProgress() const override;

    // Runs the completion sequence once per canvas when every region is filled.
    void CheckCompletion();
    // The completion itself, once every reveal has ended: thumbnail, events, saves, replay.
    void RunCompletion();
    void UnloadResToFinishPage();
    void DumpThumbnail();
    [[nodiscard]] std::shared_ptr<engine::Texture2D> GetCurrentProgressTexture();
    void TranlateToFinishPage();
    void FinishPicCommand();
    void TranslateToGuideEndPage();
    engine::Task<> ReadyToDrawAnimation();
    void AnimateDrawNow(std::function<void()> stopAction);
    void AnimateWithoutReset();
    engine::Task<> AnimateDraw(bool resetWhite);
    void InvokeFill();
    void ResetWhite();
    // The skip button (when given) is made non-interactable once the stop action ran.
    void StopAnimation(engine::Button* skipButton = nullptr);
    void SkipAnimation();
    // Leaving the app: a ready, painted canvas writes its thumbnail.
    void OnApplicationPause(bool paused);

    void UpdateFlowLight();
    void ResetFlowLight();
    // The burst at the end of the sweep: a child of parent at position, raised by 0.6 units.
    engine::Object* PlayFinishEffect(engine::Transform& parent, engine::Vector3 position);

private:
    engine::TaskHandle m_leadIn;  // the completion's lead-in to the replay
    engine::TaskHandle m_replay;
};
