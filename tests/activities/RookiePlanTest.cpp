// The rookie chain: the completed line, expired plans and their substitutes, plans running out
// and the interval before the next one, the end of the chain, chains that come back on
// themselves, the flags' readings, and the thresholds from the configuration and the remote one.

#include "ActivitiesFixture.h"

#include "services/analytics/TrackingSources.h"

namespace activitytest {
namespace {

class RookiePlanTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        Rookie();
    }
    static std::string Current() {
        const std::optional<RookiePlanData> plan = RookiePlan::GetCurrentPlan();
        return plan ? plan->id : "none";
    }
    std::string States() {
        return fmt::format("states {} start {} end {} recent \"{}\" normal {}",
                           Registry("RookieActivityState"), Registry("RookieActivityStartTime"),
                           Registry("RookieActivityEndTime "), RookiePlan::RecentRookiePlanId(),
                           RookiePlan::IsNormalActivityValid() ? 1 : 0);
    }
};

// A card-flop plan of two days, a day between, an accumulation plan of two days that the player
// finishes early, its day between, and the end of the chain, seen by the managers and the
// library on a main-menu show each morning.
TEST_F(RookiePlanTest, GoldenARookieChainResolvedAcrossDays) {
    Catalogue(
        {{"f1", "4", ""}, {"f2", "4", ""}, {"a1", "5", ""}, {"a2", "5", ""}, {"a3", "5", ""}, {"x", "4", ""}},
        {{"4", "Animal"}, {"5", "People"}});
    Hub().RookiePlanDataConfig =
        Plans({Plan("1", "2", "R1", "2", "2", "1"), Plan("2", "1", "R2", "2", "-1", "1")});
    Json level = {{"id", "r1"},
                  {"gid", "R1"},
                  {"time_s", ""},
                  {"time_e", ""},
                  {"taskVar", "1"},
                  {"bonusGroup", ""},
                  {"bonusGroupNew", "1,f1|1,f2"},
                  {"achievementId", "1"},
                  {"tipsVar", ""},
                  {"isRookie", "1"},
                  {"lid", "1"}};
    Hub().FlopActivityConfig = FlopRows({level});
    Json accLevel = AccRow("a", "R2", "2027-01-01", "2027-02-01", {"a1", "a2", "a3"}, {1, 2, 3});
    accLevel["isRookie"] = "1";
    accLevel["lid"] = "1";
    Hub().AccumulationActivityConfig = AccRows({accLevel});
    EventLog log;
    Centre();
    const auto morning = [&](int day, int hour = 9) {
        SetNow(At(2027, 1, day, hour));
        log.Note(fmt::format("2027-01-{:02} {:02}:00: current plan {}", day, hour, Current()));
        Show<UIMainMenu>();
        log.Note(States());
        log.Note("Animal: " + CategoryText("Animal") + "; People: " + CategoryText("People"));
    };
    morning(4);      // plan 1 starts today (stored as 00:00 of the 4th)
    morning(6, 0);   // two days since its start, to the millisecond: still current
    morning(6);      // ran out: ended on the 6th, its interval of a day runs
    morning(7, 0);   // a day since its end: not more than the interval yet
    morning(7);      // the interval is over: plan 2 starts
    Complete("c1");  // its one level: the three rewards finish the level and the plan
    Complete("c2");
    Complete("c3");
    log.Note(States());
    morning(8, 0);  // plan 2 done on the 7th, its interval runs
    morning(8);     // the chain's end: the rookie phase is over
    log.ExpectGolden("rookie-chain");
}

TEST_F(RookiePlanTest, TheCompletedLineHoldsThePlansBackUntilItIsReached) {
    Hub().RookiePlanDataConfig = Plans({Plan("1", "1", "g", "3", "-1", "0")});
    RookiePlan::SetCompletedLine(3);
    account->completedHistoryIdsList = {"p1", "p2"};
    EXPECT_EQ(Current(), "none");
    account->completedHistoryIdsList.push_back("p3");
    EXPECT_EQ(Current(), "1");
    EXPECT_EQ(RookiePlan::RecentRookiePlanId(), "1");
}

TEST_F(RookiePlanTest, AnExpiredFirstPlanGivesWayToItsSubstitute) {
    Hub().RookiePlanDataConfig =
        Plans({Plan("1", "1", "g1", "3", "-1", "0", "1", "2"), Plan("2", "2", "g2", "3", "-1", "0")});
    EXPECT_EQ(Current(), "2");
    EXPECT_EQ(RookiePlan::RecentRookiePlanId(), "2");
    EXPECT_EQ(Hub().RookiePlanDataConfig[0].ActState(), RookieActivityState::NotOpen);
    EXPECT_EQ(RookiePlan::GetFirstRookiePlanId(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(RookiePlanTest, AChainThatComesBackOnItselfEndsWithNoPlanInsteadOfLooping) {
    // Expired plans substituting each other, and finished plans following each other at once.
    Hub().RookiePlanDataConfig = Plans(
        {Plan("1", "1", "g1", "3", "-1", "0", "1", "2"), Plan("2", "1", "g2", "3", "-1", "0", "1", "1")});
    engine::ScopedLogCapture log;
    EXPECT_EQ(Current(), "none");
    EXPECT_TRUE(log.Contains("rookie plan 1 comes back in its own chain"));
    EXPECT_EQ(RookiePlan::GetFirstRookiePlanId(), (std::vector<std::string>{"1", "2"}));

    Hub().RookiePlanDataConfig =
        Plans({Plan("3", "1", "g3", "0", "4", "0"), Plan("4", "1", "g4", "0", "3", "0")});
    for (const RookiePlanData& plan : Hub().RookiePlanDataConfig) {
        plan.SetActState(RookieActivityState::Done);
        plan.SetActEndTime(At(2027, 1, 1));
    }
    RookiePlan::SetRecentRookiePlanId("3");
    EXPECT_EQ(Current(), "none");
    EXPECT_TRUE(log.Contains("rookie plan 3 comes back in its own chain"));
}

TEST_F(RookiePlanTest, TheFlagsReadTrueOnlyForOneAndAnAbsentNormalFlagEndsThePhase) {
    helper->SetNormalActivityValid(true);
    EXPECT_TRUE(RookiePlan::IsRookieEnd());
    account->SetPlayerString("RookieActivityValid", "2");
    EXPECT_FALSE(RookiePlan::IsRookieActivityValid());
    EXPECT_FALSE(RookiePlan::IsRookieEnd());
    account->SetPlayerString("RookieActivityValid", "1");
    account->SetPlayerString("NormalActivityValid", "");
    EXPECT_TRUE(RookiePlan::IsRookieEnd()) << "a record without the normal flag is past the rookie phase";
}

TEST_F(RookiePlanTest, ThresholdsComeFromTheRemoteConfigurationElseTheGlobalOne) {
    EXPECT_EQ(RookiePlan::CompletedLine(), 0);
    EXPECT_EQ(RookiePlan::FirstGift(), 0);
    Hub().SetGlobalConfig({{"25", "4"}, {"26", "x"}});
    EXPECT_EQ(RookiePlan::CompletedLine(), 4);
    EXPECT_EQ(RookiePlan::FirstGift(), 0) << "an entry that is no integer leaves the gift at 0";
    RemoteTuningTargets::Get().SetRookieCompletedLine(2);
    RemoteTuningTargets::Get().SetRookieFirstGift(3);
    EXPECT_EQ(RookiePlan::CompletedLine(), 2);
    EXPECT_EQ(RookiePlan::FirstGift(), 3);
}

}  // namespace
}  // namespace activitytest
