// The splash: its 1.8 s intro tells the login sequence when it is done; on the all-data event it
// opens the main menu once, decides the edition flag and leaves with its canvas 0.4 s later.

#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"

#include "ui/LocalLanguageManager.h"
#include "ui/UILoading.h"

#include "core/CatalogueSource.h"
#include "core/GameConfig.h"
#include "core/Login.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Settings.h"

#include <algorithm>

namespace ui_test {
namespace {

class SplashTest : public PageTest {
protected:
    // The order matters: the persistent folder points to the temporary one and the catalogue is
    // registered before Login and the splash are created, so neither starts on other data.
    void SetUp() override {
        PageTest::SetUp();
        engine::Settings::Instance().Set("folders.persistent", (data.Path() / "data").string());
        services.Provide<CatalogueSource>(catalogue);
        (void)UIRoot::Instance();
        RegisterLocalisationTypes();
        login = &world->CreateObject("Login").AddComponent<Login>();
        splash = &UILoading::Create(*world);
        Frames(1);
    }
    // Takes an absolute time on the world clock, not a duration; hence the sums with shownAt
    // below.
    void Until(double seconds) {
        while (Now() < seconds) Frames(1);
    }
    // Counts pages by name, so a main menu opened twice shows up as 2.
    [[nodiscard]] int MainMenusShown() const {
        const std::vector<UIPage*>& pages = UIPage::pageList();
        return static_cast<int>(std::count_if(
            pages.begin(), pages.end(), [](const UIPage* page) { return page->Name() == "UIMainMenu"; }));
    }

    test_support::TempFolder data;
    InMemoryCatalogue catalogue;
    Login* login = nullptr;
    UILoading* splash = nullptr;
};

TEST_F(SplashTest, TheIntroEndsAfterOnePointEightSeconds) {
    ASSERT_NE(world->FindObject("LoadCanvas"), nullptr);
    Until(1.75);
    EXPECT_FALSE(login->isLoadUIEnd);
    Until(1.85);
    EXPECT_TRUE(login->isLoadUIEnd);
}

TEST_F(SplashTest, TheHandOverOpensTheMainMenuOnceAndTheSplashGoesAfterFourTenths) {
    Until(2.0);
    const double shownAt = Now();
    Login::AllDataLoaded.Raise();
    // Raised twice before a frame runs, to show that a repeated event does not open a second menu.
    Login::AllDataLoaded.Raise();
    Frames(1);
    EXPECT_EQ(MainMenusShown(), 1);
    EXPECT_TRUE(login->isStart);
    EXPECT_EQ(PlayerPrefHelper::GetInstance().ALREADY_lOGIN(), 1);
    // The checks at 0.35 s and 0.45 s bracket the moment of removal, leaving room for frame
    // rounding.
    Until(shownAt + 0.35);
    EXPECT_NE(world->FindObject("LoadCanvas"), nullptr);
    Until(shownAt + 0.45);
    EXPECT_EQ(world->FindObject("LoadCanvas"), nullptr);
    EXPECT_EQ(MainMenusShown(), 1);
}

TEST_F(SplashTest, EntryThirtySevenMakesTheChineseEditionOnASimplifiedChineseDevice) {
    // Changed after SetUp has registered the catalogue, so the service has to read this same
    // object, not a snapshot.
    catalogue.globalConfig = {{"37", "1"}};
    struct Case {
        const char* language;
        bool edition;
    };
    for (const Case& c : {Case{"ChineseSimplified", true}, Case{"English", false}}) {
        SCOPED_TRACE(c.language);
        engine::Settings::Instance().Set("device.language", c.language);
        // Set to the opposite of the expected value first, so the test passes only if ShowMainMenu
        // writes the flag in both cases, false included.
        GameConfig::isCnVersion = !c.edition;
        splash->ShowMainMenu();
        EXPECT_EQ(GameConfig::isCnVersion, c.edition);
    }
}

}  // namespace
}  // namespace ui_test
