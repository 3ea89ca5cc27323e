/*
 * Carries out the two helps on the painting canvas, hints and bombs. A hint is spent from the
 * player's stock, or a rewarded ad is requested when there is none; DoHint then steers the camera
 * to an unfinished region of the selected colour. A bomb probes a grid of points around the tapped
 * pixel, collects the unfinished regions it meets and fills them over several frames in a task on
 * the canvas. Both work on the canvas's own fill, tap and camera state. Starting a bomb stops the
 * one still running.
 */
#include "paint/powerups/CanvasPowerups.h"

#include "core/DebugDataStore.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/powerups/HintAchievements.h"
#include "services/ads/AdManager.h"
#include "services/analytics/TrackingManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The events are static, so their listeners are dropped at the Objects stage; otherwise they would
// stay registered after the objects behind them had gone.
const bool kEventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    CanvasPowerups::OnSetTipNumber.Clear();
    CanvasPowerups::OnDoHint.Clear();
    CanvasPowerups::OnUpdateTipUI.Clear();
});

}  // namespace

// ---- hints ----

void CanvasPowerups::CheckAndDoHelp() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    TrackingManager* tracking = TrackingManager::Instance();
    if (prefs.HintAvailable()) {
        // The hint is taken from the stock only after DoHint has accepted it, so asking for one on
        // a finished colour costs nothing.
        if (!DoHint()) return;
        prefs.UseHint();
        OnSetTipNumber.Raise(prefs.CurTipCount());
        if (tracking) {
            tracking->ReportPowerup(0, 1, BI_POWERUP_SCENE::SingleTips_Use);
            tracking->TrackEventUsedTips();
        }
        return;
    }
    // With no hint in stock the camera stays put here; this branch only requests the ad, naming
    // the picture by its uid.
    if (AdManager* ads = AdManager::Instance())
        ads->TryPlayRewardAd(AdsScene::Reward_Level, m_canvas.cardVO.uid);
    if (tracking) tracking->ReportPowerup(1, 0, BI_POWERUP_SCENE::SingleTips_Ad);
}

bool CanvasPowerups::DoHint() {
    const int colour = m_canvas.SelectedColorIndex();
    // A fully filled colour has no region to show. Listeners are told through OnDoHint, and false
    // keeps the caller from spending a hint.
    if (m_canvas.fill.FillProgressOfPalatteIndex(colour) >= 1.0f) {
        OnDoHint.Raise();
        return false;
    }
    CameraDrag* drag = m_canvas.dragComp.Get();
    if (const std::optional<ArtRegion> region = FindFirstUnfinishedUidInPalatteIndex(colour);
        region && drag) {
        // Where the page put the picture counts, and the region ends up in the middle of the band
        // the bars leave at the closest zoom: otherwise the page's lift of the picture alone puts
        // the region under the top bar there.
        engine::Vector2 target = HintTarget(*region);
        // HintTarget measures from the middle of the picture, so the picture's own position is
        // added to reach world space.
        if (m_canvas.GetTransform()) target = target + m_canvas.GetTransform()->Position().XY();
        const engine::Handle<CameraZoomComponent> zoom = m_canvas.czc;
        if (const CameraZoomComponent* live = zoom.Get())
            target.y -= drag->BandCentreOffset(live->cameraScope.x);
        engine::Log::Info("hint: colour {} region {} camera to ({:.2f}, {:.2f})", colour, region->uid,
                          target.x, target.y);
        // The camera's present z is passed on, so the move changes x and y alone.
        const engine::Camera* camera = m_canvas.dragCam;
        const float z = camera && camera->GetTransform() ? camera->GetTransform()->Position().z : 0.0f;
        // The zoom belongs to the callback of the move. It holds a handle because the zoom
        // component may be gone by the time the callback runs.
        drag->TranslateToPos({target.x, target.y, z}, [zoom] {
            if (CameraZoomComponent* live = zoom.Get()) live->ZoomToMaxSize();
        });
    }
    // Counted even when inconsistent data gave no region: the hint was asked for and is spent.
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetTipUsedNumber(prefs.tipUsedNumber() + 1);
    if (HintAchievements* achievements = engine::FindService<HintAchievements>())
        achievements->UpdateFruitionTipMaster();
    return true;
}

// The loop does not stop at a match, so the last unfinished region in list order is returned: for
// uids 4, 9, 12 with 12 finished, that is 9. No art data, an unknown colour or a finished list
// gives nullopt. The region is returned as a copy.
std::optional<ArtRegion> CanvasPowerups::FindFirstUnfinishedUidInPalatteIndex(int palatteId) const {
    const CardMaskFill& fill = m_canvas.fill;
    if (!fill.artData) return std::nullopt;
    const std::vector<int>* uids = fill.artData->GetRegionsOfPalatte(palatteId);
    if (!uids) return std::nullopt;
    std::optional<ArtRegion> last;
    for (const int uid : *uids) {
        if (m_canvas.IsRegionFinished(uid)) continue;
        if (const ArtRegion* region = fill.artData->GetRegionInfo(uid)) last = *region;
    }
    return last;
}

// Gives the region's centre in units from the middle of the picture. For a width of 1000, a centre
// at x 750 and a pixelToUnit of 0.01, x is 250 * 0.01 = 2.5. The halves are whole pixels, so a
// width of 1001 also uses 500.
engine::Vector2 CanvasPowerups::HintTarget(const ArtRegion& region) const {
    const int width = m_canvas.texWidth;
    const int height = m_canvas.texHeight;
    const IntPoint centre = region.ConvertedCenterPoint(height);
    return {m_canvas.pixelToUnit * static_cast<float>(centre.x - width / 2),
            m_canvas.pixelToUnit * static_cast<float>(centre.y - height / 2)};
}

// ---- bombs ----

std::vector<CanvasPowerups::BombTarget> CanvasPowerups::FindBombTargets(IntPoint pixel) const {
    std::vector<BombTarget> found;
    const int range = bombRange;
    // The probes form a square grid that includes -range and leaves out +range. With a range of 40
    // and a step of 20 the offsets are -40, -20, 0 and 20, which makes 16 probes.
    for (int dx = -range; dx < range; dx += kBombProbeStep) {
        for (int dy = -range; dy < range; dy += kBombProbeStep) {
            const IntPoint centre{pixel.x + dx, pixel.y + dy};
            // A centre beside the picture finds nothing; only its own probe would clamp inside.
            if (centre.x < 0 || centre.y < 0 || centre.x >= m_canvas.texWidth ||
                centre.y >= m_canvas.texHeight)
                continue;
            int uid = 0;
            IntPoint at;
            m_canvas.tap.GetAttaptUid(centre, uid, at, CanvasTap::AnyColour::Yes);
            if (uid == 0 || m_canvas.IsRegionFinished(uid)) continue;
            // Neighbouring probes often land in the same region. It is kept once, with the point
            // of the first probe that found it, and the fill later starts from that point.
            const bool known =
                std::any_of(found.begin(), found.end(), [uid](const BombTarget& t) { return t.uid == uid; });
            if (!known) found.push_back({uid, at});
        }
    }
    return found;
}

void CanvasPowerups::StartBomb(IntPoint pixel, engine::Vector2 screen) {
    // Regions an earlier bomb has not reached yet stay unfilled, since its task ends here.
    StopBomb();
    m_bombTask = m_canvas.StartTask(Bomb(pixel, screen));
}

void CanvasPowerups::StopBomb() {
    if (!m_bombTask.IsEmpty()) m_canvas.StopTask(m_bombTask);
    m_bombTask = {};
}

engine::Task<> CanvasPowerups::Bomb(IntPoint pixel, engine::Vector2 screen) {
    const std::vector<BombTarget> targets = FindBombTargets(pixel);
    // A bomb that finds nothing ends before the effect, the tracking and the host's OnUsedBomb, so
    // it does not count as used.
    if (targets.empty()) co_return;
    PlayBombEffect(screen);
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPowerup(0, 1, BI_POWERUP_SCENE::Bomb_Use);
    if (host) host->OnUsedBomb();
    engine::Log::Info("bomb at ({}, {}): {} regions", pixel.x, pixel.y, targets.size());
    // Gives the effect a tenth of a second on screen before the first region fills.
    co_await engine::WaitSeconds(0.1);
    int inFrame = 0;
    // Spreads the fills so that a large bomb does not do all its work in one frame. Eight targets
    // go as 0 and 1, then 2 to 4, then 5 to 7.
    for (size_t i = 0; i < targets.size(); ++i) {
        // Two in the first frame, then three a frame.
        if (i >= 2 && (i - 2) % 3 == 0) {
            engine::Log::Info("bomb: {} filled in frame {}", inFrame, engine::Time::FrameCount());
            inFrame = 0;
            co_await engine::NextFrame();
        }
        ++inFrame;
        // A tap may have filled it since the bomb chose it: filling it again would count it twice.
        if (m_canvas.IsRegionFinished(targets[i].uid)) continue;
        static_cast<void>(m_canvas.tap.FillRegionNow(targets[i].point, targets[i].uid));
        // Once the picture is complete the remaining targets are dropped.
        if (m_canvas.completion.isCompleted) break;
    }
    engine::Log::Info("bomb: {} filled in frame {}", inFrame, engine::Time::FrameCount());
    co_await engine::NextFrame();
}

// Projects two world points one bomb width apart and takes their distance in screen x, so the
// camera's current zoom is included. A range of 40 at a pixelToUnit of 0.01 spans 0.8 units.
// Without a camera, a transform or a positive range there is nothing to measure.
std::optional<float> CanvasPowerups::BombReachOnScreen() const {
    const engine::Camera* camera = m_canvas.dragCam;
    if (!camera || !m_canvas.GetTransform() || bombRange <= 0) return std::nullopt;
    const engine::Vector3 centre = m_canvas.GetTransform()->Position();
    const float across = 2.0f * static_cast<float>(bombRange) * m_canvas.pixelToUnit;
    const engine::Vector3 a = camera->WorldToScreenPoint(centre);
    const engine::Vector3 b = camera->WorldToScreenPoint(centre + engine::Vector3{across, 0.0f, 0.0f});
    return std::abs(b.x - a.x);
}

void CanvasPowerups::PlayBombEffect(engine::Vector2 screen) {
    engine::Object* parent = host ? host->BombEffectParent() : nullptr;
    if (!parent) return;
    // One effect object is made on first use and reused by later bombs; if it has been destroyed,
    // the empty handle leads to a new one.
    if (!bombEffect) {
        engine::Object* made = engine::Templates::Instantiate(parent->GetWorld(), bombEffectTemplate, parent);
        if (!made) return;
        made->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        bombEffect = engine::Handle<engine::Object>(made);
    }
    engine::Object& effect = *bombEffect;
    // Switched off while it is placed and on again at the end, so a reused effect is activated
    // afresh for each bomb.
    effect.SetActive(false);
    if (auto* rect = effect.GetComponent<engine::RectTransform>()) {
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
        if (engine::Canvas* canvas = parent->GetComponentInParent<engine::Canvas>()) {
            const engine::Vector3 local =
                parent->GetTransform().InverseTransformPoint(canvas->ScreenToWorld(screen));
            rect->SetAnchoredPosition({local.x, local.y});
            // The ring spans the bomb's reach as the picture stands on screen now.
            if (const std::optional<float> across = BombReachOnScreen()) {
                const engine::Vector3 edge = parent->GetTransform().InverseTransformPoint(
                    canvas->ScreenToWorld({screen.x + *across, screen.y}));
                // The reach is converted as a second point beside the first, which gives the size
                // in the parent's units whatever the canvas scale.
                const float size = std::abs(edge.x - local.x);
                if (size > 0.0f) rect->SetSizeDelta({size, size});
            }
        }
    }
    effect.SetActive(true);
}
