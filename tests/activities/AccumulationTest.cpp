// The accumulation activity: first completions counted on today's row, one grant a call at the
// thresholds, the progress popup's payload and the report, rookie levels and the plan finishing,
// the head start of a first plan, the token purchase of a day that is not running, and the
// registry's history for the "Activity" category.

#include "ActivitiesFixture.h"

#include "rewards/Warehouse.h"

#include "ui/Dialogs.h"

namespace activitytest {
namespace {

// Gives each test the same twelve pictures: the rows offer the p and q pictures as rewards, and
// the x pictures are the ones completed to earn them. "Activity" is a category that no picture
// names, so what it lists comes from the activity itself.
class AccumulationTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        Catalogue({{"p1", "4", ""},
                   {"p2", "4", ""},
                   {"p3", "4", ""},
                   {"q1", "5", ""},
                   {"q2", "5", ""},
                   {"q3", "5", ""},
                   {"x1", "4", ""},
                   {"x2", "4", ""},
                   {"x3", "4", ""},
                   {"x4", "4", ""},
                   {"x5", "4", ""},
                   {"x6", "4", ""}},
                  {{"4", "Animal"}, {"5", "People"}, {"30", "Activity"}});
        TrackingManager::Create();
    }
    // The registry text of won rewards: empty before the first grant, and an entry starts with the
    // picture's id and a colon, which the prefix checks below rely on.
    std::string Won() { return Registry("AccActivityReward"); }
};

TEST_F(AccumulationTest, GoldenThresholdsOneThreeFiveAndSixCompletions) {
    // The row's window opens on 2027-01-04, the day the fixture's clock is frozen at noon, so it
    // is the running day. The rows must be in the hub before the centre is made and the main menu
    // shown.
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("d", "G", "2027-01-04", "2027-01-05", {"p1", "p2", "p3"}, {1, 3, 5})});
    EventLog log;
    Centre();
    Show<UIMainMenu>();
    // Every other picture is a vector one: both painting engines count alike.
    int count = 0;
    for (const char* picture : {"x1", "x2", "x3", "x4", "x5", "x6"}) {
        // count is raised before the test, so x1 gives 1 and goes to the bitmap engine, x2 gives 2
        // and goes to the vector one.
        Complete(picture, ++count % 2 == 0 ? Engine::Vector : Engine::Bitmap);
        log.Note(fmt::format("{} completed: count {}, won \"{}\", Activity: {}", picture,
                             Hub().AccumulationActivityConfig[0].CompletedToday(), Won(),
                             CategoryText("Activity")));
    }
    // x1 is already in the completed history from the loop, so this is a repeat and not a first
    // completion; the golden log holds the count expected after it.
    Complete("x1");
    log.Note("x1 completed again: count " +
             std::to_string(Hub().AccumulationActivityConfig[0].CompletedToday()));
    log.ExpectGolden("thresholds-1-3-5");
}

TEST_F(AccumulationTest, AnOwnedFirstRewardMakesTheSecondTheFirstGrantAtItsThreshold) {
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("d", "G", "2027-01-04", "2027-01-05", {"p1", "p2", "p3"}, {1, 2, 3})});
    // p1 is owned before the centre exists, so the first reward left to grant is p2 at threshold
    // 2: x1 brings the count to 1 and wins nothing, x2 brings it to 2 and wins p2.
    Warehouse::GetAssets("p1", AssetsType::Card);
    Centre();
    Show<UIMainMenu>();
    Complete("x1");
    EXPECT_EQ(Won(), "") << "count 1 is below the second threshold";
    Complete("x2");
    EXPECT_TRUE(Won().starts_with("p2:"));
}

TEST_F(AccumulationTest, RookieLevelsFinishAtTheThirdRewardAndTheLastOneFinishesThePlan) {
    Rookie();
    // The plan and both levels share the group "R", and lid gives the levels their order. The next
    // plan id "-1" leaves no plan to follow.
    Hub().RookiePlanDataConfig = Plans({Plan("1", "1", "R", "3", "-1", "0")});
    Json first = AccRow("l1", "R", "2027-01-01", "2027-02-01", {"p1", "p2", "p3"}, {1, 2, 3});
    first["isRookie"] = "1";
    first["lid"] = "1";
    Json second = AccRow("l2", "R", "2027-01-01", "2027-02-01", {"q1", "q2", "q3"}, {1, 2, 3});
    second["isRookie"] = "1";
    second["lid"] = "2";
    Hub().AccumulationActivityConfig = AccRows({first, second});
    // Must be set before the centre and main menu run, since p1 is expected without a completed
    // picture. The head start counts as 1, so x1 makes 2 and x2 makes 3, which finishes the level.
    RookiePlan::SetFirstGift(1);
    Centre();
    Show<UIMainMenu>();
    EXPECT_TRUE(Won().starts_with("p1:")) << "the head start of a first plan reaches the first threshold";
    EXPECT_EQ(Hub().AccumulationActivityConfig[0].CompletedLevel(), 1);
    Complete("x1");
    Complete("x2");
    EXPECT_TRUE(Hub().AccumulationActivityConfig[0].DoneLevel());
    EXPECT_EQ(Accumulation().GetCurrentActiveData()->id, "l2")
        << "the next completion counts on the next level";
    // The second level gets no head start, so it takes three completions to pass its thresholds 1,
    // 2 and 3.
    for (const char* picture : {"x3", "x4", "x5"}) Complete(picture);
    const RookiePlanData& plan = Hub().RookiePlanDataConfig[0];
    EXPECT_EQ(plan.ActState(), RookieActivityState::Done);
    // The end is midnight at the start of the current day, although the clock stands at noon.
    EXPECT_EQ(plan.ActEndTime(), At(2027, 1, 4));
    EXPECT_EQ(Hub().AccumulationActivityConfig[1].CompletedLevel(), 3);
}

TEST_F(AccumulationTest, ALevelWonElsewhereIsFinishedSilentlyWhenItsActivityIsNew) {
    Rookie();
    // Not a first plan, so no head start looks at the level before the main menu does.
    Hub().RookiePlanDataConfig =
        Plans({Plan("0", "1", "Z", "3", "1", "0"), Plan("1", "1", "R", "3", "-1", "0")});
    RookiePlan::SetRecentRookiePlanId("1");
    Json level = AccRow("l1", "R", "2027-01-01", "2027-02-01", {"p1", "p2", "p3"}, {1, 2, 3});
    level["isRookie"] = "1";
    level["lid"] = "1";
    Hub().AccumulationActivityConfig = AccRows({level});
    // All three rewards are owned beforehand and no picture is completed, so showing the main menu
    // is what has to finish the level.
    for (const char* picture : {"p1", "p2", "p3"}) Warehouse::GetAssets(picture, AssetsType::Card);
    Centre();
    // Capture starts after the centre is made, so the two checks for missing lines cover what the
    // page show logs.
    engine::ScopedLogCapture log;
    Show<UIMainMenu>();
    EXPECT_TRUE(Hub().AccumulationActivityConfig[0].DoneLevel());
    EXPECT_EQ(Hub().RookiePlanDataConfig[1].ActState(), RookieActivityState::Done);
    EXPECT_FALSE(log.Contains("push AccumulateLess"));
    EXPECT_FALSE(log.Contains("grant"));
}

TEST_F(AccumulationTest, GoldenTheConfirmLineForPricesThreeEightAndEightWithSevenTokens) {
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("y", "G", "2027-01-03", "2027-01-04", {"p1", "p2", "p3"}),
                 AccRow("d", "G", "2027-01-04", "2027-01-05", {"q1", "q2", "q3"})});
    Centre();
    Show<UIMainMenu>();
    Warehouse::SetToken(10);
    EventLog log;
    // A copy taken before the first purchase: it doesn't follow later changes to the hub's row,
    // and all four purchases pass the same data.
    const AccumulationData yesterday = Hub().AccumulationActivityConfig[0];
    const auto buy = [&](int price, const std::string& picture) {
        log.Note(fmt::format("buy {} for {} with {} tokens", picture, price, Warehouse::Token()));
        AccumulationActivity::PurchaseCardByToken(price, {picture}, yesterday);
    };
    // Paying 3 of the 10 tokens leaves 7, so the next price of 8 is above the balance as well as
    // above the confirm line.
    buy(3, "p1");
    buy(8, "p2");
    auto* dialog = UIPage::TryGetUIPage<UITwoButtonWindow>();
    ASSERT_NE(dialog, nullptr) << "a price above the confirm line asks first";
    log.Note("dialog: " + std::any_cast<std::string>(dialog->data()) + "; yes");
    dialog->OnYesBtClick();
    Frames(2);
    buy(8, "p3");
    // Looked up again because the first dialog has been answered and its pointer must not be
    // reused.
    dialog = UIPage::TryGetUIPage<UITwoButtonWindow>();
    ASSERT_NE(dialog, nullptr);
    log.Note("dialog: " + std::any_cast<std::string>(dialog->data()) + "; no");
    dialog->OnNoBtClick();
    Frames(2);
    // Tries a negative price for the picture just declined; its outcome is checked through the
    // golden log, as are the results of yes and no.
    buy(-1, "p3");
    log.Note(fmt::format("tokens {}, won \"{}\"", Warehouse::Token(), Won()));
    log.ExpectGolden("confirm-line-3-8-8");
}

TEST_F(AccumulationTest, AnEmptyGrantStillTellsThePagesAndTheHistoryListsEachPictureOnce) {
    int updates = 0;
    // The callback refers to a local counter, so it has to be unsubscribed before the test ends.
    // No centre is made here: granting and reading the history work through static calls.
    AccumulationActivity::progressUpdateEvent.Subscribe(this, [&] { ++updates; });
    AccumulationActivity::GetReward({});
    EXPECT_EQ(updates, 1);
    AccumulationActivity::progressUpdateEvent.Unsubscribe(this);

    // Seeds an older list under its own key, overlapping the new grant. p1 is in both and appears
    // once with its grant time, q1 is in the old list alone and gets -1, and "gone" is left out of
    // the history.
    account->SetPlayerString("AccumulationActivityReward", "q1,p1,gone");
    AccumulationActivity::GetReward({"p1", "gone"});
    const PlayerPrefHelper::TickMap history = AccumulationActivity::GetHistoryNormalRewardDic();
    // Asserted rather than expected, because the lines below index both entries.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].first, "p1");
    EXPECT_GT(history[0].second, 0);
    EXPECT_EQ(history[1], (std::pair<std::string, std::int64_t>{"q1", -1}));
    EXPECT_TRUE(AccumulationActivity::IsRewardUnlock("gone"))
        << "an id the catalogue lacks is still recorded";
}

}  // namespace
}  // namespace activitytest
