// The card-flop activity: painted steps turning thresholds into flip chances, the three kinds of
// step tip with their saved ids, the tips video's reward, rookie completions banked, the grants
// of each item kind with the token report of the item's own row, and the flip-all purchase.

#include "ActivitiesFixture.h"

#include "rewards/Warehouse.h"

#include "paint/ui/UIPaint.h"

#include "ui/Dialogs.h"

namespace activitytest {
namespace {

// Fixture with two one-day rows of the same group, "d" for the day the tests run on and "e" for
// the day after. The tests drive the activity through painted steps, completions and raised page
// events, then read the result back from the row, the stored preferences or the log.
class FlopTest : public ActivitiesTest {
protected:
    // The catalogue and both rows are in place before Centre() and the first Show, so those calls
    // work on them. A test that replaces the rows later does so after these calls have run.
    void SetUp() override {
        ActivitiesTest::SetUp();
        Catalogue({{"card", "4", ""}, {"themed", "4", "th"}, {"x1", "4", ""}}, {{"4", "Animal"}});
        // Each reward is a kind, a comma, then a picture id or an amount. Row "d" therefore holds
        // the picture "card", 2 tips, 30 tokens and 1 bomb, in that order, and tests index
        // bonusItemList by it; row "e" holds 7 tokens.
        Hub().FlopActivityConfig =
            FlopRows({FlopRow("d", "G", "2027-01-04", "2027-01-05", "1,card|3,2|5,30|4,1"),
                      FlopRow("e", "G", "2027-01-05", "2027-01-06", "5,7")});
        TrackingManager::Create();
        Centre();
        Show<UIMainMenu>();
    }
    // Looks the row up on each call, so after a test assigns a new configuration it gives the new
    // first row.
    const FlopData& Row() { return Hub().FlopActivityConfig[0]; }
    // "none" stands for a row with no stored task list yet, which differs from an empty list: that
    // would give an empty string.
    std::string Tasks() {
        const std::optional<std::vector<int>> tasks = Row().StepTaskToday();
        return tasks ? fmt::format("{}", fmt::join(*tasks, ",")) : "none";
    }
};

TEST_F(FlopTest, EachThresholdReachedEarnsOneChance) {
    EXPECT_EQ(Tasks(), "none");
    PaintSteps(9);
    EXPECT_EQ(Row().FlopChanceToday(), 0);
    EXPECT_EQ(Tasks(), "10,20,30,-1");
    // The tenth step reaches the threshold exactly, which is enough: 10 leaves the list and one
    // chance is added.
    PaintSteps(1);
    EXPECT_EQ(Row().FlopChanceToday(), 1);
    EXPECT_EQ(Tasks(), "20,30,-1");
    // 10 + 20 = 30 steps pass the thresholds 20 and 30 in one go, so both chances come together
    // and only the closing -1 is left.
    PaintSteps(20, Engine::Vector);  // the vector page's fills count alike
    EXPECT_EQ(Row().FlopChanceToday(), 3);
    EXPECT_EQ(Tasks(), "-1");
    // Past the last threshold steps are still counted, to 31, but earn nothing more.
    PaintSteps(1);
    EXPECT_EQ(Row().FlopChanceToday(), 3);
    EXPECT_EQ(Row().PaintedStepToday(), 31);
}

TEST_F(FlopTest, GoldenThresholdsTenTwentyThirtyCloseAtEightWatchTheVideo) {
    // The expected values of this test are in the golden record, so changing the wording of a note
    // changes the comparison too.
    EventLog log;
    PaintSteps(8);
    ::UIPaint::OnCloseEvent.Raise();
    ::UIPaint::OnCloseEvent.Raise();
    log.Note(fmt::format("steps {}, chances {}", Row().PaintedStepToday(), Row().FlopChanceToday()));
    // The event is raised directly, with no video played. At 8 steps the first threshold of 10 is
    // still 2 away.
    FlopActivity::OnTipsAdClickEvent.Raise(2);
    log.Note(fmt::format("after the video: steps {}, chances {}, thresholds left {}",
                         Row().PaintedStepToday(), Row().FlopChanceToday(), Tasks()));
    // Leaving the vector page is heard as leaving the bitmap one.
    UIPaintingPanel::OnCloseEvent.Raise();
    UIPaintingPanel::OnBackEvent.Raise();
    log.ExpectGolden("thresholds-10-20-30-video");
}

TEST_F(FlopTest, ProgressTipsFollowTheFractionsAndEachTipShowsOnce) {
    // Video steps of 1, so that no video tip comes before the fractions.
    Json row = FlopRow("t", "G", "2027-01-04", "2027-01-05", "1,card", "20,40");
    row["adVar"] = "1,1";
    Hub().FlopActivityConfig = FlopRows({row});
    // SetUp initialised the activity with the earlier rows, so it is initialised again for this
    // one.
    Flop().InitData(std::nullopt, true);
    engine::ScopedLogCapture log;
    // Contains cannot tell one push from two, so repeats are caught by counting the pushes.
    const auto pushes = [&] {
        return std::ranges::count_if(log.Lines(), [](const engine::LogLine& line) {
            return line.text.find("push FlopActivityTips") != std::string::npos;
        });
    };
    // (32 - 20) / (40 - 20) = 0.6 lies between the fractions 0.5 and 0.8. The first close shows
    // the type-1 tip for the reached 20, the second the type-0 tip with the 40 - 32 = 8 steps
    // left.
    PaintSteps(32);  // 0.6 of the way from 20 to 40, after the threshold of 20
    ::UIPaint::OnCloseEvent.Raise();
    EXPECT_TRUE(log.Contains("push FlopActivityTips 1,20"));
    ::UIPaint::OnCloseEvent.Raise();
    EXPECT_TRUE(log.Contains("push FlopActivityTips 0,8"));
    // The saved key joins threshold, fraction, group and row id, so each fraction of each
    // threshold is remembered separately.
    EXPECT_EQ(prefs->GetString("FlopActivity_StepProgressTips_40-0.5_G_t", ""), "1");
    PaintSteps(5);  // 0.85: the next fraction
    ::UIPaint::OnCloseEvent.Raise();
    EXPECT_TRUE(log.Contains("push FlopActivityTips 0,3"));
    EXPECT_EQ(prefs->GetString("FlopActivity_StepProgressTips_40-0.8_G_t", ""), "1");
    ::UIPaint::OnCloseEvent.Raise();
    EXPECT_EQ(pushes(), 3) << "no tip twice";
    PaintSteps(3);  // every threshold reached: the type-1 tip of 40 once, then nothing
    ::UIPaint::OnCloseEvent.Raise();
    ::UIPaint::OnCloseEvent.Raise();
    EXPECT_TRUE(log.Contains("push FlopActivityTips 1,40"));
    EXPECT_EQ(pushes(), 4);
}

TEST_F(FlopTest, ARowWhoseItemsAreAllWonGetsNoTips) {
    FlopActivity::GetReward(Row().bonusItemList);
    engine::ScopedLogCapture log;
    // Ten steps reach the first threshold, which would bring a type-1 tip if there were still
    // something to win.
    PaintSteps(10);
    ::UIPaint::OnCloseEvent.Raise();
    EXPECT_FALSE(log.Contains("push FlopActivityTips"));
}

TEST_F(FlopTest, GrantsAddEveryKindAndTheTokenReportNamesTheItemsOwnRow) {
    const int tips = helper->CurTipCount();
    const int bombs = helper->curBombCount();
    engine::ScopedLogCapture log;
    std::vector<BonusItem> items = Row().bonusItemList;
    items.push_back(Hub().FlopActivityConfig[1].bonusItemList[0]);  // tomorrow's row's 7 tokens
    items.push_back({"9", ItemType::ThemeGroup, "th", "d"});        // no grant acts on a theme
    items.push_back({"8", ItemType::Tips, "lots", "d"});            // no amount: adds nothing
    FlopActivity::GetReward(items);
    EXPECT_TRUE(FlopActivity::IsRewardUnlock("card"));
    EXPECT_EQ(helper->CurTipCount(), tips + 2);
    EXPECT_EQ(helper->curBombCount(), bombs + 1);
    EXPECT_EQ(Warehouse::Token(), 37);
    // The balances follow the order of the list: 30 from row "d" first, then 7 from row "e",
    // making 37.
    EXPECT_TRUE(log.Contains("token grant of 30 for G_d; balance 30"));
    EXPECT_TRUE(log.Contains("token grant of 7 for G_e; balance 37")) << "not today's row";
    EXPECT_TRUE(log.Contains("\"lots\" is no amount"));
    EXPECT_TRUE(Warehouse::HaveBonusItem(items[1]));
    // A second grant of the same items adds again, but records the picture once.
    FlopActivity::GetReward({items[1]});
    EXPECT_EQ(helper->CurTipCount(), tips + 4);
    FlopActivity::GetReward({items[0]});
    // Entries are separated by commas, so no comma means no second entry; that the picture is
    // recorded at all is checked above.
    EXPECT_EQ(std::ranges::count(Registry("FlopActivityReward"), ','), 0);
}

TEST_F(FlopTest, RookieCompletionsAreBankedOnlyOnceEach) {
    Rookie();
    Hub().RookiePlanDataConfig = Plans({Plan("1", "2", "R", "3", "-1", "0")});
    Json level = {{"id", "r1"},
                  {"gid", "R"},
                  {"time_s", ""},
                  {"time_e", ""},
                  {"taskVar", "2"},
                  {"bonusGroup", ""},
                  {"bonusGroupNew", "1,card"},
                  {"achievementId", "1"},
                  {"tipsVar", ""},
                  {"isRookie", "1"},
                  {"lid", "1"}};
    Hub().FlopActivityConfig = FlopRows({level});
    // Set before the menu is shown again, this is the head start of 2 in the counts below.
    RookiePlan::SetFirstGift(2);
    Show<UIMainMenu>();
    EXPECT_FALSE(FlopActivity::_isFirstRookieActivity)
        << "the show that found the first plan opened its panel";
    // The same picture completed in both engines counts once: 2 + 1 = 3.
    Complete("x1");
    Complete("x1", Engine::Vector);
    EXPECT_EQ(Hub().FlopActivityConfig[0].CompletedAct(), 3)
        << "the head start of 2 and one first completion";
    Complete("v1", Engine::Vector);
    EXPECT_EQ(Hub().FlopActivityConfig[0].CompletedAct(), 4) << "a vector picture's first completion counts";
    const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(Hub().FlopActivityConfig[0]);
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isRookie);
    EXPECT_EQ(progress->rookieTaskVar, 2);
    EXPECT_FALSE(progress->isAllLevelDone);
    PaintSteps(5);
    EXPECT_EQ(Hub().FlopActivityConfig[0].PaintedStepToday(), 0) << "steps count on normal rows only";
}

TEST_F(FlopTest, FlipAllAboveTheConfirmLineAsksAndYesGrantsEveryItem) {
    Warehouse::SetToken(20);
    // The balance of 20 covers the price of 12, so it is the question alone that holds the
    // purchase back; nothing is spent or granted until Yes.
    FlopActivity::PurchaseCardByToken(12, Row().bonusItemList, Row());
    EXPECT_EQ(Warehouse::Token(), 20) << "12 is above the confirm line of 5";
    auto* dialog = UIPage::TryGetUIPage<UITwoButtonWindow>();
    ASSERT_NE(dialog, nullptr);
    dialog->OnYesBtClick();
    // The price leaves 8, and the row's own token item then adds 30, which makes 38.
    EXPECT_EQ(Warehouse::Token(), 20 - 12 + 30);
    EXPECT_TRUE(FlopActivity::IsRewardUnlock("card"));
    const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(Row());
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isGetAllReward);
}

TEST_F(FlopTest, ProgressSummarisesTheThresholdsAroundThePaintedSteps) {
    // Standing exactly on a threshold counts as having reached it: 20 becomes the previous task
    // and progress towards 30 starts at (20 - 20) / (30 - 20) = 0.
    Row().SetPaintedStepToday(20);
    std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(Row());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->previousTask, 20);
    EXPECT_EQ(progress->nextTask, 30);
    EXPECT_FLOAT_EQ(progress->nextTaskProgress, 0.0f);
    EXPECT_EQ(progress->nextTaskAd, 3);
    EXPECT_EQ(progress->totalTaskStep, 30);
    Row().SetPaintedStepToday(30);
    progress = FlopActivity::GetFlopProgress(Row());
    // With the last threshold reached, -1 stands for no next task.
    EXPECT_EQ(progress->nextTask, -1);
    EXPECT_TRUE(progress->isGetAllChance);
    EXPECT_FALSE(FlopActivity::GetFlopProgress(std::nullopt));
}

}  // namespace
}  // namespace activitytest
