/*
 * Runs the painting page from opening a picture to leaving it, joining the view, the palette
 * strip, the loading overlay and the canvas that holds the fill state. Refresh calls InitDatas,
 * which subscribes to the canvas events, takes over or creates the canvas, and points canvas and
 * strip at each other. Events then drive the page: slow loading shows overlay tips, an error
 * leaves on the next frame, and completion fades the controls out. Leaving goes through
 * BackToMainMenu, which must end the canvas before Hide, because Hide drops the handle to it. When
 * Hide runs on its own, the canvas stays alive and is only detached from this view.
 */
#include "paint/ui/UIPaint.h"

#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"
#include "data/HttpClientManager.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "paint/page/LoadingChecker.h"
#include "paint/powerups/RewardTip.h"
#include "paint/ui/PaintCanvasLink.h"
#include "paint/ui/PaletteController.h"
#include "paint/ui/complete/UIDetainmentPopup.h"
#include "services/ads/AdManager.h"
#include "services/analytics/TrackingManager.h"
#include "ui/Dialogs.h"
#include "ui/UILoading.h"
#include "ui/UIRoot.h"

namespace {

// The constant exists so that the registration runs during static initialisation. The three events
// are static and outlive any page, so listeners would otherwise carry over a process reset.
const bool kEventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    UIPaint::OnCloseEvent.Clear();
    UIPaint::OnBackEvent.Clear();
    UIPaint::OnBackClickEvent.Clear();
});

// A path that isn't found gives an empty handle, not an error, so callers test the handle before
// using it.
engine::Handle<engine::Object> ChildObject(const engine::Object& root, std::string_view path) {
    engine::Transform* child = root.GetTransform().Find(path);
    return engine::Handle<engine::Object>(child ? &child->GetObject() : nullptr);
}

// Looked up by name on each call, so no camera pointer is kept across worlds. Null when there is
// no world, no such object or no camera on it.
engine::Camera* MainCamera() {
    engine::World* world = engine::World::CurrentOrNull();
    engine::Object* object = world ? world->FindObject("Main Camera") : nullptr;
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

void SetMainCameraBackground() {
    if (engine::Camera* camera = MainCamera())
        camera->SetBackgroundColor(ConstantUtils::paintBgColor.WithAlpha(1.0f));
}

void SetButtonEnabled(engine::Button* button, bool enabled) {
    if (button) button->SetInteractable(enabled);
}

}  // namespace

UIPaint::UIPaint() : UIPage("UIPaint") {}

// The subscriptions capture this, so they must be gone before the page's memory is. Hide already
// removes them; this covers a page destroyed without being hidden.
UIPaint::~UIPaint() { UnregisterEvents(); }

// The pointer form of any_cast yields null for empty data or another type instead of throwing, so
// a page shown with, say, an int gives nullopt.
std::optional<CardVO> UIPaint::PictureOf(const PageData& data) {
    if (const auto* request = std::any_cast<PaintRequest>(&data)) return request->picture;
    return std::nullopt;
}

// Null before the view is set and again after Hide empties viewObject, as well as for an unknown
// path.
engine::Button* UIPaint::ButtonAt(std::string_view path) const {
    const engine::Object* view = viewObject.Get();
    if (!view) return nullptr;
    return view->FindChild<engine::Button>(path).Get();
}

// A button the view lacks is skipped silently, so a mistyped path shows up only as a dead button.
void UIPaint::Bind(std::string_view path, std::function<void()> click) {
    if (engine::Button* button = ButtonAt(path)) button->onClick.AddListener(std::move(click), this);
}

PaletteController* UIPaint::Palette() const {
    const engine::Object* strip = palette.Get();
    return strip ? strip->GetComponent<PaletteController>() : nullptr;
}

// Cached on first success and searched again on each call until then. Hide clears both lc and
// viewObject, so afterwards this returns null rather than the overlay of the destroyed view.
LoadingChecker* UIPaint::LC() {
    if (!lc) {
        if (const engine::Object* view = viewObject.Get())
            lc = view->FindChild<LoadingChecker>("UILoadingFullScreen");
    }
    return lc.Get();
}

void UIPaint::Awake(engine::Object& view) {
    UIPage::Awake(view);
    topBar = ChildObject(view, "TopBar");
    backBtImg = view.FindChild<engine::UiImage>("TopBar/Back/Back");
    tip = view.FindChild<engine::UiImage>("TopBar/Tip");
    tipText = view.FindChild<engine::Text>("TopBar/Tip/TipText");
    topPatchImg = view.FindChild<engine::UiImage>("TopPatch");
    bottomPatchImg = view.FindChild<engine::UiImage>("BottomPatch");
    paletteBgImg = view.FindChild<engine::UiImage>("Scroll View/PaletteBg");
    skipBtImg = view.FindChild<engine::UiImage>("SkipBt");
    skipBtn = view.FindChild<engine::Button>("SkipBt");
    bombBGTf = ChildObject(view, "Scroll View/BombBG");

    if (engine::Text* text = tipText.Get())
        text->SetText(TextTable::Get().GetStringById(ConstantUtils::tipStr));
    Bind("SkipBt", [this] { OnSkipClick(); });
    Bind("TopBar/Back", [this] { OnBackClick(); });
    Bind("TopBar/Reset", [this] { OnResetClick(); });
    AwakePowerups(view);

    SetMainCameraBackground();
    PaintCanvasLink::OpenHighFps();
    if (engine::Object* bomb = bombBGTf.Get()) {
        if (auto tipLabel = bomb->FindChild<engine::Text>("BombTip/Text"))
            tipLabel->SetText(TextTable::Get().GetStringById(kBombTipText));
        bomb->GetTransform().SetAsLastSibling();
        if (engine::Transform* bombTip = bomb->GetTransform().Find("BombTip")) {
            const engine::Vector3 at = bombTip->LocalPosition();
            // Only y is set; x and z keep the values laid out in the view.
            bombTip->SetLocalPosition({at.x, -500.0f, at.z});
        }
    }
}

// targetOb is empty before the first canvas and after EndCadrdControl, and then only the base page
// is activated.
void UIPaint::Active() {
    UIPage::Active();
    if (engine::Object* canvas = targetOb.Get()) canvas->SetActive(true);
}

void UIPaint::Refresh() {
    TextureCachePoolManager::singleton().ClearAllTexture();
    UpdatePalattePos();
    UIPage::Refresh();
    // Must come before the FirstEntry and SetCardCompletedState calls below, which use the cVO and
    // cardId filled in here.
    InitDatas();
    InitShowGameStore();
    PaintCanvasLink::FirstEntry(cVO);
    PlayerPrefHelper::GetInstance().SetCardCompletedState(cardId, 0);
}

void UIPaint::InitDatas() {
    PaintCanvasLink::OpenHighFps();
    PlayerPrefHelper::GetInstance().SavePlayTimes();
    const std::optional<CardVO> picture = PictureOf(data());
    if (!picture) {
        engine::Log::Error("UIPaint shown without a picture record");
        return;
    }
    cVO = *picture;
    cardId = cVO.id;
    PlayerPrefHelper::GetInstance().SetIsEnter(cardId, 1);
    if (engine::UiImage* background = paletteBgImg.Get())
        background->SetSprite(engine::ResolveUiSprite("UI/LargeTexture/PaletteBg"));

    // Subscribed before the load starts: a package that fails at once reports before it returns.
    RegisterEvents();
    PaletteController* strip = Palette();
    // The canvas of this picture may still be alive: it is then taken over as it stands.
    engine::Object* existing = PaintCanvasLink::FindCanvas(cVO);
    engine::Object* object = existing ? existing : PaintCanvasLink::CreateCanvas(cVO);
    targetOb = engine::Handle<engine::Object>(object);
    if (object) {
        if (!existing) {
            // A new portrait canvas sits at local (0, 1.2, 0), any other shape at (0, 1.0, 0). A
            // canvas taken over keeps its own position and active state.
            const float height = cVO.shapeType() == ShapeType::Shape_Portrait ? 1.2f : 1.0f;
            object->GetTransform().SetLocalPosition({0.0f, height, 0.0f});
            object->SetActive(true);
        }
        cmc = engine::Handle<CardMaskController>(object->GetComponent<CardMaskController>());
    }
    // cmc is assigned only when an object exists, so after a failed creation it could still refer
    // to an earlier canvas. Testing object first keeps that one from being wired to this picture.
    if (CardMaskController* canvas = object ? cmc.Get() : nullptr) {
        // Both links are set before BeginCanvas so that load steps that report to the strip or the
        // power-up host already find them. Hide undoes them.
        canvas->palette = strip;
        canvas->powerups.host = this;
        if (strip) strip->cmc = cmc;
        // When a surviving canvas has not reached its CreatePalette step, neither branch runs: its
        // load is still going and reaches the new strip through canvas->palette.
        if (!existing) {
            PaintCanvasLink::BeginCanvas(*canvas, cVO);
        } else if (strip && canvas->HasFinishStep(CardMaskController::LoadingStep::CreatePalette) &&
                   canvas->fill.artData) {
            // Its load built the strip of an earlier view; this view's strip is built from it now.
            strip->SetPaletteProgress(canvas->fill.palProgressDict);
            strip->CreatePalette(*canvas->fill.artData);
            strip->SetDefaultSelectedBlock(true);
        }
    }
    if (LoadingChecker* overlay = LC()) {
        overlay->SetCardMaskController(cmc.Get());
        // The tips and the overlay's back button start hidden on each opening; OnLoadingSlow
        // brings them back if the load drags on.
        overlay->ActiveNetTips(false);
        overlay->ActiveBackButton(false);
    }
    SetMainCameraBackground();
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportFirstStart(static_cast<int>(BI_FISRT_START::FirstLevel), cardId);
    // Kept ahead of ChangePaintUIElementsShowState, which reads ConstantUtils::isOpenBomb to
    // decide whether the bomb panel appears.
    CommonUtil::InitIsOpenBomb();
    ChangePaintUIElementsShowState(true);
    UpdateBombState(false);
    RefreshBombShow();
    ShowTools();
    if (engine::Button* skip = skipBtn.Get()) skip->SetInteractable(true);
    PaintCanvasLink::SendPaintedData(cVO);
}

// The order matters: listeners and canvas links are removed while lc, cmc and the strip can still
// be reached, then the handles are cleared and the view is destroyed. Clearing lc first would
// leave this page subscribed to the overlay. After BackToMainMenu has ended the canvas, cmc is
// already empty and the two detach steps do nothing.
void UIPaint::Hide() {
    UIPage::Hide();
    CanvasCompletion::OnCancelRewardTip.Raise();
    if (engine::Button* skip = skipBtn.Get()) skip->SetInteractable(true);
    UnregisterEvents();
    // The canvas may stay for the completion page; it must not reach into this view once it goes.
    if (CardMaskController* canvas = cmc.Get(); canvas && canvas->palette == Palette())
        canvas->palette = nullptr;
    if (CardMaskController* canvas = cmc.Get(); canvas && canvas->powerups.host == this)
        canvas->powerups.host = nullptr;
    cmc = {};
    lc = {};
    PaintCanvasLink::ReverseFps();
    if (engine::Object* view = viewObject.Get()) view->GetWorld().Destroy(*view);
    viewObject = {};
    OnCloseEvent.Raise();
    if (engine::UiImage* background = paletteBgImg.Get()) background->SetSprite(nullptr);
    engine::Resources::TrimCache();
}

// Both paths report Stays, because the page handles the key itself. A completed picture goes on to
// its completion page instead of back to the menu.
BackKeyTarget::Outcome UIPaint::OnBackKey() {
    CardMaskController* canvas = cmc.Get();
    if (canvas && PaintCanvasLink::IsCompleted(*canvas)) {
        PaintCanvasLink::TranlateToFinishPage(*canvas);
        return Outcome::Stays;
    }
    OnBackspaceClick();
    return Outcome::Stays;
}

// Leaves at once only when the popup declines to queue; otherwise the page stays open behind it.
// The back key and the overlay's button don't ask the popup.
void UIPaint::OnBackClick() {
    if (!UIDetainmentPopup::QueueOnLeave()) BackToMainMenu();
}

void UIPaint::OnBackspaceClick() {
    if (LoadingChecker* overlay = LC(); overlay && overlay->GetObject()->ActiveSelf())
        overlay->GetObject()->SetActive(false);
    BackToMainMenu();
}

void UIPaint::OnLoadingBackButtonClick() { BackToMainMenu(); }

void UIPaint::OnLoadingSlow() {
    if (LoadingChecker* overlay = LC()) {
        overlay->ActiveNetTips(true);
        overlay->ActiveBackButton(true);
    }
}

// NetworkError has its own toast text; every other error shows the artwork text.
void UIPaint::OnErrorOccur(CardMaskError error, std::string /*levelId*/) {
    const int text = error == CardMaskError::NetworkError ? kNetworkErrorText : kArtworkErrorText;
    UIPage::ShowPage<UIToast>(UIPage::PageData(text));
    // The error may come from inside the show (a package that fails at once) or from the canvas's
    // own load task: the page leaves in the next frame, once both have finished.
    (void)UIRoot::Instance().StartTask(LeaveAfterError(Name(), Serial(), cardId));
}

// Takes its arguments by value and finds the page again by name, because the page may be destroyed
// during the wait. The name and serial are checked before any page pointer is used, and an empty
// viewObject marks a page that Hide has already closed.
engine::Task<> UIPaint::LeaveAfterError(std::string name, std::uint64_t serial, std::string picture) {
    co_await engine::NextFrame();
    if (!IsLive(name, serial)) co_return;
    auto* page = dynamic_cast<UIPaint*>(TryGetUIPage(name));
    // Already left, or painting another picture by now: nothing to leave.
    if (!page || !page->viewObject || page->cardId != picture) co_return;
    page->BackToMainMenu();
}

// Buttons are disabled first, since fading alone would leave them clickable. The next InitDatas
// enables Back and TipItem again through ChangePaintUIElementsShowState(true).
void UIPaint::OnImagePaintComplete() {
    InvalidButtons();
    ChangePaintUIElementsShowState(false);
}

void UIPaint::OnReadyToDrawAnimation() { ShowSkipBt(); }

// InitDatas fades this icon to alpha 0, so it is activated and then faded up to 1 over one second.
void UIPaint::ShowSkipBt() {
    engine::UiImage* icon = skipBtImg.Get();
    if (!icon) return;
    icon->GetObject()->SetActive(true);
    ChangeUIElementShowState(icon, 1.0f, 1.0f, nullptr);
}

void UIPaint::OnSkipClick() {
    if (CardMaskController* canvas = cmc.Get()) PaintCanvasLink::StopAnimation(*canvas, skipBtn.Get());
}

void UIPaint::InvalidButtons() {
    if (const engine::Object* view = viewObject.Get()) {
        if (engine::Transform* doubleReward = view->GetTransform().Find("TopBar/DoubleReward"))
            doubleReward->GetObject().SetActive(false);
    }
    SetButtonEnabled(ButtonAt("TopBar/Back"), false);
    SetButtonEnabled(ButtonAt("TopBar/TipItem"), false);
    if (PaletteController* strip = Palette()) {
        for (const engine::Handle<ColorCellView>& handle : strip->cellList) {
            if (ColorCellView* cell = handle.Get())
                SetButtonEnabled(cell->GetObject()->GetComponent<engine::Button>(), false);
        }
    }
}

// The typeid test matches the exact class, so a subclass of UiImage or Text is skipped too. For a
// skipped or null target, done is never called.
void UIPaint::ChangeUIElementShowState(engine::Graphic* target, float alpha, float fadeTime,
                                       std::function<void()> done) {
    // Only plain images and texts fade: a raw image or another graphic is not this display's.
    if (!target || (typeid(*target) != typeid(engine::UiImage) && typeid(*target) != typeid(engine::Text)))
        return;
    engine::Tween fade = engine::DoFade(*target, alpha, fadeTime);
    if (done) fade.OnComplete(std::move(done));
}

// The two directions are not mirror images. Showing also enables Back and TipItem and fades the
// skip icon out; hiding leaves those buttons to InvalidButtons and the skip icon to ShowSkipBt.
void UIPaint::ChangePaintUIElementsShowState(bool show) {
    engine::UiImage* storeImg = btnStore ? btnStore->GetObject()->GetComponent<engine::UiImage>() : nullptr;
    engine::Graphic* faded[] = {backBtImg.Get(), paletteBgImg.Get(), topPatchImg.Get(), bottomPatchImg.Get(),
                                storeImg};
    engine::ScrollRect* scroll = palette ? palette->GetComponent<engine::ScrollRect>() : nullptr;
    if (show) {
        SetButtonEnabled(ButtonAt("TopBar/Back"), true);
        if (scroll) scroll->SetEnabled(true);
        SetButtonEnabled(ButtonAt("TopBar/TipItem"), true);
        for (engine::Graphic* graphic : faded) ChangeUIElementShowState(graphic, 1.0f, fadeInTime, nullptr);
        ChangeUIElementShowState(skipBtImg.Get(), 0.0f, fadeInTime, nullptr);
    } else {
        if (scroll) scroll->SetEnabled(false);
        for (engine::Graphic* graphic : faded) ChangeUIElementShowState(graphic, 0.0f, fadeOutTime, nullptr);
    }
    ChangeSingleTipState(show);
    if (engine::Object* bomb = bombBGTf.Get()) bomb->SetActive(show && ConstantUtils::isOpenBomb);
}

void UIPaint::ChangeSingleTipState(bool show) {
    if (const engine::Object* view = viewObject.Get()) {
        // Can only hide the tip: with show true an inactive tip stays inactive and an active one
        // stays active.
        if (engine::Transform* single = view->GetTransform().Find("TopBar/SingleRewardTip"))
            single->GetObject().SetActive(show && single->GetObject().ActiveSelf());
    }
}

void UIPaint::ShowAllFilledError() {
    engine::UiImage* bubble = tip.Get();
    engine::Text* text = tipText.Get();
    if (!bubble || !text) return;
    // A repeat within the three seconds must stop the running fades, or they would go on lowering
    // the alpha that is reset to 1 here. A hint at second 2 thus keeps the bubble fading until
    // second 5.
    engine::TweenManager::Current().KillTweensOf(bubble);
    engine::TweenManager::Current().KillTweensOf(text);
    bubble->SetAlpha(1.0f);
    text->SetAlpha(1.0f);
    bubble->GetObject()->SetActive(true);
    engine::DoFade(*bubble, 0.0f, 3.0f);
    engine::DoFade(*text, 0.0f, 3.0f);
}

// Saving, the thumbnail, stopping the bomb and the exit report all need a live canvas, so
// EndCanvas comes last. Emptying the handles keeps Hide and Active from touching the ended canvas.
void UIPaint::EndCadrdControl() {
    CardMaskController* canvas = cmc.Get();
    if (!canvas) return;
    // A fill still under way is saved now: the canvas is ended either way, so the next picture
    // never meets it and this picture reopens with every region the player filled.
    if (canvas->IsFilling()) PaintCanvasLink::FinishPendingSave(*canvas);
    if (PaintCanvasLink::IsPainted(*canvas)) {
        PlayerPrefHelper::GetInstance().preAddDataChanged = true;
        PaintCanvasLink::DumpThumbnail(*canvas);
    }
    PaintCanvasLink::StopBomb(*canvas);
    PaintCanvasLink::ReportExit(*canvas);
    canvas->EndCanvas();
    cmc = {};
    targetOb = {};
}

// EndCadrdControl must precede Hide, which clears cmc; the other way round the canvas would never
// be ended. The back events are raised last, once the page below has been shown.
void UIPaint::BackToMainMenu() {
    PaintCanvasLink::ClearClimbTowerCompleted();
    EndCadrdControl();
    PaintCanvasLink::UpdateServerData();
    Hide();
    PlayerPrefHelper::GetInstance().SavePlayTimes();
    // The page under this one, when there is one. The tutorial picture opens over the splash
    // alone: leaving it opens the library.
    const std::vector<UIPage*>& nodes = UIPage::currentPageNodes();
    if (nodes.size() >= 2) {
        // With two entries, 2 - 2 = 0 picks the first, the page directly beneath this one.
        UIPage* below = nodes[nodes.size() - 2];
        UIPage::ShowPage(below->Name(), nullptr, nullptr, {}, false);
    } else if (Player::Instance().isGuiding) {
        Player::Instance().isGuiding = false;
        UILoading::OpenMainMenu();
    }
    // Returns the camera to its fixed place, wherever painting left it, so the next page doesn't
    // inherit the offset.
    if (engine::Camera* camera = MainCamera())
        camera->GetObject()->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    OnBackEvent.Raise();
    OnBackClickEvent.Raise(cardId);
}

// Unsubscribing first means a repeated InitDatas replaces the subscriptions instead of stacking
// them. Every event added here needs its counterpart in UnregisterEvents.
void UIPaint::RegisterEvents() {
    UnregisterEvents();
    if (LoadingChecker* overlay = LC())
        overlay->OnBackButtonClickEvent.Subscribe(this, [this] { OnLoadingBackButtonClick(); });
    CardMaskController::OnLoadingSlow.Subscribe(this, [this] { OnLoadingSlow(); });
    CardMaskController::OnErrorOccur.Subscribe(
        this, [this](CardMaskError error, std::string level) { OnErrorOccur(error, std::move(level)); });
    CanvasCompletion::OnImagePaintComplete.Subscribe(this, [this] { OnImagePaintComplete(); });
    CanvasPowerups::OnSetTipNumber.Subscribe(this, [this](int count) { OnSetTipNumber(count); });
    CanvasPowerups::OnDoHint.Subscribe(this, [this] { ShowAllFilledError(); });
    CanvasCompletion::OnReadyToDrawAnimation.Subscribe(this, [this] { OnReadyToDrawAnimation(); });
    SubscribePowerups();
}

void UIPaint::UnregisterEvents() {
    // Reads lc directly instead of calling LC(), so cleanup never searches the view, which matters
    // when the destructor calls this.
    if (LoadingChecker* overlay = lc.Get()) overlay->OnBackButtonClickEvent.Unsubscribe(this);
    CardMaskController::OnLoadingSlow.Unsubscribe(this);
    CardMaskController::OnErrorOccur.Unsubscribe(this);
    CanvasCompletion::OnImagePaintComplete.Unsubscribe(this);
    CanvasPowerups::OnSetTipNumber.Unsubscribe(this);
    CanvasPowerups::OnDoHint.Unsubscribe(this);
    CanvasCompletion::OnReadyToDrawAnimation.Unsubscribe(this);
    UnsubscribePowerups();
}
