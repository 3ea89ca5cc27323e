/*
 * Runs the settings sheet, from wiring its controls to saving what they change. Awake binds the
 * template's children and slides the sheet in, and Refresh then draws each switch from its stored
 * value. A switch click changes the store first and calls the matching Init method to redraw, so
 * the knob follows the store and keeps no state of its own. Turning on the high frame rate takes a
 * detour through UIPowersavingTip, which reports back through a static hook that Refresh sets and
 * the destructor clears. Clearing the cache runs as a task on UIRoot and ends in a toast.
 */
#include "ui/UISettings.h"

#include "ui/Dialogs.h"
#include "ui/LocalLanguageManager.h"
#include "ui/ViewLookup.h"

#include "core/ConstantUtils.h"
#include "core/Download.h"
#include "core/FileUtils.h"
#include "core/GameConfig.h"
#include "core/PerformanceManager.h"
#include "core/PlayerPrefHelper.h"
#include "core/ServiceLookup.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <memory>

namespace {

// These hooks are static and outlive any one page, so a process reset has to empty them or they
// would keep calling into objects of the previous run.
const bool g_eventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    UISettings::clearCachePressed.Clear();
    UISettings::refreshLists = {};
    UISettings::refreshMyWork = {};
});

constexpr float kEntranceSeconds = 0.35f;

// A missing child is logged and gives an empty handle, so the code using it must test Get() first.
engine::Handle<engine::Object> Child(engine::Object& view, std::string_view path) {
    engine::Object* child = view.FindChild(path);
    if (!child) engine::Log::Warning("[UI] UISettings: no \"{}\" in the template", path);
    return engine::Handle<engine::Object>(child);
}

void OnClick(const engine::Handle<engine::Object>& target, std::function<void()> click) {
    ui_view::OnClick(target.Get(), std::move(click));
}

}  // namespace

const SettingsSources& SettingsSources::Get() {
    return ServiceOrStandIn<SettingsSources, NoSettingsSources>();
}

UISettings::UISettings() : UIPage("UISettings") {}

// The hook captures this page, so it must not stay set once the page is gone.
UISettings::~UISettings() {
    if (UIPowersavingTip::certainPowerSaving) UIPowersavingTip::certainPowerSaving = nullptr;
}

// For the row "powerSaving" the knob is looked up at
// ScrollView/Viewport/Content/powerSaving/knobBg/knob. Only the knob's background takes the click,
// not the whole row.
void UISettings::Wire(Switch& widget, engine::Object& view, std::string_view row,
                      void (UISettings::*click)()) {
    const std::string base = "ScrollView/Viewport/Content/" + std::string(row);
    widget.row = Child(view, base);
    widget.background = Child(view, base + "/knobBg");
    widget.knob = Child(view, base + "/knobBg/knob");
    OnClick(widget.background, [this, click] { (this->*click)(); });
}

void UISettings::Awake(engine::Object& view) {
    UIPage::Awake(view);
    Wire(m_powerSaving, view, "powerSaving", &UISettings::OnPowerSavingClick);
    Wire(m_autoNextColor, view, "autoNextColor", &UISettings::OnAutoNextColorClick);
    Wire(m_autoScale, view, "autoScale", &UISettings::OnAutoScaleClick);
    Wire(m_hideCompletedCard, view, "hideCompletedCard", &UISettings::OnHideCompletedCardClick);
    const std::string content = "ScrollView/Viewport/Content/";
    OnClick(Child(view, content + "termBt"), [this] { OnTermClick(); });
    OnClick(Child(view, content + "privacyBt"), [this] { OnPrivacyClick(); });
    OnClick(Child(view, content + "adProvideBt"), [this] { OnAdProvideClick(); });
    OnClick(Child(view, content + "btnClearCache"), [this] { OnClearCacheClick(); });
    OnClick(Child(view, "btnClose"), [this] { Hide(); });
    // The version label and "Text" are looked up without a warning, unlike the children found
    // through Child.
    engine::Object* version = view.FindChild("version");
    m_versionText = engine::Handle<engine::Text>(version ? version->GetComponent<engine::Text>() : nullptr);
    m_cnVersionText = engine::Handle<engine::Object>(view.FindChild("Text"));
    m_buildNum = FileUtils::LoadTextAssetResource("build_tag").value_or("");

    const engine::SystemLanguage language = LocalLanguageManager::GetSysLanguage();
    if (engine::Object* cn = m_cnVersionText.Get())
        cn->SetActive(language == engine::SystemLanguage::ChineseSimplified);

    // Without an existing root the sheet takes the normal layout. A wide screen scales the list by
    // 1.4 and moves it down by 180.
    const UIRoot* root = UIRoot::Existing();
    const bool wide = root && root->WideScreen();
    if (engine::Object* scroll = view.FindChild("ScrollView")) {
        if (auto* rect = scroll->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(wide ? engine::Vector2{0, -180} : engine::Vector2{0, 0});
        scroll->GetTransform().SetLocalScale(wide ? engine::Vector3{1.4f, 1.4f, 1.0f}
                                                  : engine::Vector3{1, 1, 1});
    }

    // The sheet starts below the screen and slides in.
    auto* rect = view.GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->SetOffsetMax({0, -2600});
    rect->SetOffsetMin({0, -2608});
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    // With no tween manager nothing would ever move the sheet up, so it is put at its final place
    // at once.
    if (!tweens) {
        rect->SetOffsetMax({0, 0});
        rect->SetOffsetMin({0, 0});
        return;
    }
    // The page can be closed during the 0.35 seconds of the slide. The tween therefore holds a
    // handle and does nothing once the rect is gone.
    engine::Handle<engine::RectTransform> handle(rect);
    tweens
        ->To([handle] { return handle ? handle->OffsetMin().y : 0.0f; },
             [handle](float y) {
                 if (engine::RectTransform* live = handle.Get()) {
                     // The top offset starts 8 above the bottom one and the gap shrinks with y: at
                     // -2608 the top is -2600, at -1304 it is -1300, and at 0 both are 0, which
                     // fills the parent exactly.
                     live->SetOffsetMin({0, y});
                     live->SetOffsetMax({0, y + 8 * (y / -2608.0f)});
                 }
             },
             0.0f, kEntranceSeconds)
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(&view);
}

// With version 1.2.3, build 45 and player p7, production gives "v1.2.3-45  p7"; other environments
// put their name and the build tag before the two spaces. An empty player id leaves the line
// ending in those spaces.
std::string UISettings::VersionLine(const std::string& buildTag, const std::string& playerId) {
    std::string line =
        "v" + GameConfig::AppVersion() + "-" + std::to_string(GameConfig::CurrentBuildVersionCode);
    if (GameConfig::Environment != ServerEnvironment::Production) {
        line += " ";
        line += ServerEnvironmentName(GameConfig::Environment);
        line += " " + buildTag;
    }
    return line + "  " + playerId;
}

void UISettings::Refresh() {
    UIPage::Refresh();
    // Set before any tip can be opened from this page, since the tip's confirmation reaches
    // CertainPowerSaving only through this hook.
    UIPowersavingTip::certainPowerSaving = [this] { CertainPowerSaving(); };
    InitPowerSavingState();
    InitAutoNextColorState();
    InitAutoScaleState();
    InitHideCompletedCardState();
    // The line is kept in a member too, so versionLine() answers even when the template has no
    // version label.
    m_versionLine = VersionLine(m_buildNum, SettingsSources::Get().PlayerId());
    if (engine::Text* version = m_versionText.Get()) version->SetText(m_versionLine);
}

// Knob and background are handled separately, so a template lacking one of them still shows the
// state through the other.
void UISettings::Draw(const Switch& widget, bool on) {
    if (engine::Object* knob = widget.knob.Get())
        if (auto* rect = knob->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(on ? kKnobOn : kKnobOff);
    if (engine::Object* background = widget.background.Get())
        if (auto* image = background->GetComponent<engine::UiImage>())
            image->SetColor(on ? openColor : closeColor);
}

// The switch is lit when the high frame rate is on, despite the power-saving name. The value read
// is written back unchanged.
void UISettings::InitPowerSavingState() {
    PerformanceManager& performance = PerformanceManager::Instance();
    const bool on = performance.IsHighFpsLevel();
    Draw(m_powerSaving, on);
    performance.SetIsHighFpsLevel(on);
}

// The preference is read as a truth value and written back as plain 1 or 0; the two methods below
// do the same for theirs.
void UISettings::InitAutoNextColorState() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const bool on = prefs.AutoChangePalette();
    Draw(m_autoNextColor, on);
    prefs.SetAutoChangePalette(on ? 1 : 0);
}

void UISettings::InitAutoScaleState() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const bool on = prefs.AutoScale();
    Draw(m_autoScale, on);
    prefs.SetAutoScale(on ? 1 : 0);
}

void UISettings::InitHideCompletedCardState() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const bool on = prefs.isHideCompletedCard();
    Draw(m_hideCompletedCard, on);
    prefs.SetIsHideCompletedCard(on ? 1 : 0);
}

void UISettings::OnPowerSavingClick() {
    PerformanceManager& performance = PerformanceManager::Instance();
    // Only switching on asks first. The knob stays off until the tip is confirmed, while switching
    // off takes effect at once.
    if (!performance.IsHighFpsLevel()) {
        ShowPage<UIPowersavingTip>(kPowerSavingTipText);
        return;
    }
    performance.SetIsHighFpsLevel(false);
    InitPowerSavingState();
}

// Flips the current level instead of setting it to high. The tip is opened only while the level is
// low, so one confirmation turns it on and a second call would turn it off again.
void UISettings::CertainPowerSaving() {
    PerformanceManager& performance = PerformanceManager::Instance();
    performance.SetIsHighFpsLevel(!performance.IsHighFpsLevel());
    InitPowerSavingState();
}

void UISettings::OnAutoNextColorClick() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // Stored before the redraw, because InitAutoNextColorState reads the preference again to place
    // the knob.
    prefs.SetAutoChangePalette(prefs.AutoChangePalette() ? 0 : 1);
    InitAutoNextColorState();
}

void UISettings::OnAutoScaleClick() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetAutoScale(prefs.AutoScale() ? 0 : 1);
    InitAutoScaleState();
}

void UISettings::OnHideCompletedCardClick() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // The new value must be stored before refreshLists runs, so that lists reading the preference
    // while rebuilding see the new choice.
    prefs.SetIsHideCompletedCard(prefs.isHideCompletedCard() ? 0 : 1);
    InitHideCompletedCardState();
    // The lists behind the page drop or take back their finished pictures at once.
    if (refreshLists) refreshLists();
}

void UISettings::OnTermClick() { Ambermoss::Utils::Common::OpenUrl(ConstantUtils::termsURL()); }
void UISettings::OnPrivacyClick() { Ambermoss::Utils::Common::OpenUrl(ConstantUtils::privacyURL()); }
void UISettings::OnAdProvideClick() { Ambermoss::Utils::Common::OpenUrl(ConstantUtils::adChoiceURL()); }

// Shows the loading overlay, wraps the removal callback to keep count, and leaves the walk itself
// to UIRoot. The overlay comes down in the completion callback.
void UISettings::OnClearCacheClick() {
    ShowPage<UILoadingOffer>(kClearingText);
    clearCachePressed.Raise();
    UIRoot& root = UIRoot::Instance();
    UIRoot::CacheSources sources = SettingsSources::Get().CacheSources();
    // A removal that leaves its package cached makes the run a failure: "cleared" is said only
    // when every package the walk reached is gone.
    // The toast says how many downloads went, so a run that found nothing says so too.
    auto failed = std::make_shared<bool>(false);
    // Both results are shared pointers because the removal wrapper and the completion callback
    // write and read them after this function has returned. Neither captures the page, so it may
    // be closed meanwhile.
    auto removed = std::make_shared<int>(0);
    if (sources.removeCachedVersions) {
        // The wrapper copies the real removal function before taking its place; calling the member
        // from inside would recurse.
        sources.removeCachedVersions = [remove = sources.removeCachedVersions,
                                        cached = sources.isVersionCached, failed,
                                        removed](const std::string& package) {
            remove(package);
            // Without a way to ask whether a package is still cached, each removal counts as done.
            if (cached && cached(package)) {
                engine::Log::Error("clear cache: {} is still cached", package);
                *failed = true;
            } else {
                ++*removed;
            }
        };
    }
    (void)root.StartTask(root.ClearCache(std::move(sources), [failed, removed] {
        // The overlay is looked up by name at the end, since it may no longer be there.
        if (UIPage* overlay = TryGetUIPage("UILoadingOffer")) overlay->Hide();
        // One failure outweighs the count: four packages removed and one still cached shows the
        // failure text, while three removed and none left shows the cleared text with "3".
        if (*failed)
            ShowPage<UIToast>(kClearFailedText);
        else if (*removed == 0)
            ShowPage<UIToast>(kNothingToClearText);
        else
            ShowPage<UIToast>(UIToast::Filled{kClearedText, std::to_string(*removed)});
    }));
}

// The new toggle state is ignored; the lists are only asked to rebuild.
void UISettings::OnToggleClick(bool) {
    if (refreshLists) refreshLists();
}

void UISettings::RefreshList() {
    if (refreshMyWork) refreshMyWork();
    ClosePage(this);
    SetPageTypeToLastType();
}

// The page is destroyed, not kept hidden, so the next opening goes through Awake and the slide
// again.
void UISettings::Hide() {
    UIPage::Hide();
    DestroyPage();
    SetPageTypeToLastType();
    engine::Resources::TrimCache();
}
