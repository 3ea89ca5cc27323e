// The vector painting page as the game opens it, with a row of coloured squares for a picture:
// its tools (the hint count, the rewarded videos' hints, the double-hint offer's daily cap), the
// palette strip on its recycling scroller (numbers, the finished colour's flight, the jump to the
// next colour, a colour finished out of view) and the board's touches (the first-tap zoom, the
// drag and its clamp, the pinch and its limits), and the events the activities hear from it.

#include "tests/coloring/BoardFixture.h"
#include "tests/core/TestServerFixture.h"

#include "coloring/Module.h"
#include "coloring/files/HomeStruct.h"
#include "coloring/page/ColorBtnManager.h"
#include "coloring/page/UIPaintingPanel.h"
#include "coloring/page/VectorBoard.h"

#include "paint/Module.h"
#include "paint/page/LoadingChecker.h"
#include "ui/LocalLanguageManager.h"
#include "ui/Module.h"

#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/PathConstant.h"
#include "core/PlayerPrefHelper.h"
#include "services/ads/AdManager.h"

#include "engine/core/Module.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/scroller/Scroller.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <filesystem>

namespace {

using coloringtest::BoardTest;

class PageBelow final : public UIPage {
public:
    PageBelow() : UIPage("UIMainMenu") {}
};

// Ten colours; the two lightest (a pale grey and a pale yellow) number their cells in grey.
const std::vector<std::string> kColours = {"#f0f0f0", "#ff0000", "#00a000", "#0000ff", "#ffff80",
                                           "#800080", "#008080", "#804000", "#202020", "#ff8000"};

class VectorPageTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The page's template comes from the game's assets.
        engine::UiScreen::SetSize(540, 960);
        tweens = std::make_unique<engine::TweenManager>(world);
        input.Attach(world);
        engine::RegisterUiTypes();
        engine::RegisterScrollerTypes();
        for (const engine::Module* module : {&UiModule(), &PaintModule(), &ColoringModule()})
            if (module->registerTypes) module->registerTypes();
        OpenScreen();
        ASSERT_TRUE(device);
        // The overlay's texts come from the built-in language table.
        engine::Settings::Instance().Set("device.language", "English");
        serviceOwner.Replace<TextTable>(language);
        UIPage::ShowPage<PageBelow>();
    }
    void TearDown() override {
        engine::ResetProcessState();
        input.Detach();
        BoardTest::TearDown();
        tweens.reset();
    }

    // Opens the picture from the library's record and waits for its board and strip.
    UIPaintingPanel& Open(const std::vector<std::string>& colours = kColours) {
        const std::string number = "7001";
        const std::string svg = PathConstant::GetSvgPath(number);
        std::filesystem::create_directories(std::filesystem::path(svg).parent_path());
        EXPECT_TRUE(engine::io::WriteText(svg, coloringtest::RowOfSquares(colours)));
        CardVO card;
        card.id = "squares";
        card.uid = number;
        card.isColoring = "1";
        UIPage::ShowPage<UIPaintingPanel>(UIPage::PageData(PaintRequest{card}));
        auto* page = UIPage::TryGetUIPage<UIPaintingPanel>();
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(RunUntil([page] {
            VectorBoard* vector = UIPaintingPanel::Board();
            return vector && vector->IsReady() && page->Strip() && page->Strip()->Scroller() &&
                   !page->Strip()->Scroller()->ActiveCellViews().empty();
        }));
        VectorBoard* vector = UIPaintingPanel::Board();
        board = vector ? vector->ImageBoard() : nullptr;
        coloring = vector ? vector->ColoringControl() : nullptr;
        Frames(2);
        return *page;
    }

    // Shows the page for a picture whose files are not on the device yet; returns at once.
    UIPaintingPanel& OpenToDownload(const std::string& id, const std::string& number) {
        CardVO card;
        card.id = id;
        card.uid = number;
        card.isColoring = "1";
        UIPage::ShowPage<UIPaintingPanel>(UIPage::PageData(PaintRequest{card}));
        Frames(2);
        return *UIPage::TryGetUIPage<UIPaintingPanel>();
    }
    [[nodiscard]] static std::string OverlayMessage(UIPaintingPanel& page) {
        engine::Object* overlay = page.viewObject.Get() ? page.viewObject->FindChild("Loading") : nullptr;
        if (!overlay || !overlay->ActiveSelf()) return "(hidden)";
        engine::Object* back = overlay->FindChild("Back");
        auto* text = overlay->FindChild<engine::Text>("Message").Get();
        return (text ? text->GetText() : "?") + (back && back->ActiveSelf() ? " [Back]" : "");
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick();
    }
    void Seconds(double seconds) {
        const double end = world.Time().time + seconds;
        while (world.Time().time < end) world.Tick();
    }
    static Brushvale::ColorBtnManager& Strip(UIPaintingPanel& page) { return *page.Strip(); }
    // The groups of the strip's cells in view, left to right.
    static std::vector<int> ShownGroups(UIPaintingPanel& page) {
        std::vector<std::pair<float, int>> cells;
        for (const auto& handle : Strip(page).Scroller()->ActiveCellViews())
            if (auto* cell = dynamic_cast<Brushvale::PaletteController*>(handle.Get()))
                cells.emplace_back(cell->GetObject()->GetTransform().Position().x, cell->GroupID());
        std::ranges::sort(cells);
        std::vector<int> groups;
        for (const auto& [x, group] : cells) groups.push_back(group);
        return groups;
    }
    [[nodiscard]] int Selected() const { return coloring->colorBarControl().LastIndex(); }
    // The screen point of a block's label.
    [[nodiscard]] engine::Vector2 ScreenOf(int blockID) const {
        const engine::Vector3 screen = camera->WorldToScreenPoint(LabelPoint(blockID));
        return {screen.x, screen.y};
    }
    // A finger down and up at a screen point, a frame apart.
    void TouchAt(engine::Vector2 point) {
        input.QueueTouchDown(0, point);
        Frames(1);
        input.QueueTouchUp(0, point);
        Frames(2);
    }
    // Fills the block of a colour (block ids follow the squares) through the board's tap path.
    bool FillColour(int group) {
        coloring->colorBarControl().select(group);
        const bool filled = UIPaintingPanel::Board()->TapAt(ScreenOf(group));
        Seconds(1.5);
        return filled;
    }
    [[nodiscard]] bool IsFilled(int blockID) const {
        Vantrel::Control::BlockStatus* block = Block(blockID);
        return block && block->status() == Vantrel::Control::BlockStatus::Status::filled;
    }
    [[nodiscard]] std::string TipText(UIPaintingPanel& page) const {
        return page.tipNumberText ? page.tipNumberText->GetText() : "?";
    }

    std::unique_ptr<engine::TweenManager> tweens;
    LocalLanguageManager language;
    engine::Input input;
};

TEST_F(VectorPageTest, TheHintCountReadsADOrTheCountUpTo99AndEachVideoPaysItsHintsOnce) {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetCurTipCount(0);
    UIPaintingPanel& page = Open();
    EXPECT_EQ(TipText(page), "AD");
    const struct {
        int count;
        const char* text;
    } counts[] = {{1, "1"}, {99, "99"}, {100, "99+"}, {250, "99+"}, {0, "AD"}};
    for (const auto& c : counts) {
        page.SetTipNumber(c.count, false);
        EXPECT_EQ(TipText(page), c.text) << c.count;
    }

    // The reward table: one hint for scene 4, two for 9 (counted for the day), three for 17 (its
    // gift taken and hidden); another scene leaves the handler waiting.
    ConstantUtils::eyeProtectionType = 2;
    ConstantUtils::eye_tips_type2_open = 0;
    page.cVO.inGameVar = "1|0.5";
    page.InitGift();
    ASSERT_EQ(page.GiftThresholds().size(), 1u);
    ConstantUtils::curRewardProgressOrder = 0;
    const struct {
        AdsScene scene;
        int hints;
    } scenes[] = {{AdsScene::Reward_Level, 1},
                  {AdsScene::Double_Reward_Video_level, 2},
                  {AdsScene::Reward_PaintProgress, 3}};
    int owned = 0;
    for (const auto& c : scenes) {
        page.OnAddRewardVideoCallBack();
        AdManager::GetReward.Raise(AdsScene::Bomb);
        EXPECT_EQ(prefs.CurTipCount(), owned);
        AdManager::GetReward.Raise(c.scene);
        owned += c.hints;
        EXPECT_EQ(prefs.CurTipCount(), owned) << static_cast<int>(c.scene);
        EXPECT_EQ(TipText(page), std::to_string(owned));
        EXPECT_EQ(prefs.RewardVideoTipFoot, 1);
        AdManager::GetReward.Raise(c.scene);
        EXPECT_EQ(prefs.CurTipCount(), owned) << "paid twice";
    }
    EXPECT_EQ(prefs.DoubleTipsToday(), 1);
    EXPECT_TRUE(prefs.GetIsCardRewardInProgress("squares", 0.5f));
    EXPECT_FALSE(page.btnGiftlist[0]->GetObject()->ActiveSelf());
}

TEST_F(VectorPageTest, TheDoubleHintOfferHidesAtTheDailyCapAndTheAddButtonShows) {
    UIPaintingPanel& page = Open();
    page.OnDTState(3, 10, true);
    EXPECT_TRUE(page.doubleRewardBtn->ActiveSelf());
    EXPECT_FALSE(page.addButton->GetObject()->ActiveSelf());
    EXPECT_EQ(page.progressText->GetText(), "3/10");
    page.OnDTState(10, 10, true);
    EXPECT_FALSE(page.doubleRewardBtn->ActiveSelf());
    EXPECT_TRUE(page.addButton->GetObject()->ActiveSelf());
    EXPECT_EQ(page.progressText->GetText(), "10/10");
}

TEST_F(VectorPageTest, TheStripNumbersEachOpenColourByItsGroupAndGreysTheLightOnes) {
    UIPaintingPanel& page = Open();
    ASSERT_EQ(Strip(page).DataList().size(), kColours.size());
    const std::vector<int> shown = ShownGroups(page);
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[0], 0);
    for (const auto& handle : Strip(page).Scroller()->ActiveCellViews()) {
        auto* cell = dynamic_cast<Brushvale::PaletteController*>(handle.Get());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->_numberText->GetText(), std::to_string(cell->GroupID() + 1));
        EXPECT_EQ(cell->GetObject()->Name(), "Cell " + std::to_string(cell->GroupID()));
        const bool light = cell->GroupID() == 0 || cell->GroupID() == 4;
        EXPECT_EQ(cell->_numberText->GetColor().r, light ? 128.0f / 255.0f : 1.0f) << cell->GroupID();
        EXPECT_EQ(cell->IsSelected(), cell->GroupID() == Selected());
    }

    // A tap on a cell selects its colour.
    Brushvale::PaletteController* third = Strip(page).GetShownItemByItemValue(2);
    ASSERT_NE(third, nullptr);
    third->OnColorClick();
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(third->IsSelected());
    EXPECT_FALSE(Strip(page).GetShownItemByItemValue(0)->IsSelected());
}

TEST_F(VectorPageTest, AFinishedColourFliesOffAndTheStripJumpsToTheNextWhileMoreThanFiveRemain) {
    UIPaintingPanel& page = Open();
    engine::Scroller& scroller = *Strip(page).Scroller();
    Brushvale::PaletteController* cell = Strip(page).GetShownItemByItemValue(2);
    ASSERT_NE(cell, nullptr);
    coloring->colorBarControl().select(2);
    ASSERT_TRUE(UIPaintingPanel::Board()->TapAt(ScreenOf(2)));
    // Mid-flight: the cell shrinks and fades and its entry is still listed.
    ASSERT_TRUE(RunUntil([cell] { return cell->IsFlying(); }));
    Seconds(0.3);
    EXPECT_LT(cell->GetObject()->GetTransform().LocalScale().x, 1.0f);
    EXPECT_LT(cell->colorImg->GetColor().a, 1.0f);
    EXPECT_EQ(Strip(page).DataList().size(), kColours.size());
    Seconds(1.5);
    // Gone from the strip; the next colour selected, its cell second from the start.
    EXPECT_EQ(Strip(page).DataList().size(), kColours.size() - 1);
    EXPECT_EQ(Selected(), 3);
    EXPECT_FLOAT_EQ(scroller.ScrollPosition(), std::min(scroller.CellOffset(1), scroller.ScrollSize()));

    // Down to five colours: no jump, the strip starts at its start.
    for (int group : {3, 4, 5, 6}) ASSERT_TRUE(FillColour(group)) << group;
    EXPECT_EQ(Strip(page).DataList().size(), 5u);
    EXPECT_NEAR(scroller.ScrollPosition(), 0.0f, 0.5f);
    EXPECT_EQ(Selected(), 7);
}

TEST_F(VectorPageTest, AColourFinishedOutOfViewStillLeavesAndTheSelectionMovesOn) {
    UIPaintingPanel& page = Open();
    ASSERT_EQ(Strip(page).GetShownItemByItemValue(9), nullptr) << "the last colour should be out of view";
    ASSERT_TRUE(FillColour(9));
    EXPECT_EQ(Strip(page).DataList().size(), kColours.size() - 1);
    EXPECT_EQ(std::ranges::count(Strip(page).DataList(), 9, &Vantrel::Data::MaterialInfo::groupID), 0);
    // The nearest open colour before it is selected, and a tap fills it.
    EXPECT_EQ(Selected(), 8);
    EXPECT_TRUE(UIPaintingPanel::Board()->TapAt(ScreenOf(8)));
}

TEST_F(VectorPageTest, AColourFinishedDuringAnotherColoursFlightLeavesWithIt) {
    UIPaintingPanel& page = Open();
    ASSERT_NE(Strip(page).GetShownItemByItemValue(1), nullptr);
    coloring->colorBarControl().select(1);
    ASSERT_TRUE(UIPaintingPanel::Board()->TapAt(ScreenOf(1)));
    Frames(2);
    // The last colour, out of view, finished while the first one's cell is still flying.
    coloring->colorBarControl().select(9);
    ASSERT_TRUE(UIPaintingPanel::Board()->TapAt(ScreenOf(9)));
    Seconds(1.5);
    for (int group : {1, 9})
        EXPECT_EQ(std::ranges::count(Strip(page).DataList(), group, &Vantrel::Data::MaterialInfo::groupID), 0)
            << group;
    EXPECT_EQ(Strip(page).DataList().size(), kColours.size() - 2);
}

TEST_F(VectorPageTest, AWheelStepZoomsOnceAndItsPinchFillsNothing) {
    UIPaintingPanel& page = Open();
    (void)page;
    const int group = Selected();
    // A wheel notch as the desktop delivers it: the delta, and a short pinch about the cursor whose
    // second finger lifts on the block.
    const engine::Vector2 cursor = ScreenOf(group);
    input.QueueMouseWheel({0, 1});
    input.QueueTouchDown(0, {cursor.x - 100, cursor.y});
    input.QueueTouchDown(1, cursor);
    Frames(1);
    input.QueueTouchMove(0, {cursor.x - 110, cursor.y});
    Frames(10);
    input.QueueTouchUp(0);
    input.QueueTouchUp(1);
    Frames(2);
    // One notch's zoom, not compounded by its pinch.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.0f * 0.9f);
    Seconds(1.5);
    EXPECT_FALSE(IsFilled(group));
}

TEST_F(VectorPageTest, TheFirstTouchUpZoomsInAndOnlyTheNextTapFills) {
    UIPaintingPanel& page = Open();
    (void)page;
    const int group = Selected();
    TouchAt(ScreenOf(group));
    Seconds(0.6);
    EXPECT_NEAR(camera->OrthographicSize(), VectorBoard::kFirstTapCameraSize, 1e-3);
    EXPECT_FALSE(IsFilled(group));
    TouchAt(ScreenOf(group));
    Seconds(1.5);
    EXPECT_TRUE(IsFilled(group));
}

TEST_F(VectorPageTest, ADragFillsNothingStopsAtTheClampAndThePinchKeepsTheZoomInItsLimits) {
    UIPaintingPanel& page = Open();
    (void)page;
    VectorBoard& vector = *UIPaintingPanel::Board();
    const int group = Selected();
    // A pinch before the first tap cancels the first-tap zoom; it ends with its second finger on a
    // block ready to fill, which it does not fill.
    const engine::Vector2 centre = ScreenOf(group);
    input.QueueTouchDown(0, {centre.x - 20, centre.y});
    input.QueueTouchDown(1, {centre.x + 20, centre.y});
    Frames(1);
    for (int step = 1; step <= 10; ++step) {
        input.QueueTouchMove(0, {centre.x - 20 - 40.0f * step, centre.y});
        input.QueueTouchMove(1, {centre.x + 20 + 40.0f * step, centre.y});
        Frames(1);
    }
    EXPECT_TRUE(vector.IsPinching());
    EXPECT_FLOAT_EQ(vector.TargetCameraZoom(), std::max(VectorBoard::kMinCameraSize, 5.0f * 40 / 840));
    for (int step = 1; step <= 10; ++step) {
        input.QueueTouchMove(0, {centre.x - 1.0f, centre.y});
        input.QueueTouchMove(1, {centre.x + 1.0f, centre.y});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(vector.TargetCameraZoom(), VectorBoard::kMaxCameraSize);
    // The second finger brought onto the block once the view has settled, then both lift.
    for (int settle = 0; settle < 3; ++settle) {
        const engine::Vector2 on = ScreenOf(group);
        input.QueueTouchMove(0, {on.x - 2.0f, on.y});
        input.QueueTouchMove(1, on);
        Frames(30);
    }
    input.QueueTouchUp(0);
    input.QueueTouchUp(1);
    Frames(2);
    EXPECT_FALSE(vector.IsPinching());
    EXPECT_FALSE(vector.isClickScale());
    Seconds(1.5);
    EXPECT_FALSE(IsFilled(group));

    // A drag far to the right stops at half the picture's width; lifting the finger fills nothing.
    VectorBoard::SetCamOrthSize(5);
    const engine::Vector2 start = ScreenOf(group);
    input.QueueTouchDown(0, start);
    Frames(1);
    for (int step = 1; step <= 20; ++step) {
        input.QueueTouchMove(0, {start.x + 60.0f * step, start.y});
        Frames(1);
    }
    input.QueueTouchUp(0);
    Frames(2);
    EXPECT_FLOAT_EQ(vector.GetObject()->GetTransform().Position().x, board->GetWidthInWorldSize() * 0.5f);
    Seconds(1.5);
    EXPECT_FALSE(IsFilled(group));
    // The next tap fills.
    TouchAt(ScreenOf(group));
    Seconds(1.5);
    EXPECT_TRUE(IsFilled(group));
}

}  // namespace

TEST_F(VectorPageTest, TheActivitiesHearEveryFillTheCompletionAndTheLeaving) {
    std::vector<std::string> heard;
    int token = 0;
    VectorBoard::OnSingleStepPaintedForActivity.Subscribe(&token, [&] { heard.push_back("step"); });
    VectorBoard::OnCompletedBeforeSave.Subscribe(
        &token, [&](const std::string& id) { heard.push_back("completed " + id); });
    UIPaintingPanel::OnCloseEvent.Subscribe(&token, [&] { heard.push_back("close"); });
    UIPaintingPanel::OnBackEvent.Subscribe(&token, [&] { heard.push_back("back"); });
    UIPaintingPanel::OnBackClickEvent.Subscribe(
        &token, [&](const std::string& id) { heard.push_back("back click " + id); });

    // Two fills, then back: a step each, and the page's leaving.
    UIPaintingPanel* page = &Open();
    ASSERT_TRUE(FillColour(0));
    ASSERT_TRUE(FillColour(1));
    page->BackToMainMenu();
    Frames(2);  // the board's objects go at the frame's end
    EXPECT_EQ(heard, (std::vector<std::string>{"step", "step", "close", "back", "back click squares"}));

    // Opened again and finished: the completion comes with the last fill, before its step; then
    // only the hide follows (the completion page opens over the page).
    heard.clear();
    page = &Open();
    for (int group = 2; group < static_cast<int>(kColours.size()); ++group) ASSERT_TRUE(FillColour(group));
    Seconds(2);
    std::vector<std::string> expected(kColours.size() - 3, "step");
    for (const char* event : {"completed squares", "step", "close"}) expected.emplace_back(event);
    EXPECT_EQ(heard, expected);
    (void)page;
}

TEST_F(VectorPageTest, ASlowLoadOffersBackAfterTenSecondsAndAFailedOneKeepsItsMessage) {
    coretest::LoopbackServer server;
    engine::Settings::Instance().Set("server.resources", server.Url("/"));
    for (const char* file : {"zip.zip", "svg.svg", "config.json"}) {
        server.Answer(std::string("/Coloring/slow/") + file, {.body = "{}", .delay = std::chrono::hours(1)});
        server.Answer(std::string("/Coloring/broken/") + file, {.status = 500});
    }
    struct Case {
        const char* language;
        std::string loading, slow, failed, retry, back;
    };
    const std::vector<Case> cases = {
        {"English", "Loading the picture...", "The picture is taking a while to load.",
         "The picture could not be downloaded.", "Retry", "Back"},
        {"Japanese", "絵を読み込んでいます...", "絵の読み込みに時間がかかっています。",
         "絵をダウンロードできませんでした。", "再試行", "戻る"},
    };
    int number = 7101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        engine::Settings::Instance().Set("device.language", c.language);
        UIPaintingPanel* page = &OpenToDownload("slow", std::to_string(number++));
        Seconds(9.5);
        EXPECT_EQ(OverlayMessage(*page), c.loading);
        Seconds(1);
        EXPECT_EQ(OverlayMessage(*page), c.slow + " [Back]");
        page->BackToMainMenu();
        Frames(2);

        page = &OpenToDownload("broken", std::to_string(number++));
        ASSERT_TRUE(RunUntil([page, &c] { return OverlayMessage(*page) != c.loading; }));
        const std::string failed = OverlayMessage(*page);
        EXPECT_EQ(failed, c.failed + " [Back]");
        engine::Object* overlay = page->viewObject->FindChild("Loading");
        EXPECT_EQ(overlay->FindChild<engine::Text>("Retry/Text")->GetText(), c.retry);
        EXPECT_EQ(overlay->FindChild<engine::Text>("Back/Text")->GetText(), c.back);
        Seconds(11);
        EXPECT_EQ(OverlayMessage(*page), failed) << "the failure's message and buttons stay";
        page->BackToMainMenu();
        Frames(2);
    }
}

TEST_F(VectorPageTest, QuittingWhilePaintingLeavesTheCardsThumbnailWithTheFills) {
    Open();
    const std::filesystem::path thumbnail = FileHelper::ColorThumbnailPathForCard("squares");
    ASSERT_TRUE(FillColour(Selected()));
    ASSERT_FALSE(std::filesystem::exists(thumbnail));
    world.SendApplicationQuit();
    EXPECT_TRUE(std::filesystem::exists(thumbnail));
}
