// The activity rows: the server's keys and the rows that do not read (left out with a log line,
// the rest of the kind kept), the data errors the pages would divide by, the cache files' stored
// form, the bonus list text, the counters' keys and the plan maps, and the tips payloads read
// back from a queue file.

#include "ActivitiesFixture.h"

#include "activities/ActivityTips.h"

#include "data/CardSaveManager.h"

#include "engine/io/Io.h"

namespace activitytest {
namespace {

// Rows are decoded through Hub(), which writes a staging file, and the tests then read that file
// or its reloaded form. What they check is therefore the stored outcome, not a value held in
// between.
class ActivityRowsTest : public ActivitiesTest {
protected:
    // The rows are encoded twice: each object becomes a JSON string, and the list holds those
    // strings. A row {"id":"1"} is served as ["{\"id\":\"1\"}"].
    static std::string Served(const std::vector<Json>& rows) {
        Json list = Json::array();
        for (const Json& row : rows) list.push_back(row.dump());  // each row as a text, as served
        return list.dump();
    }
    // Gives a null Json when the file is absent, and a discarded value instead of an exception
    // when its text is not JSON. On a null, ["dataConfig"] has size 0, so the size assertions in
    // the tests fail cleanly.
    static Json Staged(std::string_view name) {
        auto text = engine::io::ReadText(CardSaveManager::StagingPath(name));
        return text ? Json::parse(*text, nullptr, false) : Json();
    }
};

TEST_F(ActivityRowsTest, BonusListTextNumbersItsItemsAndSkipsPiecesWithoutAKind) {
    const std::vector<BonusItem> items = ParseBonusItems("1,a|3,2", "row7");
    // The first field is the piece's place counted from 1, not its kind: in "3,2" the kind 3 gives
    // ItemType::Tips, the 2 is the content, and the item is numbered "2" because it stands second.
    EXPECT_EQ(items, (std::vector<BonusItem>{{"1", ItemType::Card, "a", "row7"},
                                             {"2", ItemType::Tips, "2", "row7"}}));
    EXPECT_TRUE(ParseBonusItems("", "row7").empty());
    engine::ScopedLogCapture log;
    // The kind "x" does not read, so piece 1 is dropped with a log line. Piece 2 keeps the number
    // "2" instead of moving up to "1".
    const std::vector<BonusItem> damaged = ParseBonusItems("x,a|5,30", "row7");
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0], (BonusItem{"2", ItemType::Token, "30", "row7"})) << "the numbering keeps its place";
    EXPECT_TRUE(log.Contains("bonus item 1 of row row7 does not read"));
}

TEST_F(ActivityRowsTest, OneBadRowIsLeftOutWithALogLineAndTheKindKeepsTheOthers) {
    const Json good = AccRow("1", "12", "2027-01-04", "2027-01-05", {"a", "b", "c"});
    Json noThreshold = good;
    noThreshold["id"] = "2";
    // Each damaged copy changes one field besides its id, so each log line below can be tied to a
    // single cause.
    noThreshold["num2"] = "two";
    Json missing = good;
    missing["id"] = "3";
    missing.erase("pic_id3");
    Json badDate = good;
    badDate["id"] = "4";
    badDate["time_s"] = "someday";
    Json zeroThird = good;
    zeroThird["id"] = "5";
    // Zero is a well-formed integer, so this row passes the reading step and is refused by the
    // range check on the third threshold.
    zeroThird["num3"] = 0;
    engine::ScopedLogCapture log;
    // Decoding succeeds although four of the five rows are dropped. The log lines count rows from
    // 0 in served order, so "row 1" is the row with id "2".
    ASSERT_TRUE(Hub().DecodeActivityData(Served({good, noThreshold, missing, badDate, zeroThird})));
    const Json rows = Staged(CardSaveManager::cacheAccumulationActivityFile)["dataConfig"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["id"], "1");
    EXPECT_TRUE(log.Contains("Activity row 1 skipped: \"num2\" is no integer: \"two\""));
    EXPECT_TRUE(log.Contains("Activity row 2 skipped: \"pic_id3\" is missing"));
    EXPECT_TRUE(log.Contains("Activity row 3 skipped: time_s does not read: \"someday\""));
    EXPECT_TRUE(log.Contains("Activity row 4 skipped: the third threshold 0 is not above 0"));
    EXPECT_FALSE(Hub().DecodeActivityData("not json")) << "a reply that is no list still fails its kind";
}

TEST_F(ActivityRowsTest, CardFlopRowsThePagesWouldDivideByZeroAreLeftOutAndIncompleteOnesMarked) {
    // A rookie row has empty dates and takes its items from bonusGroupNew: bonusGroup is empty
    // here, yet two items are expected below.
    const Json rookie = {{"id", "r1"},
                         {"gid", "9"},
                         {"time_s", ""},
                         {"time_e", ""},
                         {"taskVar", "2"},
                         {"bonusGroup", ""},
                         {"achievementId", "1"},
                         {"tipsVar", ""},
                         {"isRookie", "1"},
                         {"lid", "1"},
                         {"bonusGroupNew", "1,a|3,1"}};
    Json rookieZero = rookie;
    rookieZero["id"] = "r2";
    rookieZero["taskVar"] = "0";
    // Thresholds must rise strictly. "10,10,30" has a step of 10 - 10 = 0, and "0,10" in the next
    // row starts with a step of 0.
    Json flat = FlopRow("n2", "8", "2027-01-04", "2027-01-05", "1,b", "10,10,30");
    Json zero = FlopRow("n3", "8", "2027-01-04", "2027-01-05", "1,b", "0,10");
    Json noVideo = FlopRow("n4", "8", "2027-01-04", "2027-01-05", "1,b");
    // A missing adVar does not drop the row. It is kept with isDataError set and its threshold
    // list left empty, as checked at the end of the rows.
    noVideo.erase("adVar");
    engine::ScopedLogCapture log;
    ASSERT_TRUE(Hub().DecodeFlopActivityData(Served(
        {rookie, rookieZero, FlopRow("n1", "8", "2027-01-04", "2027-01-05", "1,b"), flat, zero, noVideo})));
    // Reads the rows back with the reader for the stored form, so the checks cover both writing
    // and reading. Of the six rows served, places 0, 2 and 5 remain.
    std::vector<FlopData> rows = ReadActivityRows<FlopData>(
        "FlopActivity", Staged(CardSaveManager::cacheFlopActivityFile)["dataConfig"], &FlopDataFromStored);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, "r1");
    EXPECT_FALSE(rows[0].IsActive(At(2027, 1, 4, 12))) << "a rookie level keeps no dates";
    EXPECT_EQ(rows[0].RookieTaskVar(), 2);
    EXPECT_EQ(rows[0].bonusItemList.size(), 2u);
    EXPECT_EQ(rows[1].id, "n1");
    EXPECT_EQ(rows[1].taskVarList, (std::vector<int>{10, 20, 30}));
    EXPECT_FALSE(rows[1].isDataError);
    EXPECT_EQ(rows[2].id, "n4");
    EXPECT_TRUE(rows[2].isDataError);
    EXPECT_TRUE(rows[2].taskVarList.empty());
    EXPECT_TRUE(
        log.Contains("FlopActivity row 1 skipped: the rookie level's taskVar \"0\" is no positive integer"));
    EXPECT_TRUE(log.Contains("FlopActivity row 3 skipped: the thresholds \"10,10,30\" are not ascending"));
    EXPECT_TRUE(log.Contains("FlopActivity row 4 skipped: the thresholds \"0,10\" are not ascending"));
    // The dated row n1 still answers these calls with fallback values: -1 for the token count, and
    // 1 for both the level and the task size.
    EXPECT_EQ(rows[1].TokenCount(), -1);
    EXPECT_EQ(rows[1].RookieLevel(), 1);
    EXPECT_EQ(rows[1].RookieTaskVar(), 1);
}

TEST_F(ActivityRowsTest, CacheFilesKeepTheStoredFieldsInOrderAndReloadRestoresTheDates) {
    Json row = AccRow("7", "12", "2027-01-04 08:00", "2027-01-05", {"a", "b", "c"});
    row["tokenCount1"] = "3";
    row["buyStoreId1"] = "9";  // not a field of the row
    ASSERT_TRUE(Hub().DecodeActivityData(Served({row})));
    // Decoding leaves the file under its staging path; after this call it is found under the live
    // path, which the reload below depends on.
    CardSaveManager::ReCacheActivityData();
    auto text =
        engine::io::ReadText(CardSaveManager::LivePath(CardSaveManager::cacheAccumulationActivityFile));
    ASSERT_TRUE(text);
    // The comparison is exact, so field order and types count: num1 is a number, tokenCount1 stays
    // text, dates keep the served text under the _str names, and absent fields are written as
    // null. The unknown buyStoreId1 is gone.
    EXPECT_EQ(
        *text,
        R"({"dataConfig":[{"id":"7","gid":"12","pic_id1":"a","num1":1,"pic_id2":"b","num2":2,"pic_id3":"c",)"
        R"("num3":3,"achievementId":1,"time_s_str":"2027-01-04 08:00","time_e_str":"2027-01-05",)"
        R"("isReturn":null,"tokenCount1":"3","tokenCount2":null,"tokenCount3":null,"isRefactor":null,)"
        R"("isRookie":null,"lid":null}]})");
    CardSaveManager::LoadActivityData();
    ASSERT_EQ(Hub().AccumulationActivityConfig.size(), 1u);
    const AccumulationData& loaded = Hub().AccumulationActivityConfig[0];
    // The times are rebuilt from the stored texts. A date without a time means midnight, so
    // "2027-01-05" ends the row as that day begins.
    EXPECT_EQ(loaded.time_s, At(2027, 1, 4, 8));
    EXPECT_EQ(loaded.time_e, At(2027, 1, 5));
    EXPECT_EQ(loaded.TokenCount1(), 3);
    EXPECT_EQ(loaded.TokenCount2(), -1);
    EXPECT_EQ(loaded.RookieLevel(), 1);
}

TEST_F(ActivityRowsTest, CountersLiveUnderTheStemGidAndIdAndPlanDatesAsTheirDay) {
    const std::vector<AccumulationData> rows =
        AccRows({AccRow("7", "12", "2027-01-04", "2027-01-05", {"a", "b", "c"})});
    // The setters work on a const row because the counter lives in the preferences, under the
    // stem, then gid 12, then id 7.
    rows[0].SetCompletedToday(4);
    EXPECT_EQ(prefs->GetInt("AccActivity_CompletedToday_12_7", 0), 4);
    EXPECT_EQ(rows[0].CompletedToday(), 4);
    prefs->SetInt("RookieAccActivity_Done_Level_12_", 2);
    EXPECT_FALSE(rows[0].DoneLevel()) << "only a stored 1 is done";
    rows[0].SetDoneLevel(true);
    EXPECT_EQ(prefs->GetInt("RookieAccActivity_Done_Level_12_", 0), 1)
        << "an absent lid leaves the part empty";

    // One and a half seconds before the end, one whole second is left; after the end it is negative.
    EXPECT_EQ(rows[0].RemainingTime(At(2027, 1, 5) - 1500), 1);
    EXPECT_LT(rows[0].RemainingTime(At(2027, 1, 5) + 2000), 0);

    const std::vector<RookiePlanData> plans = Plans({Plan("1", "2", "9102", "2.5", "-1", "1")});
    EXPECT_EQ(plans[0].ActState(), RookieActivityState::NotOpen);
    EXPECT_EQ(plans[0].ActStartTime(), At(1970, 1, 1));
    // Only the day is stored, so 17:45 is lost. The end is counted from midnight: March 7 plus 2.5
    // days is March 9, 12:00.
    plans[0].SetActStartTime(At(2024, 3, 7, 17, 45));
    plans[0].SetActState(RookieActivityState::Active);
    EXPECT_EQ(Registry("RookieActivityStartTime"), "9102:2024/3/7");
    EXPECT_EQ(Registry("RookieActivityState"), "9102:1");
    EXPECT_EQ(plans[0].ActStartTime(), At(2024, 3, 7));
    EXPECT_EQ(plans[0].ActOffTime(), At(2024, 3, 9, 12));
    // A plan that does not read gives an empty result: here for a second value of "3", and below
    // for a length of "soon".
    EXPECT_FALSE(RookiePlanDataFromServer(Plan("2", "3", "g", "1", "-1", "0")));
    EXPECT_FALSE(RookiePlanDataFromServer(Plan("2", "1", "g", "soon", "-1", "0")));
}

TEST_F(ActivityRowsTest, TipsPayloadsReadBackOrGiveTheDefaultWithALogLine) {
    EXPECT_EQ(ToPayload(AccumulateLessTip{"pic042", 2, 3}), "pic042,2,3");
    EXPECT_EQ(ParseAccumulateLessTip("pic042,2,3"), (AccumulateLessTip{"pic042", 2, 3}));
    EXPECT_EQ(ToPayload(FlopActivityTip{2, 7}), "2,7");
    EXPECT_EQ(ParseFlopActivityTip("2,7"), (FlopActivityTip{2, 7}));
    engine::ScopedLogCapture log;
    // Covers too few fields, a count that is no integer, an empty picture name and too many
    // fields. Each gives the whole default tip, never a partly filled one.
    for (const char* bad : {"", "pic042", "pic042,two,3", ",1,1", "a,1,2,3"})
        EXPECT_EQ(ParseAccumulateLessTip(bad), AccumulateLessTip{}) << bad;
    // "9,1" has two proper integers and is still refused, so the first number is checked for its
    // range as well as its form.
    for (const char* bad : {"", "2", "x,1", "9,1"})
        EXPECT_EQ(ParseFlopActivityTip(bad), FlopActivityTip{}) << bad;
    EXPECT_TRUE(log.Contains("does not read; an empty tip is shown"));
}

}  // namespace
}  // namespace activitytest
