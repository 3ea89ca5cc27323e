/*
 * Runs the vector painting page around a board that lives in the world under a fixed name. Refresh
 * ends any earlier board, reads the picture record, subscribes the tools and opens a new board,
 * handing it this panel. The board is looked up by name at each use, so callers have to accept
 * null. Leaving by BackToMainMenu saves what needs the board, ends it, hides the page and only
 * then raises the back events. The loading overlay moves between plain loading, slow loading with
 * a way back, and failure with an optional retry.
 */
#include "coloring/page/UIPaintingPanel.h"

#include "coloring/control/Coloring.h"
#include "coloring/page/VectorBoard.h"

#include "coloring/page/ColorBtnManager.h"

#include "paint/ui/PaintCanvasLink.h"
#include "paint/ui/UIPaint.h"
#include "paint/ui/complete/UIDetainmentPopup.h"

#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/SystemManagerContex.h"
#include "core/TextTable.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/Ui.h"

#include <initializer_list>

namespace {

// The events belong to the class and outlive any one panel, so without this their listeners would
// carry over a process reset.
const bool g_eventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    UIPaintingPanel::OnCloseEvent.Clear();
    UIPaintingPanel::OnBackEvent.Clear();
    UIPaintingPanel::OnBackClickEvent.Clear();
});

// Refresh creates the board under this name, and Board and EndBoard find it by the same one.
constexpr std::string_view kBoardObject = "VectorBoard";
constexpr std::string_view kStripPath = "PaintingBottomPanel/Scroll View";
constexpr int kLoadingTextId = 1244;
constexpr int kLoadingSlowTextId = 1247;
constexpr int kRetryTextId = 1248;
constexpr int kBackTextId = 1249;

void SetLocalText(engine::Object* root, std::string_view path, int textId) {
    if (!root) return;
    if (auto* label = root->FindChild<engine::Text>(path).Get())
        label->SetText(TextTable::Get().GetStringById(textId));
}

// The buttons' labels are set with each message, so they read the language of the moment.
void SetOverlayTexts(engine::Object* overlay, int messageTextId) {
    SetLocalText(overlay, "Message", messageTextId);
    SetLocalText(overlay, "Retry/Text", kRetryTextId);
    SetLocalText(overlay, "Back/Text", kBackTextId);
}

// Accepts null, so ChangePaintUIElementsShowState can pass on images that the view does not have.
void FadeTo(engine::Graphic* graphic, float alpha, float time) {
    if (graphic) engine::DoFade(*graphic, alpha, time);
}

}  // namespace

UIPaintingPanel::UIPaintingPanel() : UIPage("UIPaintingPanel") { (void)g_eventsReset; }

UIPaintingPanel::~UIPaintingPanel() = default;

VectorBoard* UIPaintingPanel::Board() {
    engine::World* world = engine::World::CurrentOrNull();
    engine::Object* object = world ? world->FindObject(kBoardObject) : nullptr;
    return object ? object->GetComponent<VectorBoard>() : nullptr;
}

void UIPaintingPanel::Awake(engine::Object& view) {
    UIPage::Awake(view);
    auto bind = [&view, this](std::string_view path, std::function<void()> click) {
        if (engine::Button* button = view.FindChild<engine::Button>(path).Get())
            button->onClick.AddListener(std::move(click), this);
        else
            engine::Log::Error("UIPaintingPanel: no button {}", path);
    };
    bind("TopBar/Back", [this] { OnBackClick(); });
    // Leaves at once, without the popup that the top bar's button may bring up.
    bind("Loading/Back", [this] { BackToMainMenu(); });
    // The board is looked up at the click, not at binding: each Refresh replaces it, and a pointer
    // taken here would go stale.
    bind("Loading/Retry", [] {
        if (VectorBoard* board = Board()) board->Retry();
    });
    m_loading = engine::Handle<engine::Object>(view.FindChild("Loading"));
    m_backImage = view.FindChild<engine::UiImage>("TopBar/Back/Back");
    m_topPatch = view.FindChild<engine::UiImage>("TopPatch");
    m_bottomPatch = view.FindChild<engine::UiImage>("BottomPatch");
    if (auto tipText = view.FindChild<engine::Text>("TopBar/Tip/TipText"))
        tipText->SetText(TextTable::Get().GetStringById(ConstantUtils::tipStr));
    AwakeTools(view, kStripPath);
}

void UIPaintingPanel::Refresh() {
    UIPage::Refresh();
    m_picture = UIPaint::PictureOf(data());
    // Comes before the record is checked, so a page shown without a record does not keep the
    // previous picture's board.
    EndBoard();
    if (!m_picture) {
        engine::Log::Error("UIPaintingPanel shown without a picture record");
        // No retry is offered, since there is no record to load again. The return also skips the
        // subscriptions and the new board.
        ShowLoadFailure(kCannotPaintTextId, false);
        return;
    }
    cVO = *m_picture;
    cardId = cVO.id;
    PlayerPrefHelper::GetInstance().SetCardCompletedState(m_picture->id, 0);
    SubscribeTools();
    VectorBoard::OnLoadingSlow.Subscribe(this, [this] { OnLoadingSlow(); });
    ShowTools();
    ChangePaintUIElementsShowState(true);
    if (engine::World* world = engine::World::CurrentOrNull()) {
        engine::Object& object = world->CreateObject(std::string(kBoardObject));
        object.AddComponent<VectorBoard>().Open(*m_picture, *this);
    }
    UpdatePalattePos();
}

void UIPaintingPanel::Hide() {
    // Undoes the subscriptions made in Refresh, so a hidden page no longer reacts to the tools or
    // to a slow load.
    UnsubscribeTools();
    VectorBoard::OnLoadingSlow.Unsubscribe(this);
    UIPage::Hide();
    OnCloseEvent.Raise();
}

Brushvale::ColorBtnManager* UIPaintingPanel::Strip() const {
    engine::Object* strip = palette.Get();
    return strip ? strip->GetComponent<Brushvale::ColorBtnManager>() : nullptr;
}

void UIPaintingPanel::ChangePaintUIElementsShowState(bool isShow) {
    engine::Object* view = viewObject.Get();
    if (!view) return;
    for (std::string_view path : {"TopBar/Back", "TopBar/TipItem"})
        if (auto button = view->FindChild<engine::Button>(path)) button->SetInteractable(isShow);
    engine::UiImage* storeImage = btnStore ? btnStore->GetObject()->GetComponent<engine::UiImage>() : nullptr;
    const float alpha = isShow ? 1.0f : 0.0f;
    // A hide fades over a second; a show uses the same tween but takes a thousandth of one, so it
    // looks immediate.
    const float time = isShow ? 0.001f : 1.0f;
    for (engine::Graphic* graphic : std::initializer_list<engine::Graphic*>{
             m_backImage.Get(), m_topPatch.Get(), m_bottomPatch.Get(), storeImage})
        FadeTo(graphic, alpha, time);
    // The prompt's own timer shows it; a show only lets it stay, a hide ends it.
    if (engine::Object* prompt = view->FindChild("TopBar/SingleRewardTip"))
        prompt->SetActive(isShow && prompt->ActiveSelf());
}

bool UIPaintingPanel::HasBoard() const {
    VectorBoard* board = Board();
    // A board that exists but is not ready yet counts as none.
    return board && board->IsReady() && m_picture;
}

void UIPaintingPanel::RequestHelp() {
    if (VectorBoard* board = Board()) board->RequestHelp();
}

void UIPaintingPanel::EndBoard() {
    // Works with nothing open as well, which Refresh relies on at the first picture. The board
    // goes first, then the colouring control, after which the palette strip's lookups give null.
    if (engine::World* world = engine::World::CurrentOrNull()) {
        if (engine::Object* object = world->FindObject(kBoardObject)) world->Destroy(*object);
    }
    (void)ApplicationState::SystemManagerContex::Instance().RemoveSystemManager<Vantrel::Control::Coloring>();
    // Size and position return to their start values, so the next picture does not open with this
    // one's zoom and offset.
    if (engine::Camera* camera = VectorBoard::BoardCamera()) {
        camera->SetOrthographicSize(VectorBoard::kStartCameraSize);
        camera->GetObject()->GetTransform().SetPosition({0, 0, -10});
    }
}

BackKeyTarget::Outcome UIPaintingPanel::OnBackKey() {
    BackToMainMenu();
    return Outcome::Stays;
}

void UIPaintingPanel::UpdateTipCount() { SetTipNumber(PlayerPrefHelper::GetInstance().CurTipCount(), false); }

void UIPaintingPanel::OnBackClick() {
    // When the popup is queued the page stays open for now; otherwise it is left right here.
    if (!UIDetainmentPopup::QueueOnLeave()) BackToMainMenu();
}

void UIPaintingPanel::BackToMainMenu() {
    // Has to come before EndBoard, which destroys the board the thumbnail is taken from.
    if (VectorBoard* board = Board()) board->KeepProgressThumbnail();
    ConstantUtils::curcompletedCardId.clear();
    PaintCanvasLink::ClearClimbTowerCompleted();
    // Server data that came while painting is applied now that the painting is left.
    PaintCanvasLink::UpdateServerData();
    EndBoard();
    // Hide raises OnCloseEvent, so its listeners run before the previous page is shown and before
    // both back events.
    Hide();
    PlayerPrefHelper::GetInstance().SavePlayTimes();
    const std::vector<UIPage*>& nodes = UIPage::currentPageNodes();
    // Shows the last page but one: of three pages that is index 1. With fewer than two there is
    // nothing to go back to, and no page is shown.
    if (nodes.size() >= 2) UIPage::ShowPage(nodes[nodes.size() - 2]->Name(), nullptr, nullptr, {}, false);
    OnBackEvent.Raise();
    // The record outlives the board, so the picture's id is still at hand; a page opened without a
    // record sends an empty string.
    OnBackClickEvent.Raise(m_picture ? m_picture->id : std::string());
}

void UIPaintingPanel::ShowLoading(bool shown) {
    engine::Object* overlay = m_loading.Get();
    if (!overlay) return;
    overlay->SetActive(shown);
    if (!shown) return;
    SetOverlayTexts(overlay, kLoadingTextId);
    // Both buttons are switched off because an earlier failure or slow load may have left them on.
    for (const char* button : {"Retry", "Back"})
        if (engine::Object* child = overlay->FindChild(button)) child->SetActive(false);
}

void UIPaintingPanel::OnLoadingSlow() {
    engine::Object* overlay = m_loading.Get();
    // A failure's message and buttons stay as they are.
    engine::Object* back = overlay ? overlay->FindChild("Back") : nullptr;
    // A visible Back button marks a failure or a slow message already shown, so a repeated signal
    // changes nothing.
    if (!overlay || !overlay->ActiveSelf() || !back || back->ActiveSelf()) return;
    SetLocalText(overlay, "Message", kLoadingSlowTextId);
    back->SetActive(true);
}

void UIPaintingPanel::ShowLoadFailure(int messageTextId, bool canRetry) {
    engine::Object* overlay = m_loading.Get();
    if (!overlay) return;
    overlay->SetActive(true);
    SetOverlayTexts(overlay, messageTextId);
    // Retry depends on the kind of failure, while Back is switched on either way, so the player
    // can leave the overlay.
    if (engine::Object* retry = overlay->FindChild("Retry")) retry->SetActive(canRetry);
    if (engine::Object* back = overlay->FindChild("Back")) back->SetActive(true);
}
