// The bitmap painting page's power-ups: the shared tools (hints, offers, gifts) and the bomb
// button with its shop.

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"
#include "engine/tween/Tween.h"
#include "paint/powerups/BombPurchase.h"
#include "paint/ui/UIPaint.h"
#include "paint/ui/ViewPaths.h"

namespace {

using paint_views::ObjectAt;
using paint_views::SetActive;

}  // namespace

// Looks up the bomb views once and keeps them as handles; a view the template lacks leaves an
// empty handle, which UpdateBombState and RefreshBombShow test before use. The tip's close button
// can only disarm, while the bomb button goes through OnClickBomb.
void UIPaint::AwakePowerups(engine::Object& view) {
    AwakeTools(view, "Scroll View");
    imgBombNum = view.FindChild<engine::UiImage>("Scroll View/BombBG/Bomb/bombNum");
    textBombNum = view.FindChild<engine::Text>("Scroll View/BombBG/Bomb/bombNum/Text");
    imgBombBG = ObjectAt(view, "Scroll View/BombBG/bombBG");
    imgBombTip = ObjectAt(view, "Scroll View/BombBG/BombTip");
    btnCloseBomb = ObjectAt(view, "Scroll View/BombBG/BombTip/Close");
    Bind("Scroll View/BombBG/Bomb", [this] { OnClickBomb(); });
    Bind("Scroll View/BombBG/BombTip/Close", [this] { OnClickCloseBomb(); });
}

void UIPaint::SubscribePowerups() {
    SubscribeTools();
    // The handler captures this, so UnsubscribePowerups has to remove it under the same key before
    // the page goes away.
    CanvasTap::OnProgressShow.Subscribe(this, [this](float progress) { UpdateProgressShow(progress, true); });
}

void UIPaint::UnsubscribePowerups() {
    UnsubscribeTools();
    CanvasTap::OnProgressShow.Unsubscribe(this);
}

void UIPaint::RequestHelp() {
    if (CardMaskController* canvas = cmc.Get()) canvas->powerups.RequestHelp();
}

// Zero or less gives "+", 42 gives "42", and 250 gives "99", so the badge never holds more than
// two characters.
std::string UIPaint::BombNumberText(int count) {
    if (count <= 0) return "+";
    return count < 100 ? std::to_string(count) : "99";
}

// ---- bombs ----

void UIPaint::OnClickBomb() {
    // The armed flag lives on the canvas, so without a canvas there is nothing to toggle and the
    // shop stays shut.
    CardMaskController* canvas = cmc.Get();
    if (!canvas) return;
    if (PlayerPrefHelper::GetInstance().curBombCount() > 0) {
        // With bombs in stock a click toggles: armed becomes disarmed and the reverse.
        UpdateBombState(!canvas->powerups.isUsedBomb);
    } else if (canvas->powerups.isUsedBomb) {
        // No bombs left but still armed: the click disarms first, and only the next one opens the
        // shop.
        UpdateBombState(false);
    } else {
        UIPage::ShowPage<UIBombPurchase>();
    }
}

// Keeps the canvas flag, the bomb background, the close button, the badge colour and the tip in
// step, so arming and disarming should go through here.
void UIPaint::UpdateBombState(bool flag) {
    if (CardMaskController* canvas = cmc.Get()) canvas->powerups.isUsedBomb = flag;
    SetActive(imgBombBG, flag);
    SetActive(btnCloseBomb, flag);
    if (engine::UiImage* badge = imgBombNum.Get())
        badge->SetColor(CommonUtil::GetColor(flag ? kBombArmed : kBombDisarmed));
    engine::Object* tipObject = imgBombTip.Get();
    auto* rect = tipObject ? tipObject->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // A slide-out still running would fight the new slide over the same position and could switch
    // off a tip that was just reopened.
    engine::TweenManager::Current().KillTweensOf(rect);
    if (flag) {
        tipObject->SetActive(true);
        engine::DoAnchorPosY(*rect, 0.0f, 0.3f);
        return;
    }
    // The tip stays active until it has slid out. The callback holds a handle, not the object,
    // because the view may be destroyed within those 0.3 seconds.
    engine::DoAnchorPosY(*rect, -500.0f, 0.3f).OnComplete([handle = imgBombTip] {
        if (engine::Object* live = handle.Get()) live->SetActive(false);
    });
}

void UIPaint::RefreshBombShow() {
    const int count = PlayerPrefHelper::GetInstance().curBombCount();
    if (engine::Text* text = textBombNum.Get()) text->SetText(BombNumberText(count));
    // Only the empty stock sets a colour here; the armed and disarmed colours come from
    // UpdateBombState.
    if (count <= 0) {
        if (engine::UiImage* badge = imgBombNum.Get()) badge->SetColor(CommonUtil::GetColor(kBombNone));
    }
}

void UIPaint::OnUsedBomb() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // The new count must be stored before RefreshBombShow, which reads it back from the
    // preferences.
    prefs.SetCurBombCount(prefs.curBombCount() - 1);
    RefreshBombShow();
}

void UIPaint::OpenBombShop() {
    UIPage::ShowPage<UIBombPurchase>();
    RefreshBombShow();
}
