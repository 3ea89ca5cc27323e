/*
 * Drives the painting page's top bar: the hint button, the double-reward offer, the progress bar
 * with its gifts, and the store button. AwakeTools finds the widgets and binds the clicks,
 * SubscribeTools connects the timers' events, and ShowTools brings everything to the current
 * state. A rewarded video works in two halves: a click subscribes to AdManager::GetReward and
 * requests an ad for a scene, and the scene handed back decides what is paid. The gift being paid
 * travels between popup and reward in ConstantUtils::curRewardProgressOrder.
 */
#include "paint/ui/PaintTools.h"
#include "paint/ui/ViewPaths.h"

#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "paint/powerups/RewardTip.h"
#include "services/ads/AdManager.h"
#include "services/ads/ui/UIOfferwall.h"
#include "services/ads/ui/UIProgressRewardPopup.h"
#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/TrackingManager.h"
#include "ui/Dialogs.h"
#include "ui/PopUpManager.h"
#include "ui/UIPage.h"
#include "ui/UIRoot.h"

namespace {

using paint_views::ObjectAt;
using paint_views::SetActive;

void LogCenteredVideo() { AnalyticsServiceManager::LogEventStatic("gg_centered_video"); }

}  // namespace

GameStorePage& GameStorePage::Get() {
    if (GameStorePage* found = engine::FindService<GameStorePage>()) return *found;
    static NoGameStorePage standIn;
    return standIn;
}

void NoGameStorePage::Show() { engine::Log::Info("[PaintTools] no token store yet"); }

// GetReward is released separately because it is subscribed per ad request and may still be
// waiting for a reward when the page goes.
PaintTools::~PaintTools() {
    UnsubscribeTools();
    AdManager::GetReward.Unsubscribe(this);
}

void PaintTools::BindTool(const engine::Object& view, std::string_view path, std::function<void()> click) {
    // A path without a button is passed over, so a view may lack a tool.
    if (auto* button = view.FindChild<engine::Button>(path).Get())
        button->onClick.AddListener(std::move(click), this);
}

void PaintTools::AwakeTools(engine::Object& view, std::string_view palettePath) {
    tipBtImg = ObjectAt(view, "TopBar/TipItem");
    tipNumberText = view.FindChild<engine::Text>("TopBar/TipItem/Count/Text");
    btnStore = view.FindChild<engine::Button>("TopBar/btnStore");
    palette = ObjectAt(view, palettePath);
    addButton = view.FindChild<engine::Button>("TopBar/TipItem/Add");
    board = ObjectAt(view, "TopBar/TipItem/Count");
    doubleRewardBtn = ObjectAt(view, "TopBar/DoubleReward");
    bgGray = ObjectAt(view, "TopBar/DoubleReward/BgGray");
    bgColor = ObjectAt(view, "TopBar/DoubleReward/BgColor");
    progressText = view.FindChild<engine::Text>("TopBar/DoubleReward/ProgressText");
    // The timers live on the widgets they serve; an existing component is taken over instead of a
    // second one being added.
    if (engine::Object* tipItem = tipBtImg.Get())
        singleRewardTip = engine::Handle<RewardTip>(&tipItem->GetOrAddComponent<RewardTip>());
    if (engine::Object* offer = doubleRewardBtn.Get())
        doubleRewardTip = engine::Handle<DoubleRewardTip>(&offer->GetOrAddComponent<DoubleRewardTip>());
    paintProgessBGTrafs = ObjectAt(view, "TopBar/Progress");
    imgProgress = view.FindChild<engine::UiImage>("TopBar/Progress/imgProgress");
    textPro = view.FindChild<engine::Text>("TopBar/Progress/textPro");
    btnGiftlist.clear();
    for (int gift = 0; gift < 3; ++gift) {
        const std::string path = "TopBar/Progress/Gift" + std::to_string(gift);
        // A missing button still takes its slot, so index i here is the same gift as index i in
        // canRewardProgresslist.
        btnGiftlist.push_back(view.FindChild<engine::Button>(path));
        BindTool(view, path, [this, gift] { OnBtnGiftClick(gift); });
    }
    BindTool(view, "TopBar/btnStore", [] { GameStorePage::Get().Show(); });
    BindTool(view, "TopBar/TipItem", [this] { OnTipClick(); });
    BindTool(view, "TopBar/TipItem/Add", [this] { OnAddTipClick(); });
    BindTool(view, "TopBar/DoubleReward", [this] { OnDoubleRewardClick(); });
    isDTExist = false;
    isDTMove = false;
    UpdatePalattePos();
    // The offer's resting place, two frames after the view is built (once the layout ran).
    (void)UIRoot::Instance().StartTask(InitOriginPos(ToolsPageName(), ToolsPageSerial()));
}

engine::Task<> PaintTools::InitOriginPos(std::string name, std::uint64_t serial) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // The page is looked up again by name and serial instead of being held across the waits,
    // because it may have closed or been replaced by then.
    if (!UIPage::IsLive(name, serial)) co_return;
    auto* page = dynamic_cast<PaintTools*>(UIPage::TryGetUIPage(name));
    if (engine::Object* node = page ? page->doubleRewardBtn.Get() : nullptr)
        page->originPos = node->GetTransform().Position();
}

void PaintTools::SubscribeTools() {
    // Clearing first keeps a repeated call from leaving two handlers per event.
    UnsubscribeTools();
    RewardTip::OnUpdateSingleTipUI.Subscribe(this,
                                             [this](bool visible) { UpdateSingleRewardTipUI(visible); });
    DoubleRewardTip::OnUpdateTipUI.Subscribe(this, [this](bool move) { UpdateRewardTipUI(move); });
    DoubleRewardTip::CurrentState.Subscribe(
        this, [this](int used, int limit, bool ready) { OnDTState(used, limit, ready); });
}

void PaintTools::UnsubscribeTools() {
    RewardTip::OnUpdateSingleTipUI.Unsubscribe(this);
    DoubleRewardTip::OnUpdateTipUI.Unsubscribe(this);
    DoubleRewardTip::CurrentState.Unsubscribe(this);
}

void PaintTools::ShowTools() {
    SetTipNumber(PlayerPrefHelper::GetInstance().CurTipCount(), false);
    if (ConstantUtils::eyeProtectionType == 2)
        InitGift();
    else
        HideGift();
    // The offer wall's button carries no label and no counter of the day's videos.
    if (engine::Text* counter = progressText.Get())
        counter->GetObject()->SetActive(!ConstantUtils::isOpenOfferwall);
    if (engine::Object* offer = doubleRewardBtn.Get()) {
        if (engine::Object* label = offer->FindChild("Label"))
            label->SetActive(!ConstantUtils::isOpenOfferwall);
        // The button stays hidden: with this switch on, DoubleRewardTip raises no state that would
        // show it again.
        if (ConstantUtils::HideDoubleTip) offer->SetActive(false);
    }
    if (RewardTip* single = singleRewardTip.Get()) single->SetInterAdStatus(false);
    // This raises CurrentState at once, so OnDTState runs inside ShowTools, provided
    // SubscribeTools ran earlier. The line above only opens the gate and waits for the next tap.
    if (DoubleRewardTip* offer = doubleRewardTip.Get()) offer->SetInterAdStatus(false);
    InitShowGameStore();
}

// ---- hints ----

std::string PaintTools::TipNumberText(int count) {
    // 0 or less gives the text for watching an ad, 1 to 99 the number itself, 100 and more "99+".
    if (count <= 0) return std::string(ConstantUtils::tipADStr);
    return count < 100 ? std::to_string(count) : "99+";
}

void PaintTools::SetTipNumber(int count, bool reward) {
    if (engine::Text* text = tipNumberText.Get()) text->SetText(TipNumberText(count));
    if (count <= 0 || !reward) return;
    engine::Object* button = tipBtImg.Get();
    if (!button) return;
    // A shake still running is ended before the new one starts. The completion sets the scale to
    // exactly 1, through the handle because the button may be gone by then.
    engine::TweenManager::Current().KillTweensOf(button);
    engine::Transform& transform = button->GetTransform();
    engine::DoShakeScale(transform, 1.0f, {0.3f, 0.3f, 0.3f}, 10, 90.0f, true)
        .OnComplete([handle = tipBtImg] {
            if (engine::Object* live = handle.Get()) live->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        });
}

void PaintTools::UpdateRewardTip() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.RewardHint();
    SetTipNumber(prefs.CurTipCount(), true);
}

void PaintTools::OnTipClick() {
    if (!HasBoard()) return;
    // With no hint left RequestHelp leads to a rewarded ad, so the listener has to be in place
    // before it; otherwise the reward would find nobody to pay it out.
    if (!PlayerPrefHelper::GetInstance().HintAvailable()) OnAddRewardVideoCallBack();
    RequestHelp();
    // Ends the wobble and the pending timers whether or not a hint was given.
    if (RewardTip* single = singleRewardTip.Get()) single->ClickSingleTip();
}

void PaintTools::OnAddTipClick() {
    OnAddRewardVideoCallBack();
    if (AdManager* ads = AdManager::Instance()) ads->TryPlayRewardAd(AdsScene::Reward_Level, cVO.uid);
}

void PaintTools::UpdateSingleRewardTipUI(bool visible) {
    // The wobble loops without end, so the hiding branch has to kill it, and it resets the
    // rotation because a tween stopped midway leaves the button tilted.
    engine::Object* button = tipBtImg.Get();
    if (visible) {
        // The glow: a gentle wobble of the hint button while the prompt lasts.
        if (button)
            engine::DoLocalRotate(button->GetTransform(), {0.0f, 0.0f, 12.0f}, 0.25f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        return;
    }
    // A tap on the hint button leaves this true. When the prompt runs out instead,
    // InvokeStopAnimation sets it back to false right after raising the event.
    if (RewardTip* single = singleRewardTip.Get()) single->SetCanBeNext(true);
    if (button) {
        engine::TweenManager::Current().KillTweensOf(button);
        button->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    }
}

// ---- rewarded videos ----

void PaintTools::OnAddRewardVideoCallBack() {
    // Removing the old subscription first leaves one handler however often an ad was requested, so
    // one video pays once.
    AdManager::GetReward.Unsubscribe(this);
    AdManager::GetReward.Subscribe(this, [this](AdsScene scene) { GetReward(scene); });
}

void PaintTools::GetReward(AdsScene scene) {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // Drops the subscription once the reward is paid; the next request has to subscribe again.
    const auto commonEnd = [this](int got, BI_POWERUP_SCENE report) {
        AdManager::GetReward.Unsubscribe(this);
        LogCenteredVideo();
        if (TrackingManager* tracking = TrackingManager::Instance()) tracking->ReportPowerup(got, 0, report);
    };
    switch (scene) {
        case AdsScene::Reward_Level:
            UpdateRewardTip();
            commonEnd(1, BI_POWERUP_SCENE::SingleTips_Fixed);
            return;
        case AdsScene::Double_Reward_Video_level:
            // The foot is raised only around UpdateRewardTip and then put back to 1. The
            // Reward_Level case sets none and relies on finding 1 there.
            prefs.RewardVideoTipFoot = 2;
            UpdateRewardTip();
            prefs.RewardVideoTipFoot = 1;
            // The day's count grows before OnClickImg, so the state it publishes and its limit
            // check already include this offer.
            prefs.SetDoubleTipsToday(prefs.DoubleTipsToday() + 1);
            if (DoubleRewardTip* offer = doubleRewardTip.Get()) offer->OnClickImg();
            commonEnd(2, BI_POWERUP_SCENE::DoubleTips_Ad);
            return;
        case AdsScene::Reward_PaintProgress: {
            prefs.RewardVideoTipFoot = 3;
            UpdateRewardTip();
            prefs.RewardVideoTipFoot = 1;
            const int gift = ConstantUtils::curRewardProgressOrder;
            // The order is shared state and the list belongs to the current picture, so an order
            // outside the list marks no gift. The hints above are paid regardless.
            if (gift >= 0 && static_cast<size_t>(gift) < canRewardProgresslist.size()) {
                // The mark is stored per picture and threshold, which is how InitGift knows to
                // keep this button hidden later.
                prefs.SetIsCardRewardInProgress(cardId, canRewardProgresslist[static_cast<size_t>(gift)], 1);
                if (static_cast<size_t>(gift) < btnGiftlist.size()) {
                    if (engine::Button* button = btnGiftlist[static_cast<size_t>(gift)].Get())
                        button->GetObject()->SetActive(false);
                }
            }
            AdManager::GetReward.Unsubscribe(this);
            LogCenteredVideo();
            return;
        }
        default:
            // Another scene pays nothing here and keeps the subscription, so the awaited reward
            // can still arrive.
            return;
    }
}

void PaintTools::OnRewardProgress() {
    // Two gifts crossed at once leave two popups and the order at the later one: the gift paid is
    // the one of the popup whose button was pressed, which carries its threshold.
    if (engine::World* world = engine::World::CurrentOrNull()) {
        for (UIProgressRewardPopup* popup : world->FindObjectsOfType<UIProgressRewardPopup>()) {
            if (popup->GetObject()->IsDestroyPending() || !popup->GetObject()->ActiveInHierarchy()) continue;
            for (size_t i = 0; i < canRewardProgresslist.size(); ++i) {
                // The popup received its threshold as text, so both sides are compared in that
                // form; a float that went through text need not equal the original exactly.
                if (PlayerPrefHelper::FloatText(canRewardProgresslist[i]) ==
                    PlayerPrefHelper::FloatText(popup->Progress()))
                    ConstantUtils::curRewardProgressOrder = static_cast<int>(i);
            }
        }
    }
    OnAddRewardVideoCallBack();
    if (AdManager* ads = AdManager::Instance()) ads->TryPlayRewardAd(AdsScene::Reward_PaintProgress, cVO.uid);
}

// ---- the double-reward offer ----

void PaintTools::SetIsDTMove(bool move) {
    isDTMove = move;
    SetActive(board, !move);
}

void PaintTools::OnDTState(int used, int limit, bool ready) {
    isRewardADReady = ready;
    if (ConstantUtils::isOpenOfferwall) {
        SetActive(bgGray, false);
        SetActive(bgColor, true);
    } else {
        // With a show time of -1 the button stays up until the daily limit is reached; with any
        // other value it shows only while an offer is out. The Add button takes the opposite
        // state.
        const bool shown = used < limit && (ConstantUtils::doubleTipUIShowTime == -1 || isDTExist);
        SetActive(doubleRewardBtn, shown);
        SetActive(bgGray, !ready);
        SetActive(bgColor, ready);
        if (engine::Button* add = addButton.Get()) add->GetObject()->SetActive(!shown);
    }
    // Clamped to the range from 0 to the limit: 7 used with a limit of 5 reads "5/5".
    if (engine::Text* text = progressText.Get())
        text->SetText(std::to_string(std::min(std::max(used, 0), limit)) + "/" + std::to_string(limit));
    // Keeps the moving state as it is and only applies the count board's visibility again.
    SetIsDTMove(isDTMove);
}

void PaintTools::UpdateRewardTipUI(bool isMove) {
    const bool permanent = ConstantUtils::doubleTipUIShowTime == -1;
    DoubleRewardTip* offer = doubleRewardTip.Get();
    engine::Object* addObject = addButton ? addButton->GetObject() : nullptr;
    const auto withdraw = [this] {
        SetActive(doubleRewardBtn, false);
        if (engine::Button* add = addButton.Get()) add->GetObject()->SetActive(true);
        SetIsDTMove(false);
        isDTExist = false;
    };
    if (isMove) {
        // Without a ready video no offer appears, and canBeNext stays as it was, so a later tap
        // can schedule another try.
        if (!isRewardADReady) return;
        // No second offer is scheduled while this one is out.
        if (offer) offer->SetCanBeNext(false);
        SetActive(doubleRewardBtn, true);
        if (addObject) addObject->SetActive(false);
        SetIsDTMove(true);
        isDTExist = true;
        // An offer with a limited show time withdraws itself and then starts the rest. The action
        // may run after the page has closed, so it checks name and serial before it touches the
        // page.
        if (!permanent && offer) {
            const std::string name = ToolsPageName();
            const std::uint64_t serial = ToolsPageSerial();
            offer->WaitForDo(static_cast<float>(ConstantUtils::doubleTipUIShowTime),
                             [this, name, serial, withdraw] {
                                 if (!UIPage::IsLive(name, serial)) return;
                                 withdraw();
                                 if (DoubleRewardTip* live = doubleRewardTip.Get())
                                     live->UnClickDoubleReward();
                             });
        }
        // In these two modes the offer keeps its place and the count board stays hidden. Otherwise
        // the button goes to the position InitOriginPos recorded and the board comes back.
        if (ConstantUtils::eyeProtectionType == 2 || ConstantUtils::isOpenOfferwall) return;
        if (engine::Object* node = doubleRewardBtn.Get()) node->GetTransform().SetPosition(originPos);
        SetIsDTMove(false);
        // No timer withdraws a permanent offer, so its rest starts as soon as it is shown.
        if (permanent && offer) offer->UnClickDoubleReward();
        return;
    }
    // The offer was taken: the next one may be scheduled, and a permanent button stays where it
    // is.
    if (offer) offer->SetCanBeNext(true);
    if (permanent) {
        SetIsDTMove(false);
    } else {
        withdraw();
    }
}

void PaintTools::OnDoubleRewardClick() {
    if (ConstantUtils::isOpenOfferwall) {
        UIPage::ShowPage<UIOfferwall>(UIPage::PageData(cVO));
        return;
    }
    // This is the answer carried by the last CurrentState event, not a fresh query.
    if (!isRewardADReady) {
        UIPage::ShowPage<UIToast>(UIPage::PageData(kNoVideoText));
        return;
    }
    // The offer is closed before the ad is requested, so it is gone whether or not the video ends
    // in a reward.
    UpdateRewardTipUI(false);
    OnAddRewardVideoCallBack();
    if (AdManager* ads = AdManager::Instance())
        ads->TryPlayRewardAd(AdsScene::Double_Reward_Video_level, cVO.uid);
}

// ---- paint-progress gifts ----

bool PaintTools::GiftsAllowed() const {
    PlayerPrefSources* sources = engine::FindService<PlayerPrefSources>();
    // Without a source the completed count is 0. The picture must also bring its own thresholds:
    // an empty text or "0" means it has no gifts.
    const int completed = sources ? sources->CompletedCount() : 0;
    return completed >= ConstantUtils::eye_tips_type2_open && !cVO.inGameVar.empty() && cVO.inGameVar != "0";
}

void PaintTools::HideGift() { SetActive(paintProgessBGTrafs, false); }

// Rebuilds the gifts for the current picture, so cardId and cVO have to be set before. All buttons
// are hidden first, which clears what an earlier picture left showing.
void PaintTools::InitGift() {
    SetActive(paintProgessBGTrafs, true);
    for (const engine::Handle<engine::Button>& gift : btnGiftlist)
        if (engine::Button* button = gift.Get()) button->GetObject()->SetActive(false);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    p = prefs.GetCardProgress(cardId);
    canRewardProgresslist.clear();
    if (GiftsAllowed()) {
        int count = 0;
        engine::Result<std::vector<float>> thresholds =
            CommonUtil::GetCanRewardProgressList(cVO.inGameVar, count);
        // A failed parse leaves the list empty, so no gift appears.
        if (thresholds) canRewardProgresslist = *thresholds;
        // Buttons start out not clickable; UpdateProgressShow, called at the end, enables those
        // already reached.
        for (const engine::Handle<engine::Button>& gift : btnGiftlist)
            if (engine::Button* button = gift.Get()) button->SetInteractable(false);
        if (count >= 1 && count <= 3) {
            for (size_t i = 0;
                 i < static_cast<size_t>(count) && i < canRewardProgresslist.size() && i < btnGiftlist.size();
                 ++i) {
                engine::Button* button = btnGiftlist[i].Get();
                if (!button) continue;
                const float threshold = canRewardProgresslist[i];
                button->GetObject()->SetActive(!prefs.GetIsCardRewardInProgress(cardId, threshold));
                // The position counts from the middle of the bar: a threshold of 0.5 lands at 0,
                // and 0.25 a quarter of the bar's width to the left.
                if (auto* rect = button->GetObject()->GetComponent<engine::RectTransform>())
                    rect->SetAnchoredPosition(
                        {threshold * kProgressBarWidth - kProgressBarWidth / 2.0f, 0.0f});
            }
        }
    }
    // The false keeps thresholds passed in earlier sessions from queueing popups when the page
    // opens.
    UpdateProgressShow(p, false);
}

void PaintTools::UpdateProgressShow(float progress, bool isUpdateProgress) {
    if (ConstantUtils::eyeProtectionType != 2) return;
    // A finished picture hides the whole bar, and nothing below runs for it, gifts included.
    if (progress >= 1.0f) {
        SetActive(paintProgessBGTrafs, false);
        return;
    }
    SetActive(paintProgessBGTrafs, true);
    if (engine::UiImage* bar = imgProgress.Get()) {
        // Ends the previous slide so that two do not pull at the fill. A progress of 0 is set
        // directly, anything else slides there in 0.1 seconds.
        engine::TweenManager::Current().KillTweensOf(bar);
        if (progress == 0.0f)
            bar->SetFillAmount(0.0f);
        else
            engine::DoFillAmount(*bar, progress, 0.1f);
    }
    // The cast cuts the fraction off, so 0.999 reads 99% and 100% is not shown early.
    if (engine::Text* text = textPro.Get())
        text->SetText(std::to_string(static_cast<int>(progress * 100.0f)) + "%");
    if (!GiftsAllowed()) return;
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    for (size_t i = 0; i < canRewardProgresslist.size() && i < btnGiftlist.size(); ++i) {
        engine::Button* button = btnGiftlist[i].Get();
        if (!button) continue;
        const float threshold = canRewardProgresslist[i];
        // Tested before the reward mark, so a gift whose popup was raised stays clickable. This
        // branch does not show the button, so a gift already taken stays hidden.
        if (prefs.GetIsCardProgressPopup(cardId, threshold)) {
            button->SetInteractable(true);
        } else if (prefs.GetIsCardRewardInProgress(cardId, threshold)) {
            button->GetObject()->SetActive(false);
        } else if (progress >= threshold) {
            button->SetInteractable(true);
            // On opening the page the gift becomes clickable without a popup mark, so a later
            // progress update can still raise its popup.
            if (!isUpdateProgress) continue;
            ConstantUtils::isPaintProgressPopupTypeAuto = true;
            ConstantUtils::curRewardProgressOrder = static_cast<int>(i);
            if (PopUpManager* popups = PopUpManager::Instance())
                popups->PushPopUpData(PopUpType::PaintProgressReward, PlayerPrefHelper::FloatText(threshold));
            // The stored mark makes the popup come up on its own only once for this picture and
            // threshold.
            prefs.SetIsCardProgressPopup(cardId, threshold, 1);
        }
    }
}

void PaintTools::OnBtnGiftClick(int index) {
    // All three buttons are bound, but the picture may have fewer thresholds, or none.
    if (index < 0 || static_cast<size_t>(index) >= canRewardProgresslist.size()) return;
    ConstantUtils::curRewardProgressOrder = index;
    // Records that the player opened this popup, where UpdateProgressShow sets true for one that
    // opens by itself.
    ConstantUtils::isPaintProgressPopupTypeAuto = false;
    if (PopUpManager* popups = PopUpManager::Instance())
        popups->PushPopUpData(PopUpType::PaintProgressReward,
                              PlayerPrefHelper::FloatText(canRewardProgresslist[static_cast<size_t>(index)]));
}

// ---- store and strip ----

void PaintTools::InitShowGameStore() {
    engine::Button* store = btnStore.Get();
    if (!store) return;
    bool show = false;
    // The first entry with this id decides; without one the store button is hidden.
    for (const GlobalConfigVo& entry : CatalogueSource::Get().GlobalConfig()) {
        if (entry.id == kStoreButtonConfigId) {
            show = entry.var == "1";
            break;
        }
    }
    store->GetObject()->SetActive(show);
}

void PaintTools::UpdatePalattePos() {
    engine::Object* strip = palette.Get();
    auto* rect = strip ? strip->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // Keeps x and sets y to half the strip's height: a strip 200 high goes to 100. The value is
    // set, not added, so a repeated call does not move the strip further.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, rect->GetRect().height / 2.0f});
}
