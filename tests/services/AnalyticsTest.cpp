// The analytics reporter's rows and milestones and the analytics service link, against the
// attribution and analytics stand-ins and a real preference store, on a fixed UTC clock.

#include "BridgeFixture.h"

#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/TrackingManager.h"
#include "services/analytics/TrackingSources.h"
#include "services/bridges/ConsentRecord.h"
#include "services/bridges/ZolvaGDPRUtils.h"

#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"

#include "engine/core/Log.h"
#include "platform/analytics/Analytics.h"
#include "platform/attribution/Attribution.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Clock steps are in seconds, the unit SetNow takes. The first login is at noon, so kFirstLogin +
// kDay is noon of the next day.
constexpr std::int64_t kDay = 86400;
// 2026-03-02 12:00:00 UTC.
constexpr std::int64_t kFirstLogin = 1772452800;

// The reporter is not made in SetUp, because what it does depends on the preferences it finds when
// it is made: a test calls Agree and NotFirstRun first, as it needs them, then Reporter. Results
// are read back from three places: the captured log for report rows, attribution.jsonl for
// milestones and analytics.jsonl for the analytics service.
class AnalyticsTest : public servicestest::BridgeTest {
protected:
    // The base SetUp has to run first: it resets the process state, points the persistent folder
    // at the test's own folder and opens the store behind prefs, which is null until then.
    void SetUp() override {
        BridgeTest::SetUp();
        auto& settings = engine::Settings::Instance();
        settings.Set("analytics.latencyMs", 0);
        settings.Set("remoteConfig.latencyMs", 0);
        m_remoteFile = platform::DataFolder() / "remote.json";
        settings.Set("remoteConfig.file", m_remoteFile.string());
        WriteRemote("{}");
        auto& record = services.Create<InMemoryPlayerRecord>(*prefs);
        auto& prefSources = services.Create<InMemoryPlayerPrefSources>();
        helper = &services.Create<PlayerPrefHelper>(*prefs, record, prefSources);
        services.Provide<TrackingSources>(sources);
        services.Provide<RemoteTuningTargets>(tuning);
        // Replaces the base fixture's fixed time before a reporter exists, so a first run made
        // without moving the clock records kFirstLogin as its first login.
        SetNow(kFirstLogin);
    }

    // BridgeTest's process reset puts the analytics, remote configuration and attribution
    // stand-ins back around each test.

    static void SetNow(std::int64_t seconds) { engine::WallClock::SetFixedUtcMilliseconds(seconds * 1000); }

    // The stream is a temporary, so the file is closed and its text flushed at the end of this
    // statement, before a fetch can read it. Opening truncates, so a second call replaces the
    // configuration instead of adding to it.
    void WriteRemote(const std::string& json) { std::ofstream(m_remoteFile) << json; }

    // Writes the agreement straight into the preferences. ConsentRecord::StoreAgreement would also
    // start attribution for a reporter that is already waiting, which is tested separately. Call
    // this before Reporter.
    void Agree() {
        prefs->SetInt(ConstantUtils::IsAgreeGDPR, 1);
        ASSERT_TRUE(prefs->Save());
    }
    // Marks an earlier run. Without this key the reporter treats the run as the first one: it then
    // writes a first-start row when made and sends no retention events.
    void NotFirstRun() { prefs->SetInt(TrackingManager::hasPlayKey, 1); }

    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns a reference.
    TrackingManager& Reporter() {
        TrackingManager* reporter = TrackingManager::Create();
        EXPECT_NE(reporter, nullptr);
        return *reporter;
    }

    // The next run: the reporter made again over the same preferences.
    TrackingManager& NextRun() {
        // The old reporter has to be gone before Create runs, hence DestroyImmediate and no
        // deferred destroy. References from earlier Reporter or NextRun calls dangle from here on.
        if (TrackingManager* old = TrackingManager::Instance()) world->DestroyImmediate(*old->GetObject());
        return Reporter();
    }

    // Frames (with the stand-ins' answers) until done holds; false after 50.
    template <typename Done>
    bool PumpUntil(Done done) {
        // The check comes after the tick and the jobs, so even a condition that already holds
        // costs one frame, and work a job leaves for the next tick is seen one pass later. The
        // limit turns an answer that never comes into a failed ASSERT_TRUE at the caller instead
        // of a hang.
        for (int frame = 0; frame < 50; ++frame) {
            world->Tick();
            platform::RunDueStandInJobs();
            if (done()) return true;
        }
        return false;
    }

    // The report rows written to the log: "table parameters".
    [[nodiscard]] std::vector<std::string> Rows(std::string_view table) const {
        // The prefix runs past the table name up to the parameters, so a table whose name only
        // begins like this one is not matched. For "corvanta_pop", the line "KVReport Data
        // tableName:corvanta_pop parameters: uptime=1" yields "uptime=1".
        std::vector<std::string> rows;
        const std::string prefix = "KVReport Data tableName:" + std::string(table) + " parameters: ";
        for (const auto& line : log.Lines())
            if (line.text.starts_with(prefix)) rows.push_back(line.text.substr(prefix.size()));
        return rows;
    }

    // Names come in file order. The file is read anew on each call and nothing in these tests
    // empties it midway, so expectations are cumulative. Lines without an event name are skipped,
    // and the empty default prefix keeps every named event.
    [[nodiscard]] static std::vector<std::string> AttributionEvents(std::string_view prefix = {}) {
        std::vector<std::string> names;
        for (const auto& line : platform::ReadJsonLines(platform::LogFolder() / "attribution.jsonl")) {
            const std::string name = line.value("event", "");
            if (!name.empty() && name.starts_with(prefix)) names.push_back(name);
        }
        return names;
    }

    [[nodiscard]] static std::vector<nlohmann::json> AnalyticsLines() {
        return platform::ReadJsonLines(platform::LogFolder() / "analytics.jsonl");
    }
    // The same file holds user property lines that have no event. The contains check has to come
    // first, because operator[] on a const json object is undefined for an absent key.
    [[nodiscard]] static std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> names;
        for (const auto& line : AnalyticsLines())
            if (line.contains("event")) names.push_back(line["event"].get<std::string>());
        return names;
    }

    // Captures from the fixture's construction on, so rows written while the reporter is being
    // made are in it too. Tests call Clear where earlier rows would get in the way.
    engine::ScopedLogCapture log;
    // Borrowed from services, which owns it: valid from SetUp until TearDown clears services.
    PlayerPrefHelper* helper = nullptr;
    // Handed to services by reference, so a test can change a field after the reporter is made and
    // the next report uses the new value. TearDown clears services before this member is
    // destroyed.
    InMemoryTrackingSources sources;
    InMemoryRemoteTuning tuning;

private:
    std::filesystem::path m_remoteFile;
};

// ---- Report rows ----

TEST_F(AnalyticsTest, RowTextsKeepTheirKeyOrderAndEscapeTexts) {
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    // The uptime value is the clock's time in seconds since the epoch, not the time since the
    // start, so this setting gives uptime=86400 in the rows below.
    SetNow(86400);
    struct Case {
        std::function<void()> report;
        std::string table;
        std::string text;
    };
    // The strings are compared whole, so key order and spelling count, "scence" and
    // "setp_progress" included. An absent level leaves an empty "level_id=" and does not remove
    // the key. Texts are percent-escaped: "7&level_id=9" becomes "7%26level_id%3D9" and so cannot
    // be read as a second pair. ReportPagesShow writes its last argument under both source and
    // source14.
    const std::vector<Case> cases{
        {[&] { reporter.ReportPowerup(1, 0, BI_POWERUP_SCENE::SingleTips_Ad); }, "corvanta_powerup",
         "uptime=86400&version=1&powerup_hint_get=1&powerup_hint_use=0&scene=1"},
        {[&] { reporter.ReportNumberPop(BI_POP_ACTION::Show, std::nullopt, BI_POP_SCENE::Complete); },
         "corvanta_pop", "uptime=86400&action=0&level_id=&version=1&scene=2"},
        {[&] { reporter.ReportBanner(2, "7&level_id=9"); }, "corvanta_banner",
         "uptime=86400&action=2&version=1&scence=7%26level_id%3D9"},
        {[&] {
             reporter.ReportPagesShow(BI_PAGESHOW_ACTION::Press, "12", BI_PAGESHOW_SCENE::ThmeUI, "a%b\nc");
         },
         "corvanta_pageshow",
         "uptime=86400&action=2&theme_id=12&version=1&scene=2&source=a%25b%0Ac&source14=a%25b%0Ac"},
        {[&] { reporter.ReportPageOperation("", -1, 3, 1); }, "corvanta_operation",
         "uptime=86400&version=1&level_id=&count_progress=-1&setp_progress=3&source=0&action=1"},
        {[&] { reporter.ReportLottery("c1", 2, 40, 3); }, "corvanta_lottery",
         "uptime=86400&version=1&level_id=c1&lottery_number=2&lottery_day=40&action=3"},
        {[&] { reporter.ReportAchievementMedal(130, 1, 1, 2); }, "corvanta_medal",
         "uptime=86400&version=1&medal_id=130&medal_type=1&medal_max=1&action=2"},
    };
    for (const Case& c : cases) {
        // Clearing before each case lets ElementsAre demand exactly one row from this one call.
        log.Clear();
        c.report();
        EXPECT_THAT(Rows(c.table), ElementsAre(c.text)) << c.table;
    }
}

// Pins which numbers come from the caller and which from the sources. In the token row token_count
// is the argument 35, not the sourced 40, while pictures_count is the sourced 12. In the resource
// row it is the reverse: pictures_count is the argument 9 and token_count the sourced 40.
TEST_F(AnalyticsTest, TokenAndResourceRowsReadTheirSourcesAndTheLogNeverShowsThePlayerId) {
    NotFirstRun();
    sources.playerId = "player-4711";
    sources.completedCount = 12;
    sources.gameFruitions = 3;
    sources.lastStageFruitions = 1;
    sources.themeFruitions = 2;
    sources.token = 40;
    TrackingManager& reporter = Reporter();
    SetNow(100);
    reporter.ReportToken(BI_Token_Type::ColorToken, BI_Token_Scene::GameStore, BI_Token_Action::Use, "item9",
                         5, 35);
    reporter.ReportResource(4, 9);
    const std::string masked = platform::MaskId("player-4711");
    EXPECT_THAT(
        Rows("corvanta_token"),
        ElementsAre("uptime=100&version=1&token_type=1&scene=6&scene_var=item9&action=2&token_change=5&"
                    "token_count=35&pictures_count=12&setuser_id=" +
                    masked));
    EXPECT_THAT(
        Rows("corvanta_resource"),
        ElementsAre("uptime=100&version=1&powerup_hint=4&pictures_count=9&medal_count=3&medal_max_count=1&"
                    "theme_medal_count=2&token_count=40&bomb_count=3"));
    // Looks at every captured line and not just the two rows, so an id written by some other log
    // call fails the test as well.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("player-4711"), std::string::npos) << line.text;
}

// Making the reporter in a first run already writes the action=1 row with time1=0; no call here
// asks for it. time1 counts seconds since the first login, so the next row has 75. The second
// report of type 3 is dropped although its level differs, and type 9 gives no row.
TEST_F(AnalyticsTest, FunnelRowsOnlyInTheFirstRunEachTypeOnce) {
    TrackingManager& first = Reporter();
    EXPECT_TRUE(first.IsFirstLaunch());
    SetNow(kFirstLogin + 75);
    first.ReportFirstStart(3, "pic1");
    first.ReportFirstStart(3, "pic2");
    first.ReportFirstStart(9, "other");
    EXPECT_THAT(
        Rows("corvanta_first_start"),
        ElementsAre(fmt::format("uptime={}&action=1&level_id=0&version=1&time1=0", kFirstLogin),
                    fmt::format("uptime={}&action=3&level_id=pic1&version=1&time1=75", kFirstLogin + 75)));
    // A 64-bit time, kept whole.
    EXPECT_EQ(prefs->GetString(TrackingManager::FirstLoginTSKey), std::to_string(kFirstLogin));

    // Drops the first run's rows, so that the empty result below speaks for the second run alone.
    log.Clear();
    TrackingManager& second = NextRun();
    EXPECT_FALSE(second.IsFirstLaunch());
    for (int type = 1; type <= 5; ++type) second.ReportFirstStart(type, "0");
    EXPECT_THAT(Rows("corvanta_first_start"), IsEmpty());
}

TEST_F(AnalyticsTest, LevelRowsTimeTheVisitSinceItsEnterRow) {
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    // Static state that the ENTER row picks up, so it is set before the report. Theme comes out as
    // entry_mode=101, while the EXIT and LIKE rows carry -1.
    ConstantUtils::enterType = static_cast<int>(BI_ENTER_PAGETYPE::Theme);
    reporter.ReportEnterLevel(BI_ENTER_LEVEL::ENTER, 300, 10, "5_p", 2);
    // EXIT gives time1=120, the seconds since the ENTER row. LIKE is reported at the same clock
    // time but gives 0, so the visit's length appears only once.
    SetNow(kFirstLogin + 120);
    reporter.ReportEnterLevel(BI_ENTER_LEVEL::EXIT, 300, 40, "5_p", 2);
    reporter.ReportEnterLevel(BI_ENTER_LEVEL::LIKE, 300, 40, "5_p", 2);
    const auto rows = Rows("corvanta_level");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THAT(rows[0],
                testing::EndsWith("pic_step=300&pic_current_step=10&entry_mode=101&time1=0&pic_type=2"));
    EXPECT_THAT(rows[1], testing::EndsWith("entry_mode=-1&time1=120&pic_type=2"));
    EXPECT_THAT(rows[2], testing::EndsWith("entry_mode=-1&time1=0&pic_type=2"));
}

// Five calls give three rows. A category is compared with the one reported last, not with all
// earlier ones, so Animal counts again after Food. An immediate repeat and an unset category write
// nothing.
TEST_F(AnalyticsTest, ScrollBottomReportsOnlyAChangeOfCategory) {
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    sources.currentCategory = "Animal";
    reporter.ReportPagesShowScrollBottom();
    reporter.ReportPagesShowScrollBottom();
    sources.currentCategory = "Food";
    reporter.ReportPagesShowScrollBottom();
    sources.currentCategory = "Animal";
    reporter.ReportPagesShowScrollBottom();
    sources.currentCategory.reset();
    reporter.ReportPagesShowScrollBottom();
    const auto rows = Rows("corvanta_pageshow");
    // A fatal check, since the indexing below would run past the end if a row were absent.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THAT(rows[0], testing::HasSubstr("scene=18&source=Animal&source14=Animal"));
    EXPECT_THAT(rows[1], testing::HasSubstr("source=Food"));
    EXPECT_THAT(rows[2], testing::HasSubstr("source=Animal"));
    EXPECT_TRUE(prefs->HasKey("Animal_sroller_bottom"));
}

// ---- Attribution and milestones ----

TEST_F(AnalyticsTest, RetentionWindowsOnTheUtcClock) {
    Agree();
    NotFirstRun();
    // The value 1772452800 still fits below the 32-bit limit of 2147483647. The reporter accepts
    // the first login as an integer here, although a first run stores it as text.
    prefs->SetInt(TrackingManager::FirstLoginTSKey, static_cast<std::int32_t>(kFirstLogin));
    TrackingManager& reporter = Reporter();

    // Noon plus 23 hours is 11:00 on the next date. The change of date is enough for af_d2active,
    // but fewer than 86400 seconds have passed, so af_d2actnew must still be absent.
    SetNow(kFirstLogin + 23 * 3600);  // the next day, 23 hours later: no window yet
    reporter.TryReportAFActiveEvent();
    EXPECT_THAT(AttributionEvents("af_d"), ElementsAre("af_d2active"));

    // 90000 seconds are 25 hours, inside the second 24-hour window, so af_d2actnew goes out. The
    // second call shows that it is not repeated.
    SetNow(kFirstLogin + 90000);
    reporter.TryReportAFActiveEvent();
    reporter.TryReportAFActiveEvent();
    EXPECT_THAT(AttributionEvents("af_d"), ElementsAre("af_d2active", "af_d2actnew"));

    SetNow(kFirstLogin + 2 * kDay + 60);
    reporter.TryReportAFActiveEvent();
    EXPECT_THAT(AttributionEvents("af_d"), ElementsAre("af_d2active", "af_d2actnew", "af_d3actnew"));
}

TEST_F(AnalyticsTest, ASkippedFirstWindowBlocksTheLaterOnesAndTheFirstRunSendsNone) {
    Agree();
    prefs->SetInt(TrackingManager::FirstLoginTSKey, static_cast<std::int32_t>(kFirstLogin));
    TrackingManager& firstRun = Reporter();
    // At 25 hours a later run would send af_d2actnew; a first run sends nothing even though the
    // agreement is stored.
    SetNow(kFirstLogin + 90000);
    firstRun.TryReportAFActiveEvent();
    EXPECT_THAT(AttributionEvents("af_d"), IsEmpty());

    NotFirstRun();
    TrackingManager& reporter = NextRun();
    // The times lie one minute into the third, fourth and fifth 24-hour windows. Because
    // af_d2actnew was never sent in the second, the later window events stay blocked, and only the
    // date-based af_d2active goes out, once.
    for (std::int64_t t : {2 * kDay + 60, 3 * kDay + 60, 4 * kDay + 60}) {
        SetNow(kFirstLogin + t);
        reporter.TryReportAFActiveEvent();
    }
    EXPECT_THAT(AttributionEvents("af_d"), ElementsAre("af_d2active"));
}

TEST_F(AnalyticsTest, CompletionMilestonesSendEachTargetOnce) {
    Agree();
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    // Thirty completions pass nine targets: 5, 10, each number from 15 to 20, and 30. The count of
    // 25 is not a target.
    for (int i = 0; i < 30; ++i) reporter.TrackCompleteEvent();
    EXPECT_THAT(AttributionEvents("af_complete_"),
                ElementsAre("af_complete_5_img", "af_complete_10_img", "af_complete_15_img",
                            "af_complete_16_img", "af_complete_17_img", "af_complete_18_img",
                            "af_complete_19_img", "af_complete_20_img", "af_complete_30_img"));
    // The counter set back (another device's count) does not send a target again.
    prefs->SetInt(PlayerPrefHelper::kCompleteTimeKey, 14);
    // Counting on from 14 passes 15 to 20 a second time. The total stays at 9, so what was sent is
    // remembered apart from the counter.
    for (int i = 0; i < 6; ++i) reporter.TrackCompleteEvent();
    EXPECT_EQ(AttributionEvents("af_complete_").size(), 9u);
    for (const auto& line : platform::ReadJsonLines(platform::LogFolder() / "attribution.jsonl"))
        if (line.contains("event")) {
            // The clock has not moved in this test, so each event carries the first login in
            // seconds, written as text.
            EXPECT_EQ(line["values"]["timestamp"], std::to_string(kFirstLogin));
        }
}

TEST_F(AnalyticsTest, CategoryMilestonesPerTagAtTheFifthCompletion) {
    Agree();
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    // Each tag in the list is counted by itself. The sixth round shows that the event belongs to
    // the fifth completion and not to those after it.
    for (int i = 0; i < 6; ++i) reporter.TrackingCompletedEventsNew("4,7");
    // The "x" is passed over without losing the tag beside it: the texture count reaches 5. That
    // category sends no milestone, so the list below still holds two events.
    for (int i = 0; i < 5; ++i) reporter.TrackingCompletedEventsNew("13,x");
    EXPECT_THAT(AttributionEvents("af_complete_"),
                ElementsAre("af_complete_animal_5_img", "af_complete_blossom_5_img"));
    EXPECT_EQ(helper->CurCompletedCountCategory("texture"), 5);
}

TEST_F(AnalyticsTest, TimeWindowMilestoneWithinItsLimits) {
    Agree();
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    helper->SetFirstLoginServerTime(std::to_string(kFirstLogin * 1000));
    // The event names the end of the running period: 35 / 12 gives 2 whole periods, and (2 + 1) *
    // 12 = 36, hence af_time36. Both times are in milliseconds.
    sources.serverNowMilliseconds = (kFirstLogin + 35 * 3600) * 1000;  // two whole 12-hour periods
    sources.completedHistoryCount = 3;
    reporter.TrackCompletedPicturesEvent();
    // 96 hours are 8 whole periods, and (8 + 1) * 12 = 108 lies beyond the limit, so the same
    // three pictures send nothing.
    sources.serverNowMilliseconds = (kFirstLogin + 8 * 12 * 3600) * 1000;  // h = 108
    reporter.TrackCompletedPicturesEvent();
    // One hour in, the time is within its limit again; 31 pictures are too many, so the count
    // alone holds the event back.
    sources.serverNowMilliseconds = (kFirstLogin + 3600) * 1000;
    sources.completedHistoryCount = 31;
    reporter.TrackCompletedPicturesEvent();
    EXPECT_THAT(AttributionEvents("af_time"), ElementsAre("af_time36_complete3"));
}

TEST_F(AnalyticsTest, VideoDaysKeepTheirOwnDayRecord) {
    Agree();
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    // Two calls on the first day and one on each of the next two. The stored count ends at 3, so
    // the repeat on the same day is not counted. The number in the event name does not follow that
    // count: d1 appears twice and the last event is d2.
    reporter.TrackWatchVideoDays();
    reporter.TrackWatchVideoDays();
    SetNow(kFirstLogin + kDay);
    reporter.TrackWatchVideoDays();
    SetNow(kFirstLogin + 2 * kDay);
    reporter.TrackWatchVideoDays();
    EXPECT_THAT(AttributionEvents("af_video"), ElementsAre("af_video_d1", "af_video_d1", "af_video_d2"));
    EXPECT_EQ(helper->watchVideoDays(), 3);
}

TEST_F(AnalyticsTest, RevenueSendsTheValueAndClearsIt) {
    Agree();
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    helper->SetUserValueCountA(2.0f);
    // 2.0f is written as "2" in both the event name and the value. The values are compared whole,
    // so an added key such as the milestones' timestamp would fail. Sending also resets the sum to
    // 0, which keeps the same revenue from going out twice.
    reporter.TrackADRevenueA();
    const auto lines = platform::ReadJsonLines(platform::LogFolder() / "attribution.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"], "af_ads_value1f2");
    EXPECT_EQ(lines.back()["values"], nlohmann::json({{"af_revenue", "2"}}));
    EXPECT_EQ(helper->userValueCountA(), 0.0f);
}

TEST_F(AnalyticsTest, AttributionWaitsForTheAgreementAndARefusalDropsWhatWaited) {
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    EXPECT_FALSE(platform::Attribution::Instance().IsStarted());
    // Made before the agreement, so it has to wait. The afPushInfo seen after StoreAgreement is
    // this call, sent late.
    reporter.PushTrackingManager("3");
    EXPECT_THAT(AttributionEvents(), IsEmpty());
    ConsentRecord::StoreAgreement();
    EXPECT_TRUE(platform::Attribution::Instance().IsStarted());
    EXPECT_THAT(AttributionEvents(), ElementsAre("afPushInfo"));

    prefs->DeleteKey(ConstantUtils::IsAgreeGDPR);
    platform::Attribution::Instance().Reset();
    TrackingManager& refused = NextRun();
    refused.PushTrackingManager("4");
    // The refusal discards the waiting "4" and also holds for later calls: "5" is not sent either.
    ZolvaGDPRUtils::onGDPRAgreeEvent.Raise(false);
    refused.PushTrackingManager("5");
    EXPECT_FALSE(platform::Attribution::Instance().IsStarted());
    EXPECT_THAT(AttributionEvents(), ElementsAre("afPushInfo"));
}

// ---- Analytics service and remote configuration ----

TEST_F(AnalyticsTest, EventsBeforeReadinessAreSentOnceAtReadiness) {
    // Calls made before the service exists are held and merged. A repeated event is kept once, the
    // first message wins for a repeated error code, and the last value wins for the user property,
    // hence completed_20.
    AnalyticsServiceManager::LogEventStatic("FB_LoginNormal");
    AnalyticsServiceManager::LogEventStatic("FB_LoginNormal");
    AnalyticsServiceManager::ReportGameErrorEvent(GameErrorCode::THEME_DATA_ERROR, "first");
    AnalyticsServiceManager::ReportGameErrorEvent(GameErrorCode::THEME_DATA_ERROR, "second");
    AnalyticsServiceManager::SetCompletedUserPropertyTimes(15);
    AnalyticsServiceManager::SetCompletedUserPropertyTimes(20);
    AnalyticsServiceManager::Initialize(true);
    // Initialize does not make the service ready by itself, so this call still merges with the
    // waiting one. The same event after PumpUntil goes straight out and is the second
    // FB_LoginNormal in the list.
    AnalyticsServiceManager::LogEventStatic("FB_LoginNormal");
    ASSERT_TRUE(PumpUntil([] { return AnalyticsServiceManager::isServiceInit(); }));
    AnalyticsServiceManager::LogEventStatic("FB_LoginNormal");

    EXPECT_THAT(AnalyticsEvents(),
                ElementsAre("FB_OpenApp", "FB_LoginNormal", "game_error", "FB_LoginNormal"));
    std::vector<nlohmann::json> properties;
    for (const auto& line : AnalyticsLines()) {
        if (line.value("event", "") == "game_error") {
            EXPECT_EQ(line["parameters"],
                      nlohmann::json({{"code", "THEME_DATA_ERROR"}, {"message", "first"}}));
        }
        if (line.contains("userProperty")) properties.push_back(line);
    }
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0]["value"], "completed_20");
}

TEST_F(AnalyticsTest, ARefusalCollectsNothingAndSendsNothingThatWaited) {
    // The three events cover the time before Initialize, before readiness and after it. Readiness
    // is reached under a refusal too, so isServiceInit says nothing about consent.
    AnalyticsServiceManager::LogEventStatic("FB_LoginNormal");
    AnalyticsServiceManager::Initialize(false);
    AnalyticsServiceManager::LogEventStatic("FB_LoginTimeOut");
    ASSERT_TRUE(PumpUntil([] { return AnalyticsServiceManager::isServiceInit(); }));
    AnalyticsServiceManager::Instance()->LogEvent("gg_usehint_5");
    EXPECT_FALSE(platform::Analytics::Instance().IsCollectionEnabled());
    EXPECT_THAT(AnalyticsEvents(), IsEmpty());
}

TEST_F(AnalyticsTest, ABadRemoteValueIsSkippedAndTheLaterKeysStillApply) {
    // Numbers are taken as JSON numbers or as text, so "7" and 3 both apply. "abc" leaves the
    // limit at its default 10 and "x" leaves the gift unset, while the keys after them still
    // apply. "2" does not open the offerwall. The keys are looked up exactly as spelled here.
    WriteRemote(R"({"double_tip_time": "7", "double_tipui_showtime": 3, "double_tips_limit": "abc",
                    "isShowFeatured": "0", "ABD_TimeOut": "2.5", "is_open_offerwall": "2",
                    "new_page_is_show": 1, "rookieFirstGift": "x", "rookieCompletedLine": 4,
                    "new_palyer": "48", "new_player_Interstitial_ad_time": 12,
                    "new_player_Interstitial_ad_count": "5"})");
    AnalyticsServiceManager::Initialize(true);
    // Waits for the configuration and not for isServiceInit, because the service can be ready
    // while no configuration has been applied.
    ASSERT_TRUE(PumpUntil([] {
        const auto* analytics = AnalyticsServiceManager::Instance();
        return analytics && analytics->IsConfigApplied();
    }));
    EXPECT_EQ(ConstantUtils::doubleTipTime, 7);
    EXPECT_EQ(ConstantUtils::doubleTipUIShowTime, 3);
    EXPECT_EQ(ConstantUtils::doubleTipsLimit, 10);
    EXPECT_EQ(ConstantUtils::isShowFeatured, 0);
    EXPECT_EQ(helper->LoginTimeOut(), 3);  // the built-in default
    EXPECT_EQ(tuning.downloadTimeOut, 2.5);
    EXPECT_FALSE(ConstantUtils::isOpenOfferwall);
    EXPECT_TRUE(ConstantUtils::isShowNewPageFireBase);
    EXPECT_EQ(tuning.rookieCompletedLine, 4);
    EXPECT_EQ(tuning.rookieFirstGift, std::nullopt);
    // The new player's hours and the interstitial protection (24, 24 and 3 until fetched).
    EXPECT_EQ(ConstantUtils::newPlayer, 48);
    EXPECT_EQ(ConstantUtils::newPlayerProtectTimeHours, 12);
    EXPECT_EQ(ConstantUtils::newPlayerProtectNum, 5);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "double_tips_limit"));
}

TEST_F(AnalyticsTest, TheFifthRewardedVideoSendsOnlyTheCountEvent) {
    AnalyticsServiceManager::Initialize(true);
    ASSERT_TRUE(PumpUntil([] { return AnalyticsServiceManager::isServiceInit(); }));
    AnalyticsServiceManager& analytics = *AnalyticsServiceManager::Instance();
    analytics.ReportRewardVideoShownEvent();
    // Puts the counter one short of five. The line count is taken after the first showing, so the
    // size check below covers the fifth alone: one reward_video_shown line with showCount 5 and no
    // numbered event beside it.
    helper->SetRewardVideoPlayTimes(4);
    const std::size_t before = AnalyticsLines().size();
    analytics.ReportRewardVideoShownEvent();
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back()["event"], "reward_video_shown");
    EXPECT_EQ(lines.back()["parameters"], nlohmann::json({{"showCount", 5}}));
    EXPECT_THAT(AnalyticsEvents(), testing::Contains("reward_video_1"));
    EXPECT_EQ(helper->RewardVideoPlayTimes(), 5);
}

}  // namespace

namespace {

TEST_F(AnalyticsTest, AFailedDependencyCheckKeepsEverythingWaitingAndAFailedFetchAppliesNothing) {
    engine::Settings::Instance().Set("analytics.dependencies", "missing");
    AnalyticsServiceManager::LogEventStatic("FB_LoginNormal");
    AnalyticsServiceManager::Initialize(true);
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("Could not resolve all analytics dependencies"); }));
    EXPECT_FALSE(AnalyticsServiceManager::isServiceInit());
    EXPECT_THAT(AnalyticsEvents(), IsEmpty());

    // The failed component has to go so that Initialize builds a new one and checks the
    // dependencies again. The waiting event outlives it: FB_LoginNormal is sent by the second
    // component.
    world->DestroyImmediate(*AnalyticsServiceManager::Instance()->GetObject());
    engine::Settings::Instance().Set("analytics.dependencies", "available");
    engine::Settings::Instance().Set("remoteConfig.fetch", "throttled");
    WriteRemote(R"({"double_tip_time": "7"})");
    AnalyticsServiceManager::Initialize(true);
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("Fetch throttled until"); }));
    // Extra ticks give a wrongly applied configuration time to show. The file says 7, so the
    // default of 10 proves that nothing was taken from it.
    for (int frame = 0; frame < 3; ++frame) world->Tick();
    EXPECT_FALSE(AnalyticsServiceManager::Instance()->IsConfigApplied());
    EXPECT_EQ(ConstantUtils::doubleTipTime, 10);
    EXPECT_THAT(AnalyticsEvents(), ElementsAre("FB_OpenApp", "FB_LoginNormal"));
}

}  // namespace

namespace {

TEST_F(AnalyticsTest, CountMilestonesFireAtTheirTargetsOnly) {
    Agree();
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    struct Case {
        void (TrackingManager::*track)();
        int times;
        std::string prefix;
        std::vector<std::string> sent;
    };
    // The call counts run past the last expected target, so a send at a wrong count would show.
    // Twelve videos hit 4, 5 and 10, seven hints hit 5, and thirty large pictures end at 25 with
    // no event at 30.
    const std::vector<Case> cases{
        {&TrackingManager::TrackEventWatchVideoVoluntary,
         12,
         "af_watchvideo_",
         {"af_watchvideo_4", "af_watchvideo_5", "af_watchvideo_10"}},
        {&TrackingManager::TrackEventUsedTips, 7, "af_usehint_", {"af_usehint_5"}},
        {&TrackingManager::TrackCompleteEventWhenBlockNumberLarge,
         30,
         "af_complete600_",
         {"af_complete600_5_img", "af_complete600_6_img", "af_complete600_7_img", "af_complete600_8_img",
          "af_complete600_9_img", "af_complete600_10_img", "af_complete600_15_img", "af_complete600_20_img",
          "af_complete600_25_img"}},
    };
    for (const Case& c : cases) {
        // The parentheses are needed because a call binds tighter than the .* operator.
        for (int i = 0; i < c.times; ++i) (reporter.*c.track)();
        EXPECT_EQ(AttributionEvents(c.prefix), c.sent) << c.prefix;
    }
}

TEST_F(AnalyticsTest, CompletionsTodayCountCalendarDaysSinceTheFirstLoginForNewPlayersOnly) {
    Agree();
    NotFirstRun();
    TrackingManager& reporter = Reporter();
    const std::int64_t lateEvening = kFirstLogin + 11 * 3600 + 1800;  // 23:30 on the first day
    helper->SetFirstLoginServerTime(std::to_string(lateEvening * 1000));
    // The day is taken from the server time in sources; the fixed clock stays at noon of the first
    // day. Only an hour has passed since the first login, but midnight lies between, so the event
    // says date1.
    sources.serverNowMilliseconds = (lateEvening + 3600) * 1000;  // 00:30 the next day
    // State 1 is not a new player. The call neither sends nor counts: after the switch to state 2
    // the first event is complete1.
    helper->SetPlayerReportState(1);
    reporter.TrackCompletedTodayEvent();
    EXPECT_THAT(AttributionEvents("af_date"), IsEmpty());
    helper->SetPlayerReportState(2);
    reporter.TrackCompletedTodayEvent();
    reporter.TrackCompletedTodayEvent();
    EXPECT_THAT(AttributionEvents("af_date"), ElementsAre("af_date1_complete1", "af_date1_complete2"));
}

}  // namespace
