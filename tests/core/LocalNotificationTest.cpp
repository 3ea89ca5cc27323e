/*
 * Checks when reminders are scheduled, what they carry and when they are held back, all against a
 * fixed local clock. The fixture sets the Shanghai zone, the production environment and five push
 * entries; a test then sets the time, calls CommonUtil and looks the result up by notification id
 * in the platform's scheduled list. Id 1 is the repeating evening reminder from InitLocalPush, id
 * 2 the unfinished-picture reminder that Pause asks for. The environment outlives a test, so
 * TearDown puts production back.
 */
#include "CoreFilesFixture.h"

#include "core/CommonUtil.h"
#include "core/FileHelper.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/io/Io.h"
#include "platform/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

class LocalNotificationTest : public coretest::CoreFilesTest {
protected:
    // The base fixture goes first because the entries are put into its services. In an entry the
    // first text is the index, the second the title's text id, the fourth the content's text id
    // and the last the type: entries 1 and 2 have type 1 and feed the daily reminder, 3 to 5 have
    // type 2 and feed the unfinished-picture one.
    void SetUp() override {
        CoreFilesTest::SetUp();
        ASSERT_TRUE(engine::WallClock::SetTimeZone("Asia/Shanghai"));
        GameConfig::Environment = ServerEnvironment::Production;
        services.pushConfig = {{"1", "101", "", "201", "1"},
                               {"2", "102", "", "202", "1"},
                               {"3", "103", "", "203", "2"},
                               {"4", "104", "", "204", "2"},
                               {"5", "105", "", "205", "2"}};
    }
    void TearDown() override {
        GameConfig::Environment = ServerEnvironment::Production;
        CoreFilesTest::TearDown();
    }

    // The fields are local time in the zone chosen by SetUp, so the zone has to be set before this
    // runs.
    static void SetLocalNow(int year, int month, int day, int hour, int minute, int second = 0) {
        engine::LocalDateTime at;
        at.year = year;
        at.month = month;
        at.day = day;
        at.hour = hour;
        at.minute = minute;
        at.second = second;
        engine::WallClock::SetFixedUtcMilliseconds(engine::WallClock::FromLocal(at));
    }

    // Returns nullopt when no notification has the id, which is how the tests tell that one was
    // cancelled or never scheduled.
    [[nodiscard]] static std::optional<platform::ScheduledNotification> Scheduled(int id) {
        for (auto& notification : platform::ScheduledNotifications())
            if (notification.id == id) return notification;
        return std::nullopt;
    }

    // What the launcher does when the app goes to the background.
    static void Pause() {
        if (CommonUtil::isCanUnPaintedCompletePush()) CommonUtil::ShowUnPaintCompletePush();
    }
};

TEST_F(LocalNotificationTest, DailyReminderAfterEightIsTomorrowEvening) {
    SetLocalNow(2024, 3, 15, 21, 30);
    CommonUtil::InitLocalPush();
    auto daily = Scheduled(1);
    ASSERT_TRUE(daily);
    // At 21:30 the evening window is over, so the reminder has to move to 16 March, at some minute
    // of 19:xx or 20:xx.
    EXPECT_TRUE(daily->showDate.starts_with("2024-03-16/19:") ||
                daily->showDate.starts_with("2024-03-16/20:"))
        << daily->showDate;
    EXPECT_EQ(daily->intervalMilliseconds, 86400000);
    const auto payload = nlohmann::json::parse(daily->payload);
    EXPECT_EQ(payload["type"], "1");
    EXPECT_TRUE(payload["index"] == "1" || payload["index"] == "2");
    EXPECT_FALSE(payload.contains("cardid"));
    // Title and content must come from the same entry: index 2 gives text 102 and text 202.
    EXPECT_EQ(daily->title, "text 10" + payload["index"].get<std::string>());
    EXPECT_EQ(daily->content, "text 20" + payload["index"].get<std::string>());
}

TEST_F(LocalNotificationTest, DailyReminderIsNeverInThePastAndEveryEntryCanBeDrawn) {
    // 19:30 lies inside the 19:00 to 21:00 window, so both outcomes are possible: a draw of 19:10
    // has passed and belongs to the 16th, while 20:10 can stay on the 15th.
    SetLocalNow(2024, 3, 15, 19, 30);
    std::set<std::string> indexes;
    for (int i = 0; i < 60; ++i) {
        CommonUtil::InitLocalPush();
        auto daily = Scheduled(1);
        ASSERT_TRUE(daily);
        EXPECT_GT(daily->fireAtUtcMilliseconds, engine::WallClock::UtcNowMilliseconds()) << daily->showDate;
        EXPECT_TRUE(daily->showDate.starts_with("2024-03-15/") || daily->showDate.starts_with("2024-03-16/"));
        // The date and its slash take 11 characters. What remains is zero-padded HH:MM:SS, so
        // comparing it as text gives the order in time.
        const std::string clock = daily->showDate.substr(11);
        EXPECT_TRUE(clock >= "19:00:00" && clock < "21:00:00") << daily->showDate;
        indexes.insert(nlohmann::json::parse(daily->payload)["index"].get<std::string>());
        engine::WallClock::Advance(1);
    }
    EXPECT_EQ(platform::ScheduledNotifications().size(), 1u);  // rescheduling replaces
    EXPECT_EQ(indexes, (std::set<std::string>{"1", "2"}));     // the last entry too

    std::set<std::string> unPaint;
    for (int i = 0; i < 60; ++i) {
        unPaint.insert(CommonUtil::GetUnPaintCompletePushInfo()->index);
        engine::WallClock::Advance(1);
    }
    EXPECT_EQ(unPaint, (std::set<std::string>{"3", "4", "5"}));
}

TEST_F(LocalNotificationTest, NothingIsScheduledWithoutEntriesOrWithABadTextId) {
    SetLocalNow(2024, 3, 15, 10, 0);
    CommonUtil::InitLocalPush();
    ASSERT_TRUE(Scheduled(1));

    // The only entry left has type 2, so the daily reminder has nothing to draw from.
    services.pushConfig = {{"9", "101", "", "201", "2"}};
    engine::ScopedLogCapture log;
    CommonUtil::InitLocalPush();
    EXPECT_FALSE(Scheduled(1));  // the old one was cancelled
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "no common push info, need to check."));

    // The type is right this time, but "title" is not a numeric text id, and that alone must stop
    // the scheduling.
    services.pushConfig = {{"9", "title", "", "201", "1"}};
    CommonUtil::InitLocalPush();
    EXPECT_FALSE(Scheduled(1));
}

TEST_F(LocalNotificationTest, UnfinishedPictureTimes) {
    // From 06:00:00 up to 19:59:59 the reminder comes three hours later, so 14:20:05 gives
    // 17:20:05. Outside those hours it is 08:10:10 on the next date, even at 02:00, when 08:10 of
    // the same date is still ahead.
    const struct {
        int hour, minute, second;
        const char* expected;
    } cases[] = {
        {14, 20, 5, "2024-03-15/17:20:05"}, {20, 30, 0, "2024-03-16/08:10:10"},
        {2, 0, 0, "2024-03-16/08:10:10"},   {5, 59, 59, "2024-03-16/08:10:10"},
        {6, 0, 0, "2024-03-15/09:00:00"},   {19, 59, 59, "2024-03-15/22:59:59"},
    };
    for (const auto& c : cases) {
        SetLocalNow(2024, 3, 15, c.hour, c.minute, c.second);
        EXPECT_EQ(CommonUtil::GetUnPaintCompleteTime(), c.expected) << c.hour << ":" << c.minute;
    }
    GameConfig::Environment = ServerEnvironment::Beta;
    // Beta uses short delays: 23:58:30 plus five minutes is 00:03:30, and RandomTime adds two
    // minutes to give 00:00:30. The last evening of December also makes the year roll over.
    SetLocalNow(2024, 12, 31, 23, 58, 30);
    EXPECT_EQ(CommonUtil::GetUnPaintCompleteTime(), "2025-01-01/00:03:30");
    EXPECT_EQ(CommonUtil::RandomTime(), "2025-01-01/00:00:30");
}

TEST_F(LocalNotificationTest, UnfinishedPictureReminderCarriesThePictureAndKeepsTheDailyLimit) {
    SetLocalNow(2024, 3, 15, 14, 20, 5);
    services.paintedIds = {"p9", "p1"};
    ASSERT_TRUE(engine::io::WriteText(FileHelper::ColorThumbnailPathForCard("p9"), "thumb of p9"));

    Pause();
    auto reminder = Scheduled(2);
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->showDate, "2024-03-15/17:20:05");
    EXPECT_EQ(reminder->intervalMilliseconds, 0);
    // The ordered parser keeps the keys as written. The plain json type sorts them, which would
    // put cardid first whatever the real order was.
    const auto payload = nlohmann::ordered_json::parse(reminder->payload);
    EXPECT_EQ(payload.begin().key(), "cardid");
    EXPECT_EQ(payload["cardid"], "p9");
    EXPECT_EQ(payload["type"], "2");
    EXPECT_EQ(Text(P() + "/colorPushImg.png"), "thumb of p9");
    EXPECT_EQ(PlayerPrefHelper::GetInstance().unPaintPushTimes(), 1);
    EXPECT_EQ(PlayerPrefHelper::GetInstance().unPaintPushTime(), "2024-03-15");

    Pause();
    EXPECT_EQ(PlayerPrefHelper::GetInstance().unPaintPushTimes(), 2);
    // The reminder from the earlier pauses is wiped from memory and from the store file, so that
    // finding none after the third pause proves nothing new was scheduled.
    platform::ResetSdkStandIn();
    ASSERT_TRUE(engine::io::DeleteFile(platform::NotificationStorePath()));
    Pause();  // the third pause of the day
    EXPECT_FALSE(Scheduled(2));
    EXPECT_EQ(PlayerPrefHelper::GetInstance().unPaintPushTimes(), 2);

    // A new date starts the count again, so this pause is number 1 of the day, not number 3.
    SetLocalNow(2024, 3, 16, 9, 0);
    Pause();
    EXPECT_TRUE(Scheduled(2));
    EXPECT_EQ(PlayerPrefHelper::GetInstance().unPaintPushTimes(), 1);
}

TEST_F(LocalNotificationTest, PauseWithNothingPaintedLeavesReminderAndCounter) {
    SetLocalNow(2024, 3, 15, 14, 0);
    services.paintedIds = {"p1"};  // no thumbnail: still scheduled
    Pause();
    ASSERT_TRUE(Scheduled(2));
    EXPECT_FALSE(engine::io::Exists(P() + "/colorPushImg.png"));
    // With no painted picture the pause must neither cancel the waiting reminder nor use up one of
    // the day's chances.
    services.paintedIds.clear();
    Pause();
    EXPECT_TRUE(Scheduled(2));
    EXPECT_EQ(PlayerPrefHelper::GetInstance().unPaintPushTimes(), 1);

    // A non-production build allows six a day.
    GameConfig::Environment = ServerEnvironment::Alpha;
    services.paintedIds = {"p1"};
    // The counter stands at 1 from the first pause, so five of these eight pauses count and the
    // rest are refused at 6.
    for (int i = 0; i < 8; ++i) Pause();
    EXPECT_EQ(PlayerPrefHelper::GetInstance().unPaintPushTimes(), 6);
}

}  // namespace
