// The warehouse over the real saved state: the token balance and its bounds, the owned-asset and
// bonus lists in their stored form, and the ownership test with each of its terms.

#include "rewards/FruitionDataManager.h"
#include "rewards/Warehouse.h"

#include "tests/rewards/RewardsFixture.h"

#include "core/ActivityCardSource.h"

#include "data/GameDataManager.h"

#include "engine/core/Log.h"

#include <set>

namespace {

using rewardstest::RewardsTest;

// A running activity: its pictures, those it gave back, those its rewards unlocked.
class TestActivities final : public ActivityCardSource {
public:
    [[nodiscard]] bool IsActivityCard(std::string_view id) override {
        return running.contains(std::string(id));
    }
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view id) override {
        return running.contains(std::string(id));
    }
    [[nodiscard]] bool IsRookieUser() override { return false; }
    void AddLockTheme(std::string_view) override {}
    [[nodiscard]] bool IsRewardUnlock(std::string_view id) override {
        return unlocked.contains(std::string(id));
    }
    [[nodiscard]] bool CurrentCardIsBack(std::string_view id) override {
        return back.contains(std::string(id));
    }
    std::set<std::string> running, back, unlocked;
};

class WarehouseTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        owner.Provide<ActivityCardSource>(activities);
        Warehouse::OnTokenChange().Subscribe(this, [this] { ++tokenChanges; });
    }
    [[nodiscard]] std::string Stored(std::string_view key) { return record->GetPlayerString(key, ""); }

    TestActivities activities;
    int tokenChanges = 0;
};

TEST_F(WarehouseTest, EveryWriteOfTheBalanceIsAnnouncedAndStoredAsDecimalText) {
    EXPECT_EQ(Warehouse::Token(), 0);
    Warehouse::SetToken(0);
    EXPECT_EQ(tokenChanges, 1);
    EXPECT_EQ(Stored("VTLToken"), "0");
    Warehouse::SetToken(0);
    EXPECT_EQ(tokenChanges, 2) << "raised also when the value did not change";
    Warehouse::AddToken(30);
    EXPECT_EQ(Stored("VTLToken"), "30");
    EXPECT_EQ(tokenChanges, 3);

    // A purchase: a price above the balance writes nothing, the whole balance leaves 0.
    EXPECT_EQ(Warehouse::SpendToken(31), Warehouse::Spend::TooFew);
    EXPECT_EQ(tokenChanges, 3);
    EXPECT_EQ(Warehouse::SpendToken(30), Warehouse::Spend::Spent);
    EXPECT_EQ(Warehouse::Token(), 0);
    EXPECT_EQ(tokenChanges, 4);
}

TEST_F(WarehouseTest, TheBalanceStaysWithinItsBoundsAndAFreePriceIsADataError) {
    engine::ScopedLogCapture capture;
    Warehouse::SetToken(Warehouse::kMaxToken - 10);
    Warehouse::AddToken(1'000'000'000'000);
    EXPECT_EQ(Warehouse::Token(), Warehouse::kMaxToken);
    EXPECT_EQ(Stored("VTLToken"), "2147483647");
    EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Warning, "capped"));

    Warehouse::SetToken(5);
    const int before = tokenChanges;
    for (const int price : {0, -3}) {
        capture.Clear();
        EXPECT_EQ(Warehouse::SpendToken(price), Warehouse::Spend::BadPrice) << price;
        EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Error, "data error")) << price;
    }
    EXPECT_EQ(Warehouse::Token(), 5);
    EXPECT_EQ(tokenChanges, before);

    // Stored texts this warehouse never writes.
    const struct {
        std::string_view stored;
        int read;
    } cases[] = {{"", 0}, {"abc", 0}, {"-40", 0}, {"99999999999", Warehouse::kMaxToken}, {"12", 12}};
    for (const auto& c : cases) {
        record->SetPlayerString("VTLToken", c.stored);
        EXPECT_EQ(Warehouse::Token(), c.read) << c.stored;
    }
}

TEST_F(WarehouseTest, TheConfirmationLineIsEntry19OrFive) {
    EXPECT_EQ(Warehouse::TokenConfirmLine(), 5);
    catalogue.globalConfig.push_back({"19", "8"});
    EXPECT_EQ(Warehouse::TokenConfirmLine(), 8);
    catalogue.globalConfig.back().var = "eight";
    EXPECT_EQ(Warehouse::TokenConfirmLine(), 5);
}

TEST_F(WarehouseTest, AnAssetIsRecordedOnceWithTheTimeOfItsFirstRecording) {
    Warehouse::GetAssets("dragon", AssetsType::Card);
    Warehouse::GetAssets("101", AssetsType::Theme);
    Warehouse::GetAssets("7", AssetsType::GSItem);
    // 2026-03-10 12:00 local time: 639087408000000000 ticks of 100 ns since 0001-01-01.
    const std::string first = Stored("VTLAssets");
    EXPECT_EQ(first,
              "Card_dragon:639087408000000000,Theme_101:639087408000000000,GSItem_7:639087408000000000");
    (void)record->TakePendingKeys();

    engine::WallClock::Advance(rewardstest::kDay);
    Warehouse::GetAssets("dragon", AssetsType::Card);
    EXPECT_EQ(Stored("VTLAssets"), first);
    EXPECT_TRUE(record->TakePendingKeys().empty()) << "a recorded asset writes nothing";

    EXPECT_TRUE(Warehouse::HaveAssets("dragon", AssetsType::Card));
    EXPECT_FALSE(Warehouse::HaveAssets("dragon", AssetsType::Theme));
    EXPECT_FALSE(Warehouse::HaveAssets("drago", AssetsType::Card));

    // The bonus list lives in the preference store only, keyed without the item's content.
    const BonusItem hints{"2", ItemType::Tips, "3", "f9"};
    Warehouse::GetAssets(hints);
    Warehouse::GetAssets(BonusItem{"2", ItemType::Tips, "5", "f9"});
    EXPECT_EQ(prefs->GetString("VTLAssetsProperty"), "Tips_2_f9:639088272000000000");
    EXPECT_TRUE(Warehouse::HaveBonusItem(BonusItem{"2", ItemType::Tips, "other", "f9"}));
    EXPECT_FALSE(Warehouse::HaveBonusItem(BonusItem{"2", ItemType::Tips, "3", "f8"}));
}

TEST_F(WarehouseTest, TheListsAreReadAgainWhenTheRecordChangesUnderTheWarehouse) {
    EXPECT_FALSE(Warehouse::HaveAssets("rose", AssetsType::Card));
    // Another device's record arrives with the login.
    record->SetPlayerString("VTLAssets", "Card_rose:1,Card_flower_vase:2,broken,Card_x:notticks");
    EXPECT_FALSE(Warehouse::HaveAssets("rose", AssetsType::Card)) << "the kept set answers until told";
    Warehouse::ForgetParsedLists();
    EXPECT_TRUE(Warehouse::HaveAssets("rose", AssetsType::Card));
    EXPECT_TRUE(Warehouse::HaveAssets("flower_vase", AssetsType::Card)) << "ids may hold '_'";
    EXPECT_FALSE(Warehouse::HaveAssets("x", AssetsType::Card)) << "an entry without ticks is no entry";
    Warehouse::GetAssets("tulip", AssetsType::Card);
    EXPECT_EQ(Stored("VTLAssets"),
              "Card_rose:1,Card_flower_vase:2,broken,Card_x:notticks,Card_tulip:639087408000000000");
}

TEST_F(WarehouseTest, HaveCardAnswersAtTheFirstOfItsTermsThatHolds) {
    Theme("t5", "5");  // sold for tokens
    Theme("t7", "6");  // won as a reward; owned below
    Theme("t3", "3");  // open to all
    Theme("t23", "1", "23");
    Picture("open");
    Picture("bought", "1", "t5");
    Picture("activityReward", "1", "t5");
    Picture("running");
    Picture("runningBack");
    Picture("ownedTheme", "1", "t7");
    Picture("openTheme", "1", "t3");
    Picture("oldOpenTheme", "1", "t23");
    Picture("unknownTheme", "1", "t9");
    Picture("watched", "4").purchaseCount = "2";
    Picture("unwatched", "4").purchaseCount = "2";
    Picture("timeFree", "1", "t5");
    Picture("claimed", "6");
    Picture("unclaimed", "6");
    Picture("granted", "1", "t5");
    Picture("locked", "1", "t5");
    Picture("lockedReward", "6");

    Warehouse::GetAssets("bought", AssetsType::Card);
    Warehouse::GetAssets("ghost", AssetsType::Card);
    Warehouse::GetAssets("t7", AssetsType::Theme);
    activities.unlocked = {"activityReward"};
    // Video pictures are open to all but while a running activity lists them.
    activities.running = {"running", "runningBack", "watched", "unwatched"};
    activities.back = {"runningBack"};
    helper->SaveReVideoDataList("watched", "2");
    helper->SaveReVideoDataList("unwatched", "1");
    helper->SetCompletedTimeFreeCardStrs("timeFree");
    // Won in a climb tower: the stored list the tower keeps.
    record->SetPlayerString("ClimbTowerGotCardListKey_", "won,granted");
    GameDataManager::Instance().FruitionConfig = {
        {{"id", "31"}, {"rewardType", "1"}, {"rewardVar", "claimed"}, {"isValid", "1"}},
        {{"id", "32"}, {"rewardType", "1"}, {"rewardVar", "unclaimed"}, {"isValid", "1"}},
        {{"id", "33"}, {"rewardType", "1"}, {"rewardVar", "lockedReward"}, {"isValid", "0"}},
    };
    helper->SetIsFruitionGetReward("31", 1);
    helper->SetIsFruitionGetReward("33", 1);
    FruitionDataManager::Instance().InitFruitionData();

    const struct {
        std::string_view id;
        bool owned;
    } cases[] = {
        {"ghost", false},                              // recorded, but not in the catalogue
        {"open", true},                                // open to every player
        {"bought", true},                              // 1: the Card asset
        {"activityReward", true},                      // 2: an activity reward
        {"running", false},                            // a running activity's picture
        {"runningBack", true},                         // ... that the activity gave back
        {"ownedTheme", true},                          // 4: its theme is recorded
        {"openTheme", true},                           // 4: its theme's unlock kind is 3
        {"oldOpenTheme", true},                        // 4: its theme's old unlock kind is 23
        {"unknownTheme", false},                       // its theme is not in the table
        {"watched", true},                             // 5: its videos were watched (a running activity's)
        {"unwatched", false},     {"timeFree", true},  // 6: finished while free
        {"claimed", true},                             // 7: a claimed achievement reward
        {"unclaimed", false},     {"granted", true},   // 8: the climb tower granted it
        {"locked", false},                             // a theme picture of a theme sold for tokens
        {"lockedReward", false},                       // the achievement that gives it is not kept
    };
    for (const auto& c : cases) EXPECT_EQ(Warehouse::HaveCard(c.id), c.owned) << c.id;

    EXPECT_TRUE(Warehouse::HaveTheme("t7"));
    EXPECT_TRUE(Warehouse::HaveTheme("t3"));
    EXPECT_FALSE(Warehouse::HaveTheme("t5"));
    Warehouse::GetAssets("t9", AssetsType::Theme);
    EXPECT_FALSE(Warehouse::HaveTheme("t9")) << "not in the theme table";

    EXPECT_TRUE(Warehouse::HaveBonusItem(BonusItem{"1", ItemType::Card, "open", "f1"}));
    EXPECT_FALSE(Warehouse::HaveBonusItem(BonusItem{"1", ItemType::Card, "locked", "f1"}));
}

}  // namespace
