// The climb tower over tower rows: which row is current, its tables, winning pictures level by
// level, the countdown to the end, the stored state of each tower, and the bonuses handed out
// through the popup queue and taken from the reward popups.

#include "tests/rewards/ClimbTowerFixture.h"

#include "rewards/UIClimbTower.h"
#include "rewards/UIClimbTowerRewardPopup.h"
#include "rewards/Warehouse.h"

#include "data/CatalogueQueries.h"

namespace towertest {
namespace {

using rewardstest::kDay;
using rewardstest::kNow;

// Loads tower rows into the climb tower manager and checks the state it keeps, from choosing the
// current row to handing out the bonuses. Rows go into the configuration first and take effect at
// the next InitClimbTowerDatas or ShowMainMenu, so a test that edits rows loads again before it
// checks. Completed pictures then raise the won count and the level, and a completed tower turns
// its bonuses into popup triggers. The current tower and its levels are static state, while the
// won pictures and the taken reward are read back from the player's record.
TEST_F(ClimbTowerTest, TheLaterActiveRowIsCurrentAndItsBoundariesAreOutside) {
    Tower("early", "1,a");
    Tower("late", "1,b");
    // Both rows come after "late" in the configuration, so they would win if a start or an end
    // equal to now counted as active.
    Tower("startsNow", "1,c", "", 0, kDay);
    Tower("endsNow", "1,d", "", -kDay, 0);
    manager->InitClimbTowerDatas();
    ASSERT_TRUE(ClimbTowerActivityManager::curClimbTowerData);
    EXPECT_EQ(ClimbTowerActivityManager::curClimbTowerData->id, "late");
    EXPECT_EQ(manager->climbTowers.size(), 4u);
    EXPECT_EQ(manager->allCardList, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(manager->GetCurrentActivityGid(), "glate");
    EXPECT_TRUE(ClimbTowerActivityManager::IsCurrentActivity("glate"));
    EXPECT_FALSE(ClimbTowerActivityManager::IsCurrentActivity(""));
    EXPECT_FALSE(ClimbTowerActivityManager::IsCurrentActivity("gearly"));

    // Without a current tower: no gid, a zero window, nothing current; its pictures stay known.
    GameDataManager::Instance().ClimbTowerConfig.erase(
        GameDataManager::Instance().ClimbTowerConfig.begin(),
        GameDataManager::Instance().ClimbTowerConfig.begin() + 2);
    // Only "startsNow" and "endsNow" are left, and neither is active, so this load clears the
    // current tower that the first one set.
    manager->InitClimbTowerDatas();
    EXPECT_FALSE(ClimbTowerActivityManager::curClimbTowerData);
    EXPECT_EQ(manager->GetCurrentActivityGid(), "-1");
    EXPECT_EQ(manager->GetCurrentClimbTowerDuration().start.Year(), 1);
    EXPECT_TRUE(manager->IsActivityCard("c"));
    EXPECT_FALSE(manager->IsCurrentActivityCard("c"));
}

TEST_F(ClimbTowerTest, LevelAndBonusStringsBecomeTheTowersTables) {
    Tower("t", "1,a,b|2,c,d,e", "1,p7|3,5|5,20");
    manager->InitClimbTowerDatas();
    // The list runs against the level string, last level first and last picture first, so place 0
    // holds the top of the tower.
    EXPECT_EQ(manager->cardList, (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    ASSERT_EQ(ClimbTowerActivityManager::levelInfoDict.size(), 2u);
    // Levels are found by place counted from 0 and keep their own number as text: place 1 holds
    // level "2".
    EXPECT_EQ(ClimbTowerActivityManager::levelInfoDict[1].key, "2");
    EXPECT_EQ(ClimbTowerActivityManager::levelInfoDict[1].cards, (std::vector<std::string>{"c", "d", "e"}));
    ASSERT_EQ(manager->bonusInfoDict.size(), 3u);
    // Bonuses are found by their place in the string counted from 1, not by their kind: the entry
    // 5,20 stands third, so it is under 3 with kind Token and value 20.
    EXPECT_EQ(manager->bonusInfoDict.at(1), (BonusItem{"1", ItemType::Card, "p7", ""}));
    EXPECT_EQ(manager->bonusInfoDict.at(3), (BonusItem{"3", ItemType::Token, "20", ""}));

    // Rows that cannot be stored whole keep what can be, each loss logged.
    const std::vector<ClimbTowerLevel> levels = ParseClimbTowerLevels("1,a|x,b|1,c|2,a,f|3", "bad");
    // Five entries shrink to two levels: "x" is no number, the second "1" repeats a key, and "3"
    // has no pictures. Level 2 stays but loses "a", which level 1 already holds.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].cards, std::vector<std::string>{"a"});
    EXPECT_EQ(levels[1].key, "2");
    EXPECT_EQ(levels[1].cards, std::vector<std::string>{"f"})
        << "a picture listed twice keeps its first place";
    const std::map<int, BonusItem> bonuses = ParseClimbTowerBonuses("3|x,4|9,2|4,", "bad");
    // A dropped entry still uses up its place. "3" has no value, "x,4" has no numeric kind and
    // "4," has an empty value, so only the third entry "9,2" survives, and it keeps key 3 rather
    // than moving to 1.
    ASSERT_EQ(bonuses.size(), 1u);
    EXPECT_EQ(ClimbTowerBonusPayload(bonuses.at(3)), "9|2") << "a kind outside the enumeration by its number";
    EXPECT_TRUE(ParseClimbTowerBonuses("", "empty").empty());
}

TEST_F(ClimbTowerTest, TheCurrentLevelFollowsThePicturesWonAndStaysOnTheLastAtTheTop) {
    Tower("t", "1,a,b|2,c,d,e");
    manager->InitClimbTowerDatas();
    // Indexed by the number won. Level 1 has two pictures, so 0 and 1 give level 1 and 2 moves on.
    // All five won, and even a count of 6 beyond the tower's size, stay on level 2.
    const int expected[] = {1, 1, 2, 2, 2, 2, 2};
    for (int won = 0; won <= 6; ++won) {
        manager->completedActicityCardNum = won;
        EXPECT_EQ(manager->GetCurrentScene(), expected[won]) << won << " won";
    }
}

TEST_F(ClimbTowerTest, CompletionsWinPicturesOnceAdvanceTheLevelAndCompleteThisTowerOnly) {
    Cards({"a", "b", "c", "d", "e", "elsewhere"});
    Cards({"v"});
    GameDataManager::Instance().GetCardVO("v")->isColoring = "1";
    Tower("t1", "1,a,b|2,c,d,v");
    manager->InitClimbTowerDatas();

    Complete("elsewhere");
    EXPECT_TRUE(manager->gotCardList.empty()) << "pictures outside the tower change nothing";
    Complete("a");
    EXPECT_EQ(ClimbTowerActivityManager::curCompletedClimbCardID, "a");
    EXPECT_EQ(manager->completedActicityCardNum, 1);
    EXPECT_EQ(manager->curLevel, 1);
    Complete("a");
    EXPECT_EQ(manager->completedActicityCardNum, 1) << "a second completion is not counted again";
    Complete("b");
    // Level 1 holds only "a" and "b", so the second distinct win fills it and opens level 2.
    EXPECT_EQ(manager->curLevel, 2);
    EXPECT_EQ(activities.granted, (std::vector<std::string>{"a", "b"}));
    Complete("c");
    Complete("d");
    Complete("v");  // a vector picture counts like a bitmap one
    EXPECT_EQ(manager->curLevel, 2) << "the top keeps the last level";
    EXPECT_TRUE(ClimbTowerActivityManager::curClimbTowerData->isCompleted());
    // Completion is stored under a key ending in the tower's id, so finishing t1 says nothing
    // about t2.
    EXPECT_EQ(prefs->GetInt("ClimbTowerCompletedKey_t1", 0), 1);
    // The key of the won list carries no tower id, so wins add up across towers, in the order they
    // were won. "elsewhere" never entered it.
    EXPECT_EQ(record->GetPlayerString("ClimbTowerGotCardListKey_", ""), "a,b,c,d,v");
    EXPECT_TRUE(Warehouse::HaveCard("v")) << "a won picture is owned";

    // The next tower starts from nothing, though the won list keeps every tower's pictures.
    GameDataManager::Instance().ClimbTowerConfig.clear();
    Tower("t2", "1,d,e|2,f");
    manager->InitClimbTowerDatas();
    EXPECT_FALSE(ClimbTowerActivityManager::curClimbTowerData->isCompleted());
    EXPECT_EQ(manager->completedActicityCardNum, 1) << "d, won in the earlier tower, is one of this tower's";
    EXPECT_EQ(manager->curLevel, 1);
    // The three answers follow t2's levels, not only the won list. "a" was won in t1 but is not in
    // t2, so it counts as locked. "e" was never won but stands in the current level 1 and reads as
    // got, while "f" in level 2 does not.
    EXPECT_TRUE(manager->IsCardLocked("a"));
    EXPECT_FALSE(manager->IsCardGot("f"));
    EXPECT_TRUE(manager->IsCardGot("e"));
}

TEST_F(ClimbTowerTest, TheCountdownEndsAfterOneMoreWaitThanItsSecondsAndLetsTheTowerGo) {
    Tower("t", "1,a", "", -kDay, 2000);
    std::vector<int> ended;
    ClimbTowerActivityManager::timerEvent.Subscribe(this, [&ended](int value) { ended.push_back(value); });
    ShowMainMenu();
    ASSERT_TRUE(ClimbTowerActivityManager::curClimbTowerData);
    ASSERT_NE(UIPage::TryGetUIPage<UIClimbTower>(), nullptr);
    // The wall clock jumps past the row's end at 2000 in one step, yet no end is announced until
    // the countdown has run through its own frames.
    engine::WallClock::Advance(3000);
    Seconds(2.9);
    EXPECT_TRUE(ended.empty());
    // Brings the total to 3.1 seconds: two for the countdown and one for the extra wait, after
    // which -1 is raised exactly once.
    Seconds(0.2);
    EXPECT_EQ(ended, std::vector<int>{-1});
    EXPECT_FALSE(ClimbTowerActivityManager::curClimbTowerData);
    EXPECT_EQ(UIPage::TryGetUIPage<UIClimbTower>(), nullptr) << "the page goes with the tower";
}

TEST_F(ClimbTowerTest, TheWindowTheBannerMatchAndTheMainMenuShow) {
    Cards({"a", "b", "x"});
    GameDataManager& hub = GameDataManager::Instance();
    // Makes "b" a theme picture, the kind that keeps its place in the category.
    hub.GetCardVO("b")->theme = "th";
    hub.SetCategoryConfig({std::make_shared<CategoryVO>(CategoryVO{"10", "Food", "4", "48"})});
    hub.AddCardCategory("Food", std::make_shared<CardIdList>(CardIdList{"a", "b", "x"}));
    Tower("t", "1,a,b", "", -kDay, 6 * kDay);
    ShowMainMenu();
    // The tower's pictures leave their categories, theme pictures excepted, and the New list once.
    EXPECT_EQ(*hub.GetCurCategoryCardIds("Food"), (CardIdList{"b", "x"}));
    ASSERT_EQ(activities.removedFromNew.size(), 1u);
    // The order is that of the tower's picture list, last picture first. "b" leaves the New list
    // too, although its theme kept it in the category.
    EXPECT_EQ(activities.removedFromNew[0], (std::vector<std::string>{"b", "a"}));
    ShowMainMenu();
    EXPECT_EQ(activities.removedFromNew.size(), 1u);

    const ClimbTowerDuration window = manager->GetCurrentClimbTowerDuration();
    // The row starts a day before now, on the 9th, and ends six days after now, on the 16th, which
    // the window reports as the 15th.
    EXPECT_EQ(window.start.Day(), 9);
    EXPECT_EQ(window.end.Day(), 15) << "the end a day early";
    TopBannerCellViewData banner;
    // The tower runs from one day ago to six days ahead, so it lies within this banner. The two
    // ends are equal, which still matches.
    banner.startDT = kNow - 2 * kDay;
    banner.endDT = kNow + 6 * kDay;
    EXPECT_EQ(manager->GetNowClimbTowerDataByBannerData(banner),
              ClimbTowerActivityManager::curClimbTowerData);
    banner.startDT = kNow;
    EXPECT_EQ(manager->GetNowClimbTowerDataByBannerData(banner), nullptr) << "starts before the banner";
}

// The bonuses of a completed tower: queued once, each taken from its popup, the tower rewarded once
// all are taken.
class ClimbTowerBonusTest : public ClimbTowerTest {
protected:
    // One picture makes up the whole tower, so a single completion finishes it and the bonuses
    // fall due. "p7" is registered as well, so a picture bonus has something to show. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void CompleteTower(const std::string& bonus) {
        Cards({"a", "p7"});
        Tower("t", "1,a", bonus);
        ShowMainMenu();
        Complete("a");
        ASSERT_TRUE(ClimbTowerActivityManager::curClimbTowerData->isCompleted());
    }
    // Null when no popup is open or when the open one is of another type. Taking a reward can
    // bring up the next popup, so call this again after each OnReward instead of keeping the
    // pointer.
    UIClimbTowerRewardPopup* Shown() { return dynamic_cast<UIClimbTowerRewardPopup*>(popups->PopUpUI()); }
};

TEST_F(ClimbTowerBonusTest, BonusesAreQueuedOnceAndTheTowerIsRewardedWhenTheLastIsTaken) {
    CompleteTower("1,p7|3,5|5,20");
    manager->PopupRewardWindows();
    // Each trigger is the kind's name and the value, in the order of the bonus string: kind 1 is
    // Card, 3 is Tips and 5 is Token.
    EXPECT_EQ(Queued(), (std::vector<PopUpTrigger>{"Card|p7", "Tips|5", "Token|20"}));
    manager->PopupRewardWindows();
    EXPECT_EQ(Queued().size(), 3u) << "a second call pushes nothing";
    EXPECT_FALSE(ClimbTowerActivityManager::curClimbTowerData->IsReward()) << "pushed is not taken";

    Frames(2);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Payload(), "Card|p7");
    manager->PopupRewardWindows();
    EXPECT_EQ(Queued(), (std::vector<PopUpTrigger>{"Tips|5", "Token|20"}))
        << "the one on screen is not queued again";

    const int hints = helper->CurTipCount();
    Shown()->OnReward();
    // "a" was granted when the tower was completed; only "p7" comes from this popup. The next
    // popup is up straight away, with no frame in between.
    EXPECT_EQ(activities.granted, (std::vector<std::string>{"a", "p7"}));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Payload(), "Tips|5");
    Shown()->OnReward();
    EXPECT_EQ(helper->CurTipCount(), hints + 5);
    EXPECT_FALSE(ClimbTowerActivityManager::curClimbTowerData->IsReward());
    // The player leaves before the last one: it waits in the queue, and the tower is not rewarded.
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Payload(), "Token|20");
    Shown()->OnReward();
    EXPECT_EQ(Warehouse::Token(), 20);
    EXPECT_TRUE(ClimbTowerActivityManager::curClimbTowerData->IsReward());
    // The reward is recorded per tower id, and only once the third and last bonus has been taken.
    EXPECT_EQ(record->GetPlayerEntry("IsClimbTowerGetReward", "t"), "1");
    manager->PopupRewardWindows();
    Frames(2);
    EXPECT_EQ(Shown(), nullptr) << "a rewarded tower hands out nothing";
}

TEST_F(ClimbTowerBonusTest, BonusesWithNothingToShowCloseThemselvesAndThemesAreGranted) {
    Cards({"th1"}, "th");
    catalogue.themes.push_back({{"id", "th"}, {"purchaseTypeB", "5"}});
    GameDataManager::Instance().ThemeConfig = {{{"id", "th"}, {"cardIDs", "th1"}, {"purchaseTypeB", "5"}}};
    // Four bonuses, two of which lead nowhere: an unregistered picture and an unregistered theme.
    // They stand before and between the good ones, so the queue has to get past each.
    CompleteTower("1,nowhere|2,th|2,unknownTheme|4,3");
    manager->PopupRewardWindows();
    Frames(1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Payload(), "Card|nowhere");
    Frames(1);
    ASSERT_NE(Shown(), nullptr) << "the unknown picture's popup went; the queue went on";
    EXPECT_EQ(Shown()->Payload(), "ThemeGroup|th");
    EXPECT_FALSE(Warehouse::HaveTheme("th"));
    Shown()->OnReward();
    EXPECT_TRUE(Warehouse::HaveTheme("th"));
    EXPECT_TRUE(Warehouse::HaveCard("th1"));
    // Enough frames for the unknown theme's popup to open and close by itself, which leaves the
    // bombs on screen.
    Frames(4);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Payload(), "Bomb|3");
    const int bombs = helper->curBombCount();
    Shown()->OnReward();
    EXPECT_EQ(helper->curBombCount(), bombs + 3);
    EXPECT_FALSE(ClimbTowerActivityManager::curClimbTowerData->IsReward()) << "two bonuses were never taken";
}

TEST_F(ClimbTowerBonusTest, ATowerThatEndedBeforeItsBonusesWereTakenHandsThemOutAtTheNextShow) {
    CompleteTower("3,5");
    // The tower ends before its view showed the gift.
    GameDataManager::Instance().ClimbTowerConfig.front()["timeEnd"] = At(-1000);
    // The menu loads the rows again. No tower is current now, but the ended row is still
    // configured and its completion is stored, so its bonus is queued all the same.
    ShowMainMenu();
    EXPECT_FALSE(ClimbTowerActivityManager::curClimbTowerData);
    EXPECT_EQ(Queued(), std::vector<PopUpTrigger>{"Tips|5"});
    Frames(2);
    ASSERT_NE(Shown(), nullptr);
    Shown()->OnReward();
    // Taking the bonus marks the ended tower by its own id, although there is no current tower to
    // ask.
    EXPECT_EQ(record->GetPlayerEntry("IsClimbTowerGetReward", "t"), "1");
}

}  // namespace
}  // namespace towertest
