/*
 * Runs the two tip banners, one for accumulation and one for card-flop. SetPopupUI parses the
 * stored payload, fills the views and starts a TipsBannerSlide, which slides the box in, waits,
 * and then calls back so the banner can leave and close its popup. While alive, both banners also
 * listen for pages being shown and for other popups, and those events can end them early. The
 * subscriptions made in Awake are keyed by the component and must be removed in OnDestroy, since
 * their handlers hold a plain this.
 */
#include "activities/ActivityTipsPopups.h"

#include "activities/AccumulationActivity.h"
#include "activities/ActivityHostPage.h"
#include "activities/ActivityPageParts.h"
#include "activities/ActivityTips.h"
#include "activities/FlopActivity.h"

#include "services/ads/AdManager.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"

#include "ui/UIPage.h"
#include "ui/ViewLookup.h"

#include "core/FileHelper.h"

#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/Tween.h"

#include <fmt/format.h>

using activity_pages::ObjectOf;
using activity_pages::SetShown;
using activity_pages::SetText;
using activity_pages::Text;

namespace {

// Converting to one fixed base before void* gives the same address wherever the key is made. With
// several bases, a pointer taken from another static type could differ, and Unsubscribe would then
// miss its subscription.
const void* Key(const engine::Component* component) { return static_cast<const engine::Entity*>(component); }

}  // namespace

// ---- The slide ----

void TipsBannerSlide::Init(engine::RectTransform& box) {
    // Takes the box's present position as the shown one, so it must run before a slide has moved
    // the box. A box 200 high gets a hidden y of -100; x stays the same.
    m_box = engine::Handle<engine::RectTransform>(&box);
    m_showPos = box.AnchoredPosition();
    m_hidePos = {m_showPos.x, -0.5f * box.Height()};
}

// Starts the banner from the hidden position whatever state it was in, and begins the wait for
// hide once the slide-in has completed. Without a live box nothing starts, and hide is not called.
void TipsBannerSlide::ShowByTween(engine::Component& owner, float tweenDuration, float showDuration,
                                  std::function<void()> hide) {
    engine::RectTransform* box = m_box.Get();
    if (!box) return;
    engine::TweenManager::Current().KillTweensOf(box->GetObject());
    box->SetAnchoredPosition(m_hidePos);
    // The accumulation banner's way out can leave this same object scaled to kFlyScale, so a
    // banner shown again needs its full size back.
    box->GetObject()->GetTransform().SetLocalScale({1, 1, 1});
    const engine::Handle<engine::Component> self(&owner);
    engine::DoAnchorPosY(*box, m_showPos.y, tweenDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, self, showDuration, hide = std::move(hide)] {
            // The captured this is the slide, a member of the owner, so the owner's handle is
            // checked before the slide is touched.
            if (engine::Component* live = self.Get()) AutoHide(*live, showDuration, hide);
        });
}

void TipsBannerSlide::AutoHide(engine::Component& owner, float duration, std::function<void()> hide) {
    // Zero or less means no automatic hiding: the banner then stays until a tap or an event ends
    // it.
    if (duration <= 0.0f) return;
    // A second call restarts the wait; with two waits running, the earlier one would hide the
    // banner too soon.
    CancelAutoHide(owner);
    // The coroutine takes its values as parameters because those are copied into its frame.
    // Captures would live in this local lambda, which is gone by the time the wait resumes.
    auto wait = [](float seconds, std::function<void()> then) -> engine::Task<> {
        co_await engine::WaitSeconds(seconds);
        then();
    };
    m_autoHide = owner.StartTask(wait(duration, std::move(hide)));
}

void TipsBannerSlide::CancelAutoHide(engine::Component& owner) { owner.StopTask(m_autoHide); }

// Ends a slide that is still running and puts the box at its shown position, so that each way out
// starts from the same place and no older tween keeps writing the position.
void TipsBannerSlide::Settle() {
    engine::RectTransform* box = m_box.Get();
    if (!box) return;
    engine::TweenManager::Current().KillTweensOf(box->GetObject());
    box->SetAnchoredPosition(m_showPos);
}

// Runs the callback after the box has reached the hidden position; an empty callback is allowed.
void TipsBannerSlide::SlideDown(float tweenDuration, std::function<void()> callback) {
    Settle();
    engine::RectTransform* box = m_box.Get();
    if (!box) return;
    engine::DoAnchorPosY(*box, m_hidePos.y, tweenDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([callback] {
            if (callback) callback();
        });
}

// ---- The accumulation banner's picture ----

void AccTipsCardItem::Awake() { _card = GetObject()->FindChild<engine::UiImage>("CardMask/Card"); }

void AccTipsCardItem::SetImage(const std::string& cardId) {
    // Looks the image up on demand, so an item can be filled before its Awake has run.
    if (!_card.Get()) Awake();
    engine::UiImage* image = _card.Get();
    if (!image) return;
    image->GetObject()->GetOrAddComponent<TextureAssetHelper>().InitData(
        cardId + std::string(FileHelper::accActivityThumbnailPostFix), image, false);
}

void AccTipsCardItem::InitData(const std::string& cardId) {
    _cardId = cardId;
    SetImage(cardId);
}

void AccTipsCardItem::ResetTransform() {
    engine::Transform& transform = GetObject()->GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalScale({1, 1, 1});
}

// ---- The accumulation banner ----

void AccActivityTips::Awake() {
    engine::Object& root = *GetObject();
    _cardRoot = engine::Handle<engine::Object>(root.FindChild("CardRoot"));
    _gotPanel = engine::Handle<engine::Object>(root.FindChild("GotPanel"));
    _gotTips = root.FindChild<engine::Text>("GotPanel/Text");
    _goSee = root.FindChild<engine::Text>("GotPanel/Enter/Text");
    _progressPanel = engine::Handle<engine::Object>(root.FindChild("ProgressPanel"));
    _progressPanelTipsText = root.FindChild<engine::Text>("ProgressPanel/TipsText");
    // The bar is searched for among inactive children too, as its panel may be hidden when the
    // banner wakes.
    if (engine::Object* track = root.FindChild("ProgressPanel/ProgressBG"))
        __progressPanelprogresser = engine::Handle<MiniProgresser>(
            track->GetComponentInChildren<MiniProgresser>(engine::IncludeInactive::Yes));
    _progressPanelProgressText = root.FindChild<engine::Text>("ProgressPanel/ProgressText");
    // The button handlers hold a handle rather than this, so a tap that arrives after the banner
    // is gone does nothing.
    const engine::Handle<AccActivityTips> self(this);
    ui_view::OnClick(root.FindChild("CloseButton"), [self] {
        if (AccActivityTips* live = self.Get()) live->OnCloseButton();
    });
    ui_view::OnClick(root.FindChild("EnterButton"), [self] {
        if (AccActivityTips* live = self.Get()) live->OnEnterButton();
    });
    engine::World& world = root.GetWorld();
    // The three card templates are kept under an inactive object, so they are not drawn themselves
    // and serve as sources for copies. They must stay outside CardRoot, whose children
    // InitCardItem destroys.
    engine::Object& holder = engine::CreateUiObject(world, "Templates", &root);
    holder.SetActive(false);
    const auto load = [&](std::string_view path) {
        engine::Object* made = engine::Templates::Instantiate(world, path, &holder);
        // A template that cannot be made leaves an empty handle, and InitCardItem then shows no
        // card for that shape.
        return engine::Handle<AccTipsCardItem>(made ? &made->GetOrAddComponent<AccTipsCardItem>() : nullptr);
    };
    _normalCardItem = load(_normalCardItemPath);
    _themeCardItem = load(_themeCardItemPath);
    _themeSquareCardItem = load(_themeSquareCardItemPath);
    slide.Init(engine::GetRectTransform(root));
    UIPage::showPageEvent().Subscribe(Key(this), [this](UIPage& page) { OnPageShow(page); });
    PopUpManager::OnExceuteEvent().Subscribe(Key(this),
                                             [this](PopUpType type, bool shown) { OnExceute(type, shown); });
}

void AccActivityTips::OnDestroy() {
    UIPage::showPageEvent().Unsubscribe(Key(this));
    PopUpManager::OnExceuteEvent().Unsubscribe(Key(this));
}

// The popup must be set before the slide starts, because the way out ends in Close, which reports
// to it. Card and progress are filled first so that the banner comes in complete.
void AccActivityTips::InitData(const std::string& cardId, int completedCount, int totalCount,
                               PopUpBase* pop) {
    _pop = engine::Handle<PopUpBase>(pop);
    _cardId = cardId;
    InitCardItem(cardId);
    InitProgresser(completedCount, totalCount);
    ShowByTween(slide._tweenDuration, slide._showDuration);
}

void AccActivityTips::InitCardItem(const std::string& cardId) {
    const CardPtr record = GameDataManager::Instance().GetCardVO(cardId);
    engine::Object* root = _cardRoot.Get();
    // An unknown picture leaves CardRoot as it was, and the rest of the banner is still filled.
    // The loop after this check ends because DestroyImmediate takes each child off at once; a
    // deferred destroy would never bring the count to zero.
    if (!record || !root) return;
    while (root->ChildCount() > 0) root->GetWorld().DestroyImmediate(*root->GetChild(0));
    // A picture without a theme takes the normal template whatever its shape; the shape matters
    // for theme pictures alone, where Square has its own template.
    const AccTipsCardItem* cardTemplate = !record->IsThemeCard() ? _normalCardItem.Get()
                                          : record->cardShape() == CardShape::Square
                                              ? _themeSquareCardItem.Get()
                                              : _themeCardItem.Get();
    if (!cardTemplate) return;
    engine::Object& copy = root->GetWorld().Instantiate(*cardTemplate->GetObject(), root);
    auto* item = copy.GetComponent<AccTipsCardItem>();
    if (!item) return;
    item->_cardId = cardId;
    item->SetImage(cardId);
    // The copy is set to the root's origin at full size, so the placement it had in the template
    // does not carry over.
    item->ResetTransform();
}

void AccActivityTips::InitProgresser(int completedCount, int totalCount) {
    // Reaching the threshold is enough: 5 of 5 shows the won panel, and so does the default tip
    // with 0 of 0. With 3 of 5 the other panel shows 2 left, a bar at 0.6 and "3/5".
    const bool won = completedCount >= totalCount;
    SetShown(_gotPanel, won);
    SetShown(_progressPanel, !won);
    if (won) {
        SetText(_gotTips, Text(kWonText));
        SetText(_goSee, Text(kGoSeeText));
        return;
    }
    SetText(_progressPanelTipsText, Text(kLeftText, {std::to_string(totalCount - completedCount)}));
    // The casts come before the division, as whole numbers would give 0 for any unfinished count;
    // the check on totalCount keeps the divisor above zero.
    if (MiniProgresser* bar = __progressPanelprogresser.Get(); bar && totalCount > 0)
        bar->Show(static_cast<float>(completedCount) / static_cast<float>(totalCount));
    SetText(_progressPanelProgressText, fmt::format("{0}/{1}", completedCount, totalCount));
}

void AccActivityTips::ShowByTween(float tweenDuration, float showDuration) {
    const engine::Handle<AccActivityTips> self(this);
    slide.ShowByTween(*this, tweenDuration, showDuration, [self] {
        if (AccActivityTips* live = self.Get()) live->HideAndClose();
    });
}

// Starts the wait afresh with the same ending as ShowByTween, for a banner that is already in
// place.
void AccActivityTips::AutoHide(float duration) {
    const engine::Handle<AccActivityTips> self(this);
    slide.AutoHide(*this, duration, [self] {
        if (AccActivityTips* live = self.Get()) live->HideAndClose();
    });
}

// Closing waits for the tween to complete; closing the popup straight away would cut the way out
// short.
void AccActivityTips::HideAndClose() {
    const engine::Handle<AccActivityTips> self(this);
    HideByTween(slide._tweenDuration, [self] {
        if (AccActivityTips* live = self.Get()) live->Close();
    });
}

// Picks the way out. If the UIAccumulation page is registered and its floating entry is visible,
// the banner shrinks and flies to that entry; otherwise it slides back down. The callback runs at
// the end of either.
void AccActivityTips::HideByTween(float tweenDuration, std::function<void()> callback) {
    // Must come before the new tweens: it kills those on the box, which is this same object, and
    // would end the fly-out if called after them.
    slide.Settle();
    const ActivityHostPageBase* host = ActivityHostPageBase::Registered("UIAccumulation");
    const ActivitySuspension* entry = host ? host->Suspension() : nullptr;
    if (!entry || !entry->GetObject()->ActiveInHierarchy()) {
        slide.SlideDown(tweenDuration, std::move(callback));
        return;
    }
    engine::Transform& banner = GetObject()->GetTransform();
    engine::DoScale(banner, kFlyScale, tweenDuration).SetEase(engine::Ease::Linear);
    // Scale and move share one duration, so the callback hangs on the move alone and runs once.
    engine::DoMove(banner, entry->GetObject()->GetTransform().Position(), tweenDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([callback] {
            if (callback) callback();
        });
}

void AccActivityTips::Close() {
    if (PopUpBase* pop = _pop.Get()) pop->CloseCallback();
}

void AccActivityTips::OnCloseButton() { Close(); }

// On the painting page the tap just closes the banner, leaving the player where they are.
// Elsewhere the banner leaves in zero time without a callback, the detail panel opens on this
// picture, and the popup is told of the jump last.
void AccActivityTips::OnEnterButton() {
    PopUpBase* pop = _pop.Get();
    if (UIPage::GetCurrentPageType() == EUIPageType::UIPaint) {
        if (pop) pop->CloseCallback();
        return;
    }
    HideByTween(0.0f, nullptr);
    AccumulationActivity::ActiveDetail(true, _cardId);
    if (pop) pop->JumpCallback();
}

// Opening the painting page counts as a jump away from the banner, not as a close.
void AccActivityTips::OnPageShow(UIPage& page) {
    if (page.Name() != "UIPaint") return;
    if (PopUpBase* pop = _pop.Get()) pop->JumpCallback();
}

void AccActivityTips::OnExceute(PopUpType type, bool) {
    // The event's flag is ignored, so the daily recommendation closes the banner whichever value
    // comes with it.
    if (type != PopUpType::RecommendDaily) return;
    if (PopUpBase* pop = _pop.Get()) pop->CloseCallback();
}

bool AccActivityTips::GotShown() const {
    const engine::Object* panel = _gotPanel.Get();
    return panel && panel->ActiveSelf();
}

bool AccActivityTips::ProgressShown() const {
    const engine::Object* panel = _progressPanel.Get();
    return panel && panel->ActiveSelf();
}

std::string AccActivityTips::ProgressText() const {
    const engine::Text* label = _progressPanelProgressText.Get();
    return label ? label->GetText() : std::string();
}

std::string AccActivityTips::TipsText() const {
    // Reads the label of the panel that is up, since InitProgresser fills one panel's texts and
    // leaves the other's as they were.
    const engine::Text* label = GotShown() ? _gotTips.Get() : _progressPanelTipsText.Get();
    return label ? label->GetText() : std::string();
}

void AccActivityTipsPop::Awake() {
    _accActivityTips = engine::Handle<AccActivityTips>(
        GetObject()->GetComponentInChildren<AccActivityTips>(engine::IncludeInactive::Yes));
}

// Passes itself along as the popup to close, which is how the banner's buttons, timer and events
// reach CloseCallback and JumpCallback.
void AccActivityTipsPop::SetPopupUI(const PopUpTrigger& popupInfoID) {
    const AccumulateLessTip tip = ParseAccumulateLessTip(popupInfoID.value_or(""));
    if (AccActivityTips* tips = _accActivityTips.Get())
        tips->InitData(tip.pictureId, tip.completedCount, tip.threshold, this);
}

// ---- The card-flop banner ----

void UIFlopActivityTipsPop::Awake() {
    engine::Object& root = *GetObject();
    tipRoot = root.FindChild<engine::Button>("TipRoot");
    descText = root.FindChild<engine::Text>("TipRoot/DescText");
    btnClose = root.FindChild<engine::Button>("TipRoot/BtnClose");
    btnAds = root.FindChild<engine::Button>("TipRoot/BtnAds");
    const engine::Handle<UIFlopActivityTipsPop> self(this);
    // The helper borrows self by reference during Awake, while each listener stores its own copy
    // of the handle. A button missing from the template is skipped.
    const auto wire = [&self](engine::Button* button, void (UIFlopActivityTipsPop::*action)()) {
        if (button)
            button->onClick.AddListener([self, action] {
                if (UIFlopActivityTipsPop* live = self.Get()) (live->*action)();
            });
    };
    wire(tipRoot.Get(), &UIFlopActivityTipsPop::OnTipsClick);
    wire(btnClose.Get(), &UIFlopActivityTipsPop::OnCloseClick);
    wire(btnAds.Get(), &UIFlopActivityTipsPop::OnAdsClick);
    // The slide moves TipRoot, not the popup's root. Without a TipRoot the slide has no box, so
    // SetPopupUI fills the texts but no timer starts.
    if (engine::Button* banner = tipRoot.Get()) slide.Init(engine::GetRectTransform(*banner->GetObject()));
    UIPage::showPageEvent().Subscribe(Key(this), [this](UIPage& page) { OnPageShow(page); });
    AdManager::GetReward.Subscribe(Key(this), [this](AdsScene scene) { HandleReward(scene); });
    PopUpManager::OnExceuteEvent().Subscribe(
        Key(this), [this](PopUpType type, bool shown) { OnExceuteEvent(type, shown); });
}

void UIFlopActivityTipsPop::OnDestroy() {
    UIPage::showPageEvent().Unsubscribe(Key(this));
    AdManager::GetReward.Unsubscribe(Key(this));
    PopUpManager::OnExceuteEvent().Unsubscribe(Key(this));
}

void UIFlopActivityTipsPop::SetPopupUI(const PopUpTrigger& popupInfoID) {
    const FlopActivityTip tip = ParseFlopActivityTip(popupInfoID.value_or(""));
    // The video button shows for kVideoTip alone. Type 1 takes the reached text, and the remaining
    // type takes the progress text.
    SetShown(btnAds, tip.tipType == kVideoTip);
    // The number serves twice: it fills the description, and HandleReward later raises it as the
    // steps won.
    _num = tip.value;
    const int text = tip.tipType == 1 ? kReachedText : tip.tipType == kVideoTip ? kVideoText : kProgressText;
    SetText(descText, Text(text, {std::to_string(_num)}));
    const engine::Handle<UIFlopActivityTipsPop> self(this);
    // Hiding has two stages, the slide down and then the close. Each looks the popup up again,
    // because it may have been destroyed while the timer or the tween ran.
    slide.ShowByTween(*this, slide._tweenDuration, slide._showDuration, [self] {
        if (UIFlopActivityTipsPop* live = self.Get())
            live->slide.SlideDown(live->slide._tweenDuration, [self] {
                if (UIFlopActivityTipsPop* closing = self.Get()) closing->CloseCallback();
            });
    });
}

// The popup is told of the jump first and the detail panel opens after it, with no particular
// picture chosen.
void UIFlopActivityTipsPop::OnTipsClick() {
    JumpCallback();
    FlopActivity::ActiveDetail(true, std::nullopt);
}

void UIFlopActivityTipsPop::OnAdsClick() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // While a video plays the banner stays; with none ready, the toast says so and it goes on.
    if (ads->IsLoadRewardVideo()) slide.CancelAutoHide(*this);
    ads->TryPlayRewardAd(AdsScene::Reward_Video_FlopTips_level, "");
}

void UIFlopActivityTipsPop::HandleReward(AdsScene adsScene) {
    // The reward event is shared by the ad scenes, so a reward from another scene must not close
    // this banner or grant steps.
    if (adsScene != AdsScene::Reward_Video_FlopTips_level) return;
    // The steps are copied before CloseCallback so that no member is read once the popup has
    // closed. The event is raised last, with the banner already out of the way.
    const int steps = _num;
    CloseCallback();
    FlopActivity::OnTipsAdClickEvent.Raise(steps);
}

void UIFlopActivityTipsPop::OnPageShow(UIPage& page) {
    if (page.Name() == "UIPaint") JumpCallback();
}

void UIFlopActivityTipsPop::OnExceuteEvent(PopUpType type, bool) {
    if (type == PopUpType::RecommendDaily) CloseCallback();
}

bool UIFlopActivityTipsPop::AdsShown() const {
    const engine::Object* button = ObjectOf(btnAds);
    return button && button->ActiveSelf();
}

std::string UIFlopActivityTipsPop::Description() const {
    const engine::Text* label = descText.Get();
    return label ? label->GetText() : std::string();
}

// Makes the banner components known to templates by name, so it has to run before a template that
// uses them is instantiated.
void RegisterTipsTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<AccActivityTipsPop>("AccActivityTipsPop");
    // The two durations sit inside the slide member, which a plain member pointer cannot reach,
    // hence the custom readers. A value that is not a number returns an error and keeps the
    // default; a showDuration of 0 turns automatic hiding off.
    types.Register<AccActivityTips>("AccActivityTips")
        .Custom(
            "tweenDuration",
            [](AccActivityTips& tips, const engine::Json& json, engine::TemplateContext&) -> engine::Status {
                if (!json.is_number()) return engine::Error("expected seconds");
                tips.slide._tweenDuration = json.get<float>();
                return {};
            })
        .Custom(
            "showDuration",
            [](AccActivityTips& tips, const engine::Json& json, engine::TemplateContext&) -> engine::Status {
                if (!json.is_number()) return engine::Error("expected seconds");
                tips.slide._showDuration = json.get<float>();
                return {};
            });
    types.Register<AccTipsCardItem>("AccTipsCardItem");
    types.Register<UIFlopActivityTipsPop>("UIFlopActivityTipsPop");
}
