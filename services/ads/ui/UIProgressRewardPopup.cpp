/*
 * Shows the gift popup for a paint-progress step and passes a click on its reward button to the
 * painting page. SetPopupUI parses the payload, writes the texts, scales the content in and locks
 * the camera; the buttons stay disabled until the scaling ends. Closing and destruction share a
 * flag that tells whether the camera still has to be unlocked. PaintRewardHost::Find, which picks
 * the painting page, is defined here as well.
 */
#include "services/ads/ui/UIProgressRewardPopup.h"

#include "services/ads/ui/PaintRewardHost.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/TextTable.h"
#include "ui/UIPage.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view kContent = "content";
constexpr std::string_view kRewardButton = "content/btnReward";
constexpr std::string_view kRewardLabel = "content/btnReward/Text";
constexpr std::string_view kDescribe = "content/textDescribe";
constexpr std::string_view kCloseButton = "content/btnClose";

}  // namespace

PaintRewardHost* PaintRewardHost::Find() {
    // The page that is showing; a hidden one may still be registered under its name.
    PaintRewardHost* registered = nullptr;
    // If neither page is active, the first registered one wins, so the bitmap page comes before
    // the vector page.
    for (std::string_view name : {kPageName, kVectorPageName}) {
        UIPage* page = UIPage::TryGetUIPage(name);
        // The cast gives null both for a page that is not registered and for one that does not
        // implement the interface.
        auto* host = dynamic_cast<PaintRewardHost*>(page);
        if (!host) continue;
        if (page->isActive()) return host;
        if (!registered) registered = host;
    }
    return registered;
}

void UIProgressRewardPopup::Awake() {
    const engine::Object& root = *GetObject();
    contentTfs = engine::Handle<engine::Object>(root.FindChild(kContent));
    btnReward = ui_view::Required<engine::Button>(root, kRewardButton, "UIProgressRewardPopup");
    textReward = ui_view::Required<engine::Text>(root, kRewardLabel, "UIProgressRewardPopup");
    textDescribe = ui_view::Required<engine::Text>(root, kDescribe, "UIProgressRewardPopup");
    btnClose = ui_view::Required<engine::Button>(root, kCloseButton, "UIProgressRewardPopup");
    // Listeners and the tween hold a handle instead of a raw this, so a call that comes after the
    // popup is gone does nothing.
    const engine::Handle<UIProgressRewardPopup> self(this);
    if (engine::Button* button = btnReward.Get())
        button->onClick.AddListener([self] {
            if (UIProgressRewardPopup* live = self.Get()) live->OnClickReward();
        });
    if (engine::Button* button = btnClose.Get())
        button->onClick.AddListener([self] {
            if (UIProgressRewardPopup* live = self.Get()) live->OnClickClose();
        });
}

// "0.25" gives 0.25, while "1", "-0.1", "0.5x" and an empty or absent payload give nullopt.
std::optional<float> UIProgressRewardPopup::ParseProgress(const PopUpTrigger& payload) {
    if (!payload || payload->empty()) return std::nullopt;
    const char* begin = payload->data();
    const char* end = begin + payload->size();
    float value = 0.0f;
    const auto [last, error] = std::from_chars(begin, end, value);
    // Comparing last with end rejects trailing characters. from_chars accepts "nan", and NaN would
    // pass the range test below because both its comparisons are false, so isfinite has to stop
    // it.
    if (error != std::errc() || last != end || !std::isfinite(value)) return std::nullopt;
    if (value < 0.0f || value >= 1.0f) return std::nullopt;
    return value;
}

std::string UIProgressRewardPopup::DescribeText(std::string_view format, float progressValue) {
    // The cast truncates: 0.25 shows as 25% and 0.999 as 99%, so a step below 1 does not round up
    // to 100%.
    const int percent = static_cast<int>(progressValue * 100.0f);
    const std::string value = std::to_string(percent) + "%";
    std::string text(format);
    // Only the first placeholder is replaced; a format without one gets the value appended after a
    // space.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    else
        text += " " + value;
    return text;
}

void UIProgressRewardPopup::SetPopupUI(const PopUpTrigger& popupInfoID) {
    const std::optional<float> parsed = ParseProgress(popupInfoID);
    // A bad payload returns before the camera is locked, so m_cameraLocked stays false and
    // destruction has nothing to undo.
    if (!parsed) {
        engine::Log::Warning("UIProgressRewardPopup: payload \"{}\" is no progress step",
                             popupInfoID.value_or("null"));
        return;
    }
    progress = *parsed;
    // Clicks are held off while the content grows from zero size; the tween's completion enables
    // both buttons. Without a content object there is no tween, so the else branch enables them at
    // once.
    SetButtonsEnabled(false);
    if (engine::Text* describe = textDescribe.Get())
        describe->SetText(DescribeText(TextTable::Get().GetStringById(kDescribeText), progress));
    if (engine::Text* label = textReward.Get()) label->SetText(TextTable::Get().GetStringById(kRewardText));
    if (engine::Object* content = contentTfs.Get()) {
        engine::Transform& transform = content->GetTransform();
        transform.SetLocalScale({0, 0, 0});
        const engine::Handle<UIProgressRewardPopup> self(this);
        engine::DoScale(transform, 1.0f, kScaleInSeconds).SetEase(engine::Ease::OutBack).OnComplete([self] {
            if (UIProgressRewardPopup* live = self.Get()) live->SetButtonsEnabled(true);
        });
    } else {
        SetButtonsEnabled(true);
    }
    CommonUtil::LockCamere();
    // Remembers the lock for OnDestroy, which covers a popup that goes away without a click on its
    // buttons.
    m_cameraLocked = true;
}

void UIProgressRewardPopup::OnDestroy() {
    if (m_cameraLocked) CommonUtil::UnlockCamera();
    m_cameraLocked = false;
}

void UIProgressRewardPopup::SetButtonsEnabled(bool enabled) {
    if (engine::Button* button = btnReward.Get()) button->SetInteractable(enabled);
    if (engine::Button* button = btnClose.Get()) button->SetInteractable(enabled);
}

void UIProgressRewardPopup::OnClickReward() {
    // The popup closes whether or not a painting page was found, so a missing page cannot keep it
    // open.
    if (PaintRewardHost* paint = PaintRewardHost::Find())
        paint->OnRewardProgress();
    else
        engine::Log::Warning("UIProgressRewardPopup: no painting page to play the gift video");
    OnClickClose();
}

void UIProgressRewardPopup::OnClickClose() {
    CloseCallback();
    CommonUtil::UnlockCamera();
    // Cleared so that OnDestroy does not unlock the camera a second time.
    m_cameraLocked = false;
}
