// The bottom tab bar over the real library pages on a headless phone screen: the selected tab
// across a painting page and back, the 0.2 s click throttle, the achievement and New red dots, the
// token store button by configuration and page, and its fade while the main menu's category page
// flings. GAME_DOCS_SCREENSHOT_DIR=<folder> keeps the bar's frame there (docs/picture-library).

#include "LibraryFixture.h"

#include "tests/support/UiScreenshotRig.h"

#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/Module.h"
#include "library/ThemePages.h"
#include "library/ThumbnailPackages.h"
#include "library/UITabController.h"

#include "ui/Module.h"

#include "paint/canvas/ZipPicturePackages.h"

#include "rewards/UIGameStore.h"

#include "core/ConstantUtils.h"
#include "core/TextTable.h"

#include "data/GameDataManager.h"

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <map>

namespace librarytest {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The painting page on the back stack, without a view of its own (the painting folder builds it).
class UIPaint final : public UIPage {
public:
    UIPaint() : UIPage("UIPaint") { uiPath.clear(); }
};

// The placeholder's red dot (its own flag), with what the bar asks of the badge, the dot and the store.
class RecordingRewards final : public NoLibraryRewards {
public:
    void ShowRes(engine::Object& parent) override { badgeParent = &parent; }
    void HideRes() override { ++badgePutAway; }
    void CancelRedDot(std::string_view name) override {
        cancelled.emplace_back(name);
        NoLibraryRewards::CancelRedDot(name);
    }
    [[nodiscard]] bool HasFruitionGroupsToCheck() override { return groupsWaiting; }
    void ShowGameStore() override { ++storeOpened; }

    engine::Object* badgeParent = nullptr;
    int badgePutAway = 0;
    std::vector<std::string> cancelled;
    bool groupsWaiting = false;
    int storeOpened = 0;
};

class TabTexts final : public TextTable {
public:
    std::string GetStringById(int id) override {
        static const std::map<int, std::string> texts{{18, "New"},     {42, "Animals"}, {60, "Library"},
                                                      {61, "My Work"}, {86, "Themes"},  {174, "Awards"},
                                                      {270, "Store"}};
        const auto found = texts.find(id);
        return found == texts.end() ? std::string() : found->second;
    }
};

class TabBarTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        const std::string failed = rig.Open(kWidth, kHeight);
        ASSERT_TRUE(failed.empty()) << failed;
        UiModule().registerTypes();
        LibraryModule().registerTypes();
        owner.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        owner.Provide<TextTable>(texts);
        owner.Provide<LibraryRewards>(rewards);
        owner.Provide<PictureAccess>(access);
        auto& zips = owner.Create<ZipPicturePackages>(ZipPicturePackages::BuiltInRoot(), nullptr);
        owner.Provide<PicturePackages>(
            owner.Create<ThumbnailPackages>(ZipPicturePackages::BuiltInRoot(), zips));
        ConstantUtils::isShowNewPageFireBase = true;
        LibraryCatalogue();
        UIPage::showPageEvent().Subscribe(this, [this](UIPage& page) { ++shows[page.Name()]; });
    }
    void TearDown() override {
        engine::ResetProcessState();
        rig.Close();
        LibraryTest::TearDown();
    }

    // The built-in pictures lead a long New category (enough rows to fling), then a short one.
    static void LibraryCatalogue() {
        std::vector<CardPtr> cards;
        auto add = [&cards](const std::string& id, const std::string& category) {
            auto card = std::make_shared<CardVO>();
            card->id = id;
            card->categoryId = category;
            card->releaseDate = "01-01-26";
            card->isValid = "1";
            cards.push_back(std::move(card));
        };
        for (const char* id : {"apple", "autumn_tree", "balloons", "bicycle", "breakfast", "burger"})
            add(id, "1");
        for (int i = 0; i < 60; ++i) add("p" + std::to_string(i), "1");
        for (const char* id : {"cats", "caterpillar"}) add(id, "2");
        std::vector<CategoryPtr> categories;
        for (const auto& [id, name] : {std::pair{"1", "18"}, std::pair{"2", "42"}}) {
            auto category = std::make_shared<CategoryVO>();
            category->id = id;
            category->category = id == std::string("1") ? "New" : "Animal";
            category->index = id;
            category->name = name;
            categories.push_back(std::move(category));
        }
        GameDataManager::Instance().CardVOListToDict(std::move(cards));
        GameDataManager::Instance().SetCategoryConfig(std::move(categories));
    }
    static void StoreConfig(const std::string& value) {
        GameDataManager::Instance().SetGlobalConfig({{std::string(UITab::kGameStoreConfigId), value}});
    }

    void Frames(int count) { rig.Frames(count); }
    // A virtual-clock frame is 1/30 s.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 30.0f + 0.5f)); }

    UITab& ShowMainMenu() {
        UIPage::ShowPage<::UIMainMenu>();
        Frames(3);
        auto* tab = UIPage::TryGetUIPage<UITab>();
        EXPECT_NE(tab, nullptr);
        return *tab;
    }
    static void Click(const engine::Handle<engine::Object>& object) {
        ASSERT_TRUE(object);
        object.Get()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    static void ClickTab(const UITab& tab, const char* path) {
        engine::Object* button = tab.viewObject.Get()->FindChild(path);
        ASSERT_NE(button, nullptr) << path;
        Click(engine::Handle<engine::Object>(button));
    }
    static bool Shown(const engine::Handle<engine::Object>& object) {
        return object && object.Get()->ActiveInHierarchy();
    }
    // The tab's selected icon is up and its label has the selected colour (after the bounce).
    static bool LooksSelected(const UITab& tab, const char* path) {
        engine::Object* button = tab.viewObject.Get()->FindChild(path);
        if (!button) return false;
        const engine::Text* label = button->FindChild("Text")->GetComponent<engine::Text>();
        return button->FindChild("selected")->ActiveSelf() && !button->FindChild("default")->ActiveSelf() &&
               label->GetColor().r > 0.9f;
    }

    test_support::UiScreenshotRig rig;
    TabTexts texts;
    RecordingRewards rewards;
    OpenPictureAccess access;
    std::map<std::string, int> shows;
};

TEST_F(TabBarTest, APaintingPageKeepsTheLibraryTabAndBackRefreshesIt) {
    UITab& tab = ShowMainMenu();
    Seconds(0.3f);
    EXPECT_TRUE(LooksSelected(tab, "Bg/MainMenu"));
    EXPECT_FALSE(LooksSelected(tab, "Bg/MyWork"));

    UIPage::ShowPage<UIPaint>();
    Frames(2);
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIPaint);
    EXPECT_EQ(tab.curType, ETabType::MainMenu);
    EXPECT_FALSE(tab.isActive()) << "no library page is up under the painting page";

    const int menuShows = shows["UIMainMenu"], tabShows = shows["UITab"];
    UIPage::ClosePage();
    Seconds(0.3f);
    EXPECT_EQ(shows["UIMainMenu"], menuShows + 1);
    EXPECT_EQ(shows["UITab"], tabShows + 1);
    EXPECT_TRUE(tab.isActive());
    EXPECT_EQ(tab.curType, ETabType::MainMenu);
    EXPECT_TRUE(LooksSelected(tab, "Bg/MainMenu"));
}

TEST_F(TabBarTest, ClicksWithinTheThrottleAreDroppedAndAClickOnTheCurrentTabRestartsIt) {
    UITab& tab = ShowMainMenu();
    Seconds(0.3f);
    ClickTab(tab, "Bg/MyWork");
    Frames(1);
    ClickTab(tab, "Bg/MyWork");
    ClickTab(tab, "Bg/MainMenu");  // both inside 0.2 s of the accepted click
    EXPECT_EQ(shows["UIMyWork"], 1);
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIMyWork);
    EXPECT_EQ(tab.curType, ETabType::MyWork);

    Seconds(0.3f);
    ClickTab(tab, "Bg/MyWork");  // current: opens nothing, but the throttle starts again
    EXPECT_EQ(shows["UIMyWork"], 1);
    Seconds(0.1f);
    ClickTab(tab, "Bg/MainMenu");
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIMyWork);
    Seconds(0.15f);
    const int menuShows = shows["UIMainMenu"];
    ClickTab(tab, "Bg/MainMenu");
    EXPECT_EQ(shows["UIMainMenu"], menuShows + 1);
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIMainMenu);
    EXPECT_EQ(tab.curType, ETabType::MainMenu);
}

// Until the library's module sets its hook the Themes tab says so and keeps the library selected;
// the Awards tab opens the achievement page; with the hook set the Themes tab opens the theme list.
TEST_F(TabBarTest, TheThemeTabSaysComingSoonUntilHookedAndTheAwardsTabOpensTheAchievementPage) {
    engine::TypeRegistry::Instance().Register<TokenBar>("TokenBar");
    UITab& tab = ShowMainMenu();
    const int toasts = shows["UIToast"];
    Seconds(0.3f);
    ClickTab(tab, "Bg/Theme");
    Seconds(0.3f);
    EXPECT_EQ(shows["UIToast"], toasts + 1);
    EXPECT_EQ(tab.curType, ETabType::MainMenu);
    EXPECT_FALSE(LooksSelected(tab, "Bg/Theme"));
    EXPECT_TRUE(LooksSelected(tab, "Bg/MainMenu"));

    ClickTab(tab, "Bg/Achievement");
    Seconds(0.3f);
    EXPECT_EQ(tab.curType, ETabType::Achievement);
    EXPECT_TRUE(LooksSelected(tab, "Bg/Achievement"));
    EXPECT_FALSE(LooksSelected(tab, "Bg/MainMenu"));
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIAchievement);
    EXPECT_EQ(shows["UIAchievement"], 1);

    // The library's module answers the Themes tab with the theme list.
    UITab::showThemeList = &UITheme::Open;
    Seconds(0.3f);
    ClickTab(tab, "Bg/Theme");
    Seconds(0.3f);
    EXPECT_EQ(tab.curType, ETabType::Theme);
    EXPECT_TRUE(LooksSelected(tab, "Bg/Theme"));
    EXPECT_FALSE(LooksSelected(tab, "Bg/Achievement"));
    EXPECT_EQ(shows["UITheme"], 1);
    // The library tab is no longer current, so a click shows the main menu again.
    const int menuShows = shows["UIMainMenu"];
    ClickTab(tab, "Bg/MainMenu");
    Seconds(0.3f);
    EXPECT_EQ(shows["UIMainMenu"], menuShows + 1);
    EXPECT_TRUE(LooksSelected(tab, "Bg/MainMenu"));
}

TEST_F(TabBarTest, TheAchievementDotShowsForUnclaimedAchievementsOrAGroupWaitingForItsCheck) {
    struct Case {
        std::vector<std::string> game, theme;
        bool groupsWaiting;
        bool shown;
    };
    const Case cases[] = {
        {{}, {}, false, false},
        {{}, {}, true, true},
        {{"g1"}, {}, false, true},
        {{}, {"t1", "t2"}, false, true},
    };
    UITab& tab = ShowMainMenu();
    for (const Case& c : cases) {
        helper->SetCurrentCompletedGameFruitionIDs(c.game);
        helper->SetCurrentCompletedThemeFruitionIDs(c.theme);
        rewards.groupsWaiting = c.groupsWaiting;
        UIPage::ShowPage<UITab>();  // every show of a library page refreshes the bar
        EXPECT_EQ(Shown(tab.redDotObjFruition), c.shown)
            << c.game.size() << " game, " << c.theme.size() << " theme, waiting " << c.groupsWaiting;
    }
}

TEST_F(TabBarTest, TheNewDotGivesWayToTheCountdownBadgeAndAVisitClearsBoth) {
    struct Case {
        bool newPage, showFree, redDotWanted;
        bool dot, badgeParked;
    };
    const Case cases[] = {
        {true, false, true, true, true},    // the dot under the New tab; the badge's place offered
        {true, true, true, false, true},    // a free picture of today: its badge stands there instead
        {true, false, false, false, true},  // nothing new
        {false, true, true, true, false},   // without the New page the dot follows the manager alone
    };
    UITab& tab = ShowMainMenu();
    for (const Case& c : cases) {
        ConstantUtils::isShowNewPage = c.newPage;
        rewards.badgeParent = nullptr;
        rewards.redDotShowing = c.redDotWanted;
        access.SetShowFree(c.showFree);
        tab.RefreshNewRedDot();
        EXPECT_EQ(tab.redDotNew.Get()->ActiveSelf(), c.dot) << c.newPage << c.showFree << c.redDotWanted;
        EXPECT_EQ(rewards.badgeParent, c.badgeParked ? tab.resIconTsf.Get() : nullptr);
    }

    // A visit to the New page puts the badge away and cancels the New category's dot.
    ConstantUtils::isShowNewPage = true;
    access.SetShowFree(false);
    rewards.redDotShowing = true;
    tab.RefreshNewRedDot();
    ASSERT_TRUE(Shown(tab.redDotNew));
    // The category bar's own picks of the New category count elsewhere.
    rewards.badgePutAway = 0;
    rewards.cancelled.clear();
    Seconds(0.3f);
    ClickTab(tab, "Bg/New");
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UINew);
    EXPECT_EQ(rewards.badgePutAway, 1);
    EXPECT_EQ(rewards.cancelled, (std::vector<std::string>{"New"}));
    EXPECT_FALSE(Shown(tab.redDotNew));
}

TEST_F(TabBarTest, TheStoreButtonShowsOnTheMainMenuOnlyWhenConfigurationTurnsItOn) {
    for (const auto& [value, shown] : {std::pair{"", false}, std::pair{"0", false}, std::pair{"1", true}}) {
        if (*value) StoreConfig(value);
        UITab& tab = ShowMainMenu();
        EXPECT_EQ(Shown(tab.gameStoreButton), shown) << '"' << value << '"';
    }
    UITab& tab = *UIPage::TryGetUIPage<UITab>();
    EXPECT_EQ(tab.gameStoreText.Get()->GetText(), "Store");
    Click(tab.gameStoreButton);
    EXPECT_EQ(rewards.storeOpened, 1);

    Seconds(0.3f);
    ClickTab(tab, "Bg/MyWork");
    Frames(2);
    EXPECT_FALSE(Shown(tab.gameStoreButton)) << "another page, configuration \"31\" still \"1\"";
    Seconds(0.3f);
    ClickTab(tab, "Bg/MainMenu");
    Frames(2);
    EXPECT_TRUE(Shown(tab.gameStoreButton));
}

TEST_F(TabBarTest, AFastFlingFadesTheStoreButtonOutAndRestingAtTheTopFadesItBackIn) {
    StoreConfig("1");
    UITab& tab = ShowMainMenu();
    auto* fader = tab.viewObject.Get()->GetComponent<UITabController>();
    ASSERT_NE(fader, nullptr);
    engine::Scroller* list = UITabController::CurrentCategoryList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->ScrollSize(), 3000.0f);
    const engine::Graphic* store = tab.gameStoreButton.Get()->GetComponent<engine::UiImage>();
    const engine::Graphic* label = tab.gameStoreText.Get();
    Frames(10);
    EXPECT_FLOAT_EQ(store->Alpha(), 1.0f) << "a list at rest leaves the button as it is";

    // A fling: the scroll view carries the speed on, slowing down.
    list->SetScrollPosition(200.0f);
    list->GetScrollRect()->SetVelocity({0.0f, 3000.0f});
    Seconds(0.25f);
    EXPECT_GT(store->Alpha(), 0.1f);
    EXPECT_LT(store->Alpha(), 0.9f);
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(store->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(label->Alpha(), 0.0f);
    EXPECT_TRUE(fader->_isHide);
    EXPECT_FALSE(fader->_isPlaying);

    // Still moving but at the top: counts as resting.
    list->SetScrollPosition(0.0f);
    list->GetScrollRect()->SetVelocity({0.0f, -3000.0f});
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(store->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);
    EXPECT_TRUE(fader->_isShow);

    // A flick that stops at once: the fade out runs to its end, then the button comes back.
    list->SetScrollPosition(200.0f);
    list->GetScrollRect()->SetVelocity({0.0f, 3000.0f});
    Frames(2);
    list->GetScrollRect()->StopMovement();
    Seconds(0.5f);
    EXPECT_LT(store->Alpha(), 0.1f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(store->Alpha(), 1.0f);
}

TEST_F(TabBarTest, ScreenshotWithTheStoreButtonAndRedDots) {
    StoreConfig("1");
    helper->SetCurrentCompletedGameFruitionIDs({"g1"});
    UITab& tab = ShowMainMenu();
    // After the first build: the category bar's New tab, current then, has cancelled the dot.
    rewards.redDotShowing = true;
    tab.RefreshNewRedDot();
    Frames(40);  // the thumbnails load and fade in over 0.8 s
    ASSERT_TRUE(Shown(tab.gameStoreButton));
    ASSERT_TRUE(Shown(tab.redDotNew));
    ASSERT_TRUE(Shown(tab.redDotObjFruition));
    rig.Shoot("library-tab-bar-" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ".png");
}

}  // namespace
}  // namespace librarytest
