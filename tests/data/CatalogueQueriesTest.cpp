// The top banners' default and filter and the featured theme.

#include "CatalogueFixture.h"

#include "data/CardSaveManager.h"
#include "data/CatalogueQueries.h"

#include "core/ConstantUtils.h"

#include "ui/UIPage.h"

namespace datatest {
namespace {

using CatalogueQueriesTest = CatalogueTest;

TEST_F(CatalogueQueriesTest, TheDefaultBannerFillsOnlyAnEmptyList) {
    std::vector<TopBannerCellViewData> banners;
    CatalogueQueries::SuppleDefaultBanner(banners);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].pics, (std::vector<std::string>{"DefaultContent", "BannerBg1"}));
    EXPECT_EQ(banners[0].textes, (std::vector<std::string>{"59"}));
    EXPECT_EQ(banners[0].BannerType, 0);
    EXPECT_TRUE(banners[0].cardIDs.empty());
    // Seven days are 604,800,000 milliseconds, counted from the fixed clock; the start is left
    // unset.
    EXPECT_EQ(banners[0].endDT, kNow + 7 * 24 * 3600 * 1000LL);
    EXPECT_FALSE(banners[0].startDT);

    // The list now has an entry, so a second call must not add the default again.
    CatalogueQueries::SuppleDefaultBanner(banners);
    EXPECT_EQ(banners.size(), 1u);
}

// A result of true means that the banner is to be hidden. Kinds 1, 2 and 6 are hidden in every
// row, kind 13 just when its end has passed, and kinds 0 and 3 are shown, 0 even after its end.
TEST_F(CatalogueQueriesTest, BannerFilterByKindAndEnd) {
    struct Case {
        int type;
        std::optional<std::int64_t> end;
        bool hidden;
    };
    const Case cases[] = {
        {1, std::nullopt, true}, {2, kNow + 1000, true},   {6, std::nullopt, true},
        {13, kNow - 1000, true}, {13, kNow + 1000, false}, {13, std::nullopt, false},
        {0, kNow - 1000, false}, {3, std::nullopt, false},
    };
    for (const Case& c : cases) {
        TopBannerCellViewData banner;
        // Kind and end are all that a row sets; the other fields keep their defaults.
        banner.BannerType = c.type;
        banner.endDT = c.end;
        EXPECT_EQ(CatalogueQueries::FilterValidBanner(banner), c.hidden) << "kind " << c.type;
    }
}

// The banner rows of the cache file become the carousel's records when the catalogue loads.
TEST_F(CatalogueQueriesTest, TheCachedBannerRowsAreTranslatedAndFiltered) {
    // Rows 1 and 2 are to survive. Row 4 is of kind 0, which the filter alone would let through
    // after its end, so the load must check the period itself.
    Write(Live(CardSaveManager::cacheBannerFile), R"({"bannerConfig": [
        {"id":"1","picture":"a,b","text":"59,81","languageNumber":"59,81","type":"3","cardId":"apple,pear",
         "startDate":"2026-12-01 00:00","endDate":"2027-01-01 00:00"},
        {"id":"2","picture":"c","text":"1","languageNumber":"Hello#|##|#World","type":"9","cardId":"g7",
         "startDate":"2026-12-01 00:00","endDate":"2027-01-01 00:00"},
        {"id":"3","type":"1","startDate":"2026-12-01 00:00","endDate":"2027-01-01 00:00"},
        {"id":"4","type":"0","startDate":"2026-12-01 00:00","endDate":"2026-12-27 00:00"},
        {"id":"5","type":"0","startDate":"2026-12-29 00:00","endDate":"2027-01-27 00:00"},
        {"id":"6","type":"3","startDate":"2026-12-01 00:00","endDate":"not a date"}]})");
    // The load does the translating too: it fills topBanners with finished records, with no
    // further call.
    CardSaveManager::LoadTopBannerData();
    const std::vector<TopBannerCellViewData>& banners = Hub().topBanners;
    ASSERT_EQ(banners.size(), 2u)
        << "kind 1, a banner that ended, one that has not started and an unreadable end go";
    EXPECT_EQ(banners[0].BannerType, 3);
    EXPECT_EQ(banners[0].pics, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(banners[0].textes, (std::vector<std::string>{"59", "81"}));
    // These come from languageNumber. Plain numbers are split at commas, while the second banner's
    // texts are split at the longer mark and lose it.
    EXPECT_EQ(banners[0].serverTextes, (std::vector<std::string>{"59", "81"}));
    EXPECT_EQ(banners[0].cardIDs, (std::vector<std::string>{"apple", "pear"}));
    EXPECT_EQ(banners[1].serverTextes, (std::vector<std::string>{"Hello", "World"})) << "ready texts";

    // Nothing left to show: the built-in default banner.
    Write(
        Live(CardSaveManager::cacheBannerFile),
        R"({"bannerConfig": [{"id":"3","type":"2","startDate":"2026-12-01 00:00","endDate":"2027-01-01 00:00"}]})");
    CardSaveManager::LoadTopBannerData();
    // The file's single row is of kind 2 and is dropped, so the one banner here is the default
    // that the load put in its place.
    ASSERT_EQ(Hub().topBanners.size(), 1u);
    EXPECT_EQ(Hub().topBanners[0].pics, (std::vector<std::string>{"DefaultContent", "BannerBg1"}));
}

// The first theme has ended and the second is running but locked, so the search passes both and
// takes the third.
TEST_F(CatalogueQueriesTest, FeaturedThemeOutsideTheRookiePeriodIsTheFirstOpenOneInItsPeriod) {
    Hub().ThemeConfig = {
        {{"id", "past"}, {"startDate", "2026-11-01 00:00:00"}, {"endDate", "2026-12-01 00:00:00"}},
        {{"id", "locked"}, {"startDate", "2026-12-01 00:00:00"}, {"endDate", "2027-01-31 00:00:00"}},
        {{"id", "open"}, {"startDate", "2026-12-01 00:00:00"}, {"endDate", "2027-01-31 00:00:00"}},
    };
    activities.lockedThemes = {"locked"};
    CatalogueQueries::TryHandleThemeFeature();
    // ASSERT guards the dereference on the next line.
    ASSERT_TRUE(Hub().featureThemeData);
    EXPECT_EQ((*Hub().featureThemeData)["id"], "open");

    activities.lockedThemes.push_back("open");
    CatalogueQueries::TryHandleThemeFeature();
    // With both running themes locked, the earlier choice must be cleared and not left standing.
    EXPECT_FALSE(Hub().featureThemeData);
}

TEST_F(CatalogueQueriesTest, FeaturedThemeInTheRookiePeriodFollowsTheActivePlan) {
    Hub().ThemeConfig = {
        {{"id", "open"}, {"startDate", "2026-12-01 00:00:00"}, {"endDate", "2027-01-31 00:00:00"}},
        {{"id", "acc-7"}},
    };
    activities.rookieDuration = true;
    activities.plan = RookiePlanInfo{RookiePlanInfo::kActive, RookiePlanInfo::kRookieAcc, "7"};
    CatalogueQueries::TryHandleThemeFeature();
    ASSERT_TRUE(Hub().featureThemeData);
    EXPECT_EQ((*Hub().featureThemeData)["id"], "acc-7");

    // A flop plan whose theme names no theme leaves none, though another theme is in its period.
    activities.plan = RookiePlanInfo{RookiePlanInfo::kActive, RookiePlanInfo::kRookieFlop, "7"};
    CatalogueQueries::TryHandleThemeFeature();
    EXPECT_FALSE(Hub().featureThemeData);

    // The plan names an existing theme again, but its state is not the active one, so no theme is
    // featured.
    activities.plan = RookiePlanInfo{0, RookiePlanInfo::kRookieAcc, "7"};
    CatalogueQueries::TryHandleThemeFeature();
    EXPECT_FALSE(Hub().featureThemeData);
}

TEST_F(CatalogueQueriesTest, TheEntryPageIsRecordedByThePageOnScreen) {
    struct Case {
        const char* page;
        const char* category;
        int expected;
    };
    // The order of the rows matters, as enterType keeps its value between them: row two expects
    // the 7 of row one, and UISettings the 103 left by UINew.
    const Case cases[] = {
        {"UIMainMenu", "7", 7}, {"UIMainMenu", "x", 7},  // an unreadable id keeps the last value
        {"UIMyWork", "7", 0},   {"UITheme", "", 101},     {"UIThemePage", "", 101},
        {"UINew", "", 103},     {"UISettings", "9", 103},
    };
    for (const Case& c : cases) {
        // The page is set first because the check reads it. The category id counts on the main
        // menu; UIMyWork gets "7" as well and still gives 0.
        UIPage::SetPageType(c.page);
        CatalogueQueries::CheckCurrentPageType(c.category);
        EXPECT_EQ(ConstantUtils::enterType, c.expected) << c.page << " " << c.category;
    }
}

}  // namespace
}  // namespace datatest
