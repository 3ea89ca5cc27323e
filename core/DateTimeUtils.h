#pragma once
// Date conversions between Unix times, date-time values and the few date texts the game stores or
// sends. The device clock and zone are read through engine::WallClock, so tests can fix both.

#include "engine/core/WallClock.h"

#include <cstdint>
#include <string>

// Whether a date-time's fields are a UTC reading, a device-local one, or carry no zone.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date-time to the millisecond. A value without zone counts as local time where it is
// converted to an instant.
struct DateTime {
    engine::LocalDateTime fields;
    DateTimeKind kind = DateTimeKind::Unspecified;

    [[nodiscard]] static DateTime FromUtcMilliseconds(std::int64_t utcMilliseconds);
    [[nodiscard]] static DateTime LocalFromUtcMilliseconds(std::int64_t utcMilliseconds);
    // The instant the fields name.
    [[nodiscard]] std::int64_t ToUtcMilliseconds() const;
    [[nodiscard]] int Year() const { return fields.year; }
    [[nodiscard]] int Month() const { return fields.month; }
    [[nodiscard]] int Day() const { return fields.day; }
};

class DateTimeUtils {
public:
    // "{0}-{1}-{2}" of the UTC calendar date of the instant, without zero padding.
    [[nodiscard]] static std::string GetCurServerDateFormatStr(double seconds);
    // "{0}-{1}-{2}" of today's device-local date.
    [[nodiscard]] static std::string GetCurDateFormatStr();
    [[nodiscard]] static DateTime ConvertToLocalDateTime(double timestamp);
    // "MM-dd-yy" of the local date of the instant (milliseconds).
    [[nodiscard]] static std::string GetDateTime(double dd);
    [[nodiscard]] static DateTime ConvertFromUnixTimestamp(double timestamp);
    // Whole seconds since the epoch, rounded down.
    [[nodiscard]] static double ConvertToUnixTimestamp(const DateTime& date);
    [[nodiscard]] static std::int64_t GetUTCTS();
    // Days since 1970-01-01 of a calendar date (proleptic Gregorian), and of the device-local
    // calendar day of an instant (milliseconds): their difference counts calendar-day changes.
    [[nodiscard]] static std::int64_t DayNumber(int year, int month, int day);
    [[nodiscard]] static std::int64_t LocalDayNumber(double milliseconds);
    // Seconds, ".", microseconds within the second: the deep-link request's timestamp.
    [[nodiscard]] static std::string GetCurUTCMicrosecond();
};
