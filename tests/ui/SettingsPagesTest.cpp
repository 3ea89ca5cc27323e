// The settings sheet, the rating prompt and the update dialog from their real templates: switches
// that reach the preference store and survive a new store over the same file, the frame-rate
// confirmation, the version line, the cache clearing's outcome, the star ratings.

#include "UiTestSupport.h"

#include "ui/Dialogs.h"
#include "ui/Launcher.h"
#include "ui/LocalLanguageManager.h"
#include "ui/UIGrade.h"
#include "ui/UISettings.h"

#include "core/CatalogueSource.h"
#include "core/ConstantUtils.h"
#include "core/GameConfig.h"
#include "core/PerformanceManager.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"

#include "engine/core/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

#include <set>

namespace ui_test {
namespace {

// A bare page for the sheet to open over, so a test can see the current page type go back to it
// when the sheet hides.
class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") {}
};

// Stands in for the player id and the download cache. An id listed in `stuck` ignores its removal,
// which is how a test makes clearing fail for some downloads. The functions handed out capture
// `this`, so they must not be called after the fixture is gone.
struct FakeSettingsSources final : SettingsSources {
    [[nodiscard]] std::string PlayerId() const override { return "player-42"; }
    [[nodiscard]] UIRoot::CacheSources CacheSources() const override {
        UIRoot::CacheSources sources;
        sources.completedIds = [this] { return completed; };
        sources.isVersionCached = [this](const std::string& id) { return cached->contains(id); };
        sources.removeCachedVersions = [this](const std::string& id) {
            if (!stuck.contains(id)) cached->erase(id);
        };
        return sources;
    }
    // The finished pictures are the same in each test; what can be cleared is decided by which of
    // them are also in `cached`.
    std::vector<std::string> completed{"a", "b"};
    std::shared_ptr<std::set<std::string>> cached = std::make_shared<std::set<std::string>>();
    std::set<std::string> stuck;
};

class SettingsPagesTest : public PageTest {
protected:
    // The temporary folder is set as the persistent folder before the store opens, so nothing a
    // test saves reaches a real profile.
    void SetUp() override {
        PageTest::SetUp();
        RegisterLocalisationTypes();
        engine::Settings::Instance().Set("folders.persistent", (folder.Path() / "data").string());
        OpenStore();
        services.Provide<SettingsSources>(sources);
        services.Provide<CatalogueSource>(catalogue);
    }
    void TearDown() override {
        PageTest::TearDown();
        // The helper was built over the record and the store, and the record over the store, so
        // they go in the reverse order of their making, after the pages.
        helper.reset();
        record.reset();
        store.reset();
    }
    // A new store over the same file, as the next start opens it.
    void OpenStore() {
        // The old objects are released before the file is opened again, so the new store can only
        // know what was written to the file. Values kept in memory by the old helper cannot hide a
        // missing save.
        helper.reset();
        record.reset();
        store.reset();
        store = engine::PreferenceStore::Open(folder.Path() / "prefs.db");
        // A failed assertion leaves only this function, not the test that called it.
        ASSERT_TRUE(store);
        record = std::make_unique<InMemoryPlayerRecord>(*store);
        helper = std::make_unique<PlayerPrefHelper>(*store, *record, prefSources);
        // Replace, not Provide: on a second call the services still hold the previous store and
        // helper.
        services.Replace<engine::PreferenceStore>(*store);
        services.Replace<PlayerPrefHelper>(*helper);
    }
    UISettings& OpenSettings() {
        UIPage::ShowPage<UISettings>();
        Frames(2);
        UISettings* page = UIPage::TryGetUIPage<UISettings>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    engine::Object& Knob(std::string_view row) {
        engine::Object* view = UIPage::TryGetUIPage<UISettings>()->viewObject.Get();
        engine::Object* knob =
            view->FindChild("ScrollView/Viewport/Content/" + std::string(row) + "/knobBg/knob");
        EXPECT_NE(knob, nullptr);
        return *knob;
    }
    bool KnobOn(std::string_view row) {
        // The knob sits right of its background's middle when the switch is on, so the sign of x
        // is the state the player sees, whatever the store says.
        return Knob(row).GetComponent<engine::RectTransform>()->AnchoredPosition().x > 0;
    }
    void Tap(std::string_view path) {
        engine::Object* view = UIPage::TryGetUIPage<UISettings>()->viewObject.Get();
        engine::Object* target = view->FindChild(path);
        ASSERT_NE(target, nullptr) << path;
        // Invokes the click handler directly. No pointer is involved, so these tests do not check
        // whether the button can be hit on screen.
        target->GetComponent<engine::Button>()->onClick.Invoke();
    }
    void TapSwitch(std::string_view row) {
        // The button sits on the knob's background, not on the knob that moves.
        Tap("ScrollView/Viewport/Content/" + std::string(row) + "/knobBg");
    }

    // Declared first and so destroyed last, after the store whose file lies in it.
    test_support::TempFolder folder;
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<InMemoryPlayerRecord> record;
    InMemoryPlayerPrefSources prefSources;
    std::unique_ptr<PlayerPrefHelper> helper;
    FakeSettingsSources sources;
    InMemoryCatalogue catalogue;
};

TEST_F(SettingsPagesTest, TheSwitchesSaveToTheStoreAndShowTheSameAfterARestart) {
    UIPage::ShowPage<UIMainMenu>();
    OpenSettings();
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UISettings);
    // The starting values are read, not assumed, so the test holds whatever the defaults are: it
    // only expects each value to flip.
    const bool autoNext = PlayerPrefHelper::GetInstance().AutoChangePalette();
    const bool autoScale = PlayerPrefHelper::GetInstance().AutoScale();
    const bool hide = PlayerPrefHelper::GetInstance().isHideCompletedCard();
    EXPECT_EQ(KnobOn("autoNextColor"), autoNext);
    TapSwitch("autoNextColor");
    TapSwitch("autoScale");
    TapSwitch("hideCompletedCard");
    EXPECT_EQ(KnobOn("autoNextColor"), !autoNext);
    EXPECT_EQ(KnobOn("hideCompletedCard"), !hide);

    UIPage::TryGetUIPage<UISettings>()->Hide();
    Frames(2);
    // Hiding the sheet removes it, so the OpenSettings below builds a new page that must take its
    // knobs from the reopened store.
    EXPECT_EQ(UIPage::TryGetUIPage<UISettings>(), nullptr);
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIMainMenu);

    OpenStore();
    EXPECT_EQ(PlayerPrefHelper::GetInstance().AutoChangePalette(), !autoNext);
    EXPECT_EQ(PlayerPrefHelper::GetInstance().AutoScale(), !autoScale);
    EXPECT_EQ(PlayerPrefHelper::GetInstance().isHideCompletedCard(), !hide);
    OpenSettings();
    EXPECT_EQ(KnobOn("autoNextColor"), !autoNext);
    EXPECT_EQ(KnobOn("autoScale"), !autoScale);
    EXPECT_EQ(KnobOn("hideCompletedCard"), !hide);
    // Twice restores the stored value.
    TapSwitch("autoNextColor");
    OpenStore();
    EXPECT_EQ(PlayerPrefHelper::GetInstance().AutoChangePalette(), autoNext);
}

// The row is called powerSaving, but its knob is on when the high frame rate is on. Turning it on
// goes through a confirmation, turning it off does not.
TEST_F(SettingsPagesTest, TheFrameRateSwitchAsksBeforeTurningOnAndTurnsOffAtOnce) {
    PerformanceManager::Instance().SetIsHighFpsLevel(false);
    OpenSettings();
    TapSwitch("powerSaving");
    Frames(1);
    auto* tip = UIPage::TryGetUIPage<UIPowersavingTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(PerformanceManager::Instance().IsHighFpsLevel());
    // While the question is open neither the setting nor the knob may have moved; the knob follows
    // the answer, not the tap.
    EXPECT_FALSE(KnobOn("powerSaving"));
    tip->OnNoBtClick();
    EXPECT_FALSE(PerformanceManager::Instance().IsHighFpsLevel());

    TapSwitch("powerSaving");
    Frames(1);
    UIPage::TryGetUIPage<UIPowersavingTip>()->OnYesBtClick();
    EXPECT_TRUE(PerformanceManager::Instance().IsHighFpsLevel());
    EXPECT_TRUE(KnobOn("powerSaving"));

    // No frame runs and no tip is answered here: the switch must be off as soon as the tap
    // returns.
    TapSwitch("powerSaving");
    EXPECT_FALSE(PerformanceManager::Instance().IsHighFpsLevel());
    EXPECT_FALSE(KnobOn("powerSaving"));
    OpenStore();
    EXPECT_FALSE(PerformanceManager::Instance().IsHighFpsLevel());
}

TEST_F(SettingsPagesTest, TheVersionLineEndsWithThePlayerIdAndNamesTheEnvironmentOutsideProduction) {
    UISettings& page = OpenSettings();
    // Two spaces stand before the player id. In the starting environment the tag is left out
    // entirely; after the change to Beta the line reads "-201 Beta tag  p", with the id still
    // last.
    const std::string expected = "v" + GameConfig::AppVersion() + "-201  player-42";
    EXPECT_EQ(page.versionLine(), expected);
    EXPECT_EQ(UISettings::VersionLine("tag", "p"), "v" + GameConfig::AppVersion() + "-201  p");
    GameConfig::Environment = ServerEnvironment::Beta;
    EXPECT_EQ(UISettings::VersionLine("tag", "p"), "v" + GameConfig::AppVersion() + "-201 Beta tag  p");
}

// A count is shown only when each cached download went: two cached give "239: 2", one gives "239:
// 1". With "b" stuck, "a" is still removed, but the toast is the failure text without a count.
TEST_F(SettingsPagesTest, ClearingTheCacheSaysHowManyDownloadsWentAndDoneOnlyWhenEveryOneDid) {
    struct Case {
        std::set<std::string> cached;
        std::set<std::string> stuck;
        int toast;
        std::string shown;
    };
    // Each text is its id and a place for a value.
    struct Texts final : TextTable {
        // Puts the id into the text and leaves {0} visible, so the shown string proves both which
        // text was chosen and whether a value was filled in.
        std::string GetStringById(int id) override { return std::to_string(id) + ": {0}"; }
    } texts;
    services.Provide<TextTable>(texts);
    for (const Case& c : {Case{{"a", "b"}, {}, UISettings::kClearedText, "239: 2"},
                          Case{{"a"}, {}, UISettings::kClearedText, "239: 1"},
                          Case{{}, {}, UISettings::kNothingToClearText, "1241: {0}"},
                          Case{{"a", "b"}, {"b"}, UISettings::kClearFailedText, "240: {0}"}}) {
        // Each case starts from a clean process, so the toast and overlay of the case before
        // cannot satisfy its checks. The folder setting and the store have to be set up again
        // after it.
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", (folder.Path() / "data").string());
        OpenStore();
        *sources.cached = c.cached;
        sources.stuck = c.stuck;
        OpenSettings();
        Tap("ScrollView/Viewport/Content/btnClearCache");
        Frames(1);
        // The overlay must be up one frame after the tap, and the clearing must be finished within
        // the six frames that follow.
        ASSERT_NE(UIPage::TryGetUIPage<UILoadingOffer>(), nullptr);
        Frames(6);
        // Exactly the stuck ids may remain: {"b"} in the last case, nothing in the others.
        EXPECT_EQ(*sources.cached, c.stuck);
        auto* toast = UIPage::TryGetUIPage<UIToast>();
        ASSERT_NE(toast, nullptr);
        // A toast with a value carries a Filled, one without carries the bare text id, so both
        // forms are accepted here. The text compared below tells them apart.
        if (const auto* filled = std::any_cast<UIToast::Filled>(&toast->data()))
            EXPECT_EQ(filled->textId, c.toast);
        else
            EXPECT_EQ(std::any_cast<int>(toast->data()), c.toast);
        engine::Object* content = toast->viewObject.Get()->FindChild("Bg/Content");
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->GetComponent<engine::Text>()->GetText(), c.shown);
        // The overlay may be gone or merely inactive, but it must not cover the toast.
        const UIPage* overlay = UIPage::TryGetUIPage<UILoadingOffer>();
        EXPECT_TRUE(!overlay || !overlay->isActive());
    }
}

TEST_F(SettingsPagesTest, ARatingEndsThePromptForGoodAndOnlyAboveTheThresholdOpensTheStore) {
    // Keeps the store page from really opening; the log line counted at the end shows that it was
    // asked for.
    engine::Settings::Instance().Set("device.openUrls", false);
    engine::ScopedLogCapture log;
    struct Case {
        std::vector<GlobalConfigVo> config;
        int stars;
    };
    // Config entry 28 sets the star threshold. Four stars do not exceed the starting threshold of
    // 4, three exceed the configured 2, and five exceed it too. The last case has no entry, and
    // the 2 stays in force.
    for (const Case& c : {Case{{}, 4}, Case{{{"28", "2"}}, 3}, Case{{}, 5}}) {
        catalogue.globalConfig = c.config;
        // Opens the prompt directly, not through TryAskAppReview, so the rating stored by one case
        // does not keep the next from showing it.
        UIPage::ShowPage<UIGrade>();
        Frames(1);
        UIGrade* grade = UIPage::TryGetUIPage<UIGrade>();
        ASSERT_NE(grade, nullptr);
        grade->OnBtnStarClick(c.stars);
        // Stars count from 1 and images from 0, so a tap on star 4 must light image 3.
        EXPECT_EQ(grade->starsImgs[static_cast<std::size_t>(c.stars - 1)]->GetColor(), UIGrade::lightColor);
        if (c.stars < 5) {
            EXPECT_EQ(grade->starsImgs[4]->GetColor(), UIGrade::defaultColor);
        }
        EXPECT_TRUE(PlayerPrefHelper::GetInstance().ASK_APP_REVIEW());
        EXPECT_EQ(PlayerPrefHelper::GetInstance().CurrentShowGradeIndex(), 100);
        // The prompt stays up for a moment with the stars lit and closes by itself within 90
        // frames.
        EXPECT_TRUE(grade->isActive());
        Frames(90);
        EXPECT_FALSE(grade->isActive());
    }
    EXPECT_EQ(ConstantUtils::starThreshold, 2);
    // The store page opened for the 3 over a threshold of 2 and the 5, not for the 4 over 4.
    int storeOpens = 0;
    for (const engine::LogLine& line : log.Lines())
        if (line.text.find("store details page") != std::string::npos) ++storeOpens;
    EXPECT_EQ(storeOpens, 2);
}

// "Later" on one prompt and the back key on the next: each moves the rule on.
TEST_F(SettingsPagesTest, LaterAndTheBackKeyOnTwoPromptsAdvanceTheRuleIndexByTwo) {
    // Rule "2,4,6": at index 1 the prompt is due from 4 finished pictures.
    catalogue.globalConfig = {{"27", "2,4,6"}};
    // The index counts from 0 in "2,4,6", so 1 selects the 4: three finished pictures open
    // nothing, the fourth makes the prompt due.
    PlayerPrefHelper::GetInstance().SetCurrentShowGradeIndex(1);
    for (int i = 0; i < 3; ++i) PlayerPrefHelper::GetInstance().AddCompleteTimes();
    UIGrade::TryAskAppReview();
    EXPECT_EQ(UIPage::TryGetUIPage<UIGrade>(), nullptr);
    PlayerPrefHelper::GetInstance().AddCompleteTimes();
    for (int i = 0; i < 2; ++i) {
        UIGrade::TryAskAppReview();
        Frames(1);
        UIGrade* grade = UIPage::TryGetUIPage<UIGrade>();
        ASSERT_TRUE(grade && grade->isActive()) << "prompt " << i;
        if (i == 0)
            grade->OnClose();
        else
            Launcher::RouteBackKey();
        EXPECT_FALSE(grade->isActive());
        // Brings the count to the 6 that the next rule entry asks for. After the second prompt it
        // is already 6 and nothing is added.
        while (PlayerPrefHelper::GetInstance().CompleteTimes() < 6)
            PlayerPrefHelper::GetInstance().AddCompleteTimes();
    }
    // Started at 1 and moved on once per dismissal, 1 to 2 to 3. Dismissing is not rating, so the
    // review flag below stays false.
    EXPECT_EQ(PlayerPrefHelper::GetInstance().CurrentShowGradeIndex(), 3);
    EXPECT_FALSE(PlayerPrefHelper::GetInstance().ASK_APP_REVIEW());
}

}  // namespace
}  // namespace ui_test
