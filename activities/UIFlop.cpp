/*
 * Shows the card-flop activity's floating entry and the popup for a flipped card's reward. The
 * entry refills its timer, bar and red dot from the row's progress, and activity events make it
 * refresh while it is enabled. The popup page passes its text to the popup component, which splits
 * it into an item and two button flags and picks a picture or an item layout. Each popup button
 * ends in Close, except that the free buttons first need a rewarded video. Close removes the page
 * and then raises the detail panel's close event with the item and a code.
 */
#include "activities/UIFlop.h"

#include "activities/Poker.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"

#include "ui/Dialogs.h"
#include "ui/Effects.h"
#include "ui/PopUpManager.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/TextTable.h"

#include "engine/core/WallClock.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

#include <algorithm>
#include <charconv>
#include <vector>

using activity_pages::ObjectOf;
using activity_pages::SetShown;

ActivityHostPageBase* FlopActivity::ShowHostPage(const std::optional<FlopData>& row) {
    return ::ShowHostPage<UIFlop>(row);
}

namespace {

// Empty parts are kept and the result has at least one part: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty string. SetData relies on this when it takes the front part
// unchecked.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

void SizeTo(engine::Object* object, float width, float height) {
    if (!object) return;
    // In the calls below, axis 0 is the width and axis 1 the height.
    engine::RectTransform& rect = engine::GetRectTransform(*object);
    rect.SetSizeWithCurrentAnchors(0, width);
    rect.SetSizeWithCurrentAnchors(1, height);
}

}  // namespace

// ---- The floating entry ----

void FlopActivitySuspension::Awake() {
    ActivitySuspension::Awake();
    engine::Object& root = *GetObject();
    enterButton = root.FindChild<engine::Button>("EnterButton");
    timer = root.FindChild<MiniTimer>("Timer");
    progresserPanel = engine::Handle<engine::Object>(root.FindChild("ProgressBG"));
    progresser = root.FindChild<MiniProgresser>("ProgressBG/Bar");
    redDot = root.FindChild<MiniRedDot>("EnterButton/RedDot");
    tipsAnimarion = engine::Handle<engine::Object>(root.FindChild("EnterButton/Icon"));
    const engine::Handle<FlopActivitySuspension> self(this);
    ui_view::OnClick(ObjectOf(enterButton), [self] {
        if (FlopActivitySuspension* live = self.Get()) live->OnSuspensionButtonClick();
    });
}

void FlopActivitySuspension::OnEnable() {
    // One key serves all three events, and OnDisable must pass the same pointer. The lambdas hold
    // a raw this, so they must not stay subscribed after the component goes.
    const auto* key = static_cast<const engine::Entity*>(this);
    FlopActivity::timerEvent.Subscribe(key, [this](int seconds) { OnTimerOver(seconds); });
    FlopActivity::progressUpdateEvent.Subscribe(key, [this] { OnProgressUpdate(); });
    FlopActivity::OnRookieLevelUpdate.Subscribe(key,
                                                [this](const FlopData& row) { OnRookieLevelUpdate(row); });
}

void FlopActivitySuspension::OnDisable() {
    const auto* key = static_cast<const engine::Entity*>(this);
    FlopActivity::timerEvent.Unsubscribe(key);
    FlopActivity::progressUpdateEvent.Unsubscribe(key);
    FlopActivity::OnRookieLevelUpdate.Unsubscribe(key);
}

void FlopActivitySuspension::InitData(const std::optional<FlopData>& row) {
    const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(row);
    // The row is dereferenced below on the strength of this test alone, so an empty row must yield
    // no progress.
    if (!progress) return;
    InitTimer(*row, *progress);
    InitProgresser(*row, *progress);
    InitRedDot(*row, *progress);
}

void FlopActivitySuspension::InitTimer(const FlopData& row, const FlopProgress& progress) {
    MiniTimer* countdown = timer.Get();
    if (!countdown) return;
    const FlopActivity* manager = FlopActivity::Instance();
    const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
    bool over = false;
    if (row.IsRookie()) {
        over = progress.isAllLevelDone;
    } else if (progress.isGetAllReward && manager && !manager->GetCurrentActivityList().empty()) {
        // A calendar row with every reward taken counts as over only when it is the last in the
        // current list. With rows 5 and 6 listed, a finished row 5 keeps its countdown, while a
        // finished row 6 shows the done text.
        over = manager->GetCurrentActivityList().back().id == row.id;
    }
    if (over) {
        countdown->Stop();
        countdown->ShowText(TextTable::Get().GetStringById(kAllDoneText));
        return;
    }
    // A rookie row's time comes from the manager, with -1 when there is none; a calendar row works
    // out its own.
    countdown->Show(
        row.IsRookie() ? (manager ? manager->RookieRemainingTime(now) : -1) : row.RemainingTime(now), "");
}

void FlopActivitySuspension::InitProgresser(const FlopData& row, const FlopProgress& progress) {
    if (row.IsRookie()) {
        SetShown(progresserPanel, true);
        // The lower bound of 1 keeps the remainder and the division below from dividing by zero.
        // With a task size of 3 and 7 completed, the bar shows 7 % 3 = 1 of 3, and the red dot
        // counts the 7 / 3 = 2 whole tasks.
        const int task = std::max(progress.rookieTaskVar, 1);
        if (MiniProgresser* bar = progresser.Get())
            bar->Show(static_cast<float>(progress.completedAct % task) / static_cast<float>(task));
        return;
    }
    // Once all chances or all rewards are obtained there is no next flip to work toward, so the
    // panel is hidden instead of showing a full bar.
    const bool hidden = progress.isGetAllChance || progress.isGetAllReward;
    SetShown(progresserPanel, !hidden);
    if (!hidden)
        if (MiniProgresser* bar = progresser.Get()) bar->Show(progress.nextTaskProgress);
}

void FlopActivitySuspension::InitRedDot(const FlopData& row, const FlopProgress& progress) {
    int count = 0;
    bool active = false;
    if (row.IsRookie()) {
        count = progress.completedAct / std::max(progress.rookieTaskVar, 1);
        active = count != 0;
    } else {
        count = progress.flopChanceToday;
        // Chances left today no longer raise the dot or the animation once all rewards are taken.
        active = count != 0 && !progress.isGetAllReward;
    }
    if (MiniRedDot* dot = redDot.Get()) dot->Show(std::to_string(count), active);
    if (engine::Object* attention = tipsAnimarion.Get()) {
        if (auto* animation = attention->GetComponent<Rotate>()) animation->SetEnabled(active);
        // The rotation is reset on each refresh, so a stopped icon doesn't stay tilted at the
        // angle where it was disabled.
        attention->GetTransform().SetLocalEulerAngles({0, 0, 0});
    }
}

void FlopActivitySuspension::OnSuspensionButtonClick() {
    if (PopUpManager* popups = PopUpManager::Instance()) popups->JumpUI();
    FlopActivity::ActiveDetail(true, std::nullopt);
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Press, "0", BI_PAGESHOW_SCENE::FlopActivitySuspension,
                                  "");
}

void FlopActivitySuspension::OnTimerOver(int seconds) {
    if (seconds < 0) FlopActivity::ActiveSuspension(true);
}

// Goes through the activity instead of InitData, so the host page chooses the row to show again.
void FlopActivitySuspension::OnProgressUpdate() { FlopActivity::ActiveSuspension(true); }

void FlopActivitySuspension::OnRookieLevelUpdate(const FlopData& row) {
    const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(row);
    // A finished rookie chain of levels hides the entry; otherwise only this entry is refilled,
    // with the row the event carried.
    if (progress && progress->isAllLevelDone)
        Active(false);
    else
        InitData(row);
}

// ---- The reward popup ----

void UIFlopActivityPopup::Awake() {
    engine::Object& root = *GetObject();
    largeIcon = root.FindChild<engine::UiImage>("Panel/LargeIcon");
    smallBG1 = root.FindChild<engine::RectTransform>("Panel/SmallBG1");
    smallIcon = root.FindChild<engine::UiImage>("Panel/SmallBG1/SmallIcon");
    smallBG2 = root.FindChild<engine::UiImage>("Panel/SmallBG2");
    iconBG = root.FindChild<engine::UiImage>("Panel/SmallBG1/IconBG");
    icon = root.FindChild<engine::UiImage>("Panel/SmallBG1/IconBG/Icon");
    textNumber = root.FindChild<engine::Text>("Panel/SmallBG1/TextNumber");
    btnLargeGo = root.FindChild<engine::Button>("Panel/BtnLargeGo");
    btnLargeFree = root.FindChild<engine::Button>("Panel/BtnLargeFree");
    btnLargeContinue = root.FindChild<engine::Button>("Panel/BtnLargeContinue");
    btnSmallGo = root.FindChild<engine::Button>("Panel/SmallBG2/BtnSmallGo");
    btnSmallContinue = root.FindChild<engine::Button>("Panel/BtnSmallContinue");
    btnSmallFree = root.FindChild<engine::Button>("Panel/SmallBG2/BtnSmallFree");
    btnClose = root.FindChild<engine::Button>("Panel/BtnClose");
    btnMask = root.FindChild<engine::Button>("BtnMask");
    const engine::Handle<UIFlopActivityPopup> self(this);
    // Attaches a member function to a button and skips a button that isn't there. bind refers to
    // the local self, but each listener copies the handle, so it outlives Awake and does nothing
    // once the popup is gone.
    const auto bind = [&self](const engine::Handle<engine::Button>& button,
                              void (UIFlopActivityPopup::*action)()) {
        if (engine::Button* live = button.Get())
            live->onClick.AddListener([self, action] {
                if (UIFlopActivityPopup* popup = self.Get()) (popup->*action)();
            });
    };
    for (const auto* button : {&btnClose, &btnMask, &btnLargeContinue, &btnSmallContinue})
        bind(*button, &UIFlopActivityPopup::OnCloseClick);
    bind(btnLargeGo, &UIFlopActivityPopup::OnGoClick);
    bind(btnSmallGo, &UIFlopActivityPopup::OnGoClick);
    bind(btnLargeFree, &UIFlopActivityPopup::OnFreeClick);
    bind(btnSmallFree, &UIFlopActivityPopup::OnFreeClick);
    // Subscribed for the component's whole life instead of while enabled, so a reward that arrives
    // while the popup is inactive still reaches it. OnDestroy must remove it because the lambda
    // holds a raw this.
    AdManager::GetReward.Subscribe(static_cast<const engine::Entity*>(this),
                                   [this](AdsScene scene) { HandleReward(scene); });
}

void UIFlopActivityPopup::OnDestroy() {
    AdManager::GetReward.Unsubscribe(static_cast<const engine::Entity*>(this));
}

// The text has the form id|type|content,go,free, where a flag is set only by exactly "1".
// "7|Token|3,1,0" gives id "7", type "Token" and content "3", with the go button and no free
// button. Missing parts become empty strings or unset flags.
void UIFlopActivityPopup::SetData(const std::string& data, UIFlopWindow* page) {
    _page = engine::Handle<engine::Object>(page ? page->viewObject.Get() : nullptr);
    // Lets a popup that is filled again be closed again.
    m_closed = false;
    const std::vector<std::string> parts = Split(data, ',');
    const std::vector<std::string> item = Split(parts.front(), '|');
    // A malformed text is never built by the panel or a card; it shows as an unknown item.
    bonusId = item.size() > 0 ? item[0] : std::string();
    bonusType = item.size() > 1 ? item[1] : std::string();
    bonusContent = item.size() > 2 ? item[2] : std::string();
    _bonusItem = BonusItem{bonusId, CommonUtil::GetPropertyrType(bonusType), bonusContent, {}};
    const bool go = parts.size() > 1 && parts[1] == "1";
    const bool free = parts.size() > 2 && parts[2] == "1";
    // Only pictures get the close button; an item is left through continue, go, free or the mask.
    SetShown(btnClose, bonusType == "Card");
    if (bonusType == "Card") return PictureLayout(go, free);
    // With another type neither layout runs, so the remaining widgets keep the state they had.
    if (bonusType == "Tips" || bonusType == "Token" || bonusType == "Bomb") return ItemLayout(go, free);
}

// Arranges the lower panel of the small layouts. Callers must show SmallBG2 first, since without a
// go button this hides it again.
void UIFlopActivityPopup::SmallFrame(bool go, bool free) {
    if (go) {
        // The go button shrinks to 475 by 140 to leave room for the free button, and takes 743 by
        // 158 when it stands alone.
        SizeTo(ObjectOf(btnSmallGo), free ? 475.0f : 743.0f, free ? 140.0f : 158.0f);
        return;
    }
    // SmallBG2 is the parent of both the small go and the small free button, so hiding it takes
    // both off the screen.
    SetShown(smallBG2, false);
    SetShown(btnSmallGo, false);
    if (engine::RectTransform* frame = smallBG1.Get()) {
        // Sets the height to the width, making the frame square, and moves it to the anchored
        // origin now that nothing stands below it.
        frame->SetSizeWithCurrentAnchors(1, frame->Width());
        frame->SetAnchoredPosition({0, 0});
    }
    if (engine::UiImage* picture = smallIcon.Get()) picture->GetRectTransform().SetAnchoredPosition({0, 0});
}

void UIFlopActivityPopup::PictureLayout(bool go, bool free) {
    const CardPtr picture = GameDataManager::Instance().GetCardVO(bonusContent);
    // A picture whose id isn't found also takes the large layout; its image load is then skipped,
    // but the buttons still work. A found picture needs both a theme and shape "2" to be large.
    const bool large = !picture || (!picture->theme.empty() && picture->shape == "2");
    SetShown(largeIcon, large);
    SetShown(ObjectOf(smallBG1), !large);
    SetShown(smallBG2, !large);
    SetShown(btnSmallContinue, !large);
    SetShown(btnLargeContinue, large);
    SetShown(iconBG, false);
    SetShown(textNumber, false);
    engine::UiImage* animated = nullptr;
    engine::Handle<engine::Button> freeButton;
    if (large) {
        SetShown(btnLargeGo, go);
        if (engine::UiImage* image = largeIcon.Get(); image && picture)
            image->GetObject()->GetOrAddComponent<TextureAssetHelper>().InitData(picture->id + "_fthu", image,
                                                                                 false, {}, true);
        freeButton = btnLargeFree;
        animated = largeIcon.Get();
    } else {
        SetShown(btnLargeGo, false);
        SetShown(btnLargeFree, false);
        SmallFrame(go, free);
        if (engine::Object* goButton = ObjectOf(btnSmallGo))
            ui_view::SetText(*goButton, "Text", TextTable::Get().GetStringById(kGoPictureText));
        if (engine::UiImage* image = smallIcon.Get(); image && picture)
            image->GetObject()->GetOrAddComponent<TextureAssetHelper>().InitData(picture->id + "_fthu", image,
                                                                                 false, {}, true);
        freeButton = btnSmallFree;
        animated = smallIcon.Get();
    }
    // Only the chosen layout's free button is set here. The large one was hidden above for small
    // pictures, and the small one disappears with its parent SmallBG2 for large ones.
    SetShown(freeButton, free);
    if (!animated) return;
    engine::Transform& transform = animated->GetObject()->GetTransform();
    // A tween still running from an earlier fill would keep writing the scale, so it is stopped
    // before the picture restarts from zero. It then grows to full size in 0.3 seconds,
    // overshooting slightly at the end.
    engine::TweenManager::Current().KillTweensOf(animated->GetObject());
    transform.SetLocalScale({0, 0, 0});
    engine::DoScale(transform, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

void UIFlopActivityPopup::ItemLayout(bool go, bool free) {
    SetShown(btnLargeContinue, false);
    SetShown(btnLargeGo, false);
    SetShown(btnLargeFree, false);
    SetShown(ObjectOf(smallBG1), true);
    SetShown(smallBG2, true);
    SetShown(btnSmallContinue, true);
    // Must follow the SetShown calls above: without a go button it hides SmallBG2, and showing the
    // panel afterwards would undo that.
    SetSmall(go, free);
    // Everything other than Tips and Token falls to the bomb icon; SetData calls this layout for
    // those two and Bomb only.
    const char* sprite = _bonusItem.itemType == ItemType::Tips    ? "UI/Common/icon_tips"
                         : _bonusItem.itemType == ItemType::Token ? "UI/Common/icon_token"
                                                                  : "UI/Common/icon_bomb";
    if (engine::UiImage* mark = icon.Get()) {
        mark->SetSprite(engine::ResolveUiSprite(sprite));
        // The native size is that of the current sprite, so it is applied after the sprite is set.
        mark->SetNativeSize();
    }
    // In this layout smallIcon carries the reward background, with the item's own mark in icon on
    // top; in the picture layout it holds the picture itself.
    if (engine::UiImage* background = smallIcon.Get())
        background->SetSprite(engine::ResolveUiSprite("UI/LargeTexture/rewardBG"));
}

void UIFlopActivityPopup::SetSmall(bool isShowGo, bool isShowAd) {
    SetShown(largeIcon, false);
    SetShown(smallIcon, true);
    SetShown(iconBG, true);
    SetShown(textNumber, true);
    if (engine::Object* goButton = ObjectOf(btnSmallGo))
        ui_view::SetText(*goButton, "Text", TextTable::Get().GetStringById(kGoItemText));
    if (engine::Text* count = textNumber.Get()) count->SetText("x " + bonusContent);
    SmallFrame(isShowGo, isShowAd);
    SetShown(btnSmallFree, isShowAd);
}

// The single way out of the popup, for the buttons, the back key and a watched video.
void UIFlopActivityPopup::Close(int code) {
    // A second close before the next SetData, such as a mask tap after a button tap, must not
    // report the reward twice.
    if (m_closed) return;
    m_closed = true;
    // Copied first because destroying the page can take this component with it; from there on only
    // locals and static calls are used.
    const BonusItem item = _bonusItem;
    if (UIFlopWindow* page = UIPage::TryGetUIPage<UIFlopWindow>()) {
        page->Hide();
        page->DestroyPage();
    }
    engine::Resources::TrimCache();
    // Raised last, so listeners find the popup page already gone and may open another.
    FlopActivityDetail::OnPopCloseEvent.Raise(item, code);
}

// Starting the video doesn't close the popup: it stays until HandleReward gets the reward, so a
// video that earns none leaves the choice open. With no video loaded, a toast says so and the
// popup stays as well.
void UIFlopActivityPopup::OnFreeClick() {
    AdManager* ads = AdManager::Instance();
    if (ads && ads->IsLoadRewardVideo()) {
        ads->TryPlayRewardAd(AdsScene::Reward_Video_FlopFreeLuck, "");
        return;
    }
    UIPage::ShowPage<UIToast>(UIPage::PageData(kNoVideoText));
}

void UIFlopActivityPopup::HandleReward(AdsScene scene) {
    // The reward event is shared by all ad scenes, so rewards of other scenes are ignored here.
    if (scene == AdsScene::Reward_Video_FlopFreeLuck) Close(2);
}

// False for a path that finds nothing, and for an object that is active itself but sits under an
// inactive parent.
bool UIFlopActivityPopup::Shows(std::string_view path) const {
    const engine::Object* object = View(path);
    return object && object->ActiveInHierarchy();
}

// ---- The popup page ----

void UIFlopWindow::Awake(engine::Object& view) {
    UIPage::Awake(view);
    _pop = engine::Handle<UIFlopActivityPopup>(view.GetComponent<UIFlopActivityPopup>());
}

void UIFlopWindow::Refresh() {
    UIPage::Refresh();
    // The pointer form of any_cast gives null instead of throwing when the page data holds no
    // string; the popup then gets an empty text, which matches neither layout.
    const std::string* text = std::any_cast<std::string>(&data());
    InitData(text ? *text : std::string());
}

void UIFlopWindow::InitData(const std::string& text) {
    if (UIFlopActivityPopup* popup = _pop.Get()) popup->SetData(text, this);
}

BackKeyTarget::Outcome UIFlopWindow::OnBackKey() {
    // Counts as a plain close with code 0, so the detail panel is told as if the close button had
    // been pressed.
    if (UIFlopActivityPopup* popup = _pop.Get()) popup->OnBackSpaceClick();
    return Outcome::Removed;
}

// Removes the page without raising OnPopCloseEvent, unlike the popup's own Close, so the detail
// panel isn't told.
void UIFlopWindow::Close() {
    Hide();
    DestroyPage();
    engine::Resources::TrimCache();
}

void RegisterFlopTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    auto entry = types.Register<FlopActivitySuspension>("FlopActivitySuspension");
    // Adds the fields through the shared suspension helper, while the detail panel below lists its
    // three flip and move timings itself.
    RegisterSuspensionFields(entry);
    types.Register<FlopActivityDetail>("FlopActivityDetail")
        .Field("delayFlopBack", &FlopActivityDetail::_delayFlopBack)
        .Field("pokerFlopDuration", &FlopActivityDetail::_pokerFlopDuration)
        .Field("pokerMoveDuration", &FlopActivityDetail::_pokerMoveDuration);
    types.Register<Poker>("Poker");
    types.Register<UIFlopActivityPopup>("UIFlopActivityPopup");
}
