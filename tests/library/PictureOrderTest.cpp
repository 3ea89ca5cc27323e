// The dating rules on the player clock, the picture order, the New list's order and flags, and the
// daily re-sort, over a real catalogue and a saved state in a temporary folder.

#include "LibraryFixture.h"

#include "library/LibraryNeighbours.h"
#include "library/Module.h"
#include "library/PictureGeneralManager.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/Player.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace librarytest {
namespace {

// Pins how date texts, the player clock and the catalogue position shape the New list. Date texts
// become instants, the instants decide whether a picture is new or today's, and the same instants
// with the position give the order. The daily re-sort gives old pictures release hours from
// yesterday backwards, so that the one ordering rule lifts them up the list. Clock, hub, settings
// and random generator are shared state, so tests set them before they order or re-sort.
class PictureOrderTest : public LibraryTest {
protected:
    static std::int64_t Local(int year, int month, int day, int hour) {
        engine::LocalDateTime fields;
        fields.year = year;
        fields.month = month;
        fields.day = day;
        fields.hour = hour;
        return engine::WallClock::FromLocal(fields);
    }
    static void SetNow(std::int64_t utcMilliseconds) {
        engine::WallClock::SetFixedUtcMilliseconds(utcMilliseconds);
    }
    // OrderNewList sorts and filters in place, so it gets a copy and the caller's ids stay as they
    // were.
    static std::vector<std::string> NewList(const std::vector<std::string>& ids) {
        std::vector<std::string> list = ids;
        PictureGeneralManager::OrderNewList(list);
        return list;
    }
};

TEST_F(PictureOrderTest, DateTextsReadInTheirTwoFormsAndAnythingElseIsTheEarliestDate) {
    const std::int64_t earliest = PictureGeneralManager::DateInstant("");
    // Month comes first, then day and a two-digit year, with an optional hour after a colon:
    // "03-05-21:14" is 14:00 on 5 March 2021. Year 29 means 2029 but 99 means 1999. Missing
    // leading zeros, a four-digit year, hour 24 or 30 February fail the whole text; no part of it
    // is kept.
    const struct {
        const char* text;
        std::int64_t instant;
    } cases[] = {
        {"03-05-21", Local(2021, 3, 5, 0)},
        {"03-05-21:14", Local(2021, 3, 5, 14)},
        {"12-31-99", Local(1999, 12, 31, 0)},
        {"01-01-29:00", Local(2029, 1, 1, 0)},
        {"3-5-21", earliest},
        {"03-05-2021", earliest},
        {"03-05-21:24", earliest},
        {"03-05-21 14", earliest},
        {"02-30-21", earliest},
        {"garbage", earliest},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureGeneralManager::DateInstant(c.text), c.instant) << c.text;
    // The fallback must lie before any real release, as this is what puts unreadable dates at the
    // end of a newest-first list.
    EXPECT_LT(earliest, Local(1900, 1, 1, 0));
}

TEST_F(PictureOrderTest, NewAndTodayAreStrictAtTheirEdges) {
    const std::int64_t release = Local(2026, 3, 8, 12);  // "03-08-26:12"
    // New covers the release instant itself and ends just before 48 hours; today's covers neither
    // end of its 24 hours. At exactly 24 hours the picture is still new but no longer today's.
    const struct {
        std::int64_t now;
        bool isNew, isToday;
    } cases[] = {
        {release, true, false},
        {release + 1000, true, true},
        {release + kDay - 1000, true, true},
        {release + kDay, true, false},
        {release + 2 * kDay - 1000, true, false},
        {release + 2 * kDay, false, false},
    };
    for (const auto& c : cases) {
        SetNow(c.now);
        EXPECT_EQ(PictureGeneralManager::IsNew("03-08-26:12"), c.isNew) << c.now - release;
        EXPECT_EQ(PictureGeneralManager::IsTodayCard("03-08-26:12"), c.isToday) << c.now - release;
    }
    EXPECT_FALSE(PictureGeneralManager::IsNew("not a date"));
    EXPECT_FALSE(PictureGeneralManager::IsTodayCard(""));
}

TEST_F(PictureOrderTest, TheServerTimeIsNowAndStaysThePlayersClock) {
    // The server said two days after the device clock: the picture is no longer new to the player.
    Player::Instance().serverTimeStamp = static_cast<double>(kNow + 2 * kDay);
    EXPECT_FALSE(PictureGeneralManager::IsNew("03-09-26:12"));
    engine::WallClock::Advance(kDay);  // the device clock moving does not move the player clock
    EXPECT_FALSE(PictureGeneralManager::IsNew("03-09-26:12"));
    // Forcing local time makes the player clock follow the device, now at noon on 11 March. The
    // picture below is then 24 hours old and new; on the server's clock, at noon on 12 March, it
    // would be exactly 48 hours old and not new.
    Player::Instance().SetIsForceLocalTime(true);
    EXPECT_TRUE(PictureGeneralManager::IsNew("03-10-26:12"));
}

TEST_F(PictureOrderTest, StartTodayReadsGeneralDatesAndAnUnreadableOneHasStarted) {
    // Despite the name, true means that the date still lies ahead of the player clock, which
    // stands at noon on 10 March: 13:00 that day gives true and 11:59 gives false. Text that is no
    // date gives false, like a date already past.
    EXPECT_TRUE(PictureGeneralManager::IsStartToday("2026-03-11"));
    EXPECT_TRUE(PictureGeneralManager::IsStartToday("2026/3/10 13:00"));
    EXPECT_FALSE(PictureGeneralManager::IsStartToday("2026-03-10 11:59"));
    EXPECT_FALSE(PictureGeneralManager::IsStartToday("soon"));
    EXPECT_FALSE(PictureGeneralManager::IsStartToday(""));
}

TEST_F(PictureOrderTest, OrderIsNewestReleaseThenReDatedByRecommendDateThenCataloguePosition) {
    // A record holds catalogue position, id, release date and recommend date, and a result of 1
    // puts a ahead of b. In the first four rows a has the higher position, 5 against 1, so it can
    // win only through a date.
    const struct {
        const char* what;
        CardConfigData a, b;
        int expected;  // CompareTo(a, b)
    } cases[] = {
        {"later release first", {5, "a", "03-02-26", ""}, {1, "b", "03-01-26", ""}, 1},
        {"hour counts", {5, "a", "03-01-26:01", ""}, {1, "b", "03-01-26", ""}, 1},
        {"re-dated before plain", {5, "a", "03-01-26", "01-01-26"}, {1, "b", "03-01-26", ""}, 1},
        {"earlier recommend date first",
         {5, "a", "03-01-26", "01-01-26"},
         {1, "b", "03-01-26", "01-02-26"},
         1},
        {"equal dates: lower position",
         {1, "a", "03-01-26", "01-01-26"},
         {5, "b", "03-01-26", "01-01-26"},
         1},
        {"plain, equal release: lower position", {7, "a", "03-01-26", ""}, {2, "b", "03-01-26", ""}, -1},
        {"unreadable release sorts last", {0, "a", "bad", ""}, {9, "b", "01-01-99", ""}, -1},
        {"equal keys are equal", {3, "a", "03-01-26", ""}, {3, "b", "03-01-26", ""}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.CompareTo(&c.b), c.expected) << c.what;
        EXPECT_EQ(c.b.CompareTo(&c.a), -c.expected) << c.what;
    }
    const CardConfigData any{0, "a", "03-01-26", ""};
    EXPECT_EQ(any.CompareTo(nullptr), -1);
}

// Many records with few distinct dates and positions, so ties of every kind are common.
TEST_F(PictureOrderTest, TwentyThousandRecordsWithTiesSortToTheReferenceOrder) {
    std::mt19937 random(20240607);
    const std::vector<std::string> releases{"03-01-26", "03-01-26:05", "02-28-26", "bad", "", "01-15-25:23"};
    const std::vector<std::string> recs{"", "", "01-01-26", "12-31-25:10", "nonsense"};
    std::vector<CardConfigData> keys;
    // With 500 positions, five distinct release instants and four distinct recommend dates there
    // are at most 10,000 different keys, so full ties among 20,000 records are certain.
    for (int i = 0; i < 20000; ++i) {
        keys.emplace_back(static_cast<std::int32_t>(random() % 500), "id" + std::to_string(i),
                          releases[random() % releases.size()], recs[random() % recs.size()]);
    }
    // The order is a strict weak ordering on samples: irreflexive, asymmetric, transitive, and
    // incomparability is transitive.
    for (int i = 0; i < 20000; ++i) {
        const CardConfigData& a = keys[random() % keys.size()];
        const CardConfigData& b = keys[random() % keys.size()];
        const CardConfigData& c = keys[random() % keys.size()];
        // std::sort has undefined behaviour with a comparison that breaks these rules, so they are
        // asserted before the sort.
        ASSERT_FALSE(CardConfigData::Before(a, a));
        ASSERT_FALSE(CardConfigData::Before(a, b) && CardConfigData::Before(b, a));
        if (CardConfigData::Before(a, b) && CardConfigData::Before(b, c)) {
            ASSERT_TRUE(CardConfigData::Before(a, c));
        }
        const auto equivalent = [](const CardConfigData& x, const CardConfigData& y) {
            return !CardConfigData::Before(x, y) && !CardConfigData::Before(y, x);
        };
        if (equivalent(a, b) && equivalent(b, c)) {
            ASSERT_TRUE(equivalent(a, c));
        }
    }
    // The reference: the same rule written as a tuple of numbers.
    const auto reference = [](const CardConfigData& k) {
        const bool hasRec = !k.recDate.empty();
        return std::make_tuple(-PictureGeneralManager::DateInstant(k.releaseDate), hasRec ? 0 : 1,
                               hasRec ? PictureGeneralManager::DateInstant(k.recDate) : 0, k.cardConfigIndex);
    };
    std::vector<CardConfigData> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), &CardConfigData::Before);
    ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), &CardConfigData::Before));
    std::vector<CardConfigData> expected = keys;
    std::stable_sort(expected.begin(), expected.end(), [&](const CardConfigData& x, const CardConfigData& y) {
        return reference(x) < reference(y);
    });
    ASSERT_EQ(sorted.size(), expected.size());
    // Keys are compared rather than ids, because std::sort is not stable and tied records may
    // stand in any order among themselves.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ(reference(sorted[i]), reference(expected[i])) << i;
}

TEST_F(PictureOrderTest, NewListLeavesOutGroupAndHiddenPicturesAndPutsTodaysFreeOnesFirst) {
    // now: 2026-03-10 12:00
    Catalogue({
        {.id = "old", .releaseDate = "02-01-26"},
        {.id = "yesterday", .releaseDate = "03-09-26", .categoryGroup = "animals"},
        {.id = "free1", .releaseDate = "03-10-26:01", .categoryGroup = "flowers", .isFree = "1"},
        {.id = "free2", .releaseDate = "03-10-26:02", .isFree = "1"},
        {.id = "grouped", .releaseDate = "03-10-26:03", .gid = "g7"},
        {.id = "hidden", .releaseDate = "03-10-26:04", .categoryGroup = "animals", .categoryId = "-1"},
        {.id = "todayPlain", .releaseDate = "03-10-26:05"},
        {.id = "redated", .releaseDate = "03-10-26", .recDate = "01-01-26", .isRecommended = true},
    });
    // An id without a catalogue record, like "missing", is dropped. Of today's free pair free2 is
    // newer and sorts ahead, yet the pair comes out reversed at the front.
    const std::vector<std::string> list = NewList(
        {"old", "yesterday", "free1", "free2", "grouped", "hidden", "todayPlain", "redated", "missing"});
    // Sorted: todayPlain, hidden, grouped, free2, free1, redated, yesterday, old.
    EXPECT_EQ(list,
              (std::vector<std::string>{"free1", "free2", "todayPlain", "redated", "yesterday", "old"}));
    EXPECT_TRUE(PictureAccess::Get().IsShowFree());
    // The index is the place in the full sorted list, before pictures are left out and free ones
    // moved: todayPlain is 0, hidden 1, grouped 2. A grouped picture keeps its index and show flag
    // although the list does not carry it.
    EXPECT_EQ(Card("grouped")->index, 2);
    EXPECT_TRUE(Card("grouped")->isShow);
    // Released today: todayPlain, hidden, free2, free1 and redated (its release date); not grouped.
    EXPECT_EQ(PictureGeneralManager::newPicNum, 5);
    EXPECT_EQ(PictureGeneralManager::newPicCategoryList, (std::vector<std::string>{"animals", "flowers"}));
    EXPECT_TRUE(Card("free1")->isRestriction);
    // Released 36 hours ago: past the 24 hours of today's pictures, but inside the 48 hours of new
    // ones.
    EXPECT_TRUE(Card("yesterday")->isNew);
    EXPECT_FALSE(Card("old")->isNew);
    // A re-dated picture is tested on its release before re-dating.
    EXPECT_FALSE(Card("redated")->isNew);
}

TEST_F(PictureOrderTest, TheCataloguesNewListFollowsTheLibrarysOrderWhileTheLibraryRuns) {
    // now: 2026-03-10 12:00
    Catalogue({
        {.id = "old", .releaseDate = "02-01-26"},
        {.id = "free", .releaseDate = "03-10-26:01", .isFree = "1"},
        {.id = "today", .releaseDate = "03-10-26:05"},
        {.id = "grouped", .releaseDate = "03-10-26:03", .gid = "g7"},
    });
    GameDataManager& hub = GameDataManager::Instance();
    // The start has to come before the hub builds its list, so that the library's ordering is
    // already in place.
    LibraryModule().start(owner);
    hub.InitNewPictureList();
    EXPECT_EQ(*hub.GetCurCategoryCardIds(std::string("New")),
              (std::vector<std::string>{"free", "today", "old"}));
    EXPECT_TRUE(PictureAccess::Get().IsShowFree());
    LibraryModule().stop(owner);
    // The hub is a singleton and outlives this run, so stop must clear the hook, or the hub could
    // call into a stopped library.
    EXPECT_FALSE(hub.newListOrder);
}

// Adds what the daily re-sort reads: the stored day of the last run, the two quotas, the live New
// list in the hub and the random generator. The re-sort takes no arguments, so all of these must
// be in place before the call.
class ResortTest : public PictureOrderTest {
protected:
    void SetUp() override {
        PictureOrderTest::SetUp();
        CommonUtil::SetRandomSeed(7);
    }
    // The catalogue, the New list ordered and stored as the hub's live list, and the quotas.
    void NewCategory(const std::vector<Picture>& pictures, const std::string& purchaseQuota,
                     const std::string& groupQuota) {
        Catalogue(pictures);
        std::vector<std::string> ids;
        for (const Picture& p : pictures) ids.push_back(p.id);
        PictureGeneralManager::OrderNewList(ids);
        GameDataManager::Instance().AddCardCategory("New", std::make_shared<CardIdList>(ids));
        // Entry 21 holds type,count pairs and entry 30 holds group,count pairs, joined with bars:
        // "1,2|4,1" allows two pictures of purchase type 1 and one of type 4.
        GameDataManager::Instance().GlobalConfig = {{"21", purchaseQuota}, {"30", groupQuota}};
    }
    // Another day's start: no stored re-sort, no quotas read yet, no New list.
    void Fresh() {
        helper->SetLastCheckRecPicTime("1970/1/1");
        // The quotas are kept in statics, so values from the case before could otherwise still
        // apply.
        ConstantUtils::new_page_recommend = "000";
        ConstantUtils::new_page_category.clear();
        GameDataManager::Instance().RemoveCardCategory("New");
        CommonUtil::SetRandomSeed(7);
    }
    [[nodiscard]] static std::vector<std::string> Live() {
        return *GameDataManager::Instance().GetCurCategoryCardIds(std::string("New"));
    }
    [[nodiscard]] std::string Stored() const { return helper->lastCheckRecPicTime(); }
};

TEST_F(ResortTest, PicksOldUnpaintedPicturesByQuotaAndReDatesThemHourByHourBeforeToday) {
    NewCategory(
        {
            {.id = "today", .releaseDate = "03-10-26:08", .categoryGroup = "animals"},
            {.id = "fresh", .releaseDate = "03-06-26", .categoryGroup = "animals"},  // under 6 days old
            {.id = "a1", .releaseDate = "02-01-26", .categoryGroup = "animals"},
            {.id = "a2", .releaseDate = "01-01-26", .categoryGroup = "animals"},
            {.id = "a3", .releaseDate = "12-01-25", .categoryGroup = "animals"},
            {.id = "painted", .releaseDate = "11-01-25", .categoryGroup = "animals"},
            {.id = "noGroup", .releaseDate = "10-01-25"},
            {.id = "v1", .releaseDate = "02-02-26", .purchaseType = "4", .categoryGroup = "animals"},
        },
        "1,2|4,1|9,3", "animals,4");
    // Painted pictures are passed over, so this has to be set before the run. The picture is older
    // than all three picks and would otherwise be taken early.
    painted.paintedIds = {"painted"};
    PictureGeneralManager::ResortNewPictureList();
    // Type 1 takes the two oldest candidates, type 4 its one; type 9 has none. Today's new
    // picture used one of the group's four.
    const struct {
        const char* id;
        const char* release;
        const char* rec;
    } picks[] = {{"a3", "03-09-26:23", "12-01-25"},
                 {"a2", "03-09-26:22", "01-01-26"},
                 {"v1", "03-09-26:21", "02-02-26"}};
    // Hours count down from 23:00 yesterday in the order of picking: types in quota order, the
    // oldest picture first within a type. The release date a picture had before moves into
    // recDate.
    for (const auto& p : picks) {
        const CardPtr card = Card(p.id);
        EXPECT_TRUE(card->isDaily && card->isRecommended) << p.id;
        EXPECT_EQ(card->releaseDate, p.release) << p.id;
        EXPECT_EQ(card->recDate, p.rec) << p.id;
    }
    EXPECT_FALSE(Card("a1")->isDaily);
    EXPECT_EQ(Live(),
              (std::vector<std::string>{"today", "a3", "a2", "v1", "fresh", "a1", "painted", "noGroup"}));
    // The day is stored in one form whatever the device's region, and the catalogue is saved.
    EXPECT_EQ(Stored(), "2026-03-10");
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "data" / "card.data"));

    // The same day again: nothing changes; the next day runs again.
    PictureGeneralManager::ResortNewPictureList();
    // A run clears the daily flags before it picks, so a flag still set here shows that the second
    // call did nothing.
    EXPECT_TRUE(Card("a3")->isDaily);
    SetNow(kNow + kDay);
    PictureGeneralManager::ResortNewPictureList();
    EXPECT_EQ(Stored(), "2026-03-11");
}

TEST_F(ResortTest, QuotasAndTheirEdges) {
    const std::vector<Picture> catalogue{
        {.id = "t1", .releaseDate = "03-10-26:01", .categoryGroup = "animals"},
        {.id = "t2", .releaseDate = "03-10-26:02", .categoryGroup = "animals"},
        {.id = "a1", .releaseDate = "02-01-26", .categoryGroup = "animals"},
        {.id = "a2", .releaseDate = "01-01-26", .categoryGroup = "animals"},
        {.id = "f1", .releaseDate = "01-02-26", .categoryGroup = "flowers"},
    };
    // The places in a group are its quota less the pictures released in it today, here two
    // animals. With "animals,3" one place is left and the oldest animal, a2, takes it, though type
    // 1 could have three. In the last row only the final "1,1" is a valid pair; had "1,2,3" been
    // read as a count of 2, a1 would be picked too.
    const struct {
        const char* what;
        const char* purchaseQuota;
        const char* groupQuota;
        std::set<std::string> picked;
    } cases[] = {
        {"today's new pictures use up their group", "1,3", "animals,2", {}},
        {"the open group gets one", "1,3", "animals,2|flowers,1", {"f1"}},
        {"one more than today's in the group", "1,3", "animals,3", {"a2"}},
        {"default quota: no re-sort", "000", "animals,5", {}},
        {"empty group quota: no re-sort", "1,3", "", {}},
        {"malformed items are skipped", "1|1,2,3|1,1", "animals,9", {"a2"}},
    };
    for (const auto& c : cases) {
        // A day stored by the case before would stop the re-sort in this one.
        Fresh();
        NewCategory(catalogue, c.purchaseQuota, c.groupQuota);
        PictureGeneralManager::ResortNewPictureList();
        std::set<std::string> daily;
        for (const Picture& p : catalogue)
            if (Card(p.id)->isDaily) daily.insert(p.id);
        EXPECT_EQ(daily, c.picked) << c.what;
        // Nothing picked: the day is not stored, so the next refresh tries again.
        EXPECT_EQ(Stored() == "2026-03-10", !c.picked.empty()) << c.what;
    }
}

TEST_F(ResortTest, AChosenGroupWithoutAnUnpickedCandidatePicksNothing) {
    // Type 1 has one animal and many flowers; type 1's repetitions draw a group at random each.
    std::vector<Picture> catalogue{{.id = "a1", .releaseDate = "01-01-26", .categoryGroup = "animals"}};
    for (int i = 0; i < 6; ++i)
        catalogue.push_back({.id = "f" + std::to_string(i),
                             .releaseDate = "01-0" + std::to_string(i + 2) + "-26",
                             .categoryGroup = "flowers"});
    // Both groups allow six, as many as there are repetitions, so neither closes early and each
    // draw stays between two groups.
    NewCategory(catalogue, "1,6", "animals,6|flowers,6");
    PictureGeneralManager::ResortNewPictureList();
    int animalsDrawn = 0;
    int picked = 0;
    for (const Picture& p : catalogue) picked += Card(p.id)->isDaily ? 1 : 0;
    // Replay the draws with the same seed: every draw of "animals" after the first picks nothing.
    CommonUtil::SetRandomSeed(7);
    int expected = 0;
    bool animalTaken = false;
    // The replay holds only while the re-sort takes one random number for each repetition and none
    // for anything else.
    for (int i = 0; i < 6; ++i) {
        // Index 0 is animals, the first group in the quota text. With the draws animals, flowers,
        // animals, flowers, flowers, flowers the third finds a1 already taken, and five pictures
        // are picked rather than six.
        if (CommonUtil::RandomRange(0, 2) == 0) {
            ++animalsDrawn;
            if (!animalTaken) ++expected;
            animalTaken = true;
        } else {
            ++expected;
        }
    }
    EXPECT_EQ(picked, expected);
    if (animalsDrawn > 1) {
        EXPECT_LT(picked, 6);
    }
}

TEST_F(ResortTest, MoreThanADaysPicksReachFurtherBack) {
    std::vector<Picture> catalogue;
    for (int i = 0; i < 26; ++i)
        catalogue.push_back({.id = "p" + std::to_string(i),
                             .releaseDate = "01-01-25:" + fmt::format("{:02}", i % 24),
                             .categoryGroup = "animals"});
    NewCategory(catalogue, "1,26", "animals,26");
    PictureGeneralManager::ResortNewPictureList();
    // A multiset keeps repeated dates, so an hour handed out twice would be counted as 2.
    std::multiset<std::string> releases;
    for (const Picture& p : catalogue) releases.insert(Card(p.id)->releaseDate);
    // The first 24 picks take yesterday's hours from 23 down to 00; the 25th and 26th go on at
    // 23:00 and 22:00 on 8 March.
    EXPECT_EQ(releases.count("03-09-26:23"), 1u);
    EXPECT_EQ(releases.count("03-09-26:00"), 1u);
    EXPECT_EQ(releases.count("03-08-26:23"), 1u);
    EXPECT_EQ(releases.count("03-08-26:22"), 1u);
}

TEST_F(ResortTest, ARunWithEmptyQuotasStillClearsTheDailyFlags) {
    NewCategory({{.id = "a1", .releaseDate = "01-01-26", .categoryGroup = "animals"}}, "000", "animals,1");
    // Set by hand to stand for a pick from an earlier day. The clearing must not depend on the
    // quotas, or the picture would stay marked as daily.
    Card("a1")->isDaily = true;
    GameDataManager::Instance().GlobalConfig.clear();
    PictureGeneralManager::ResortNewPictureList();
    EXPECT_FALSE(Card("a1")->isDaily);
    EXPECT_EQ(Live(), (std::vector<std::string>{"a1"}));
}

TEST_F(ResortTest, TheOldStoredFormAndAnUnreadableOneLetTheReSortRun) {
    // None of these is today in the stored form, so none may hold back the run. An unreadable text
    // that did would block the re-sort for good, since it is a run that replaces the text.
    for (const char* stored : {"1970/1/1", "3/9/2026", "yesterday-ish"}) {
        Fresh();
        NewCategory({{.id = "a1", .releaseDate = "01-01-26", .categoryGroup = "animals"}}, "1,1",
                    "animals,1");
        // Comes after Fresh, which resets the stored day and would overwrite this text.
        helper->SetLastCheckRecPicTime(stored);
        PictureGeneralManager::ResortNewPictureList();
        EXPECT_TRUE(Card("a1")->isDaily) << stored;
    }
    helper->SetLastCheckRecPicTime("2026-03-10");
    Card("a1")->isDaily = false;
    PictureGeneralManager::ResortNewPictureList();
    EXPECT_FALSE(Card("a1")->isDaily);
}

}  // namespace
}  // namespace librarytest
