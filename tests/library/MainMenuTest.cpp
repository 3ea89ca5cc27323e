// The main menu, the New page and My Work on a generated catalogue of 12 categories of 2,000
// pictures each, laid out headless on a phone screen: drags that turn the pager past 200 pixels
// and snap back below it, the bar following, and the offsets that survive rebuilds and visits.

#include "tests/engine/gfx/GfxTestSupport.h"

#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/Module.h"
#include "library/ThumbnailPackages.h"

#include "paint/canvas/ZipPicturePackages.h"

#include "core/PaintedIdsSource.h"

#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"
#include "core/TextTable.h"

#include "data/GameDataManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kCategories = 12;
constexpr int kPicturesPerCategory = 2000;

class NumberTexts final : public TextTable {
public:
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
        engine::UiScreen::SetSize(kWidth, kHeight);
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
    void TearDown() override {
        engine::ResetProcessState();
        services.Clear();
        ui.reset();
        tweens.reset();
        world.reset();
        engine::RenderTexture::SetActive(nullptr);
        device.reset();
    }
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
        ScrollRectPage& page = *pager.Page();
        engine::PointerEventData event;
        event.position = {270.0f, 480.0f};
        page.OnBeginDrag(event);
        event.position.x += dx;
        page.OnDrag(event);
        page.OnEndDrag(event);
        Frames(20);
    }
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
    EXPECT_EQ(list->ListScroller()->NumberOfCells(), kPicturesPerCategory / 2);
}

TEST_F(MainMenuTest, OffsetsSurviveARebuildAndTheNewPageKeepsItsOwn) {
    ::UIMainMenu& menu = ShowMainMenu();
    TypePageController& pager = *menu.Pager();
    Drag(pager, -300.0f);
    CurrentList(pager)->ListScroller()->SetScrollPosition(6000.0f);
    Frames(2);
    const int builds = menu.Builds();
    menu.RefreshList(true);
    Frames(3);
    EXPECT_EQ(menu.Builds(), builds + 1);
    EXPECT_EQ(pager.CurTypeData()->id, 1);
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

// What the bar asks of the red-dot manager and the limited-free badge.
struct RecordingRewards final : NoLibraryRewards {
    void ShowRes(engine::Object& parent) override { badgeParents.push_back(parent.Name()); }
    void HideRes() override { ++hideRes; }
    void HideResOnce() override { ++hideResOnce; }
    [[nodiscard]] bool InitRedDotState(std::string_view name, bool isNew) override {
        states.emplace_back(name, isNew);
        return newPictures;
    }
    void CancelRedDot(std::string_view name) override { cancelled.emplace_back(name); }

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
    ConstantUtils::isShowNewPage = false;
    // The New tab is the one named by text 18.
    GameDataManager::Instance().CategoryConfig()[0]->name = "18";
    ::UIMainMenu& menu = ShowMainMenu();
    TypeBarController& bar = *menu.Bar();
    bar.OnCellClicked(*bar.GetCellViewByData(bar.GetCellViewDataByIndex(1)));
    Frames(20);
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

TEST_F(MainMenuTest, AWonActivityPictureKeepsTheActivityDotOnUntilTheTabIsPicked) {
    RecordingRewards rewards;
    rewards.newPictures = false;
    services.Provide<LibraryRewards>(rewards);
    GameDataManager::Instance().CategoryConfig()[1]->name = "212";  // the "Activity" tab's name
    ::UIMainMenu& menu = ShowMainMenu();
    TypeBarController& bar = *menu.Bar();
    bar.SetIsAddNewActivityCard(true);
    rewards = RecordingRewards{};
    rewards.newPictures = false;
    bar.RefreshTypeBar();
    Frames(2);
    EXPECT_TRUE(std::ranges::find(rewards.states, std::pair<std::string, bool>{"Category 212", false}) !=
                rewards.states.end());

    bar.OnCellClicked(*bar.GetCellViewByData(bar.GetCellViewDataByIndex(1)));
    Frames(20);
    EXPECT_FALSE(bar.IsAddNewActivityCard());
    rewards = RecordingRewards{};
    bar.RefreshTypeBar();
    Frames(2);
    EXPECT_TRUE(std::ranges::find(rewards.cancelled, "Category 212") != rewards.cancelled.end());
}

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
        services.Provide<TextTable>(englishTexts);
        auto& zips = services.Create<ZipPicturePackages>(ZipPicturePackages::BuiltInRoot(), nullptr);
        services.Provide<PicturePackages>(
            services.Create<ThumbnailPackages>(ZipPicturePackages::BuiltInRoot(), zips));
        services.Provide<PaintedIdsSource>(painted);
        const char* ids[][3] = {
            {"New", "18", "cats,apple,balloons,bicycle,burger,campfire,caterpillar,autumn_tree"},
            {"Animal", "42", "cats,caterpillar"},
            {"Blossom", "45", "autumn_tree"},
            {"Food", "48", "apple,burger,breakfast"}};
        std::vector<CardPtr> cards;
        std::vector<CategoryPtr> categories;
        std::map<std::string, std::string> categoryOf;
        for (int c = 0; c < 4; ++c) {
            auto category = std::make_shared<CategoryVO>();
            category->id = std::to_string(c + 1);
            category->category = ids[c][0];
            category->index = std::to_string(c);
            category->name = ids[c][1];
            categories.push_back(category);
            std::string list = ids[c][2];
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t end = std::min(list.find(',', at), list.size());
                std::string& of = categoryOf[list.substr(at, end - at)];
                if (c > 0) of += (of.empty() ? "" : ",") + category->id;
                at = end + 1;
            }
        }
        for (const auto& [id, categoryIds] : categoryOf) {
            auto card = std::make_shared<CardVO>();
            card->id = id;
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
    EXPECT_EQ(menu.Bar()->GetCellViewDataByIndex(1)->typeTheme, "Animals");
    Shoot("library-main-menu");
    UIPage::ShowPage<UINew>();
    Shoot("library-new");
    painted.paintedIds = {"cats", "burger", "apple"};
    UIPage::ShowPage<UIMyWork>();
    Shoot("library-my-work");
    auto* myWork = UIPage::TryGetUIPage<UIMyWork>();
    ASSERT_NE(myWork, nullptr);
    EXPECT_EQ(myWork->HorPage()->GetPageViewDataByID(0)->picList,
              (std::vector<std::string>{"cats", "burger", "apple"}));
}

}  // namespace
