// The twin managers' skeleton, on the accumulation manager: today's row, overlapping groups, the
// countdown and what its end finds, the library categories following the current activity,
// reruns decided once for good, the after-rookie boundary, the rookie player without a plan of
// this kind, row offsets and the refresh flag of new server data.

#include "ActivitiesFixture.h"

namespace activitytest {
namespace {

// Fixture whose catalogue mirrors the activities: A's pictures lie in Animal, B's in People, and
// C's c1 in both, so a category text tells which group is being withheld. dog belongs to no row
// and serves as the unknown picture.
class ActivityManagerTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        Catalogue({{"mon", "4", ""},
                   {"tue", "4", ""},
                   {"wed", "4", ""},
                   {"b1", "5", ""},
                   {"b2", "5", ""},
                   {"b3", "5", ""},
                   {"c1", "4,5", ""},
                   {"c2", "4", ""},
                   {"c3", "4", ""},
                   {"dog", "4", ""}},
                  {{"1", "New"}, {"4", "Animal"}, {"5", "People"}});
    }
    // Gives today's row as "group/id", or "none". The first question after loading a table needs
    // no preparation, but once a row has been selected a test has to call InitData or raise the
    // refresh flag before asking about a new table.
    std::string Today() {
        const std::optional<AccumulationData> row = Accumulation().GetCurrentActiveData();
        return row ? row->gid + "/" + row->id : "none";
    }
};

// Follows three overlapping groups across midnight: the clock is moved, frames run, and the
// countdown's event, today's row and the categories go into one log, so the golden also fixes
// their order.
TEST_F(ActivityManagerTest, GoldenMondayToThursdayWithTheCountdownAndOverlappingGroups) {
    // Group A: Monday, Tuesday, Wednesday. Group B overlaps it from Tuesday to Saturday and comes
    // after it in the list, so A runs first; group C starts on Thursday but comes last.
    Hub().AccumulationActivityConfig = AccRows({
        AccRow("a1", "A", "2027-01-04", "2027-01-05", {"mon", "mon", "mon"}),
        AccRow("a2", "A", "2027-01-05", "2027-01-06", {"tue", "tue", "tue"}),
        AccRow("a3", "A", "2027-01-06", "2027-01-07", {"wed", "wed", "wed"}),
        AccRow("b", "B", "2027-01-05", "2027-01-09", {"b1", "b2", "b3"}),
        AccRow("c", "C", "2027-01-07", "2027-01-10", {"c1", "c2", "c3"}),
    });
    EventLog log;
    int lastTimer = 0;
    std::int64_t raisedAt = 0;
    // The handler holds references to locals of this test and is registered under the fixture, so
    // it has to be unsubscribed before the test returns. The time is read inside it, because a
    // reading after Frames() would miss the moment of the event.
    AccumulationActivity::timerEvent.Subscribe(this, [&](int seconds) {
        lastTimer = seconds;
        raisedAt = engine::WallClock::UtcNowMilliseconds();
        log.Note(
            fmt::format("timerEvent({}) at {} ms after Thursday 00:00", seconds, raisedAt - At(2027, 1, 7)));
    });
    const auto categories = [&] {
        log.Note("Animal: " + CategoryText("Animal") + "; People: " + CategoryText("People") +
                 "; New: " + CategoryText("New"));
    };
    Centre();
    categories();
    SetNow(At(2027, 1, 6, 12));
    // Showing the main menu after the clock has moved selects Wednesday's row and starts its
    // countdown; the timer check below depends on it.
    Show<UIMainMenu>();
    log.Note("Wednesday noon: today's row " + Today());
    categories();
    EXPECT_TRUE(Accumulation().IsTimerRunning());
    // The countdown of Wednesday's row: 43200 seconds left, raised once the count is below zero.
    SetNow(At(2027, 1, 6, 23, 59, 59));
    Frames(3);
    EXPECT_EQ(lastTimer, 0) << "no event before the end";
    // Midnight is passed in two steps, by half a second and then by a full one. The event may come
    // at either, since the limit below is 1000 ms, and the note records which it was.
    SetNow(At(2027, 1, 7) + 500);
    Frames(2);
    SetNow(At(2027, 1, 7) + 1000);
    Frames(2);
    EXPECT_EQ(lastTimer, -1);
    EXPECT_LE(raisedAt - At(2027, 1, 7), 1000) << "within one second after Thursday 00:00";
    log.Note("Thursday: today's row " + Today());
    categories();
    EXPECT_TRUE(Accumulation().IsTimerRunning()) << "the countdown restarts for the next row";
    AccumulationActivity::timerEvent.Unsubscribe(this);
    log.ExpectGolden("monday-to-thursday");
}

// The row ended at 00:00:00 and the clock stands at 00:00:05, so the count starts at minus five.
// An event raised at once could select, start and end again within one frame; the wait of a second
// breaks that circle.
TEST_F(ActivityManagerTest, ACountdownThatStartsBelowZeroWaitsASecondInsteadOfRestartingAtOnce) {
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("a1", "A", "2027-01-04", "2027-01-05", {"mon", "tue", "wed"})});
    int raised = 0;
    AccumulationActivity::timerEvent.Subscribe(this, [&](int) { ++raised; });
    // The ended row is handed to Timer() directly, because five seconds after its end the manager
    // would no longer offer it as today's.
    std::optional<AccumulationData> ended = Hub().AccumulationActivityConfig[0];
    SetNow(At(2027, 1, 5, 0, 0, 5));  // five seconds past the row's end
    Accumulation().Timer(ended);
    EXPECT_EQ(raised, 0) << "nothing within the starting frame";
    // Frames pass but the wall clock stands still, which shows that the wait is measured in time
    // and not in frames.
    Frames(2);
    EXPECT_EQ(raised, 0);
    // No Frames() call follows: moving the clock on by the missing second is enough to have the
    // event raised.
    SetNow(At(2027, 1, 5, 0, 0, 6));
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(Accumulation().IsTimerRunning()) << "no current row: no new countdown";
    AccumulationActivity::timerEvent.Unsubscribe(this);
}

// The decision about a rerun is stored per group under Ignore_AccActivity_ and the group id: 2
// keeps it, 1 drops it, and the default 0 read here means that nothing was stored.
TEST_F(ActivityManagerTest, ARerunIsKeptForGoodWithAThemePictureToWinElseDroppedForGood) {
    // Replaces the fixture's catalogue, since none of its pictures has a theme. t1 alone carries
    // one here.
    Catalogue({{"t1", "4", "th"}, {"n1", "4", ""}, {"n2", "4", ""}}, {{"4", "Animal"}});
    Json withTheme = AccRow("r1", "R", "2027-01-04", "2027-01-08", {"t1", "n1", "n2"});
    withTheme["isReturn"] = "1";
    Json plain = AccRow("r2", "S", "2027-01-04", "2027-01-08", {"n1", "n2", "n1"});
    plain["isReturn"] = "1";
    Hub().AccumulationActivityConfig = AccRows({withTheme});
    // Asking for today's row is what makes the decision, so the stored value can only be checked
    // after this line.
    EXPECT_EQ(Today(), "R/r1");
    EXPECT_EQ(prefs->GetInt("Ignore_AccActivity_R", 0), 2);
    Hub().AccumulationActivityConfig = AccRows({plain});
    // R is already selected, so the new table has no effect until the selection is run again with
    // InitData.
    Accumulation().InitData(std::nullopt, true);
    EXPECT_EQ(Today(), "none");
    EXPECT_EQ(prefs->GetInt("Ignore_AccActivity_S", 0), 1);
    // Later data that adds a theme picture changes nothing: the decision holds.
    plain["pic_id3"] = "t1";
    Hub().AccumulationActivityConfig = AccRows({plain});
    // The selection does run again, now with t1 in the row; the answer stays "none" because the
    // stored 1 is read before the pictures could count.
    Accumulation().InitData(std::nullopt, true);
    EXPECT_EQ(Today(), "none");
}

TEST_F(ActivityManagerTest, AfterTheRookiePhaseActivitiesThatBeganBeforeTheBoundaryAreNotShown) {
    Rookie();
    helper->SetNormalActivityValid(true);
    // The interval is two days, so an end on the 1st gives a boundary of 3 January 00:00:00. The
    // two tables below start exactly on it and one second later, which shows that the comparison
    // is strict.
    Hub().RookiePlanDataConfig = Plans({Plan("1", "1", "R", "1", "-1", "2")});
    Hub().RookiePlanDataConfig[0].SetActEndTime(At(2027, 1, 1));
    RookiePlan::SetRecentRookiePlanId("1");
    // The boundary is the end plan's end (1 January) plus its interval of two days.
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("a", "A", "2027-01-03 00:00:00", "2027-01-09", {"mon", "tue", "wed"})});
    EXPECT_EQ(Today(), "none") << "an activity starting on the boundary is never current";
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("b", "B", "2027-01-03 00:00:01", "2027-01-09", {"b1", "b2", "b3"})});
    Accumulation().InitData(std::nullopt, true);
    EXPECT_EQ(Today(), "B/b") << "one starting a second after it is";
}

TEST_F(ActivityManagerTest, ARookieWithoutAPlanOfThisKindHasNoRowWhileNormalActivitiesRun) {
    Rookie();
    // The second argument is the kind of plan: 2 is the card flop, 1 the accumulation. This
    // player's one plan is therefore of the other manager's kind, and the accumulation row is
    // passed over although its dates cover today.
    Hub().RookiePlanDataConfig = Plans({Plan("1", "2", "F", "3", "-1", "0")});
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("a", "A", "2027-01-03", "2027-01-09", {"mon", "tue", "wed"})});
    EXPECT_EQ(Today(), "none");
    // The list has to be empty as well, so a page that walks the rows finds nothing either.
    EXPECT_TRUE(Accumulation().GetCurrentActivityList().empty());
}

TEST_F(ActivityManagerTest, RowOffsetsCountFromTodaysRowAndNewDataIsSelectedOnlyByItsOwnManager) {
    Hub().AccumulationActivityConfig = AccRows({
        AccRow("a1", "A", "2027-01-03", "2027-01-04", {"mon", "mon", "mon"}),
        AccRow("a2", "A", "2027-01-04", "2027-01-05", {"tue", "tue", "tue"}),
        AccRow("a3", "A", "2027-01-05", "2027-01-06", {"wed", "wed", "wed"}),
    });
    EXPECT_EQ(Today(), "A/a2");
    // The offset is the row's index minus today's. With a2 at index 1, wed gives 2 - 1 = 1 and mon
    // gives 0 - 1 = -1.
    EXPECT_EQ(Accumulation().GetIndexInCurrentActivity("wed"), 1);
    EXPECT_EQ(Accumulation().GetIndexInCurrentActivity("mon"), -1);
    // The missing picture has index -1, so the result is -1 - 1 = -2. The number for "not found"
    // thus moves with today's index and is no fixed marker.
    EXPECT_EQ(Accumulation().GetIndexInCurrentActivity("dog"), -2) << "a picture of no row counts from -1";
    // A day that is over still counts as open, since it has begun; tomorrow's does not.
    EXPECT_TRUE(Accumulation().IsOpen(Hub().AccumulationActivityConfig[0]));
    EXPECT_FALSE(Accumulation().IsOpen(Hub().AccumulationActivityConfig[2]));
    // The shown span runs from the first row's start to the end of today's row, the 5th, and not
    // to the 6th, where the last row ends.
    EXPECT_EQ(Accumulation().GetCurrentActivityShowDuration(), (Duration{At(2027, 1, 3), At(2027, 1, 5)}));

    // Both flags are raised so that a manager clearing more than its own would be caught. No
    // InitData follows: the flag alone has to bring the new table in.
    Hub().SetRefreshUI(RefreshType::AccActivity, true);
    Hub().SetRefreshUI(RefreshType::FlopActivity, true);
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("b", "B", "2027-01-04", "2027-01-05", {"b1", "b2", "b3"})});
    EXPECT_EQ(Today(), "B/b") << "new server data runs the selection again";
    EXPECT_FALSE(Hub().IsRefreshUI(RefreshType::AccActivity, false));
    EXPECT_TRUE(Hub().IsRefreshUI(RefreshType::FlopActivity, false)) << "the other manager's flag stays";
}

TEST_F(ActivityManagerTest, AMainMenuShowWithANewActivityRefreshesTheMainMenuOnce) {
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("a", "A", "2027-01-03", "2027-01-09", {"mon", "tue", "wed"})});
    // The centre has to be there before the menu shows, because it is what reads the new-activity
    // flag and asks for the refresh.
    Centre();
    Show<UIMainMenu>();
    EXPECT_EQ(library.mainMenuRefreshes, 1);
    EXPECT_FALSE(Accumulation().isNewActivity) << "the centre read and cleared the flag";
    Show<UIMainMenu>();
    EXPECT_EQ(library.mainMenuRefreshes, 1) << "the same activity is not new";
}

}  // namespace
}  // namespace activitytest
