// The main menu, the New page and My Work on a generated catalogue of 12 categories of 2,000
// pictures each, laid out headless on a phone screen: drags that turn the pager past 200 pixels
// and snap back below it, the bar following, and the offsets that survive rebuilds and visits.

#include "tests/engine/gfx/GfxTestSupport.h"

#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/Module.h"
#include "library/RewardAnswers.h"

#include "library/ThumbnailPackages.h"
#include "rewards/Restriction.h"

#include "services/analytics/TrackingManager.h"
#include "services/analytics/TrackingSources.h"

#include "ui/PopUpManager.h"

#include "paint/canvas/ZipPicturePackages.h"

#include "core/PaintedIdsSource.h"

#include "core/CatalogueSource.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"
#include "core/TextTable.h"

#include "data/GameDataManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// Runs the library's real pages on a headless device and checks what the pager, tab bar, header,
// picture lists and rewards calls do. MainMenuTest sets up the world, the services and the
// catalogue; its three subclasses add the reporter with popups and rewards, touch input, or the
// built-in pictures with English texts. A test changes process-wide data, a service or an input,
// runs frames with Frames, and then reads the page. Data that a page reads when it is shown has to
// be in place before ShowMainMenu, and process state is reset before and after each test.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kCategories = 12;
// 24,000 pictures in all; the lists put two in a row, so one category fills 1,000 rows.
constexpr int kPicturesPerCategory = 2000;

class NumberTexts final : public TextTable {
public:
    // Turns the id into the label, so a test can tell from the words on screen which text was
    // asked for: 503 gives "Category 503".
    std::string GetStringById(int id) override { return "Category " + std::to_string(id); }
};

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        std::filesystem::create_directories(temp.Path() / "data");
        engine::Settings::Instance().Set("folders.persistent", (temp.Path() / "data").string());
        auto created = engine::GraphicsDevice::CreateHeadless(kWidth, kHeight);
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(created.Value());
        // The UI is laid out at the device's size, so screen pixels in a drag and pixels in the
        // frame agree.
        engine::UiScreen::SetSize(kWidth, kHeight);
        // The clock is virtual: a test moves time on by ticking the world, so waits are counted in
        // frames.
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        engine::RegisterUiTypes();
        LibraryModule().registerTypes();
        services.Provide<TextTable>(texts);
        prefs = engine::PreferenceStore::Open(temp.Path() / "prefs.db");
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        services.Provide(*helper);
        engine::InstallRenderHooks(*world, *device);
        world->CreateObject("Main Camera").AddComponent<engine::Camera>();
        ui = std::make_unique<engine::UiRenderer>(*world);
        Catalogue();
    }
    // Undoes SetUp from the top: the renderer and the tweens were built on the world and go before
    // it, and the active render texture is dropped while the device still exists.
    void TearDown() override {
        engine::ResetProcessState();
        services.Clear();
        ui.reset();
        tweens.reset();
        world.reset();
        engine::RenderTexture::SetActive(nullptr);
        device.reset();
    }
    // Category 0 is "New"; the rest are "Kind1" to "Kind11". For c = 3 the id is "103", the index
    // "3" and the name "503", a text id that the table turns into the tab's label. Its pictures
    // are "c3p0" to "c3p1999".
    static void Catalogue() {
        std::vector<CardPtr> cards;
        std::vector<CategoryPtr> categories;
        for (int c = 0; c < kCategories; ++c) {
            auto category = std::make_shared<CategoryVO>();
            category->id = std::to_string(100 + c);
            category->category = c == 0 ? "New" : "Kind" + std::to_string(c);
            category->index = std::to_string(c);
            category->name = std::to_string(500 + c);
            categories.push_back(category);
            for (int p = 0; p < kPicturesPerCategory; ++p) {
                auto card = std::make_shared<CardVO>();
                card->id = "c" + std::to_string(c) + "p" + std::to_string(p);
                card->categoryId = category->id;
                card->releaseDate = "01-01-26";
                card->isValid = "1";
                cards.push_back(std::move(card));
            }
        }
        GameDataManager::Instance().CardVOListToDict(std::move(cards));
        GameDataManager::Instance().SetCategoryConfig(std::move(categories));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }
    ::UIMainMenu& ShowMainMenu() {
        UIPage::ShowPage<::UIMainMenu>();
        Frames(3);
        auto* menu = UIPage::TryGetUIPage<::UIMainMenu>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // A horizontal drag of the pager by dx screen pixels, ended without a fling.
    void Drag(TypePageController& pager, float dx) {
        // Calls the page's drag handlers directly, with no touch input: one step carries the whole
        // dx from the middle of the screen.
        ScrollRectPage& page = *pager.Page();
        engine::PointerEventData event;
        event.position = {270.0f, 480.0f};
        page.OnBeginDrag(event);
        event.position.x += dx;
        page.OnDrag(event);
        page.OnEndDrag(event);
        Frames(20);
    }
    // Gives null when the page on show is not a picture list.
    static LibraryPageView* CurrentList(TypePageController& pager) {
        return dynamic_cast<LibraryPageView*>(pager.CurType());
    }

    test_support::TempFolder temp;
    std::unique_ptr<engine::GraphicsDevice> device;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    std::unique_ptr<engine::UiRenderer> ui;
    NumberTexts texts;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<PlayerPrefHelper> helper;
    engine::EngineServices services;
};

// A drag of 300 pixels turns the page and one of 120 does not. The turns by drag are checked on
// both the pager and the bar, which must name the same category.
TEST_F(MainMenuTest, DragsPastTheThresholdTurnThePageAndTheBarFollows) {
    ::UIMainMenu& menu = ShowMainMenu();
    TypePageController& pager = *menu.Pager();
    TypeBarController& bar = *menu.Bar();
    ASSERT_EQ(pager.PageCount(), kCategories);
    ASSERT_EQ(bar.GetPaletteLength(), kCategories);
    EXPECT_EQ(bar.GetCellViewDataByIndex(3)->typeTheme, "Category 503");
    ASSERT_EQ(pager.CurTypeData()->id, 0);

    Drag(pager, -300.0f);  // the finger moves left: the next page
    EXPECT_EQ(pager.CurTypeData()->id, 1);
    EXPECT_EQ(bar.CurIndex(), 1);
    // The resting offset of the second page; the short drag below has to return to the same
    // number, not merely to the same page id.
    EXPECT_NEAR(pager.hScroller.Get()->ScrollPosition(), 1242.0f, 1.0f);

    Drag(pager, -120.0f);  // short: back to the same page
    EXPECT_EQ(pager.CurTypeData()->id, 1);
    EXPECT_NEAR(pager.hScroller.Get()->ScrollPosition(), 1242.0f, 1.0f);

    Drag(pager, 300.0f);
    EXPECT_EQ(pager.CurTypeData()->id, 0);
    EXPECT_EQ(bar.CurIndex(), 0);
    Drag(pager, 300.0f);  // before the first page: nothing to turn to
    EXPECT_EQ(pager.CurTypeData()->id, 0);

    // A tab tap turns the pager, and the tap lock holds for one bar scroll.
    bar.OnCellClicked(*bar.GetCellViewByData(bar.GetCellViewDataByIndex(2)));
    Frames(20);
    EXPECT_EQ(pager.CurTypeData()->id, 2);
    LibraryPageView* list = CurrentList(pager);
    ASSERT_NE(list, nullptr);
    // 2,000 pictures, two in a row, make 1,000 cells, with no extra row at the head of the list.
    EXPECT_EQ(list->ListScroller()->NumberOfCells(), kPicturesPerCategory / 2);
}

// Covers two ways to lose an offset: a rebuild of the main menu, and leaving the New page for My
// Work and coming back.
TEST_F(MainMenuTest, OffsetsSurviveARebuildAndTheNewPageKeepsItsOwn) {
    ::UIMainMenu& menu = ShowMainMenu();
    TypePageController& pager = *menu.Pager();
    Drag(pager, -300.0f);
    CurrentList(pager)->ListScroller()->SetScrollPosition(6000.0f);
    Frames(2);
    // Kept so that the check below can prove that RefreshList(true) built the list anew and did
    // not just redraw it.
    const int builds = menu.Builds();
    menu.RefreshList(true);
    Frames(3);
    EXPECT_EQ(menu.Builds(), builds + 1);
    EXPECT_EQ(pager.CurTypeData()->id, 1);
    // The offset has to be right in the page's data and in the list itself, so both are compared.
    EXPECT_NEAR(pager.CurTypeData()->YOffset, 6000.0f, 1.0f);
    EXPECT_NEAR(CurrentList(pager)->ListScroller()->ScrollPosition(), 6000.0f, 1.0f);

    ConstantUtils::isShowNewPageFireBase = true;
    UIPage::ShowPage<UINew>();
    Frames(3);
    auto* newPage = UIPage::TryGetUIPage<UINew>();
    ASSERT_NE(newPage, nullptr);
    engine::Scroller* newList = newPage->CellView()->ListScroller();
    // Every released picture is new in this catalogue.
    EXPECT_EQ(newList->NumberOfCells(), kCategories * kPicturesPerCategory / 2);
    newList->SetScrollPosition(4200.0f);
    Frames(2);
    UIPage::ShowPage<UIMyWork>();
    Frames(3);
    UIPage::ShowPage<UINew>();
    Frames(3);
    EXPECT_NEAR(newPage->CellView()->ListScroller()->ScrollPosition(), 4200.0f, 1.0f);
}

// Answers for the completed list alone; the test decides what is finished by filling finished, and
// removals are ignored.
class FinishedPictures final : public PlayerPictureLists {
public:
    bool Contains(std::string_view listName, std::string_view cardId) override {
        return listName == "CompletedPictureID" && std::ranges::count(finished, cardId) > 0;
    }
    void RemovePictureData(std::string_view, std::string_view, bool) override {}
    std::vector<std::string> finished;
};

// Hiding is a filter on what is shown: the finished pictures stay in the catalogue and return to
// their old places when the switch goes off.
TEST_F(MainMenuTest, HiddenFinishedPicturesLeaveTheLibraryListsWhileTheSwitchIsOn) {
    FinishedPictures lists;
    services.Provide<PlayerPictureLists>(lists);
    ::UIMainMenu& menu = ShowMainMenu();
    TypePageController& pager = *menu.Pager();
    const std::vector<std::string> shown = CurrentList(pager)->RowIds();
    ASSERT_GE(shown.size(), 3u);
    // The service refers to this same object, so a change made after Provide is what the next
    // refresh sees.
    lists.finished = {shown[0], shown[2]};

    helper->SetIsHideCompletedCard(1);
    menu.RefreshList(false);
    Frames(3);
    // Row 1 and the rows from 3 on must keep their order; a reordered list fails as well as one
    // with a finished picture.
    std::vector<std::string> unfinished = shown;
    std::erase(unfinished, shown[0]);
    std::erase(unfinished, shown[2]);
    EXPECT_EQ(CurrentList(pager)->RowIds(), unfinished);

    helper->SetIsHideCompletedCard(0);
    menu.RefreshList(false);
    Frames(3);
    EXPECT_EQ(CurrentList(pager)->RowIds(), shown);
}

// What the bar asks of the red-dot manager and the limited-free badge.
struct RecordingRewards final : NoLibraryRewards {
    void ShowRes(engine::Object& parent) override { badgeParents.push_back(parent.Name()); }
    void HideRes() override { ++hideRes; }
    void HideResOnce() override { ++hideResOnce; }
    // Notes the name and the flag it was asked with, then gives the answer the test has chosen in
    // newPictures.
    [[nodiscard]] bool InitRedDotState(std::string_view name, bool isNew) override {
        states.emplace_back(name, isNew);
        return newPictures;
    }
    void CancelRedDot(std::string_view name) override { cancelled.emplace_back(name); }

    // The scripted answer to InitRedDotState; a fresh RecordingRewards sets it back to true.
    bool newPictures = true;
    std::vector<std::string> badgeParents;
    std::vector<std::pair<std::string, bool>> states;
    std::vector<std::string> cancelled;
    int hideRes = 0;
    int hideResOnce = 0;
};

TEST_F(MainMenuTest, TheNewTabCarriesTheBadgeAndItsDotUntilItIsPicked) {
    RecordingRewards rewards;
    services.Provide<LibraryRewards>(rewards);
    // With the New page off, the New category's tab is the one that carries the dot and the badge;
    // the end of the test turns it on and expects neither.
    ConstantUtils::isShowNewPage = false;
    // The New tab is the one named by text 18.
    GameDataManager::Instance().CategoryConfig()[0]->name = "18";
    ::UIMainMenu& menu = ShowMainMenu();
    TypeBarController& bar = *menu.Bar();
    // Moves the pick to tab 1, since a picked New tab would lose its dot.
    bar.OnCellClicked(*bar.GetCellViewByData(bar.GetCellViewDataByIndex(1)));
    Frames(20);
    // Empties the record but keeps the object the services refer to, so what is checked next comes
    // from the refresh below.
    rewards = RecordingRewards{};
    bar.RefreshTypeBar();
    Frames(2);

    TypeCellView* newTab = bar.GetCellViewByData(bar.GetCellViewDataByIndex(0));
    ASSERT_NE(newTab, nullptr);
    const engine::Object* dot = newTab->GetObject()->FindChild("RedDot");
    EXPECT_TRUE(dot->ActiveSelf());
    EXPECT_EQ(rewards.badgeParents, (std::vector<std::string>{"ResIcon"}));
    EXPECT_TRUE(std::ranges::find(rewards.states, std::pair<std::string, bool>{"Category 18", true}) !=
                rewards.states.end());
    // Another category's dot is stored but never shown.
    EXPECT_FALSE(
        bar.GetCellViewByData(bar.GetCellViewDataByIndex(2))->GetObject()->FindChild("RedDot")->ActiveSelf());

    bar.OnCellClicked(*newTab);
    Frames(2);
    EXPECT_FALSE(dot->ActiveSelf());
    EXPECT_EQ(rewards.hideRes, 1);
    EXPECT_TRUE(std::ranges::find(rewards.cancelled, "Category 18") != rewards.cancelled.end());

    // With the New page on the tab bar, the category tab shows neither.
    rewards = RecordingRewards{};
    ConstantUtils::isShowNewPage = true;
    bar.RefreshTypeBar();
    Frames(2);
    EXPECT_TRUE(rewards.badgeParents.empty());
    EXPECT_FALSE(dot->ActiveSelf());
}

TEST_F(MainMenuTest, WhileAPictureIsFreeTodayTheNewListLeadsWithTheFreeCell) {
    // The library's answers from the rewards, as the library's module provides them.
    RewardPictureAccess access;
    services.Provide<PictureAccess>(access);
    // The component has to exist before SetShowFree, because the flag ends up on
    // Restriction::Instance(), as the ASSERT below confirms.
    world->CreateObject("MManager").AddComponent<Restriction>();
    access.SetShowFree(true);
    ASSERT_TRUE(Restriction::Instance()->isShowFree);
    ::UIMainMenu& menu = ShowMainMenu();
    LibraryPageView* list = CurrentList(*menu.Pager());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Leading(), LeadingRow::TimeLimitFree);
    RestrictionCellView* free = nullptr;
    for (const auto& cell : list->ListScroller()->ActiveCellViews())
        if (auto* found = dynamic_cast<RestrictionCellView*>(cell.Get())) free = found;
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->dataIndex, 0);
    // "Category 184" is this table's answer to id 184, so it shows which text the cell asked for.
    EXPECT_EQ(free->GetObject()->FindChild("Text")->GetComponent<engine::Text>()->GetText(), "Category 184");

    // The next day nothing is free: the list starts with pictures again.
    access.SetShowFree(false);
    menu.RefreshList(false);
    Frames(2);
    EXPECT_EQ(CurrentList(*menu.Pager())->Leading(), LeadingRow::None);
}

TEST_F(MainMenuTest, AWonActivityPictureKeepsTheActivityDotOnUntilTheTabIsPicked) {
    RecordingRewards rewards;
    // The dot manager reports nothing new, so a dot here can come from the won activity picture
    // and not from new pictures.
    rewards.newPictures = false;
    services.Provide<LibraryRewards>(rewards);
    GameDataManager::Instance().CategoryConfig()[1]->name = "212";  // the "Activity" tab's name
    ::UIMainMenu& menu = ShowMainMenu();
    TypeBarController& bar = *menu.Bar();
    bar.SetIsAddNewActivityCard(true);
    rewards = RecordingRewards{};
    // The assignment above set it back to true, so it has to be cleared again.
    rewards.newPictures = false;
    bar.RefreshTypeBar();
    Frames(2);
    // The tab asks with isNew false, and "212" has become the label "Category 212"; the dot
    // manager is given labels, not ids.
    EXPECT_TRUE(std::ranges::find(rewards.states, std::pair<std::string, bool>{"Category 212", false}) !=
                rewards.states.end());

    bar.OnCellClicked(*bar.GetCellViewByData(bar.GetCellViewDataByIndex(1)));
    Frames(20);
    // Picking the tab clears the flag, and the next refresh then cancels the stored dot.
    EXPECT_FALSE(bar.IsAddNewActivityCard());
    rewards = RecordingRewards{};
    bar.RefreshTypeBar();
    Frames(2);
    EXPECT_TRUE(std::ranges::find(rewards.cancelled, "Category 212") != rewards.cancelled.end());
}

// The rewards steps the main menu drives, written to the log so their order shows among the
// report rows and the page's own lines.
class LoggedRewards final : public NoLibraryRewards {
public:
    void InitTimeCountDown() override { engine::Log::Info("rewards: InitTimeCountDown"); }
    // Reads and clears in one step, so the jump is handed out once; a later call gets false until
    // a test sets jumpUI again.
    [[nodiscard]] bool TakeJumpUI() override { return std::exchange(jumpUI, false); }
    void UpdateFruitionLogin() override { engine::Log::Info("rewards: UpdateFruitionLogin"); }
    // Silent: the placeholder's own line would stand among the logged steps.
    void ShowGameStore() override {}
    bool jumpUI = false;
};

// The first show of the main menu with the reporter, the popup queue and the rewards running.
class MainMenuShowTest : public MainMenuTest {
protected:
    // Services go in before TrackingManager::Create, so that the reporter can find them when it
    // starts.
    void SetUp() override {
        MainMenuTest::SetUp();
        services.Provide(*prefs);
        // Shows up as pictures_count=7 in the first start report, and the tip count of 4 below as
        // powerup_hint=4.
        tracking.completedHistoryCount = 7;
        services.Provide<TrackingSources>(tracking);
        services.Provide<LibraryRewards>(rewards);
        ASSERT_NE(TrackingManager::Create(), nullptr);
        popupObject = &world->CreateObject("PopUpManager");
        popups = &popupObject->AddComponent<PopUpManager>();
        popups->InitData({PopupConfig{
            .type = PopUpType::Score, .priority = 1, .scene = "-1", .templatePath = "UI/Popups/None"}});
        services.Provide<PopupQueue>(*popups);
        helper->SetCurTipCount(4);
        ::UIMainMenu::OnMainMenuFirstRefresh.Subscribe(this, [] {
            // Records not just that the event fired but the state at that moment; a missing tab
            // page is logged as false.
            const UIPage* tab = UIPage::TryGetUIPage("UITab");
            engine::Log::Info("first refresh, tab bar shown: {}", tab != nullptr && tab->isActive());
        });
    }
    // The lines of the capture that hold one of the fragments, as the fragment, in log order.
    [[nodiscard]] std::vector<std::string> Steps(const std::vector<std::string>& fragments) const {
        // A line that holds two fragments adds two entries, in the order of fragments, and a
        // fragment found in several lines is listed once for each. That is how the repeated first
        // start report can be seen.
        std::vector<std::string> found;
        for (const auto& line : log.Lines())
            for (const std::string& fragment : fragments)
                if (line.text.find(fragment) != std::string::npos) found.push_back(fragment);
        return found;
    }

    // A member, so it captures from before SetUp runs and also holds what the reporter logs when
    // it is created.
    engine::ScopedLogCapture log;
    InMemoryCatalogue catalogue;
    InMemoryTrackingSources tracking;
    LoggedRewards rewards;
    engine::Object* popupObject = nullptr;
    PopUpManager* popups = nullptr;
};

TEST_F(MainMenuShowTest, CreationAndTheFirstShowRunTheirStepsInOrder) {
    catalogue.globalConfig = {{"32", "1"}};
    services.Provide<CatalogueSource>(catalogue);
    // Set to false so that the true checked later has to come from the first show.
    ConstantUtils::isOpenBomb = false;
    ShowMainMenu();
    const std::vector<std::string> steps =
        Steps({"first_start parameters: uptime=", "action=2&level_id=0", "corvanta_resource",
               "InitPlayerState:", "rewards: InitTimeCountDown", "corvanta_pageshow",
               "rewards: UpdateFruitionLogin", "first refresh, tab bar shown: true",
               "[UIMainMenu] EnterGame Elapsed Time:"});
    // The reporter's own first start (type 1) comes first; the main menu's is type 2, level "0".
    EXPECT_THAT(steps,
                testing::ElementsAre("first_start parameters: uptime=", "first_start parameters: uptime=",
                                     "action=2&level_id=0", "corvanta_resource",
                                     "InitPlayerState:", "rewards: InitTimeCountDown", "corvanta_pageshow",
                                     "rewards: UpdateFruitionLogin", "first refresh, tab bar shown: true",
                                     "[UIMainMenu] EnterGame Elapsed Time:"));
    EXPECT_TRUE(log.Contains("powerup_hint=4&pictures_count=7&"));
    EXPECT_TRUE(log.Contains("action=1&theme_id=0&version=1&scene=1&source=&"));
    // The once-per-run saved state.
    EXPECT_GT(helper->informType(), 0);
    EXPECT_FALSE(helper->FirstLoginServerTime().empty());
    EXPECT_NE(helper->PlayerReportState(), 0);
    // Nothing in the test writes this key, so its presence shows that the first show saved a value
    // for it.
    EXPECT_TRUE(prefs->HasKey(PlayerPrefHelper::kIsHideCompletedCardKey));
    EXPECT_TRUE(ConstantUtils::isOpenBomb);

    // A second show runs none of the first-show steps and redraws in place.
    log.Clear();
    auto& menu = *UIPage::TryGetUIPage<::UIMainMenu>();
    const int builds = menu.Builds();
    UIPage::ShowPage<UIMyWork>();
    UIPage::ShowPage<::UIMainMenu>();
    Frames(2);
    EXPECT_THAT(Steps({"action=2&level_id=0", "rewards: UpdateFruitionLogin", "first refresh",
                       "corvanta_pageshow", "EnterGame Elapsed Time:"}),
                testing::ElementsAre("corvanta_pageshow", "EnterGame Elapsed Time:"));
    EXPECT_EQ(menu.Builds(), builds);
}

TEST_F(MainMenuShowTest, AQueuedPopupHoldsTheFirstRefreshEventBack) {
    // Queued before the menu is shown. The logged UpdateFruitionLogin proves that the first show
    // got that far, so the missing event is held back by the popup and not by a show that stopped
    // early.
    popups->PushPopUpData(PopUpType::Score, "waiting");
    ShowMainMenu();
    EXPECT_TRUE(log.Contains("rewards: UpdateFruitionLogin"));
    EXPECT_FALSE(log.Contains("first refresh, tab bar shown"));
}

TEST_F(MainMenuShowTest, OnlyARebuildTakesTheAchievementJumpAndThePagerStaysOnTheBarsCategory) {
    ::UIMainMenu& menu = ShowMainMenu();
    TypePageController& pager = *menu.Pager();
    TypeBarController& bar = *menu.Bar();
    bar.OnCellClicked(*bar.GetCellViewByData(bar.GetCellViewDataByIndex(2)));
    Frames(20);
    ASSERT_EQ(pager.CurTypeData()->id, 2);
    // An achievement's look has sent the bar and the pager to a category: a redraw leaves its flag,
    // the rebuild takes it and still shows the bar's category (the rebuild starts the pager over).
    rewards.jumpUI = true;
    menu.RefreshList(false);
    // TakeJumpUI clears the flag, so a value of true shows that the redraw did not call it.
    EXPECT_TRUE(rewards.jumpUI);
    menu.RefreshList(true);
    Frames(3);
    EXPECT_FALSE(rewards.jumpUI);
    EXPECT_EQ(bar.CurIndex(), 2);
    EXPECT_EQ(pager.CurTypeData()->id, 2);
}

// The header over a category of 2,000 pictures, dragged by a finger through the event system.
class MainMenuHeaderTest : public MainMenuTest {
protected:
    // Shows the menu with touch input attached and keeps the header, its current list and the
    // length of a frame for the speed check.
    void SetUp() override {
        MainMenuTest::SetUp();
        input.Attach(*world);
        menu = &ShowMainMenu();
        header = menu->Header();
        ASSERT_NE(header, nullptr);
        list = header->curTypePageScroller();
        ASSERT_NE(list, nullptr);
        frame = world->Time().deltaTime;
        ASSERT_GT(frame, 0.0f);
    }
    // Input lets go of the world before the base fixture destroys it.
    void TearDown() override {
        input.Detach();
        MainMenuTest::TearDown();
    }
    // A queued touch takes effect when the world ticks, hence the frame. It does not set finger,
    // so the caller sets finger to the same point first or MoveBy would jump.
    void Down(engine::Vector2 at) {
        input.QueueTouchDown(0, at);
        Frames(1);
    }
    // Moves by the same step in each frame, so the finger has a steady speed: 4 steps of 12 go 48
    // pixels.
    void MoveBy(engine::Vector2 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            finger += step;
            input.QueueTouchMove(0, finger);
            Frames(1);
        }
    }
    void Up() {
        input.QueueTouchUp(0);
        Frames(1);
    }
    // A finger drag from the middle of the list, `frames` steps of `step` screen pixels, then released.
    void Drag(engine::Vector2 step, int frames) {
        // Sends touches through the input, unlike the base class's Drag, which this one hides.
        // From 380 the longest drag here, 12 steps of 40, ends at 860 and stays on the 960 pixel
        // screen.
        finger = {270.0f, 380.0f};
        Down(finger);
        MoveBy(step, frames);
        Up();
    }
    // 0 is the header fully down, TopBannerHeight fully up.
    [[nodiscard]] float Inset() const { return header->Displacement(); }
    [[nodiscard]] bool MaskShown() const { return header->imgTopMask.Get()->ActiveSelf(); }
    [[nodiscard]] engine::ScrollRect::MovementType Movement() const { return list->GetMovementType(); }

    engine::Input input;
    ::UIMainMenu* menu = nullptr;
    MainBarMoveTogether* header = nullptr;
    ScrollRectNested* list = nullptr;
    engine::Vector2 finger;
    float frame = 0.0f;
};

using Movement = engine::ScrollRect::MovementType;

TEST_F(MainMenuHeaderTest, ADragUpSlidesTheHeaderTo530AndStopsThere) {
    ASSERT_EQ(Inset(), 0.0f);
    ASSERT_FALSE(MaskShown());
    finger = {270.0f, 200.0f};
    Down(finger);
    // These 48 pixels leave the header part of the way, where the in-between state can be checked;
    // 300 more below take it to the end.
    MoveBy({0.0f, 12.0f}, 4);
    // On its way the list is clamped, so it cannot bounce at its top while the header moves.
    EXPECT_GT(Inset(), 0.0f);
    EXPECT_LT(Inset(), MainBarMoveTogether::TopBannerHeight);
    EXPECT_EQ(Movement(), Movement::Clamped);
    EXPECT_FALSE(MaskShown());
    MoveBy({0.0f, 30.0f}, 10);
    Up();
    Frames(30);
    EXPECT_EQ(Inset(), MainBarMoveTogether::TopBannerHeight);
    EXPECT_TRUE(MaskShown());
    EXPECT_EQ(Movement(), Movement::Elastic) << "fully up, the list scrolls with its bounce";
    // Once the header has stopped, the rest of the drag scrolls the list; the second drag must add
    // to this offset while the header stays.
    const float scrolled = menu->Pager()->Container()->AnchoredPosition().y;
    EXPECT_GT(scrolled, 0.0f);

    // Further up: the list goes on, the header stays.
    Drag({0.0f, 30.0f}, 8);
    Frames(30);
    EXPECT_EQ(Inset(), MainBarMoveTogether::TopBannerHeight);
    EXPECT_GT(menu->Pager()->Container()->AnchoredPosition().y, scrolled);
}

TEST_F(MainMenuHeaderTest, ADragDownBringsTheHeaderBackOnlyAtTheTopOfTheList) {
    Drag({0.0f, 40.0f}, 12);
    Frames(60);
    ASSERT_EQ(Inset(), MainBarMoveTogether::TopBannerHeight);
    // The next drag must start away from the top of the list, or it would test the other case.
    ASSERT_GT(menu->Pager()->Container()->AnchoredPosition().y, 100.0f);

    // Away from the top the list scrolls back and the header stays up.
    finger = {270.0f, 600.0f};
    Down(finger);
    MoveBy({0.0f, -20.0f}, 3);
    EXPECT_EQ(Inset(), MainBarMoveTogether::TopBannerHeight);
    Up();
    Frames(60);

    // At the top, a held finger brings the header down at 1200 x 1.5 units a second.
    menu->Pager()->CurType()->GetObject()->GetComponent<engine::Scroller>()->SetScrollPosition(0.0f);
    Frames(1);
    finger = {270.0f, 500.0f};
    Down(finger);
    // Two moves start the header on its way; from then on it travels by itself while the finger is
    // held.
    MoveBy({0.0f, -20.0f}, 2);
    const float before = Inset();
    ASSERT_LT(before, MainBarMoveTogether::TopBannerHeight);
    Frames(4);  // the finger holds still
    // The distance follows from time and not from finger travel. With frames of 1/60 s it would be
    // 4 / 60 * 1200 * 1.5 = 120 units.
    EXPECT_NEAR(Inset(), before - 4 * frame * 1200.0f * header->sliderSpeed, 1.0f);
    EXPECT_FALSE(MaskShown());
    EXPECT_EQ(Movement(), Movement::Clamped);
    Frames(30);
    EXPECT_EQ(Inset(), 0.0f);
    Up();
    EXPECT_EQ(Movement(), Movement::Elastic) << "released with the header fully down";
}

TEST_F(MainMenuHeaderTest, TheListsRecordMovesTheHeaderUnlessThePagerGoesLeft) {
    ScrollRectPage& pages = *header->curPageScroller.Get();
    ASSERT_EQ(&pages, menu->Pager()->Page());
    struct Case {
        // The directions the two scrollers have recorded, the list's offset, and whether the
        // header is to move. A pager going left blocks it, one going right does not, and an offset
        // of 0 moves nothing.
        SliderDir pager;
        SliderDir list;
        float offset;
        bool moves;
    };
    const Case cases[] = {{SliderDir::Left, SliderDir::Up, 20.0f, false},
                          {SliderDir::Right, SliderDir::Up, 20.0f, true},
                          {SliderDir::None, SliderDir::Up, 20.0f, true},
                          {SliderDir::None, SliderDir::Up, 0.0f, false},
                          {SliderDir::Left, SliderDir::Down, -20.0f, false}};
    for (const Case& c : cases) {
        auto* content = header->rt_pageContent.Get();
        // Puts the header back at 200, between its two ends, for each case, so that a change of
        // Inset can come from this case alone.
        content->SetOffsetMax({0.0f, 200.0f});
        // Reset too, or the clamping left by an earlier case would pass for this one's.
        list->SetMovementType(Movement::Elastic);
        pages.sliderDir = c.pager;
        list->sliderDir = c.list;
        list->offset = c.offset;
        // A fling in the list's direction, as the toolkit keeps it after a release.
        list->SetVelocity({0.0f, c.list == SliderDir::Up ? 900.0f : -900.0f});
        Frames(1);
        // Movement and clamping must agree: the list is clamped exactly when the header moves.
        EXPECT_EQ(Inset() != 200.0f, c.moves) << static_cast<int>(c.pager) << " " << c.offset;
        EXPECT_EQ(Movement() == Movement::Clamped, c.moves);
    }
}

// Real words in place of numbered labels, for frames meant to be looked at; an id without an entry
// gives an empty label.
class LibraryTexts final : public TextTable {
public:
    std::string GetStringById(int id) override {
        static const std::map<int, std::string> texts{{18, "New"},     {41, "Featured"}, {42, "Animals"},
                                                      {45, "Flowers"}, {48, "Food"},     {60, "Library"},
                                                      {61, "My Work"}, {86, "Themes"},   {174, "Awards"},
                                                      {90, "Square"},  {91, "Portrait"}};
        const auto found = texts.find(id);
        return found == texts.end() ? std::string() : found->second;
    }
};

// The library's pages drawn on the built-in pictures with their own thumbnails.
// GAME_DOCS_SCREENSHOT_DIR=<folder> writes the frames there (the docs/ screenshots are made this way).
class LibraryPagesScreenshotTest : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        services.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        // Replace and not Provide, because the base SetUp has already given a text table.
        services.Replace<TextTable>(englishTexts);
        auto& zips = services.Create<ZipPicturePackages>(ZipPicturePackages::BuiltInRoot(), nullptr);
        services.Provide<PicturePackages>(
            services.Create<ThumbnailPackages>(ZipPicturePackages::BuiltInRoot(), zips));
        services.Provide<PaintedIdsSource>(painted);
        // One row for each category: its key, the text id of its name, and its picture ids
        // separated by commas.
        const char* ids[][3] = {
            {"New", "18", "cats,apple,balloons,bicycle,burger,campfire,caterpillar,autumn_tree"},
            {"Animal", "42", "cats,caterpillar"},
            {"Blossom", "45", "autumn_tree"},
            {"Food", "48", "apple,burger,breakfast"}};
        std::vector<CardPtr> cards;
        std::vector<CategoryPtr> categories;
        // From picture id to the ids of its categories, joined by commas; a picture in two
        // categories would get "2,3".
        std::map<std::string, std::string> categoryOf;
        for (int c = 0; c < 4; ++c) {
            auto category = std::make_shared<CategoryVO>();
            category->id = std::to_string(c + 1);
            category->category = ids[c][0];
            category->index = std::to_string(c);
            category->name = ids[c][1];
            categories.push_back(category);
            std::string list = ids[c][2];
            // Splits at the commas. For "cats,caterpillar", 16 characters long, the pieces are 0
            // to 4 and 5 to 16; at then becomes 17, which ends the loop.
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t end = std::min(list.find(',', at), list.size());
                // The lookup adds the picture even for the New row, so one that is in no other
                // category still gets a card.
                std::string& of = categoryOf[list.substr(at, end - at)];
                // The New row is left out of the join: cats gets "2" and apple "4".
                if (c > 0) of += (of.empty() ? "" : ",") + category->id;
                at = end + 1;
            }
        }
        for (const auto& [id, categoryIds] : categoryOf) {
            auto card = std::make_shared<CardVO>();
            card->id = id;
            // balloons, bicycle and campfire are in the New row alone and so fall back to category
            // "1".
            card->categoryId = categoryIds.empty() ? "1" : categoryIds;
            card->releaseDate = "01-01-26";
            card->isValid = "1";
            cards.push_back(std::move(card));
        }
        GameDataManager::Instance().CardVOListToDict(std::move(cards));
        GameDataManager::Instance().SetCategoryConfig(std::move(categories));
        ConstantUtils::isShowNewPageFireBase = true;
    }
    void Shoot(const std::string& name) {
        Frames(40);  // the thumbnails load and fade in over 0.8 s
        engine::Image screen = device->ReadScreen();
        const std::string file = name + "-" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ".png";
        const char* docs = std::getenv("GAME_DOCS_SCREENSHOT_DIR");
        // Without a docs folder the name starts with the process id, so test processes running at
        // once do not overwrite each other's file.
        const std::filesystem::path out =
            docs ? std::filesystem::path(docs) / file
                 : std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + file);
        EXPECT_TRUE(engine::gfxtest::WritePng(screen, out));
        if (!docs) std::filesystem::remove(out);
    }
    LibraryTexts englishTexts;
    InMemoryPaintedIds painted;
};

TEST_F(LibraryPagesScreenshotTest, MainMenuNewAndMyWork) {
    ::UIMainMenu& menu = ShowMainMenu();
    // Tab 1 is named "42", which the English table turns into "Animals".
    EXPECT_EQ(menu.Bar()->GetCellViewDataByIndex(1)->typeTheme, "Animals");
    Shoot("library-main-menu");
    {
        // A finger pulls the list up: the header slides away and the list scrolls on.
        engine::Input input;
        input.Attach(*world);
        engine::Vector2 finger{270.0f, 200.0f};
        input.QueueTouchDown(0, finger);
        Frames(1);
        // 16 steps of 25 pull the list up by 400 pixels, from 200 to 600, more than the header
        // needs to slide away.
        for (int i = 0; i < 16; ++i) {
            finger.y += 25.0f;
            input.QueueTouchMove(0, finger);
            Frames(1);
        }
        input.QueueTouchUp(0);
        Frames(1);
        EXPECT_EQ(menu.Header()->Displacement(), MainBarMoveTogether::TopBannerHeight);
        Shoot("library-main-menu-scrolled");
        input.Detach();
    }
    UIPage::ShowPage<UINew>();
    Shoot("library-new");
    // Set before My Work is shown; the page has to list the pictures in this order.
    painted.paintedIds = {"cats", "burger", "apple"};
    UIPage::ShowPage<UIMyWork>();
    Shoot("library-my-work");
    auto* myWork = UIPage::TryGetUIPage<UIMyWork>();
    ASSERT_NE(myWork, nullptr);
    EXPECT_EQ(myWork->HorPage()->GetPageViewDataByID(0)->picList,
              (std::vector<std::string>{"cats", "burger", "apple"}));
}

}  // namespace
