/*
 * Converts between instants and calendar fields through engine::WallClock, and tags each DateTime
 * with the zone reading it came from so that it can be turned back into the same kind of instant.
 * Some functions take seconds and others milliseconds, so the unit must be checked at each call.
 * Fractions are floored, which keeps instants before 1970 on the right day.
 */
#include "core/DateTimeUtils.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// Fractions of a millisecond are dropped toward the past, so an instant keeps its calendar day.
std::int64_t MillisecondsFromSeconds(double seconds) {
    // For example -0.0005 s is -0.5 ms and floors to -1, still in 1969; a bare cast would give 0,
    // which is already 1970.
    return static_cast<std::int64_t>(std::floor(seconds * 1000.0));
}

// 5 March 2024 gives "2024-3-5".
std::string DayText(const engine::LocalDateTime& date) {
    return fmt::format("{}-{}-{}", date.year, date.month, date.day);
}

}  // namespace

DateTime DateTime::FromUtcMilliseconds(std::int64_t utcMilliseconds) {
    return DateTime{engine::WallClock::ToUtc(utcMilliseconds), DateTimeKind::Utc};
}

DateTime DateTime::LocalFromUtcMilliseconds(std::int64_t utcMilliseconds) {
    return DateTime{engine::WallClock::ToLocal(utcMilliseconds), DateTimeKind::Local};
}

std::int64_t DateTime::ToUtcMilliseconds() const {
    if (kind == DateTimeKind::Utc) return engine::WallClock::FromUtc(fields);
    return engine::WallClock::FromLocal(fields);
}

std::string DateTimeUtils::GetCurServerDateFormatStr(double seconds) {
    return DayText(engine::WallClock::ToUtc(MillisecondsFromSeconds(seconds)));
}

std::string DateTimeUtils::GetCurDateFormatStr() {
    return DayText(engine::WallClock::ToLocal(engine::WallClock::UtcNowMilliseconds()));
}

// Takes milliseconds, unlike ConvertFromUnixTimestamp, which takes seconds.
DateTime DateTimeUtils::ConvertToLocalDateTime(double timestamp) {
    return DateTime::LocalFromUtcMilliseconds(static_cast<std::int64_t>(std::floor(timestamp)));
}

std::string DateTimeUtils::GetDateTime(double dd) {
    const DateTime local = ConvertToLocalDateTime(dd);
    // The extra + 100 and second % 100 keep the two year digits from going negative: 2024 gives
    // 24, and year -1 gives 99.
    return fmt::format("{:02}-{:02}-{:02}", local.Month(), local.Day(), ((local.Year() % 100) + 100) % 100);
}

DateTime DateTimeUtils::ConvertFromUnixTimestamp(double timestamp) {
    return DateTime::FromUtcMilliseconds(MillisecondsFromSeconds(timestamp));
}

double DateTimeUtils::ConvertToUnixTimestamp(const DateTime& date) {
    // Dividing as double and then flooring rounds down before 1970 too: -1 ms gives -1, where
    // integer division would give 0.
    return std::floor(static_cast<double>(date.ToUtcMilliseconds()) / 1000.0);
}

std::int64_t DateTimeUtils::GetUTCTS() {
    // Integer division truncates toward zero, as the reading asks.
    return engine::WallClock::UtcNowMilliseconds() / 1000;
}

std::string DateTimeUtils::GetCurUTCMicrosecond() {
    // One tick is 100 ns, so 1234 ms is 12340000 ticks and prints as "1.234000".
    const std::int64_t ticks = engine::WallClock::UtcNowMilliseconds() * 10000;
    return fmt::format("{}.{}", ticks / 10000000, (ticks / 10) % 1000000);
}

std::int64_t DateTimeUtils::DayNumber(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    year -= month <= 2 ? 1 : 0;
    // Subtracting 399 makes the truncating division round down for negative years: -1 gives era -1
    // and yearOfEra 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // The 153/5 term yields the days before each month counted from March: April is month 1 and
    // gives 155 / 5 = 31.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 shifts day 0 to 1970-01-01. For that date:
    // era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t DateTimeUtils::LocalDayNumber(double milliseconds) {
    const DateTime local = ConvertToLocalDateTime(milliseconds);
    return DayNumber(local.Year(), local.Month(), local.Day());
}
