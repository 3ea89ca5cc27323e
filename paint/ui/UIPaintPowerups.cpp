// The painting page's power-ups: the hint counter and its buttons, the two hint prompts, the
// rewarded-video handler of this page, the paint-progress bar with its gifts and the bomb button.

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "paint/powerups/BombPurchase.h"
#include "paint/powerups/RewardTip.h"
#include "paint/ui/UIPaint.h"
#include "services/ads/AdManager.h"
#include "services/ads/ui/UIOfferwall.h"
#include "services/ads/ui/UIProgressRewardPopup.h"
#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/TrackingManager.h"
#include "ui/Dialogs.h"
#include "ui/PopUpManager.h"
#include "ui/UIRoot.h"

#include <cmath>

namespace {

template <typename T>
engine::Handle<T> At(const engine::Object& root, std::string_view path) {
    engine::Object* found = root.FindChild(path);
    return engine::Handle<T>(found ? found->GetComponent<T>() : nullptr);
}

engine::Handle<engine::Object> ObjectAt(const engine::Object& root, std::string_view path) {
    return engine::Handle<engine::Object>(root.FindChild(path));
}

void SetActive(const engine::Handle<engine::Object>& object, bool active) {
    if (engine::Object* live = object.Get()) live->SetActive(active);
}

void LogCenteredVideo() { AnalyticsServiceManager::LogEventStatic("gg_centered_video"); }

}  // namespace

void UIPaint::AwakePowerups(engine::Object& view) {
    addButton = At<engine::Button>(view, "TopBar/TipItem/Add");
    board = ObjectAt(view, "TopBar/TipItem/Count");
    doubleRewardBtn = ObjectAt(view, "TopBar/DoubleReward");
    bgGray = ObjectAt(view, "TopBar/DoubleReward/BgGray");
    bgColor = ObjectAt(view, "TopBar/DoubleReward/BgColor");
    progressText = At<engine::Text>(view, "TopBar/DoubleReward/ProgressText");
    if (engine::Object* tipItem = view.FindChild("TopBar/TipItem"))
        singleRewardTip = engine::Handle<RewardTip>(&tipItem->GetOrAddComponent<RewardTip>());
    if (engine::Object* offer = doubleRewardBtn.Get())
        doubleRewardTip = engine::Handle<DoubleRewardTip>(&offer->GetOrAddComponent<DoubleRewardTip>());
    imgBombNum = At<engine::UiImage>(view, "Scroll View/BombBG/Bomb/bombNum");
    textBombNum = At<engine::Text>(view, "Scroll View/BombBG/Bomb/bombNum/Text");
    imgBombBG = ObjectAt(view, "Scroll View/BombBG/bombBG");
    imgBombTip = ObjectAt(view, "Scroll View/BombBG/BombTip");
    btnCloseBomb = ObjectAt(view, "Scroll View/BombBG/BombTip/Close");
    paintProgessBGTrafs = ObjectAt(view, "TopBar/Progress");
    imgProgress = At<engine::UiImage>(view, "TopBar/Progress/imgProgress");
    textPro = At<engine::Text>(view, "TopBar/Progress/textPro");
    btnGiftlist.clear();
    for (int gift = 0; gift < 3; ++gift) {
        const std::string path = "TopBar/Progress/Gift" + std::to_string(gift);
        btnGiftlist.push_back(At<engine::Button>(view, path));
        Bind(path, [this, gift] { OnBtnGiftClick(gift); });
    }
    Bind("TopBar/TipItem", [this] { OnTipClick(); });
    Bind("TopBar/TipItem/Add", [this] { OnAddTipClick(); });
    Bind("TopBar/DoubleReward", [this] { OnDoubleRewardClick(); });
    Bind("Scroll View/BombBG/Bomb", [this] { OnClickBomb(); });
    Bind("Scroll View/BombBG/BombTip/Close", [this] { OnClickCloseBomb(); });
    isDTExist = false;
    isDTMove = false;
    // The offer's resting place, two frames after the view is built (once the layout ran).
    (void)UIRoot::Instance().StartTask(InitOriginPos(Name(), Serial()));
}

engine::Task<> UIPaint::InitOriginPos(std::string name, std::uint64_t serial) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (!IsLive(name, serial)) co_return;
    auto* page = dynamic_cast<UIPaint*>(TryGetUIPage(name));
    if (engine::Object* node = page ? page->doubleRewardBtn.Get() : nullptr)
        page->originPos = node->GetTransform().Position();
}

void UIPaint::SubscribePowerups() {
    RewardTip::OnUpdateSingleTipUI.Subscribe(this,
                                             [this](bool visible) { UpdateSingleRewardTipUI(visible); });
    DoubleRewardTip::OnUpdateTipUI.Subscribe(this, [this](bool move) { UpdateRewardTipUI(move); });
    DoubleRewardTip::CurrentState.Subscribe(
        this, [this](int used, int limit, bool ready) { OnDTState(used, limit, ready); });
    CardMaskController::OnProgressShow.Subscribe(
        this, [this](float progress) { UpdateProgressShow(progress, true); });
}

void UIPaint::UnsubscribePowerups() {
    RewardTip::OnUpdateSingleTipUI.Unsubscribe(this);
    DoubleRewardTip::OnUpdateTipUI.Unsubscribe(this);
    DoubleRewardTip::CurrentState.Unsubscribe(this);
    CardMaskController::OnProgressShow.Unsubscribe(this);
}

// ---- hints ----

std::string UIPaint::TipNumberText(int count) {
    if (count <= 0) return std::string(ConstantUtils::tipADStr);
    return count < 100 ? std::to_string(count) : "99+";
}

std::string UIPaint::BombNumberText(int count) {
    if (count <= 0) return "+";
    return count < 100 ? std::to_string(count) : "99";
}

void UIPaint::SetTipNumber(int count, bool reward) {
    if (engine::Text* text = tipNumberText.Get()) text->SetText(TipNumberText(count));
    if (count <= 0 || !reward) return;
    engine::Object* button = tipBtImg.Get();
    if (!button) return;
    engine::TweenManager::Current().KillTweensOf(button);
    engine::Transform& transform = button->GetTransform();
    engine::DoShakeScale(transform, 1.0f, {0.3f, 0.3f, 0.3f}, 10, 90.0f, true)
        .OnComplete([handle = tipBtImg] {
            if (engine::Object* live = handle.Get()) live->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        });
}

void UIPaint::UpdateRewardTip() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.RewardHint();
    SetTipNumber(prefs.CurTipCount(), true);
}

void UIPaint::OnTipClick() {
    CardMaskController* canvas = cmc.Get();
    if (!canvas) return;
    if (!PlayerPrefHelper::GetInstance().HintAvailable()) OnAddRewardVideoCallBack();
    canvas->RequestHelp();
    if (RewardTip* single = singleRewardTip.Get()) single->ClickSingleTip();
}

void UIPaint::OnAddTipClick() {
    OnAddRewardVideoCallBack();
    if (AdManager* ads = AdManager::Instance()) ads->TryPlayRewardAd(AdsScene::Reward_Level, cVO.uid);
}

void UIPaint::UpdateSingleRewardTipUI(bool visible) {
    engine::Object* button = tipBtImg.Get();
    if (visible) {
        // The glow: a gentle wobble of the hint button while the prompt lasts.
        if (button)
            engine::DoLocalRotate(button->GetTransform(), {0.0f, 0.0f, 12.0f}, 0.25f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        return;
    }
    if (RewardTip* single = singleRewardTip.Get()) single->SetCanBeNext(true);
    if (button) {
        engine::TweenManager::Current().KillTweensOf(button);
        button->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    }
}

// ---- rewarded videos ----

void UIPaint::OnAddRewardVideoCallBack() {
    AdManager::GetReward.Unsubscribe(this);
    AdManager::GetReward.Subscribe(this, [this](AdsScene scene) { GetReward(scene); });
}

void UIPaint::GetReward(AdsScene scene) {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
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
            prefs.RewardVideoTipFoot = 2;
            UpdateRewardTip();
            prefs.RewardVideoTipFoot = 1;
            prefs.SetDoubleTipsToday(prefs.DoubleTipsToday() + 1);
            if (DoubleRewardTip* offer = doubleRewardTip.Get()) offer->OnClickImg();
            commonEnd(2, BI_POWERUP_SCENE::DoubleTips_Ad);
            return;
        case AdsScene::Reward_PaintProgress: {
            prefs.RewardVideoTipFoot = 3;
            UpdateRewardTip();
            prefs.RewardVideoTipFoot = 1;
            const int gift = ConstantUtils::curRewardProgressOrder;
            if (gift >= 0 && static_cast<size_t>(gift) < canRewardProgresslist.size()) {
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
            return;
    }
}

void UIPaint::OnRewardProgress() {
    // Two gifts crossed at once leave two popups and the order at the later one: the gift paid is
    // the one of the popup whose button was pressed, which carries its threshold.
    if (engine::World* world = engine::World::CurrentOrNull()) {
        for (UIProgressRewardPopup* popup : world->FindObjectsOfType<UIProgressRewardPopup>()) {
            if (popup->GetObject()->IsDestroyPending() || !popup->GetObject()->ActiveInHierarchy()) continue;
            for (size_t i = 0; i < canRewardProgresslist.size(); ++i) {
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

void UIPaint::SetIsDTMove(bool move) {
    isDTMove = move;
    SetActive(board, !move);
}

void UIPaint::OnDTState(int used, int limit, bool ready) {
    isRewardADReady = ready;
    if (ConstantUtils::isOpenOfferwall) {
        SetActive(bgGray, false);
        SetActive(bgColor, true);
    } else {
        const bool shown = used < limit && (ConstantUtils::doubleTipUIShowTime == -1 || isDTExist);
        SetActive(doubleRewardBtn, shown);
        SetActive(bgGray, !ready);
        SetActive(bgColor, ready);
        if (engine::Button* add = addButton.Get()) add->GetObject()->SetActive(!shown);
    }
    if (engine::Text* text = progressText.Get())
        text->SetText(std::to_string(std::min(std::max(used, 0), limit)) + "/" + std::to_string(limit));
    SetIsDTMove(isDTMove);
}

void UIPaint::UpdateRewardTipUI(bool isMove) {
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
        if (!isRewardADReady) return;
        if (offer) offer->SetCanBeNext(false);
        SetActive(doubleRewardBtn, true);
        if (addObject) addObject->SetActive(false);
        SetIsDTMove(true);
        isDTExist = true;
        if (!permanent && offer) {
            const std::string name = Name();
            const std::uint64_t serial = Serial();
            offer->WaitForDo(static_cast<float>(ConstantUtils::doubleTipUIShowTime),
                             [this, name, serial, withdraw] {
                                 if (!IsLive(name, serial)) return;
                                 withdraw();
                                 if (DoubleRewardTip* live = doubleRewardTip.Get())
                                     live->UnClickDoubleReward();
                             });
        }
        if (ConstantUtils::eyeProtectionType == 2 || ConstantUtils::isOpenOfferwall) return;
        if (engine::Object* node = doubleRewardBtn.Get()) node->GetTransform().SetPosition(originPos);
        SetIsDTMove(false);
        if (permanent && offer) offer->UnClickDoubleReward();
        return;
    }
    if (offer) offer->SetCanBeNext(true);
    if (permanent) {
        SetIsDTMove(false);
    } else {
        withdraw();
    }
}

void UIPaint::OnDoubleRewardClick() {
    if (ConstantUtils::isOpenOfferwall) {
        UIPage::ShowPage<UIOfferwall>(UIPage::PageData(cVO));
        return;
    }
    if (!isRewardADReady) {
        UIPage::ShowPage<UIToast>(UIPage::PageData(kNoVideoText));
        return;
    }
    UpdateRewardTipUI(false);
    OnAddRewardVideoCallBack();
    if (AdManager* ads = AdManager::Instance())
        ads->TryPlayRewardAd(AdsScene::Double_Reward_Video_level, cVO.uid);
}

// ---- paint-progress gifts ----

bool UIPaint::GiftsAllowed() const {
    PlayerPrefSources* sources = engine::FindService<PlayerPrefSources>();
    const int completed = sources ? sources->CompletedCount() : 0;
    return completed >= ConstantUtils::eye_tips_type2_open && !cVO.inGameVar.empty() && cVO.inGameVar != "0";
}

void UIPaint::HideGift() { SetActive(paintProgessBGTrafs, false); }

void UIPaint::InitGift() {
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
        if (thresholds) canRewardProgresslist = *thresholds;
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
                if (auto* rect = button->GetObject()->GetComponent<engine::RectTransform>())
                    rect->SetAnchoredPosition(
                        {threshold * kProgressBarWidth - kProgressBarWidth / 2.0f, 0.0f});
            }
        }
    }
    UpdateProgressShow(p, false);
}

void UIPaint::UpdateProgressShow(float progress, bool isUpdateProgress) {
    if (ConstantUtils::eyeProtectionType != 2) return;
    if (progress >= 1.0f) {
        SetActive(paintProgessBGTrafs, false);
        return;
    }
    SetActive(paintProgessBGTrafs, true);
    if (engine::UiImage* bar = imgProgress.Get()) {
        engine::TweenManager::Current().KillTweensOf(bar);
        if (progress == 0.0f)
            bar->SetFillAmount(0.0f);
        else
            engine::DoFillAmount(*bar, progress, 0.1f);
    }
    if (engine::Text* text = textPro.Get())
        text->SetText(std::to_string(static_cast<int>(progress * 100.0f)) + "%");
    if (!GiftsAllowed()) return;
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    for (size_t i = 0; i < canRewardProgresslist.size() && i < btnGiftlist.size(); ++i) {
        engine::Button* button = btnGiftlist[i].Get();
        if (!button) continue;
        const float threshold = canRewardProgresslist[i];
        if (prefs.GetIsCardProgressPopup(cardId, threshold)) {
            button->SetInteractable(true);
        } else if (prefs.GetIsCardRewardInProgress(cardId, threshold)) {
            button->GetObject()->SetActive(false);
        } else if (progress >= threshold) {
            button->SetInteractable(true);
            if (!isUpdateProgress) continue;
            ConstantUtils::isPaintProgressPopupTypeAuto = true;
            ConstantUtils::curRewardProgressOrder = static_cast<int>(i);
            if (PopUpManager* popups = PopUpManager::Instance())
                popups->PushPopUpData(PopUpType::PaintProgressReward, PlayerPrefHelper::FloatText(threshold));
            prefs.SetIsCardProgressPopup(cardId, threshold, 1);
        }
    }
}

void UIPaint::OnBtnGiftClick(int index) {
    if (index < 0 || static_cast<size_t>(index) >= canRewardProgresslist.size()) return;
    ConstantUtils::curRewardProgressOrder = index;
    ConstantUtils::isPaintProgressPopupTypeAuto = false;
    if (PopUpManager* popups = PopUpManager::Instance())
        popups->PushPopUpData(PopUpType::PaintProgressReward,
                              PlayerPrefHelper::FloatText(canRewardProgresslist[static_cast<size_t>(index)]));
}

// ---- bombs ----

void UIPaint::OnClickBomb() {
    CardMaskController* canvas = cmc.Get();
    if (!canvas) return;
    if (PlayerPrefHelper::GetInstance().curBombCount() > 0) {
        UpdateBombState(!canvas->isUsedBomb);
    } else if (canvas->isUsedBomb) {
        UpdateBombState(false);
    } else {
        UIPage::ShowPage<UIBombPurchase>();
    }
}

void UIPaint::UpdateBombState(bool flag) {
    if (CardMaskController* canvas = cmc.Get()) canvas->isUsedBomb = flag;
    SetActive(imgBombBG, flag);
    SetActive(btnCloseBomb, flag);
    if (engine::UiImage* badge = imgBombNum.Get())
        badge->SetColor(CommonUtil::GetColor(flag ? kBombArmed : kBombDisarmed));
    engine::Object* tipObject = imgBombTip.Get();
    auto* rect = tipObject ? tipObject->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    engine::TweenManager::Current().KillTweensOf(rect);
    if (flag) {
        tipObject->SetActive(true);
        engine::DoAnchorPosY(*rect, 0.0f, 0.3f);
        return;
    }
    engine::DoAnchorPosY(*rect, -500.0f, 0.3f).OnComplete([handle = imgBombTip] {
        if (engine::Object* live = handle.Get()) live->SetActive(false);
    });
}

void UIPaint::RefreshBombShow() {
    const int count = PlayerPrefHelper::GetInstance().curBombCount();
    if (engine::Text* text = textBombNum.Get()) text->SetText(BombNumberText(count));
    if (count <= 0) {
        if (engine::UiImage* badge = imgBombNum.Get()) badge->SetColor(CommonUtil::GetColor(kBombNone));
    }
}

void UIPaint::OnUsedBomb() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetCurBombCount(prefs.curBombCount() - 1);
    RefreshBombShow();
}

void UIPaint::OpenBombShop() {
    UIPage::ShowPage<UIBombPurchase>();
    RefreshBombShow();
}
