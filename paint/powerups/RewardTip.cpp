/*
 * Runs two restartable countdowns that lead to hint prompts, and keeps a list of changed picture
 * ids. Taps on the canvas and on colour cells reach OnClickImg, which drops the pending named call
 * and schedules it anew, so a prompt comes only after a stretch without taps. Two flags gate the
 * scheduling: isInterAdPlay, cleared through SetInterAdStatus, and canBeNext, which is false
 * during a rest.
 */
#include "paint/powerups/RewardTip.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/ui/PaletteController.h"
#include "services/ads/AdManager.h"

#include <algorithm>

namespace {

// The events are static and outlive the components, so a process reset clears their subscribers.
// The constant exists to run the registration during static initialisation.
const bool kEventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    RewardTip::OnUpdateSingleTipUI.Clear();
    DoubleRewardTip::OnUpdateTipUI.Clear();
    DoubleRewardTip::CurrentState.Clear();
});

}  // namespace

// ---- RewardTip ----

void RewardTip::Awake() {
    CanvasTap::OnClickImg.Subscribe(this, [this] { OnClickImg(); });
    ColorCellView::OnClickImg.Subscribe(this, [this] { OnClickImg(); });
    CanvasCompletion::OnCancelRewardTip.Subscribe(this, [this] { OnCancelRewardTip(); });
}

// The callbacks and pending calls capture this, so both must be gone before the component is.
void RewardTip::OnDestroy() {
    CanvasTap::OnClickImg.Unsubscribe(this);
    ColorCellView::OnClickImg.Unsubscribe(this);
    CanvasCompletion::OnCancelRewardTip.Unsubscribe(this);
    CancelInvoke();
}

void RewardTip::ClickSingleTip() {
    // Without a name this drops every timer here, the rest's included. The event is then raised by
    // hand so that the page stops the wobble and sets canBeNext again.
    CancelInvoke();
    OnUpdateSingleTipUI.Raise(false);
}

void RewardTip::OnClickImg() {
    if (PlayerPrefHelper::GetInstance().CurTipCount() <= 0 || isInterAdPlay || !canBeNext) return;
    CancelInvoke("OpenSingleRewardTip");
    engine::Log::Info("hint prompt scheduled at {:.2f} s", engine::Time::GameTime());
    Invoke("OpenSingleRewardTip", ConstantUtils::singleTipTime, [this] { OpenSingleRewardTip(); });
}

void RewardTip::OpenSingleRewardTip() {
    engine::Log::Info("hint prompt at {:.2f} s", engine::Time::GameTime());
    OnUpdateSingleTipUI.Raise(true);
    CancelInvoke("InvokeStopAnimation");
    Invoke("InvokeStopAnimation", ConstantUtils::singleTipAniStopTime, [this] { InvokeStopAnimation(); });
}

void RewardTip::InvokeStopAnimation() {
    OnUpdateSingleTipUI.Raise(false);
    // The page's handler allows the next prompt; the rest that follows forbids it until it ends.
    canBeNext = false;
    Invoke("PauseShowSingleReward", ConstantUtils::pauseSingleTipTime, [this] { PauseShowSingleReward(); });
}

void RewardTip::PauseShowSingleReward() {
    canBeNext = true;
    // The end of the rest starts a new countdown by itself, without waiting for a tap.
    OnClickImg();
}

// ---- DoubleRewardTip ----

void DoubleRewardTip::Awake() {
    if (ConstantUtils::HideDoubleTip) return;
    m_subscribed = true;
    CanvasTap::OnClickImg.Subscribe(this, [this] { OnClickImg(); });
    ColorCellView::OnClickImg.Subscribe(this, [this] { OnClickImg(); });
    CanvasCompletion::OnCancelRewardTip.Subscribe(this, [this] { OnCancelRewardTip(); });
}

void DoubleRewardTip::OnDestroy() {
    // Awake subscribes nothing when the offer is switched off; the flag keeps the two in step.
    if (m_subscribed) {
        CanvasTap::OnClickImg.Unsubscribe(this);
        ColorCellView::OnClickImg.Unsubscribe(this);
        CanvasCompletion::OnCancelRewardTip.Unsubscribe(this);
    }
    CancelInvoke();
}

void DoubleRewardTip::SetInterAdStatus(bool status) {
    isInterAdPlay = status;
    // Lifting the block publishes the state and starts the countdown at once.
    if (!status) OnClickImg();
}

bool DoubleRewardTip::VideoAvailable() {
    const AdManager* ads = AdManager::Instance();
    return ads && ads->IsLoadRewardVideo() && CommonUtil::IsNetReachable();
}

void DoubleRewardTip::OnClickImg() {
    if (ConstantUtils::HideDoubleTip) return;
    const int used = PlayerPrefHelper::GetInstance().DoubleTipsToday();
    const int limit = ConstantUtils::doubleTipsLimit;
    // Raised before the checks below, so the page's counter and button stay current even at the
    // limit or during a rest.
    CurrentState.Raise(used, limit, VideoAvailable());
    if (used >= limit || isInterAdPlay || !canBeNext) return;
    CancelInvoke("OpenRewardDoubleTip");
    engine::Log::Info("double-hint offer scheduled at {:.2f} s", engine::Time::GameTime());
    Invoke("OpenRewardDoubleTip", ConstantUtils::doubleTipTime, [] {
        engine::Log::Info("double-hint offer at {:.2f} s", engine::Time::GameTime());
        OnUpdateTipUI.Raise(true);
    });
}

void DoubleRewardTip::UnClickDoubleReward() {
    canBeNext = false;
    Invoke("PauseShowDoubleReward", ConstantUtils::pauseDoubleTipTime, [this] {
        canBeNext = true;
        OnClickImg();
    });
}

void DoubleRewardTip::OnCancelRewardTip() {
    if (!ConstantUtils::HideDoubleTip) CancelInvoke();
}

void DoubleRewardTip::WaitForDo(float delay, std::function<void()> action) {
    // The lambda captures nothing: a coroutine copies its parameters into its own frame, while
    // captures would stay in the lambda object, which is gone before the wait ends.
    StartTask([](float seconds, std::function<void()> then) -> engine::Task<> {
        co_await engine::WaitSeconds(seconds);
        if (then) then();
    }(delay, std::move(action)));
}

// ---- DeliverManager ----

void DeliverManager::Awake() { s_instance = this; }

void DeliverManager::OnDestroy() {
    m_changed.clear();
    // Only the registered instance clears the pointer, so a newer one that has already awoken
    // stays reachable.
    if (s_instance == this) s_instance = nullptr;
}

void DeliverManager::PictureChanged(std::string_view id) {
    // The check keeps each id in the list once.
    if (!NeedRefresh(id)) m_changed.emplace_back(id);
}

bool DeliverManager::NeedRefresh(std::string_view id) const {
    return std::find(m_changed.begin(), m_changed.end(), id) != m_changed.end();
}

void DeliverManager::RemoveChangeTag(std::string_view id) { std::erase(m_changed, std::string(id)); }
