/*
 * Sets the process-wide time zone and clock to known values and checks the date texts and Unix
 * timestamps derived from them. Device dates follow the zone while server dates stay in UTC, so
 * many checks repeat one instant in Shanghai and New York. Teardown resets the process state, so a
 * fixed clock does not leak into the next test.
 */
#include "core/DateTimeUtils.h"

#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Milliseconds in a day: 24 * 60 * 60 * 1000.
constexpr std::int64_t kDay = 86400000;

class DateTimeUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::ResetProcessState(); }
    static void At(const char* zone, std::int64_t utcMilliseconds) {
        // The zone is set first; an unknown one ends this helper before the clock is touched.
        ASSERT_TRUE(engine::WallClock::SetTimeZone(zone));
        engine::WallClock::SetFixedUtcMilliseconds(utcMilliseconds);
    }
};

// 2024-03-06 16:30 UTC is already 7 March in Shanghai (UTC+8) and still 6 March in New York (UTC-5);
// 2024-01-01 04:59 UTC is New Year's Day in Shanghai and New Year's Eve in New York.
TEST_F(DateTimeUtilsTest, DeviceDayTextsFollowTheZoneAcrossTheDayBoundary) {
    const std::int64_t march =
        engine::WallClock::FromUtc({.year = 2024, .month = 3, .day = 6, .hour = 16, .minute = 30});
    const std::int64_t newYear =
        engine::WallClock::FromUtc({.year = 2024, .month = 1, .day = 1, .hour = 4, .minute = 59});
    // The last two rows sit on local midnight. 16:30 UTC less 30 minutes is 00:00 in Shanghai, and
    // one millisecond less is still the 6th; 04:59 UTC plus one minute is 00:00 in New York. The
    // day text has no padding, the short date has two digits per part.
    const struct {
        const char* zone;
        std::int64_t utc;
        const char* dayText;
        const char* shortDate;
    } cases[] = {
        {"Asia/Shanghai", march, "2024-3-7", "03-07-24"},
        {"America/New_York", march, "2024-3-6", "03-06-24"},
        {"Asia/Shanghai", newYear, "2024-1-1", "01-01-24"},
        {"America/New_York", newYear, "2023-12-31", "12-31-23"},
        {"Asia/Shanghai", march - 30 * 60000 - 1, "2024-3-6", "03-06-24"},  // one ms before local midnight
        {"America/New_York", newYear + 60000, "2024-1-1", "01-01-24"},      // 00:00 local
    };
    for (const auto& c : cases) {
        // The first call reads the fixed clock and the second takes the instant as an argument, so
        // both get the same moment.
        At(c.zone, c.utc);
        EXPECT_EQ(DateTimeUtils::GetCurDateFormatStr(), c.dayText) << c.zone << " " << c.utc;
        EXPECT_EQ(DateTimeUtils::GetDateTime(static_cast<double>(c.utc)), c.shortDate)
            << c.zone << " " << c.utc;
    }
}

TEST_F(DateTimeUtilsTest, EpochShortDateDependsOnTheZone) {
    At("Asia/Shanghai", 0);
    EXPECT_EQ(DateTimeUtils::GetDateTime(0), "01-01-70");
    At("America/New_York", 0);
    // Midnight UTC is 19:00 of the previous day at UTC-5.
    EXPECT_EQ(DateTimeUtils::GetDateTime(0), "12-31-69");
}

TEST_F(DateTimeUtilsTest, ServerDayTextIsTheUtcDateInAnyZone) {
    // Input is in seconds, and fractions round down: 86399.999 stays on the first day, and -0.5
    // falls into 1969, where cutting towards zero would give 1970-1-1.
    const struct {
        double seconds;
        const char* expected;
    } cases[] = {{0, "1970-1-1"},     {86399, "1970-1-1"},  {86399.999, "1970-1-1"},
                 {86400, "1970-1-2"}, {-0.5, "1969-12-31"}, {1709742600, "2024-3-6"}};
    for (const char* zone : {"Asia/Shanghai", "America/New_York"}) {
        At(zone, 0);
        for (const auto& c : cases)
            EXPECT_EQ(DateTimeUtils::GetCurServerDateFormatStr(c.seconds), c.expected)
                << zone << " " << c.seconds;
    }
}

TEST_F(DateTimeUtilsTest, UnixTimestampsRoundDownAndKeepTheirKind) {
    At("Asia/Shanghai", 0);
    const DateTime justAfter{{.year = 1970, .month = 1, .day = 1, .millisecond = 900}, DateTimeKind::Utc};
    EXPECT_EQ(DateTimeUtils::ConvertToUnixTimestamp(justAfter), 0.0);
    const DateTime justBefore{
        {.year = 1969, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59, .millisecond = 500},
        DateTimeKind::Utc};
    // Half a second before the epoch is -0.5, which rounds down to -1, not to 0.
    EXPECT_EQ(DateTimeUtils::ConvertToUnixTimestamp(justBefore), -1.0);
    // A value without zone is local time: 08:00 in Shanghai is the epoch.
    const DateTime unzoned{{.year = 1970, .month = 1, .day = 1, .hour = 8}, DateTimeKind::Unspecified};
    EXPECT_EQ(DateTimeUtils::ConvertToUnixTimestamp(unzoned), 0.0);

    // 86400 + 3661.5 seconds is one day, 1 h, 1 min and 1.5 s: 2 January, 01:01:01.500. Converting
    // back drops the half second and gives 90061.
    const DateTime fromUnix = DateTimeUtils::ConvertFromUnixTimestamp(kDay / 1000 + 3661.5);
    EXPECT_EQ(fromUnix.kind, DateTimeKind::Utc);
    EXPECT_EQ(fromUnix.fields.day, 2);
    EXPECT_EQ(fromUnix.fields.hour, 1);
    EXPECT_EQ(fromUnix.fields.millisecond, 500);
    EXPECT_EQ(DateTimeUtils::ConvertToUnixTimestamp(fromUnix), 90061.0);

    const DateTime local = DateTimeUtils::ConvertToLocalDateTime(0);
    EXPECT_EQ(local.kind, DateTimeKind::Local);
    EXPECT_EQ(local.fields.hour, 8);
    // The Local kind makes the conversion take off Shanghai's eight hours again; read as UTC,
    // 08:00 would give 28800.
    EXPECT_EQ(DateTimeUtils::ConvertToUnixTimestamp(local), 0.0);
}

TEST_F(DateTimeUtilsTest, UtcReadingsOfNow) {
    At("America/New_York", 900);
    EXPECT_EQ(DateTimeUtils::GetUTCTS(), 0);
    At("America/New_York", 1700000000000);
    EXPECT_EQ(DateTimeUtils::GetUTCTS(), 1700000000);
    EXPECT_EQ(DateTimeUtils::GetCurUTCMicrosecond(), "1700000000.0");
    At("America/New_York", 1700000000005);
    // The digits after the point are a plain count of microseconds without leading zeros: 5 ms
    // gives 5000.
    EXPECT_EQ(DateTimeUtils::GetCurUTCMicrosecond(), "1700000000.5000");
}

}  // namespace
