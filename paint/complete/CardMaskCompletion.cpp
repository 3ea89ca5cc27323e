// The canvas's continue, restart and completion operations: the completion sequence, the coloured
// thumbnail, the bookkeeping and reports of a finished picture, the hand-over to the completion
// page, and the replay of every fill.

#include "core/ConstantUtils.h"
#include "core/ExceptionReports.h"
#include "core/FileHelper.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "data/HttpClientManager.h"
#include "data/account/OfflineAccountManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/ColorHelper.h"
#include "paint/canvas/GameShaders.h"
#include "paint/complete/CompletionNeighbours.h"
#include "paint/complete/CompletionRecords.h"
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

constexpr std::string_view kReplayStep = "InvokeFill";

}  // namespace

// ---- continue and restart --------------------------------------------------------------------

void CardMaskController::ContinueCanvas(std::string id) {
    hasSkipedAnimation = false;
    m_isReady = false;
    StopAnimation();
    // Steps whose data was freed (the completion page's unload) must run again, or the load
    // would skip them and work on buffers that are gone.
    if (!fill.artData) m_stepResDict.clear();
    auto continueLoading = [](CardMaskController* canvas, std::string pictureId) -> engine::Task<> {
        auto loaded = engine::WaitUntil([canvas] { return canvas->finishLoadCanvas; });
        co_await loaded;
        engine::Task<> load = canvas->LoadCanvas(std::move(pictureId), true);
        co_await std::move(load);
    };
    StartTask(continueLoading(this, std::move(id)));
}

void CardMaskController::UnloadResToFinishPage() {
    // With the buffers gone a lead-in still waiting could never replay anything.
    StopTask(m_leadIn);
    StopTask(m_replay);
    CancelInvoke(kReplayStep);
    AbortThreads();
    DestoryBuffers();
    DestoryLALayer();
    DestoryWhiteLayer();
}

void CardMaskController::ResetDataForRestart() {
    fill.opProgress.ClearAll();
    fill.fillEng.ClearFilledBuffer();
    m_stepResDict[LoadingStep::InitFillProgress] = false;
    fill.ForgetFillProgress();
}

// ---- completion ------------------------------------------------------------------------------

namespace {

// Taps close together end their reveals out of order: the last fill saved may not be the last
// reveal running, and the thumbnail must show the finished picture, not a reveal on its way.
engine::Task<> CompleteAfterReveals(engine::Handle<CardMaskController> self) {
    auto revealed = engine::WaitUntil([self] {
        const CardMaskController* canvas = self.Get();
        return !canvas || !canvas->radialMgr || canvas->radialMgr->GetActiveFillLayerCount() == 0;
    });
    co_await revealed;
    if (CardMaskController* canvas = self.Get()) canvas->RunCompletion();
}

}  // namespace

void CardMaskController::CheckCompletion() {
    // Two fills (or a fill and a bomb) that end in the same frame both ask: the first one runs it.
    if (isCompleted) return;
    if (!IsCompleted()) return;
    isCompleted = true;
    if (radialMgr && radialMgr->GetActiveFillLayerCount() > 0) {
        StartTask(CompleteAfterReveals(engine::Handle<CardMaskController>(this)));
        return;
    }
    RunCompletion();
}

void CardMaskController::RunCompletion() {
    DumpThumbnail();
    OnCancelRewardTip.Raise();
    OnImagePaintComplete.Raise();
    OnCompletedBeforeSave.Raise(cardName);
    SavePlayerPerfs();
    engine::Resources::TrimCache();
    if (Player::Instance().isGuiding) {
        TranslateToGuideEndPage();
        return;
    }
    CameraDrag::CanDrag = false;
    const engine::Handle<CardMaskController> self(this);
    auto arrived = [self] {
        CardMaskController* canvas = self.Get();
        if (!canvas || canvas->_isFinish) return;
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
                           target, canvas->flowLightTime);
            } else {
                camera->SetBackgroundColor(target);
            }
        }
        if (canvas->BaseSpriteRender) {
            if (auto sweep = LoadBuiltInMaterial("Meterial/LightFlow"))
                canvas->BaseSpriteRender->SetMaterial(sweep);
        }
        canvas->flowLight = true;
        canvas->timer = canvas->flowLightTime;
        canvas->m_leadIn = canvas->StartTask(canvas->ReadyToDrawAnimation());
    };
    // The zoom back to the fitted size (one second) runs the sweep and the replay when it ends; a
    // zoom that cannot run (no camera, or the camera switched off) would never end.
    if (czc && czc->IsActiveAndEnabled() && czc->targetCamera && CameraZoomComponent::isRunning)
        czc->ZoomToInitialSize(arrived);
    else
        arrived();
    CompletionNeighbours::Current().OnClimbCardCompleted(cardName);
    TrackCompleteEvent();
}

void CardMaskController::DumpThumbnail() {
    std::shared_ptr<engine::RenderTexture> target = thumbnailCam ? thumbnailCam->TargetTexture() : nullptr;
    if (target && target->IsAlive()) thumbnailCam->Render();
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
    engine::Log::Info("lasthighlist length:{}", fill.lastHighlightList.size());
    // The read-back's target is active only for the read: left active, it would outlive the
    // canvas (and the device, at the end of a run).
    const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::Active();
    engine::RenderTexture::SetActive(target);
    engine::ReadPixels(*texture, {0, 0, width, height}, 0, 0);
    engine::RenderTexture::SetActive(previous);
    const RegionPixelSets& sets = fill.fillEng.regionDict;
    if (!fill.lastHighlightList.empty() && sets.Count() > 0 && texWidth > 0 && texHeight > 0) {
        // The selected colour's highlight pattern is not part of the picture's look.
        for (const int uid : fill.lastHighlightList) {
            for (const std::int32_t index : sets.Get(uid)) {
                const IntPoint point = ThumbnailPointOf(index, texWidth, texHeight, width, height);
                texture->SetPixel(point.x, point.y, engine::Color::White());
            }
        }
    }
    texture->Apply();
    if (auto png = texture->EncodeToPNG()) {
        FileHelper::SaveBytesDataToLocal(FileHelper::ColorThumbnailPathForCard(cardName), *png);
    } else {
        engine::Log::Error("thumbnail of {} does not encode: {}", cardName, png.GetError().Message());
    }
    progressTexture = texture;
    // The pool keeps its own entry when it has one already; progressTexture holds ours either way.
    (void)cache.AddTextureToPool(cardName, texture);
}

std::shared_ptr<engine::Texture2D> CardMaskController::GetCurrentProgressTexture() {
    DumpThumbnail();
    return progressTexture;
}

// The canvas knows its picture by the id it loaded, which a bare canvas's record may lack.
void CardMaskController::SavePlayerPerfs() {
    CardVO picture = cardVO;
    picture.id = cardName;
    if (completion::KeepCompletedPicture(picture)) OnCompletionSaved.Raise(cardName);
}

void CardMaskController::TrackCompleteEvent() {
    CardVO picture = cardVO;
    picture.id = cardName;
    completion::ReportCompletion(picture, GetCardTotalBlockNumber(), paintedNum);
}

void CardMaskController::ReportEnterLevel(const CardVO& picture, BI_ENTER_LEVEL action) const {
    completion::ReportEnterLevel(picture, action, GetCardTotalBlockNumber(), paintedNum);
}

void CardMaskController::TranlateToFinishPage() {
    UnloadResToFinishPage();
    _isFinish = true;
    PaletteController::FinishFilled(cardVO);
    FinishPicCommand();
    UIGrade::TryAskAppReview();
}

void CardMaskController::FinishPicCommand() {
    VX::HttpClientManager* client = VX::HttpClientManager::Instance();
    if (!client) return;
    client->FirstFinishPic(cardName, [](const VX::HttpResponseMessage& reply) {
        engine::Log::Info("{}", reply.code == 0 ? "FirstFinishPic sucessful" : "FirstFinishPic fail");
    });
}

void CardMaskController::TranslateToGuideEndPage() {
    UnloadResToFinishPage();
    const std::vector<UIPage*>& stack = UIPage::currentPageNodes();
    if (!stack.empty() && stack.back() && stack.back()->Name() == "UIPaint") stack.back()->Hide();
    EndCanvas();
    UIPage::ShowPage<UIGuideEnd>();
}

// ---- replay ----------------------------------------------------------------------------------

engine::Task<> CardMaskController::ReadyToDrawAnimation() {
    co_await engine::WaitSeconds(flowLightTime);
    OnReadyToDrawAnimation.Raise();
    if (BaseSpriteRender) {
        if (auto plain = LoadBuiltInMaterial("Meterial/Sprites_Default0"))
            BaseSpriteRender->SetMaterial(plain);
    }
    co_await engine::WaitSeconds(1.0);
    AnimateDrawNow([this] {
        engine::Log::Info("Animate stopped!");
        if (dragCam) dragCam->SetBackgroundColor(ConstantUtils::dragCamBgDefaultColor);
        TranlateToFinishPage();
    });
}

void CardMaskController::AnimateDrawNow(std::function<void()> stopAction) {
    m_replay = StartTask(AnimateDraw(true));
    animStopAction = std::move(stopAction);
}

void CardMaskController::AnimateWithoutReset() {
    m_replay = StartTask(AnimateDraw(false));
    animStopAction = nullptr;
}

engine::Task<> CardMaskController::AnimateDraw(bool resetWhite) {
    auto layersThere = engine::WaitUntil([this] { return fill.whiteTex && finialSprite; });
    co_await layersThere;
    if (resetWhite) {
        fill.PrepareReplay();
        ResetWhite();
    }
    co_await engine::NextFrame();
    repeatInvoking = true;
    isAnimating = true;
    curCounter = 0;
    if (!hasSkipedAnimation && fill.artData) {
        const ReplayPace pace = ReplayPaceFor(static_cast<int>(fill.opProgress.filledRegions.size()),
                                              fill.artData->TotalRegionCount());
        InvokeRepeating(std::string(kReplayStep), pace.firstDelay, pace.interval, [this] { InvokeFill(); });
    }
    co_await engine::NextFrame();
}

void CardMaskController::InvokeFill() {
    const std::vector<int>& filled = fill.opProgress.filledRegions;
    if (curCounter < static_cast<int>(filled.size()) && fill.artData) {
        const int uid = filled[static_cast<size_t>(curCounter)];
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
        std::function<void()> stop = std::move(animStopAction);
        animStopAction = nullptr;
        CancelInvoke(kReplayStep);
        engine::Log::Info("Cancel InvokeFill");
        stop();
    }
}

void CardMaskController::ResetWhite() {
    QuilletSpace::TextureExtension::ResetToColor(fill.whiteTex.get(), engine::Color32::White(),
                                                 fill.fillEng.View());
}

void CardMaskController::StopAnimation(engine::Button* skipButton) {
    StopTask(m_replay);
    CancelInvoke(kReplayStep);
    repeatInvoking = false;
    isAnimating = false;
    curCounter = 0;
    if (!animStopAction) return;
    std::function<void()> stop = std::move(animStopAction);
    animStopAction = nullptr;
    stop();
    if (skipButton) skipButton->SetInteractable(false);
}

void CardMaskController::SkipAnimation() {
    if (!fill.whiteTex || !HasFinishStep(LoadingStep::InitFilledMap) || hasSkipedAnimation) return;
    hasSkipedAnimation = true;
    StopAnimation();
    QuilletSpace::TextureExtension::ResetWithProgress(fill.whiteTex.get(), fill.fillEng.View());
}

// ---- pause and quit --------------------------------------------------------------------------

void CardMaskController::OnApplicationPause(bool paused) {
    // Only a ready, painted canvas whose buffers still exist has a thumbnail worth writing.
    if (paused && m_isReady && !_isFinish && fill.artData && !fill.opProgress.filledRegions.empty())
        DumpThumbnail();
}

void CardMaskController::OnApplicationQuit() { OnApplicationPause(true); }
