// The canvas's hint and bomb: the hint glides the camera to an open region of the selected colour;
// the bomb fills every open region around the tap, a few a frame, each saved like a tap fill.

#include "core/DebugDataStore.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/powerups/HintAchievements.h"
#include "services/ads/AdManager.h"
#include "services/analytics/TrackingManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

// ---- hints ----

void CardMaskController::CheckAndDoHelp() {
    // A hint is spent only after DoHint reports there was something to look for, so asking on a
    // finished colour costs nothing and leaves the button's number alone.
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    TrackingManager* tracking = TrackingManager::Instance();
    if (prefs.HintAvailable()) {
        if (!DoHint()) return;
        prefs.UseHint();
        OnSetTipNumber.Raise(prefs.CurTipCount());
        if (tracking) {
            tracking->ReportPowerup(0, 1, BI_POWERUP_SCENE::SingleTips_Use);
            tracking->TrackEventUsedTips();
        }
        return;
    }
    // With no hint in stock the request becomes a rewarded video. No hint is added here: the stock
    // grows when the reward comes back through AdManager::GetReward.
    if (AdManager* ads = AdManager::Instance()) ads->TryPlayRewardAd(AdsScene::Reward_Level, cardVO.uid);
    if (tracking) tracking->ReportPowerup(1, 0, BI_POWERUP_SCENE::SingleTips_Ad);
}

bool CardMaskController::DoHint() {
    const int colour = SelectedColorIndex();
    // A colour at full progress only raises OnDoHint; the false keeps CheckAndDoHelp from spending
    // a hint.
    if (fill.FillProgressOfPalatteIndex(colour) >= 1.0f) {
        OnDoHint.Raise();
        return false;
    }
    if (const std::optional<ArtRegion> region = FindFirstUnfinishedUidInPalatteIndex(colour);
        region && dragComp) {
        // Where the page put the picture counts, and the region ends up in the middle of the band
        // the bars leave at the closest zoom: otherwise the page's lift of the picture alone puts
        // the region under the top bar there.
        engine::Vector2 target = HintTarget(*region);
        if (GetTransform()) target = target + GetTransform()->Position().XY();
        if (czc) target.y -= dragComp->BandCentreOffset(czc->cameraScope.x);
        engine::Log::Info("hint: colour {} region {} camera to ({:.2f}, {:.2f})", colour, region->uid,
                          target.x, target.y);
        // The glide changes x and y only: the camera's present depth is passed back in, or 0 when
        // there is no camera.
        const float z = dragCam && dragCam->GetTransform() ? dragCam->GetTransform()->Position().z : 0.0f;
        CameraZoomComponent* zoom = czc;
        dragComp->TranslateToPos({target.x, target.y, z}, [zoom] {
            if (zoom) zoom->ZoomToMaxSize();
        });
    }
    // Counted even when inconsistent data gave no region: the hint was asked for and is spent.
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetTipUsedNumber(prefs.tipUsedNumber() + 1);
    // The used count is stored before this call, so the achievements can already read the new
    // number.
    if (HintAchievements* achievements = engine::FindService<HintAchievements>())
        achievements->UpdateFruitionTipMaster();
    return true;
}

// Walks the whole list and overwrites the result at each open region: with 4, 9 and 7 open in list
// order it returns 7. The result is empty without art data, for a palette id with no list, or when
// no open region has its info.
std::optional<ArtRegion> CardMaskController::FindFirstUnfinishedUidInPalatteIndex(int palatteId) const {
    if (!fill.artData) return std::nullopt;
    const std::vector<int>* uids = fill.artData->GetRegionsOfPalatte(palatteId);
    if (!uids) return std::nullopt;
    std::optional<ArtRegion> last;
    for (const int uid : *uids) {
        if (IsRegionFinished(uid)) continue;
        if (const ArtRegion* region = fill.artData->GetRegionInfo(uid)) last = *region;
    }
    return last;
}

// For a picture 1000 pixels wide the middle is 500, so a label at x 700 gives 200 times
// pixelToUnit. The canvas object's own position is not included; DoHint adds it.
engine::Vector2 CardMaskController::HintTarget(const ArtRegion& region) const {
    const IntPoint centre = region.ConvertedCenterPoint(texHeight);
    return {pixelToUnit * static_cast<float>(centre.x - texWidth / 2),
            pixelToUnit * static_cast<float>(centre.y - texHeight / 2)};
}

// ---- bombs ----

std::vector<CardMaskController::BombTarget> CardMaskController::FindBombTargets(IntPoint pixel) const {
    std::vector<BombTarget> found;
    const int range = bombRange;
    // The upper bound is excluded: a range of 100 with a step of 10 gives the 20 offsets -100 to
    // 90 on each axis, 400 probes in all. The reach is a square, corners included, and a range of
    // 0 finds nothing.
    for (int dx = -range; dx < range; dx += kBombProbeStep) {
        for (int dy = -range; dy < range; dy += kBombProbeStep) {
            const IntPoint centre{pixel.x + dx, pixel.y + dy};
            // A centre beside the picture finds nothing; only its own probe would clamp inside.
            if (centre.x < 0 || centre.y < 0 || centre.x >= texWidth || centre.y >= texHeight) continue;
            int uid = 0;
            IntPoint at;
            // The region and the point come back through the last two arguments. The returned
            // point is the one kept, because DoFillBomb starts its fill there.
            GetAttaptUid(centre, uid, at);
            if (uid == 0 || IsRegionFinished(uid)) continue;
            // A large region is hit by many probes; keeping the first hit alone gives each uid one
            // target.
            const bool known =
                std::any_of(found.begin(), found.end(), [uid](const BombTarget& t) { return t.uid == uid; });
            if (!known) found.push_back({uid, at});
        }
    }
    return found;
}

// A bomb still running is stopped first, so its remaining targets are dropped and only one bomb
// runs on a canvas.
void CardMaskController::StartBomb(IntPoint pixel) {
    StopBomb();
    m_bombTask = StartTask(Bomb(pixel));
}

void CardMaskController::StopBomb() {
    if (!m_bombTask.IsEmpty()) StopTask(m_bombTask);
    m_bombTask = {};
}

engine::Task<> CardMaskController::Bomb(IntPoint pixel) {
    // Targets are chosen once, before the first wait. A bomb that finds none ends here, before the
    // effect, the report and the charge.
    const std::vector<BombTarget> targets = FindBombTargets(pixel);
    if (targets.empty()) co_return;
    PlayBombEffect();
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPowerup(0, 1, BI_POWERUP_SCENE::Bomb_Use);
    // The bomb is charged before any region is filled, so stopping it during the waits below does
    // not give it back.
    if (powerupHost) powerupHost->OnUsedBomb();
    engine::Log::Info("bomb at ({}, {}): {} regions", pixel.x, pixel.y, targets.size());
    co_await engine::WaitSeconds(0.1);
    int inFrame = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        // Two in the first frame, then three a frame.
        if (i >= 2 && (i - 2) % 3 == 0) {
            engine::Log::Info("bomb: {} filled in frame {}", inFrame, engine::Time::FrameCount());
            inFrame = 0;
            co_await engine::NextFrame();
        }
        ++inFrame;
        // A tap may have filled it since the bomb chose it: filling it again would count it twice.
        if (IsRegionFinished(targets[i].uid)) continue;
        // The result is dropped: a refused region does not end the bomb, the loop goes on to the
        // next one.
        static_cast<void>(DoFillBomb(targets[i].point, targets[i].uid));
        if (isCompleted) break;
    }
    engine::Log::Info("bomb: {} filled in frame {}", inFrame, engine::Time::FrameCount());
    CloseBombEffect();
    co_await engine::NextFrame();
}

// One region is filled and saved without a wait in between, so a bomb stopped between frames
// leaves no region half handled.
int CardMaskController::DoFillBomb(IntPoint point, int uid) {
    if (uid == 0) return kFillNoMatch;
    if (IsRegionFinished(uid)) return kFillRefused;
    // The bounds start inverted, minimum at the largest side and maximum at 0, so any point taken
    // in by min and max replaces them.
    minPt = {kMaxPictureSide, kMaxPictureSide};
    maxPt = {0, 0};
    // Each way out from here has to clear this flag: the refusal does it itself, success leaves it
    // to SaveAfterBombFill.
    SetIsFilling(true);
    std::erase(fill.lastHighlightList, uid);
    int count = 0;
    if (!DoFillAlgorithm(point.x, point.y, count)) {
        SetIsFilling(false);
        return kFillRefused;
    }
    // The count and the step are recorded only after the fill succeeded, and before the save that
    // follows.
    ++paintedNum;
    fill.opProgress.AddStep(uid, point.x, point.y);
    if (NumberManager) NumberManager->ShowNumberByID(uid, false);
    // By uid: the region list need not be in uid order.
    const ArtRegion* region = fill.artData ? fill.artData->GetRegionInfo(uid) : nullptr;
    // A region without info passes 0, which skips the colour's progress but still saves and checks
    // completion.
    SaveAfterBombFill(region ? region->palatteId : 0);
    return kFillDone;
}

void CardMaskController::SaveAfterBombFill(int palatteId) {
    if (SaveFillStep()) {
        if (palatteId > 0) UpdateProgressBomb(palatteId);
        CheckCompletion();
    }
    SetIsFilling(false);
}

std::optional<float> CardMaskController::BombReachOnScreen() const {
    if (!dragCam || !GetTransform() || bombRange <= 0) return std::nullopt;
    const engine::Vector3 centre = GetTransform()->Position();
    const float across = 2.0f * static_cast<float>(bombRange) * pixelToUnit;
    const engine::Vector3 a = dragCam->WorldToScreenPoint(centre);
    // Measures between the projections of the centre and of a point to its right. A range of 100
    // puts them 200 picture pixels apart, and only the screen x is compared.
    const engine::Vector3 b = dragCam->WorldToScreenPoint(centre + engine::Vector3{across, 0.0f, 0.0f});
    return std::abs(b.x - a.x);
}

void CardMaskController::PlayBombEffect() {
    engine::Object* parent = powerupHost ? powerupHost->BombEffectParent() : nullptr;
    if (!parent) return;
    // Made by the first bomb and reused by later ones. A failed instantiation leaves the handle
    // empty, so the next bomb tries again.
    if (!bombEffect) {
        engine::Object* made = engine::Templates::Instantiate(parent->GetWorld(), bombEffectTemplate, parent);
        if (!made) return;
        made->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        bombEffect = engine::Handle<engine::Object>(made);
    }
    engine::Object& effect = *bombEffect;
    effect.SetActive(false);
    if (auto* rect = effect.GetComponent<engine::RectTransform>()) {
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
        const engine::Input* input = engine::Input::Current();
        engine::Canvas* canvas = parent->GetComponentInParent<engine::Canvas>();
        if (input && canvas) {
            // The position is read from the pointer at this moment, which relies on Bomb calling
            // this before its first wait.
            const engine::Vector2 pointer = input->PointerPosition();
            const engine::Vector3 local =
                parent->GetTransform().InverseTransformPoint(canvas->ScreenToWorld(pointer));
            rect->SetAnchoredPosition({local.x, local.y});
            // The ring spans the bomb's reach as the picture stands on screen now.
            if (const std::optional<float> across = BombReachOnScreen()) {
                // A second point, the reach further right on screen, is converted as well: the
                // distance between the two is the ring's side in the parent's own units.
                const engine::Vector3 edge = parent->GetTransform().InverseTransformPoint(
                    canvas->ScreenToWorld({pointer.x + *across, pointer.y}));
                const float size = std::abs(edge.x - local.x);
                if (size > 0.0f) rect->SetSizeDelta({size, size});
            }
        }
    }
    effect.SetActive(true);
}
