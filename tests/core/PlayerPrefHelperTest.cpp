/*
 * Pins down how PlayerPrefHelper turns player state into stored text and back, down to the exact
 * keys, separators and defaults. The helper writes either to the preference store directly or to
 * an in-memory player record that mirrors its keys into that store, and it takes catalogue data
 * from a fake source the tests fill in. Each test gets its own store file and a fixed UTC clock.
 * Many checks open the file a second time to see whether a setter flushed at once or left its
 * value for the next Save, and Reopen plays the part of a new run.
 */
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

using engine::LocalDateTime;
using engine::WallClock::FromUtc;

// The default of noon keeps a date well away from midnight, so tests that only care about the day
// need not give a time.
std::int64_t UtcMs(int year, int month, int day, int hour = 12, int minute = 0) {
    LocalDateTime at;
    at.year = year;
    at.month = month;
    at.day = day;
    at.hour = hour;
    at.minute = minute;
    return FromUtc(at);
}

class PlayerPrefHelperTest : public ::testing::Test {
protected:
    // Process id, test name and a random number make the folder unique, so tests running in
    // parallel do not share a store file. The zone and clock are fixed before Reopen, so the
    // helper is built with the test's time already in place.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   fmt::format("playerprefs-{}-{}-{}", getpid(), info->name(), std::random_device{}());
        ASSERT_TRUE(engine::WallClock::SetTimeZone("UTC"));
        engine::WallClock::SetFixedUtcMilliseconds(UtcMs(2024, 3, 7));
        Reopen();
    }
    // Closes the store before its folder is removed, and resets process-wide state so that it does
    // not reach the next test.
    void TearDown() override {
        helper.reset();
        record.reset();
        prefs.reset();
        engine::ResetProcessState();
        std::filesystem::remove_all(m_folder);
    }

    // A new run of the game over the same file: what survived is what the store had written.
    void Reopen() {
        // The helper is built on the store, the record and the sources, and the record on the
        // store, so they are dropped in the reverse of the order they are built in. The sources
        // stay as they are: a reopened game sees the same catalogue.
        helper.reset();
        record.reset();
        prefs.reset();
        prefs = engine::PreferenceStore::Open(StoreFile());
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
    }
    [[nodiscard]] std::filesystem::path StoreFile() const { return m_folder / "preferences.sqlite"; }
    // What another process would read from the file right now.
    [[nodiscard]] std::unique_ptr<engine::PreferenceStore> OnDisk() const {
        return engine::PreferenceStore::Open(StoreFile());
    }

    std::filesystem::path m_folder;
    // Members are destroyed from the bottom up, so the helper goes before the record, the store
    // and the sources it was given. Keep this order when adding a member.
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    std::unique_ptr<PlayerPrefHelper> helper;
};

// ---- Routes ----

TEST_F(PlayerPrefHelperTest, RecordHeldKeysMirrorIntoTheStoreAndOthersAreStoreText) {
    LocalDateTime now = engine::WallClock::ToLocal(engine::WallClock::UtcNowMilliseconds());
    // Empties the queue of changed keys first, so the set checked below holds only what the next
    // three calls put there.
    static_cast<void>(record->TakePendingKeys());
    // Two of these three keys are held by the record, VTLAssets and TipCount. VTLAssetsProperty
    // looks much the same but is plain store text, so it must not appear among the keys queued for
    // the account.
    helper->SaveUniqueToLocal("VTLAssets", "frame", now);
    helper->SaveUniqueToLocal("VTLAssetsProperty", "bonus", now);
    helper->SetCurTipCount(5);
    EXPECT_EQ(record->TakePendingKeys(), (std::set<std::string>{"VTLAssets", "TipCount"}))
        << "only record data is queued for the account";
    EXPECT_EQ(prefs->TypeOf("TipCount"), engine::PreferenceType::Int) << "hints mirror as an integer";
    EXPECT_EQ(prefs->TypeOf("VTLAssets"), engine::PreferenceType::String);
    EXPECT_TRUE(OnDisk()->HasKey("VTLAssetsProperty")) << "plain store text is flushed at once";
    EXPECT_FALSE(OnDisk()->HasKey("TipCount")) << "the hint mirror waits for the next save";

    // The next run's record starts from the mirrored values.
    ASSERT_TRUE(prefs->Save());
    Reopen();
    // The 5 was only mirrored until the Save above wrote it out, so reading it here proves that
    // the record loads from the store. The bomb count was never set and still gives its default of
    // 3.
    EXPECT_EQ(helper->CurTipCount(), 5);
    EXPECT_EQ(helper->LoadDicFromLocal("VTLAssets").size(), 1u);
    EXPECT_EQ(helper->curBombCount(), 3);
}

// ---- E1 ----

TEST_F(PlayerPrefHelperTest, CommaIdListsMoveAddAndRemoveWholeIds) {
    // Saving an id the list already holds moves it to the front, and a new id is also put in
    // front, so d on "b,a,c" gives "d,b,a,c". An empty id changes nothing. Removal compares whole
    // ids, so 12 leaves "123,45" alone, and it rewrites the list without blanks and repeats:
    // ",a,,a,b" without b becomes "a".
    const struct {
        const char* stored;
        const char* operation;
        const char* id;
        const char* expected;
    } cases[] = {
        {"b,a,c", "SaveDataList", "a", "a,b,c"},
        {"b,a,c", "SaveDataList", "d", "d,b,a,c"},
        {"", "SaveDataList", "x", "x"},
        {"a,b", "SaveDataList", "", "a,b"},
        {"a", "SaveDataListNew", "a", "a"},
        {"a,b", "SaveDataListNew", "b", "b,a"},
        {"", "SaveDataListNew", "x", "x"},
        {"a", "RemoveCertainRecord", "a", ""},
        {"a,b,c", "RemoveCertainRecord", "b", "a,c"},
        {"123,45", "RemoveCertainRecord", "12", "123,45"},
        {",a,,a,b", "RemoveCertainRecord", "b", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{}({}) on '{}'", c.operation, c.id, c.stored));
        prefs->SetString("PaintedPictureID", c.stored);
        // Saving the starting text makes file and memory agree, so the comparison at the end of
        // the loop also holds for an operation that leaves the list unchanged.
        ASSERT_TRUE(prefs->Save());
        const std::string op = c.operation;
        if (op == "SaveDataList")
            helper->SaveDataList("PaintedPictureID", c.id);
        else if (op == "SaveDataListNew")
            helper->SaveDataListNew("PaintedPictureID", c.id);
        else
            helper->RemoveCertainRecord("PaintedPictureID", c.id);
        EXPECT_EQ(helper->GetData("PaintedPictureID"), c.expected);
        // A key the record does not hold is store text, flushed by every write.
        EXPECT_EQ(OnDisk()->GetString("PaintedPictureID", "<absent>"), prefs->GetString("PaintedPictureID"));
    }
}

TEST_F(PlayerPrefHelperTest, CommaIdListReadsAndMembership) {
    // One untidy text shows the difference between the readers: two of them drop blanks and
    // repeats and give a and b, while GetListData returns all five raw pieces, including the empty
    // ones before and between the commas.
    prefs->SetString("CompletedPictureID", ",a,,a,b");
    EXPECT_EQ(helper->GetAllData("CompletedPictureID"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(helper->GetLocalDataList("CompletedPictureID"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(helper->GetListData("CompletedPictureID"), (std::vector<std::string>{"", "a", "", "a", "b"}));
    EXPECT_TRUE(helper->GetListData("absent").empty());

    prefs->SetString("CompletedPictureID", "123,Ab");
    // Membership needs the whole id in the same case. 12 is only a part of 123, ab differs from
    // Ab, and an empty id is never a member.
    EXPECT_FALSE(helper->ExistCertainData("CompletedPictureID", "12"));
    EXPECT_FALSE(helper->ExistCertainData("CompletedPictureID", "ab"));
    EXPECT_FALSE(helper->ExistCertainData("CompletedPictureID", ""));
    EXPECT_TRUE(helper->ExistCertainData("CompletedPictureID", "Ab"));

    // Removing a painted or completed id rebuilds the catalogue's picture data; other lists do not.
    helper->RemoveCertainRecordNew("CompletedPictureID", "Ab");
    helper->RemoveCertainRecordNew("CompletedPictureID", "missing");
    prefs->SetString("OtherList", "x");
    helper->RemoveCertainRecordNew("OtherList", "x");
    // Only the first of the three removals counts. The id "missing" was not in the list, and
    // OtherList is neither the painted nor the completed list.
    EXPECT_EQ(sources.initCardsDataCalls, 1);
    EXPECT_EQ(helper->GetData("CompletedPictureID"), "123");

    sources.cardIds = {"c1", "c2"};
    // Ids the catalogue does not know are dropped together with empty ones, and the rest keep the
    // order of the argument, not that of the catalogue.
    EXPECT_EQ(helper->SetCardVOValidInfo({"c2", "", "gone", "c1"}), (std::vector<std::string>{"c2", "c1"}));
    EXPECT_TRUE(helper->NeedRemoveDirtData("gone"));
    // The list still holds 123, but the catalogue has only c1 and c2, so nothing valid is left.
    EXPECT_TRUE(helper->GetValidData("CompletedPictureID").empty());
}

// ---- E2 ----

TEST_F(PlayerPrefHelperTest, VideoCountsPerPicture) {
    // A new picture goes to the end, but a known one moves to the front with its new count: p2
    // saved as 2 turns "p1=2,p2=1" into "p2=2,p1=2". An empty id or an empty count leaves the text
    // untouched.
    const struct {
        const char* stored;
        const char* id;
        const char* count;
        const char* expected;
    } saves[] = {
        {"p1=2,p2=1", "p3", "1", "p1=2,p2=1,p3=1"},
        {"p1=2,p2=1", "p2", "2", "p2=2,p1=2"},
        {"", "p1", "1", "p1=1"},
        {"p1=2", "", "1", "p1=2"},
        {"p1=2", "p1", "", "p1=2"},
    };
    for (const auto& s : saves) {
        record->SetPlayerString("RewardVideoDataListID", s.stored);
        helper->SaveReVideoDataList(s.id, s.count);
        EXPECT_EQ(record->GetPlayerString("RewardVideoDataListID", ""), s.expected)
            << s.stored << " + " << s.id;
    }
    // When an id is repeated the last entry wins, so "p1=3,p1=5" reads as 5. A missing id, a
    // missing value and a value that is not a number all read as 0, and a broken element does not
    // spoil the others.
    const struct {
        const char* stored;
        const char* id;
        int expected;
    } reads[] = {
        {"p1=2,p2=1", "p2", 1}, {"p1=2,p2=1", "p9", 0}, {"p1=", "p1", 0},       {"p1=3,p1=5", "p1", 5},
        {"p1", "p1", 0},        {"p1=x", "p1", 0},      {"p1=2,junk", "p1", 2}, {"", "p1", 0},
    };
    for (const auto& r : reads) {
        record->SetPlayerString("RewardVideoDataListID", r.stored);
        EXPECT_EQ(helper->GetReVideoTime(r.id), r.expected) << r.stored << " / " << r.id;
    }
    record->SetPlayerString("RewardVideoDataListID", "");
    // The text form can say that there is no entry at all, where GetReVideoTime would answer 0.
    EXPECT_FALSE(helper->GetReVideoData("p1").has_value());
    // The record mirrors the held key into the store.
    helper->SaveReVideoDataList("p7", "4");
    EXPECT_EQ(prefs->GetString("RewardVideoDataListID"), "p7=4");
}

// ---- E3 ----

TEST_F(PlayerPrefHelperTest, NamedMapsKeepOrderAndTheExactKey) {
    const std::string key(PlayerPrefHelper::kRookieActivityEndTimeKey);
    // The key ends in a blank, and that blank is part of what installs have stored. Trimming it
    // would lose the saved map, which is why the store is also checked below for the absence of
    // the trimmed key.
    ASSERT_EQ(key, "RookieActivityEndTime ");
    // A known key changes its value in place and a new one goes to the end. The last case shows
    // the clean-up: "a:1:extra" keeps only a and 1, "junk" and the empty element are dropped, and
    // the later "a:9" loses to the first a, giving "a:1,b:3". The video counts do the opposite
    // with repeats.
    const struct {
        const char* stored;
        const char* mapKey;
        const char* value;
        const char* expected;
    } cases[] = {
        {"a:1,b:2", "a", "5", "a:5,b:2"},
        {"a:1,b:2", "c", "3", "a:1,b:2,c:3"},
        {"", "g1", "2024/3/7", "g1:2024/3/7"},
        {"a:1:extra,junk,,b:2,a:9", "b", "3", "a:1,b:3"},
    };
    for (const auto& c : cases) {
        record->SetPlayerString(key, c.stored);
        helper->SaveDic(key, c.mapKey, c.value);
        EXPECT_EQ(record->GetPlayerString(key, ""), c.expected) << c.stored;
    }
    // The store holds the result of the last case, since the record passes each write on under the
    // exact key.
    EXPECT_EQ(prefs->GetString("RookieActivityEndTime "), "a:1,b:3");
    EXPECT_FALSE(prefs->HasKey("RookieActivityEndTime"));

    const PlayerPrefHelper::TextMap loaded = helper->LoadDic(key);
    EXPECT_EQ(loaded, (PlayerPrefHelper::TextMap{{"a", "1"}, {"b", "3"}}));
    EXPECT_TRUE(helper->LoadDic("RookieActivityState").empty());
    // An empty map gives no text, the same as a null one, so callers have to handle the missing
    // value and cannot expect an empty string.
    const PlayerPrefHelper::TextMap empty;
    EXPECT_FALSE(PlayerPrefHelper::DicToStr(&empty).has_value());
    EXPECT_FALSE(PlayerPrefHelper::DicToStr(nullptr).has_value());
}

// ---- E4 ----

TEST_F(PlayerPrefHelperTest, UniqueListsCompareWholeNames) {
    // Names are compared whole and new ones are added at the end, unlike the comma id lists, which
    // put them in front. Saving a name that is already present changes nothing.
    const struct {
        const char* stored;
        const char* name;
        const char* expected;
    } cases[] = {
        {"123", "12", "123,12"},  // a longer id that contains the name does not hide it
        {"45", "12", "45,12"},
        {"45,12", "12", "45,12"},
        {"", "12", "12"},
    };
    engine::ScopedLogCapture capture;
    for (const auto& c : cases) {
        record->SetPlayerString("ClimbTowerGotCardListKey_", c.stored);
        helper->SaveUniqueToLocal("ClimbTowerGotCardListKey_", c.name);
        EXPECT_EQ(record->GetPlayerString("ClimbTowerGotCardListKey_", ""), c.expected) << c.stored;
    }
    // The list is also logged after a save, here from the first case. The text is matched exactly,
    // with both blanks after the equals sign.
    EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Error, "climbTower card list value =  123,12"));

    // Reading keeps the empty element in the middle, so a caller may receive an empty name.
    record->SetPlayerString("AccumulationActivityReward", "a,,b");
    EXPECT_EQ(helper->LoadListFromLocal("AccumulationActivityReward"),
              (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(PlayerPrefHelperTest, TickMapsStoreTicksOnceAndSkipBrokenElements) {
    LocalDateTime epoch;  // 1970-01-01 00:00:00
    // Ticks are 100 ns steps counted from the start of year 1. The epoch is 719162 days later, and
    // 719162 * 864000000000 gives this number.
    EXPECT_EQ(PlayerPrefHelper::ToTicks(epoch), 621355968000000000LL);
    LocalDateTime won;
    won.year = 2024;
    won.month = 3;
    won.day = 7;
    won.hour = 9;
    won.minute = 30;
    // 7 March 2024 is 19789 days after the epoch. Those days plus 9.5 hours, which are
    // 342000000000 ticks, added to the epoch value give this number.
    EXPECT_EQ(PlayerPrefHelper::ToTicks(won), 638454006000000000LL);

    helper->SaveUniqueToLocal("VTLAssetsProperty", "bonus", won);
    // The name already has a time, so this second save is ignored and the first one stays. The
    // later save for frame is a new name and is added at the end.
    helper->SaveUniqueToLocal("VTLAssetsProperty", "bonus", epoch);
    helper->SaveUniqueToLocal("VTLAssetsProperty", "frame", epoch);
    EXPECT_EQ(prefs->GetString("VTLAssetsProperty"), "bonus:638454006000000000,frame:621355968000000000");
    // Not record data: the preference text is flushed at once.
    EXPECT_EQ(OnDisk()->GetString("VTLAssetsProperty"), prefs->GetString("VTLAssetsProperty"));

    // Elements without a colon or without a number are skipped, and the first of two equal names
    // wins, so a is 5 and not 9. ":3" is kept under an empty name.
    record->SetPlayerString("FlopActivityReward", "a:5,nocolon,b:xyz,c:7,a:9,:3");
    EXPECT_EQ(helper->LoadDicFromLocal("FlopActivityReward"),
              (PlayerPrefHelper::TickMap{{"a", 5}, {"c", 7}, {"", 3}}));
}

// ---- E5 ----

TEST_F(PlayerPrefHelperTest, BarListsBuildAndParse) {
    // Empty pieces are dropped, and for numbers so is any piece that does not parse, while the
    // good ones around it survive. Repeats are kept and the order is that of the text.
    EXPECT_EQ(PlayerPrefHelper::BuildListFromString<int>("1||2|", '|'), (std::vector<int>{1, 2}));
    EXPECT_EQ(PlayerPrefHelper::BuildListFromString<int>("3|x|3", '|'), (std::vector<int>{3, 3}));
    EXPECT_TRUE(PlayerPrefHelper::BuildListFromString<std::string>("", '|').empty());
    EXPECT_EQ(PlayerPrefHelper::BuildListFromString<std::string>("b|a|b", '|'),
              (std::vector<std::string>{"b", "a", "b"}));
    const std::vector<std::string> one{"a"}, two{"a", "b"}, none;
    EXPECT_EQ(PlayerPrefHelper::BuildStringFromCollection(&one, '|'), "a");
    EXPECT_EQ(PlayerPrefHelper::BuildStringFromCollection(&two, '|'), "a|b");
    // An empty collection gives an empty text and only a null one gives no value, unlike DicToStr,
    // where both give none.
    EXPECT_EQ(PlayerPrefHelper::BuildStringFromCollection(&none, '|'), "");
    EXPECT_FALSE(PlayerPrefHelper::BuildStringFromCollection<std::string>(nullptr, '|').has_value());

    // The setter adds one id to the stored list. 123 is added although it contains 12, and the
    // second 12 is left out because the whole id is already there.
    helper->SetCompletedTimeFreeCardStrs("12");
    helper->SetCompletedTimeFreeCardStrs("123");
    helper->SetCompletedTimeFreeCardStrs("12");
    EXPECT_EQ(OnDisk()->GetString("TimeFreeCompleted"), "12|123");
    EXPECT_EQ(helper->GetCompletedTimeFreeCardList(), (std::vector<std::string>{"12", "123"}));

    // This setter replaces the whole list instead of adding to it, and keeps the given order.
    helper->SetNeedCheckFruitionGroupIDs({4, 2});
    EXPECT_EQ(OnDisk()->GetString("needCheckFruitionGroupIDs"), "4|2");
    EXPECT_EQ(helper->needCheckFruitionGroupIDs(), (std::vector<int>{4, 2}));
}

// ---- E6 ----

TEST_F(PlayerPrefHelperTest, DatedValuesReadAsDefaultOnAnyOtherDay) {
    // Each value is stored with its day but not in one format: most use an unpadded date and a
    // colon, the double tips a comma, and the completion count a padded date and an equals sign.
    // The step tip has the date in its key. Readers must match their own writer, so changing one
    // format would drop values saved earlier that day.
    helper->SetValueToday("PaintedStepToday", 7);
    helper->SetDoubleTipsToday(2);
    helper->SaveCurDayCompleteTimes();
    helper->SaveCurDayCompleteTimes();
    helper->SaveCurDayRecommendTimes();
    helper->SetStepTaskToday({3, 1});
    helper->SaveCompletedToday("p1");
    helper->SaveStepProgressTips("s1");
    EXPECT_EQ(prefs->GetString("PaintedStepToday"), "2024-3-7:7");
    EXPECT_EQ(prefs->GetString("DoubleTipsOneDay"), "2024-3-7,2");
    EXPECT_EQ(prefs->GetString("CurDayCompleteTimesID"), "2024-03-07=2");
    EXPECT_EQ(prefs->GetString("StepTaskToday"), "2024-3-7:3,1");
    EXPECT_EQ(prefs->GetString("CompletedToday"), "2024-3-7:p1");
    EXPECT_EQ(prefs->GetString("StepProgressTips_2024-3-7_s1"), "1");

    // Runs the same reads for each clock setting and expects either the stored values or the
    // defaults. The step tip runs the other way round: it counts as new when no mark exists for
    // the day.
    auto expectToday = [&](bool today, std::string_view when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(helper->PaintedStepToday(), today ? 7 : 0);
        EXPECT_EQ(helper->DoubleTipsToday(), today ? 2 : 0);
        EXPECT_EQ(helper->GetCurDayCompleteTimes(), today ? 2 : 0);
        EXPECT_EQ(helper->GetCurRecommendTimes(), today ? 1 : 0);
        EXPECT_EQ(helper->StepTaskToday(), (today ? std::vector<int>{3, 1} : std::vector<int>{}));
        EXPECT_EQ(helper->LoadCompletedToday(),
                  (today ? std::vector<std::string>{"p1"} : std::vector<std::string>{}));
        EXPECT_EQ(helper->IsNewStepProgressTips("s1"), !today);
    };
    expectToday(true, "same day, 23:59");
    engine::WallClock::SetFixedUtcMilliseconds(UtcMs(2024, 3, 7, 23, 59));
    expectToday(true, "same day, 23:59");
    // Midnight is enough to end the day, with no need for 24 hours to pass since the save.
    engine::WallClock::SetFixedUtcMilliseconds(UtcMs(2024, 3, 8, 0, 0));
    expectToday(false, "next day");
    // The stored day must equal today. A test for "older than today" would wrongly keep the value
    // when the clock is moved back.
    engine::WallClock::SetFixedUtcMilliseconds(UtcMs(2024, 3, 6, 12, 0));
    expectToday(false, "clock moved back a day");
    engine::WallClock::SetFixedUtcMilliseconds(UtcMs(2025, 3, 7, 12, 0));
    expectToday(false, "same date next year");

    // The day follows the device zone: 20:00 UTC on the 6th is already the 7th in Shanghai.
    ASSERT_TRUE(engine::WallClock::SetTimeZone("Asia/Shanghai"));
    // Shanghai is eight hours ahead, so this is 04:00 on the 7th. That the values come back after
    // several reads on other days also shows that reading does not erase a text that is out of
    // date.
    engine::WallClock::SetFixedUtcMilliseconds(UtcMs(2024, 3, 6, 20, 0));
    expectToday(true, "device day in Shanghai");
}

TEST_F(PlayerPrefHelperTest, DatedTextsWeNeverWriteReadAsDefault) {
    // Each text lacks a part that one of the readers needs: the separator, the number, the date or
    // the right punctuation. They all start from the current day, so it is the form and not an old
    // date that is being refused.
    const char* broken[] = {"2024-3-7", "2024-3-7:", "2024-3-7:x", "2024-3-7:7x",
                            ":7",       "garbage",   "2024-3-7,7"};
    for (const char* text : broken) {
        prefs->SetString("FlopNumberToday", text);
        prefs->SetString("CurDayRecommendTimesID", text);
        prefs->SetString("StepTaskToday", text);
        prefs->SetString("CompletedToday", text);
        // The default of -3 is a value no stored text contains, so getting it back proves the
        // caller's default is used and not a plain 0.
        EXPECT_EQ(helper->GetValueToday("FlopNumberToday", -3), -3) << text;
        EXPECT_EQ(helper->GetCurRecommendTimes(), 0) << text;
        // Two readers may see a valid date with something odd after it. An id can be any text, so
        // "x" after today's date is a proper completed id, whereas the step list has to hold
        // numbers.
        EXPECT_TRUE(helper->StepTaskToday().empty() || std::string_view(text) == "2024-3-7:") << text;
        EXPECT_TRUE(helper->LoadCompletedToday().empty() || std::string_view(text).starts_with("2024-3-7:"))
            << text;
    }
    // One bad number discards the whole step list, unlike BuildListFromString, which would keep 1
    // and 3.
    prefs->SetString("StepTaskToday", "2024-3-7:1,x,3");
    EXPECT_TRUE(helper->StepTaskToday().empty());
    // A save over a text without its ':' starts today's list.
    prefs->SetString("CompletedToday", "2024-3-7");
    helper->SaveCompletedToday("p2");
    EXPECT_EQ(prefs->GetString("CompletedToday"), "2024-3-7:p2");
}

TEST_F(PlayerPrefHelperTest, CompletedTodayAddsWholeIdsOnceAndSkipsHistory) {
    // A picture already in the completed history does not count as completed today, so "old" is
    // not stored. 12 is stored although 123 contains it, and the second 123 is not.
    sources.completedHistoryIds = {"old"};
    const char* saves[] = {"123", "12", "123", "old", "4"};
    for (const char* id : saves) helper->SaveCompletedToday(id);
    EXPECT_EQ(helper->LoadCompletedToday(), (std::vector<std::string>{"123", "12", "4"}));
    // From noon on the 7th this moves to noon on the 8th. The next save finds a list from another
    // day and starts over, so only 9 remains.
    engine::WallClock::Advance(24LL * 3600 * 1000);
    helper->SaveCompletedToday("9");
    EXPECT_EQ(prefs->GetString("CompletedToday"), "2024-3-8:9");
}

// ---- E7 ----

TEST_F(PlayerPrefHelperTest, NextPicCursorStartsFromTheCatalogue) {
    // The first text of an entry is its category and position joined by an underscore, the second
    // the category alone and the last the card it leads to. With no cursor stored, the first read
    // builds one that starts each category at position 1 and stores it.
    sources.nextPics = {{"-1_1", "-1", "0", "a"}, {"3_1", "3", "0", "b"}, {"-1_2", "-1", "1", "c"}};
    const PlayerPrefHelper::NextPicMap map = helper->GetNextPicPref();
    EXPECT_EQ(map, (PlayerPrefHelper::NextPicMap{{"-1", 1}, {"3", 1}}));
    // The categories follow the order of the catalogue, and -1 appears once although it has two
    // entries. The comma at the end is part of the format.
    EXPECT_EQ(prefs->GetString("NextPicID"), "-1=1,3=1,");

    // A known category changes in place and a new one is added at the end.
    helper->SaveNextPicToPre("3", 4);
    helper->SaveNextPicToPre("7", 1);
    EXPECT_EQ(prefs->GetString("NextPicID"), "-1=1,3=4,7=1,");
    // Empty, incomplete and non-numeric elements are dropped, and of two entries for one category
    // the last wins, so 5 is at 3.
    prefs->SetString("NextPicID", "5=2,,junk,6=x,5=3,");
    EXPECT_EQ(helper->GetNextPicPref(), (PlayerPrefHelper::NextPicMap{{"5", 3}}));
}

TEST_F(PlayerPrefHelperTest, NextPicCursorSkipsPaintedPicturesAndLandsOnePastTheFirst) {
    sources.nextPics = {{"3_1", "3", "0", "p31"}, {"3_2", "3", "0", "p32"}, {"-1_1", "-1", "0", "g1"}};
    sources.paintedIds = {"p31"};
    prefs->SetString("NextPicID", "3=1,");
    // The search starts at 3_1, whose card is painted, and goes on to 3_2. The cursor becomes 2,
    // one past the starting position and not one past the picture that was found.
    std::optional<NextPicVO> found = helper->GetNextPicFromCurrentCategory("3", 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "3_2");
    EXPECT_EQ(prefs->GetString("NextPicID"), "3=2,");

    // There is no entry 3_9, so the search ends before it reaches the write.
    EXPECT_FALSE(helper->GetNextPicFromCurrentCategory("3", 9));
    EXPECT_EQ(prefs->GetString("NextPicID"), "3=2,") << "an absent entry writes nothing";

    // A chain that runs out: nothing, but the cursor still moves one step.
    sources.paintedIds = {"p31", "p32"};
    EXPECT_FALSE(helper->GetNextPicFromCurrentCategory("3", 1));
    EXPECT_EQ(prefs->GetString("NextPicID"), "3=2,");
}

TEST_F(PlayerPrefHelperTest, NextPicCursorWalksLongPaintedChainsWithoutDeepening) {
    // Only the last of the 3000 cards is unpainted, so the search must pass 2999 entries. A
    // version that called itself for each step would go that deep into the stack.
    constexpr int kChain = 3000;
    for (int i = 1; i <= kChain; ++i) {
        sources.nextPics.push_back({fmt::format("5_{}", i), "5", "0", fmt::format("c{}", i)});
        if (i < kChain) sources.paintedIds.push_back(fmt::format("c{}", i));
    }
    // Painted lookups dominate; keep them cheap for the test by using a sorted probe.
    std::sort(sources.paintedIds.begin(), sources.paintedIds.end());
    // Answers painted lookups by binary search and passes the catalogue questions on to the base.
    // It holds only a reference, so the fixture's sources must outlive it, and their painted list
    // must stay sorted.
    struct SortedPainted final : PlayerPrefSources {
        const InMemoryPlayerPrefSources& base;
        explicit SortedPainted(const InMemoryPlayerPrefSources& b) : base(b) {}
        bool HasCard(std::string_view id) const override { return base.HasCard(id); }
        void InitCardsData() override {}
        const std::vector<NextPicVO>& NextPicConfig() const override { return base.nextPics; }
        bool IsPainted(std::string_view id) const override {
            return std::binary_search(base.paintedIds.begin(), base.paintedIds.end(), std::string(id));
        }
        int CompletedCount() const override { return 0; }
        bool IsInCompletedHistory(std::string_view) const override { return false; }
        std::vector<float> GetCanRewardProgressList(std::string_view) const override { return {}; }
    } painted(sources);
    // A second helper on the same store and record, so its cursor can be checked through the
    // fixture's prefs.
    PlayerPrefHelper walker(*prefs, *record, painted);
    prefs->SetString("NextPicID", "5=1,");
    std::optional<NextPicVO> found = walker.GetNextPicFromCurrentCategory("5", 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, fmt::format("5_{}", kChain));
    // Even after the whole chain was walked the cursor moves by one only, from 1 to 2.
    EXPECT_EQ(prefs->GetString("NextPicID"), "5=2,");
}

TEST_F(PlayerPrefHelperTest, UsableNextPicPrefersTheGeneralChainThenTheCategory) {
    sources.nextPics = {{"-1_1", "-1", "0", "g1"}, {"2_1", "2", "0", "x1"}, {"3_1", "3", "0", "y1"}};
    prefs->SetString("NextPicID", "2=1,3=1,");
    // The stored text has no cursor for -1, so the general chain is passed over although the
    // catalogue has g1, and the search uses category 2.
    std::optional<NextPicVO> found = helper->GetUseAbleNextPic(2);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "2_1");
    EXPECT_EQ(prefs->GetString("NextPicID"), "2=2,3=1,");
    // Category 2's cursor is past its chain, so the search moves on to 3.
    found = helper->GetUseAbleNextPic(2);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "3_1");

    prefs->SetString("NextPicID", "-1=1,3=1,");
    // Now the general chain has a cursor, and it is preferred to category 3, although that one has
    // a picture ready too.
    found = helper->GetUseAbleNextPic(3);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "-1_1");
    // The call above moved the general cursor past g1, its only entry, so that chain cannot hide
    // the result for category 4.
    EXPECT_FALSE(helper->GetUseAbleNextPic(4)) << "fewer entries than the category number";
    prefs->SetString("NextPicID", "9=9,");
    EXPECT_FALSE(helper->GetUseAbleNextPic(0));
}

// ---- E8 and the derived operations ----

TEST_F(PlayerPrefHelperTest, CountersAddFlushAndRemember) {
    EXPECT_EQ(helper->CompleteTimes(), 0);
    // Adding returns the new total, so the caller need not read the counter again.
    EXPECT_EQ(helper->AddCompleteTimes(), 1);
    EXPECT_EQ(helper->AddCompleteTimes(), 2);
    EXPECT_EQ(helper->CompleteTimes(), 2);
    EXPECT_EQ(helper->AddCompletedTimesCategory("Animal"), 1);
    EXPECT_EQ(helper->AddWatchVideoVoluntaryCount(), 1);
    EXPECT_EQ(helper->videoCount, 1);
    // Despite its name this is an add: it returns 1 here and stores 1, as the check on the file
    // shows. getPictureCount is the one that only reads.
    EXPECT_EQ(helper->GetPictureCountByVideo(), 1);
    EXPECT_EQ(helper->AddUsedTipsTimes(), 1);
    EXPECT_EQ(helper->AddCompletedTimesLargeNumberBlock(), 1);
    // A presence counter over a stored 0 still adds to it.
    prefs->SetInt("COMPLETE_TIME_NEW", 0);
    EXPECT_EQ(helper->AddCompleteTimesNew(), 1);

    // One look at the file after all the adds is enough, because nothing in this test calls Save:
    // what is found there was flushed by the counters themselves.
    auto disk = OnDisk();
    EXPECT_EQ(disk->GetInt("COMPLETE_TIME"), 2);
    EXPECT_EQ(disk->GetInt("COMPLETE_TIME_NEW_AF_Animal"), 1);
    EXPECT_EQ(disk->GetInt("WatchVideoVoluntaryCount"), 1);
    EXPECT_EQ(disk->GetInt("GetPictureCountByVideo"), 1);
    EXPECT_EQ(disk->GetInt("USED_TIPS_TIME"), 1);
    EXPECT_EQ(disk->GetInt("COMPLETE_TIME_Block_MORE_THAN_600"), 1);
}

TEST_F(PlayerPrefHelperTest, GuardedClampedAndConstantSetters) {
    // Negative input is handled in two ways. The bomb count and the interstitial count refuse it
    // and keep what they had, here 3 and no key at all, while the completed number is stored as 0.
    helper->SetCurBombCount(-1);
    EXPECT_EQ(helper->curBombCount(), 3);
    helper->SetCurBombCount(5);
    EXPECT_EQ(OnDisk()->GetInt("CurBombCount"), 5) << "the bomb mirror is flushed";
    helper->SetInterstitialPlayTimes(-2);
    EXPECT_FALSE(prefs->HasKey("INTERSTITAL_PLAY_TIMES"));
    helper->SetCompletedNumberToday(-5);
    // The default of -1 tells a stored 0 from a missing key, which a default of 0 could not do.
    EXPECT_EQ(prefs->GetInt("completedNumerToday", -1), 0);
    helper->SetCompleteCardNumberInNewVersion(0);
    EXPECT_EQ(prefs->GetInt("completeCardNumberInNewVersion", -1), 0);
    // The argument is ignored: these two setters turn the flag on even when they are given 0, so
    // they cannot be used to turn it off.
    helper->SetIsLike(0);
    EXPECT_TRUE(helper->IsLike());
    helper->SetASK_NOTIFICATION(0);
    EXPECT_TRUE(helper->ASK_NOTIFICATION());

    // Only the exact value 1 counts as on. 2 and -1 read as off, so a caller must not store just
    // any non-zero number.
    const struct {
        int stored;
        bool expected;
    } flags[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& f : flags) {
        prefs->SetInt("ShowDetainment", f.stored);
        EXPECT_EQ(helper->ShowDetainment(), f.expected) << f.stored;
    }
}

TEST_F(PlayerPrefHelperTest, HintsNeverGoBelowZero) {
    // A fresh player starts with one hint, so the first use brings the count to 0.
    EXPECT_EQ(helper->CurTipCount(), 1);
    helper->UseHint();
    EXPECT_EQ(helper->CurTipCount(), 0);
    EXPECT_FALSE(helper->HintAvailable());
    // The first use queued the hint key. Clearing the queue here is what makes the emptiness check
    // below about the second use alone.
    static_cast<void>(record->TakePendingKeys());
    helper->UseHint();
    EXPECT_EQ(helper->CurTipCount(), 0);
    EXPECT_TRUE(record->TakePendingKeys().empty()) << "a use at 0 writes nothing";
    // The reward adds as many hints as this field says, so 0 becomes 3. It is put back to 1
    // afterwards.
    helper->RewardVideoTipFoot = 3;
    helper->RewardHint();
    helper->RewardVideoTipFoot = 1;
    EXPECT_EQ(helper->CurTipCount(), 3);
    EXPECT_EQ(prefs->GetInt("TipCount"), 3);
}

TEST_F(PlayerPrefHelperTest, NewPlayerByHoursSinceFirstLogin) {
    LocalDateTime first;
    first.year = 2024;
    first.month = 3;
    first.day = 6;
    first.hour = 12;
    helper->SetFirstLoginDT(first);
    // The stored form is month, day, year with zero padding and a 24-hour clock, whatever the
    // device's own format is.
    EXPECT_EQ(record->GetPlayerString("FirstLoginDTKey", ""), "03/06/2024 12:00:00");
    // The clock stands exactly 24 hours after the first login, which would already mean an old
    // player. The missing login mark alone makes the answer true.
    EXPECT_TRUE(helper->IsNewPlayer()) << "never logged in, whatever the first login says";

    helper->SetALREADY_lOGIN(1);
    const struct {
        int minutesAfterFirst;
        bool isNew;
    } cases[] = {{23 * 60 + 30, true}, {24 * 60, false}, {30 * 60, false}, {0, true}};
    // The limit is strict: 23 hours 30 minutes is still new, and exactly 24 hours is not.
    for (const auto& c : cases) {
        engine::WallClock::SetFixedUtcMilliseconds(UtcMs(2024, 3, 6, 12) + c.minutesAfterFirst * 60'000LL);
        EXPECT_EQ(helper->IsNewPlayer(), c.isNew) << c.minutesAfterFirst;
        EXPECT_EQ(helper->isProtectedPlayer(), c.isNew) << c.minutesAfterFirst;
    }
    // 30 hours on, with the remote configuration's 48 new-player hours.
    engine::WallClock::SetFixedUtcMilliseconds(UtcMs(2024, 3, 6, 12) + 30 * 3'600'000LL);
    // 30 hours are within the 48 now allowed, so the player is new again. The protected state does
    // not follow this setting and has already ended.
    ConstantUtils::newPlayer = 48;
    EXPECT_TRUE(helper->IsNewPlayer());
    EXPECT_FALSE(helper->isProtectedPlayer());

    // The first login time round-trips through its text; a text we never write reads as 1970.
    const LocalDateTime back = helper->FirstLoginDT();
    // Comparing ticks covers all the date and time fields in one number.
    EXPECT_EQ(PlayerPrefHelper::ToTicks(back), PlayerPrefHelper::ToTicks(first));
    // A text that cannot be parsed must not throw or pass for a recent login: the year 1970 makes
    // the player an old one.
    record->SetPlayerString("FirstLoginDTKey", "yesterday");
    EXPECT_EQ(helper->FirstLoginDT().year, 1970);
    // Month comes first, and padding, seconds and even the whole time may be left out. An hour
    // without minutes, a month of 13, a year too large for a number, anything after the last field
    // and the year-first form are all refused.
    const struct {
        const char* text;
        bool parses;
    } texts[] = {{"3/6/2024 9:05", true},      {"3/6/2024", true},          {"03/06/2024 12:00:00", true},
                 {"13/6/2024 9:05", false},    {"3/6/2024 9", false},       {"3/6/99999999999 1:00", false},
                 {"3/6/2024 9:05:07x", false}, {"2024-03-06 09:05", false}, {"", false}};
    for (const auto& t : texts)
        EXPECT_EQ(PlayerPrefHelper::ParseGeneralDateTime(t.text).has_value(), t.parses) << t.text;
    EXPECT_EQ(PlayerPrefHelper::ParseGeneralDateTime("3/6/2024 9:05")->minute, 5);
    // With PM, 12 is added to an hour below 12, so 9 gives 21. 12 AM is midnight and gives 0, and
    // 13 PM is refused because a 12-hour clock has no such hour.
    EXPECT_EQ(PlayerPrefHelper::ParseGeneralDateTime("3/6/2024 9:05:07 PM")->hour, 21);
    EXPECT_EQ(PlayerPrefHelper::ParseGeneralDateTime("3/6/2024 12:05:07 AM")->hour, 0);
    EXPECT_FALSE(PlayerPrefHelper::ParseGeneralDateTime("3/6/2024 13:05:07 PM"));
}

TEST_F(PlayerPrefHelperTest, OncePerInstallDecisions) {
    // NeedClearABCache: true at most once, and only for a player who logged in before.
    helper->SetALREADY_lOGIN(1);
    // The question itself stores the mark, so the second call already answers false. A caller has
    // to act on the first true, as it will not be repeated.
    EXPECT_TRUE(helper->NeedClearABCache());
    EXPECT_FALSE(helper->NeedClearABCache());
    // Removing the mark makes the question open again. SetClearedCache then sets it in advance, so
    // even the first question is answered with false.
    prefs->DeleteKey("CheckedABCache");
    helper->SetClearedCache();
    EXPECT_FALSE(helper->NeedClearABCache());

    // SetInformType keeps its first answer.
    sources.completedIds = {"a"};
    helper->SetInformType();
    EXPECT_EQ(helper->informType(), 3);
    sources.completedIds = {"a", "b"};
    helper->SetInformType();
    EXPECT_EQ(helper->informType(), 3);
    prefs->DeleteKey("informType_");
    helper->SetInformType();
    EXPECT_EQ(helper->informType(), 2);
    prefs->DeleteKey("informType_");
    helper->SetALREADY_lOGIN(0);
    helper->SetInformType();
    EXPECT_EQ(OnDisk()->GetInt("informType_"), 1);

    // InitPlayerState decides once per build and keeps the answer across runs.
    helper->InitPlayerState();
    EXPECT_TRUE(helper->isFirstPlaySinceThisVersion);
    EXPECT_EQ(OnDisk()->GetInt("FirstPlaySinceThisVersion_201", -1), 1);
    // Five login days would change the answer if it were worked out again. After the reopen it is
    // still true, which shows that it was read from the key, and once the key is gone the same
    // state gives false.
    helper->SetAccumulateLoginDays(5);
    ASSERT_TRUE(prefs->Save());
    Reopen();
    helper->InitPlayerState();
    EXPECT_TRUE(helper->isFirstPlaySinceThisVersion);
    prefs->DeleteKey("FirstPlaySinceThisVersion_201");
    helper->InitPlayerState();
    EXPECT_FALSE(helper->isFirstPlaySinceThisVersion);
}

TEST_F(PlayerPrefHelperTest, PlayCountAndFirstTimePlay) {
    // The first play lasts until the second count: the answer is true at 0 and at 1, and false
    // from 2 on.
    EXPECT_TRUE(helper->IsFirstTimePlay());
    helper->SavePlayTimes();
    EXPECT_TRUE(helper->IsFirstTimePlay());
    helper->SavePlayTimes();
    EXPECT_FALSE(helper->IsFirstTimePlay());
    Reopen();
    // PlayTimes is a plain field, so this shows that a new helper fills it from the store when it
    // is built.
    EXPECT_EQ(helper->PlayTimes, 2);
}

TEST_F(PlayerPrefHelperTest, PictureKeysAndRewardSteps) {
    helper->SetCardProgress("p", 0.75f);
    // The picture id follows the prefix directly, with no separator in between. 0.75 has an exact
    // binary form, so the float survives the store without rounding.
    EXPECT_EQ(OnDisk()->GetFloat("CARD_PROGRESSp"), 0.75f);
    helper->SetCardProgress("p", 0);
    EXPECT_EQ(helper->GetCardProgress("p"), 0.0f);
    helper->SetCardCompletedState("p", 1);
    EXPECT_TRUE(OnDisk()->HasKey("p_completedState"));

    // Reset has no list of stored keys. It asks the sources for the picture's reward steps and
    // deletes one key for each, so a step missing from that list would keep its mark.
    sources.rewardSteps = {{"p", {0.5f, 1.0f}}};
    helper->SetIsCardRewardInProgress("p", 0.5f, 1);
    helper->SetIsCardRewardInProgress("p", 1.0f, 1);
    helper->SetIsCardProgressPopup("p", 0.5f, 1);
    helper->SetIsCardRewardInProgress("q", 0.5f, 1);
    EXPECT_TRUE(prefs->HasKey("IsCardRewardInProgress_p0.5"));
    // The step is written in its shortest form, so 1.0 gives "p1" and not "p1.0". The setter, the
    // getter and the reset must all format it the same way to meet at one key.
    EXPECT_TRUE(prefs->HasKey("IsCardRewardInProgress_p1"));
    EXPECT_TRUE(helper->GetIsCardProgressPopup("p", 0.5f));
    helper->ResetIsCardRewardInProgress("p");
    helper->ResetIsCardProgressPopup("p");
    // An empty id has no reward steps and must remove nothing.
    helper->ResetIsCardRewardInProgress("");
    EXPECT_FALSE(helper->GetIsCardRewardInProgress("p", 0.5f));
    EXPECT_FALSE(prefs->HasKey("IsCardRewardInProgress_p1"));
    EXPECT_FALSE(prefs->HasKey("IsCardProgressPopup_p0.5"));
    // Resetting p must leave the marks of other pictures alone.
    EXPECT_TRUE(prefs->HasKey("IsCardRewardInProgress_q0.5"));

    helper->SetIsEnter("p", 1);
    helper->ResetIsEnter("p");
    EXPECT_FALSE(prefs->HasKey("IS_EMTER_p"));
    // With an empty id this reads as 0, the same as a picture that was never entered.
    EXPECT_EQ(helper->GetIsEnter(""), 0);
    helper->SetFruitionRank("", 4);
    EXPECT_EQ(prefs->GetInt("FruitionRank_"), 4) << "an empty id gives the bare prefix";
}

TEST_F(PlayerPrefHelperTest, AchievementEntriesGoThroughTheRecord) {
    helper->SetFruitionProgress("a1", 7);
    helper->SetFruitionChangeState("a1", 2);
    helper->SetIsFruitionGetReward("a1", 1);
    // The state 2 is stored but does not count as rewarded, since only 1 does. That is why a2 is
    // expected to be false below.
    helper->SetIsFruitionGetReward("a2", 2);
    helper->SetFruitionCompletedTime("a1");
    EXPECT_EQ(helper->GetFruitionProgress("a1"), 7);
    // An achievement with no entry reads as 0 and not as an error.
    EXPECT_EQ(helper->GetFruitionProgress("a9"), 0);
    EXPECT_EQ(helper->GetFruitionChangeState("a1"), 2);
    EXPECT_TRUE(helper->GetIsFruitionGetReward("a1"));
    EXPECT_FALSE(helper->GetIsFruitionGetReward("a2"));
    // The date comes from the fixed clock and is padded, unlike the dated values kept for a single
    // day.
    EXPECT_EQ(helper->GetFruitionCompletedTime("a1"), "03/07/2024");
    helper->SetFruitionProgress("a1", 8);
    // The whole text is a single pair of id and value joined by a comma. The second save replaced
    // the 7 in place and did not add another entry for a1.
    EXPECT_EQ(prefs->GetString("CURRENT_FRUITION_PROGRESS"), "a1,8");
}

TEST_F(PlayerPrefHelperTest, AutoScaleFollowsItsDefaultUntilUsed) {
    // With nothing stored the flag follows autoScaleDefaultValue, first 0 and then 1. Once the
    // player's own choice is stored it wins, even when it is 0 and the default is 1.
    EXPECT_FALSE(helper->AutoScale());
    helper->SetAutoScaleDefaultValue(1);
    EXPECT_TRUE(helper->AutoScale());
    helper->SetAutoScale(0);
    EXPECT_FALSE(helper->AutoScale());
    prefs->SetInt("isHideCompletedCard_", 1);
    // The default is written only where the player has no value yet, so the stored 1 survives.
    // After the key is deleted the same call stores a real 0, which the -1 default tells from a
    // missing key.
    helper->SetCardCompletedDefaultValue();
    EXPECT_TRUE(helper->isHideCompletedCard());
    prefs->DeleteKey("isHideCompletedCard_");
    helper->SetCardCompletedDefaultValue();
    EXPECT_EQ(prefs->GetInt("isHideCompletedCard_", -1), 0);
}

// ---- Every key: fresh-install defaults and whether its setter flushes ----

TEST_F(PlayerPrefHelperTest, FreshInstallDefaults) {
    // Nothing is stored at the start, so each reader below has to fall back on its built-in
    // default.
    PlayerPrefHelper& h = *helper;
    auto text = [](auto value) { return fmt::format("{}", value); };
    // A row holds a name, the expected text and the read to perform. The name is only printed when
    // a check fails and is not used for the lookup, which is why some rows can show a pattern with
    // {0}. The reads run in the loop after the table. Most defaults are 0, false or empty, so the
    // others deserve care when editing: 2 for LoginTimeOut, 1 for TipCount, 3 for CurBombCount and
    // true for AUTO_CHANGE_PALATTE.
    const std::vector<std::tuple<const char*, const char*, std::function<std::string()>>> cases = {
        {"PLAY_TIME", "0", [&] { return text(h.PlayTimes); }},
        {"ALREADY_lOGIN", "0", [&] { return text(h.ALREADY_lOGIN()); }},
        {"FirstLoginDTKey", "1970", [&] { return text(h.FirstLoginDT().year); }},
        {"lastLoginTime_", "", [&] { return h.lastLoginServerTimeS(); }},
        {"AccumulateLoginDays", "0", [&] { return text(h.AccumulateLoginDays()); }},
        {"DateInfo", "", [&] { return h.CurDateInfo(); }},
        {"GameVersion", "0", [&] { return text(h.CurVersion()); }},
        {"LoginTimeOut", "2", [&] { return text(h.LoginTimeOut()); }},
        {"ALREADY_GUIDE", "0", [&] { return text(h.ALREADY_GUIDE()); }},
        {"PlayerID", "", [&] { return h.PlayerID(); }},
        {"PlayerToken", "", [&] { return h.PlayerToken(); }},
        {"PlayerSecenID", "", [&] { return h.PlayerSecenID(); }},
        {"informType_", "0", [&] { return text(h.informType()); }},
        {"FirstLoginTime_", "", [&] { return h.FirstLoginServerTime(); }},
        {"This_Player_Report_State", "0", [&] { return text(h.PlayerReportState()); }},
        {"IsPingDLFirtOpenApp", "0", [&] { return text(h.IsPingDLFirtOpenApp()); }},
        {"TipCount", "1", [&] { return text(h.CurTipCount()); }},
        {"CurBombCount", "3", [&] { return text(h.curBombCount()); }},
        {"tipUsedNumber_", "0", [&] { return text(h.tipUsedNumber()); }},
        {"shareNumber_", "0", [&] { return text(h.shareNumber()); }},
        {"AdCountRewardBombToday", "0", [&] { return text(h.AdCountRewardBombToday()); }},
        {"DoubleTipsOneDay", "0", [&] { return text(h.DoubleTipsToday()); }},
        {"USED_TIPS_TIME", "0", [&] { return text(h.TipsCount()); }},
        {"INTERSTITAL_PLAY_TIMES", "0", [&] { return text(h.InterstitialPlayTimes()); }},
        {"REWARD_VIDEO_PLAY_TIMES", "0", [&] { return text(h.RewardVideoPlayTimes()); }},
        {"RewardVideoDataListID", "0", [&] { return text(h.GetReVideoTime("p")); }},
        {"GetPictureCountByVideo", "0", [&] { return text(h.getPictureCount()); }},
        {"WatchVideoVoluntaryCount", "0", [&] { return text(h.VideoCount()); }},
        {"WatchVideoNumberToday", "0", [&] { return text(h.watchVideoNumToday()); }},
        {"WatchVideoDays", "0", [&] { return text(h.watchVideoDays()); }},
        {"userValueCountKeyA", "0", [&] { return text(h.userValueCountA()); }},
        {"{0}_sroller_bottom", "0", [&] { return text(h.GetTimeScollBottom("List")); }},
        {"COMPLETE_TIME", "0", [&] { return text(h.CompleteTimes()); }},
        {"COMPLETE_TIME_NEW", "0", [&] { return text(h.CompledtedCount()); }},
        {"COMPLETE_TIME_NEW_AF_{0}", "0", [&] { return text(h.CurCompletedCountCategory("Animal")); }},
        {"COMPLETE_TIME_Block_MORE_THAN_600", "0", [&] { return text(h.completedLargetNumberBlockTimes); }},
        {"COMPLETE_TIME_Block_MORE_THAN_600_New", "0", [&] { return text(h.completedLargeNumberNew()); }},
        {"completedNumerToday", "0", [&] { return text(h.CompletedNumberToday()); }},
        {"completeCardNumberInNewVersion", "0", [&] { return text(h.completeCardNumberInNewVersion()); }},
        {"CurDayCompleteTimesID", "0", [&] { return text(h.GetCurDayCompleteTimes()); }},
        {"CurDayRecommendTimesID", "0", [&] { return text(h.GetCurRecommendTimes()); }},
        {"CompletedToday", "0", [&] { return text(h.LoadCompletedToday().size()); }},
        {"CARD_PROGRESS", "0", [&] { return text(h.GetCardProgress("p")); }},
        {"IS_EMTER_", "0", [&] { return text(h.GetIsEnter("p")); }},
        {"{0}_completedState", "false", [&] { return text(h.GetCardCompletedState("p")); }},
        {"IsCardRewardInProgress_", "false", [&] { return text(h.GetIsCardRewardInProgress("p", 0.5f)); }},
        {"IsCardProgressPopup_", "false", [&] { return text(h.GetIsCardProgressPopup("p", 0.5f)); }},
        {"NextPicID", "0", [&] { return text(h.GetNextPicPref().size()); }},
        {"lastCheckRecommendPictureTime", "1970/1/1", [&] { return h.lastCheckRecPicTime(); }},
        {"UNPAINTCOMPLETE", "", [&] { return h.unPaintPushTime(); }},
        {"UNPAINTCOMPLETEPUSH_TIME", "0", [&] { return text(h.unPaintPushTimes()); }},
        {"TimeFreeCompleted", "0", [&] { return text(h.GetCompletedTimeFreeCardList().size()); }},
        {"ConstellationRewards", "0", [&] { return text(h.GetRewardConstellationCards().size()); }},
        {"CURRENT_FRUITION_PROGRESS", "0", [&] { return text(h.GetFruitionProgress("a")); }},
        {"FRUITION_COMPLETED_TIME", "", [&] { return h.GetFruitionCompletedTime("a"); }},
        {"fruition_change_state", "0", [&] { return text(h.GetFruitionChangeState("a")); }},
        {"IsFruitionGetReward", "false", [&] { return text(h.GetIsFruitionGetReward("a")); }},
        {"FruitionState", "0", [&] { return text(h.GetFruitionState("a")); }},
        {"Fruition_Order", "0", [&] { return text(h.GetFruitionOrder("a")); }},
        {"FruitionRank_", "0", [&] { return text(h.GetFruitionRank("a")); }},
        {"CurrentCompletedGameFruitionIDs", "0",
         [&] { return text(h.currentCompletedGameFruitionIDs().size()); }},
        {"CurrentCompletedThemeFruitionIDs", "0",
         [&] { return text(h.currentCompletedThemeFruitionIDs().size()); }},
        {"FruitionRewardTexture", "0", [&] { return text(h.fruitionRewardTextures().size()); }},
        {"needCheckFruitionGroupIDs", "0", [&] { return text(h.needCheckFruitionGroupIDs().size()); }},
        {"CheckThemeFruitionData_1", "0", [&] { return text(h.CheckThemeFruitionData()); }},
        {"IsCheckOldGameData", "0", [&] { return text(h.IsCheckOldGameData()); }},
        {"IsCheckOldGameFruitionReward", "0", [&] { return text(h.IsCheckOldGameFruitionReward()); }},
        {"isFirstEnterAchievementPage", "0", [&] { return text(h.isFirstEnterAchievementPage()); }},
        {"PaintedStepToday", "0", [&] { return text(h.PaintedStepToday()); }},
        {"FlopNumberToday", "0", [&] { return text(h.FlopNumberToday()); }},
        {"FlopChanceToday", "0", [&] { return text(h.FlopChanceToday()); }},
        {"StepTaskToday", "0", [&] { return text(h.StepTaskToday().size()); }},
        {"StepProgressTips", "true", [&] { return text(h.IsNewStepProgressTips("s")); }},
        {"FlopActivityParams", "", [&] { return h.FlopActivityParams(); }},
        {"RookieActivityState", "0", [&] { return text(h.LoadDic("RookieActivityState").size()); }},
        {"RookieActivityStartTime", "0", [&] { return text(h.LoadDic("RookieActivityStartTime").size()); }},
        {"RookieActivityEndTime ", "0", [&] { return text(h.LoadDic("RookieActivityEndTime ").size()); }},
        {"ClimbTowerGotCardListKey_", "0",
         [&] { return text(h.LoadListFromLocal("ClimbTowerGotCardListKey_").size()); }},
        {"AccActivityReward", "0", [&] { return text(h.LoadDicFromLocal("AccActivityReward").size()); }},
        {"AccumulationActivityReward", "0",
         [&] { return text(h.LoadListFromLocal("AccumulationActivityReward").size()); }},
        {"FlopActivityReward", "0", [&] { return text(h.LoadDicFromLocal("FlopActivityReward").size()); }},
        {"ThirdReward", "0", [&] { return text(h.LoadDicFromLocal("ThirdReward").size()); }},
        {"VTLAssets", "0", [&] { return text(h.LoadDicFromLocal("VTLAssets").size()); }},
        {"VTLAssetsProperty", "0", [&] { return text(h.LoadDicFromLocal("VTLAssetsProperty").size()); }},
        {"AUTO_CHANGE_PALATTE", "true", [&] { return text(h.AutoChangePalette()); }},
        {"AUTO_SCALE", "false", [&] { return text(h.AutoScale()); }},
        {"autoScaleDefaultValue", "0", [&] { return text(h.autoScaleDefaultValue()); }},
        {"IsFirstEnterGame_AutoScale", "0", [&] { return text(h.IsFirstEnterGame()); }},
        {"isHideCompletedCard_", "false", [&] { return text(h.isHideCompletedCard()); }},
        {"ShowDetainment", "false", [&] { return text(h.ShowDetainment()); }},
        {"IsLike", "false", [&] { return text(h.IsLike()); }},
        {"ASK_NOTIFICATION_KEY", "false", [&] { return text(h.ASK_NOTIFICATION()); }},
        {"ASK_APP_REVIEW", "false", [&] { return text(h.ASK_APP_REVIEW()); }},
        {"CurrentShowGradeIndex_", "0", [&] { return text(h.CurrentShowGradeIndex()); }},
        {"PlayGameTime", "0", [&] { return text(h.PlayGameTime()); }},
        {"TwoHourHint", "0", [&] { return text(h.IsTwoHuorHint()); }},
        {"FourHourHint", "0", [&] { return text(h.IsFourHourHint()); }},
        {"FiveHourHint", "0", [&] { return text(h.IsFiveHourHint()); }},
        {"PreventionTime", "0", [&] { return text(h.PreventionTime()); }},
        {"CurServerDate", "", [&] { return h.CurServerDate(); }},
    };
    for (const auto& [key, expected, read] : cases) EXPECT_EQ(read(), expected) << key;
    // Reading never creates keys, except the next-picture cursor it builds from the catalogue.
    EXPECT_EQ(prefs->Count(), 1u);
    // The catalogue is empty here, so the cursor has no entries, yet its key is written all the
    // same.
    EXPECT_TRUE(prefs->HasKey("NextPicID"));
}

TEST_F(PlayerPrefHelperTest, AccessorsReadTheirExactKeys) {
    // Stored installs hold these texts, typos and blanks included: each accessor must find its own.
    PlayerPrefHelper& h = *helper;
    // Says where and in which type a row's value is planted. The two record kinds are written
    // alike, as text, because the record keeps numbers in that form; they differ only in how the
    // accessor reads them.
    enum class Kind { Int, Text, Float, RecordInt, RecordText };
    auto text = [](auto value) { return fmt::format("{}", value); };
    // Here the name is the real key: the loop plants a 7 under it and expects the accessor to find
    // it. Keys made from a prefix and an id are written out in full, such as "CARD_PROGRESSp7" for
    // the picture p7. PLAY_TIME needs the extra Init because PlayTimes is a field filled from the
    // store and would not notice the new value.
    const std::vector<std::tuple<const char*, Kind, std::function<std::string()>>> cases = {
        {"PLAY_TIME", Kind::Int,
         [&] {
             h.Init();
             return text(h.PlayTimes);
         }},
        {"ALREADY_lOGIN", Kind::RecordInt, [&] { return text(h.ALREADY_lOGIN()); }},
        {"lastLoginTime_", Kind::RecordText, [&] { return h.lastLoginServerTimeS(); }},
        {"AccumulateLoginDays", Kind::RecordInt, [&] { return text(h.AccumulateLoginDays()); }},
        {"DateInfo", Kind::Text, [&] { return h.CurDateInfo(); }},
        {"GameVersion", Kind::Int, [&] { return text(h.CurVersion()); }},
        {"LoginTimeOut", Kind::Int, [&] { return text(h.LoginTimeOut()); }},
        {"ALREADY_GUIDE", Kind::Int, [&] { return text(h.ALREADY_GUIDE()); }},
        {"PlayerID", Kind::Text, [&] { return h.PlayerID(); }},
        {"PlayerToken", Kind::Text, [&] { return h.PlayerToken(); }},
        {"PlayerSecenID", Kind::Text, [&] { return h.PlayerSecenID(); }},
        {"informType_", Kind::Int, [&] { return text(h.informType()); }},
        {"FirstLoginTime_", Kind::Text, [&] { return h.FirstLoginServerTime(); }},
        {"This_Player_Report_State", Kind::Int, [&] { return text(h.PlayerReportState()); }},
        {"IsPingDLFirtOpenApp", Kind::Int, [&] { return text(h.IsPingDLFirtOpenApp()); }},
        {"TipCount", Kind::RecordInt, [&] { return text(h.CurTipCount()); }},
        {"CurBombCount", Kind::RecordInt, [&] { return text(h.curBombCount()); }},
        {"tipUsedNumber_", Kind::RecordInt, [&] { return text(h.tipUsedNumber()); }},
        {"shareNumber_", Kind::RecordInt, [&] { return text(h.shareNumber()); }},
        {"AdCountRewardBombToday", Kind::Int, [&] { return text(h.AdCountRewardBombToday()); }},
        {"USED_TIPS_TIME", Kind::Int, [&] { return text(h.TipsCount()); }},
        {"INTERSTITAL_PLAY_TIMES", Kind::Int, [&] { return text(h.InterstitialPlayTimes()); }},
        {"REWARD_VIDEO_PLAY_TIMES", Kind::Int, [&] { return text(h.RewardVideoPlayTimes()); }},
        {"GetPictureCountByVideo", Kind::Int, [&] { return text(h.getPictureCount()); }},
        {"WatchVideoVoluntaryCount", Kind::Int, [&] { return text(h.VideoCount()); }},
        {"WatchVideoNumberToday", Kind::Int, [&] { return text(h.watchVideoNumToday()); }},
        {"WatchVideoDays", Kind::Int, [&] { return text(h.watchVideoDays()); }},
        {"userValueCountKeyA", Kind::Float, [&] { return text(h.userValueCountA()); }},
        {"List_sroller_bottom", Kind::Float, [&] { return text(h.GetTimeScollBottom("List")); }},
        {"COMPLETE_TIME_NEW", Kind::Int, [&] { return text(h.CompledtedCount()); }},
        {"COMPLETE_TIME_NEW_AF_Animal", Kind::Int,
         [&] { return text(h.CurCompletedCountCategory("Animal")); }},
        {"COMPLETE_TIME_Block_MORE_THAN_600_New", Kind::Int,
         [&] { return text(h.completedLargeNumberNew()); }},
        {"completedNumerToday", Kind::Int, [&] { return text(h.CompletedNumberToday()); }},
        {"completeCardNumberInNewVersion", Kind::Int,
         [&] { return text(h.completeCardNumberInNewVersion()); }},
        {"CARD_PROGRESSp7", Kind::Float, [&] { return text(h.GetCardProgress("p7")); }},
        {"IS_EMTER_p7", Kind::Int, [&] { return text(h.GetIsEnter("p7")); }},
        {"FruitionStatef", Kind::Int, [&] { return text(h.GetFruitionState("f")); }},
        {"Fruition_Orderf", Kind::Int, [&] { return text(h.GetFruitionOrder("f")); }},
        {"FruitionRank_f", Kind::Int, [&] { return text(h.GetFruitionRank("f")); }},
        {"lastCheckRecommendPictureTime", Kind::Text, [&] { return h.lastCheckRecPicTime(); }},
        {"UNPAINTCOMPLETE", Kind::Text, [&] { return h.unPaintPushTime(); }},
        {"UNPAINTCOMPLETEPUSH_TIME", Kind::Int, [&] { return text(h.unPaintPushTimes()); }},
        {"TimeFreeCompleted", Kind::Text, [&] { return h.GetCompletedTimeFreeCardsStrs(); }},
        {"ConstellationRewards", Kind::Text, [&] { return h.GetRewardConstellationCardsStrs(); }},
        {"CurrentCompletedGameFruitionIDs", Kind::Text,
         [&] { return h.currentCompletedGameFruitionIDs().at(0); }},
        {"CurrentCompletedThemeFruitionIDs", Kind::Text,
         [&] { return h.currentCompletedThemeFruitionIDs().at(0); }},
        {"FruitionRewardTexture", Kind::Text, [&] { return h.fruitionRewardTextures().at(0); }},
        {"needCheckFruitionGroupIDs", Kind::Text, [&] { return text(h.needCheckFruitionGroupIDs().at(0)); }},
        {"CheckThemeFruitionData_1", Kind::Int, [&] { return text(h.CheckThemeFruitionData()); }},
        {"IsCheckOldGameData", Kind::Int, [&] { return text(h.IsCheckOldGameData()); }},
        {"IsCheckOldGameFruitionReward", Kind::Int, [&] { return text(h.IsCheckOldGameFruitionReward()); }},
        {"isFirstEnterAchievementPage", Kind::Int, [&] { return text(h.isFirstEnterAchievementPage()); }},
        {"FlopActivityParams", Kind::Text, [&] { return h.FlopActivityParams(); }},
        {"autoScaleDefaultValue", Kind::Int, [&] { return text(h.autoScaleDefaultValue()); }},
        {"IsFirstEnterGame_AutoScale", Kind::Int, [&] { return text(h.IsFirstEnterGame()); }},
        {"CurrentShowGradeIndex_", Kind::Int, [&] { return text(h.CurrentShowGradeIndex()); }},
        {"PlayGameTime", Kind::Int, [&] { return text(h.PlayGameTime()); }},
        {"TwoHourHint", Kind::Int, [&] { return text(h.IsTwoHuorHint()); }},
        {"FourHourHint", Kind::Int, [&] { return text(h.IsFourHourHint()); }},
        {"FiveHourHint", Kind::Int, [&] { return text(h.IsFiveHourHint()); }},
        {"PreventionTime", Kind::Int, [&] { return text(h.PreventionTime()); }},
        {"CurServerDate", Kind::Text, [&] { return h.CurServerDate(); }},
        {"GetState-key", Kind::Int, [&] { return text(h.GetState("GetState-key")); }},
        {"anim-key", Kind::Text, [&] { return h.GetAnimationValue("anim-key"); }},
    };
    // The value is planted just before it is read, and 7 differs from the defaults checked above,
    // so an accessor that looks under another key gives itself away.
    for (const auto& [key, kind, read] : cases) {
        switch (kind) {
            case Kind::Int:
                prefs->SetInt(key, 7);
                break;
            case Kind::Float:
                prefs->SetFloat(key, 7.0f);
                break;
            case Kind::Text:
                prefs->SetString(key, "7");
                break;
            case Kind::RecordInt:
            case Kind::RecordText:
                // Record data is planted in the record and not in the store, since the record has
                // already taken its starting values from there.
                record->SetPlayerString(key, "7");
                break;
        }
        EXPECT_EQ(read(), "7") << key;
    }
    // Flags read their exact key as on only for 1.
    const char* flags[] = {"p7_completedState",
                           "IsCardRewardInProgress_p70.5",
                           "IsCardProgressPopup_p70.5",
                           "AUTO_CHANGE_PALATTE",
                           "AUTO_SCALE",
                           "isHideCompletedCard_",
                           "ShowDetainment",
                           "IsLike",
                           "ASK_NOTIFICATION_KEY",
                           "ASK_APP_REVIEW"};
    // Flags are planted as 1 because that is the only value read as on; the 7 used above would
    // read as off. For the step flags the key ends in the id p7 followed by the step 0.5, which
    // runs together as "p70.5".
    for (const char* key : flags) prefs->SetInt(key, 1);
    // The flags are checked as one condition, so a failure does not say which key was missed.
    EXPECT_TRUE(h.GetCardCompletedState("p7") && h.GetIsCardRewardInProgress("p7", 0.5f) &&
                h.GetIsCardProgressPopup("p7", 0.5f) && h.AutoChangePalette() && h.AutoScale() &&
                h.isHideCompletedCard() && h.ShowDetainment() && h.IsLike() && h.ASK_NOTIFICATION() &&
                h.ASK_APP_REVIEW());
    // The constants are compared with their literal text as well, so tidying up the blank or the
    // odd capitals fails here before it can cut players off from saved data.
    EXPECT_EQ(PlayerPrefHelper::kRookieActivityEndTimeKey, "RookieActivityEndTime ");
    EXPECT_EQ(PlayerPrefHelper::kAlreadyLoginKey, "ALREADY_lOGIN");
}

TEST_F(PlayerPrefHelperTest, FlushingSettersReachTheFileAtOnce) {
    PlayerPrefHelper& h = *helper;
    // The last column says whether the setter writes the file by itself. Where it is false the
    // value stays in memory until the next Save and would be lost if the game ended first.
    // CheckedABCache has no setter in its row: asking the question writes the mark, even for a
    // player who never logged in.
    const std::vector<std::tuple<const char*, std::function<void()>, bool>> cases = {
        {"GameVersion", [&] { h.SetCurVersion(201); }, true},
        {"ALREADY_GUIDE", [&] { h.SetALREADY_GUIDE(1); }, true},
        {"FirstLoginTime_", [&] { h.SetFirstLoginServerTime("1700000000000"); }, true},
        {"This_Player_Report_State", [&] { h.SetPlayerReportState(2); }, true},
        {"AdCountRewardBombToday", [&] { h.SetAdCountRewardBombToday(1); }, true},
        {"WatchVideoNumberToday", [&] { h.SetWatchVideoNumToday(1); }, true},
        {"WatchVideoDays", [&] { h.SetWatchVideoDays(1); }, true},
        {"userValueCountKeyA", [&] { h.SetUserValueCountA(0.5f); }, true},
        {"List_sroller_bottom", [&] { h.SetTimeScollBottom("List", 3.0f); }, true},
        {"COMPLETE_TIME_Block_MORE_THAN_600_New", [&] { h.SetCompletedLargeNumberNew(1); }, true},
        {"lastCheckRecommendPictureTime", [&] { h.SetLastCheckRecPicTime("2024/3/7"); }, true},
        {"UNPAINTCOMPLETEPUSH_TIME", [&] { h.SetUnPaintPushTimes(1); }, true},
        {"ConstellationRewards", [&] { h.SetRewardConstellationCardsStrs("c"); }, true},
        {"CurrentCompletedGameFruitionIDs", [&] { h.SetCurrentCompletedGameFruitionIDs({"f"}); }, true},
        {"FruitionRewardTexture", [&] { h.SetFruitionRewardTextures({"t"}); }, true},
        {"CheckThemeFruitionData_1", [&] { h.SetCheckThemeFruitionData(1); }, true},
        {"isFirstEnterAchievementPage", [&] { h.SetIsFirstEnterAchievementPage(1); }, true},
        {"FlopActivityParams", [&] { h.SetFlopActivityParams("x"); }, true},
        {"AUTO_CHANGE_PALATTE", [&] { h.SetAutoChangePalette(0); }, true},
        {"IsFirstEnterGame_AutoScale", [&] { h.SetIsFirstEnterGame(1); }, true},
        {"ASK_APP_REVIEW", [&] { h.SetASK_APP_REVIEW(1); }, true},
        {"CurrentShowGradeIndex_", [&] { h.SetCurrentShowGradeIndex(100); }, true},
        {"PLAY_TIME", [&] { h.SavePlayTimes(); }, true},
        {"DateInfo", [&] { h.SetCurDateInfo("2024-3-7"); }, false},
        {"LoginTimeOut", [&] { h.SetLoginTimeOut(5); }, false},
        {"PlayerID", [&] { h.SetPlayerID("u"); }, false},
        {"IsPingDLFirtOpenApp", [&] { h.SetIsPingDLFirtOpenApp(1); }, false},
        {"CheckedABCache", [&] { static_cast<void>(h.NeedClearABCache()); }, false},
        {"autoScaleDefaultValue", [&] { h.SetAutoScaleDefaultValue(1); }, false},
        {"IsLike", [&] { h.SetIsLike(1); }, false},
        {"Fruition_Order7", [&] { h.SetFrutionOrder("7", 2); }, false},
        {"IS_EMTER_p", [&] { h.SetIsEnter("p", 1); }, false},
        {"NextPicID", [&] { h.SaveNextPicToPre("3", 2); }, false},
        {"PlayGameTime", [&] { h.SetPlayGameTime(60); }, false},
        {"CurServerDate", [&] { h.SetCurServerDate("2024-3-7"); }, false},
        {"PaintedStepToday", [&] { h.SetPaintedStepToday(1); }, false},
    };
    for (const auto& [key, set, flushes] : cases) {
        set();
        // A second store opened on the file sees only what was really written. The check works
        // because the test starts with an empty file and sets each key for the first time.
        EXPECT_EQ(OnDisk()->HasKey(key), flushes) << key;
        // Saving after each row proves two things for the setters that do not flush: the value was
        // really set under this key, and only the write was missing. It also leaves nothing
        // unsaved for the next row.
        ASSERT_TRUE(prefs->Save());
        EXPECT_TRUE(OnDisk()->HasKey(key)) << key;
    }
}

}  // namespace
