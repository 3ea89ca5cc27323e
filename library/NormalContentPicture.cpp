/*
 * Draws a picture card's flag, badge and tint from the player's progress, and decides what a tap
 * on it opens. InitData binds a record to cardVO, clears what the cell showed before and then adds
 * the new marks; the click handlers work from the same cardVO and do nothing while it is null.
 * Route gathers the player's state and RouteOfTap decides from that input alone. ScrollCellReturn
 * takes back the texture registration made by InitData. The two derived cards add checks that drop
 * a tap before it reaches the common handler.
 */
#include "library/NormalContentPicture.h"

#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/UIPictureSelection.h"

#include "ui/ScrollViews.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "paint/page/LoadingChecker.h"

#include "services/analytics/TrackingManager.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/TextTable.h"

#include "data/GameDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

namespace {

constexpr engine::Vector2 kBadgePosition{-22.0f, 22.0f};
constexpr float kThumbnailInset = 26.0f;

const NormalContentPicture::FlagStyle kFreeStyle{"#e80169", {17, 16, 10, 5}};
const NormalContentPicture::FlagStyle kSpecialStyle{"#fd58a7", {16, 15, 5, 0}};
const NormalContentPicture::FlagStyle kChristmasStyle{"#FA2929", {16, 15, 5, 0}};
const NormalContentPicture::FlagStyle kNewStyle{"#ff7d1d", {16, 15, 5, 0}};

// The two overloads let SetShown and IsShown take handles to objects as well as to components. A
// null component gives a null object, which both treat as not there.
engine::Object* ObjectOf(engine::Object* object) { return object; }
engine::Object* ObjectOf(engine::Component* component) {
    return component ? component->GetObject() : nullptr;
}

// Calls SetActive only when the state really changes, and ignores an empty handle, so callers need
// not check whether the template has the widget.
template <typename T>
void SetShown(const engine::Handle<T>& widget, bool shown) {
    if (engine::Object* object = ObjectOf(widget.Get()); object && object->ActiveSelf() != shown)
        object->SetActive(shown);
}

template <typename T>
bool IsShown(const engine::Handle<T>& widget) {
    const engine::Object* object = ObjectOf(widget.Get());
    return object && object->ActiveSelf();
}

void Style(engine::UiImage& image, const NormalContentPicture::FlagStyle& style) {
    image.SetSprite(engine::ResolveUiSprite(ContentItemPicture::FlagPath));
    image.SetColor(CommonUtil::GetColor(style.colour));
    if (auto* layout = image.GetObject()->GetComponent<engine::HorizontalLayoutGroup>())
        layout->SetPadding(style.padding);
}

int PurchaseType(const CardVO& card) { return CatalogueInt(card.purchaseType, 0); }

// Looks at exactly one object, the one `levels` parents up: 3 means the parent of the grandparent.
// Objects in between are not searched, and a shorter chain gives null, so the callers depend on
// how deep cards sit in the list's hierarchy.
template <typename T>
T* Ancestor(engine::Object& from, int levels) {
    engine::Object* object = &from;
    for (int i = 0; i < levels && object; ++i) object = object->Parent();
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// The order of the tests is the rule. A finished picture the player also owns gives ActionPopup,
// not Paint, and a reward picture that is owned or free today is painted like any other. An
// unowned reward picture leads to its achievement only while that is pending.
PictureRoute RouteOfTap(const PictureRouteInput& input) {
    if (input.onMyWork || input.finished) return PictureRoute::ActionPopup;
    if (input.freeToday || input.owned) return PictureRoute::Paint;
    if (input.achievementReward)
        return input.achievementEntry && input.achievementPending ? PictureRoute::AchievementLook
                                                                  : PictureRoute::None;
    // Neither owned nor free today: the player may not paint it from the library.
    return PictureRoute::None;
}

void RecordEntryPage() {
    switch (UIPage::GetCurrentPageType()) {
        case EUIPageType::UIMyWork:
            ConstantUtils::enterType = 0;
            break;
        case EUIPageType::UITheme:
        case EUIPageType::UIThemePage:
            ConstantUtils::enterType = 101;
            break;
        case EUIPageType::UINew:
            ConstantUtils::enterType = 103;
            break;
        default:
            break;  // the main menu's category comes from its category bar
    }
}

void ShowPaint(const CardVO& card) { VantrelManager::ShowPaint(card); }

// A template may lack some of these children: later uses test the handles, directly or through
// SetShown and IsShown.
void NormalContentPicture::Init() {
    ContentItemPicture::Init();
    engine::Object& root = *GetObject();
    subImg = root.FindChild<engine::UiImage>("sub");
    newImg = root.FindChild<engine::UiImage>("New");
    newText = root.FindChild<engine::Text>("New/Text");
    freeImg = root.FindChild<engine::UiImage>("Free");
    freeText = root.FindChild<engine::Text>("Free/Text");
    purchaseCloseImg = root.FindChild<engine::UiImage>("purchaseClose");
    thuMask = root.FindChild<engine::UiImage>("Mask/ThuMask");
    ChangeNewImg();
    if (engine::RawImage* thumbnail = thumbnailImg.Get()) {
        engine::RectTransform& rect = thumbnail->GetRectTransform();
        // Opposite signs move all four edges inwards, which makes the thumbnail 52 units narrower
        // and lower than its anchored area.
        rect.SetOffsetMin({kThumbnailInset, kThumbnailInset});
        rect.SetOffsetMax({-kThumbnailInset, -kThumbnailInset});
    }
    if (engine::UiImage* badge = subImg.Get()) badge->GetRectTransform().SetAnchoredPosition(kBadgePosition);
}

// Makes the flag as wide as its text: the fitter takes the layout's preferred width, so a label 40
// wide gives a flag of 70 with 15 on each side. Sliced drawing keeps the corners unstretched. This
// padding holds until Style sets a flag's own.
void NormalContentPicture::ChangeNewImg() {
    engine::UiImage* flag = newImg.Get();
    if (!flag) return;
    flag->SetType(engine::UiImage::Type::Sliced);
    engine::Object& object = *flag->GetObject();
    auto& layout = object.GetOrAddComponent<engine::HorizontalLayoutGroup>();
    engine::RectOffset padding = layout.Padding();
    padding.left = padding.right = 15;
    layout.SetPadding(padding);
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildForceExpandHeight(true);
    object.GetOrAddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
}

void NormalContentPicture::InitData(const std::string& cardID, EContentType type) {
    // The last card of the main menu's current category list is bound: that list was scrolled to
    // its bottom.
    if (UIPage::GetCurrentPageType() == EUIPageType::UIMainMenu) {
        const auto* menu = UIPage::TryGetUIPage<UIMainMenu>();
        const TypePageController* pager = menu ? menu->Pager() : nullptr;
        const auto* list = pager ? dynamic_cast<const LibraryPageView*>(pager->CurType()) : nullptr;
        TrackingManager* tracking = TrackingManager::Instance();
        // Tested before the card is bound, and reported again each time the last card is bound
        // anew, for instance after scrolling away and back.
        if (list && tracking && list->lastCardIdinThisList() == cardID)
            tracking->ReportPagesShowScrollBottom();
    }
    ContentItemPicture::InitData(cardID, type);
    // If the base call left the cell inactive, there is nothing to draw and the rest is skipped.
    if (!GetObject()->ActiveSelf()) return;
    itemType = type;
    const EUIPageType page = UIPage::GetCurrentPageType();
    cardVO = GameDataManager::Instance().GetCardVO(cardID);
    if (!cardVO) return;
    const CardVO& card = *cardVO;
    // Cells are reused for other pictures, so the marks are reset before any of the early returns
    // below; otherwise a card could keep the badge or tint of the picture shown before it.
    SetShown(activityRoot, false);
    HideBadge();
    SetShown(thuMask, false);
    SetTint("#FFFFFF");
    // ScrollCellReturn removes this entry with the same key and id, so the two calls must stay a
    // pair.
    TextureCachePoolManager::GetInsatnce().AddToCurrentShowDic(ShowTexKey(), card.id);
    RequestThumbnailDataNow();

    if (page == EUIPageType::UIMainMenu || page == EUIPageType::UINew) {
        InitULFlag();
        // A restricted card keeps what InitULFlag drew, including the tint it may have set; the
        // reward, purchase and ownership steps below are not for it.
        if (card.isRestriction) return;
    }
    PlayerPictureLists& lists = PlayerPictureLists::Get();
    const bool finished = lists.IsCompleted(card.id);
    // A reward picture shows its badge only while it is unfinished and its achievement is pending.
    // One whose achievement is not pending keeps the badge hidden by the reset above. The return
    // comes before the purchase tints, so reward cards stay white.
    if (card.CardPurchaseType() == PURCHASETYPE::REWARD) {
        const auto achievement = PictureAccess::Get().AchievementOfReward(card.id);
        if (finished || !achievement)
            HideBadge();
        else if (achievement->Pending())
            ShowBadge(AcheFlagPath);
        return;
    }
    if (PurchaseType(card) == 3) SetTint(kGoldTint);
    if (PurchaseType(card) == 2) SetTint(kPinkTint);
    if (engine::Button* button = itemBtn.Get())
        if (auto* background = button->GetObject()->GetComponent<engine::UiImage>())
            background->SetEnabled(!IsShown(thuMask));
    if (IsCardGot()) HideBadge();
    // Comes last because My Work overrides the steps before it: an owned picture has just lost its
    // badge, but if it is finished it gets the completed one here.
    if (page == EUIPageType::UIMyWork) {
        SetShown(newImg, false);
        SetShown(freeImg, false);
        if (finished)
            ShowBadge(CompletedFlagPath);
        else
            HideBadge();
    }
}

// Chooses at most one corner flag, in the order time-limited free, Special, Christmas, then Daily
// over New. Both flags are hidden first, so a card that matches nothing shows none. cardVO must be
// set, which InitData checks before calling.
void NormalContentPicture::InitULFlag() {
    SetShown(newImg, false);
    SetShown(freeImg, false);
    if (engine::Text* label = newText.Get()) label->SetFontSize(kFlagFontSize);
    if (engine::Text* label = freeText.Get()) label->SetFontSize(kFlagFontSize);
    const CardVO& card = *cardVO;
    if (PictureAccess::Get().IsShowFree() && card.isRestriction) {
        HideBadge();
        if (engine::UiImage* flag = freeImg.Get()) {
            Style(*flag, kFreeStyle);
            if (auto* layout = flag->GetObject()->GetComponent<engine::HorizontalLayoutGroup>())
                layout->SetSpacing(6);
            if (engine::Object* icon = flag->GetObject()->FindChild("icon"))
                icon->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        }
        if (engine::Text* label = freeText.Get()) label->SetText(TextTable::Get().GetStringById(kFreeTextId));
        SetShown(freeImg, true);
        // The tint is set here as well because InitData returns for restricted cards before it
        // reaches its own tint step.
        if (PurchaseType(card) == 3)
            SetTint(kGoldTint);
        else if (PurchaseType(card) == 2)
            SetTint(kPinkTint);
        else
            SetShown(thuMask, false);
        return;
    }
    switch (card.cardTag()) {
        case CardTag::Special:
            ShowFlag(Flag::Special);
            return;
        case CardTag::Christmas:
            ShowFlag(Flag::Christmas);
            return;
        default:
            break;
    }
    PlayerPictureLists& lists = PlayerPictureLists::Get();
    // The list holds new pictures that were already painted, and such a picture gets no New flag.
    // Once a picture is no longer new, its entry has no more use and is removed here, as a side
    // effect of drawing the card.
    const bool paintedNew = lists.Contains(ConstantUtils::PaintedNewPictureID, card.id);
    if (!card.isNew && paintedNew)
        lists.RemovePictureData(ConstantUtils::PaintedNewPictureID, card.id, true);
    else if (card.isNew && !paintedNew)
        ShowFlag(Flag::New);
    // Uses the same image and label as New, so a picture that is both new and daily ends up with
    // the Daily text.
    if (card.isDaily) ShowFlag(Flag::Daily);
}

// All flags share one image and one label, so the last call wins. Without the image nothing
// happens; without the label only the colour and padding change.
void NormalContentPicture::ShowFlag(Flag flag) {
    engine::UiImage* image = newImg.Get();
    engine::Text* label = newText.Get();
    if (!image) return;
    switch (flag) {
        case Flag::Special:
            Style(*image, kSpecialStyle);
            if (label) label->SetText(std::string(kSpecialText));
            break;
        case Flag::Christmas:
            Style(*image, kChristmasStyle);
            if (label) label->SetText(TextTable::Get().GetStringById(kChristmasTextId));
            break;
        case Flag::New:
        case Flag::Daily:
            Style(*image, kNewStyle);
            if (label) label->SetText(std::string(flag == Flag::New ? kNewText : kDailyText));
            break;
    }
    SetShown(newImg, true);
}

void NormalContentPicture::ShowBadge(std::string_view sprite) {
    engine::UiImage* badge = subImg.Get();
    if (!badge) return;
    badge->SetSprite(engine::ResolveUiSprite(sprite));
    // The native size follows from the sprite, so it has to be set after the new sprite is in
    // place.
    badge->SetNativeSize();
    // Kept by name because BadgeSprite reports the path, which is not read back from the image.
    m_badge = std::string(sprite);
    SetShown(subImg, true);
}

void NormalContentPicture::HideBadge() {
    m_badge.clear();
    SetShown(subImg, false);
}

void NormalContentPicture::SetTint(std::string_view colour) {
    if (engine::Button* button = itemBtn.Get())
        if (auto* background = button->GetObject()->GetComponent<engine::UiImage>())
            background->SetColor(CommonUtil::GetColor(colour));
}

// The id comes from cardVO, so this must run while cardVO still names the picture that InitData
// registered.
void NormalContentPicture::ScrollCellReturn() {
    ContentItemPicture::ScrollCellReturn();
    if (cardVO) TextureCachePoolManager::GetInsatnce().RemoveCurrentShowDic(ShowTexKey(), cardVO->id);
    SetShown(purchaseCloseImg, false);
}

PictureRoute NormalContentPicture::Route() const {
    if (!cardVO) return PictureRoute::None;
    const CardVO& card = *cardVO;
    PictureAccess& access = PictureAccess::Get();
    PictureRouteInput input{.onMyWork = UIPage::GetCurrentPageType() == EUIPageType::UIMyWork,
                            .finished = PlayerPictureLists::Get().IsCompleted(card.id),
                            .freeToday = access.IsCardTimeFree(card),
                            .owned = IsCardGot(),
                            .achievementReward = card.CardPurchaseType() == PURCHASETYPE::REWARD};
    // The achievement is looked up only when no earlier rule of RouteOfTap decides. The condition
    // repeats the order of those rules, so a change there has to be made here too.
    if (input.achievementReward && !input.onMyWork && !input.finished && !input.freeToday && !input.owned) {
        const auto achievement = access.AchievementOfReward(card.id);
        input.achievementEntry = achievement.has_value();
        input.achievementPending = achievement && achievement->Pending();
    }
    return RouteOfTap(input);
}

void NormalContentPicture::OnClick() {
    if (!cardVO) return;
    // Taken before the route is followed, because it depends on the current page and the route may
    // open another one.
    RecordEntryPage();
    const CardVO& card = *cardVO;
    switch (Route()) {
        case PictureRoute::ActionPopup:
            UIPage::ShowPage<UIPictureSelection>(cardVO);
            return;
        case PictureRoute::Paint:
            ShowPaint(card);
            return;
        case PictureRoute::AchievementLook:
            // Looked up a second time because Route returns only its decision, not the achievement
            // it found.
            if (const auto achievement = PictureAccess::Get().AchievementOfReward(card.id))
                PictureAccess::Get().ShowAchievementLook(*achievement);
            return;
        case PictureRoute::None:
            engine::Log::Info("picture {} is not open to the player", card.id);
            return;
    }
}

// The base class has to accept the tap first. A finished picture opens the action popup on any
// page, a painted but unfinished one only on My Work. The other routes open nothing, yet the
// result is still true: it means the tap was accepted, not that a page was shown.
bool NormalContentPicture::ItemBtnClick() {
    if (!ContentItemPicture::ItemBtnClick() || !cardVO) return false;
    const bool finished = PlayerPictureLists::Get().IsCompleted(cardVO->id);
    const bool painted = PlayerPictureLists::Get().Contains(ConstantUtils::PaintedPictureID, cardVO->id);
    if (finished || (painted && UIPage::GetCurrentPageType() == EUIPageType::UIMyWork))
        UIPage::ShowPage<UIPictureSelection>(cardVO);
    else if (Route() == PictureRoute::Paint)
        ShowPaint(*cardVO);
    return true;
}

void NormalContentPicture::FreeImgScaled() {
    engine::UiImage* flag = freeImg.Get();
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    if (!flag || !tweens) return;
    // The tweens capture a handle, not the pointer, because the flag can be destroyed while they
    // run. The getter then answers a scale of 1 and the setter does nothing.
    engine::Handle<engine::UiImage> handle(flag);
    auto scaleTo = [handle, tweens](float scale) {
        return tweens->To(
            [handle] {
                return handle ? handle.Get()->GetObject()->GetTransform().LocalScale()
                              : engine::Vector3{1, 1, 1};
            },
            [handle](engine::Vector3 value) {
                if (handle) handle.Get()->GetObject()->GetTransform().SetLocalScale(value);
            },
            engine::Vector3{scale, scale, 1.0f}, 0.4f);
    };
    // One pulse of 0.8 seconds: 0.4 up to 1.2 times the size, then 0.4 back to 1.
    tweens->CreateSequence().Append(scaleTo(1.2f)).Append(scaleTo(1.0f));
}

// An empty result can mean that the flag is hidden or that it has no label.
std::string NormalContentPicture::CornerFlag() const {
    if (!IsShown(newImg)) return {};
    const engine::Text* label = newText.Get();
    return label ? label->GetText() : std::string();
}

bool NormalContentPicture::FreeFlagShown() const { return IsShown(freeImg); }

std::string NormalContentPicture::BadgeSprite() const { return IsShown(subImg) ? m_badge : std::string(); }

engine::Color NormalContentPicture::Tint() const {
    const engine::Button* button = itemBtn.Get();
    const auto* background = button ? button->GetObject()->GetComponent<engine::UiImage>() : nullptr;
    return background ? background->GetColor() : engine::Color::White();
}

void MainMenuPicture::OnEnable() {
    NormalContentPicture::OnEnable();
    // The parents are searched at the first enable only, and the outcome is kept even when nothing
    // was found. A card moved under another list later would still ask the first one.
    if (m_looked) return;
    m_looked = true;
    m_srn = engine::Handle<ScrollRectNested>(Ancestor<ScrollRectNested>(*GetObject(), 3));
    // Unlike the list, which must sit exactly three levels up, the pager may be at any height; the
    // climb stops at the nearest one.
    for (engine::Object* object = GetObject()->Parent(); object && !m_srr; object = object->Parent())
        if (auto* pager = object->GetComponent<ScrollRectReEx>())
            m_srr = engine::Handle<ScrollRectReEx>(pager);
}

// The list, then the pager, then a running load can each claim the tap. Only a tap that none of
// them claims reaches the common handler.
void MainMenuPicture::OnClick() {
    if (const ScrollRectNested* list = m_srn.Get(); list && list->scrollRectEvent()) return;
    if (const ScrollRectReEx* pager = m_srr.Get(); pager && pager->IsParentEvent()) return;
    if (IsLoadingShown()) return;
    NormalContentPicture::OnClick();
}

void MyWorkPicture::OnClick() {
    // Searched at each tap instead of being remembered, so it follows the card's present parent. A
    // card without a list at that level passes the tap on.
    if (const auto* list = Ancestor<BaseScrollRect>(*GetObject(), 3); list && list->IsMove()) return;
    NormalContentPicture::OnClick();
}
