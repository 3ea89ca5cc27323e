// The settings sheet and the rating prompt drawn headless from their templates on a phone screen.
// GAME_DOCS_SCREENSHOT_DIR=<folder> keeps the frames (docs/ui-pages is made this way).

#include "ui/LocalLanguageManager.h"
#include "ui/UIGrade.h"
#include "ui/UIPage.h"
#include "ui/UIRoot.h"
#include "ui/UISettings.h"

#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScreenshotRig.h"

#include <map>

namespace {

// Gives the sheet and the prompt a page to open over, as the pictures need no real menu.
class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") {}
};

class EnglishTexts final : public TextTable {
public:
    // The table is built once, on the first call. An id that is not listed gives an empty string,
    // so a template text without an entry here is drawn blank and does not fail the test.
    std::string GetStringById(int textId) override {
        static const std::map<int, std::string> texts = {{243, "Enjoying your colouring? Rate us!"},
                                                         {244, "Later"},
                                                         {520, "Settings"},
                                                         {521, "Smooth animation (60 fps)"},
                                                         {522, "Next colour when one is done"},
                                                         {523, "Zoom in automatically"},
                                                         {524, "Hide finished pictures"},
                                                         {525, "Terms of use"},
                                                         {526, "Privacy policy"},
                                                         {527, "Ad choices"},
                                                         {528, "Clear cache"}};
        auto it = texts.find(textId);
        return it == texts.end() ? std::string() : it->second;
    }
};

// A fixed id keeps the version line in the picture the same from run to run. The cache sources are
// left empty, which is enough because no test here taps the clear button.
struct SupportId final : SettingsSources {
    [[nodiscard]] std::string PlayerId() const override { return "1000042"; }
    [[nodiscard]] UIRoot::CacheSources CacheSources() const override { return {}; }
};

class SettingsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because it would otherwise undo the settings that follow. Folder
        // and screen density are in place before the rig opens the screen.
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", folder.Path().string());
        engine::Settings::Instance().Set("device.dpi", 440.0);
        // Open returns the reason it failed; an empty string means the screen is ready.
        const std::string failed = rig.Open(1080, 1920);
        ASSERT_TRUE(failed.empty()) << failed;
        RegisterLocalisationTypes();
        services.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        services.Provide<TextTable>(texts);
        services.Provide<SettingsSources>(ids);
        store = engine::PreferenceStore::Open(folder.Path() / "prefs.db");
        // Only the store is provided here. The tests reach their preferences through
        // PlayerPrefHelper::GetInstance() without the fixture making a helper.
        services.Provide<engine::PreferenceStore>(*store);
    }
    void TearDown() override {
        engine::ResetProcessState();
        // The services refer to the texts, the ids and the store held by this fixture, so they are
        // cleared while those members still exist. The rig closes last.
        services.Clear();
        rig.Close();
    }
    [[nodiscard]] static engine::Color32 PixelAt(const engine::Image& image, float x, float y) {
        return test_support::UiScreenshotRig::PixelAt(image, x, y);
    }
    [[nodiscard]] static engine::Vector2 CentreOnScreen(engine::Object& object) {
        return test_support::UiScreenshotRig::CentreOnScreen(object);
    }

    test_support::TempFolder folder;
    test_support::UiScreenshotRig rig;
    EnglishTexts texts;
    SupportId ids;
    std::unique_ptr<engine::PreferenceStore> store;
    engine::EngineServices services;
};

TEST_F(SettingsScreenshotTest, TheSheetShowsTheStoredSwitchesAndTheVersionLine) {
    // One switch on and one off, set before the sheet opens, so a single picture holds both
    // colours.
    PlayerPrefHelper::GetInstance().SetAutoChangePalette(1);
    PlayerPrefHelper::GetInstance().SetIsHideCompletedCard(0);
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UISettings>();
    // The picture is taken only after 40 frames, once the sheet has been running for a while.
    rig.Frames(40);
    UISettings* page = UIPage::TryGetUIPage<UISettings>();
    ASSERT_NE(page, nullptr);
    const engine::Image screen = rig.Shoot("settings-1080x1920.png");

    engine::Object* view = page->viewObject.Get();
    engine::Object* on = view->FindChild("ScrollView/Viewport/Content/autoNextColor/knobBg");
    engine::Object* off = view->FindChild("ScrollView/Viewport/Content/hideCompletedCard/knobBg");
    ASSERT_TRUE(on && off);
    // Beside the knob: the lilac of a switch that is on, the grey of one that is off.
    const engine::Vector2 onAt = CentreOnScreen(*on);
    // The knob of a switch that is on sits on the right, so the bare background is sampled 70
    // pixels left of the middle. For the switch that is off, the sample lies 70 pixels to the
    // right.
    const engine::Color32 lilac = PixelAt(screen, onAt.x - 70, onAt.y);
    EXPECT_NEAR(lilac.r, 187, 8);
    // Blue separates the two states clearly: 255 against 211, with a tolerance of 8 for drawing
    // differences.
    EXPECT_NEAR(lilac.b, 255, 8);
    const engine::Vector2 offAt = CentreOnScreen(*off);
    const engine::Color32 grey = PixelAt(screen, offAt.x + 70, offAt.y);
    EXPECT_NEAR(grey.r, 211, 8);
    EXPECT_NEAR(grey.b, 211, 8);
    // The two spaces are part of the check: they set the id apart from the version text before it.
    EXPECT_NE(page->versionLine().find("  1000042"), std::string::npos);
}

TEST_F(SettingsScreenshotTest, TheRatingPromptLightsTheTappedStars) {
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UIGrade>();
    rig.Frames(3);
    UIGrade* grade = UIPage::TryGetUIPage<UIGrade>();
    ASSERT_NE(grade, nullptr);
    // Set before the tap, because a rating above the threshold would try to open the store page.
    engine::Settings::Instance().Set("device.openUrls", false);
    grade->OnBtnStarClick(3);
    rig.Frames(2);
    (void)rig.Shoot("rating-prompt-1080x1920.png");
    // Three stars light images 0 to 2, so images 2 and 3 are the two sides of the border. The
    // colours are read from the components; the picture itself is not compared.
    EXPECT_EQ(grade->starsImgs[2]->GetColor(), UIGrade::lightColor);
    EXPECT_EQ(grade->starsImgs[3]->GetColor(), UIGrade::defaultColor);
}

}  // namespace
