// Hints and bombs on a canvas of a generated picture in a world on the virtual clock, the bomb
// packs of the configuration, the daily video count, the counter texts and the hint prompt timers.

#include "core/ConfigRecords.h"
#include "core/ConstantUtils.h"
#include "core/NoneSpaceTipPage.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/fill/PaintedPictureRecords.h"
#include "paint/powerups/BombPurchase.h"
#include "paint/powerups/RewardTip.h"
#include "paint/ui/PaletteController.h"
#include "paint/ui/UIPaint.h"
#include "tests/paint/canvas/GeneratedCanvasFixture.h"
#include "tools/picturegen/PictureGen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Stands in for the painting page: it counts the calls the bomb code makes and shows nothing. The
// null effect parent means a bomb has to work without a place to put its effect.
class RecordingHost final : public CanvasPowerupHost {
public:
    void OnUsedBomb() override { ++used; }
    void OpenBombShop() override { ++shops; }
    engine::Object* BombEffectParent() override { return nullptr; }
    int used = 0;
    int shops = 0;
};

// 128 x 64: seven 8 x 8 squares in a row at y 28, colours 1, 2, 3 in turn (uids 1..7, left to right).
picturegen::PictureSpec RowOfSeven() {
    picturegen::PictureSpec spec;
    spec.id = "row";
    spec.width = 128;
    spec.height = 64;
    spec.palette = {{1, {240, 220, 160, 255}}, {2, {40, 120, 200, 255}}, {3, {200, 60, 60, 255}}};
    // The squares start at x 10, 26, 42 and so on up to 106. Colour 1 gets uids 1, 4 and 7, colour
    // 2 gets 2 and 5, colour 3 gets 3 and 6. They cover rows 28 to 35, which map onto themselves
    // when a 64-row picture is flipped, so the tests' y values hit from either direction.
    for (int i = 0; i < 7; ++i)
        spec.shapes.push_back({picturegen::ShapeKind::Rect, 10 + 16 * i, 28, 8, 8, 1 + i % 3});
    return spec;
}

class PowerupsTest : public paint_testing::GeneratedCanvasTest {
protected:
    // Hides the base helper of the same name to attach the recording host; a canvas made through
    // the base would not report to the counters.
    CardMaskController& Canvas(const picturegen::PictureSpec& spec, int selected) {
        CardMaskController& canvas = GeneratedCanvasTest::Canvas(spec, selected);
        canvas.powerups.host = &host;
        return canvas;
    }

    RecordingHost host;
};

TEST_F(PowerupsTest, HintTargetIsTheLastOpenRegionOfTheColourAtItsLabelPoint) {
    CardMaskController& canvas = Canvas(RowOfSeven(), 1);
    // Colour 1 holds uids 1, 4, 7; listed as 4, 7, 1 the last open one in list order is the target.
    std::vector<int>* list = canvas.fill.artData->GetRegionsOfPalatte(1);
    ASSERT_NE(list, nullptr);
    *list = {4, 7, 1};
    // The list is searched from its end: 4, 7, 1 gives 1, then 7 once 1 is filled. The order of
    // the list decides, not the size of the uid.
    EXPECT_EQ(canvas.powerups.FindFirstUnfinishedUidInPalatteIndex(1)->uid, 1);
    // Records the region as filled directly, with no tap or reveal, so the next search sees it as
    // closed at once.
    canvas.fill.opProgress.AddStep(1, 12, 30);
    EXPECT_EQ(canvas.powerups.FindFirstUnfinishedUidInPalatteIndex(1)->uid, 7);
    canvas.fill.opProgress.AddStep(7, 108, 30);
    canvas.fill.opProgress.AddStep(4, 60, 30);
    // With 1, 7 and 4 filled the colour has no open region and the result tests as false. A caller
    // has to check it before reading the uid.
    EXPECT_FALSE(canvas.powerups.FindFirstUnfinishedUidInPalatteIndex(1));

    // A label record at (100, 50) of a 1024 x 1024 picture: rows count from the top in the record.
    canvas.texWidth = 1024;
    canvas.texHeight = 1024;
    // x is (100 - 512) / 100 = -4.12. The row is flipped first, 1023 - 50 = 973, and (973 - 512) /
    // 100 = 4.61. Flipping with 1024 instead of 1023 would give 4.62 and miss the tolerance.
    const engine::Vector2 target = canvas.powerups.HintTarget(ArtRegion{100, 50, 10, 1, 1});
    EXPECT_NEAR(target.x, -4.12f, 1e-4f);
    EXPECT_NEAR(target.y, 4.61f, 1e-4f);
}

TEST_F(PowerupsTest, AHintIsSpentOnlyWhenTheColourHasSomethingLeft) {
    CardMaskController& canvas = Canvas(RowOfSeven(), 2);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    std::vector<int> shown;
    int finishedNotices = 0;
    CanvasPowerups::OnSetTipNumber.Subscribe(&shown, [&](int count) { shown.push_back(count); });
    CanvasPowerups::OnDoHint.Subscribe(&shown, [&] { ++finishedNotices; });
    prefs.SetCurTipCount(1);
    // Spending the only hint takes the count from 1 to 0, raises the used number, and announces
    // the new count, 0, to the subscriber. At 0 the badge changes to "AD".
    canvas.powerups.RequestHelp();
    EXPECT_EQ(prefs.CurTipCount(), 0);
    EXPECT_EQ(prefs.tipUsedNumber(), 1);
    EXPECT_EQ(shown, std::vector<int>{0});
    EXPECT_EQ(UIPaint::TipNumberText(prefs.CurTipCount()), "AD");

    // Colour 2 (uids 2 and 5) finished: no hint spent, the notice instead.
    canvas.fill.opProgress.AddStep(2, 28, 30);
    canvas.fill.opProgress.AddStep(5, 76, 30);
    // The colour's progress is set by hand to go with the two recorded steps. The assertion below
    // makes sure the canvas reads colour 2 as complete before the hint is requested.
    canvas.fill.palProgressDict[2] = 1.0f;
    prefs.SetCurTipCount(3);
    ASSERT_GE(canvas.fill.FillProgressOfPalatteIndex(2), 1.0f);
    canvas.powerups.RequestHelp();
    EXPECT_EQ(prefs.CurTipCount(), 3);
    EXPECT_EQ(finishedNotices, 1);
    // Still the single 0 from the first request: a refused hint must not announce a count.
    EXPECT_EQ(shown, std::vector<int>{0});
}

TEST_F(PowerupsTest, SevenRegionsFillTwoThenThreeThenTwoPerFrameAfterATenthOfASecond) {
    CardMaskController& canvas = Canvas(RowOfSeven(), 1);
    canvas.powerups.isUsedBomb = true;
    // Asks for the targets directly, at the pixel tapped below, to pin down which regions the bomb
    // reaches and their order before the timing is measured.
    const std::vector<CanvasPowerups::BombTarget> targets = canvas.powerups.FindBombTargets({64, 32});
    std::vector<int> uids;
    for (const auto& target : targets) uids.push_back(target.uid);
    EXPECT_EQ(uids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    PlayerPrefHelper::GetInstance().SetCurBombCount(2);
    const double tapTime = world.Time().time;
    // With the bomb armed, this tap sets off the bomb instead of filling the region under the
    // finger. The fills follow during later ticks.
    canvas.tap.TapAtPixel({64, 32});
    std::vector<int> perFrame;
    std::vector<double> when;
    size_t before = 0;
    for (int frame = 0; frame < 40; ++frame) {
        world.Tick();
        const size_t now = canvas.fill.opProgress.filledRegions.size();
        // Only frames in which the number of filled regions grew are noted, so 2, 3, 2 are the
        // sizes of the batches and idle frames in between leave no zeros.
        if (now != before) {
            perFrame.push_back(static_cast<int>(now - before));
            when.push_back(world.Time().time - tapTime);
        }
        before = now;
    }
    EXPECT_EQ(perFrame, (std::vector<int>{2, 3, 2}));
    ASSERT_EQ(when.size(), 3u);
    // The small tolerance absorbs rounding in the sum of frame times. Only the earliest moment is
    // checked, so a first batch that comes later also passes.
    EXPECT_GE(when[0], 0.1 - 1e-9);
    // One bomb is reported for the whole blast, though it filled seven regions in three batches.
    EXPECT_EQ(host.used, 1);
    EXPECT_EQ(canvas.SavedFillCount(), 7);
    EXPECT_TRUE(canvas.IsCompleted());
}

TEST_F(PowerupsTest, ABombSkipsARegionATapFilledMeanwhileAndReadsColoursByUid) {
    CardMaskController& canvas = Canvas(RowOfSeven(), 1);
    // The region list out of uid order: a lookup by list position would credit the wrong colour.
    std::reverse(canvas.fill.artData->regions.begin(), canvas.fill.artData->regions.end());
    PlayerPrefHelper::GetInstance().SetCurBombCount(1);
    canvas.powerups.isUsedBomb = true;
    // The bomb goes off here, but no tick follows before the manual fill, so its targets are
    // chosen while their fills are still to come.
    canvas.tap.TapAtPixel({64, 32});
    // Uid 7 (colour 1) is filled by a tap before the bomb reaches it.
    canvas.powerups.isUsedBomb = false;
    // Pixel 112 lies in the last square, which covers x 106 to 113. The fill has to be done when
    // the call returns, because uid 7 must be closed before the ticks let the bomb get to it.
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({112, 30}), CanvasTap::kFillDone);
    for (int frame = 0; frame < 60; ++frame) world.Tick();
    std::vector<int> filled = canvas.fill.opProgress.filledRegions;
    EXPECT_EQ(filled.size(), 7u);
    std::sort(filled.begin(), filled.end());
    // After sorting, equal uids would be neighbours, and unique reaches the end only if there are
    // none. The size of 7 alone could hide one region filled twice and another left out.
    EXPECT_EQ(std::unique(filled.begin(), filled.end()), filled.end());
    // In the reversed list position 1 holds uid 6 of colour 3, not uid 2 of colour 2. Crediting by
    // position would leave these two colours with wrong progress instead of exactly 1.
    EXPECT_FLOAT_EQ(canvas.fill.palProgressDict[2], 1.0f);
    EXPECT_FLOAT_EQ(canvas.fill.palProgressDict[3], 1.0f);
}

TEST_F(PowerupsTest, BombGridNearTheLeftEdgeAndEmptyBombs) {
    CardMaskController& canvas = Canvas(RowOfSeven(), 1);
    canvas.powerups.isUsedBomb = true;
    // From x 5 the grid reaches centres up to x 95 and probes 24 further: uids 1..7 all lie within.
    EXPECT_EQ(canvas.powerups.FindBombTargets({5, 32}).size(), 7u);
    // A range of 0 gives an empty result for the same point that reached seven regions. The range
    // is then put back, so that the next tap finds nothing because the regions are filled and not
    // because of the range.
    canvas.powerups.bombRange = 0;
    EXPECT_TRUE(canvas.powerups.FindBombTargets({5, 32}).empty());
    canvas.powerups.bombRange = 100;
    // Nothing within reach: no bomb spent.
    PlayerPrefHelper::GetInstance().SetCurBombCount(1);
    // The seven uids are marked as filled by hand; the coordinates play no part in this check, so
    // zeros do.
    for (const int uid : {1, 2, 3, 4, 5, 6, 7}) canvas.fill.opProgress.AddStep(uid, 0, 0);
    canvas.tap.TapAtPixel({64, 32});
    // Bomb fills come with a delay, so some frames pass before the count is read.
    for (int frame = 0; frame < 10; ++frame) world.Tick();
    EXPECT_EQ(host.used, 0);
    // Without bombs the tap opens the shop.
    PlayerPrefHelper::GetInstance().SetCurBombCount(0);
    // The shop opens even though no region is open, so the number of bombs is looked at before the
    // targets. The earlier tap, with one bomb in stock, did not open it, or the count would be 2.
    canvas.tap.TapAtPixel({64, 32});
    EXPECT_EQ(host.shops, 1);
}

TEST(CounterTexts, HintAndBombBadges) {
    // Pairs around the limits: zero and below read "AD", 1 to 99 are written out, and from 100 on
    // the text is "99+".
    const std::pair<int, const char*> hints[] = {{-2, "AD"}, {0, "AD"},    {1, "1"},
                                                 {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto& [count, text] : hints) EXPECT_EQ(UIPaint::TipNumberText(count), text) << count;
    // The bomb badge differs from the hint badge at both ends: "+" for zero and below, and a plain
    // "99" above 99.
    const std::pair<int, const char*> bombs[] = {{-1, "+"}, {0, "+"}, {7, "7"}, {99, "99"}, {100, "99"}};
    for (const auto& [count, text] : bombs) EXPECT_EQ(UIPaint::BombNumberText(count), text) << count;
}

TEST(BombPacks, FieldsParseOneByOneAndBadPacksAreSkipped) {
    // Packs 1, 2 and 7 remain. Pack 3 has a price that is no number, pack 4 has three of the six
    // fields, pack 5 a negative price, pack 6 a negative count, and the double semicolon leaves an
    // empty entry. A price of 0, as in pack 1, is valid.
    const std::vector<BombPurchaseData> packs = ParseBombPacks(
        "1,4,0,1,0,bomb1;2,1,30,3,1,bomb3;3,1,x,5,0,bad;4,1,10;5,1,-5,2,0,neg;6,1,5,-2,0,neg;;7,1,80,10,0,"
        "bomb10");
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[0], (BombPurchaseData{1, 4, 0, 1, false, "bomb1"}));
    EXPECT_TRUE(packs[0].IsVideoPack());
    EXPECT_EQ(packs[1], (BombPurchaseData{2, 1, 30, 3, true, "bomb3"}));
    EXPECT_EQ(packs[2].id, 7);
    EXPECT_TRUE(ParseBombPacks("").empty());
}

class DailyCountTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        // Saved values go to the test's own temporary folder. The setting comes after the reset,
        // which starts the process state afresh.
        engine::Settings::Instance().Set("folders.persistent", temp.Path().string());
    }
    void TearDown() override { engine::ResetProcessState(); }
    paint_testing::TempFolder temp;
};

TEST_F(DailyCountTest, TheBombVideoCountStartsAgainOnANewDayAndTheCapComesFromEntry20) {
    constexpr std::int64_t kDay = 86'400'000;
    // The integer division rounds down to the start of a UTC day, 1,789,948,800,000, and half a
    // day is added to reach noon, 1,789,992,000,000. Adding kDay later moves the clock to the next
    // date.
    constexpr std::int64_t kNoon = 1'790'000'000'000 / kDay * kDay + kDay / 2;
    engine::WallClock::SetFixedUtcMilliseconds(kNoon);
    BombVideoCount::SetToday(2);
    EXPECT_EQ(BombVideoCount::Today(), 2);
    engine::WallClock::SetFixedUtcMilliseconds(kNoon + kDay);
    // The stored 2 belongs to the day before, so it reads as 0 with no call that resets it.
    EXPECT_EQ(BombVideoCount::Today(), 0);
    // Without entry 20 the cap falls back to 3; the next line shows the entry taking over.
    EXPECT_EQ(BombVideoCount::Cap({}), 3);
    EXPECT_EQ(BombVideoCount::Cap({{"20", "5"}}), 5);
}

class TipTimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", temp.Path().string());
        // Each event is logged with the time since start and its flag, so the tests can check when
        // a prompt came as well as whether it was shown or hidden.
        RewardTip::OnUpdateSingleTipUI.Subscribe(this,
                                                 [this](bool show) { single.emplace_back(Now(), show); });
        DoubleRewardTip::OnUpdateTipUI.Subscribe(this,
                                                 [this](bool show) { offers.emplace_back(Now(), show); });
        DoubleRewardTip::CurrentState.Subscribe(this, [this](int, int, bool) { ++states; });
    }
    void TearDown() override {
        // The components are destroyed first, while the process state is still in place, and the
        // reset follows.
        world.DestroyAllObjects();
        engine::ResetProcessState();
    }
    // Measured from start, which a test may move. Entries logged before a move keep times from the
    // old zero point.
    double Now() const { return world.Time().time - start; }
    void Seconds(double seconds) {
        // The virtual clock advances through Tick alone, and the loop may run past the end by part
        // of a frame. The tests therefore compare times with a tolerance of 0.05.
        const double end = world.Time().time + seconds;
        while (world.Time().time < end) world.Tick();
    }
    paint_testing::TempFolder temp;
    engine::World world{engine::ClockMode::Virtual};
    double start = 0.0;
    std::vector<std::pair<double, bool>> single;
    std::vector<std::pair<double, bool>> offers;
    int states = 0;
};

TEST_F(TipTimersTest, PromptsComeSixAndTenSecondsAfterTheLastFillAndRest) {
    // The single hint prompt needs a hint in stock; the next test shows that none appears at 0.
    PlayerPrefHelper::GetInstance().SetCurTipCount(1);
    auto& tips = world.CreateObject("Tips").AddComponent<RewardTip>();
    auto& offer = world.CreateObject("Offer").AddComponent<DoubleRewardTip>();
    tips.SetInterAdStatus(false);
    offer.SetInterAdStatus(false);
    start = world.Time().time;
    CanvasTap::OnClickImg.Raise();
    // Three seconds is shorter than both delays, so neither prompt has fired when the zero point
    // is moved below.
    Seconds(3.0);
    // A second fill pushes both prompts back.
    start = world.Time().time;
    // This time the event comes from a colour cell instead of the canvas, and it must restart both
    // timers just the same.
    ColorCellView::OnClickImg.Raise();
    Seconds(12.5);
    ASSERT_GE(single.size(), 2u);
    // Had the first event's timer survived, the prompt would appear at 3.0 on the moved scale
    // instead of 6.0. The hide event follows at 12.0, after six seconds on screen.
    EXPECT_NEAR(single[0].first, 6.0, 0.05);
    EXPECT_TRUE(single[0].second);
    EXPECT_NEAR(single[1].first, 12.0, 0.05);
    EXPECT_FALSE(single[1].second);
    // Exactly one offer shows that the first event's ten-second timer was dropped; otherwise
    // another entry would appear at 7.0.
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_NEAR(offers[0].first, 10.0, 0.05);
    EXPECT_FALSE(tips.canBeNext);

    // At the daily limit a tap still reports the state but schedules nothing.
    PlayerPrefHelper::GetInstance().SetDoubleTipsToday(ConstantUtils::doubleTipsLimit);
    // The number of reports so far is kept, because the earlier events have already raised it and
    // only the increase counts.
    const int reported = states;
    offers.clear();
    CanvasTap::OnClickImg.Raise();
    // Eleven seconds reach past the ten-second delay, so an offer that had been scheduled would
    // show up in the list.
    Seconds(11.0);
    EXPECT_EQ(states, reported + 1);
    EXPECT_TRUE(offers.empty());
}

TEST_F(TipTimersTest, NoHintsNoPromptAndAHiddenOfferIgnoresEverything) {
    PlayerPrefHelper::GetInstance().SetCurTipCount(0);
    // Hiding the offer goes further than the daily limit: with this flag the tap does not even
    // report the state, hence 0 reports at the end.
    ConstantUtils::HideDoubleTip = true;
    auto& tips = world.CreateObject("Tips").AddComponent<RewardTip>();
    auto& offer = world.CreateObject("Offer").AddComponent<DoubleRewardTip>();
    tips.SetInterAdStatus(false);
    offer.SetInterAdStatus(false);
    CanvasTap::OnClickImg.Raise();
    // Longer than the six and the ten seconds, so both prompts had time to appear if either had
    // been scheduled.
    Seconds(15.0);
    EXPECT_TRUE(single.empty());
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(states, 0);
}

TEST(DeliverManagerTest, OneEntryPerPictureEmptiedWithItsComponent) {
    engine::ResetProcessState();
    engine::World world{engine::ClockMode::Virtual};
    auto& deliver = world.CreateObject("Deliver").AddComponent<DeliverManager>();
    ASSERT_EQ(DeliverManager::Instance(), &deliver);
    deliver.PictureChanged("a");
    deliver.PictureChanged("b");
    // Reporting "a" again adds no second entry and does not move it: the list stays a, b in order
    // of first report.
    deliver.PictureChanged("a");
    EXPECT_EQ(deliver.changedPic(), (std::vector<std::string>{"a", "b"}));
    deliver.RemoveChangeTag("a");
    EXPECT_FALSE(deliver.NeedRefresh("a"));
    world.DestroyAllObjects();
    // Destroying the objects clears the shared instance without a further tick, so no pointer to
    // the dead component remains for later users.
    EXPECT_EQ(DeliverManager::Instance(), nullptr);
    engine::ResetProcessState();
}

}  // namespace
