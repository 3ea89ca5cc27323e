/*
 * Shows a five-star rating prompt and stores its outcome in the player preferences.
 * TryAskAppReview decides whether to open it; a star tap colours the row, may open the store and
 * hides the page after a delay, while closing hides it at once and moves the stored rule index on
 * by one.
 */
#include "ui/UIGrade.h"

#include "ui/Dialogs.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/Download.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <charconv>
#include <string>

namespace {

using ui_view::OnClick;

// Entry 28 of the global configuration, when it is there and reads as an integer.
void ReadStarThreshold() {
    // The first entry with the id decides; without one, or with a bad value, the threshold keeps
    // what it held.
    for (const GlobalConfigVo& entry : CatalogueSource::Get().GlobalConfig()) {
        if (entry.id != std::to_string(UIGrade::kStarThresholdConfigId)) continue;
        int value = 0;
        const auto [end, error] =
            std::from_chars(entry.var.data(), entry.var.data() + entry.var.size(), value);
        // The whole string must be consumed, so "3" is taken but "3a" is refused, although
        // from_chars reads a 3 from it.
        if (error == std::errc{} && end == entry.var.data() + entry.var.size())
            ConstantUtils::starThreshold = value;
        else
            engine::Log::Warning("global configuration 28 = \"{}\" is not an integer", entry.var);
        return;
    }
}

}  // namespace

UIGrade::UIGrade() : UIPage("UIGrade") {}

void UIGrade::TryAskAppReview() {
    if (CommonUtil::DueAppReviewCount()) ShowPage<UIGrade>();
}

void UIGrade::Awake(engine::Object& view) {
    UIPage::Awake(view);
    textTitle = view.FindChild<engine::Text>("Content/title");
    btnCancel = engine::Handle<engine::Object>(view.FindChild("Content/btnCancel"));
    textLater = view.FindChild<engine::Text>("Content/btnCancel/Text");
    contentTf = engine::Handle<engine::Object>(view.FindChild("Content"));
    starsTf = engine::Handle<engine::Object>(view.FindChild("Content/stars"));
    // Cleared first so that a repeated Awake still leaves five handles, with star k at index k -
    // 1.
    starsImgs.clear();
    for (int k = 1; k <= 5; ++k) {
        const std::string path = "Content/stars/star" + std::to_string(k);
        starsImgs.push_back(view.FindChild<engine::UiImage>(path));
        OnClick(view.FindChild(path), [this, k] { OnBtnStarClick(k); });
    }
    OnClick(btnCancel.Get(), [this] { OnClose(); });
}

void UIGrade::Refresh() {
    UIPage::Refresh();
    if (engine::Text* title = textTitle.Get()) title->SetText(LocalText(kTitleText));
    if (engine::Text* later = textLater.Get()) later->SetText(LocalText(kLaterText));
}

void UIGrade::OnBtnStarClick(int starIndex) {
    m_starLevel = starIndex;
    for (int k = 1; k <= static_cast<int>(starsImgs.size()); ++k)
        if (engine::UiImage* star = starsImgs[static_cast<std::size_t>(k - 1)].Get())
            star->SetColor(k <= starIndex ? lightColor : defaultColor);
    ReadStarThreshold();
    // The comparison is strict: with a threshold of 3, four stars open the store and three do not.
    if (ConstantUtils::starThreshold < starIndex)
        Ambermoss::Utils::Common::OpenStore(GameConfig::Android_Package_Name());
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetASK_APP_REVIEW(1);
    prefs.SetCurrentShowGradeIndex(kAnsweredGradeIndex);
    // The page may be destroyed during the delay, so the task carries its name and serial instead
    // of this and looks the page up again.
    const std::string name = Name();
    const std::uint64_t serial = Serial();
    UIRoot::Instance().Invoke("UIGrade.Hide", kHideDelaySeconds, [name, serial] {
        if (IsLive(name, serial)) TryGetUIPage(name)->Hide();
    });
}

void UIGrade::OnClose() {
    Hide();
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetCurrentShowGradeIndex(prefs.CurrentShowGradeIndex() + 1);
}

void UIGrade::Hide() { UIPage::Hide(); }
