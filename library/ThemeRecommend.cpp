/*
 * Recommends a running theme on the main menu's first refresh and shows it as a poster. Check
 * takes the first theme GetThemeData accepts and hands it to the popup manager as JSON text, which
 * ThemeRecommendPop parses back in SetPopupUI. The popup asks the activity centre for the theme's
 * activity itself, and that answer selects both the visible button and where a tap leads.
 */
#include "library/ThemeRecommend.h"

#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/RemoteTextures.h"
#include "library/ThemePages.h"

#include "activities/FlopActivity.h"

#include "services/analytics/TrackingManager.h"

#include "ui/ViewLookup.h"

#include "core/ActivityCardSource.h"
#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Ui.h"

#include <fmt/format.h>

namespace {

const engine::Setting<bool> kPosterAtStart{
    "library.themePosterAtStart", true,
    "the recommended theme's poster opens on the main menu's first refresh; false leaves it shut "
    "(for runs about other things)"};

engine::Handle<ThemeRecommendManager> g_instance;
// Drops the handle at the objects stage of a process reset, so Instance does not keep pointing at
// a manager from before it.
const bool g_reset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] { g_instance.Reset(); });

// Uses the local calendar day, zero padded, so month 3 and day 5 end in 03-05. The daily check
// compares these texts for equality and so turns over at local midnight.
std::string Today() {
    const engine::LocalDateTime day = engine::WallClock::ToLocal(engine::WallClock::UtcNowMilliseconds());
    return fmt::format("{:04}-{:02}-{:02}", day.year, day.month, day.day);
}

void ReportPop(BI_POP_ACTION action, const ThemePtr& theme) {
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportNumberPop(action, theme ? theme->Id() : std::string(), BI_POP_SCENE::Thme);
}

void ReportPosterPage(BI_PAGESHOW_ACTION action) {
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(action, "0", BI_PAGESHOW_SCENE::FlopActivityPoster, "");
}

}  // namespace

// ---- The manager ----

ThemeRecommendManager* ThemeRecommendManager::Instance() { return g_instance.Get(); }

void ThemeRecommendManager::Awake() {
    (void)g_reset;
    g_instance = engine::Handle<ThemeRecommendManager>(this);
    // The activity managers take up their current activities when the main menu's show is
    // announced, after its refresh: the check waits a frame for them.
    UIMainMenu::OnMainMenuFirstRefresh.Subscribe(this, [this] {
        // The setting is read at each announcement, not once when subscribing.
        if (kPosterAtStart.Get()) StartTask(CheckNextFrame());
    });
}

void ThemeRecommendManager::OnDestroy() {
    // The subscription holds a plain this pointer, so it must end before the manager is gone.
    UIMainMenu::OnMainMenuFirstRefresh.Unsubscribe(this);
    // Clears the handle only if it still names this manager; one destroyed late must not wipe out
    // its successor.
    if (g_instance.Get() == this) g_instance.Reset();
}

// List order is the priority: the first theme that is in its dates, open, and held by a flop or
// climb tower activity is returned. During the rookie period none passes, and without an activity
// centre there is no answer.
std::optional<std::pair<ThemePtr, VTLActivity>> ThemeRecommendManager::GetThemeData(
    const std::vector<ThemePtr>& themes) {
    const bool rookie = ActivityCardSource::Get().IsRookieDuration();
    const ActivityCenter* center = ActivityCenter::Instance();
    if (!center) return std::nullopt;
    for (const ThemePtr& theme : themes) {
        if (!CommonUtil::CheckInDate(theme->startDate.value_or(""), theme->endDate.value_or("")) ||
            !center->IsOpenTheme(theme->Id()))
            continue;
        const VTLActivity kind = center->GetCurrentActivity(theme->GetGid());
        if ((kind == VTLActivity::Flop || kind == VTLActivity::ClimbTower) && !rookie)
            return std::pair{theme, kind};
    }
    return std::nullopt;
}

void ThemeRecommendManager::Check() {
    const auto found = GetThemeData(ThemeConfig());
    // Only this one candidate is considered. If its activity turns out to be finished below,
    // nothing is pushed and later themes are not tried.
    if (!found) return;
    const auto& [theme, kind] = *found;
    _vtlActivity = kind;
    if (kind == VTLActivity::ClimbTower) {
        const auto tower = PictureAccess::Get().CurrentClimbTower();
        if (!tower || tower->isCompleted) return;
    }
    if (kind == VTLActivity::Flop) {
        FlopActivity* flop = FlopActivity::Instance();
        const std::optional<FlopProgress> progress =
            flop ? FlopActivity::GetFlopProgress(flop->GetCurrentActiveData()) : std::nullopt;
        // Missing progress, from no manager or no active data, is treated like having every chance
        // already: no poster.
        if (!progress || progress->isGetAllChance) return;
    }
    engine::Log::Info("[ThemeRecommend] theme {} recommended", theme->Id());
    if (PopUpManager* popups = PopUpManager::Instance())
        popups->PushPopUpData(PopUpType::ThemePoster, theme->ToJson().dump());
}

engine::Task<> ThemeRecommendManager::CheckNextFrame() {
    co_await engine::NextFrame();
    Check();
}

// Only compares and stores nothing, so it stays true all day until SaveDailyFirstShow is called.
// An empty stored value also counts as a first show.
bool ThemeRecommendManager::IsDailyFirstShow() {
    return PlayerPrefHelper::GetInstance().DailyFirstShowThemeRecommend() != Today();
}

void ThemeRecommendManager::SaveDailyFirstShow() {
    PlayerPrefHelper::GetInstance().SetDailyFirstShowThemeRecommend(Today());
}

// ---- The poster ----

void ThemeRecommendPop::Awake() {
    PopUpBase::Awake();
    engine::Object& root = *GetObject();
    // The click handlers hold a handle instead of this, so a click that arrives after the popup is
    // destroyed does nothing.
    const engine::Handle<ThemeRecommendPop> self(this);
    auto tryIt = [self] {
        if (ThemeRecommendPop* live = self.Get()) live->OnTryButtonClick();
    };
    // The whole poster image acts as a try button too, so a tap works even when none of the three
    // buttons is visible.
    for (const char* path : {"ShowImage", "ShowImage/Try/TryButton", "ShowImage/Try/TryButtonFlop",
                             "ShowImage/Try/TryButtonClimbTower"})
        ui_view::OnClick(root.FindChild(path), tryIt);
    ui_view::OnClick(root.FindChild("ShowImage/CloseButton"), [self] {
        if (ThemeRecommendPop* live = self.Get()) live->OnCloseButtonClick();
    });
}

void ThemeRecommendPop::SetPopupUI(const PopUpTrigger& popupInfoID) {
    // Parsing is told not to throw. Broken text gives a discarded value, which is no object, so it
    // ends in the same branch as a missing payload: logged, and the popup closes without being
    // filled.
    const nlohmann::json row = nlohmann::json::parse(popupInfoID.value_or(""), nullptr, false);
    if (!row.is_object()) {
        engine::Log::Error("[ThemeRecommendPop] the payload is no theme record: {}",
                           popupInfoID.value_or("null"));
        CloseCallback();
        return;
    }
    InitData(std::make_shared<const ThemeGeneralCellViewData>(ThemeGeneralCellViewData::FromJson(row)));
}

// Both Chinese variants share one suffix and every other language takes the English one: "Forest"
// becomes "Forest_Chinese" or "Forest_English". An empty name stays empty, so no suffix is ever
// loaded on its own.
std::string ThemeRecommendPop::GetNameByLanguage(std::string_view name) {
    if (name.empty()) return {};
    const engine::SystemLanguage language = engine::Device::Language();
    const bool chinese = language == engine::SystemLanguage::ChineseSimplified ||
                         language == engine::SystemLanguage::ChineseTraditional;
    return std::string(name) + (chinese ? "_Chinese" : "_English");
}

// The theme must not be null, as it is read without a check.
void ThemeRecommendPop::InitData(const ThemePtr& theme) {
    _themeData = theme;
    const ActivityCenter* center = ActivityCenter::Instance();
    _vtlActivity = center ? center->GetCurrentActivity(theme->GetGid()) : VTLActivity::None;
    engine::Object& root = *GetObject();
    if (auto* poster = root.FindChild<engine::UiImage>("ShowImage").Get()) {
        // Cleared first, so an earlier sprite is not seen while the remote picture loads.
        poster->SetSprite(nullptr);
        textureId = GetNameByLanguage(theme->recommedPicture.value_or(""));
        LoadRemoteTexture(*poster, textureId, false);
    }
    ReportPop(BI_POP_ACTION::Show, theme);
    auto show = [&root](const char* path, bool shown) {
        if (engine::Object* button = root.FindChild(path)) button->SetActive(shown);
    };
    // At most one button shows. An accumulation activity matches none of the three.
    show("ShowImage/Try/TryButton", _vtlActivity == VTLActivity::None);
    show("ShowImage/Try/TryButtonFlop", _vtlActivity == VTLActivity::Flop);
    show("ShowImage/Try/TryButtonClimbTower", _vtlActivity == VTLActivity::ClimbTower);
    if (_vtlActivity == VTLActivity::Flop) ReportPosterPage(BI_PAGESHOW_ACTION::Show);
}

void ThemeRecommendPop::OnTryButtonClick() {
    // Held: the jump destroys this popup.
    const ThemePtr theme = _themeData;
    const VTLActivity kind = _vtlActivity;
    // From here on only the two locals may be used, not members. Anything else needed after the
    // jump has to be copied above.
    JumpCallback();
    switch (kind) {
        case VTLActivity::ClimbTower:
            PictureAccess::Get().ActiveClimbTowerDetail(true);
            break;
        case VTLActivity::Flop:
            // No picture is named here, unlike the tap on a theme picture, which passes its card
            // id.
            FlopActivity::ActiveDetail(true, std::nullopt);
            break;
        // The popup still goes away through the jump, but no page is opened from here.
        case VTLActivity::Accumulation:
            break;
        case VTLActivity::None:
            OpenThemePage(theme, EThemeSourceType::MainMenuTry);
            break;
    }
    if (kind != VTLActivity::None) ReportPosterPage(BI_PAGESHOW_ACTION::Press);
    ReportPop(BI_POP_ACTION::PressAdBtn, theme);
}

void ThemeRecommendPop::OnCloseButtonClick() {
    // Copied because the report comes after CloseCallback, when members should no longer be read.
    const ThemePtr theme = _themeData;
    CloseCallback();
    ReportPop(BI_POP_ACTION::Close, theme);
}

void RegisterThemeRecommendTypes() {
    engine::TypeRegistry::Instance().Register<ThemeRecommendPop>("ThemeRecommendPop");
}
