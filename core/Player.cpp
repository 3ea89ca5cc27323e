/*
 * Answers what time it is and whether a call opens a new calendar day. GetTimeStamp chooses
 * between server-based time and the device clock on each call. IsNewLogin compares that day with
 * the day of the time kept by PlayerPrefHelper and stores the new time when the day is later. The
 * constructor already goes through that helper, which is therefore built no later than the player.
 */
#include "core/Player.h"

#include "core/DateTimeUtils.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/World.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

std::optional<double> ParseMilliseconds(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

Player::Player() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const bool force = prefs.ForceTimeMode() == 1;
    prefs.SetForceTimeMode(force ? 1 : 0);
    m_isForceLocalTime = force;
}

void Player::SetIsForceLocalTime(bool force) {
    m_isForceLocalTime = force;
    PlayerPrefHelper::GetInstance().SetForceTimeMode(force ? 1 : 0);
}

double Player::RealTimeSinceStartup() {
    const engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Time().realtimeSinceStartup : 0.0;
}

double Player::GetLocalTimeStamp() { return static_cast<double>(engine::WallClock::UtcNowMilliseconds()); }

double Player::GetCurrentTimeStamp() const {
    if (!UsesServerTime()) return GetLocalTimeStamp();
    // A server time of 5000 received at 10 s reads 7500 when the engine stands at 12.5 s.
    return serverTimeStamp + (RealTimeSinceStartup() - initServerTimeStamp) * 1000.0;
}

double Player::GetTimeStamp() const { return GetCurrentTimeStamp(); }

bool Player::IsNewLogin() {
    const double now = GetTimeStamp();
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const std::string stored = prefs.lastLoginServerTimeS();
    // An unreadable stored time counts as none: the day is new, and the next call reads a good one.
    if (const std::optional<double> last = stored.empty() ? std::nullopt : ParseMilliseconds(stored)) {
        // A clock set back gives a negative difference: no new day, and the stored time stays.
        if (DateTimeUtils::LocalDayNumber(now) - DateTimeUtils::LocalDayNumber(*last) <= 0) return false;
    }
    prefs.SetLastLoginServerTimeS(fmt::format("{}", static_cast<std::int64_t>(std::floor(now))));
    return true;
}
