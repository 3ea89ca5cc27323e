// CommonUtil: dates, server time and play-time limits.

#include "core/CommonUtil.h"
#include "core/ExceptionReports.h"
#include "core/GameConfig.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpClient.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

constexpr std::string_view kServerTimePath = "timezone";
constexpr std::chrono::seconds kServerTimeTimeout{10};
// Held as doubles so that dividing by them keeps the fraction: 129,600,000 ms over the length of a
// day is 1.5 days, not 1.
constexpr double kMillisecondsPerDay = 86'400'000.0;
constexpr double kMillisecondsPerHour = 3'600'000.0;
// The minimum date as an instant: before every instant the clock can read.
constexpr std::int64_t kMinInstant = std::numeric_limits<std::int64_t>::min() / 2;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of 1 to maxDigits digits at the front of text, consumed.
std::optional<int> TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits) {
    std::size_t count = 0;
    while (count < text.size() && IsDigit(text[count])) ++count;
    // The whole run is counted before the limits are applied, so an overlong number fails instead
    // of being split: with a maximum of 2, "123" is refused, not read as 12. On failure text is
    // left as it was.
    if (count < minDigits || count > maxDigits) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + count, value);
    text.remove_prefix(count);
    return value;
}

// Leaves text as it was when c is not next, so callers can also use it to test for an optional
// character.
bool Take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// month must be 1 to 12 because it indexes the table directly. Century years are leap only when
// divisible by 400: February has 29 days in 2000 and 28 in 1900.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The month range stands to the left of the DaysInMonth call, and the short circuit keeps a month
// of 0 or 13 from indexing outside its table.
bool IsValid(const engine::LocalDateTime& fields) {
    return fields.year >= 1 && fields.year <= 9999 && fields.month >= 1 && fields.month <= 12 &&
           fields.day >= 1 && fields.day <= DaysInMonth(fields.year, fields.month) && fields.hour >= 0 &&
           fields.hour <= 23 && fields.minute >= 0 && fields.minute <= 59 && fields.second >= 0 &&
           fields.second <= 59;
}

// "Y-M-D", "Y/M/D" or "M/D/Y" with a four-digit year.
bool TakeDate(std::string_view& text, engine::LocalDateTime& fields) {
    // Looks ahead without consuming: exactly four leading digits select year first, as in
    // "2024-3-5", and another count falls through to month first, as in "3/5/2024".
    const std::size_t firstDigits = [&] {
        std::size_t count = 0;
        while (count < text.size() && IsDigit(text[count])) ++count;
        return count;
    }();
    if (firstDigits == 4) {
        const auto year = TakeNumber(text, 4, 4);
        if (text.empty() || (text.front() != '-' && text.front() != '/')) return false;
        // The separator is remembered because the second one must match it: "2024-3/5" fails.
        const char separator = text.front();
        text.remove_prefix(1);
        const auto month = TakeNumber(text, 1, 2);
        if (!month || !Take(text, separator)) return false;
        const auto day = TakeNumber(text, 1, 2);
        if (!day) return false;
        fields.year = *year;
        fields.month = *month;
        fields.day = *day;
        return true;
    }
    const auto month = TakeNumber(text, 1, 2);
    if (!month || !Take(text, '/')) return false;
    const auto day = TakeNumber(text, 1, 2);
    if (!day || !Take(text, '/')) return false;
    const auto year = TakeNumber(text, 4, 4);
    if (!year) return false;
    fields.year = *year;
    fields.month = *month;
    fields.day = *day;
    return true;
}

// "H:mm[:ss[.fff]]".
bool TakeTime(std::string_view& text, engine::LocalDateTime& fields) {
    const auto hour = TakeNumber(text, 1, 2);
    if (!hour || !Take(text, ':')) return false;
    const auto minute = TakeNumber(text, 2, 2);
    if (!minute) return false;
    fields.hour = *hour;
    fields.minute = *minute;
    // Seconds are optional, so "9:05" ends here, but once this colon is taken two digits must
    // follow.
    if (!Take(text, ':')) return true;
    const auto second = TakeNumber(text, 2, 2);
    if (!second) return false;
    fields.second = *second;
    if (!Take(text, '.')) return true;
    std::size_t digits = 0;
    int milliseconds = 0;
    while (!text.empty() && IsDigit(text.front())) {
        // Digits after the third are consumed but dropped, not rounded, so ".1239" gives 123 and a
        // long fraction cannot overflow the int.
        if (digits < 3) milliseconds = milliseconds * 10 + (text.front() - '0');
        ++digits;
        text.remove_prefix(1);
    }
    if (digits == 0) return false;
    // Short fractions are scaled up to milliseconds: ".5" is read as 5 and multiplied by ten twice
    // to give 500.
    for (std::size_t i = digits; i < 3; ++i) milliseconds *= 10;
    fields.millisecond = milliseconds;
    return true;
}

// The zone after the time: "Z", "GMT", "UTC" or an offset "+HH[:MM]" / "+HHMM"; nullopt when none,
// false in the pair when the text is not a zone.
std::pair<bool, std::optional<int>> TakeZone(std::string_view& text) {
    text = Trim(text);
    if (text.empty()) return {true, std::nullopt};
    if (text == "Z" || text == "GMT" || text == "UTC") {
        text = {};
        return {true, 0};
    }
    if (text.front() != '+' && text.front() != '-') return {false, std::nullopt};
    const int sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
    const auto twoDigits = [&text]() -> std::optional<int> {
        if (text.size() < 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return std::nullopt;
        const int value = (text[0] - '0') * 10 + (text[1] - '0');
        text.remove_prefix(2);
        return value;
    };
    const auto hours = twoDigits();
    if (!hours || *hours > 14) return {false, std::nullopt};
    int minutes = 0;
    if (!text.empty()) {
        // The result is ignored because the colon is optional: "+05:30" and "+0530" both leave
        // "30" for the minutes, while "+05:" fails for want of digits.
        Take(text, ':');
        const auto taken = twoDigits();
        if (!taken || *taken > 59) return {false, std::nullopt};
        minutes = *taken;
    }
    if (!text.empty()) return {false, std::nullopt};
    // The sign covers hours and minutes together: "-03:30" gives -(3 * 3600 + 30 * 60) = -12600
    // seconds.
    return {true, sign * (*hours * 3600 + minutes * 60)};
}

// Each helper consumes its part from the front, in the order date, optional time, optional zone.
// TakeZone comes last and accepts only an empty rest or a complete zone, which is what rejects
// trailing text.
std::optional<DateTime> ParseGeneral(std::string_view text) {
    text = Trim(text);
    engine::LocalDateTime fields;
    if (!TakeDate(text, fields)) return std::nullopt;
    if (!text.empty() && (text.front() == ' ' || text.front() == 'T')) {
        text.remove_prefix(1);
        text = Trim(text);
        if (!TakeTime(text, fields)) return std::nullopt;
    }
    const auto [isZone, offsetSeconds] = TakeZone(text);
    // The helpers check only how many digits a field has, so ranges are checked here, before any
    // conversion: "2024-2-30" gets this far and fails.
    if (!isZone || !IsValid(fields)) return std::nullopt;
    if (!offsetSeconds) return DateTime{fields, DateTimeKind::Unspecified};
    // The offset says how far the written time is ahead of UTC, so it is subtracted: 12:00 at
    // +02:00 loses 7,200,000 ms and becomes 10:00 UTC.
    const std::int64_t instant = engine::WallClock::FromUtc(fields) - std::int64_t{*offsetSeconds} * 1000;
    return DateTime::FromUtcMilliseconds(instant);
}

// "MM-dd-yy" or "MM-dd-yy:HH", two digits each, years of the 2000s.
std::optional<DateTime> ParseCatalogue(std::string_view text) {
    // A colon decides which form is expected, and the length must then match exactly: 8 for
    // "05-01-24", 11 for "05-01-24:13". Nothing is trimmed, so a surrounding space makes the text
    // fail.
    const bool withHour = text.find(':') != std::string_view::npos;
    if (text.size() != (withHour ? 11u : 8u)) return std::nullopt;
    engine::LocalDateTime fields;
    const auto month = TakeNumber(text, 2, 2);
    if (!month || !Take(text, '-')) return std::nullopt;
    const auto day = TakeNumber(text, 2, 2);
    if (!day || !Take(text, '-')) return std::nullopt;
    const auto year = TakeNumber(text, 2, 2);
    if (!year) return std::nullopt;
    // The usual two-digit window: 00-29 are 2000-2029, 30-99 are 1930-1999.
    fields.year = *year < 30 ? 2000 + *year : 1900 + *year;
    fields.month = *month;
    fields.day = *day;
    if (withHour) {
        if (!Take(text, ':')) return std::nullopt;
        const auto hour = TakeNumber(text, 2, 2);
        if (!hour) return std::nullopt;
        fields.hour = *hour;
    }
    if (!text.empty() || !IsValid(fields)) return std::nullopt;
    return DateTime{fields, DateTimeKind::Unspecified};
}

// Turns an unreadable date into the earliest instant instead of an error, so the callers'
// comparisons treat it as long past.
std::int64_t InstantOf(const std::optional<DateTime>& date) {
    return date ? date->ToUtcMilliseconds() : kMinInstant;
}

double Now() { return Player::Instance().GetTimeStamp(); }

// The device-local wall time of an instant, read as if it were UTC: differences of these are
// differences of wall-clock hours.
double LocalWallMilliseconds(double milliseconds) {
    // The floor picks the earlier millisecond on both sides of the epoch, where a bare cast would
    // move negative values up.
    const engine::LocalDateTime local =
        engine::WallClock::ToLocal(static_cast<std::int64_t>(std::floor(milliseconds)));
    return static_cast<double>(engine::WallClock::FromUtc(local));
}

std::optional<double> StoredMilliseconds(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach the end of the text, so "123abc" is refused. from_chars also accepts
    // "inf" and "nan", which the finite test keeps away from the later integer casts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string LocalText(double milliseconds) {
    const engine::LocalDateTime local =
        engine::WallClock::ToLocal(static_cast<std::int64_t>(std::floor(milliseconds)));
    return PlayerPrefHelper::FormatGeneralDateTime(local);
}

}  // namespace

// With no client or a failed request the player's time fields keep their earlier values and the
// caller is told nothing; the result of ApplyServerTime is dropped as well.
engine::Task<> CommonUtil::GetServerTime() {
    engine::HttpClient* client = engine::FindService<engine::HttpClient>();
    if (!client) co_return;
    engine::HttpRequest request;
    request.url = GameConfig::ProductionGameServer() + std::string(kServerTimePath);
    request.timeout = kServerTimeTimeout;
    const engine::HttpResponse response = co_await client->Fetch(std::move(request));
    if (!response.IsSuccess()) co_return;
    ApplyServerTime(response.Text());
}

bool CommonUtil::ApplyServerTime(std::string_view body) {
    std::string text(body);
    // Trim strips only spaces and tabs, so a line end left in the answer would reach TakeZone and
    // fail the parse.
    std::erase(text, '\n');
    std::erase(text, '\r');
    if (text.empty()) return false;
    const std::optional<DateTime> parsed = ParseGeneral(text);
    if (!parsed) {
        engine::Log::Warning("ServerTime: unreadable answer '{}'", text);
        return false;
    }
    // A zoned answer names its instant; one without a zone is the server's UTC time as written.
    const std::int64_t milliseconds = parsed->kind == DateTimeKind::Utc
                                          ? parsed->ToUtcMilliseconds()
                                          : engine::WallClock::FromUtc(parsed->fields);
    Player& player = Player::Instance();
    // The server's instant is stored together with the running time at which it arrived. Both are
    // set before CheckPreventionData, which reads the time back from Player.
    player.serverTimeStamp = static_cast<double>(milliseconds);
    player.initServerTimeStamp = Player::RealTimeSinceStartup();
    engine::Log::Info("ServerTime：{}", milliseconds);
    player.isGetServerTime = true;
    if (GameConfig::isCnVersion) CheckPreventionData();
    return true;
}

std::string CommonUtil::GetTimeStamp() {
    const std::int64_t milliseconds = engine::WallClock::UtcNowMilliseconds();
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t rest = milliseconds % 1000;
    // Division truncates toward zero, so a negative remainder borrows a second: -1 ms becomes
    // second -1 with 999 ms left, which then rounds to 0.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    // Rounds to the nearest second, with halves going to the even one: 1500 ms and 2500 ms both
    // give 2.
    if (rest > 500 || (rest == 500 && seconds % 2 != 0)) ++seconds;
    return std::to_string(seconds);
}

engine::Result<DateTime> CommonUtil::ParseDateTimeText(std::string_view text) {
    if (std::optional<DateTime> parsed = ParseGeneral(text)) return *parsed;
    return engine::Error(fmt::format("not a date and time: '{}'", text));
}

std::string CommonUtil::DateFormat(std::string_view date) {
    const std::optional<DateTime> parsed = ParseGeneral(date);
    if (!parsed) {
        // The flag is set on the first unreadable date and not cleared here, so later ones return
        // the empty string without another report.
        if (!isDecodeError) {
            isDecodeError = true;
            ExceptionReports::Get().ReportException(fmt::format("DateFormat: 日期错误:{}", date),
                                                    LogSeverity::Log, CustomLogType::None);
        }
        return {};
    }
    const engine::LocalDateTime local = parsed->kind == DateTimeKind::Utc
                                            ? engine::WallClock::ToLocal(parsed->ToUtcMilliseconds())
                                            : parsed->fields;
    // Writes the form with hour that ParseCatalogue reads: "2024-05-01 13:45" gives "05-01-24:13".
    // Minutes are cut off, not rounded.
    return fmt::format("{:02}-{:02}-{:02}:{:02}", local.month, local.day, local.year % 100, local.hour);
}

DateTime CommonUtil::MinDate() {
    engine::LocalDateTime fields;
    fields.year = 1;
    return DateTime{fields, DateTimeKind::Unspecified};
}

// Failure shows only as MinDate, so a caller has to compare with it; StringToDateTimeSecond reads
// the general formats and returns an error instead.
DateTime CommonUtil::StringToDateTime(std::string_view date) {
    return ParseCatalogue(date).value_or(MinDate());
}

engine::Result<DateTime> CommonUtil::StringToDateTimeSecond(std::string_view dateTime) {
    return ParseDateTimeText(dateTime);
}

bool CommonUtil::CheckInDate(std::string_view startDT, std::string_view endDT) {
    if (startDT.empty() && endDT.empty()) return false;
    const double now = Now();
    const double start = static_cast<double>(InstantOf(ParseGeneral(startDT)));
    const double end = static_cast<double>(InstantOf(ParseGeneral(endDT)));
    // The start belongs to the window and the end does not. An empty or unreadable start leaves
    // the window open from the beginning, while such an end means it is never open.
    return start <= now && now < end;
}

bool CommonUtil::CheckAfterDateCards(std::string_view releaseDT, double day) {
    if (releaseDT.empty()) return false;
    const double release = static_cast<double>(InstantOf(ParseCatalogue(releaseDT)));
    // With day at 7, a release 6.9 days ago passes and one exactly 7 days ago does not. An
    // unreadable date lies billions of days back and fails for ordinary limits.
    return (Now() - release) / kMillisecondsPerDay < day;
}

bool CommonUtil::CheckAfterDateCards(std::string_view releaseDT) {
    if (releaseDT.empty()) return false;
    // A non-empty date that cannot be read becomes the earliest instant and counts as released,
    // unlike an empty one.
    return static_cast<double>(InstantOf(ParseCatalogue(releaseDT))) < Now();
}

bool CommonUtil::CheckAfterDate(std::string_view releaseDT) {
    if (releaseDT.empty()) return false;
    return static_cast<double>(InstantOf(ParseGeneral(releaseDT))) < Now();
}

void CommonUtil::SaveFirstLoginTime() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // A stored value is never replaced here, because both day counters measure from it.
    if (!prefs.FirstLoginServerTime().empty()) return;
    prefs.SetFirstLoginServerTime(fmt::format("{}", static_cast<std::int64_t>(std::floor(Now()))));
}

int CommonUtil::GetCurrentHalfDays() {
    const std::optional<double> first =
        StoredMilliseconds(PlayerPrefHelper::GetInstance().FirstLoginServerTime());
    if (!first) return 0;
    const double now = Now();
    const double hours = (LocalWallMilliseconds(now) - LocalWallMilliseconds(*first)) / kMillisecondsPerHour;
    engine::Log::Info("第一次登陆游戏的时间是： {} ， 当前时间是： {} ，时间差： {} ", LocalText(*first),
                      LocalText(now), hours);
    // Whole hours come first, then an integer division: 35.9 hours becomes 35 and then 2 half
    // days.
    return static_cast<int>(std::trunc(hours)) / 12;
}

int CommonUtil::GetCurrentDays() {
    const std::optional<double> first =
        StoredMilliseconds(PlayerPrefHelper::GetInstance().FirstLoginServerTime());
    if (!first) return 0;
    return static_cast<int>(DateTimeUtils::LocalDayNumber(Now()) - DateTimeUtils::LocalDayNumber(*first));
}

void CommonUtil::CheckPreventionData() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // The advancing reading: before the server time arrives it is the device clock, not the epoch.
    const double nowSeconds = Player::Instance().GetCurrentTimeStamp() / 1000.0;
    const std::string today = DateTimeUtils::GetCurServerDateFormatStr(nowSeconds);
    const std::string stored = prefs.CurServerDate();
    if (stored.empty())
        prefs.SetCurServerDate(today);
    else if (stored != today)
        ClearPreventionData();
    // Read after the date check because ClearPreventionData may just have set it to 0, and then
    // there is nothing left to expire.
    const int preventionTime = prefs.PreventionTime();
    if (preventionTime == 0) return;
    if (nowSeconds - preventionTime > GameConfig::Hourly * 5) ClearPreventionData();
}

void CommonUtil::ClearPreventionData() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetPlayGameTime(0);
    prefs.SetIsTwoHuorHint(0);
    prefs.SetIsFourHourHint(0);
    prefs.SetIsFiveHourHint(0);
    prefs.SetPreventionTime(0);
    // The date is written along with the reset so that the next check on the same day finds it
    // equal and does not clear the counters again.
    prefs.SetCurServerDate(
        DateTimeUtils::GetCurServerDateFormatStr(Player::Instance().GetCurrentTimeStamp() / 1000.0));
}
