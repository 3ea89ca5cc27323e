// The achievement model on row fixtures: the stage chain and the list forms, progress from
// completions, themes, hints, shares and login days, the popups it queues, and the migrations of
// older saved state.

#include "tests/rewards/AchievementFixture.h"

#include "core/ActivityCardSource.h"
#include "core/Player.h"

namespace {

using rewardstest::AchievementTest;
using rewardstest::Row;

// Three stages of completed pictures (group 1) and three of animal pictures (group 2, category "4").
std::vector<Row> PainterRows() {
    return {{"11", "2", 1, 1, 1},      {"12", "2", 3, 1, 2},      {"13", "2", 5, 1, 3},
            {"21", "3", 2, 2, 1, "4"}, {"22", "3", 4, 2, 2, "4"}, {"23", "3", 6, 2, 3, "4"}};
}

TEST_F(AchievementTest, CompletionsRaiseTheCountStagesAndACountThatPassesATargetCompletesItsStage) {
    Pictures({{"a1", "4"}, {"a2", "4,10"}, {"a3", "4"}, {"f1", "10"}, {"f2", "10"}, {"m1", "-1"}});
    Rows(PainterRows());
    ASSERT_EQ(model->gameFruitionDatas().size(), 6U);
    EXPECT_EQ(model->GetFruitionData("12")->preID(), 11);
    EXPECT_EQ(model->GetFruitionData("12")->afterID(), 13);
    EXPECT_EQ(model->GetFruitionData("13")->afterID(), -1);

    Complete("a1");
    EXPECT_EQ(Count("11"), 1);
    EXPECT_EQ(Count("21"), 1) << "a1 lies in category 4";
    EXPECT_TRUE(Reached("11"));
    EXPECT_FALSE(helper->GetFruitionCompletedTime("11").empty());
    Complete("f1");
    Complete("a1");  // a second completion of the same picture counts nothing
    EXPECT_EQ(Count("11"), 2);
    EXPECT_EQ(Count("21"), 1) << "f1 is a food picture";
    // A picture of two categories counts for either.
    Complete("a2");
    EXPECT_EQ(Count("21"), 2);
    EXPECT_TRUE(Reached("21"));
    EXPECT_EQ(helper->currentCompletedGameFruitionIDs(), (std::vector<std::string>{"1", "2"}));

    EXPECT_FALSE(helper->GetFruitionCompletedTime("12").empty()) << "three pictures";
    // Two pictures join the history before one update: the count jumps from 3 to 6, past stage
    // 13's target of 5, and the stage is completed all the same.
    account->completedHistoryIdsList.insert(account->completedHistoryIdsList.end(), {"a3", "f2"});
    ASSERT_TRUE(helper->GetFruitionCompletedTime("13").empty());
    Complete("m1");
    EXPECT_EQ(Count("13"), 6);
    EXPECT_FALSE(helper->GetFruitionCompletedTime("13").empty());
    model->PopupFruitions();
    EXPECT_EQ(Queued(PopUpType::Achievement), (std::vector<std::string>{"13", "21"}));
    EXPECT_EQ(Count("23"), 2) << "category -1 updates no category stage";
}

TEST_F(AchievementTest, PendingStagesQueueOnePopupPerGroupInTheOrderTheGroupsBecamePending) {
    Pictures({{"a1", "4"}, {"a2", "4"}, {"a3", "4"}});
    Rows(PainterRows());
    Complete("a1");  // group 1, stage 11
    Complete("a2");  // group 2, stage 21
    Complete("a3");  // group 1 again: stage 12 replaces 11
    ASSERT_EQ(model->popupFruitions().size(), 2U);
    EXPECT_TRUE(Queued(PopUpType::Achievement).empty()) << "the popups wait for the next page show";
    model->PopupFruitions();
    EXPECT_EQ(Queued(PopUpType::Achievement), (std::vector<std::string>{"12", "21"}));
    EXPECT_EQ(model->GetFruitionData("12")->popupType, FruitionPopupType::Auto);
    EXPECT_TRUE(model->popupFruitions().empty());
}

TEST_F(AchievementTest, AThemePictureCountsForTheFirstUnreachedThemeAchievementOnce) {
    Pictures({{"t1", "1"}, {"t2", "1"}, {"t3", "1"}}, "101");
    ThemeRecord("101", "t1,t2,t3");
    Rows({{"301", "1", 2, -1, -1, "101"}, {"302", "1", 3, -1, -1, "101"}});
    Complete("t1");
    Complete("t1");
    EXPECT_EQ(Count("301"), 1) << "counted once";
    EXPECT_EQ(Count("302"), 0) << "for the first achievement only";
    Complete("t2");
    EXPECT_TRUE(Reached("301"));
    EXPECT_EQ(Queued(PopUpType::Achievement), (std::vector<std::string>{"301"})) << "queued at once";
    EXPECT_EQ(helper->currentCompletedThemeFruitionIDs(), (std::vector<std::string>{"301"}));
    Complete("t3");
    EXPECT_EQ(Count("301"), 2);
    EXPECT_EQ(Count("302"), 1) << "the first one is reached: the next counts";
    EXPECT_EQ(account->fruitionCompleltedIdsList, (std::vector<std::string>{"t1", "t2", "t3"}));
}

TEST_F(AchievementTest, HintsSharesAndLoginDaysSetTheirStagesAndTheLoginCountsOnceADay) {
    Rows({{"41", "101", 1, 4, 1},
          {"42", "101", 3, 4, 2},
          {"51", "102", 1, 5, 1},
          {"52", "102", 2, 5, 2},
          {"61", "100", 1, 6, 1},
          {"62", "100", 2, 6, 2},
          {"71", "100", 1, 7, 1}});
    helper->SetTipUsedNumber(1);
    model->UpdateFruitionTipMaster();
    EXPECT_TRUE(Reached("41"));
    EXPECT_EQ(Count("42"), 1);

    EXPECT_TRUE(model->UpdateFruitionSharePerson());
    EXPECT_EQ(helper->shareNumber(), 1);
    EXPECT_TRUE(model->UpdateFruitionSharePerson());
    EXPECT_TRUE(Reached("52"));
    EXPECT_FALSE(model->UpdateFruitionSharePerson()) << "the third share completes nothing";

    model->UpdateFruitionLogin();
    EXPECT_EQ(helper->AccumulateLoginDays(), 1);
    EXPECT_EQ(Count("61"), 1);
    EXPECT_EQ(Count("71"), 0) << "only the first login group";
    EXPECT_TRUE(FruitionDataManager::isPopupLoginFruition);
    model->UpdateFruitionLogin();
    EXPECT_EQ(Count("62"), 1) << "a second login the same day counts nothing";
    EXPECT_FALSE(FruitionDataManager::isPopupLoginFruition);
    engine::WallClock::Advance(rewardstest::kDay);
    model->UpdateFruitionLogin();
    EXPECT_EQ(Count("62"), 2);
    EXPECT_EQ(helper->AccumulateLoginDays(), 2);
}

TEST_F(AchievementTest, TheListsShowOneStagePerGroupByOrdAndTheOpenThemesNewestFirst) {
    Pictures({{"a1", "4"}});
    Rows({{"11", "2", 1, 1, 1, "", 0, "", "30"},
          {"12", "2", 3, 1, 2, "", 0, "", "31"},
          {"21", "3", 2, 2, 1, "4", 0, "", "10"},
          {"22", "3", 4, 2, 2, "4", 0, "", "11"},
          {"31", "2", 9, 3, 1, "", 0, "", "10"},
          {"99", "2", 1, 9, 1, "", 0, "", "1", "0"},
          {"301", "1", 2, -1, -1, "101"},
          {"302", "1", 2, -1, -1, "102"}});
    auto ids = [](const std::vector<FruitionDataPtr>& list) {
        std::vector<std::string> out;
        for (const FruitionDataPtr& data : list) out.push_back(data->idText());
        return out;
    };
    EXPECT_EQ(model->GetFruitionData("99"), nullptr) << "isValid 0 is nowhere";
    // Equal ords keep row order.
    EXPECT_EQ(ids(model->GetUpdatedFrutionDatas(1)), (std::vector<std::string>{"21", "31", "11"}));
    // A completed stage with a next one: the list stands on the first stages until the group's
    // cell has played the change.
    Complete("a1");
    EXPECT_TRUE(model->isShowPreFruition());
    EXPECT_EQ(ids(model->GetUpdatedFrutionDatas(1)), (std::vector<std::string>{"21", "31", "11"}));
    model->SetIsShowPreFruition(false);
    EXPECT_EQ(ids(model->GetUpdatedFrutionDatas(1)), (std::vector<std::string>{"21", "31", "12"}))
        << "a reached stage gives its place to the next";
    EXPECT_TRUE(model->GetUpdatedFrutionDatas(3).empty());

    // Theme 102 was unlocked by a rookie plan yesterday; theme 101 starts at the earliest date.
    class Activities final : public ActivityCardSource {
    public:
        [[nodiscard]] bool IsActivityCard(std::string_view) override { return false; }
        [[nodiscard]] bool IsCurrentActivityCard(std::string_view) override { return false; }
        [[nodiscard]] bool IsRookieUser() override { return false; }
        void AddLockTheme(std::string_view) override {}
        [[nodiscard]] bool IsOpenTheme(std::string_view theme) override { return theme != lockedTheme; }
        [[nodiscard]] std::optional<std::int64_t> ThemeUnlockTime(std::string_view theme) override {
            if (theme == "102") return rewardstest::kNow - rewardstest::kDay;
            return std::nullopt;
        }
        std::string lockedTheme;
    } activities;
    owner.Provide<ActivityCardSource>(activities);
    EXPECT_EQ(ids(model->GetUpdatedFrutionDatas(2)), (std::vector<std::string>{"302", "301"}));
    activities.lockedTheme = "102";
    EXPECT_EQ(ids(model->GetUpdatedFrutionDatas(2)), (std::vector<std::string>{"301"}));
}

TEST_F(AchievementTest, TheMigrationsBringOlderProgressForwardOnceAndCollectUnclaimedGroups) {
    Pictures({{"a1", "4"}, {"a2", "4"}, {"f1", "10"}});
    Pictures({{"t1", "1"}, {"t2", "1"}}, "101");
    ThemeRecord("101", "t1,t2");
    account->completedIdsList = {"a1", "a2", "f1"};
    account->fruitionCompleltedIdsList = {"t1", "t2", "zz"};
    helper->SetFruitionProgress("301", 9);
    helper->SetIsFruitionGetReward("11", 1);
    std::vector<Row> rows = PainterRows();
    rows[0].reward = rows[3].reward = 2;  // stages 11 and 21 give hints
    rows.push_back({"301", "1", 5, -1, -1, "101"});
    Rows(rows);
    // Game progress: the completed list's size and category counts, once.
    EXPECT_EQ(Count("11"), 3);
    EXPECT_EQ(Count("21"), 2);
    EXPECT_EQ(helper->IsCheckOldGameData(), 1);
    // Theme progress: the counted pictures of the theme, set again (not added).
    EXPECT_EQ(Count("301"), 2);
    EXPECT_EQ(helper->CheckThemeFruitionData(), 1);
    // Unclaimed rewards: the groups with a reached stage not marked claimed (stage 11 is).
    EXPECT_EQ(helper->needCheckFruitionGroupIDs(), (std::vector<int>{1, 2}));
    EXPECT_EQ(helper->IsCheckOldGameFruitionReward(), 1);

    account->completedIdsList.push_back("f9");
    helper->SetFruitionProgress("301", 0);
    helper->SetNeedCheckFruitionGroupIDs({});
    Rows(rows);
    EXPECT_EQ(Count("11"), 3) << "the game migration ran once";
    EXPECT_EQ(Count("301"), 2) << "the theme migration runs on two builds";
    EXPECT_EQ(helper->CheckThemeFruitionData(), 2);
    EXPECT_TRUE(helper->needCheckFruitionGroupIDs().empty()) << "the reward migration ran once";
    Rows(rows);
    EXPECT_EQ(helper->CheckThemeFruitionData(), 2);
    // A second build gives the same reached counts.
    EXPECT_EQ(model->completedGameFruitionCount(), 3);
}

}  // namespace
