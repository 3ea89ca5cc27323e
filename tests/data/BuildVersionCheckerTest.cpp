// The update check over the global configuration: the dialog appears for a newer announced build
// only, in its forced form when entry 9 says so, and waits for the login to take the data.

#include "tests/ui/UiTestSupport.h"

#include "data/BuildVersionChecker.h"

#include "ui/Dialogs.h"

#include "core/CatalogueSource.h"
#include "core/Login.h"

namespace {

class BuildVersionCheckerTest : public ui_test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        services.Provide<CatalogueSource>(catalogue);
    }
    [[nodiscard]] static bool Shown(const engine::Handle<engine::Object>& button) {
        return button.Get() && button.Get()->ActiveSelf();
    }
    InMemoryCatalogue catalogue;
};

TEST_F(BuildVersionCheckerTest, TheDialogAppearsOnlyForANewerBuildWithBothEntriesAnnounced) {
    struct Case {
        std::vector<GlobalConfigVo> config;
        bool shown;
        bool forced;
    };
    const std::vector<Case> cases = {
        {{{"8", "201"}, {"9", "1"}}, false, false},
        {{{"8", "150"}, {"9", "0"}}, false, false},
        {{{"8", "202"}}, false, false},
        {{{"8", "x"}, {"9", "1"}}, false, false},
        {{{"8", "202"}, {"9", "1"}}, true, true},
        {{{"x", "1"}, {"9", "0"}, {"8", "305"}}, true, false},
    };
    for (const Case& c : cases) {
        engine::ResetProcessState();
        services.Provide<PopupQueue>(popups);
        BuildVersionChecker::SetCurrentBuildVersion(c.config);
        Frames(1);
        auto* dialog = UIPage::TryGetUIPage<UIVersionCheck>();
        ASSERT_EQ(dialog != nullptr, c.shown) << c.config.size();
        if (!dialog) continue;
        EXPECT_EQ(Shown(dialog->singleBtTransform), c.forced);
        EXPECT_EQ(Shown(dialog->noBtTransform), !c.forced);
    }
}

TEST_F(BuildVersionCheckerTest, TheComponentChecksOnceTheLoginHasTakenTheData) {
    engine::Object& loginObject = world->CreateObject("Login");
    Login& login = loginObject.AddComponent<Login>();
    // The splash waits for the data: the login's own frames would take it at once here.
    login.SetEnabled(false);
    login.isLoadUIEnd = true;
    catalogue.globalConfig = {{"8", "202"}, {"9", "0"}};
    world->CreateObject("BuildVersionChecker").AddComponent<BuildVersionChecker>();
    Frames(3);
    EXPECT_EQ(UIPage::TryGetUIPage<UIVersionCheck>(), nullptr) << "shown before the data was taken";
    login.isLoadUIEnd = false;
    Frames(3);
    EXPECT_EQ(UIPage::TryGetUIPage<UIVersionCheck>(), nullptr) << "shown before the login raised its event";
    Login::AllDataLoaded.Raise();
    Frames(2);
    EXPECT_NE(UIPage::TryGetUIPage<UIVersionCheck>(), nullptr);
}

TEST_F(BuildVersionCheckerTest, ACheckerMadeOnTheLoginsEventStillChecks) {
    Login& login = world->CreateObject("Login").AddComponent<Login>();
    login.SetEnabled(false);
    catalogue.globalConfig = {{"8", "202"}, {"9", "0"}};
    // The splash opens the main menu, which adds the checker to its view, while the event runs.
    Login::AllDataLoaded.Subscribe(
        this, [this] { world->CreateObject("BuildVersionChecker").AddComponent<BuildVersionChecker>(); });
    login.ShowMainMenuUI();
    Login::AllDataLoaded.Unsubscribe(this);
    Frames(3);
    EXPECT_NE(UIPage::TryGetUIPage<UIVersionCheck>(), nullptr);
}

TEST(BuildVersionRecord, ReadsBothMembersOrNothing) {
    const auto parsed =
        BuildVersionChecker::ParseBuildVersion(R"({"newestVersionCode": 205, "mustUpdate": 1})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->newestVersionCode, 205);
    EXPECT_EQ(parsed->mustUpdate, 1);
    EXPECT_FALSE(BuildVersionChecker::ParseBuildVersion("not json"));
}

}  // namespace
