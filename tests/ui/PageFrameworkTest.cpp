// The page framework end to end: registry, z-order list, back stack, page kind, the tab bar's
// close on every hide, the popup queue one frame after a show, and the back key.

#include "UiTestSupport.h"

#include "ui/Dialogs.h"
#include "ui/Launcher.h"

#include "core/ConstantUtils.h"

#include <algorithm>

namespace ui_test {
namespace {

// Stand-ins of the library's pages, with the kinds and paths of their catalogue rows.
class UITab final : public UIPage {
public:
    UITab() : UIPage("UITab") { uiPath.clear(); }
    void Hide() override {
        ++hides;
        UIPage::Hide();
    }
    int hides = 0;
};

class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") {}
    // Like the library's pages, the menu brings the tab bar back on every show.
    void Refresh() override {
        UIPage::Refresh();
        UIPage::ShowPage<UITab>();
        ++refreshes;
        dataWasEmpty = !data().has_value();
    }
    int refreshes = 0;
    bool dataWasEmpty = false;
};

class UIMyWork final : public UIPage {
public:
    // The real page is the library's; the main menu's stand-in template gives it a view.
    UIMyWork() : UIPage("UIMyWork") { uiPath = "UI/Prefabs/UIMainMenu"; }
};

class UISettings final : public UIPage {
public:
    UISettings() : UIPage("UISettings") { uiPath.clear(); }
};

std::vector<std::string> Names(const std::vector<UIPage*>& pages) {
    std::vector<std::string> names;
    for (const UIPage* page : pages) names.push_back(page->Name());
    return names;
}

using Names_ = std::vector<std::string>;

class PageFrameworkTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        world->CreateObject("Launcher").AddComponent<Launcher>();
    }
};

TEST_F(PageFrameworkTest, HideOtherPageOverTheMainMenuAndBack) {
    UIPage::ShowPage<UIMainMenu>();
    auto* menu = UIPage::TryGetUIPage<UIMainMenu>();
    auto* tab = UIPage::TryGetUIPage<UITab>();
    ASSERT_TRUE(menu && tab);
    ASSERT_TRUE(menu->viewObject);
    EXPECT_EQ(menu->viewObject.Get()->Parent(), UIRoot::Instance().normalRoot());
    EXPECT_EQ(Names(UIPage::pageList()), (Names_{"UIMainMenu"}));  // the tab bar never joins it
    EXPECT_EQ(Names(UIPage::currentPageNodes()), (Names_{"UIMainMenu"}));

    // The popup queue runs one frame after the show, not during it.
    Frames(1);
    const int evaluations = popups.evaluations;
    UIPage::ShowPage<UIMyWork>();
    EXPECT_EQ(popups.evaluations, evaluations);
    Frames(1);
    EXPECT_EQ(popups.evaluations, evaluations + 1);

    auto* work = UIPage::TryGetUIPage<UIMyWork>();
    EXPECT_EQ(Names(UIPage::currentPageNodes()), (Names_{"UIMainMenu", "UIMyWork"}));
    EXPECT_FALSE(menu->isActive());
    EXPECT_FALSE(menu->viewObject.Get()->ActiveSelf());
    EXPECT_EQ(Names(UIPage::pageList()), (Names_{"UIMyWork"}));
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIMyWork);
    EXPECT_EQ(tab->hides, 1);  // the main menu's hide asked the tab bar to close

    UIPage::ClosePage();
    EXPECT_EQ(Names(UIPage::currentPageNodes()), (Names_{"UIMainMenu"}));
    EXPECT_EQ(Names(UIPage::pageList()), (Names_{"UIMainMenu"}));
    EXPECT_TRUE(menu->isActive());
    EXPECT_FALSE(work->isActive());
    EXPECT_FALSE(work->viewObject.Get()->ActiveSelf());  // hidden, kept for re-use
    EXPECT_EQ(menu->refreshes, 2);
    EXPECT_TRUE(menu->dataWasEmpty);
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIMainMenu);
    EXPECT_EQ(tab->hides, 2);
    Frames(1);
    EXPECT_EQ(popups.evaluations, evaluations + 3);  // the menu and, from its refresh, the tab bar

    // Back on the main menu: the exit dialog over it, with text 3; the menu stays listed.
    PressBack();
    auto* exit = UIPage::TryGetUIPage<UIGameExit>();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(Names(UIPage::pageList()), (Names_{"UIMainMenu", "UIGameExit"}));
    EXPECT_EQ(exit->viewObject.Get()->Parent(), UIRoot::Instance().popupRoot());
    ASSERT_TRUE(exit->content);
    EXPECT_EQ(exit->content.Get()->GetText(), LocalText(ConstantUtils::exitGameStr));
    EXPECT_EQ(Names(UIPage::currentPageNodes()), (Names_{"UIMainMenu"}));
    // Back again closes the dialog like any other page: its view goes, the menu stays.
    PressBack();
    EXPECT_EQ(Names(UIPage::pageList()), (Names_{"UIMainMenu"}));
    EXPECT_FALSE(exit->viewObject);
    EXPECT_TRUE(menu->isActive());
}

TEST_F(PageFrameworkTest, ShowingAgainKeepsOneNodeAndTheRegisteredInstance) {
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UIMyWork>();
    UIPage* first = UIPage::TryGetUIPage("UIMainMenu");
    // A second instance under a registered name is dropped; the registered one is shown.
    UIPage::ShowPage("UIMainMenu", std::make_unique<UIMainMenu>(), nullptr, {}, false);
    EXPECT_EQ(UIPage::TryGetUIPage("UIMainMenu"), first);
    EXPECT_EQ(Names(UIPage::currentPageNodes()), (Names_{"UIMyWork", "UIMainMenu"}));
    EXPECT_FALSE(UIPage::TryGetUIPage("UIMyWork")->isActive());
    EXPECT_EQ(UIPage::pageList().front()->Name(), "UIMainMenu");

    // A popup or a fixed panel leaves the stack and the page kind alone, except the settings page,
    // whose name is a kind of its own.
    UIPage::ShowPage<UIToast>(5);
    EXPECT_EQ(Names(UIPage::currentPageNodes()), (Names_{"UIMyWork", "UIMainMenu"}));
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIMainMenu);
    EXPECT_TRUE(first->isActive());
    UIPage::ShowPage<UISettings>();
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UISettings);
    EXPECT_EQ(Names(UIPage::currentPageNodes()), (Names_{"UIMyWork", "UIMainMenu"}));
}

TEST_F(PageFrameworkTest, ClosingAGivenPage) {
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UIMyWork>();
    UIPage* menu = UIPage::TryGetUIPage("UIMainMenu");
    // Hidden below the top: closing it only takes it off the stack.
    UIPage::ClosePage(menu);
    EXPECT_EQ(Names(UIPage::currentPageNodes()), (Names_{"UIMyWork"}));
    EXPECT_FALSE(menu->isActive());
    // Fewer than two nodes: the plain close does nothing.
    UIPage::ClosePage();
    EXPECT_EQ(Names(UIPage::currentPageNodes()), (Names_{"UIMyWork"}));
    EXPECT_TRUE(UIPage::TryGetUIPage("UIMyWork")->isActive());
    // A name never shown is logged and ignored.
    UIPage::ClosePage(std::string_view("UINeverShown"));
    EXPECT_EQ(UIPage::TryGetUIPage("UINeverShown"), nullptr);
}

// The show order: Active, Refresh, the stack update, then the event, so a listener sees the page
// filled with its data and already in the lists.
TEST_F(PageFrameworkTest, TheShowEventFollowsRefreshAndTheStackUpdate) {
    struct Seen {
        std::string name;
        int refreshes;
        bool listed;
        bool active;
    };
    std::vector<Seen> seen;
    int key = 0;
    UIPage::showPageEvent().Subscribe(&key, [&seen](UIPage& page) {
        if (page.Name() == "UITab") return;  // shown from the menu's refresh
        auto* menu = dynamic_cast<UIMainMenu*>(&page);
        const auto& list = UIPage::pageList();
        seen.push_back({page.Name(), menu ? menu->refreshes : -1,
                        std::find(list.begin(), list.end(), &page) != list.end(), page.isActive()});
    });
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UIToast>(7);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "UIMainMenu");
    EXPECT_EQ(seen[0].refreshes, 1);
    EXPECT_TRUE(seen[0].listed);
    EXPECT_TRUE(seen[0].active);
    EXPECT_EQ(seen[1].name, "UIToast");
    EXPECT_TRUE(seen[1].listed);
}

TEST_F(PageFrameworkTest, ToastsLiveByTheirTextOnTheVirtualClock) {
    const struct {
        int textId;
        double seconds;
    } cases[] = {{183, 1.5}, {42, 0.6}};
    for (const auto& c : cases) {
        UIPage::ShowPage<UIToast>(c.textId);
        const double shown = Now();
        while (UIPage::TryGetUIPage("UIToast") && Now() - shown < 5.0) Frames(1);
        EXPECT_NEAR(Now() - shown, c.seconds, world->FramePeriod() + 1e-6) << "text " << c.textId;
        Frames(1);  // the freed page and its view go at the end of the frames after
    }
}

TEST_F(PageFrameworkTest, ASecondToastReusesThePageAndTheEarlierFadeClosesIt) {
    UIPage::ShowPage<UIToast>(42);
    UIToast* toast = UIPage::TryGetUIPage<UIToast>();
    const double shown = Now();
    Frames(3);
    UIPage::ShowPage<UIToast>(183);
    EXPECT_EQ(UIPage::TryGetUIPage<UIToast>(), toast);
    while (UIPage::TryGetUIPage("UIToast") && Now() - shown < 5.0) Frames(1);
    // The first fade (0.6 s) ends it; the second one's end finds nothing to close.
    EXPECT_NEAR(Now() - shown, 0.6, world->FramePeriod() + 1e-6);
    Frames(60);
    EXPECT_EQ(UIPage::TryGetUIPage("UIToast"), nullptr);
    UIPage::ShowPage<UIToast>(42);
    EXPECT_NE(UIPage::TryGetUIPage("UIToast"), nullptr);
}

TEST_F(PageFrameworkTest, BackKeyClosesOnlyAShownPopup) {
    UIPage::ShowPage<UIMainMenu>();
    popups.shown = "UIEmailPopup";
    PressBack();
    EXPECT_EQ(popups.backKeyCloses, 1);
    EXPECT_EQ(UIPage::TryGetUIPage("UIGameExit"), nullptr);
    EXPECT_EQ(Names(UIPage::pageList()), (Names_{"UIMainMenu"}));
}

TEST_F(PageFrameworkTest, TheExitDialogsNoRestoresTheKindFromTheStack) {
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UISettings>();
    ASSERT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UISettings);
    UIPage::ShowPage<UIGameExit>(ConstantUtils::exitGameStr);
    UIPage::TryGetUIPage<UIGameExit>()->OnNoBtClick();
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIMainMenu);
    EXPECT_FALSE(UIPage::TryGetUIPage("UIGameExit")->isActive());
}

TEST_F(PageFrameworkTest, TheVersionChecksNoLeavesNothingForTheBackKeyToTouch) {
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UIVersionCheck>(0);
    auto* check = UIPage::TryGetUIPage<UIVersionCheck>();
    engine::Handle<engine::Object> firstView = check->viewObject;
    check->OnNoBtClick();
    Frames(1);
    EXPECT_FALSE(firstView);
    EXPECT_EQ(Names(UIPage::pageList()), (Names_{"UIMainMenu"}));
    // The back key now reaches the main menu and opens the exit dialog.
    PressBack();
    EXPECT_NE(UIPage::TryGetUIPage("UIGameExit"), nullptr);
    // A later show builds a new view.
    UIPage::ShowPage<UIVersionCheck>(1);
    ASSERT_TRUE(check->viewObject);
    EXPECT_NE(check->viewObject, firstView);
}

TEST(PageCatalogue, EveryPageClassHasItsRow) {
    EXPECT_EQ(UIPageCatalogue().size(), 33u);
    int stacked = 0;
    for (const UIPageSpec& spec : UIPageCatalogue()) {
        if (spec.type == UIType::Normal && spec.mode == UIMode::HideOther) ++stacked;
        EXPECT_EQ(FindUIPageSpec(spec.name), &spec);
    }
    EXPECT_EQ(stacked, 11);
    const UIPageSpec* offer = FindUIPageSpec("UILoadingOffer");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->collider, UICollider::Normal);
    EXPECT_EQ(FindUIPageSpec("UIPaintingPanel")->uiPath, "Prefabs/UIPaintingPanel");
    EXPECT_EQ(UIToast().ToString(), ">Name:UIToast,ID:-1,Type:PopUp,ShowMode:DoNothing,Collider:None");
}

// A folder added later names its pages without a row in the framework's table.
TEST(PageCatalogue, ALaterFolderRegistersItsPagesOnceAndTheyBuildFromTheirRow) {
    constexpr UIPageSpec kLater{"UILaterFolderPage", UIType::Fixed, UIMode::DoNothing, UICollider::Normal,
                                "UI/Prefabs/UILaterFolderPage"};
    EXPECT_EQ(FindUIPageSpec(kLater.name), nullptr);
    EXPECT_TRUE(RegisterUIPageSpec(kLater));
    EXPECT_FALSE(RegisterUIPageSpec(kLater));
    EXPECT_FALSE(
        RegisterUIPageSpec({"UIToast", UIType::Normal, UIMode::HideOther, UICollider::None, "elsewhere"}));
    EXPECT_EQ(FindUIPageSpec("UIToast")->uiPath, "UI/Prefabs/UIToast");

    struct LaterPage final : UIPage {
        LaterPage() : UIPage("UILaterFolderPage") {}
    } page;
    EXPECT_EQ(page.type, UIType::Fixed);
    EXPECT_EQ(page.collider, UICollider::Normal);
    EXPECT_EQ(page.uiPath, "UI/Prefabs/UILaterFolderPage");
    EXPECT_EQ(UIPageCatalogue().size(), 33u);  // the table itself is unchanged
}

}  // namespace
}  // namespace ui_test
