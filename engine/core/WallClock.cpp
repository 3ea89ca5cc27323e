/*
 * Reads the current UTC time and converts instants to and from broken-down local or UTC times. The
 * clock is either fixed, returning a stored instant, or running, adding an offset to the system
 * clock; Advance moves whichever is in force. The zone is process-wide state held in the TZ
 * environment variable, so SetTimeZone changes the results of ToLocal and FromLocal but not of the
 * UTC pair.
 */
#include "engine/core/WallClock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {

// Atomic: the frame loop moves the clock while the stand-ins' threads stamp their records with it.
std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_fixedUtcMilliseconds{0};
std::atomic<std::int64_t> g_offsetMilliseconds{0};
std::string g_zoneName;

LocalDateTime FromTm(const std::tm& parts, int millisecond) {
    LocalDateTime result;
    // std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 is January
    // 2024.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    result.millisecond = millisecond;
    result.dayOfWeek = parts.tm_wday;
    result.dayOfYear = parts.tm_yday + 1;
    result.utcOffsetSeconds = static_cast<int>(parts.tm_gmtoff);
    return result;
}

std::tm ToTm(const LocalDateTime& value) {
    std::tm parts{};
    parts.tm_year = value.year - 1900;
    parts.tm_mon = value.month - 1;
    parts.tm_mday = value.day;
    parts.tm_hour = value.hour;
    parts.tm_min = value.minute;
    parts.tm_sec = value.second;
    // A negative value lets mktime work out whether daylight saving applies; FromUtc replaces it
    // with 0.
    parts.tm_isdst = -1;
    return parts;
}

// Rounds down where plain division rounds toward zero. For -1 and 1000 the quotient 0 becomes -1,
// so the instant 1 ms before 1970 falls in second -1 with millisecond 999.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
    return quotient;
}

}  // namespace

std::int64_t WallClock::UtcNowMilliseconds() {
    if (g_fixed.load(std::memory_order_acquire))
        return g_fixedUtcMilliseconds.load(std::memory_order_acquire);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() +
           g_offsetMilliseconds.load(std::memory_order_relaxed);
}

std::int64_t WallClock::UtcNowSeconds() { return FloorDiv(UtcNowMilliseconds(), 1000); }

void WallClock::SetFixedUtcMilliseconds(std::optional<std::int64_t> utcMilliseconds) {
    g_offsetMilliseconds.store(0, std::memory_order_relaxed);
    // Stored before the flag, so a reader that sees the clock become fixed also sees this instant.
    if (utcMilliseconds) g_fixedUtcMilliseconds.store(*utcMilliseconds, std::memory_order_release);
    g_fixed.store(utcMilliseconds.has_value(), std::memory_order_release);
}

void WallClock::Advance(std::int64_t milliseconds) {
    if (g_fixed.load(std::memory_order_acquire))
        g_fixedUtcMilliseconds.fetch_add(milliseconds, std::memory_order_acq_rel);
    else
        g_offsetMilliseconds.fetch_add(milliseconds, std::memory_order_relaxed);
}

Status WallClock::SetTimeZone(std::string_view zoneName) {
    if (zoneName.empty()) {
        unsetenv("TZ");
    } else {
        const std::string name(zoneName);
        // Zone names come from settings: refuse anything that is not a zone file under the system database.
        if (name.find("..") != std::string::npos || name.front() == '/')
            return Error("time zone: bad name " + name);
        // "UTC" is accepted even where no zone database is installed.
        if (!std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / name) && name != "UTC")
            return Error("time zone: unknown zone " + name);
        setenv("TZ", name.c_str(), 1);
    }
    g_zoneName = std::string(zoneName);
    // localtime_r is not required to look at TZ again by itself, so the change is applied here.
    tzset();
    return {};
}

std::string WallClock::TimeZone() { return g_zoneName; }

LocalDateTime WallClock::ToLocal(std::int64_t utcMilliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcMilliseconds, 1000));
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return FromTm(parts, static_cast<int>(utcMilliseconds - FloorDiv(utcMilliseconds, 1000) * 1000));
}

LocalDateTime WallClock::ToUtc(std::int64_t utcMilliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcMilliseconds, 1000));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return FromTm(parts, static_cast<int>(utcMilliseconds - FloorDiv(utcMilliseconds, 1000) * 1000));
}

// mktime reads the fields in the current zone and carries over those out of range: 32 January
// becomes 1 February. The weekday, day of year and offset of the input are not used.
std::int64_t WallClock::FromLocal(const LocalDateTime& local) {
    std::tm parts = ToTm(local);
    return static_cast<std::int64_t>(mktime(&parts)) * 1000 + local.millisecond;
}

std::int64_t WallClock::FromUtc(const LocalDateTime& utc) {
    std::tm parts = ToTm(utc);
    parts.tm_isdst = 0;
    return static_cast<std::int64_t>(timegm(&parts)) * 1000 + utc.millisecond;
}

}  // namespace engine
