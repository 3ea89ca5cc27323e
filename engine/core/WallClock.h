#pragma once
// Wall-clock readings and the local time zone. Every date the game computes goes through here,
// so a test (or the headless runner) can freeze the clock and pick the zone.

#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;  // 0 = Sunday
    int dayOfYear = 1;  // 1..366
    int utcOffsetSeconds = 0;
};

namespace WallClock {

[[nodiscard]] std::int64_t UtcNowMilliseconds();
[[nodiscard]] std::int64_t UtcNowSeconds();

// Freezes the clock at an instant (nullopt: follow the system clock again).
void SetFixedUtcMilliseconds(std::optional<std::int64_t> utcMilliseconds);
// Moves a frozen clock; a running clock gains a fixed offset instead.
void Advance(std::int64_t milliseconds);

// IANA zone name such as "Asia/Shanghai"; empty returns to the system zone.
Status SetTimeZone(std::string_view zoneName);
[[nodiscard]] std::string TimeZone();

[[nodiscard]] LocalDateTime ToLocal(std::int64_t utcMilliseconds);
[[nodiscard]] LocalDateTime ToUtc(std::int64_t utcMilliseconds);
// The UTC instant of a local wall time (DST gaps resolve as the C library does).
[[nodiscard]] std::int64_t FromLocal(const LocalDateTime& local);
[[nodiscard]] std::int64_t FromUtc(const LocalDateTime& utc);

}  // namespace WallClock
}  // namespace engine
