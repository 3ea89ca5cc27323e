// Catalogue and configuration queries over the data hub's lists.

#include "CoreFilesFixture.h"

#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"

namespace coretest {
namespace {

// Tests assign rows straight to the catalogue's lists and then query, so a list changed halfway
// through a test shows whether a query reads it afresh or keeps an earlier answer.
class CatalogueQueriesTest : public CoreFilesTest {
protected:
    void SetUp() override {
        CoreFilesTest::SetUp();
        serviceOwner.Provide<CatalogueSource>(catalogue);
    }
    InMemoryCatalogue catalogue;
};

TEST_F(CatalogueQueriesTest, GlobalConfigurationTakesTheFirstMatchAndSkipsWhatDoesNotRead) {
    // Ids are text here but numbers in the query. "x" matches no number and is passed over, the
    // first of the two "2" rows wins with 5, and "many" reads as 0, just as the absent id 99 does,
    // so a caller cannot tell a bad value from a missing entry.
    catalogue.globalConfig = {{"x", "9"}, {"2", "5"}, {"2", "7"}, {"3", "many"}};
    EXPECT_EQ(CommonUtil::GetGlobalConfigById(2), 5);
    EXPECT_EQ(CommonUtil::GetGlobalConfigById(3), 0);
    EXPECT_EQ(CommonUtil::GetGlobalConfigById(99), 0);
    EXPECT_TRUE(CommonUtil::CheckCanFeatureThmInMM(5));
    EXPECT_FALSE(CommonUtil::CheckCanFeatureThmInMM(4));
}

TEST_F(CatalogueQueriesTest, SwitchesReadTheirEntriesOnce) {
    catalogue.globalConfig = {{"24", "1"}, {"32", "1"}};
    CommonUtil::InitIsRewardAchievementAds();
    EXPECT_EQ(ConstantUtils::isRewardAchievementAds, 1);
    // The new list says 0, yet the switch keeps the 1 it read before. This list also drops entry
    // "32", which the next step relies on.
    catalogue.globalConfig = {{"24", "0"}};
    CommonUtil::InitIsRewardAchievementAds();
    EXPECT_EQ(ConstantUtils::isRewardAchievementAds, 1);

    CommonUtil::InitIsOpenBomb();
    EXPECT_FALSE(ConstantUtils::isOpenBomb);  // no entry "32" now: unchanged from its default
    // The call that found no entry did not use up the single read, so this later value still gets
    // through.
    catalogue.globalConfig = {{"32", "1"}};
    CommonUtil::InitIsOpenBomb();
    EXPECT_TRUE(ConstantUtils::isOpenBomb);
}

TEST_F(CatalogueQueriesTest, RatingPromptIsDueAtTheRulesCounts) {
    catalogue.globalConfig = {{"27", "3,10"}};
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    for (int i = 0; i < 2; ++i) prefs.AddCompleteTimes();
    EXPECT_EQ(CommonUtil::DueAppReviewCount(), std::nullopt);
    prefs.AddCompleteTimes();
    EXPECT_EQ(CommonUtil::DueAppReviewCount(), 3);
    // The rule lists two counts, 3 and 10, so index 2 lies past both and nothing is due, although
    // the completions still stand at 3.
    prefs.SetCurrentShowGradeIndex(2);
    EXPECT_EQ(CommonUtil::DueAppReviewCount(), std::nullopt);
    // Three completions and index 0 would make the count 3 due again, but the unreadable "x"
    // spoils the whole rule and not just its own place.
    catalogue.globalConfig = {{"27", "3,x"}};
    prefs.SetCurrentShowGradeIndex(0);
    EXPECT_EQ(CommonUtil::DueAppReviewCount(), std::nullopt);
}

TEST_F(CatalogueQueriesTest, PictureCategoryAndThemeLookups) {
    auto card = std::make_shared<CardVO>();
    card->id = "rose";
    card->theme = "101";
    catalogue.cards = {card};
    catalogue.themes = {{{"id", "100"}}, {{"id", "101"}, {"textName", "301"}}};
    EXPECT_EQ(CommonUtil::GetCardVoById("rose"), card);
    EXPECT_EQ(CommonUtil::GetCardVoById("tulip"), nullptr);
    EXPECT_EQ((*CommonUtil::GetThemeGeneralCellViewDataByCardVO(card))["textName"], "301");
    // A card without a theme gets no theme at all, not the first one in the list.
    card->theme.clear();
    EXPECT_EQ(CommonUtil::GetThemeGeneralCellViewDataByCardVO(card), std::nullopt);

    EXPECT_EQ(CommonUtil::GetTypeByCategoryID("4"), std::nullopt);  // no categories loaded
    catalogue.categories = {std::make_shared<CategoryVO>(CategoryVO{"4", "Animal", "1", "-1"}),
                            std::make_shared<CategoryVO>(CategoryVO{"7", "Blossom", "2", "-1"}),
                            std::make_shared<CategoryVO>(CategoryVO{"4", "Pets", "3", "-1"})};
    // Id "4" is listed twice; the first row wins and its name comes back in lower case.
    EXPECT_EQ(CommonUtil::GetTypeByCategoryID("4"), "animal");
    // "3" appears in the Pets row, but not as its id, so it finds nothing.
    EXPECT_EQ(CommonUtil::GetTypeByCategoryID("3"), std::nullopt);
    // The names follow the order of the ids asked for and keep their capitals. "7" gives Blossom,
    // "4" gives both of its rows in list order, and "9" adds nothing.
    EXPECT_EQ(CommonUtil::IdToCategory({"7", "4", "9"}),
              (std::vector<std::string>{"Blossom", "Animal", "Pets"}));
}

TEST_F(CatalogueQueriesTest, VideoCountComparesWithPurchaseCount) {
    auto card = std::make_shared<CardVO>();
    card->id = "rose";
    EXPECT_FALSE(CommonUtil::CheckCardPlayVideoTimeEnough(nullptr));
    EXPECT_FALSE(CommonUtil::CheckCardPlayVideoTimeEnough(card));
    // One video is the price, so the single one recorded next under the card's id is enough.
    EXPECT_EQ(card->purchaseCount, "1");
    PlayerPrefHelper::GetInstance().SaveReVideoDataList("rose", "1");
    EXPECT_TRUE(CommonUtil::CheckCardPlayVideoTimeEnough(card));
    EXPECT_TRUE(card->IsAdReward());
    // The recorded video is still there; a price that is not a number fails the check by itself.
    card->purchaseCount = "two";
    EXPECT_FALSE(CommonUtil::CheckCardPlayVideoTimeEnough(card));
}

TEST_F(CatalogueQueriesTest, VersionsOfTheDataKinds) {
    catalogue.resVersions = {{"1", "Cards", "3", ""}, {"2", "Theme", "3", "4"}, {"3", "Banner", "x", "2"}};
    // True means no newer version is waiting. Cards has no next version and passes, Theme is at 3
    // with 4 waiting, Banner's "x" cannot be compared, and Mail has no row.
    EXPECT_TRUE(CommonUtil::CheckResIsNew("Cards"));
    EXPECT_FALSE(CommonUtil::CheckResIsNew("Theme"));
    EXPECT_FALSE(CommonUtil::CheckResIsNew("Banner"));
    EXPECT_FALSE(CommonUtil::CheckResIsNew("Mail"));

    // Cards has no next version to copy, so its current version must stay at 3 and not become
    // empty.
    CommonUtil::SetResNewVersionToCurVersion("Cards");
    EXPECT_EQ(catalogue.resVersions[0].version, "3");
    CommonUtil::SetResNewVersionToCurVersion("Theme");
    EXPECT_EQ(catalogue.resVersions[1].version, "4");
    CommonUtil::SetResNewVersion("Cards", "5");
    CommonUtil::SetResCurVersion("Mail", "1");
    EXPECT_EQ(catalogue.resVersions[0].nextVersion, "5");
    // Four setter calls give four saves, counting the one that had nothing to copy and the one for
    // Mail, which the list did not hold.
    EXPECT_EQ(catalogue.resVersionSaves, 4);
}

TEST_F(CatalogueQueriesTest, PlayerReportStateIsSetOnce) {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetAccumulateLoginDays(1);
    CommonUtil::SetPlayerReportState();
    EXPECT_EQ(prefs.PlayerReportState(), 2);
    // The login days change but the state from the first call stays.
    prefs.SetAccumulateLoginDays(5);
    CommonUtil::SetPlayerReportState();
    EXPECT_EQ(prefs.PlayerReportState(), 2);
}

}  // namespace
}  // namespace coretest
