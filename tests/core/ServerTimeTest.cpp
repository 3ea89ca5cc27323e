/*
 * Checks how core parses dates, keeps the server's time, and derives logins, day counts, date
 * windows and play-time resets from it. The fixture sets the device zone to Asia/Shanghai, eight
 * hours ahead of UTC, while expected instants are written in UTC. Where a test needs a server time
 * it plants one with ServerSays and, if time must pass, moves the virtual clock with Ticks; one
 * test fetches the time over HTTP from a local server instead. Several calls under test store what
 * they find, so the order of the steps within a test matters.
 */
#include "CoreFilesFixture.h"

#include "core/CommonUtil.h"
#include "core/GameConfig.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Component.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "tools/testserver/GameServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class Host : public engine::Component {};

// Gives the instant in UTC milliseconds, whatever the device zone: Utc(2024, 3, 6, 16) is midnight
// of 7 March in Shanghai, as 16 + 8 = 24.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    engine::LocalDateTime fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    return engine::WallClock::FromUtc(fields);
}

class ServerTimeTest : public coretest::CoreFilesTest {
protected:
    void SetUp() override {
        CoreFilesTest::SetUp();
        ASSERT_TRUE(engine::WallClock::SetTimeZone("Asia/Shanghai"));
        serviceOwner.Provide(client);
    }
    void TearDown() override {
        (void)engine::WallClock::SetTimeZone("");
        CoreFilesTest::TearDown();
    }

    // A tick moves the virtual clock by a thirtieth of a second, so 300 ticks make ten seconds.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) world.Tick();
    }
    // The server clock as if the answer had just arrived.
    static void ServerSays(std::int64_t utcMilliseconds) {
        // The stamp is paired with the real-time reading of the same moment, so the clock starts
        // at exactly utcMilliseconds and gains only what passes afterwards.
        Player& player = Player::Instance();
        player.serverTimeStamp = static_cast<double>(utcMilliseconds);
        player.initServerTimeStamp = Player::RealTimeSinceStartup();
        player.isGetServerTime = true;
    }

    // The world must be declared first: the client is built from its hooks and the host lives in
    // it, and members are destroyed in reverse order.
    engine::World world{engine::ClockMode::Virtual};
    engine::HttpClient client{world.Hooks()};
    Host& host = world.CreateObject("Host").AddComponent<Host>();
};

TEST_F(ServerTimeTest, TheGeneralParserReadsTheDateFormsAndZones) {
    // Text without a zone is read in the device zone, and an offset is taken off to reach UTC:
    // 09:05:30+02:00 is 07:05:30, and 09:05:30 -0500 is 14:05:30. Impossible days and hours are
    // refused, not rolled over into the next.
    const struct {
        const char* text;
        std::int64_t expected;  // the instant; 0: refused
    } cases[] = {
        {"2024-3-7", Utc(2024, 3, 6, 16)},  // device-local midnight in Shanghai
        {"2024/03/07 9:05:30", Utc(2024, 3, 7, 1, 5, 30)},
        {"3/7/2024 09:05:30", Utc(2024, 3, 7, 1, 5, 30)},
        {"2024-03-07T09:05:30Z", Utc(2024, 3, 7, 9, 5, 30)},
        {"2024-03-07 09:05:30+02:00", Utc(2024, 3, 7, 7, 5, 30)},
        {"2024-03-07 09:05:30 -0500", Utc(2024, 3, 7, 14, 5, 30)},
        {"2024-03-07 09:05:30 GMT", Utc(2024, 3, 7, 9, 5, 30)},
        {"2024-02-30", 0},
        {"2024-03-07 25:00:00", 0},
        {"2024-03-07 09:05:30 +2", 0},
        {"03-07-24", 0},
        {"yesterday", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = CommonUtil::ParseDateTimeText(c.text);
        if (c.expected == 0) {
            EXPECT_FALSE(parsed);
            continue;
        }
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->ToUtcMilliseconds(), c.expected);
    }
}

// A zoned answer names its instant once; the device's own offset never shifts it again.
TEST_F(ServerTimeTest, AServerTimeWithAZoneIsConvertedOnce) {
    // 10:00 at +08:00 is 02:00 UTC; shifting by the device's eight hours again would give 18:00 of
    // the day before. Unlike in the general parser, text without a zone means UTC here.
    const struct {
        const char* body;
        std::int64_t expected;
    } cases[] = {
        {"2026-12-28 10:00:00+08:00", Utc(2026, 12, 28, 2)},
        {"2026-12-28T02:00:00Z\n", Utc(2026, 12, 28, 2)},
        {"2026-12-28 02:00:00\n", Utc(2026, 12, 28, 2)},  // no zone: the server's UTC as written
        {"2026-12-28 02:00:00", Utc(2026, 12, 28, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The cases expect the same instant, so without a reset the value left by one case could
        // pass for the result of the next.
        engine::ResetProcessState();
        EXPECT_TRUE(CommonUtil::ApplyServerTime(c.body));
        EXPECT_EQ(Player::Instance().serverTimeStamp, static_cast<double>(c.expected));
        EXPECT_TRUE(Player::Instance().isGetServerTime);
    }
    // Starting from a reset player shows that refused text leaves both the flag and the stamp
    // untouched.
    engine::ResetProcessState();
    for (const char* bad : {"", "\n", "not a time"}) EXPECT_FALSE(CommonUtil::ApplyServerTime(bad)) << bad;
    EXPECT_FALSE(Player::Instance().isGetServerTime);
    EXPECT_EQ(Player::Instance().serverTimeStamp, 0.0);
}

TEST_F(ServerTimeTest, TheServerTimeRequestSetsTheClockFromTheStandInServer) {
    auto started = tools::TestServer::Start({});
    ASSERT_TRUE(started);
    std::unique_ptr<tools::TestServer> server = std::move(started).Value();
    auto attached = tools::GameServer::Attach(*server, {});
    ASSERT_TRUE(attached);
    std::unique_ptr<tools::GameServer> game = std::move(attached).Value();
    // Must be set before the task starts, so that the request goes to the local server.
    engine::Settings::Instance().Set("server.production", server->Url("/"));
    game->SetTimeAnswer("2026-12-28 10:00:00+08:00\n");
    // With the device clock held in 2020, a reading in 2026 can only come from the answer.
    engine::WallClock::SetFixedUtcMilliseconds(Utc(2020, 1, 1));

    engine::TaskHandle task = host.StartTask(CommonUtil::GetServerTime());
    // The exchange over the socket takes real time while the world's clock is virtual, so the
    // limit is measured on the steady clock and the loop sleeps between ticks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (task.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        world.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    server->Stop();
    ASSERT_FALSE(task.IsRunning());
    EXPECT_EQ(server->RequestsTo("/timezone").size(), 1u);
    EXPECT_TRUE(Player::Instance().isGetServerTime);
    EXPECT_EQ(Player::Instance().GetTimeStamp(), static_cast<double>(Utc(2026, 12, 28, 2)));
}

TEST_F(ServerTimeTest, BothReadingsAdvanceWithRealTimeUnlessLocalTimeIsForced) {
    engine::WallClock::SetFixedUtcMilliseconds(Utc(2020, 1, 1));
    ServerSays(Utc(2026, 12, 28, 2));
    Ticks(300);  // ten seconds of the virtual clock
    const double expected = static_cast<double>(Utc(2026, 12, 28, 2, 0, 10));
    EXPECT_NEAR(Player::Instance().GetCurrentTimeStamp(), expected, 1.0);
    EXPECT_NEAR(Player::Instance().GetTimeStamp(), expected, 1.0);

    // Stored 1: the device clock wins; any other stored value counts as 0 and is written back.
    for (const int stored : {1, 2}) {
        // The reset also releases the fixed device clock, so the clock is fixed again after it,
        // not before.
        engine::ResetProcessState();
        engine::WallClock::SetFixedUtcMilliseconds(Utc(2020, 1, 1));
        PlayerPrefHelper::GetInstance().SetForceTimeMode(stored);
        ServerSays(Utc(2026, 12, 28, 2));
        const double reading = Player::Instance().GetTimeStamp();
        EXPECT_EQ(reading, stored == 1 ? static_cast<double>(Utc(2020, 1, 1))
                                       : static_cast<double>(Utc(2026, 12, 28, 2)))
            << stored;
        EXPECT_EQ(PlayerPrefHelper::GetInstance().ForceTimeMode(), stored == 1 ? 1 : 0);
    }
}

// The first call of each device-local calendar day answers true, also across midnight in one run.
TEST_F(ServerTimeTest, IsNewLoginOncePerCalendarDayOnTheVirtualClock) {
    ServerSays(Utc(2026, 12, 28, 15, 59, 50));  // 23:59:50 in Shanghai
    // The call is not a plain question: a true answer also records the login, which is why the
    // same call right after it answers false.
    EXPECT_TRUE(Player::Instance().IsNewLogin());
    EXPECT_FALSE(Player::Instance().IsNewLogin());
    Ticks(15 * 30);  // 00:00:05 of the next local day, 15 s later
    EXPECT_TRUE(Player::Instance().IsNewLogin());
    EXPECT_FALSE(Player::Instance().IsNewLogin());

    // A stored login in the future (a clock set back) answers false until that day comes.
    PlayerPrefHelper::GetInstance().SetLastLoginServerTimeS(std::to_string(Utc(2027, 1, 5)));
    EXPECT_FALSE(Player::Instance().IsNewLogin());
    // A stored value that is no number counts as no earlier login.
    PlayerPrefHelper::GetInstance().SetLastLoginServerTimeS("not a number");
    EXPECT_TRUE(Player::Instance().IsNewLogin());
}

TEST_F(ServerTimeTest, EligibilityComparesCatalogueDatesWithThePlayerClock) {
    ServerSays(Utc(2026, 6, 15, 4));  // 12:00 in Shanghai
    // An empty start leaves the window open at that side, but an empty end makes the answer false.
    // The start is included and the end is not: at 12:00:00 a window from 12:00:00 to 12:00:01
    // holds, while one ending at 12:00:00 does not.
    EXPECT_TRUE(CommonUtil::CheckInDate("", "2027-1-1"));
    EXPECT_FALSE(CommonUtil::CheckInDate("2026-1-1", ""));
    EXPECT_FALSE(CommonUtil::CheckInDate("", ""));
    EXPECT_TRUE(CommonUtil::CheckInDate("2026/6/15 12:00:00", "2026/6/15 12:00:01"));
    EXPECT_FALSE(CommonUtil::CheckInDate("2026/6/15 11:00:00", "2026/6/15 12:00:00"));

    // Unreadable text counts as a date already passed; empty text does not.
    EXPECT_TRUE(CommonUtil::CheckAfterDateCards("garbage"));
    EXPECT_TRUE(CommonUtil::CheckAfterDate("garbage"));
    EXPECT_FALSE(CommonUtil::CheckAfterDateCards(""));
    // The form is month-day-year:hour in local time. At noon, hour 11 has passed, while hour 12
    // equals the clock and has not.
    EXPECT_TRUE(CommonUtil::CheckAfterDateCards("06-15-26:11"));
    EXPECT_FALSE(CommonUtil::CheckAfterDateCards("06-15-26:12"));
    EXPECT_TRUE(CommonUtil::CheckAfterDateCards("06-18-26", 7));  // three days ahead: negative age
    // With a limit of 7 days, 1 June is 14 days old on 15 June and falls outside.
    EXPECT_FALSE(CommonUtil::CheckAfterDateCards("06-01-26", 7));

    // Hour 08 in Shanghai is 00:00 UTC, and a missing hour means local midnight, 16:00 UTC of the
    // day before. A one-digit month is not accepted and gives a date in year 1.
    EXPECT_EQ(CommonUtil::StringToDateTime("03-15-21:08").ToUtcMilliseconds(), Utc(2021, 3, 15, 0));
    EXPECT_EQ(CommonUtil::StringToDateTime("03-15-21").ToUtcMilliseconds(), Utc(2021, 3, 14, 16));
    EXPECT_EQ(CommonUtil::StringToDateTime("3-15-21").Year(), 1);
}

TEST_F(ServerTimeTest, DateFormatWritesTheCatalogueFormAndReportsTheFirstFailureOnly) {
    EXPECT_EQ(CommonUtil::DateFormat("2021-3-15 8:30:00"), "03-15-21:08");
    // 00:30 UTC is 08:30 in Shanghai, so this zoned text gives the same result as the local one
    // above; the minutes are dropped.
    EXPECT_EQ(CommonUtil::DateFormat("2021-03-15T00:30:00Z"), "03-15-21:08");
    EXPECT_EQ(CommonUtil::DateFormat("bad"), "");
    // Repeated on purpose: the second failure must return the same empty text without adding a
    // second report.
    EXPECT_EQ(CommonUtil::DateFormat("bad"), "");
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_NE(services.reports[0].first.find("DateFormat"), std::string::npos);
    EXPECT_TRUE(CommonUtil::isDecodeError);
}

TEST_F(ServerTimeTest, DaysAndHalfDaysSinceTheFirstLogin) {
    EXPECT_EQ(CommonUtil::GetCurrentDays(), 0);
    EXPECT_EQ(CommonUtil::GetCurrentHalfDays(), 0);
    ServerSays(Utc(2026, 6, 15, 15, 30));  // 23:30 local
    CommonUtil::SaveFirstLoginTime();
    ServerSays(Utc(2026, 6, 15, 16, 30));  // 00:30 the next local day
    CommonUtil::SaveFirstLoginTime();      // kept: only the first is stored
    // Days follow the local calendar while half days count full twelve-hour spans: 23:30 to 00:30
    // is one hour, so one day but no half day. After 35 hours there are two full spans, since 35 /
    // 12 is a little under 3.
    EXPECT_EQ(CommonUtil::GetCurrentDays(), 1);
    EXPECT_EQ(CommonUtil::GetCurrentHalfDays(), 0);
    ServerSays(Utc(2026, 6, 17, 2, 30));  // 35 hours after the first login
    EXPECT_EQ(CommonUtil::GetCurrentHalfDays(), 2);
    EXPECT_EQ(CommonUtil::GetCurrentDays(), 2);
}

TEST_F(ServerTimeTest, ThePlayTimeRecordResetsFiveHoursAfterItsPreventionTime) {
    const std::int64_t now = Utc(2026, 6, 15, 4);
    ServerSays(now);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    for (const int extra : {0, 1}) {
        prefs.SetCurServerDate("2026-6-15");
        prefs.SetPlayGameTime(50);
        // 18000 seconds are five hours. A record exactly that old keeps its 50, and one second
        // more clears it; the stored date is the current day, so it cannot be the cause.
        prefs.SetPreventionTime(static_cast<int>(now / 1000) - 18000 - extra);
        CommonUtil::CheckPreventionData();
        EXPECT_EQ(prefs.PlayGameTime(), extra == 0 ? 50 : 0) << extra;
    }
    prefs.SetPlayGameTime(50);
    prefs.SetCurServerDate("2026-6-14");  // another server day
    CommonUtil::CheckPreventionData();
    EXPECT_EQ(prefs.PlayGameTime(), 0);
    EXPECT_EQ(prefs.CurServerDate(), "2026-6-15");
}

}  // namespace
