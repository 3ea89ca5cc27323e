/*
 * Takes a canvas from its last fill to the finish page. CheckCompletion latches isCompleted, lets
 * running reveals end and calls RunCompletion, which stores the thumbnail, raises the events and
 * then goes to the guide's end page or zooms out and starts the light sweep. ReadyToDrawAnimation
 * follows the sweep and starts the replay, where InvokeFill repaints one region a step until
 * animStopAction leads to TranlateToFinishPage. Tasks and the repeating step run on the canvas and
 * are stopped before its buffers are destroyed. DumpThumbnail also serves progress requests and
 * pauses.
 */
#include "paint/complete/CanvasCompletion.h"

#include "core/ConstantUtils.h"
#include "core/ExceptionReports.h"
#include "core/FileHelper.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "data/HttpClientManager.h"
#include "data/account/OfflineAccountManager.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/ColorHelper.h"
#include "paint/canvas/GameShaders.h"
#include "paint/complete/CompletionNeighbours.h"
#include "paint/complete/CompletionRules.h"
#include "paint/fill/RadialFillManager.h"
#include "paint/ui/PaletteController.h"
#include "paint/ui/complete/UIGuideEnd.h"
#include "services/analytics/ReportCenter.h"
#include "services/analytics/TrackingManager.h"
#include "ui/UIGrade.h"
#include "ui/UIPage.h"

#include <algorithm>

namespace {

// InvokeRepeating and CancelInvoke find the step by this name, so each of them must use the same
// one.
constexpr std::string_view kReplayStep = "InvokeFill";

// The events are static and outlive any canvas, so a process reset has to empty them. The bool
// exists only to run the registration at start-up.
const bool kEventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    CanvasCompletion::OnImagePaintComplete.Clear();
    CanvasCompletion::OnCompletedBeforeSave.Clear();
    CanvasCompletion::OnReadyToDrawAnimation.Clear();
    CanvasCompletion::OnCancelRewardTip.Clear();
});

// Taps close together end their reveals out of order: the last fill saved may not be the last
// reveal running, and the thumbnail must show the finished picture, not a reveal on its way.
engine::Task<> CompleteAfterReveals(engine::Handle<CardMaskController> self) {
    // The handle is looked up again on each check: a canvas that is gone ends the wait, and then
    // nothing is run.
    auto revealed = engine::WaitUntil([self] {
        const CardMaskController* canvas = self.Get();
        const RadialFillManager* reveals = canvas ? canvas->tap.radialMgr.Get() : nullptr;
        return !reveals || reveals->GetActiveFillLayerCount() == 0;
    });
    co_await revealed;
    if (CardMaskController* canvas = self.Get()) canvas->completion.RunCompletion();
}

}  // namespace

// ---- the picture as the book sees it ---------------------------------------------------------

// The canvas knows its picture by the id it loaded, which a bare canvas's record may lack.
CardVO CanvasCompletion::PaintedRecord() const {
    CardVO picture = m_canvas.cardVO;
    picture.id = m_canvas.cardName;
    return picture;
}

int CanvasCompletion::RegionCount() const { return m_canvas.GetCardTotalBlockNumber(); }
int CanvasCompletion::PaintedCount() const { return m_canvas.tap.paintedNum; }
float CanvasCompletion::PaintedProgress() const { return m_canvas.FilledProgress(); }

// ---- completion ------------------------------------------------------------------------------

void CanvasCompletion::UnloadResToFinishPage() {
    // With the buffers gone a lead-in still waiting could never replay anything.
    m_canvas.StopTask(m_leadIn);
    // InvokeFill paints into fill.whiteTex, so the replay task and its repeating step end before
    // the buffers do.
    m_canvas.StopTask(m_replay);
    m_canvas.CancelInvoke(kReplayStep);
    m_canvas.AbortThreads();
    m_canvas.DestoryBuffers();
    m_canvas.DestoryLALayer();
    m_canvas.DestoryWhiteLayer();
}

void CanvasCompletion::CheckCompletion() {
    // Two fills (or a fill and a bomb) that end in the same frame both ask: the first one runs it.
    if (isCompleted) return;
    if (!m_canvas.IsCompleted()) return;
    // Set before the wait for the reveals, so that a check made during the wait does not start a
    // second completion.
    isCompleted = true;
    if (const RadialFillManager* reveals = m_canvas.tap.radialMgr.Get();
        reveals && reveals->GetActiveFillLayerCount() > 0) {
        m_canvas.StartTask(CompleteAfterReveals(engine::Handle<CardMaskController>(&m_canvas)));
        return;
    }
    RunCompletion();
}

// The thumbnail comes first, while the canvas still has its buffers and layers: the guide's branch
// below destroys them before this method returns.
void CanvasCompletion::RunCompletion() {
    DumpThumbnail();
    OnCancelRewardTip.Raise();
    OnImagePaintComplete.Raise();
    OnCompletedBeforeSave.Raise(m_canvas.cardName);
    book.KeepCompleted();
    engine::Resources::TrimCache();
    // A guided run ends here, without zoom, sweep, replay or the two reports at the end of this
    // method.
    if (Player::Instance().isGuiding) {
        TranslateToGuideEndPage();
        return;
    }
    CameraDrag::CanDrag = false;
    // The zoom may call back after the canvas is gone or its finish page has been reached, so the
    // callback holds a handle and checks both.
    const engine::Handle<CardMaskController> self(&m_canvas);
    auto arrived = [self] {
        CardMaskController* canvas = self.Get();
        if (!canvas || canvas->completion._isFinish) return;
        CanvasCompletion& done = canvas->completion;
        if (canvas->dragCam) {
            // The colour's own alpha (1/255) means nothing on an opaque screen; keeping the
            // camera's alpha keeps screenshots and read-backs of the screen opaque too.
            const engine::Handle<engine::Camera> camera(canvas->dragCam);
            const engine::Color target =
                ConstantUtils::dragCamBgCompleteColor.WithAlpha(camera->BackgroundColor().a);
            if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull()) {
                // The camera may go before the tween ends (the scene or the test is torn down).
                tweens->To([camera, target] { return camera ? camera.Get()->BackgroundColor() : target; },
                           [camera](engine::Color colour) {
                               if (engine::Camera* live = camera.Get()) live->SetBackgroundColor(colour);
                           },
                           target, done.flowLightTime);
            } else {
                camera->SetBackgroundColor(target);
            }
        }
        if (canvas->BaseSpriteRender) {
            // If the material does not load, the sprite keeps the one it has and the sequence goes
            // on.
            if (auto sweep = LoadBuiltInMaterial("Meterial/LightFlow"))
                canvas->BaseSpriteRender->SetMaterial(sweep);
        }
        // From here UpdateFlowLight counts the timer down, while the lead-in task waits out the
        // same flowLightTime. The task is kept in m_leadIn so that UnloadResToFinishPage can stop
        // it.
        done.flowLight = true;
        done.timer = done.flowLightTime;
        done.m_leadIn = canvas->StartTask(done.ReadyToDrawAnimation());
    };
    // The zoom back to the fitted size (one second) runs the sweep and the replay when it ends; a
    // zoom that cannot run (no camera, or the camera switched off) would never end.
    CameraZoomComponent* zoom = m_canvas.czc.Get();
    if (zoom && zoom->IsActiveAndEnabled() && zoom->targetCamera && CameraZoomComponent::isRunning)
        zoom->ZoomToInitialSize(arrived);
    else
        arrived();
    // These calls do not wait for the zoom: the completion is reported even if the player leaves
    // during the sweep or the replay.
    CompletionNeighbours::Current().OnClimbCardCompleted(m_canvas.cardName);
    book.ReportCompleted();
}

// Renders the thumbnail camera, reads its target back, whitens the highlighted regions and stores
// the result on disk, in progressTexture and in the pool. It does not require a finished picture.
void CanvasCompletion::DumpThumbnail() {
    engine::Camera* thumbnailCam = m_canvas.thumbnailCam;
    const std::string& cardName = m_canvas.cardName;
    std::shared_ptr<engine::RenderTexture> target = thumbnailCam ? thumbnailCam->TargetTexture() : nullptr;
    if (target && target->IsAlive()) thumbnailCam->Render();
    // Without a live target nothing is read or written, and progressTexture keeps its earlier
    // value.
    if (!target || !target->IsAlive()) {
        constexpr std::string_view kNoTarget =
            "Error occured, DumpThumbnail thumbnail camera activeTexture is null.";
        engine::Log::Error("{}", kNoTarget);
        ReportCenter::PrintLog(kNoTarget, LogSeverity::LogError, CustomLogType::Paint);
        return;
    }
    const int width = target->Width();
    const int height = target->Height();
    TextureCachePoolManager& cache = TextureCachePoolManager::GetInsatnce();
    std::shared_ptr<engine::Texture2D> texture = cache.GetCacheThumbnailTexture(cardName, width, height);
    // A pooled texture of another size would take a clipped read-back: make one of this size.
    if (!texture || texture->Width() != width || texture->Height() != height)
        texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32);
    const CardMaskFill& fill = m_canvas.fill;
    engine::Log::Info("lasthighlist length:{}", fill.lastHighlightList.size());
    // The read-back's target is active only for the read: left active, it would outlive the
    // canvas (and the device, at the end of a run).
    const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::Active();
    engine::RenderTexture::SetActive(target);
    engine::ReadPixels(*texture, {0, 0, width, height}, 0, 0);
    engine::RenderTexture::SetActive(previous);
    const RegionPixelSets& sets = fill.fillEng.regionDict;
    const int texWidth = m_canvas.texWidth;
    const int texHeight = m_canvas.texHeight;
    if (!fill.lastHighlightList.empty() && sets.Count() > 0 && texWidth > 0 && texHeight > 0) {
        // The selected colour's highlight pattern is not part of the picture's look.
        for (const int uid : fill.lastHighlightList) {
            // The set holds indexes in the canvas's texWidth by texHeight grid, so each is mapped
            // to the thumbnail's size; several may land on one thumbnail pixel. A uid whose entry
            // has been removed has no pixels here and changes nothing.
            for (const std::int32_t index : sets.Get(uid)) {
                const IntPoint point = ThumbnailPointOf(index, texWidth, texHeight, width, height);
                texture->SetPixel(point.x, point.y, engine::Color::White());
            }
        }
    }
    // Applied once, after the last pixel edit, so that the read-back and the white pixels go out
    // together.
    texture->Apply();
    // The result of the write is dropped: progressTexture and the pool are updated even if the
    // file could not be written.
    static_cast<void>(PictureBook::WriteThumbnail(cardName, *texture));
    progressTexture = texture;
    // The pool keeps its own entry when it has one already; progressTexture holds ours either way.
    (void)cache.AddTextureToPool(cardName, texture);
}

// If the dump finds no live target, this returns the texture of an earlier dump, or null when
// there was none.
std::shared_ptr<engine::Texture2D> CanvasCompletion::GetCurrentProgressTexture() {
    DumpThumbnail();
    return progressTexture;
}

void CanvasCompletion::TranlateToFinishPage() {
    UnloadResToFinishPage();
    // Besides marking the end, this stops OnApplicationPause from dumping a thumbnail of a canvas
    // whose buffers are gone, and a late zoom callback from starting the sweep again.
    _isFinish = true;
    PaletteController::FinishFilled(m_canvas.cardVO);
    FinishPicCommand();
    UIGrade::TryAskAppReview();
}

void CanvasCompletion::FinishPicCommand() { book.ReportFirstFinish(); }

void CanvasCompletion::TranslateToGuideEndPage() {
    UnloadResToFinishPage();
    const std::vector<UIPage*>& stack = UIPage::currentPageNodes();
    // Only the painting page is hidden, and only while it is on top; another page there stays as
    // it is.
    if (!stack.empty() && stack.back() && stack.back()->Name() == "UIPaint") stack.back()->Hide();
    m_canvas.EndCanvas();
    UIPage::ShowPage<UIGuideEnd>();
}

// ---- replay ----------------------------------------------------------------------------------

engine::Task<> CanvasCompletion::ReadyToDrawAnimation() {
    // The sweep gets its full time before the plain material replaces it; one more second then
    // passes before the replay starts.
    co_await engine::WaitSeconds(flowLightTime);
    OnReadyToDrawAnimation.Raise();
    if (m_canvas.BaseSpriteRender) {
        if (auto plain = LoadBuiltInMaterial("Meterial/Sprites_Default0"))
            m_canvas.BaseSpriteRender->SetMaterial(plain);
    }
    co_await engine::WaitSeconds(1.0);
    // Runs when the replay has shown its last region or is stopped early, so both ways restore the
    // background and lead to the finish page.
    AnimateDrawNow([this] {
        engine::Log::Info("Animate stopped!");
        if (m_canvas.dragCam) m_canvas.dragCam->SetBackgroundColor(ConstantUtils::dragCamBgDefaultColor);
        TranlateToFinishPage();
    });
}

void CanvasCompletion::AnimateDrawNow(std::function<void()> stopAction) {
    // The action may be stored after the start: AnimateDraw lets a frame pass before it schedules
    // InvokeFill, which uses the action.
    m_replay = m_canvas.StartTask(AnimateDraw(true));
    animStopAction = std::move(stopAction);
}

// Replays over the white layer as it stands, and drops any action left from before so that the end
// of this replay leads nowhere.
void CanvasCompletion::AnimateWithoutReset() {
    m_replay = m_canvas.StartTask(AnimateDraw(false));
    animStopAction = nullptr;
}

// Prepares the replay and schedules it, but does not paint. The task ends soon after
// InvokeRepeating, and the steps then run on their own.
engine::Task<> CanvasCompletion::AnimateDraw(bool resetWhite) {
    CardMaskFill& fill = m_canvas.fill;
    auto layersThere = engine::WaitUntil([this] { return m_canvas.fill.whiteTex && m_canvas.finialSprite; });
    co_await layersThere;
    if (resetWhite) {
        fill.PrepareReplay();
        ResetWhite();
    }
    co_await engine::NextFrame();
    repeatInvoking = true;
    isAnimating = true;
    curCounter = 0;
    // A replay skipped before this point schedules no steps. The pace is worked out from the
    // number of filled regions and the picture's total.
    if (!hasSkipedAnimation && fill.artData) {
        const ReplayPace pace = ReplayPaceFor(static_cast<int>(fill.opProgress.filledRegions.size()),
                                              fill.artData->TotalRegionCount());
        m_canvas.InvokeRepeating(std::string(kReplayStep), pace.firstDelay, pace.interval,
                                 [this] { InvokeFill(); });
    }
    co_await engine::NextFrame();
}

// Each call repaints one region, in the order of filledRegions. With three regions, calls one to
// three paint entries 0, 1 and 2; the fourth finds curCounter at 3 and ends the replay.
void CanvasCompletion::InvokeFill() {
    CardMaskFill& fill = m_canvas.fill;
    const std::vector<int>& filled = fill.opProgress.filledRegions;
    if (curCounter < static_cast<int>(filled.size()) && fill.artData) {
        const int uid = filled[static_cast<size_t>(curCounter)];
        // Advanced before the fill, so a uid that fails is logged and passed over instead of being
        // tried on every step.
        ++curCounter;
        if (ColorHelper::FillLayerByUid(fill.fillEng, fill.whiteTex.get(), uid))
            isAnimating = true;
        else
            engine::Log::Error("fill failed! uid: {}", uid);
        return;
    }
    repeatInvoking = false;
    isAnimating = false;
    if (animStopAction) {
        // The action is moved out and the member emptied before the call, so it runs once even if
        // it comes back into StopAnimation or starts a new replay.
        std::function<void()> stop = std::move(animStopAction);
        animStopAction = nullptr;
        m_canvas.CancelInvoke(kReplayStep);
        engine::Log::Info("Cancel InvokeFill");
        stop();
    }
}

void CanvasCompletion::ResetWhite() {
    QuilletSpace::TextureExtension::ResetToColor(m_canvas.fill.whiteTex.get(), engine::Color32::White(),
                                                 m_canvas.fill.fillEng.View());
}

void CanvasCompletion::StopAnimation(engine::Button* skipButton) {
    // Both are needed: the task may still be waiting to schedule the steps, or may have ended and
    // left them repeating.
    m_canvas.StopTask(m_replay);
    m_canvas.CancelInvoke(kReplayStep);
    repeatInvoking = false;
    isAnimating = false;
    curCounter = 0;
    // With no action waiting there is nothing to finish, and the skip button stays as it was.
    if (!animStopAction) return;
    std::function<void()> stop = std::move(animStopAction);
    animStopAction = nullptr;
    stop();
    if (skipButton) skipButton->SetInteractable(false);
}

void CanvasCompletion::SkipAnimation() {
    CardMaskFill& fill = m_canvas.fill;
    // Skipping needs a white layer and a filled map already set up, and works once per canvas.
    if (!fill.whiteTex || !m_canvas.HasFinishStep(CardMaskController::LoadingStep::InitFilledMap) ||
        hasSkipedAnimation)
        return;
    // Set before the stop, so an AnimateDraw that gets going later finds it and schedules no
    // steps.
    hasSkipedAnimation = true;
    StopAnimation();
    QuilletSpace::TextureExtension::ResetWithProgress(fill.whiteTex.get(), fill.fillEng.View());
}

// ---- the light sweep -------------------------------------------------------------------------

void CanvasCompletion::ResetFlowLight() {
    // completeEffect is left alone: if the burst has already played, a restarted sweep does not
    // play it again.
    flowLight = true;
    timer = ConstantUtils::flowLightTime;
}

void CanvasCompletion::UpdateFlowLight() {
    if (!flowLight) return;
    // A scaler of 2 and a frame of 0.1 s take 0.2 off the timer; the material receives the
    // remaining value, so _FillValue falls as the sweep goes on.
    timer -= engine::Time::DeltaTime() * lightFlowScaler;
    if (engine::SpriteRenderer* base = m_canvas.BaseSpriteRender; base && base->GetSharedMaterial())
        base->GetMaterial()->SetFloat("_FillValue", timer);
    if (completeEffect || timer > completeTimer) return;
    // Latched before the checks below, so a canvas without a line-art layer does not try again on
    // later frames.
    completeEffect = true;
    engine::Transform* transform = m_canvas.GetTransform();
    if (!m_canvas.laLayerGo || !transform) return;
    const engine::Vector3 scale = m_canvas.laLayerGo->GetTransform().LocalScale();
    // The offset goes half the layer's width right and half its height down. For a scale of 4 by 6
    // and a canvas at the origin that is (2, -3), which PlayFinishEffect raises to (2, -2.4).
    PlayFinishEffect(*transform,
                     transform->Position() + engine::Vector3{scale.x * 0.5f, -(scale.y * 0.5f), 0.0f});
}

engine::Object* CanvasCompletion::PlayFinishEffect(engine::Transform& parent, engine::Vector3 position) {
    engine::Object* burst =
        engine::Templates::Instantiate(m_canvas.GetObject()->GetWorld(), "Effect/GeneralParticle");
    // A template that cannot be instantiated costs only the effect; the caller here ignores the
    // null.
    if (!burst) return nullptr;
    burst->GetTransform().SetParent(&parent);
    // Placed after it is parented, so that joining the parent cannot shift the final position.
    burst->GetTransform().SetPosition(position + engine::Vector3{0.0f, 0.6f, 0.0f});
    return burst;
}

// ---- pause and quit --------------------------------------------------------------------------

void CanvasCompletion::OnApplicationPause(bool paused) {
    // Only a ready, painted canvas whose buffers still exist has a thumbnail worth writing.
    if (paused && m_canvas.IsReady() && !_isFinish && m_canvas.fill.artData && m_canvas.IsPainted())
        DumpThumbnail();
}
