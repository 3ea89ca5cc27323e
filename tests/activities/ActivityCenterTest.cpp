// The activity centre: the reward registry and the "Activity" category, grants from outside the
// activities, the current-activity queries, and the reward locks of the rookie phase and after
// it, with pictures coming back in the same run when their lock ends.

#include "ActivitiesFixture.h"

namespace activitytest {
namespace {

// Fixture with one catalogue of twelve pictures, a set of rows and plans that a test loads through
// Rows(), and a text snapshot of what is listed and locked. o1 and o2 belong to no row that Rows()
// makes, so tests can use them as plain pictures.
class ActivityCenterTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        // Each entry is picture, categories and theme. na1 sits in both categories, so its lock
        // has to show in two lists at once. tR is shared by rf1 and rk1, which come from different
        // plans, while tA hangs on na2 alone.
        Catalogue({{"nf1", "4", ""},
                   {"na1", "4,5", ""},
                   {"na2", "5", "tA"},
                   {"oa1", "4", ""},
                   {"ra1", "4", ""},
                   {"rf1", "5", "tR"},
                   {"rf2", "5", ""},
                   {"rk1", "4", "tR"},
                   {"rk2", "4", ""},
                   {"rk3", "4", ""},
                   {"o1", "4", ""},
                   {"o2", "5", ""}},
                  {{"4", "Animal"}, {"5", "People"}, {"3", "Activity"}});
    }
    // Loads four accumulation rows, three card-flop rows and two rookie plans. A test has to call
    // it before the first lock pass, because the passes decide from these tables.
    void Rows() {
        Json refactor = AccRow("ra", "RA", "2027-01-02", "2027-01-20", {"ra1", "ra1", "ra1"});
        refactor["isRefactor"] = "1";
        Json rookieAcc = AccRow("rk", "RK", "2027-01-01", "2027-02-01", {"rk1", "rk2", "rk3"});
        rookieAcc["isRookie"] = "1";
        rookieAcc["lid"] = "1";
        // NA begins on the 7th at 10:00, after the boundary of the 6th that the golden test sets
        // up, while OA and RA began on the 2nd, before it. The golden needs rows on both sides of
        // the boundary.
        Hub().AccumulationActivityConfig = AccRows(
            {AccRow("na", "NA", "2027-01-07 10:00", "2027-01-09", {"na1", "na2", "na1"}),
             AccRow("oa", "OA", "2027-01-02", "2027-01-20", {"oa1", "oa1", "oa1"}), refactor, rookieAcc});
        // Builds one rookie level of group RF. Both times stay empty, so nothing in the row itself
        // can date it; the two levels differ in id, lid and the picture written into
        // bonusGroupNew, as in "1,rf1".
        const auto level = [](const std::string& id, const std::string& lid, const std::string& picture) {
            return Json{{"id", id},
                        {"gid", "RF"},
                        {"time_s", ""},
                        {"time_e", ""},
                        {"taskVar", "1"},
                        {"bonusGroup", ""},
                        {"bonusGroupNew", "1," + picture},
                        {"achievementId", "1"},
                        {"tipsVar", ""},
                        {"isRookie", "1"},
                        {"lid", lid}};
        };
        Hub().FlopActivityConfig = FlopRows({FlopRow("nf", "NF", "2027-01-07 10:00", "2027-01-09", "1,nf1"),
                                             level("rf-1", "1", "rf1"), level("rf-2", "2", "rf2")});
        // The last argument of a plan is its interval in days: 0 for plan 1, and 1 for plan 2,
        // whose end on the 5th therefore gives a boundary on the 6th.
        Hub().RookiePlanDataConfig =
            Plans({Plan("1", "2", "RF", "2", "2", "0"), Plan("2", "1", "RK", "1", "-1", "1")});
    }
    // Renders the two categories, then the closed pictures and themes in the order of the literal
    // lists, with "none" for an empty result. The lists are written out by hand, so a picture
    // added to Rows() stays out of the golden until it is added here too.
    std::string Locks() {
        std::string closed;
        for (const char* picture : {"nf1", "na1", "na2", "oa1", "ra1", "rf1", "rf2", "rk1", "rk2", "rk3"})
            if (!Centre().IsOpenCard(picture)) closed += std::string(closed.empty() ? "" : ",") + picture;
        std::string themes;
        for (const char* theme : {"tA", "tR"})
            if (!Centre().IsOpenTheme(theme)) themes += std::string(themes.empty() ? "" : ",") + theme;
        return fmt::format("Animal: {}; People: {}; locked pictures: {}; locked themes: {}",
                           CategoryText("Animal"), CategoryText("People"), closed.empty() ? "none" : closed,
                           themes.empty() ? "none" : themes);
    }
};

// Takes one snapshot before any pass and one after each change of plan state or clock. The passes
// build on one another: what an earlier one locked, a later one has to bring back within the same
// run.
TEST_F(ActivityCenterTest, GoldenCategoryContentsBeforeAndAfterEachLockPass) {
    Rows();
    Rookie();
    EventLog log;
    log.Note("before: " + Locks());
    SetNow(At(2027, 1, 4, 12));
    Centre().ExecuteRookieActivityLogic();
    log.Note("rookie phase, no plan started: " + Locks());

    // Index 0 is plan 1, the card-flop plan over RF. Its state is changed in place, so the next
    // pass sees a started plan without new tables being loaded.
    Hub().RookiePlanDataConfig[0].SetActState(RookieActivityState::Active);
    Hub().RookiePlanDataConfig[0].SetActStartTime(At(2027, 1, 4));
    Centre().ExecuteRookieActivityLogic();
    log.Note("card-flop plan started, every level of it open: " + Locks());

    // The chain is over: plan 2 ended on the 5th, its interval of a day makes the boundary the 6th.
    Hub().RookiePlanDataConfig[0].SetActState(RookieActivityState::Done);
    Hub().RookiePlanDataConfig[1].SetActState(RookieActivityState::End);
    Hub().RookiePlanDataConfig[1].SetActStartTime(At(2027, 1, 4));
    Hub().RookiePlanDataConfig[1].SetActEndTime(At(2027, 1, 5));
    // Names the plan whose end and interval make the boundary, here plan 2: the 5th plus one day.
    RookiePlan::SetRecentRookiePlanId("2");
    helper->SetNormalActivityValid(true);
    // The moments bracket the start of NF and NA on the 7th at 10:00: the day before, an hour
    // before, an hour after, and the next morning, while both still run until the 9th. The text
    // puts a 0 before the day, so it holds for days below 10.
    for (const auto& [day, hour] : {std::pair{6, 12}, {7, 9}, {7, 11}, {8, 9}}) {
        SetNow(At(2027, 1, day, hour));
        Centre().ExecuteRookieActivityLogic();
        log.Note(fmt::format("after the rookie phase, 2027-01-0{} {:02}:00: {}", day, hour, Locks()));
    }
    EXPECT_EQ(Centre().UnlockThemeDataTimeDict().at("tR"), At(2027, 1, 4))
        << "the theme of two started plans keeps the date of the first in the plan list";
    // The golden covers all the notes above, so a change to the wording or order in Locks()
    // changes the expected text as well.
    log.ExpectGolden("lock-passes");
}

// A run is a stretch of neighbouring rows with the same group. The order G, G, H, G makes three
// runs, so the second G stretch must not inherit the answer of the first.
TEST_F(ActivityCenterTest, RunsOfOneGroupAreDecidedFromTheirOwnFirstRow) {
    Rookie();
    helper->SetNormalActivityValid(true);
    // An interval of 0 puts the boundary on the plan's end itself, midnight of the 3rd, twelve
    // hours before g1 begins.
    Hub().RookiePlanDataConfig = Plans({Plan("1", "1", "R", "1", "-1", "0")});
    Hub().RookiePlanDataConfig[0].SetActState(RookieActivityState::End);
    Hub().RookiePlanDataConfig[0].SetActEndTime(At(2027, 1, 3));
    RookiePlan::SetRecentRookiePlanId("1");
    // The boundary is the 3rd; it is noon on the 4th. G's first run begins after the boundary
    // and before now: open, its second row too; H begins on the 6th: hidden; G's second run is
    // decided from its own first row, which begins on the 6th as well.
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("g1", "G", "2027-01-03 12:00", "2027-01-07", {"nf1", "nf1", "nf1"}),
                 AccRow("g1b", "G", "2027-01-06", "2027-01-07", {"rk2", "rk2", "rk2"}),
                 AccRow("h", "H", "2027-01-06", "2027-01-08", {"o1", "o1", "o1"}),
                 AccRow("g2", "G", "2027-01-06", "2027-01-07", {"o2", "o2", "o2"})});
    Centre().ExecuteRookieActivityLogic();
    EXPECT_TRUE(Centre().IsOpenCard("nf1"));
    // Taken alone, g1b would be hidden, since it begins on the 6th; it is open because g1 before
    // it is.
    EXPECT_TRUE(Centre().IsOpenCard("rk2")) << "decided with the first row of its run";
    EXPECT_FALSE(Centre().IsOpenCard("o1"));
    EXPECT_FALSE(Centre().IsOpenCard("o2")) << "its own run, decided from g2";
}

TEST_F(ActivityCenterTest, ThirdRewardsRecordCataloguedPicturesOnceAndRebuildTheActivityCategory) {
    // Called for its effect, as the result is unused: the static calls below then run with the
    // centre in place.
    Centre();
    engine::ScopedLogCapture log;
    ActivityCenter::GetThirdReward({"o1"});
    const std::string first = Registry("ThirdReward");
    // A day passes so that a second entry, or a renewed time on the first one, would change the
    // registry text and fail the comparison.
    SetNow(At(2027, 1, 5));
    ActivityCenter::GetThirdReward({"o1", "mail-only"});
    EXPECT_EQ(Registry("ThirdReward"), first) << "one entry, with the first time";
    // Two calls make two refreshes. The second call recorded nothing new, as o1 was known and
    // mail-only has no catalogue entry, so the refresh does not depend on a new record.
    EXPECT_EQ(library.mainMenuRefreshes, 2) << "still rebuilt and refreshed the second time";
    EXPECT_TRUE(log.Contains("granted picture mail-only is not in the catalogue; not recorded"));
    EXPECT_FALSE(ActivityCenter::IsRewardUnlock("mail-only"));
    EXPECT_EQ(CategoryText("Activity"), "o1");

    // rf1 carries the theme tR in the catalogue, which sends it to the theme page instead of the
    // category list.
    ActivityCenter::GetThirdReward({"rf1"});
    EXPECT_TRUE(ActivityCenter::IsRewardUnlock("rf1")) << "a theme picture is won";
    EXPECT_EQ(CategoryText("Activity"), "o1") << "but never listed in the category";
    EXPECT_TRUE(log.Contains("[test] theme page refreshes"));

    // Newest grant first, the old registry's pictures (no time) last.
    account->SetPlayerString("AccumulationActivityReward", "rk2");
    // o1 was granted on the 4th and o2 now on the 5th, so o2 leads; rk2 comes from the old player
    // string, has no time, and goes last.
    ActivityCenter::GetThirdReward({"o2"});
    EXPECT_EQ(CategoryText("Activity"), "o2,o1,rk2");
}

TEST_F(ActivityCenterTest, WithoutWonPicturesThereIsNoActivityCategory) {
    Centre();
    // A category is planted although nothing was won, so the rebuild has to remove it and not
    // merely skip making one.
    Hub().AddCardCategory("Activity", std::make_shared<CardIdList>(CardIdList{"o1"}));
    library.awake.Raise();  // the main menu's creation rebuilds it
    EXPECT_EQ(CategoryText("Activity"), "absent");
}

// Both tables hold a group S over the same dates, and o2 is a reward in both, so the answer shows
// which manager is asked first.
TEST_F(ActivityCenterTest, CurrentActivityQueriesAskTheAccumulationFirst) {
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("a", "S", "2027-01-03", "2027-01-09", {"o1", "o2", "o1"})});
    Hub().FlopActivityConfig = FlopRows({FlopRow("f", "S", "2027-01-03", "2027-01-09", "1,o2")});
    Show<UIMainMenu>();
    Centre();
    Show<UIMainMenu>();
    EXPECT_EQ(Centre().GetCurrentActivity("S"), VTLActivity::Accumulation);
    // An empty group id matches no activity, even while S is running.
    EXPECT_EQ(Centre().GetCurrentActivity(""), VTLActivity::None);
    EXPECT_EQ(Centre().GetCurrentActivityGid("o2"), "S");
    // "-1" is the answer for a picture that no current activity rewards, so callers must not take
    // it for a real group.
    EXPECT_EQ(Centre().GetCurrentActivityGid("rk1"), "-1");
    EXPECT_EQ(Centre().GetCurrentActivityDuration("S"), (Duration{At(2027, 1, 3), At(2027, 1, 9)}));
    EXPECT_FALSE(Centre().CurrentCardIsBack("o1"));
    EXPECT_TRUE(Centre().IsCurrentActivityCard("o2"));
    EXPECT_FALSE(Centre().IsActivityCard("rk1"));
    EXPECT_EQ(CategoryText("People").find("o2"), std::string::npos)
        << "the running activity's pictures are listed only through it";
}

}  // namespace
}  // namespace activitytest
