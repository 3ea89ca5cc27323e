/*
 * Draws a theme picture's card, decides what a tap on it leads to, and drives the action popup for
 * such pictures. InitData binds a picture id to a reused card and picks its badge from the current
 * page, the ownership and the activity that holds the picture. ItemBtnClick asks the same
 * questions again at the tap, so a rule changed in one usually has to change in the other. The
 * popup then applies its own gate, MayGoOn, before continue or restart goes ahead.
 */
#include "library/ThemePicture.h"

#include "library/LibraryNeighbours.h"
#include "library/NormalContentPicture.h"
#include "library/ThemePages.h"

#include "activities/AccumulationActivity.h"
#include "activities/FlopActivity.h"

#include "services/analytics/TrackingManager.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "data/GameDataManager.h"

#include "ui/Dialogs.h"
#include "ui/ScrollViews.h"

#include "core/ConstantUtils.h"
#include "core/PathConstant.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <any>
#include <memory>

namespace {

// Looks only at the object exactly that many parents up, not at the ones between. A chain that
// ends early, or an object without the component, gives null.
template <typename T>
T* Ancestor(engine::Object& from, int levels) {
    engine::Object* object = &from;
    for (int i = 0; i < levels && object; ++i) object = object->Parent();
    return object ? object->GetComponent<T>() : nullptr;
}

// Accepts null, so callers can pass optional children straight from FindChild, and skips SetActive
// when the state already matches.
void SetShown(engine::Object* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Takes the upper right offset first and the lower left second. With stretched anchors, a max of
// -26 and a min of 26 inset the child by 26 units on each side.
void SetOffsets(engine::Object* object, engine::Vector2 max, engine::Vector2 min) {
    if (!object) return;
    engine::RectTransform& rect = engine::GetRectTransform(*object);
    rect.SetOffsetMax(max);
    rect.SetOffsetMin(min);
}

void Toast(int textId) { UIPage::ShowPage<UIToast>(UIPage::PageData(textId)); }

// Without a manager the answer is false, so the picture falls through to the rules that follow
// instead of counting as held.
bool IsCurrentAccCard(const CardVO& card) {
    const AccumulationActivity* manager = AccumulationActivity::Instance();
    return manager && manager->IsCurrentActivityCard(card.id);
}

bool IsCurrentFlopCard(const CardVO& card) {
    const FlopActivity* manager = FlopActivity::Instance();
    return manager && manager->IsCurrentActivityCard(card.id);
}

}  // namespace

// ---- The card ----

void ThemePicture::Init() {
    ContentItemPicture::Init();
    engine::Object& root = *GetObject();
    engine::Object* sub = root.FindChild("sub");
    subImg = engine::Handle<engine::UiImage>(sub ? sub->GetComponent<engine::UiImage>() : nullptr);
    subLR = engine::Handle<engine::Object>(root.FindChild("subLR"));
    if (engine::RawImage* thumbnail = thumbnailImg.Get())
        SetOffsets(thumbnail->GetObject(), {-26.0f, -26.0f}, {26.0f, 26.0f});
    if (engine::Button* button = itemBtn.Get())
        SetOffsets(button->GetObject(), {4.0f, 10.05f}, {-6.0f, -6.0f});
    SetOffsets(root.FindChild("picMask"), {0.0f, 5.0f}, {0.0f, 0.0f});
    SetOffsets(activityRoot.Get(), {-21.45f, -12.95f}, {17.53f, 22.0f});
}

// A card with no record yet takes the portrait path.
std::string_view ThemePicture::AccListCardItemPath() const {
    return cardVO && cardVO->cardShape() == CardShape::Square ? _themeSquareCardItemPath : _themeCardItemPath;
}

void ThemePicture::ScrollCellReturn() {
    ContentItemPicture::ScrollCellReturn();
    // Undoes the AddToCurrentShowDic call of InitData with the same key and id. A card without a
    // record has no id to remove.
    if (cardVO) TextureCachePoolManager::GetInsatnce().RemoveCurrentShowDic(ShowTexKey(), cardVO->id);
}

// The card has one badge image, so a second call replaces the first badge. InitData relies on
// this: the last rule that matches decides what is seen. The path is kept in m_badge because
// BadgeSprite reports it.
void ThemePicture::ShowBadge(std::string_view sprite) {
    engine::UiImage* badge = subImg.Get();
    if (!badge) return;
    badge->SetSprite(engine::ResolveUiSprite(sprite));
    badge->SetNativeSize();
    m_badge = std::string(sprite);
    SetShown(badge->GetObject(), true);
}

void ThemePicture::InitData(const std::string& cardID, EContentType type) {
    ContentItemPicture::InitData(cardID, type);
    itemType = type;
    const EUIPageType page = UIPage::GetCurrentPageType();
    cardVO = GameDataManager::Instance().GetCardVO(cardID);
    if (!cardVO) return;
    TextureCachePoolManager::GetInsatnce().AddToCurrentShowDic(ShowTexKey(), cardVO->id);
    RequestThumbnailDataNow();
    // Cards are reused while scrolling, so all the marks of the previous picture are hidden here,
    // before the early returns below can leave one standing.
    SetShown(activityRoot.Get(), false);
    m_badge.clear();
    if (engine::UiImage* badge = subImg.Get()) SetShown(badge->GetObject(), false);
    SetShown(subLR.Get(), false);
    const CardVO& card = *cardVO;
    const bool owned = IsCardGot();
    // Away from My Work, only a picture the player does not own, seen on the theme page, gets a
    // mark. My Work skips this block and can show only the completed badge.
    if (page != EUIPageType::UIMyWork) {
        if (owned || page != EUIPageType::UIThemePage) return;
        if (IsCurrentAccCard(card)) {
            if (!Acc_IsCardOpen()) {
                SetShown(activityRoot.Get(), true);
                engine::Object* root = activityRoot.Get();
                // The item is made once and afterwards only hidden and shown with its root, so
                // binding the card again does not stack copies.
                if (root && root->ChildCount() == 0)
                    if (engine::Object* item =
                            engine::Templates::Instantiate(root->GetWorld(), AccListCardItemPath(), root))
                        engine::GetRectTransform(*item).SetAnchoredPosition({0.0f, 0.0f});
            } else {
                ShowBadge(AccActivityFlagPath);
            }
        }
        // These tests are not exclusive and run in rising priority. A picture held by both the
        // flop activity and the climb tower ends with the lock, since the later ShowBadge wins.
        if (IsCurrentFlopCard(card)) ShowBadge(FlopActivityFlagPath);
        if (ClimbTower_IsCurrentActivityCard()) ShowBadge(ActivityLockFlagPath);
        if (IsExpiredActivityCard()) {
            const int price = card.TokenCount();
            // A negative price means the picture is not sold alone, so it gets the lock. Zero and
            // above get the price label, the same limit ItemBtnClick uses before it offers the
            // purchase.
            if (price < 0) {
                ShowBadge(ActivityLockFlagPath);
            } else if (engine::Object* holder = subLR.Get()) {
                // The old label has to go at once: the loop runs until no child is left, and a
                // removal put off to the end of the frame would keep it from ending.
                SetShown(holder, true);
                while (holder->ChildCount() > 0) holder->GetWorld().DestroyImmediate(*holder->GetChild(0));
                if (engine::Object* item = engine::Templates::Instantiate(holder->GetWorld(),
                                                                          TokenCostItem::kTemplate, holder)) {
                    auto& cost = item->GetOrAddComponent<TokenCostItem>();
                    cost.SetData(price);
                    cost.ResetTransform();
                }
            }
        }
        return;
    }
    if (PlayerPictureLists::Get().IsCompleted(card.id)) ShowBadge(CompletedFlagPath);
}

void ThemePicture::OnClick() {
    // Drops the tap while the list is moving. The list must sit exactly three levels above the
    // card; with another nesting nothing is found and taps during a scroll go through.
    if (const auto* list = Ancestor<BaseScrollRect>(*GetObject(), 3); list && list->IsMove()) return;
    ContentItemPicture::OnClick();
}

// Reads cardVO unchecked on the paint path, so the caller must have tested it. The enter type is
// shared state and is set before painting starts.
void ThemePicture::OpenPopupOrPaint(bool done) {
    if (done) {
        UIPage::ShowPage<UIPictureSelectionTheme>(cardVO);
        return;
    }
    ConstantUtils::enterType = static_cast<int>(BI_ENTER_PAGETYPE::Theme);
    ShowPaint(*cardVO);
}

bool ThemePicture::ItemBtnClick() {
    // False means the base refused the tap or there is no record. Every path after this returns
    // true, even when nothing opens.
    if (!ContentItemPicture::ItemBtnClick() || !cardVO) return false;
    const CardVO& card = *cardVO;
    const EUIPageType page = UIPage::GetCurrentPageType();
    // My Work counts as done whatever the completed list says, so a tap there leads to the popup
    // and not straight into painting.
    const bool done = PlayerPictureLists::Get().IsCompleted(card.id) || page == EUIPageType::UIMyWork;
    if (IsCardGot()) {
        OpenPopupOrPaint(done);
        return true;
    }
    if (page == EUIPageType::UIThemePage) {
        // Here the first match wins and returns, unlike the badges, where the last one does. A
        // picture held by an activity therefore never reaches the token purchases below.
        if (IsCurrentAccCard(card)) {
            if (!Acc_IsCardOpen())
                Toast(kNotOpenText);
            else
                AccumulationActivity::ActiveDetail(true, card.id);
            return true;
        }
        if (IsCurrentFlopCard(card)) {
            if (!Flop_IsCardOpen())
                Toast(kNotOpenText);
            else
                FlopActivity::ActiveDetail(true, card.id);
            return true;
        }
        if (ClimbTower_IsCurrentActivityCard()) {
            // The panel is opened only when the tower's page exists, but the tap is used up either
            // way.
            if (UIPage::TryGetUIPage("UIClimbTower")) PictureAccess::Get().ActiveClimbTowerDetail(true);
            return true;
        }
        // With a price of -1 this is skipped and the theme's own rule decides, which for a token
        // theme means buying the theme.
        if (IsExpiredActivityCard() && card.TokenCount() >= 0) {
            UIThemePage::PurchaseCardByToken(card.TokenCount(), card.id);
            return true;
        }
    }
    const ThemePtr theme = ThemeOfCard(card);
    engine::Log::Info("[ThemePicture] current picture belong to theme :    {}", theme ? theme->Id() : "");
    if (!theme) return true;
    // Counts only taps that got as far as the theme's rule; those settled by ownership or an
    // activity have already returned.
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Press, theme->listPictureV1.value_or(""),
                                  BI_PAGESHOW_SCENE::EachThemeInPageUI, "");
    // On the theme page the sale is offered directly. Elsewhere the popup opens first, and its
    // continue or restart leads to the sale through MayGoOn.
    if (theme->CardPurchaseType() == kThemeToken) {
        if (page == EUIPageType::UIThemePage)
            UIThemePage::PurchaseThemeByToken(theme);
        else
            UIPage::ShowPage<UIPictureSelectionTheme>(cardVO);
        return true;
    }
    OpenPopupOrPaint(done);
    return true;
}

std::string ThemePicture::BadgeSprite() const {
    const engine::UiImage* badge = subImg.Get();
    return badge && badge->GetObject()->ActiveSelf() ? m_badge : std::string();
}

std::string ThemePicture::PriceShown() const {
    engine::Object* holder = subLR.Get();
    if (!holder || !holder->ActiveSelf() || holder->ChildCount() == 0) return {};
    const auto* item = holder->GetChild(0)->GetComponent<TokenCostItem>();
    return item ? item->Shown() : std::string();
}

// ---- The popup ----

UIPictureSelectionTheme::UIPictureSelectionTheme() : UIPictureSelection("UIPictureSelectionTheme") {}

// Calls the Refresh of UIPage and not that of the direct base UIPictureSelection, so a step added
// there does not run for this popup.
void UIPictureSelectionTheme::Refresh() {
    UIPage::Refresh();
    InitDatas();
    SetLikeInfo();
    InitSize();
}

// Each shape sets every value, so a popup shown again for the other shape keeps nothing of the old
// layout. The bottom image is drawn only for square pictures.
void UIPictureSelectionTheme::InitSize() {
    if (!cVO) return;
    const bool square = cVO->cardShape() == CardShape::Square;
    if (engine::RawImage* image = thuRawImage.Get()) {
        engine::RectTransform& rect = image->GetRectTransform();
        rect.SetAnchoredPosition(square ? _squarePos : _rectanglePos);
        rect.SetSizeDelta(square ? _squareSize : _rectangleSize);
    }
    if (engine::Object* bottom = bottomBg.Get()) {
        engine::GetRectTransform(*bottom).SetAnchoredPosition(square ? _squareBottomPos
                                                                     : _rectangleBottomPos);
        if (auto* image = bottom->GetComponent<engine::UiImage>()) image->SetEnabled(square);
    }
}

namespace {

bool IsCurrentClimbTowerCard(const CardPtr& card) {
    return card && PictureAccess::Get().IsCurrentClimbTowerCard(card->id);
}

// The theme's own rule for a picture the player does not own: sold with its theme (or, for an
// expired activity picture, alone), or painted when the theme's kind lets any player paint it.
enum class ThemeStep { None, Purchase, Paint };

// A kind not listed here gives None, and then continue and restart do nothing. The card is more
// lenient: its tap opens a picture of any kind but the token one.
ThemeStep StepFor(const ThemeGeneralCellViewData& theme) {
    const int kind = theme.CardPurchaseType();
    if (kind == kThemeToken) return ThemeStep::Purchase;
    if (kind == 2 || kind == 23 || kind == 25) return ThemeStep::Paint;
    return ThemeStep::None;
}

void PurchaseFor(const CardVO& card, const ThemePtr& theme) {
    if (!card.IsExpiredActivityCard())
        UIThemePage::PurchaseThemeByToken(theme);
    else
        UIThemePage::PurchaseCardByToken(card.TokenCount(), card.id);
}

}  // namespace

// True tells the caller to go on. On false the tap has been dealt with here, by the tower, by a
// purchase or by doing nothing, so the caller must not act. Ownership comes first, so an owned
// picture is never offered for sale.
bool UIPictureSelectionTheme::MayGoOn() {
    if (IsCardGot()) return true;
    if (IsCurrentClimbTowerCard(cVO)) {
        OnClose();
        PictureAccess::Get().ActiveClimbTowerDetail(true);
        return false;
    }
    if (!cVO) return false;
    const ThemePtr theme = ThemeOfCard(*cVO);
    engine::Log::Info("[UIPictureSelectionTheme] current picture belong to theme :    {}",
                      theme ? theme->Id() : "");
    if (!theme) return false;
    switch (StepFor(*theme)) {
        case ThemeStep::Purchase:
            PurchaseFor(*cVO, theme);
            return false;
        case ThemeStep::Paint:
            return true;
        case ThemeStep::None:
            return false;
    }
    return false;
}

void UIPictureSelectionTheme::OnContinueBtClick() {
    if (MayGoOn()) ShowPaint();
}

void UIPictureSelectionTheme::OnRestartBtClick() {
    if (MayGoOn()) UIPage::ShowPage<UIConfirmWindowTheme>(ConstantUtils::restartPictureStr);
}

// Unlike continue and restart, delete does not ask MayGoOn and goes straight to the confirm
// window.
void UIPictureSelectionTheme::OnDeleteBtClick() {
    UIPage::ShowPage<UIConfirmWindowTheme>(ConstantUtils::deletePictureStr);
}

void UIPictureSelectionTheme::CleanData(bool isRestart) {
    UIPictureSelection::CleanData(isRestart);
    // An id that fails the name check leaves the stored progress untouched.
    if (cVO && PathConstant::IsSafeName(cVO->id, "picture id"))
        PlayerPrefHelper::GetInstance().SetCardProgress(cVO->id, 0.0f);
}

void ShowPictureActions(const CardVO& card) {
    // The popup gets its own copy, since the caller's reference may not live as long as the page.
    auto record = std::make_shared<CardVO>(card);
    if (ThemeOfCard(card))
        UIPage::ShowPage<UIPictureSelectionTheme>(std::move(record));
    else
        UIPage::ShowPage<UIPictureSelection>(std::move(record));
}
