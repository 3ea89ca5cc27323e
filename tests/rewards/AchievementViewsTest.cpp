// The achievement views from their real templates on a headless phone screen, over the built-in
// achievement rows and pictures: the page with its tab strip, dots and held-back stage changes, the
// automatic popup and its fly-out to the tab bar, the reward picture page in its three forms, the
// reward popup and the share card. GAME_DOCS_SCREENSHOT_DIR=<folder> keeps the frames there (the
// docs/achievements screenshots are made this way).

#include "tests/rewards/RewardsFixture.h"
#include "tests/support/UiScreenshotRig.h"

#include "rewards/AchievementLibrary.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"
#include "rewards/GameFruitionCell.h"
#include "rewards/Module.h"
#include "rewards/ThemeFruitionCell.h"
#include "rewards/UIAchievement.h"
#include "rewards/UIFruitionPopup.h"
#include "rewards/UIFruitionRewardPopup.h"

#include "services/ads/AdManager.h"

#include "ui/InputHelpers.h"
#include "ui/LanguageTable.h"
#include "ui/Module.h"
#include "ui/PopUpManager.h"
#include "ui/UIRoot.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "core/ConstantUtils.h"
#include "core/TextTable.h"

#include "engine/io/Io.h"
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <map>

namespace {

// A portrait phone of 9:16. Checks on moving parts compare with positions and distances read from
// the views, so they don't rest on these numbers.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The built-in language table's English texts.
class EnglishTexts final : public TextTable {
public:
    // If the table can't be read the map stays empty and each lookup gives an empty string. The
    // failure then shows in a test that compares a text, such as the hint tip's "Animal Friend 1",
    // and not here.
    EnglishTexts() {
        auto bytes =
            engine::io::ReadBytes(engine::Resources::Root() / "Base/ExcelData/Language_languagetable.bytes");
        if (!bytes) return;
        for (const auto& bean : LocalModels::ReadLanguageTable(*bytes).beans)
            m_texts[bean.id] = bean.Text(LocalModels::LanguageColumn::english);
    }
    std::string GetStringById(int id) override {
        const auto found = m_texts.find(id);
        return found == m_texts.end() ? std::string() : found->second;
    }

private:
    std::map<int, std::string> m_texts;
};

// The library's tab bar as the achievement views see it: an achievement button near the bottom
// right corner, its dot, and the tab switches they ask for.
class TestTabBar final : public AchievementLibrary {
public:
    [[nodiscard]] engine::Object* FruitionButton() override { return button.Get(); }
    void SetFruitionRedDot(bool show) override { dot = show; }
    // Counts the calls and leaves the dot's state alone, so the popup test can tell a redraw from
    // a change.
    void RefreshFruitionRedDot() override { ++dotRedraws; }
    void ShowTabBar() override {}
    void CheckCurType(bool) override {}
    void OnFruitionClicked(int index) override { awardsClicks.push_back(index); }
    void OnClickMainMenu() override { ++mainMenuClicks; }
    void MoveToTargetType(int textId) override { categories.push_back(textId); }
    void ClosePictureSelection() override {}
    void CloseThemePage() override {}
    // A theme without an id is recorded as an empty string, so the call still shows in the list.
    void ShowThemePage(const nlohmann::json& theme) override { themes.push_back(theme.value("id", "")); }

    engine::Handle<engine::Object> button;
    std::vector<std::string> themes;
    bool dot = false;
    int dotRedraws = 0;
    int mainMenuClicks = 0;
    std::vector<int> awardsClicks;
    std::vector<int> categories;
};

// Opens the real pages and popups in the rig's world. Tests set saved progress through the helper,
// let the model rebuild its stages from it, then show a page and drive it with clicks and frames.
// The tab bar is the only side of the library that is replaced, and it records what the views ask
// of it.
class ViewsTest : public rewardstest::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // Open returns the reason for a failure as text; empty means the screen is up.
        const std::string failed = rig.Open(kWidth, kHeight);
        ASSERT_TRUE(failed.empty()) << failed;
        engine::Settings::Instance().Set("device.dpi", 220.0);
        UiModule().registerTypes();
        RewardsModule().registerTypes();
        owner.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        owner.Provide<TextTable>(texts);
        owner.Provide<engine::PreferenceStore>(*prefs);
        owner.Provide<AchievementLibrary>(tabBar);
        engine::World& world = *rig.world;
        account = &world.CreateObject("OfflineAccountManager").AddComponent<OfflineAccountManager>();
        popups = &world.CreateObject("PopUpManager").AddComponent<PopUpManager>();
        // The real manager stands behind the queue interface here, so what is queued opens as a
        // popup on the screen, and tests read the open one from PopUpUI().
        owner.Provide<PopupQueue>(*popups);
        popups->InitData();
        manager = &world.CreateObject("FruitionManager").AddComponent<FruitionManager>();
        model = &owner.Create<FruitionDataManager>();
        // The shipped catalogue and achievement rows, as a first start loads them.
        GameDataManager::Instance().LoadLocalAllData();
        // Builds the stages from the loaded rows and the saved progress. A test that changes
        // progress or adds a row afterwards has to call this again before it shows a page, or the
        // page works with the earlier stages.
        model->InitFruitionData();
        engine::Object& tab =
            engine::CreateUiObject(world, "AwardsTab", UIRoot::Instance().LayerRoot(UILayer::Fixed));
        engine::RectTransform& rect = engine::GetRectTransform(tab);
        // Anchored to the bottom right corner, then moved 150 left and 110 up. The automatic popup
        // needs this button as the place it flies to.
        rect.SetAnchorMin({1, 0});
        rect.SetAnchorMax({1, 0});
        rect.SetSizeDelta({200, 200});
        rect.SetAnchoredPosition({-150, 110});
        tabBar.button = engine::Handle<engine::Object>(&tab);
        // A process-wide switch, so it is set for each test. The video test turns it on after
        // this, before its page fills the cells.
        ConstantUtils::isRewardAchievementAds = 0;
    }
    void TearDown() override {
        engine::ResetProcessState();
        rig.Close();
        RewardsTest::TearDown();
    }

    void Frames(int count) { rig.Frames(count); }
    // The rig's frames count as 30 to the second, rounded to the nearest: 0.25 s is 7.5 and
    // becomes 8 frames, 0.3 s becomes 9.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 30.0f + 0.5f)); }
    engine::Image Shoot(const std::string& file) { return rig.Shoot(file); }
    // Invokes the handler directly, without a touch or a hit test, so it would also fire on a
    // hidden button. Tests that care about visibility check it separately. On a null object the
    // ASSERT leaves only this function, not the calling test.
    static void Click(engine::Object* object) {
        ASSERT_NE(object, nullptr);
        object->GetComponent<engine::Button>()->onClick.Invoke();
    }
    [[nodiscard]] FruitionDataPtr Stage(const std::string& id) const { return model->GetFruitionData(id); }
    // Some progress: painter 1 claimed and 2 under way, the first hint stage reached and unclaimed
    // (the hint stages take the hints used at every build), one picture of a theme.
    void SomeProgress() {
        // The stages of a group share one count, so all three get 3. That reaches the first
        // painter stage (target 1) and leaves the second at 3 of 5.
        helper->SetFruitionProgress("101", 3);
        helper->SetFruitionProgress("102", 3);
        helper->SetFruitionProgress("103", 3);
        helper->SetIsFruitionGetReward("101", 1);
        helper->SetFruitionProgress("201", 1);
        helper->SetTipUsedNumber(1);
        helper->SetFruitionProgress("2101", 1);
        // The list holds group ids for the game tab. Group 4 in it is what makes the page scroll
        // to the hint stages when it opens.
        helper->SetCurrentCompletedGameFruitionIDs({"4"});
        model->InitFruitionData();
    }
    // Index 0 asks for the game tab and 1 for the theme tab. The four frames let the page open and
    // its list fill before a test looks at cells.
    UIAchievement& ShowPage(int toggleIndex) {
        UIPage::ShowPage<UIAchievement>(
            UIPage::PageData(std::make_shared<AchievementData>(AchievementData{toggleIndex})));
        Frames(4);
        auto* page = UIPage::TryGetUIPage<UIAchievement>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Asks the whole hierarchy, so a part that is switched on under a hidden parent counts as
    // hidden. An empty handle counts as hidden too.
    [[nodiscard]] static bool Active(const engine::Handle<engine::Object>& object) {
        return object && object.Get()->ActiveInHierarchy();
    }
    template <typename T>
    [[nodiscard]] static bool Shown(const engine::Handle<T>& part) {
        // The same question for a component, put to the object that carries it.
        return part && part.Get()->GetObject()->ActiveInHierarchy();
    }
    // The live medal of a theme achievement on the theme page, or null.
    [[nodiscard]] static ThemeFruitionCell* Medal(UIAchievement& page, const std::string& id) {
        // Goes through the pager's lists, skips the game list, and looks at the two medals of each
        // live row. Only rows the scroller holds at the moment are found, so a medal scrolled out
        // of view gives null. A medal that is switched off is passed over even if its id matches.
        for (const engine::Handle<TypePageView>& handle : page.HorPage()->CellList()) {
            auto* list = dynamic_cast<AchievementListPage*>(handle.Get());
            if (!list || list->IsGamePage()) continue;
            for (const engine::Handle<engine::CellView>& cell : list->ListScroller()->ActiveCellViews())
                if (auto* row = dynamic_cast<ThemeFruition2*>(cell.Get()))
                    for (ThemeFruitionCell* medal : {row->themeFruition1.Get(), row->themeFruition2.Get()})
                        if (medal && medal->GetObject()->ActiveSelf() && medal->id == id) return medal;
        }
        return nullptr;
    }
    // A theme achievement of theme 102 with its own target, beside the shipped ones.
    static void AddThemeRow(const std::string& id, int target) {
        // Goes into the process-wide catalogue and takes effect at the next InitFruitionData. The
        // shipped theme stages take the theme's size as target; a target of its own lets a test
        // hit exact fractions, such as 1 of 2 for one half.
        GameDataManager::Instance().FruitionConfig.push_back({{"id", id},
                                                              {"largeType", "2"},
                                                              {"ord", id},
                                                              {"isValid", "1"},
                                                              {"type", "1"},
                                                              {"value1", "102"},
                                                              {"tgNumber", std::to_string(target)},
                                                              {"name", "422"},
                                                              {"describe", "431"},
                                                              {"madelIconRemote", "medal_theme_102"},
                                                              {"rewardType", "0"}});
    }

    test_support::UiScreenshotRig rig;
    EnglishTexts texts;
    TestTabBar tabBar;
    // The pointers from here on are set by SetUp. They refer to components of the rig's world and,
    // for the model, to an object the base fixture's owner holds; none is deleted here.
    OfflineAccountManager* account = nullptr;
    PopUpManager* popups = nullptr;
    FruitionManager* manager = nullptr;
    FruitionDataManager* model = nullptr;
};

TEST_F(ViewsTest, ThePageOpensOnTheAskedTabAndItsTabsSwitchPages) {
    SomeProgress();
    UIAchievement& page = ShowPage(1);
    HorPageController* pager = page.HorPage();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->curIndex, 1);
    EXPECT_EQ(page.Toggle()._lastIndex, 1);
    EXPECT_EQ(page.Toggle().curFruitionType, UIAchievementType::ThemeAchievement);
    // The data is shared with the page, so the test sees the page write -1 back after using the
    // index. A later show with the same data therefore doesn't force the tab again.
    const auto data = std::any_cast<std::shared_ptr<AchievementData>>(page.data());
    EXPECT_EQ(data->toggleIndex, -1) << "read once";
    Seconds(0.5f);
    Shoot("achievement-page-themes.png");

    int clicks = 0;
    // The handler captures a local by reference and is registered under this fixture's address,
    // which is why it is unsubscribed at the end of the test.
    page.Toggle().OnButtonClickEvent.Subscribe(this, [&](int) { ++clicks; });
    Click(page.Toggle().btnThemeFruition.Get());
    EXPECT_EQ(clicks, 0) << "the selected tab does nothing";
    Click(page.Toggle().btnGameFruition.Get());
    EXPECT_EQ(clicks, 1);
    // The click is counted at once, but the pager and the indicator slide, so the new index is
    // checked only after they have had time to arrive.
    Seconds(0.6f);
    EXPECT_EQ(pager->curIndex, 0);
    EXPECT_EQ(page.Toggle().curFruitionType, UIAchievementType::GameAchievement);
    Seconds(2.0f);
    Shoot("achievement-page-goals.png");

    // One game cell per group, by ord; the list scrolled to the newly reached group (4).
    auto* list = dynamic_cast<AchievementListPage*>(pager->CurType());
    ASSERT_NE(list, nullptr);
    // A group has one entry however many stages it has. Entry 0 is stage 102 because the claimed
    // 101 has given up its place.
    ASSERT_EQ(list->Entries().size(), 7U) << "six groups and the first picture's own";
    GameFruitionCellNew* hints = page.GetGameCell(4);
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->curCelldata()->thisData->idText(), "401") << "the reached, unclaimed hint stage";
    EXPECT_TRUE(hints->curCelldata()->objBtnReward.Get()->ActiveSelf());
    EXPECT_EQ(list->Entries()[0]->idText(), "102") << "painter 1 is claimed";
    page.Toggle().OnButtonClickEvent.Unsubscribe(this);
}

TEST_F(ViewsTest, TheIndicatorsMoveKeepsTouchesOffOnlyWhileItRuns) {
    UIAchievement& page = ShowPage(0);
    auto* raycaster = UIRoot::Instance().LayerRoot(UILayer::Normal)->GetComponent<engine::GraphicRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    // The slide lasts 0.2 s, or 6 frames. The raycaster of the whole layer goes off within the
    // call, before a frame has passed, and the 9 frames below are enough to see it come back.
    page.Toggle().ToggleMoveTo(1, 0.2f);
    EXPECT_FALSE(raycaster->Enabled()) << "no touches while the indicator slides";
    Seconds(0.3f);
    EXPECT_TRUE(raycaster->Enabled());
    // Cut short by the page going away: the touches come back all the same.
    page.Toggle().ToggleMoveTo(0, 0.2f);
    EXPECT_FALSE(raycaster->Enabled());
    // No frame passes between the start of the slide and this call, so it is hiding the page that
    // must switch the raycaster on again, not the slide's end.
    page.Hide();
    EXPECT_TRUE(raycaster->Enabled());
}

TEST_F(ViewsTest, TheTabDotsFollowTheRedDotListsAndAWaitingGroupKeepsTheGameDot) {
    // Set before the page opens and with no completed group in the lists, so the waiting group
    // alone has to light the game dot.
    FruitionManager::SetNeedCheckFruitionGroupIDs({2});
    UIAchievement& page = ShowPage(0);
    EXPECT_TRUE(Active(page.Toggle().redDotObjGameFruition));
    EXPECT_FALSE(Active(page.Toggle().redDotObjThemeFruition));
    // The argument picks the tab, 1 for the game tab and 2 for the theme tab. The call works the
    // dots out again from the saved lists, which is why each change of the lists below is followed
    // by one.
    FruitionManager::CancelRedDot(1);
    EXPECT_TRUE(Active(page.Toggle().redDotObjGameFruition)) << "a group waiting for its check";
    EXPECT_TRUE(tabBar.dot);
    FruitionManager::SetNeedCheckFruitionGroupIDs({});
    FruitionManager::CancelRedDot(1);
    EXPECT_FALSE(Active(page.Toggle().redDotObjGameFruition));
    EXPECT_FALSE(tabBar.dot);
    helper->SetCurrentCompletedThemeFruitionIDs({"2101"});
    FruitionManager::CancelRedDot(2);
    EXPECT_TRUE(Active(page.Toggle().redDotObjThemeFruition));
    EXPECT_TRUE(tabBar.dot) << "the tab bar's dot shows the theme tab's";
}

TEST_F(ViewsTest, AHeldBackStageChangeIsPlayedForItsGroupWhenTheGameTabIsShown) {
    SomeProgress();
    UIAchievement& page = ShowPage(0);
    Frames(2);
    // Held back while the player was sent to the theme page: named by its group id (4), which is
    // no achievement's id.
    ASSERT_EQ(model->GetFruitionData("4"), nullptr);
    model->AddGroupIDToCantUpdateDatas(4);
    // With 401 claimed the group's next stage is 402, but the cell was filled before this and
    // still shows 401.
    helper->SetIsFruitionGetReward("401", 1);
    manager->SetIsJumpToThemeFruition(true);
    // Duration 0 switches without a slide. Going to the theme tab and back makes the game tab be
    // shown again, and that is when the held-back change is applied. No frame passes before the
    // checks, so the refill belongs to the switch itself, which also clears the jump flag.
    page.Toggle().ToggleMoveTo(1, 0.0f);
    page.Toggle().ToggleMoveTo(0, 0.0f);
    EXPECT_FALSE(manager->isJumpToThemeFruition());
    GameFruitionCellNew* cell = page.GetGameCell(4);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->curCelldata()->thisData->idText(), "402") << "the group's cell was refilled";
}

TEST_F(ViewsTest, AnAutomaticPopupShowsItsStageAndFliesIntoTheAwardsTabBeforeTheNextOne) {
    SomeProgress();
    ShowPage(0);
    Seconds(0.5f);
    // The popup goes straight into the queue here, past PopupFruitions, which is the step that
    // normally marks a stage as automatic. Without this mark the test would not exercise the
    // automatic form.
    Stage("401")->popupType = FruitionPopupType::Auto;
    popups->PushPopUpData(PopUpType::Achievement, "401");
    // A second entry is queued so the test can see when the queue moves on; the popup on screen
    // has to finish its flight first.
    popups->PushPopUpData(PopUpType::Achievement, "2101");
    Frames(3);
    auto* popup = dynamic_cast<UIFruitionPopup*>(popups->PopUpUI());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->fruitionData()->idText(), "401");
    engine::Object& view = *popup->GetObject();
    EXPECT_TRUE(view.FindChild("RewardArea/imgLine")->ActiveSelf())
        << "a stage with a next one lists rewards";
    // The achievement page is already open underneath, so there is nowhere for the button to lead.
    EXPECT_FALSE(view.FindChild("contentObj/btnLookTo")->ActiveSelf()) << "no look button on the page";
    auto* list = view.FindChild("RewardArea/frController")->GetComponent<FruitionRewardController>();
    ASSERT_EQ(list->dataGroups().size(), 2U) << "a reached stage lists the later stages";
    EXPECT_EQ(list->dataGroups()[0]->idText(), "402");
    Seconds(0.5f);
    Shoot("popup-automatic.png");

    // Taken before closing, so the check below counts only the redraw that belongs to the pulse.
    const int redraws = tabBar.dotRedraws;
    // Closing starts the flight and does not free the queue. After 1.0 s the same popup is still
    // current, and after 1.7 s in all the second one has opened, so the whole sequence ends
    // somewhere between the two.
    popup->OnClose();
    Seconds(1.0f);
    EXPECT_EQ(popups->PopUpUI(), popup) << "still flying and pulsing";
    EXPECT_EQ(tabBar.dotRedraws, redraws + 1) << "the dot is redrawn between the pulse's grow and shrink";
    Seconds(0.7f);
    auto* next = dynamic_cast<UIFruitionPopup*>(popups->PopUpUI());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->fruitionData()->idText(), "2101") << "the next popup only after the pulse";
    EXPECT_FALSE(next->GetObject()->FindChild("RewardArea/imgLine")->ActiveSelf()) << "a theme lists none";
    EXPECT_TRUE(next->GetObject()->FindChild("contentObj/imgIcon/imgIconMask")->ActiveSelf());
}

TEST_F(ViewsTest, TheRewardPicturePageShowsItsThreeForms) {
    SomeProgress();
    ShowPage(0);
    auto show = [&](GameFruitionRewardPopupType form, const std::string& stage) -> UIFruitionReward& {
        // The page takes its form from the manager when it opens, so this has to come before
        // ShowPage. Opening again reuses the same page object: the reference taken from the first
        // call stays good for the later forms.
        manager->rewardPopupType = form;
        UIPage::ShowPage<UIFruitionReward>(UIPage::PageData(Stage(stage)));
        Seconds(0.6f);
        auto* page = UIPage::TryGetUIPage<UIFruitionReward>();
        EXPECT_NE(page, nullptr);
        return *page;
    };
    // Looks at the hierarchy, so a button inside the large form counts as hidden while the small
    // form is shown, whatever its own switch says.
    auto visible = [](UIFruitionReward& page, const char* path) {
        return page.viewObject.Get()->FindChild(path)->ActiveInHierarchy();
    };
    // Preview, from a cell's reward of a stage under way (painter 2 gives a square picture).
    UIFruitionReward& page = show(GameFruitionRewardPopupType::preview, "102");
    EXPECT_TRUE(page.isSmall());
    EXPECT_TRUE(visible(page, "Content/SmallTf/textAcheName"));
    EXPECT_TRUE(visible(page, "Content/SmallTf/textDescribe"));
    // Stage 102 stands at 3 of 5, so there is nothing to claim yet.
    EXPECT_FALSE(visible(page, "Content/SmallTf/btnReward"));
    EXPECT_FALSE(visible(page, "Content/SmallTf/BtnGo"));
    Shoot("reward-page-preview.png");
    page.OnClose();
    // Obtained: the look button to the library, no name or description.
    show(GameFruitionRewardPopupType::obtain, "102");
    EXPECT_TRUE(visible(page, "Content/SmallTf/BtnGo"));
    EXPECT_FALSE(visible(page, "Content/SmallTf/textAcheName"));
    Shoot("reward-page-obtain.png");
    // The look button is used to leave this form, and the tab bar's count shows that it led to the
    // main menu.
    Click(page.viewObject.Get()->FindChild("Content/SmallTf/BtnGo"));
    EXPECT_EQ(tabBar.mainMenuClicks, 1);
    // Look, at a portrait picture (animal friend 3): the large form with name and description.
    show(GameFruitionRewardPopupType::Look, "203");
    EXPECT_FALSE(page.isSmall());
    EXPECT_TRUE(visible(page, "Content/LargeTf/textAcheName"));
    EXPECT_FALSE(visible(page, "Content/LargeTf/BtnGo"));
    Shoot("reward-page-look.png");
    page.OnClose();
}

TEST_F(ViewsTest, AComingHintRewardShowsItsTipWithTheStageAndTheHints) {
    SomeProgress();
    // No newly reached group, so the list stays at its top where the animal friend's row is.
    helper->SetCurrentCompletedGameFruitionIDs({});
    // The page reads the newly reached groups while it opens, so the emptied list and the rebuild
    // both come before ShowPage.
    model->InitFruitionData();
    UIAchievement& page = ShowPage(0);
    Seconds(1.0f);
    // Animal friend 1 is under way (1 of 3): its reward, two hints, opens the tip.
    GameFruitionCellNew* animals = page.GetGameCell(2);
    ASSERT_NE(animals, nullptr);
    ASSERT_EQ(animals->curCelldata()->thisData->idText(), "201");
    // The tap goes to the reward's icon, not to the claim button. For a stage at 1 of 3 it may
    // only explain the reward, which the unclaimed check below confirms.
    Click(animals->curCelldata()->imgRewardTips.Get()->GetObject());
    Seconds(0.5f);
    auto* tip = UIPage::TryGetUIPage<UIFruitionRewardTip>();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->isActive());
    engine::Object& view = *tip->viewObject.Get();
    EXPECT_EQ(view.FindChild("Small/textAcheName")->GetComponent<engine::Text>()->GetText(),
              "Animal Friend 1");
    EXPECT_EQ(view.FindChild("Small/Reward/textNum")->GetComponent<engine::Text>()->GetText(), "x2");
    EXPECT_FALSE(helper->GetIsFruitionGetReward("201")) << "a tip claims nothing";
    Shoot("reward-tip.png");
    // Closing only deactivates the tip. The page object stays, so the pointer can still be asked
    // whether it is active.
    Click(view.FindChild("Small/BtnClose"));
    EXPECT_FALSE(tip->isActive());
}

TEST_F(ViewsTest, TheRewardButtonClaimsOnEveryPageItShowsOn) {
    // A reached picture stage whose picture the catalogue does not hold: the button claims, and no
    // painting page opens.
    GameDataManager::Instance().FruitionConfig.push_back({{"id", "901"},
                                                          {"largeType", "1"},
                                                          {"ord", "90"},
                                                          {"groupId", "9"},
                                                          {"subId", "1"},
                                                          {"isValid", "1"},
                                                          {"type", "2"},
                                                          {"tgNumber", "1"},
                                                          {"name", "401"},
                                                          {"describe", "411"},
                                                          {"rewardType", "1"},
                                                          {"rewardVar", "missing"}});
    // The row's target is 1, so this count makes the stage reached once the model is rebuilt on
    // the next line.
    helper->SetFruitionProgress("901", 1);
    model->InitFruitionData();
    ShowPage(0);
    ASSERT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIAchievement);
    // The preview form shows no claim button for a stage under way, as in the test of the three
    // forms. Here the stage is reached and unclaimed, and that is what brings the button up.
    manager->rewardPopupType = GameFruitionRewardPopupType::preview;
    UIPage::ShowPage<UIFruitionReward>(UIPage::PageData(Stage("901")));
    Seconds(0.6f);
    auto* page = UIPage::TryGetUIPage<UIFruitionReward>();
    ASSERT_NE(page, nullptr);
    engine::Object* button = page->viewObject.Get()->FindChild("Content/SmallTf/btnReward");
    ASSERT_TRUE(button->ActiveInHierarchy());
    Click(button);
    EXPECT_TRUE(helper->GetIsFruitionGetReward("901"));
    // The claim closes the page itself; no close button was pressed.
    EXPECT_FALSE(page->isActive());
}

TEST_F(ViewsTest, TheRewardPopupShowsItsCloseButtonOnlyOnceItStands) {
    // Two settings are needed: this one is kept for the stage with that id, the next is the
    // manager's current form. Both say "obtain", the form with the look button.
    manager->SetFruitionPoptype(102, GameFruitionRewardPopupType::obtain);
    manager->rewardPopupType = GameFruitionRewardPopupType::obtain;
    // The text holds the picture's id and the stage's id, split at the comma. It is queued before
    // a page is up and opens with the page shown next.
    popups->PushPopUpData(PopUpType::FruitionReward, "moon,102");
    ShowPage(0);
    Frames(2);
    auto* popup = dynamic_cast<UIFruitionRewardPopup*>(popups->PopUpUI());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isSmall());
    engine::Object& view = *popup->GetObject();
    EXPECT_FALSE(view.FindChild("Content/BtnClose")->ActiveSelf());
    // Longer than the popup's entrance. The close button was still off after the first two frames,
    // so a tap can't close the popup while it is coming in.
    Seconds(0.8f);
    EXPECT_TRUE(view.FindChild("Content/BtnClose")->ActiveSelf());
    EXPECT_TRUE(view.FindChild("Content/SmallTf/BtnGo")->ActiveSelf());
    Shoot("reward-popup.png");
    Click(view.FindChild("Content/SmallTf/BtnGo"));
    // A process-wide flag that the look button raises as it sends the player to the library.
    EXPECT_TRUE(FruitionManager::isJumpUI);
    EXPECT_EQ(tabBar.categories, (std::vector<int>{212})) << "the library turns to the rewards' category";
}

TEST_F(ViewsTest, TheShareCardIsRenderedIntoAnImageWithItsMedalNameAndDate) {
    SomeProgress();
    // Stores a completion time for the stage, which gives the card a date to print.
    helper->SetFruitionCompletedTime("101");
    ShowPage(0);
    std::shared_ptr<engine::Texture2D> card;
    bool done = false;
    // Rendering is a task that takes some frames and hands its image to the callback. The callback
    // writes to locals of this test, so the loop below ticks until it has run, for at most 20
    // frames.
    UIRoot::Instance().StartTask(
        FruitionShareCard::Render(Stage("101"), [&](std::shared_ptr<engine::Texture2D> image) {
            // Keeps the texture alive after the callback returns, for the pixel checks below.
            card = std::move(image);
            done = true;
        }));
    for (int i = 0; i < 20 && !done; ++i) Frames(1);
    ASSERT_TRUE(done);
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->Width(), card->Height(), 2) << "a square card";
    // A pixel counts as coloured when its strongest and weakest channels differ by more than 40.
    // White, black and grey differ by 0, while (200, 150, 100) differs by 100. An empty or plain
    // card therefore can't reach the twentieth of the area asked for below.
    int coloured = 0;
    for (const engine::Color32& pixel : card->GetPixels32())
        if (std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b}) > 40) ++coloured;
    EXPECT_GT(coloured, card->Width() * card->Height() / 20) << "the medal and the band were drawn";
    if (const char* docs = std::getenv("GAME_DOCS_SCREENSHOT_DIR")) {
        auto png = card->EncodeToPNG();
        ASSERT_TRUE(png);
        ASSERT_TRUE(engine::io::WriteBytes(std::filesystem::path(docs) / "share-card.png", *png));
    }
}

TEST_F(ViewsTest, AStageReachedWhileThePageWasAwayShowsItsClaimButtonUnderItsReward) {
    UIAchievement& page = ShowPage(0);
    Seconds(1.0f);
    // Takes the page away while its cells are already built, so that the next show has to fill
    // used cells and not new ones.
    page.Hide();
    Frames(2);
    // Painter 1 reached meanwhile: the list is built again from cells parked off the list.
    helper->SetFruitionProgress("101", 1);
    model->InitFruitionData();
    ShowPage(0);
    Seconds(1.0f);
    GameFruitionCellNew* cell = page.GetGameCell(1);
    ASSERT_NE(cell, nullptr);
    engine::Object* button = cell->curCelldata()->objBtnReward.Get();
    engine::Object* reward = cell->curCelldata()->GetObject()->FindChild("Reward");
    ASSERT_TRUE(button->ActiveInHierarchy());
    // The button is placed relative to the reward. Cells that were parked off the list must still
    // come out with both at the same x, or the button would stand beside its reward.
    EXPECT_FLOAT_EQ(button->GetTransform().LocalPosition().x, reward->GetTransform().LocalPosition().x);
}

// The reached first hint stage (401) behind the video setting: the claim waits for the video's
// reward, then pays the hint, flies the icon up 150 over half a second, stamps the slot over the
// next half and slides the next stage in from one cell width to the right.
TEST_F(ViewsTest, AVideoClaimOfAHintStageFliesTheIconStampsTheSlotAndSlidesTheNextStageIn) {
    // Set before the page opens, because the cell decides on the video mark when it is filled.
    ConstantUtils::isRewardAchievementAds = 1;
    SomeProgress();
    UIAchievement& page = ShowPage(0);
    Seconds(1.0f);
    GameFruitionCellNew* cell = page.GetGameCell(4);
    ASSERT_NE(cell, nullptr);
    // Kept for the whole test: after the slide this same slot must turn up again as the cell's
    // spare one.
    GameFruitionCellData* slot = cell->curCelldata();
    ASSERT_EQ(slot->thisData->idText(), "401");
    EXPECT_TRUE(Shown(slot->imgAdsIcon)) << "the claim button wears the video mark";
    EXPECT_TRUE(Active(slot->objReddot));
    // Refilled by the list meanwhile: the claim still slides once.
    cell->InitData(cell->fruitData);
    // Two refills in a row put the cell through what a list redraw does. If each left a claim
    // handler behind, the hint would be paid or the slide run more than once.
    cell->InitData(cell->fruitData);
    const int hints = helper->CurTipCount();
    Click(slot->objBtnReward.Get());
    EXPECT_EQ(helper->CurTipCount(), hints) << "nothing before the video's reward";
    // The claim is only remembered so far. The stage waits in the manager until the reward is
    // raised for the achievement placement.
    EXPECT_EQ(manager->curRewardFruitionCellData(), Stage("401"));
    AdManager::GetReward.Raise(AdsScene::Reward_Achievement);
    EXPECT_EQ(helper->CurTipCount(), hints + 1);
    EXPECT_TRUE(helper->GetIsFruitionGetReward("401"));
    EXPECT_FALSE(Active(slot->objBtnReward));
    EXPECT_FALSE(Active(slot->objReddot));

    engine::Object& icon = *slot->imgRewardTips.Get()->GetObject();
    // The resting height. The flight is measured from it, and the icon must be back on it once
    // hidden, or the next fill would start from the raised place.
    const float start = icon.GetTransform().LocalPosition().y;
    // 8 frames, about the middle of the 15-frame flight. The bounds of 30 in height and 1.1 in
    // scale are well below the full way, so the shape of the easing doesn't matter.
    Seconds(0.25f);
    EXPECT_GT(icon.GetTransform().LocalPosition().y, start + 30.0f) << "flying up";
    EXPECT_GT(icon.GetTransform().LocalScale().x, 1.1f);
    // 17 frames in all: past the flight's 15, but short of the 30 at which the stamp is full. So
    // the icon is gone while the stamp is only partly drawn.
    Seconds(0.3f);
    EXPECT_FALSE(icon.ActiveSelf()) << "landed and hidden";
    EXPECT_FLOAT_EQ(icon.GetTransform().LocalPosition().y, start) << "put back for the next fill";
    ASSERT_TRUE(Shown(slot->imgGotReward));
    EXPECT_LT(slot->imgGotReward.Get()->FillAmount(), 1.0f) << "the stamp is filling";
    EXPECT_EQ(cell->curCelldata(), slot) << "no slide before the stamp is full";
    // 35 frames in all, just past the full stamp, which catches the slide under way for the
    // picture. The 24 frames after it let the slide finish.
    Seconds(0.6f);
    Shoot("game-cell-sliding.png");
    Seconds(0.8f);
    EXPECT_EQ(cell->curCelldata()->thisData->idText(), "402") << "the next stage slid in";
    EXPECT_EQ(cell->newDataCell.Get(), slot) << "the slots swapped roles";
    // The distance is asked of the cell, since it may be larger than the plain cell size. The
    // strip has moved left by one distance and the visible slot stands one to the right, so the
    // two cancel: with 500 they are -500 and 500, and the spare at 1000 waits 500 beyond the view.
    const float size = cell->SlideDistance();
    EXPECT_GE(size, FruitionManager::gameFruitionCellSize());
    EXPECT_NEAR(cell->cellsBg.Get()->GetTransform().LocalPosition().x, -size, 0.5f);
    EXPECT_NEAR(cell->curCelldata()->GetObject()->GetTransform().LocalPosition().x, size, 0.5f);
    EXPECT_NEAR(slot->GetObject()->GetTransform().LocalPosition().x, 2 * size, 0.5f)
        << "the spare slot waits one width to the right of the visible one";
    EXPECT_TRUE(Active(cell->curCelldata()->effectsWave));
    Shoot("game-cell-next-stage.png");
}

// Painter 2 reached (a picture) without the video setting: the claim runs at the tap, the stamp at
// once, the picture's reward popup half a second later; the last stage of a group slides nothing.
TEST_F(ViewsTest, APictureClaimStampsAtOnceAndAnnouncesThePictureHalfASecondLater) {
    SomeProgress();
    // Brings painter 2 to its target of 5. Group 1 is then named as newly reached, so the list
    // opens at its cell.
    helper->SetFruitionProgress("102", 5);
    helper->SetCurrentCompletedGameFruitionIDs({"1"});
    model->InitFruitionData();
    UIAchievement& page = ShowPage(0);
    Seconds(1.0f);
    GameFruitionCellNew* cell = page.GetGameCell(1);
    ASSERT_NE(cell, nullptr);
    GameFruitionCellData* slot = cell->curCelldata();
    ASSERT_EQ(slot->thisData->idText(), "102");
    EXPECT_FALSE(Shown(slot->imgAdsIcon));
    EXPECT_TRUE(Shown(slot->btnRewardPic)) << "the picture's tap area";
    Click(slot->objBtnReward.Get());
    EXPECT_TRUE(helper->GetIsFruitionGetReward("102"));
    // A picture has no icon flight: right after the tap, with no frame passed, its picture is
    // hidden and the stamp is shown.
    EXPECT_FALSE(Shown(slot->rawImageRewardPicIcon));
    EXPECT_TRUE(Shown(slot->imgGotReward)) << "stamped at once";
    Seconds(1.0f);
    auto* popup = dynamic_cast<UIFruitionRewardPopup*>(popups->PopUpUI());
    ASSERT_NE(popup, nullptr) << "the picture's reward popup";
    EXPECT_EQ(manager->GetFruitionPoptype(102), GameFruitionRewardPopupType::obtain);
    // The group's next stage is checked only after the popup has been closed and another second
    // has passed.
    popup->OnClose();
    Seconds(1.0f);
    EXPECT_EQ(cell->curCelldata()->thisData->idText(), "103") << "then the last stage slid in";
    // Painter 3 still has the count of 3 from SomeProgress, short of its target.
    EXPECT_FALSE(Active(cell->curCelldata()->objBtnReward)) << "not reached";
    // The group's last stage: its cell shows the gold effect and no white medal.
    EXPECT_TRUE(Active(cell->curCelldata()->effectsGold));
}

// A group the reward migration left waiting stands on its first claimable stage; one claim marks the
// earlier stages claimed, hands over their pictures in the preview form and ends the wait.
TEST_F(ViewsTest, AClaimInAWaitingGroupClaimsItsEarlierStagesAndEndsTheWait) {
    // Each stage gets just enough to be reached, and none is marked claimed. This is the state of
    // a player whose older progress was carried over.
    helper->SetFruitionProgress("101", 1);
    helper->SetFruitionProgress("102", 5);
    helper->SetFruitionProgress("103", 20);
    FruitionManager::SetNeedCheckFruitionGroupIDs({1});
    model->InitFruitionData();
    UIAchievement& page = ShowPage(0);
    Seconds(1.0f);
    GameFruitionCellNew* cell = page.GetGameCell(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->curCelldata()->thisData->idText(), "103") << "the last reached stage of the group";
    // One tap on stage 103 has to settle all three stages, so the loop below also asks for the two
    // that were never shown.
    Click(cell->curCelldata()->objBtnReward.Get());
    for (const char* stage : {"101", "102", "103"})
        EXPECT_TRUE(helper->GetIsFruitionGetReward(stage)) << stage;
    EXPECT_TRUE(FruitionManager::needCheckFruitionGroupIDs().empty());
    // The earlier stage's picture is handed over in the preview form, unlike a stage claimed by
    // itself, which gets "obtain".
    EXPECT_EQ(manager->GetFruitionPoptype(102), GameFruitionRewardPopupType::preview);
    // Only three frames, far less than half a second: the earlier stage's picture is announced
    // without the delay of a direct picture claim.
    Frames(3);
    EXPECT_NE(dynamic_cast<UIFruitionRewardPopup*>(popups->PopUpUI()), nullptr) << "painter 2's picture";
}

// The stage slots of a three-stage group: the dots, the white medal of the unreached first stage.
TEST_F(ViewsTest, AGameCellShowsItsStageDotsAndTheWhiteMedalOnlyForAnUnreachedFirstStage) {
    UIAchievement& page = ShowPage(0);
    Seconds(1.0f);
    GameFruitionCellData* painter = page.GetGameCell(1)->curCelldata();
    ASSERT_EQ(painter->thisData->idText(), "101");
    EXPECT_TRUE(Active(painter->dotsParent));
    // The cell has five dot images and switches on as many as the group has stages, so index 2 is
    // on and index 3 is off for three stages.
    ASSERT_EQ(painter->imgsDot.size(), 5U);
    EXPECT_TRUE(painter->imgsDot[2].Get()->GetObject()->ActiveSelf());
    EXPECT_FALSE(painter->imgsDot[3].Get()->GetObject()->ActiveSelf()) << "three stages, three dots";
    EXPECT_EQ(painter->imgsDot[0].Get()->GetColor().g, 126 / 255.0f) << "the shown, unreached stage is light";
    EXPECT_EQ(painter->imgIcon.Get()->Texture(), manager->GetWhiteIcon());
    auto* list = dynamic_cast<AchievementListPage*>(page.HorPage()->CurType());
    ASSERT_NE(list, nullptr);
    // The scroller holds cells only for rows near the view, so the last entry has to be brought in
    // before GetGameCell can find group 13. The frames after the jump let its cell be filled.
    list->ListScroller()->JumpToDataIndex(static_cast<int>(list->Entries().size()) - 1);
    Frames(2);
    ASSERT_NE(page.GetGameCell(13), nullptr);
    GameFruitionCellData* first = page.GetGameCell(13)->curCelldata();
    EXPECT_FALSE(Active(first->dotsParent)) << "a group of one stage";
    EXPECT_TRUE(Active(first->effectsGold)) << "its stage has no next one";
}

// The theme medals at progress 0, one half, 1 and past 1, drawn statically (nothing new since the
// last visit), and a medal reached meanwhile, animated once.
TEST_F(ViewsTest, ThemeMedalsDrawTheirRingLineArtAndMarkerForTheirProgress) {
    // With a target of 2, the counts 1, 2 and 5 give progress 0.5, 1 and 2.5. The shipped 2002 is
    // left at 0 as the fourth case.
    for (const char* id : {"2902", "2903", "2904"}) AddThemeRow(id, 2);
    helper->SetFruitionProgress("2902", 1);
    helper->SetFruitionProgress("2903", 2);
    helper->SetFruitionProgress("2904", 5);
    model->InitFruitionData();
    UIAchievement& page = ShowPage(1);
    Seconds(1.0f);
    struct Case {
        const char* id;
        float lineArt, ring, marker;
        bool reached;
    };
    // For a progress p held at 1 at most, the ring fills to p, the line art keeps 1 - p, and the
    // marker stands at 360 * (1 - p) degrees. One half gives 0.5, 0.5 and 180; a count of 5 out of
    // 2 is drawn exactly like 2 out of 2.
    for (const Case& c : {Case{"2002", 1.0f, 0.0f, 360.0f, false}, Case{"2902", 0.5f, 0.5f, 180.0f, false},
                          Case{"2903", 0.0f, 1.0f, 0.0f, true}, Case{"2904", 0.0f, 1.0f, 0.0f, true}}) {
        SCOPED_TRACE(c.id);
        ThemeFruitionCell* medal = Medal(page, c.id);
        ASSERT_NE(medal, nullptr);
        EXPECT_FLOAT_EQ(medal->imgIconMask.Get()->FillAmount(), c.lineArt);
        EXPECT_FLOAT_EQ(medal->imgCircleFill.Get()->FillAmount(), c.ring);
        // Both angles are brought into one turn first, so 360 and 0 compare as equal and a
        // negative angle such as -180 becomes 180.
        EXPECT_NEAR(std::fmod(medal->MarkerAngle() + 360.0f, 360.0f), std::fmod(c.marker, 360.0f), 0.5f);
        EXPECT_EQ(Shown(medal->imgBg), c.reached);
        EXPECT_EQ(Shown(medal->imgCircle), !c.reached);
        EXPECT_EQ(Active(medal->effectsGold), c.reached);
        EXPECT_LE(medal->progress, 1.0f) << "drawn with the values of progress 1 at most";
    }
    EXPECT_EQ(Medal(page, "2002")->imgIcon.Get()->Texture(), manager->GetBlankIcon())
        << "nothing completed: the placeholder disc";
    Shoot("theme-medals.png");

    // 2002 reached while the player was away: drawn at what it showed last, then animated to gold.
    page.Hide();
    Frames(2);
    const int target = Stage("2002")->tgNumber();  // the theme's size
    helper->SetFruitionProgress("2002", target);
    model->InitFruitionData();
    // The share the medal showed at the last visit. It is set on the stage as it stands after the
    // rebuild, and the gap between it and the new progress is what the medal animates: from
    // 1/target to 1.
    Stage("2002")->preProgress = 1.0f / static_cast<float>(target);
    helper->SetCurrentCompletedThemeFruitionIDs({"2002"});
    // Stands for the popup that reaching the stage would have queued. Seeing the medal turn gold
    // on the page replaces it, so opening the page has to remove it from the queue, and the
    // stage's id from the red-dot list.
    popups->PushPopUpData(PopUpType::Achievement, "2002");
    ShowPage(1);
    ThemeFruitionCell* medal = Medal(page, "2002");
    ASSERT_NE(medal, nullptr);
    EXPECT_NEAR(medal->imgCircleFill.Get()->FillAmount(), 1.0f / static_cast<float>(target), 0.01f)
        << "the old state first";
    EXPECT_FALSE(Shown(medal->imgBg));
    EXPECT_TRUE(helper->currentCompletedThemeFruitionIDs().empty()) << "its red-dot entry went";
    EXPECT_EQ(popups->PopUpUI(), nullptr) << "its queued popup went";
    // 27 frames: the 15 of the pause have passed and the ring is partly filled. The 24 after them
    // carry it to the end, and only then does the medal change to its reached look.
    Seconds(0.9f);
    EXPECT_GT(medal->imgCircleFill.Get()->FillAmount(), 0.4f) << "the ring fills after half a second";
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(medal->imgCircleFill.Get()->FillAmount(), 1.0f);
    EXPECT_TRUE(Shown(medal->imgBg)) << "the reached look once the fill ends";
    EXPECT_TRUE(Active(medal->effectsWave));
    // The shown share has caught up with the real one, so there is no gap left to animate at the
    // next visit.
    EXPECT_FLOAT_EQ(Stage("2002")->preProgress, 1.0f);
}

// A tap on an unfinished theme medal opens its theme's page; on a finished one its popup.
TEST_F(ViewsTest, AThemeMedalTapOpensTheThemePageOrThePopup) {
    AddThemeRow("2902", 2);
    // The count equals the row's target of 2, so 2902 is finished while 2002 stays at 0: one medal
    // for either kind of tap.
    helper->SetFruitionProgress("2902", 2);
    model->InitFruitionData();
    UIAchievement& page = ShowPage(1);
    Seconds(1.0f);
    Click(Medal(page, "2002")->GetObject());
    EXPECT_EQ(tabBar.themes, (std::vector<std::string>{"102"}));
    // The page notes where the theme was opened from, in a process-wide field.
    EXPECT_EQ(RunTimeDataPoster::sourceType, EThemeSourceType::Achievement);
    Click(Medal(page, "2902")->GetObject());
    Frames(3);
    auto* popup = dynamic_cast<UIFruitionPopup*>(popups->PopUpUI());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->fruitionData()->idText(), "2902");
    // Still the one entry from the first tap: the finished medal opened its popup and no theme
    // page.
    EXPECT_EQ(tabBar.themes.size(), 1U);
}

}  // namespace
