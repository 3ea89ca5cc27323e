// CommonUtil: the two local notifications and their payloads.

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/GameConfig.h"
#include "core/LocalNotificationBridge.h"
#include "core/PaintedIdsSource.h"
#include "core/PathConstant.h"
#include "core/PlayerPrefHelper.h"
#include "core/PushConfigSource.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <charconv>

namespace {

// Chooses the text and time of the two local reminders and passes them to LocalNotificationBridge.
// Each scheduling method cancels its old reminder, draws a random table entry of its type,
// resolves title and content through TextOf, and schedules only if both are found. Times are
// computed in UTC milliseconds and turned into local wall time for the text. Outside production
// the delays are minutes and the daily limit is higher. The day and count of the
// unfinished-picture reminder live in PlayerPrefHelper, so they are shared with
// isCanUnPaintedCompletePush.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

bool IsProduction() { return GameConfig::Environment == ServerEnvironment::Production; }

std::int64_t NowMs() { return engine::WallClock::UtcNowMilliseconds(); }
engine::LocalDateTime LocalAt(std::int64_t utcMs) { return engine::WallClock::ToLocal(utcMs); }

// The calendar day after the local date of local (midday steps over any DST change).
engine::LocalDateTime NextDay(engine::LocalDateTime local) {
    // From midday, 24 hours land on the next date even when the clock shifts by an hour (11:00 or
    // 13:00). From 00:30 on a 25-hour day they would end at 23:30 of the same date. Callers should
    // use only the date of the result.
    local.hour = 12;
    local.minute = local.second = local.millisecond = 0;
    return LocalAt(engine::WallClock::FromLocal(local) + kDay);
}

// Zero padding gives each day exactly one text, so isCanUnPaintedCompletePush can compare days as
// strings.
std::string DayText(const engine::LocalDateTime& day) {
    return fmt::format("{:04}-{:02}-{:02}", day.year, day.month, day.day);
}

// Draws since the process started: keeps two draws in one tick apart.
std::uint32_t g_draws = 0;
[[maybe_unused]] const bool kDrawsReset =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { g_draws = 0; });

// A generator seeded by the local clock and the count of draws.
engine::Random TimeSeeded() {
    // Only the low 32 bits of the ticks form the seed, since they are the ones that change
    // quickly; adding the draw count may wrap, which is harmless for unsigned numbers.
    const auto ticks = static_cast<std::uint64_t>(PlayerPrefHelper::ToTicks(LocalAt(NowMs())));
    return engine::Random(static_cast<std::uint32_t>(ticks & 0xffffffffu) + g_draws++);
}

std::optional<PushInfoVo> RandomEntry(std::string_view type) {
    std::vector<PushInfoVo> entries;
    for (PushInfoVo& entry : PushConfigSource::Get().PushConfig())
        if (entry.type == type) entries.push_back(std::move(entry));
    // Must come before the draw: with no entries there is no valid index to pick.
    if (entries.empty()) return std::nullopt;
    engine::Random random = TimeSeeded();
    // The upper bound is exclusive, so three entries give an index of 0, 1 or 2.
    return entries[static_cast<std::size_t>(random.Range(0, static_cast<int>(entries.size())))];
}

// The text of a text id; nullopt (logged) when the id is no number.
std::optional<std::string> TextOf(const std::string& textId) {
    int id = 0;
    const auto [end, error] = std::from_chars(textId.data(), textId.data() + textId.size(), id);
    // The whole text must be a number, so "12a" and an empty id are refused instead of being read
    // in part.
    if (error != std::errc() || end != textId.data() + textId.size() || textId.empty()) {
        engine::Log::Error("notification text id \"{}\" is not a number, nothing scheduled", textId);
        return std::nullopt;
    }
    return TextTable::Get().GetStringById(id);
}

void ScheduleLocalNotification(int notificationId, const std::string& title, const std::string& content,
                               const std::string& showDate, std::int64_t intervalTime,
                               const std::string& notifyInfo) {
    LocalNotificationBridge::Get().ScheduleLocalNotification(notificationId, title, content, "", showDate,
                                                             intervalTime, notifyInfo);
}

void CancelledNotification(int notificationId) {
    LocalNotificationBridge::Get().CancelledNotification(notificationId);
}

}  // namespace

std::string CommonUtil::NotificationTimeText(const engine::LocalDateTime& local) {
    return fmt::format("{}/{:02}:{:02}:{:02}", DayText(local), local.hour, local.minute, local.second);
}

std::optional<PushInfoVo> CommonUtil::GetPushInfo() {
    auto entry = RandomEntry("1");
    if (!entry) engine::Log::Error("no common push info, need to check.");
    return entry;
}

std::optional<PushInfoVo> CommonUtil::GetUnPaintCompletePushInfo() { return RandomEntry("2"); }

std::string CommonUtil::RandomTime() {
    engine::Random random = TimeSeeded();
    const std::int64_t now = NowMs();
    const engine::LocalDateTime local = LocalAt(now);
    std::string result;
    if (IsProduction()) {
        // From 20:00 on the draw goes straight to tomorrow. During the 19:00 hour today is still
        // possible, and the check below settles it.
        engine::LocalDateTime at = local.hour >= 20 ? NextDay(local) : local;
        // The upper bounds are exclusive: hour 19 or 20, minute and second 0 to 59.
        at.hour = random.Range(19, 21);
        at.minute = random.Range(0, 60);
        at.second = random.Range(0, 60);
        at.millisecond = 0;
        // A minute already past this evening would fire at once: the first one is tomorrow.
        if (engine::WallClock::FromLocal(at) <= now) {
            // Only the date moves and the drawn time stays. At 19:30 a draw of 19:10 becomes
            // tomorrow 19:10, while a draw of 20:05 stays today.
            const engine::LocalDateTime next = NextDay(at);
            at.year = next.year;
            at.month = next.month;
            at.day = next.day;
        }
        result = NotificationTimeText(at);
    } else {
        // Outside production the reminder comes two minutes from now, so it can be seen without
        // waiting for the evening.
        result = NotificationTimeText(LocalAt(now + 2 * kMinute));
    }
    engine::Log::Info("time-----------------{}", result);
    return result;
}

std::string CommonUtil::GetUnPaintCompleteTime() {
    const std::int64_t now = NowMs();
    std::string result;
    if (!IsProduction()) {
        result = NotificationTimeText(LocalAt(now + 5 * kMinute));
    } else {
        const engine::LocalDateTime later = LocalAt(now + 3 * kHour);
        // Three hours ahead is kept only if it falls between 09:00 and 22:59. At 19:30 the result
        // is 22:30 today; at 20:30 it would be 23:30, so the reminder moves to 08:10:10 the next
        // day.
        if (later.hour > 22 || later.hour < 9)
            result = DayText(NextDay(LocalAt(now))) + "/08:10:10";
        else
            result = NotificationTimeText(later);
    }
    engine::Log::Info("time-----------------{}", result);
    return result;
}

// Not a pure query: on the first call of a new day it stores today's date and sets the count to 0.
// It does not count the reminder itself; ShowUnPaintCompletePush does that once one is scheduled.
bool CommonUtil::isCanUnPaintedCompletePush() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const int limit = IsProduction() ? 2 : 6;
    const std::string today = DayText(LocalAt(NowMs()));
    const std::string day = prefs.unPaintPushTime();
    // In production counts of 0 and 1 still allow a reminder and 2 does not.
    if (!day.empty() && day == today) return prefs.unPaintPushTimes() < limit;
    prefs.SetUnPaintPushTime(today);
    prefs.SetUnPaintPushTimes(0);
    return true;
}

void CommonUtil::InitLocalPush() {
    // Cancelling comes first, so the old reminder is gone even when a missing entry or a bad text
    // id ends the method early.
    CancelledNotification(kDailyNotificationId);
    engine::Log::Info("Canceled Notification.");
    const std::optional<PushInfoVo> entry = GetPushInfo();
    if (!entry) return;
    // The ordered type writes the keys in the order they are added; a plain json object would sort
    // them by name.
    nlohmann::ordered_json payload;
    payload["type"] = entry->type;
    payload["index"] = entry->index;
    const auto title = TextOf(entry->title);
    const auto content = TextOf(entry->content);
    if (!title || !content) return;
    ScheduleLocalNotification(kDailyNotificationId, *title, *content, RandomTime(),
                              kDailyIntervalMilliseconds, engine::io::DumpJson(payload));
}

// The daily limit is not tested here, so a caller that must keep to it asks
// isCanUnPaintedCompletePush first. With no painted picture it returns before cancelling anything,
// and an earlier reminder stays.
void CommonUtil::ShowUnPaintCompletePush() {
    const std::vector<std::string> painted = PaintedIdsSource::Get().PaintedIds();
    if (painted.empty()) return;
    const std::string& id = painted.front();

    const std::string thumbnail = FileHelper::ColorThumbnailPathForCard(id);
    if (!thumbnail.empty() && engine::io::IsFile(thumbnail)) {
        const std::string copy =
            PathConstant::PersistentDataPath() + "/" + std::string(ConstantUtils::ColorPushImg);
        auto bytes = engine::io::ReadBytes(thumbnail);
        // The first obstacle decides the status: a target outside the data folders, then a failed
        // read, then the write itself. A failure is only logged, and the reminder is still
        // scheduled.
        engine::Status copied = !PathConstant::IsWritablePath(copy)
                                    ? engine::Status(engine::Error("outside the data folders"))
                                : bytes ? engine::io::WriteBytes(copy, *bytes)
                                        : engine::Status(bytes.GetError());
        if (!copied)
            engine::Log::Error("cannot copy {} for the notification: {}", thumbnail,
                               copied.GetError().Message());
    }

    nlohmann::ordered_json payload;
    payload["cardid"] = id;
    // Clears the earlier reminder before a new one is chosen, so the early returns below leave
    // none pending.
    CancelledNotification(kUnPaintNotificationId);
    const std::optional<PushInfoVo> entry = GetUnPaintCompletePushInfo();
    if (!entry) return;
    payload["type"] = entry->type;
    payload["index"] = entry->index;
    const auto title = TextOf(entry->title);
    const auto content = TextOf(entry->content);
    if (!title || !content) return;
    ScheduleLocalNotification(kUnPaintNotificationId, *title, *content, GetUnPaintCompleteTime(), 0,
                              engine::io::DumpJson(payload));
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // Counted only after scheduling, so the early returns above use up none of the day's
    // allowance.
    prefs.SetUnPaintPushTimes(prefs.unPaintPushTimes() + 1);
}
