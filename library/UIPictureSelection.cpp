/*
 * Backs a popup that offers actions on one picture record. Refresh takes the record from the page
 * data into cVO and cardId, sets the image and buttons to match and then attaches the like badge;
 * the button handlers work on that same record. The restart and delete buttons lead to the confirm
 * dialog, while ResatrtPicture and DeletePicture do the work and share CleanData. Save and share
 * both end in Share, which picks the colouring or the ordinary route. InitDatas has to run before
 * SetLikeInfo, which reads the fields it sets.
 */
#include "library/UIPictureSelection.h"

#include "library/LibraryNeighbours.h"
#include "library/NormalContentPicture.h"

#include "ui/Dialogs.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/PathConstant.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <any>

namespace {

constexpr engine::Vector3 kLikeOfPicture{458.0f, -438.0f, 0.0f};
constexpr engine::Vector3 kLikeOfSquareTheme{415.0f, -295.0f, 0.0f};
constexpr engine::Vector3 kLikeOfPortraitTheme{380.0f, -480.0f, 0.0f};

engine::Handle<engine::Object> Child(engine::Object& view, std::string_view path) {
    return engine::Handle<engine::Object>(view.FindChild(path));
}

// A missing object or Button component drops the click action without an error, so a view may
// leave out some of the buttons.
void Wire(const engine::Handle<engine::Object>& button, std::function<void()> click) {
    engine::Object* object = button.Get();
    auto* widget = object ? object->GetComponent<engine::Button>() : nullptr;
    if (widget) widget->onClick.AddListener(std::move(click));
}

bool Shown(const engine::Handle<engine::Object>& object) { return object && object.Get()->ActiveSelf(); }

}  // namespace

UIPictureSelection::UIPictureSelection() : UIPage("UIPictureSelection") {}
UIPictureSelection::UIPictureSelection(std::string_view className) : UIPage(className) {}

void UIPictureSelection::SetButtonShown(const engine::Handle<engine::Object>& button, bool shown) {
    if (engine::Object* object = button.Get(); object && object->ActiveSelf() != shown)
        object->SetActive(shown);
}

void UIPictureSelection::Awake(engine::Object& view) {
    UIPage::Awake(view);
    engine::Object* thumbnail = view.FindChild("Window/Thumbnail");
    thuRawImage =
        engine::Handle<engine::RawImage>(thumbnail ? thumbnail->GetComponent<engine::RawImage>() : nullptr);
    thuBgTrans = Child(view, "Window/Thumbnail/ThuBg");
    bottomBg = Child(view, "Window/Thumbnail/BottomBg");
    continueBtTrans = Child(view, "Window/Thumbnail/BottomBg/Continue");
    restartBtTrans = Child(view, "Window/Thumbnail/ThuBg/BtnBG/Restart");
    deleteBtTrans = Child(view, "Window/Thumbnail/ThuBg/BtnBG/Delete");
    saveBtTrans = Child(view, "Window/Thumbnail/ThuBg/BtnBG/SaveBt");
    shareBtTrans = Child(view, "Window/Thumbnail/ThuBg/BtnBG/ShareBt");
    if (engine::Object* continueBt = continueBtTrans.Get())
        if (engine::Object* label = continueBt->FindChild("Text"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText(LocalText(kContinueTextId));
    // The view dies with the page, so `this` outlives its buttons.
    Wire(Child(view, "NewPanel"), [this] { OnClose(); });
    Wire(continueBtTrans, [this] { OnContinueBtClick(); });
    Wire(restartBtTrans, [this] { OnRestartBtClick(); });
    Wire(deleteBtTrans, [this] { OnDeleteBtClick(); });
    Wire(thuBgTrans, [this] { SkipAnimation(); });
    Wire(saveBtTrans, [this] { OnSaveBtClick(); });
    Wire(shareBtTrans, [this] { OnShareBtClick(); });
}

void UIPictureSelection::Refresh() {
    UIPage::Refresh();
    InitDatas();
    SetLikeInfo();
}

void UIPictureSelection::InitDatas() {
    // The pointer form of any_cast gives null instead of throwing when the data is of another
    // type; a null CardPtr is refused as well.
    const CardPtr* record = std::any_cast<CardPtr>(&data());
    if (!record || !*record) {
        engine::Log::Error("[UI] UIPictureSelection shown without a picture record");
        return;
    }
    cVO = *record;
    cardId = cVO->id;
    if (engine::RawImage* image = thuRawImage.Get()) {
        // A picture with no texture in the pool clears the image, so the thumbnail of an earlier
        // picture cannot remain.
        const TexturePtr texture = TextureCachePoolManager::GetInsatnce().GetTextureFromPool(cardId);
        image->SetTexture(texture ? std::optional<engine::UiTexture>(engine::MakeUiTexture(texture))
                                  : std::nullopt);
    }
    if (engine::Object* view = viewObject.Get()) view->GetTransform().SetAsLastSibling();

    // The parent of the continue button is switched, not the button itself, so the bar around it
    // goes too. A finished picture shows save and share, an unfinished one shows continue.
    const bool finished = PlayerPictureLists::Get().IsCompleted(cardId);
    if (engine::Object* continueBt = continueBtTrans.Get())
        SetButtonShown(engine::Handle<engine::Object>(continueBt->Parent()), !finished);
    SetButtonShown(saveBtTrans, finished);
    SetButtonShown(shareBtTrans, finished);

    // The page on top of the stack decides about delete and restart. Over UIMainMenu, UIThemePage
    // or UINew there is no delete, and restart shows for a finished picture; over UIMyWork both
    // show. Over another page the two buttons stay as they are.
    const std::vector<UIPage*>& stack = currentPageNodes();
    const std::string top = stack.empty() ? std::string() : stack.back()->Name();
    if (top == "UIMainMenu" || top == "UIThemePage" || top == "UINew") {
        SetButtonShown(deleteBtTrans, false);
        SetButtonShown(restartBtTrans, finished);
    } else if (top == "UIMyWork") {
        SetButtonShown(deleteBtTrans, true);
        SetButtonShown(restartBtTrans, true);
    }
    if (finished) InitEffectLayers(cVO->effects);
}

void UIPictureSelection::InitEffectLayers(const std::string& effects) {
    engine::RawImage* image = thuRawImage.Get();
    if (!image || effects.empty()) return;
    const engine::Rect rect = image->GetRectTransform().GetRect();
    PictureDecorations::Get().AppendEffectLayers(*image->GetObject(), effects, rect.width, rect.height);
}

bool UIPictureSelection::IsCardGot() const { return cVO && PictureAccess::Get().HaveCard(*cVO); }

// True for a card of the current climb tower that is neither time-free nor already owned. Continue
// and restart then close the popup and open the tower detail. Once the card is owned, the same
// taps go on to painting or to the confirm dialog.
bool UIPictureSelection::SendsToClimbTower() const {
    if (!cVO) return false;
    PictureAccess& access = PictureAccess::Get();
    return !access.IsCardTimeFree(*cVO) && !IsCardGot() && access.IsCurrentClimbTowerCard(cVO->id);
}

void UIPictureSelection::OnContinueBtClick() {
    if (SendsToClimbTower()) {
        OnClose();
        PictureAccess::Get().ActiveClimbTowerDetail(true);
        return;
    }
    ShowPaint();
}

void UIPictureSelection::ShowPaint() {
    if (!cVO) return;
    // Holds the record through a pointer of its own while the paint page opens. The leading :: on
    // the call picks the free function; inside the class the plain name means this method.
    const CardPtr card = cVO;
    RecordEntryPage();
    ::ShowPaint(*card);
    Hide();
}

void UIPictureSelection::OnRestartBtClick() {
    if (SendsToClimbTower()) {
        OnClose();
        PictureAccess::Get().ActiveClimbTowerDetail(true);
        return;
    }
    UIPage::ShowPage<UIConfirmWindow>(ConstantUtils::restartPictureStr);
}

void UIPictureSelection::OnDeleteBtClick() {
    UIPage::ShowPage<UIConfirmWindow>(ConstantUtils::deletePictureStr);
}

void UIPictureSelection::ResatrtPicture(std::function<void()> action) {
    if (!cVO) return;
    const CardPtr card = cVO;
    // The old progress is cleared before the paint page opens, so that page does not start from
    // it.
    CleanData(true);
    if (action) {
        action();
        Hide();
    }
    RecordEntryPage();
    ::ShowPaint(*card);
}

// The order matters: the picture's data goes first, then the popup hides, then UIMyWork refreshes
// and rebuilds its lists without the picture. The caller's action comes last.
void UIPictureSelection::DeletePicture(std::function<void()> action) {
    if (cVO && PathConstant::IsSafeName(cardId, "picture id")) {
        // CleanData removes this file for pictures that are not colourings; the call here covers
        // colourings as well.
        FileHelper::RemoveOpFile(cardId);
        TextureCachePoolManager::GetInsatnce().RemoveTexFromPool(cardId);
        CleanData(false);
    }
    Hide();
    SetPageTypeToLastType();
    if (UIPage* myWork = TryGetUIPage("UIMyWork")) myWork->Refresh();
    if (action) action();
}

// Restart and delete clear the same things here, as the flag is not read. A colouring's fill
// record is keyed by uid, while the files, progress and lists go by picture id, so the two must
// not be swapped.
void UIPictureSelection::CleanData(bool) {
    if (!cVO) return;
    const std::string pictureId = cVO->id;
    // The id names files and keys: one that could name anything else removes nothing.
    if (!PathConstant::IsSafeName(pictureId, "picture id")) return;
    FileHelper::RemoveColorThumbnails(pictureId);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    if (cVO->IsColoring())
        prefs.DeleteVectorFillRecord(cVO->uid);
    else
        FileHelper::RemoveOpFile(pictureId);
    prefs.SetCardProgress(pictureId, 0.0f);
    PlayerPictureLists& lists = PlayerPictureLists::Get();
    lists.RemovePictureData(ConstantUtils::PaintedPictureID, pictureId, true);
    lists.RemovePictureData(ConstantUtils::CompletedPictureID, pictureId, true);
    prefs.ResetIsCardRewardInProgress(pictureId);
    prefs.ResetIsCardProgressPopup(pictureId);
}

// Resets the popup for its next show: the thumbnail's texture is dropped, and the delete button,
// which InitDatas hides over some pages, is shown again.
void UIPictureSelection::Hide() {
    UIPage::Hide();
    if (engine::RawImage* image = thuRawImage.Get()) image->SetTexture(std::nullopt);
    if (!Shown(deleteBtTrans)) SetButtonShown(deleteBtTrans, true);
    haveSkiped = false;
}

void UIPictureSelection::OnClose() {
    SetPageTypeToLastType();
    Hide();
}

void UIPictureSelection::Share(int shareType) {
    if (!cVO) return;
    const auto kind = static_cast<ShareSaveType>(shareType);
    if (cVO->IsColoring())
        PictureSharing::Get().ShareColoring(*cVO, kind);
    else
        PictureSharing::Get().Share(*cVO, kind);
}

void UIPictureSelection::OnSaveBtClick() { Share(static_cast<int>(ShareSaveType::Share_Local)); }
void UIPictureSelection::OnShareBtClick() { Share(static_cast<int>(ShareSaveType::Share_Social)); }

// Runs on each Refresh, so the earlier badge is destroyed first; otherwise badges would pile up on
// the window. The handle is cleared at once, which leaves it empty when there is no record or
// window.
void UIPictureSelection::SetLikeInfo() {
    if (engine::Object* previous = _uiLikeInfo.Get()) previous->GetWorld().Destroy(*previous);
    _uiLikeInfo = nullptr;
    if (!cVO) return;
    // A record without a theme uses the picture position. With a theme the shape decides: Square
    // gives (415, -295), another shape (380, -480).
    if (cVO->theme.empty())
        likeBadgePosition = kLikeOfPicture;
    else
        likeBadgePosition = cVO->cardShape() == CardShape::Square ? kLikeOfSquareTheme : kLikeOfPortraitTheme;
    engine::Object* view = viewObject.Get();
    engine::Object* window = view ? view->FindChild("Window") : nullptr;
    if (!window) return;
    _uiLikeInfo = engine::Handle<engine::Object>(
        PictureDecorations::Get().MakeLikeBadge(*window, likeBadgePosition, cardId));
}
