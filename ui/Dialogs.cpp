/*
 * Fills the interrupting pages from their page data and turns button clicks into hiding,
 * destroying or a follow-up action. For the dialogs on the shared template, Awake caches handles
 * and wires the clicks; Refresh then calls the virtual InitData, which reads the data and uses
 * those handles, so Awake has to come first. Work that ends later, such as a fade, keeps a page's
 * name and serial instead of a pointer and asks IsLive before touching the page. The error overlay
 * stands apart: it is a component that stops world time until it is closed.
 */
#include "ui/Dialogs.h"

#include "ui/Neighbours.h"
#include "ui/ViewLookup.h"

#include "core/ConstantUtils.h"
#include "core/Download.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Ui.h"
#include "platform/sdk/Sdk.h"

namespace {

const engine::Setting<std::string> kApplicationClass{
    "ui.androidApplicationClass", "",
    "the app's Android application class, asked to exit the game (empty: none)"};

// The hooks other folders install go with the process state.
const bool kHooksReset = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    // Both hooks may hold captures from whoever installed them, so they are emptied on a reset.
    // The click handlers test them before calling, so an empty hook just means nothing happens.
    UIGamePrivilege::requestNotificationPermission = nullptr;
    UIPowersavingTip::certainPowerSaving = nullptr;
});

constexpr int kExitGameTextId = 297;
constexpr int kToastLoginFailedTextId = 183;

// The result of FindChild goes straight into a handle, so a path that finds nothing shows up later
// as a null Get(), which the helpers below test for.
engine::Handle<engine::Object> FindObjectIn(engine::Object& view, std::string_view path) {
    return engine::Handle<engine::Object>(view.FindChild(path));
}

void WireClick(const engine::Handle<engine::Object>& button, std::function<void()> click) {
    ui_view::OnClick(button.Get(), std::move(click));
}

}  // namespace

std::string LocalText(int textId) {
    // A negative id never reaches the table. That is how the -1 from TextIdOf ends up as an empty
    // text.
    return textId < 0 ? std::string() : TextTable::Get().GetStringById(textId);
}

int TextIdOf(const UIPage::PageData& data) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The stored type
    // must be exactly int: an enum or an unsigned value counts as wrong data.
    if (const int* id = std::any_cast<int>(&data)) return *id;
    engine::Log::Error("[UI] dialog page data is not a text id");
    return -1;
}

// ---- BasePopWindow ----

BasePopWindow::BasePopWindow() : UIPage(UIType::PopUp, UIMode::DoNothing, UICollider::None) {
    // Awake looks up its children by paths inside this template, so the two have to change
    // together.
    uiPath = "UI/Prefabs/UIConfirmWindow";
}

void BasePopWindow::Awake(engine::Object& view) {
    UIPage::Awake(view);
    isExitGame = false;
    noBtTransform = FindObjectIn(view, "Panel/Bottom/NoBt");
    yesBtTransform = FindObjectIn(view, "Panel/Bottom/YesBt");
    singleBtTransform = FindObjectIn(view, "Panel/Bottom/SingleBt");
    content = view.FindChild<engine::Text>("Panel/Bottom/Text");
    SetLabel(noBtTransform, LocalText(ConstantUtils::cancelStr));
    SetLabel(yesBtTransform, LocalText(ConstantUtils::confirmStr));
    SetLabel(singleBtTransform, LocalText(ConstantUtils::confirmStr));
    // The view dies with the page (DestroyPage destroys it first), so `this` outlives its buttons.
    WireClick(noBtTransform, [this] { OnNoBtClick(); });
    // The handlers are virtual, so wiring them once here reaches the override of whichever dialog
    // this is.
    WireClick(yesBtTransform, [this] { OnYesBtClick(); });
    WireClick(singleBtTransform, [this] { OnSingleBtClick(); });
}

void BasePopWindow::Refresh() {
    UIPage::Refresh();
    // Runs on each refresh, not once per page, so an InitData override must set its state
    // completely and not build on the previous one.
    InitData();
}

void BasePopWindow::Hide() { UIPage::Hide(); }

void BasePopWindow::InitData() {
    const int textId = TextIdOf(data());
    SetContent(LocalText(textId));
    // With text id 297 the flag is true, with 12 it is false. Data that is no int reads as -1,
    // which gives an empty message and false.
    isExitGame = textId == kExitGameTextId;
}

void BasePopWindow::SetContent(const std::string& text) {
    if (engine::Text* label = content.Get()) label->SetText(text);
}

void BasePopWindow::SetShown(const engine::Handle<engine::Object>& button, bool shown) {
    if (engine::Object* object = button.Get()) object->SetActive(shown);
}

void BasePopWindow::SetLabel(const engine::Handle<engine::Object>& button, const std::string& text) {
    engine::Object* object = button.Get();
    // The caption is a child named "Text" under the button. If the button, that child or its text
    // component is absent, the call does nothing.
    engine::Object* label = object ? object->FindChild("Text") : nullptr;
    if (auto* widget = label ? label->GetComponent<engine::Text>() : nullptr) widget->SetText(text);
}

void BasePopWindow::HideAndDestroy() {
    Hide();
    DestroyPage();
}

// ---- the dialogs ----

void UIConfirmWindow::InitData() {
    BasePopWindow::InitData();
    // Looks the popup up while the question is being shown; the click handler later relies on the
    // name stored here.
    GetLastPage();
}

void UIConfirmWindow::GetLastPage() {
    // Stores a name only if that popup exists now, otherwise an empty string, which makes
    // OnYesBtClick return early. ActionPopupName is virtual, so the theme variant finds its own
    // popup through this same code.
    lastPage = TryGetUIPage(ActionPopupName()) ? std::string(ActionPopupName()) : std::string();
}

void UIConfirmWindow::OnYesBtClick() {
    // The cast gives null both for a page that is gone and for one of another type, so one test
    // covers the two.
    auto* popup = dynamic_cast<PictureActionPopup*>(lastPage.empty() ? nullptr : TryGetUIPage(lastPage));
    if (!popup) return;
    const std::string name = Name();
    const std::uint64_t serial = Serial();
    // The popup decides when to call this, and the dialog may be closed by then. Name and serial
    // together identify this very page, not a later one of the same name, and that is what makes
    // the static_cast valid.
    auto done = [name, serial] {
        if (!IsLive(name, serial)) return;
        static_cast<UIConfirmWindow*>(TryGetUIPage(name))->HideAndDestroy();
    };
    // The same dialog asks both questions, and the text id is all that tells them apart.
    if (TextIdOf(data()) == ConstantUtils::restartPictureStr)
        popup->ResatrtPicture(std::move(done));
    else
        popup->DeletePicture(std::move(done));
}

void UIGameExit::OnNoBtClick() {
    RemovePage("UIGameExit");
    Hide();
    SetPageTypeToLastType();
}

void UIGameExit::ExitApplication() {
    // On the phone the app's own application class ends the process; here nothing answers for
    // that class, and the device's exit request ends the frame loop instead.
    const std::string className = kApplicationClass.Get();
    const platform::SdkClassHandle application =
        className.empty()
            ? platform::SdkClassHandle()
            : platform::SdkClassHandle::Load(className, "no application class ", engine::LogLevel::Info);
    // GetInstance comes before ExitGame. The exit request below is made in either case, so it also
    // covers a run where no class was loaded.
    if (application.IsValid()) {
        application.CallStatic("GetInstance");
        application.CallStatic("ExitGame");
    }
    engine::Device::RequestExit();
}

void UIGamePrivilege::OnNoBtClick() {
    Hide();
    // Both answers store 1, so the value records that the question was put, not what the player
    // chose.
    PlayerPrefHelper::GetInstance().SetASK_NOTIFICATION(1);
    SetPageTypeToLastType();
}

void UIGamePrivilege::OnYesBtClick() {
    PlayerPrefHelper::GetInstance().SetASK_NOTIFICATION(1);
    Hide();
    SetPageTypeToLastType();
    // Comes last, when the dialog is hidden and the page type is restored.
    if (requestNotificationPermission) requestNotificationPermission();
}

void UINoneSpaceTip::InitData() {
    // Has to run first: it sets isExitGame, which decides below whether the single button is
    // shown.
    BasePopWindow::InitData();
    SetShown(yesBtTransform, false);
    SetShown(noBtTransform, false);
    SetShown(singleBtTransform, !isExitGame);
}

void UINoneSpaceTip::OnSingleBtClick() { Hide(); }

void UINoneSpaceTip::Hide() {
    BasePopWindow::Hide();
    // Hiding also frees the page here, so each way of closing it ends in destruction and the next
    // show starts from a fresh view.
    DestroyPage();
}

void UIPowersavingTip::InitData() {
    BasePopWindow::InitData();
    // Above its siblings, the settings page in particular.
    if (engine::Object* view = viewObject.Get()) view->GetTransform().SetAsLastSibling();
}

void UIPowersavingTip::OnYesBtClick() {
    // The hook belongs to the settings page, so it is called only while that page can be found.
    if (TryGetUIPage("UISettings") && certainPowerSaving) certainPowerSaving();
    Hide();
}

void UITwoButtonWindow::InitData() {
    // The base InitData is left out on purpose of the data type: this page carries a finished
    // string, which the base would log as not being a text id.
    if (const std::string* text = std::any_cast<std::string>(&data()))
        SetContent(*text);
    else
        engine::Log::Error("[UI] UITwoButtonWindow expects its message text");
}

void UITwoButtonWindow::OnNoBtClick() {
    // Copied out before DestroyPage, as in OnYesBtClick, so the action runs with the dialog
    // already closed.
    std::function<void()> action = OnNoButtonClick;
    DestroyPage();
    if (action) action();
}

void UITwoButtonWindow::OnYesBtClick() {
    // Taken first: destroying the page ends this object's life at the next frame, not the action's.
    std::function<void()> action = OnYesButtonClick;
    DestroyPage();
    if (action) action();
}

void UIVersionCheck::Awake(engine::Object& view) {
    BasePopWindow::Awake(view);
    // Replaces the confirm caption that the base Awake has just set, so it must follow that call.
    SetLabel(singleBtTransform, LocalText(ConstantUtils::updateVersionStr));
}

void UIVersionCheck::InitData() {
    SetContent(LocalText(ConstantUtils::updateVersion));
    // The int is a flag here, not a text id, so the base InitData is not used. Data 1 shows the
    // single button alone; 0, or data of another type, shows yes and no.
    const int* forced = std::any_cast<int>(&data());
    const bool isForced = forced && *forced != 0;
    SetShown(singleBtTransform, isForced);
    SetShown(yesBtTransform, !isForced);
    SetShown(noBtTransform, !isForced);
}

void UIVersionCheck::OnNoBtClick() {
    // The view goes and a later show builds a new one. The page also leaves the z-order list and
    // stops counting as active: left there, the next back key would reach a destroyed view.
    if (engine::Object* view = viewObject.Get()) view->GetWorld().Destroy(*view);
    viewObject = {};
    RemovePage(Name());
    isActived = false;
}

void UIVersionCheck::OpenStorePage() {
    // Neither button that leads here hides the page, so the dialog stays up behind the store.
    Ambermoss::Utils::Common::OpenStore(GameConfig::Android_Package_Name());
}

// ---- toast and overlays ----

UIToast::UIToast() : UIPage("UIToast") {}

void UIToast::Awake(engine::Object& view) {
    UIPage::Awake(view);
    m_content = view.FindChild<engine::Text>("Bg/Content");
    m_background = view.FindChild<engine::UiImage>("Bg");
    // Login failure stays for 1.5 seconds; an id without an entry gets kDefaultSeconds, 0.6.
    durations = {{kToastLoginFailedTextId, 1.5f}};
}

void UIToast::Refresh() {
    UIPage::Refresh();
    int textId = -1;
    std::string shown;
    if (const auto* filled = std::any_cast<Filled>(&data())) {
        textId = filled->textId;
        shown = LocalText(textId);
        // Replaces the first "{0}" only, 3 being its length: "Got {0}" with value "5" becomes "Got
        // 5". A text without the mark is shown unchanged.
        if (const std::size_t at = shown.find("{0}"); at != std::string::npos)
            shown.replace(at, 3, filled->value);
    } else {
        textId = TextIdOf(data());
        shown = LocalText(textId);
    }
    if (engine::Text* text = m_content.Get()) text->SetText(shown);
    const auto found = durations.find(textId);
    const float duration = found != durations.end() ? found->second : kDefaultSeconds;
    engine::UiImage* background = m_background.Get();
    if (!background) return;
    const std::string name = Name();
    const std::uint64_t serial = Serial();
    // The fade doubles as the toast's clock: when it completes, the toast hides.
    engine::DoFade(*background, 1.0f, duration).OnComplete([name, serial] {
        // A later toast may have closed this one already: then there is nothing left to hide.
        if (IsLive(name, serial)) TryGetUIPage(name)->Hide();
    });
}

void UIToast::Hide() {
    UIPage::Hide();
    DestroyPage();
    // DestroyPage leaves the object alive until the next frame, so this call still runs on a
    // living page.
    SetPageTypeToLastType();
}

UILoadingMask::UILoadingMask() : UIPage("UILoadingMask") { showTime = 3.0f; }

void UILoadingMask::Awake(engine::Object& view) {
    UIPage::Awake(view);
    m_image = view.FindChild<engine::UiImage>("Panel/Image");
}

void UILoadingMask::Refresh() {
    UIPage::Refresh();
    engine::UiImage* image = m_image.Get();
    if (!image) return;
    const std::string name = Name();
    const std::uint64_t serial = Serial();
    // The fade takes half of showTime, so the default 3.0 closes the mask after 1.5 seconds.
    engine::DoFade(*image, 1.0f, showTime * 0.5f).OnComplete([name, serial] {
        if (IsLive(name, serial)) TryGetUIPage(name)->Hide();
    });
}

void UILoadingMask::Hide() {
    UIPage::Hide();
    DestroyPage();
    SetPageTypeToLastType();
}

UILoadingOffer::UILoadingOffer() : UIPage("UILoadingOffer") {}

void UILoadingOffer::Awake(engine::Object& view) {
    UIPage::Awake(view);
    m_text = view.FindChild<engine::Text>("Text");
}

void UILoadingOffer::Refresh() {
    UIPage::Refresh();
    const int* textId = std::any_cast<int>(&data());
    const std::string text = textId ? LocalText(*textId) : std::string();
    // Data that is no int, or an id with an empty text, leaves the label as the view was built,
    // without logging.
    if (engine::Text* label = m_text.Get(); label && !text.empty()) label->SetText(text);
}

// ---- error overlay ----

void UIErrorCapturer::Awake() {
    engine::Object* object = GetObject();
    // Looked up only when the handle is empty, so a reference assigned beforehand is kept.
    if (!errorText) errorText = object->FindChild<engine::Text>("errorText");
    if (!btnClose) btnClose = object->FindChild<engine::Button>("btnClose");
    if (engine::Button* button = btnClose.Get())
        button->onClick.AddListener([this] { OnCloseClick(); }, this);
}

void UIErrorCapturer::ShowError(const std::string& errorLog) {
    if (engine::Text* text = errorText.Get()) text->SetText(errorLog);
    // Scale 0 stops scaled time until OnCloseClick sets it back to 1.
    if (engine::World* world = GetWorld()) world->SetTimeScale(0.0f);
}

void UIErrorCapturer::OnCloseClick() {
    if (engine::World* world = GetWorld()) world->SetTimeScale(1.0f);
    // Cleared before the object is switched off, so the old message is not there when it is next
    // activated.
    if (engine::Text* text = errorText.Get()) text->SetText("");
    if (engine::Object* object = GetObject()) object->SetActive(false);
}
