/*
 * Fills the social account popup from its queued trigger and carries out the player's choice.
 * SetPopupUI turns the trigger text into _type, which picks the texts and layout and later decides
 * what OnFuncClick does. Names and the social id come from stored preferences, so the popup also
 * works before the sign-in has finished. Restarting the account goes through the static
 * startAccount hook, which may be empty.
 */
#include "ui/UISocialPopup.h"

#include "core/ConstantUtils.h"
#include "core/Player.h"
#include "ui/Dialogs.h"
#include "ui/ViewLookup.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Ui.h"

#include <charconv>

namespace {

// The hook is static, so a process reset must drop it before another run installs its own.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { UISocialPopup::startAccount = nullptr; });

// A missing preference service reads like a missing name: the result is empty text, which callers
// already handle.
std::string StoredText(std::string_view key) {
    engine::PreferenceStore* prefs = engine::FindService<engine::PreferenceStore>();
    return prefs ? prefs->GetString(key) : std::string();
}

using ui_view::OnClick;

}  // namespace

// Values are numbered by position, so "{0} to {1}" with Ann and Bob gives "Ann to Bob". A
// placeholder without a value stays in the text.
std::string FillPlaceholders(std::string text, std::initializer_list<std::string_view> values) {
    std::size_t index = 0;
    for (std::string_view value : values) {
        const std::string placeholder = "{" + std::to_string(index++) + "}";
        // The search goes on behind the inserted value, so a value that contains its own
        // placeholder cannot loop forever.
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

// ---- UISocialPopup ----

void UISocialPopup::Awake() {
    engine::Object* root = GetObject();
    if (!root) return;
    btnReFunc = engine::Handle<engine::Object>(root->FindChild("Panel/BtnReFunc"));
    btnExit = engine::Handle<engine::Object>(root->FindChild("Panel/BtnExit"));
    lineRT = engine::Handle<engine::Object>(root->FindChild("Panel/Line"));
    content = root->FindChild<engine::Text>("Panel/Content");
    funcText = root->FindChild<engine::Text>("Panel/BtnReFunc/Text");
    hintText = root->FindChild<engine::Text>("Panel/Line/Hint");
    // The click handlers hold a handle, not this, and do nothing once the popup is gone.
    engine::Handle<UISocialPopup> self(this);
    OnClick(btnReFunc.Get(), [self] {
        if (UISocialPopup* live = self.Get()) live->OnFuncClick();
    });
    OnClick(btnExit.Get(), [self] {
        if (UISocialPopup* live = self.Get()) live->OnExitClick();
    });
}

void UISocialPopup::SetPopupUI(const PopUpTrigger& type) {
    const std::string text = type.value_or("");
    // from_chars leaves its target untouched when the text is no number, so an empty or unreadable
    // trigger ends as type 0: the conflict text with the plain confirm label, whose button only
    // closes the popup.
    _type = 0;
    std::from_chars(text.data(), text.data() + text.size(), _type);
    if (_type == 2) {
        // After a switch there is nothing to refuse, so the exit button goes and the line moves to
        // its own height.
        if (engine::Object* exit = btnExit.Get()) exit->SetActive(false);
        if (engine::Object* line = lineRT.Get())
            engine::GetRectTransform(*line).SetAnchoredPosition({0.0f, kSwitchedLineY});
        // The queue outlives the run: shown after a restart, before the social sign-in has filled
        // the player's name again, the popup names the account from the stored name.
        std::string newName = Player::Instance().socialUserName;
        if (newName.empty()) newName = StoredText(ConstantUtils::SocialUserName);
        if (engine::Text* label = content.Get())
            label->SetText(FillPlaceholders(LocalText(kSwitchedTextId),
                                            {StoredText(ConstantUtils::SocialPrvUserName), newName}));
    } else if (engine::Text* label = content.Get()) {
        label->SetText(LocalText(kConflictTextId));
    }
    if (engine::Text* label = funcText.Get())
        label->SetText(LocalText(_type == 1 ? kSignInAgainTextId : ConstantUtils::confirmStr));
    if (engine::Text* label = hintText.Get()) label->SetText(LocalText(kHintTextId));
}

void UISocialPopup::OnFuncClick() {
    // The type is copied first because closing may end this popup's life; after CloseCallback no
    // member of the object is read.
    const int type = _type;
    CloseCallback();
    const std::string socialId = StoredText(ConstantUtils::SocialID);
    // A new sign-in needs type 1, a stored social id and an installed hook. Otherwise the click
    // just closes the popup.
    if (type == 1 && !socialId.empty() && startAccount) startAccount(socialId);
}

void UISocialPopup::OnExitClick() { UIGameExit::ExitApplication(); }
