/*
 * Shows in one text label whether a social account is bound and under which name. Make creates the
 * view from its template and adds this component; Awake finds the label and subscribes to a shared
 * event. InitData picks the text from the preference store, and a raise of the event puts in the
 * name held by Player. Both do nothing when the label is missing.
 */
#include "data/account/UIPlayerInfoCellView.h"

#include "core/ConstantUtils.h"
#include "core/Player.h"
#include "ui/Dialogs.h"
#include "ui/UISocialPopup.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"

namespace {

// Without a preference store this reads as empty, so InitData shows the no-account text.
std::string StoredText(std::string_view key) {
    engine::PreferenceStore* prefs = engine::FindService<engine::PreferenceStore>();
    return prefs ? prefs->GetString(key) : std::string();
}

}  // namespace

engine::Event<>& UIPlayerInfoCellView::UserInfoChanged() {
    // Created on the first call, so the event can be used whatever the order of static
    // initialisation.
    static engine::Event<> event;
    return event;
}

namespace {
// The event lives as long as the process, so its subscribers are dropped at a process reset rather
// than carried past it.
[[maybe_unused]] const bool kEventReset = engine::RegisterProcessReset(
    engine::ResetStage::Values, [] { UIPlayerInfoCellView::UserInfoChanged().Clear(); });
}  // namespace

UIPlayerInfoCellView* UIPlayerInfoCellView::Make(engine::World& world, engine::Object* parent) {
    engine::Object* view = engine::Templates::Instantiate(world, kTemplate, parent);
    return view ? &view->AddComponent<UIPlayerInfoCellView>() : nullptr;
}

void UIPlayerInfoCellView::Awake() {
    engine::Object* root = GetObject();
    engine::Object* text = root ? root->FindChild("StateText") : nullptr;
    stateText = engine::Handle<engine::Text>(text ? text->GetComponent<engine::Text>() : nullptr);
    // Subscribed for the cell's life; a destroyed cell is skipped.
    UserInfoChanged().Subscribe(this, &UIPlayerInfoCellView::RefreshUserInfo);
}

void UIPlayerInfoCellView::InitData() {
    engine::Text* label = stateText.Get();
    if (!label) return;
    if (StoredText(ConstantUtils::SocialID).empty()) {
        label->SetResizeTextForBestFit(true);
        label->SetText(LocalText(kNoAccountTextId));
        return;
    }
    label->SetResizeTextForBestFit(false);
    label->SetText(FillPlaceholders(LocalText(kBoundTextId), {StoredText(ConstantUtils::SocialUserName)}));
}

void UIPlayerInfoCellView::RefreshUserInfo() {
    engine::Text* label = stateText.Get();
    if (!label) return;
    // Unlike InitData this checks no stored id: the event is taken to mean that an account is
    // bound. Best fit is turned off because the no-account text may have turned it on.
    label->SetResizeTextForBestFit(false);
    label->SetText(FillPlaceholders(LocalText(kBoundTextId), {Player::Instance().socialUserName}));
}
