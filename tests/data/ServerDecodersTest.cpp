// The decoders of the server data kinds: rows read by mapping or member by member, the rows they
// refuse, the catalogue preparation and the recommendation list.

#include "CatalogueFixture.h"

#include "data/CatalogueServices.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace datatest {
namespace {

using Json = nlohmann::json;

// The decoders write to staging files and leave the live ones alone, so most checks read the
// staged file back as JSON.
class ServerDecodersTest : public CatalogueTest {
protected:
    // The rows are encoded twice: the row {"id":"3"} becomes the list ["{\"id\":\"3\"}"], a list
    // of texts and not of objects.
    static std::string Rows(std::initializer_list<Json> rows) {
        Json list = Json::array();
        for (const Json& row : rows) list.push_back(row.dump());  // each row as a text, as served
        return list.dump();
    }
    // Text that does not parse gives a discarded value instead of an exception, so the checks that
    // follow report the failure.
    static Json Staged(std::string_view name) { return Json::parse(Read(Staging(name)), nullptr, false); }
    // Builds a row with every member the theme reader wants. Without shape just one member is
    // missing, which is enough to make the row unreadable.
    static Json Theme(const std::string& id, bool withShape = true) {
        Json row;
        for (const char* name :
             {"recommedPicture", "listPicture", "listPictureV1", "itemPicture", "textName", "textAuthor",
              "textAuthorAbout", "textTheme", "purchaseType", "purchaseTypeB", "lvVar", "subPurchaseType",
              "cardIDs", "startDate", "endDate", "releaseDate", "gid"})
            row[name] = "1";
        row["id"] = id;
        if (withShape) row["shape"] = 2;
        return row;
    }
};

// Themes and the activity kinds leave a row that does not read out instead (tests/activities for
// the activity rows).
TEST_F(ServerDecodersTest, RowsThatDoNotReadFailTheirKindExceptThemesAndActivities) {
    struct Case {
        DataType kind;
        std::string text;
        bool ok;
    };
    const Json activity = {
        {"id", "1"},      {"gid", "1"},     {"time_s", "2026-12-28"}, {"time_e", "2026-12-29"},
        {"pic_id1", "p"}, {"pic_id2", "q"}, {"pic_id3", "r"},         {"num1", "1"},
        {"num2", "2"},    {"num3", "3"},    {"achievementId", "7"}};
    // A copy of the good row with one number that does not read, so nothing else can be the reason
    // for leaving it out.
    Json badActivity = activity;
    badActivity["num2"] = "two";
    // The Category row has no index, and that fails the whole kind. An empty list is a valid
    // answer for Banner and Theme, while empty text or text that is not JSON is an error.
    const Case cases[] = {
        {DataType::Category, Rows({{{"id", "3"}, {"category", "Animal"}}}), false},
        {DataType::Category, "", false},
        {DataType::Cards, "", false},
        {DataType::Banner, "[]", true},
        {DataType::Theme, "[]", true},
        {DataType::Theme, "not json", false},
        {DataType::Activity, Rows({activity}), true},
        {DataType::Activity, Rows({activity, badActivity}), true},
        {DataType::Activity, "not json", false},
        {DataType::RookiePlan, Rows({{{"id", "1"}}}), true},
        {DataType::GlobalConfig, Rows({{{"id", "2"}, {"var", 5}}}), true},
    };
    for (const Case& c : cases) {
        bool changed = false;
        EXPECT_EQ(Hub().Decode(c.kind, c.text, changed), c.ok) << DataTypeName(c.kind) << " " << c.text;
    }
}

TEST_F(ServerDecodersTest, ACatalogueOverItsCapKeepsTheFirstPicturesWithALogLine) {
    // Five pictures p0 to p4 meet a cap of 3, so p3 and p4 are cut and a log line says so. The
    // decode itself still succeeds.
    engine::Settings::Instance().Set("catalogue.maxPictures", std::int64_t{3});
    Json rows = Json::array();
    for (int i = 0; i < 5; ++i)
        rows.push_back(Json{{"id", "p" + std::to_string(i)}, {"categoryId", "3"}}.dump());
    engine::ScopedLogCapture log;
    bool changed = false;
    ASSERT_TRUE(Hub().Decode(DataType::Cards, rows.dump(), changed));
    EXPECT_EQ(Staged(CardSaveManager::CardName)["cardsConfig"].size(), 3u);
    EXPECT_TRUE(log.Contains("over the catalogue's cap"));
    // The settings are shared by the whole process, so the small cap must not stay behind for
    // tests that load more pictures.
    engine::Settings::Instance().Set("catalogue.maxPictures", std::int64_t{50000});
}

TEST_F(ServerDecodersTest, ThemesSkipUnreadableRowsAndCategoriesDefaultTheirName) {
    // Row a lacks its shape and is skipped; b alone remains, and the kind still counts as read.
    ASSERT_TRUE(Hub().DecodeRowsData(DataType::Theme, Rows({Theme("a", false), Theme("b")})));
    const Json themes = Staged(CardSaveManager::cacheThemeFile)["datas"];
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(themes[0]["id"], "b");
    EXPECT_EQ(themes[0]["shape"], "2");  // a number member is kept as its text

    ASSERT_TRUE(Hub().DecodeCategoryData(Rows({{{"id", "3"}, {"index", "1"}, {"category", "Animal"}}})));
    // The row has a category but no name, and the missing name is filled with "-1".
    EXPECT_EQ(Staged(CardSaveManager::CategoryName)["categoryConfig"][0]["name"], "-1");
    // The whole array as one text, as the all-data reply may carry it.
    ASSERT_TRUE(
        Hub().DecodeCategoryData(Json(Rows({{{"id", "4"}, {"index", "2"}, {"category", "B"}}})).dump()));
    EXPECT_EQ(Staged(CardSaveManager::CategoryName)["categoryConfig"][0]["id"], "4");
    // Nothing live changed.
    EXPECT_FALSE(Exists(Live(CardSaveManager::CategoryName)));
}

TEST_F(ServerDecodersTest, ACatalogueUpdateKeepsTheDatesAndFlagsTheLibraryGave) {
    // Stored dates are written month-day-year:hour, so this is 1 December 2026 at 8. The server
    // writes the same kind of date as 2026-12-01 08:00.
    CardPtr daily = Card("daily", "3", "12-01-26:08");
    daily->recDate = "12-27-26:08";
    daily->isDaily = true;
    ASSERT_TRUE(Hub().DecodeCardData("[]")) << "an empty catalogue is written";
    // Written as the live catalogue, which the decoder consults for what it already knows about a
    // picture.
    ASSERT_TRUE(
        engine::io::WriteText(Live(CardSaveManager::CardName), CardSaveManager::CardListToJson({daily})));

    const Json fresh = {{"id", "fresh"},
                        {"categoryId", "3"},
                        {"releaseDate", "2026-11-01 08:00"},
                        {"recDate", "12-28-26:08"},
                        {"isRecommended", true},
                        {"isFree", "1"}};
    // The server repeats the picture with another release date and says nothing of recDate or
    // isDaily, so those can only come from the live file.
    const Json again = {{"id", "daily"}, {"categoryId", "3"}, {"releaseDate", "2026-12-05 08:00"}};
    ASSERT_TRUE(Hub().DecodeCardData(Rows({again, fresh})));
    auto cards = CardSaveManager::CardListFromJson(Read(Staging(CardSaveManager::CardName)));
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->size(), 2u);
    const CardVO& kept = *(*cards)[0];
    EXPECT_EQ(kept.recDate, "12-27-26:08");
    // The known date of 1 December wins over the served 5 December.
    EXPECT_EQ(kept.releaseDate, "12-01-26:08");
    EXPECT_TRUE(kept.isDaily);
    const CardVO& recommended = *(*cards)[1];
    // A picture new to the library takes the served date, turned from 2026-11-01 08:00 into the
    // stored form.
    EXPECT_EQ(recommended.releaseDate, "11-01-26:08");
    // The index is the place in the served list, counted from 0.
    EXPECT_EQ(recommended.index, 1);
    EXPECT_TRUE(recommended.isNew) << "new by its recommendation date";
    EXPECT_TRUE(recommended.isRestriction);
}

TEST_F(ServerDecodersTest, TheRecommendationListIsWrittenOnlyWhenItChanged) {
    // The list may come with bare ids, which is not valid JSON, or with quoted ones, and both read
    // the same.
    EXPECT_EQ(GameDataManager::ParseRecommendIds("[a, b]"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(GameDataManager::ParseRecommendIds(R"(["a","b"])"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(GameDataManager::ParseRecommendIds("[]").empty());
    Hub().RecommendConfig = {"a", "b"};
    // Starts as true, so the false below shows that the decoder sets it and does not merely leave
    // it.
    bool changed = true;
    // The same ids in another order count as no change, and no staged file is written. In the next
    // call c takes the place of a, which is a change.
    ASSERT_TRUE(Hub().DecodeRecommendData("[b, a]", changed));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(Exists(Staging(CardSaveManager::RecommendName)));
    ASSERT_TRUE(Hub().DecodeRecommendData("[b, c]", changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(Exists(Staging(CardSaveManager::RecommendName)));
}

}  // namespace
}  // namespace datatest
