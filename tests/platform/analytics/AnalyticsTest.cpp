/*
 * Checks Analytics and RemoteConfig, whose answers arrive on a worker thread after a latency taken
 * from the settings. Analytics calls are verified through the JSON lines they leave in
 * analytics.jsonl, in call order; remote values go through defaults, fetch and activation, and
 * only activation changes what GetString returns. Tests hand results from the worker to the test
 * thread through a promise and wait on its future with a time limit. Latency here is real time,
 * while time stamps come from the engine's wall clock, which a test can advance.
 */
#include "platform/analytics/Analytics.h"

#include "tests/platform/support/StandInFixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <fstream>
#include <future>

namespace platform {
namespace {

class AnalyticsTest : public testing::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        // One millisecond keeps these tests short, since the latency is waited out in real time.
        engine::Settings::Instance().Set("analytics.latencyMs", 1);
        engine::Settings::Instance().Set("remoteConfig.latencyMs", 1);
    }
    void TearDown() override {
        // Both are shut down before the base fixture is taken apart, so that no continuation is
        // left to run against it.
        analytics.Shutdown();
        remote.Shutdown();
        StandInFixture::TearDown();
    }

    // Fetches and waits for the continuation; returns its outcome and whether it ran off this thread.
    std::pair<FetchOutcome, bool> FetchAndWait() {
        // The continuation refers to this local promise, so the function must not return before
        // the answer came; get() at the end sees to that.
        std::promise<std::pair<FetchOutcome, bool>> done;
        const auto caller = std::this_thread::get_id();
        remote.Fetch(0, [&, caller](FetchOutcome outcome) {
            done.set_value({outcome, std::this_thread::get_id() != caller});
        });
        // Taking the future after Fetch loses nothing: a promise keeps a value that was set before
        // anyone asked for it.
        auto future = done.get_future();
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        return future.get();
    }

    Analytics analytics;
    RemoteConfig remote;
};

TEST_F(AnalyticsTest, DependencyCheckCompletesOnTheStandInsThreadWithTheConfiguredStatus) {
    const std::pair<const char*, DependencyStatus> cases[] = {
        {"available", DependencyStatus::Available},
        {"missing", DependencyStatus::UnavailableMissing},
        {"updateRequired", DependencyStatus::UnavailableUpdateRequired},
    };
    // The setting is changed between calls on the same Analytics object, so the status must be
    // read anew for each check.
    for (const auto& [setting, expected] : cases) {
        engine::Settings::Instance().Set("analytics.dependencies", setting);
        std::promise<std::pair<DependencyStatus, std::thread::id>> done;
        // The callback only passes on what it saw; the comparisons are made on the test thread.
        analytics.CheckDependencies([&](DependencyStatus status) {
            done.set_value({status, std::this_thread::get_id()});
        });
        auto future = done.get_future();
        ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        const auto [status, thread] = future.get();
        EXPECT_EQ(status, expected) << setting;
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(AnalyticsTest, TheReadinessReplayCanLogFromTheWorkerAndNothingRunsAfterShutdown) {
    std::promise<void> replayed;
    analytics.SetCollectionEnabled(true);
    analytics.CheckDependencies([&](DependencyStatus) {
        // These calls go back into analytics from inside its own callback. If it held a lock of
        // its own that they need while calling out, this would hang and the wait below would fail.
        analytics.SetUserProperty("completed_user", "completed_10");
        analytics.LogEvent("FB_OpenApp");
        replayed.set_value();
    });
    ASSERT_EQ(replayed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const auto lines = Recorded("analytics.jsonl");
    // Setting collection, the dependency check, the property and the event leave one line each, so
    // the event is at index 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["event"], "FB_OpenApp");

    // 200 ms leaves ample time for Shutdown to come first, and the 250 ms sleep then passes the
    // moment at which the answer would have been due.
    engine::Settings::Instance().Set("remoteConfig.latencyMs", 200);
    // Atomic because a late callback would write it from the worker while this thread reads it.
    std::atomic<bool> late = false;
    remote.Fetch(0, [&](FetchOutcome) { late = true; });
    remote.Shutdown();  // the game quit before the answer
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_FALSE(late);
}

TEST_F(AnalyticsTest, IdentifiersInEventsAndPropertiesAreRecordedMasked) {
    const std::string gaid = "38400000-8cf0-11bd-b23e-10b96e40000d";
    // Two routes lead to masking: "user_id" and "playerId" by their key, whatever the value, and
    // the id under "ref" by the form of its value. "paid" also ends in "id" but must stay
    // readable.
    analytics.LogEvent("login", {{"user_id", std::string("1234")},
                                 {"playerId", std::int64_t{98765}},
                                 {"ref", gaid},
                                 {"paid", std::string("yes")}});
    analytics.SetUserProperty("userId", "4321");
    analytics.SetUserProperty("segment", gaid);
    const auto lines = Recorded("analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    const nlohmann::json& parameters = lines[0]["parameters"];
    EXPECT_EQ(parameters["user_id"], MaskId("1234"));
    // A number is masked by its decimal text, so 98765 and "98765" give the same mask.
    EXPECT_EQ(parameters["playerId"], MaskId("98765"));
    EXPECT_EQ(parameters["ref"], MaskId(gaid));
    EXPECT_EQ(parameters["paid"], "yes");
    EXPECT_EQ(lines[1]["value"], MaskId("4321"));
    EXPECT_EQ(lines[2]["value"], MaskId(gaid));
    const std::string text = FileText(LogFolder() / "analytics.jsonl");
    // Searching the raw file also catches an id that leaked into a field not checked above.
    for (const std::string& id : {std::string("1234"), std::string("98765"), gaid})
        EXPECT_EQ(text.find(id), std::string::npos) << id;
}

TEST_F(AnalyticsTest, EventsAndPropertiesAreRecordedAndDroppedWhileCollectionIsOff) {
    analytics.LogEvent("FB_OpenApp");
    // The text "{0} broke" must come back unchanged; braces in a message are not placeholders.
    analytics.LogEvent("game_error",
                       {{"code", std::string("THEME_DATA_ERROR")}, {"message", std::string("{0} broke")}});
    // 5000000000 does not fit in 32 bits (the unsigned limit is 4294967295), so a narrowed count
    // would show up here.
    analytics.LogEvent("reward_video_shown", {{"showCount", std::int64_t{5000000000}}});
    analytics.SetUserProperty("completed_user", "completed_20");
    analytics.SetCollectionEnabled(false);
    analytics.LogEvent("gg_d3actnew", {{"k", std::string("v")}});

    const auto lines = Recorded("analytics.jsonl");
    // Four calls, the switch itself and the event after it make six lines. The last is still
    // written, but marked as not collected and without its parameters.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["event"], "FB_OpenApp");
    EXPECT_EQ(lines[1]["parameters"],
              (nlohmann::json{{"code", "THEME_DATA_ERROR"}, {"message", "{0} broke"}}));
    EXPECT_EQ(lines[2]["parameters"]["showCount"], 5000000000LL);
    EXPECT_EQ(lines[3]["value"], "completed_20");
    EXPECT_EQ(lines[5]["collected"], false);
    EXPECT_FALSE(lines[5].contains("parameters"));
}

TEST_F(AnalyticsTest, FetchedValuesBecomeActiveOnlyAfterActivateAndComeBackAsText) {
    const auto file = Root() / "remote.json";
    // One number, one text, one fraction and one boolean, to show that each comes back from
    // GetString as text.
    std::ofstream(file) << R"({"login_timeout": 15, "double_tips_limit": "abc", "ratio": 1.5, "flag": true})";
    engine::Settings::Instance().Set("remoteConfig.file", file.string());
    // "new_palyer" is not in the file, so its default has to survive the activation.
    remote.SetDefaults(
        {{"login_timeout", std::int64_t{10}}, {"new_palyer", std::int64_t{24}}, {"name", std::string("x")}});
    EXPECT_EQ(remote.GetString("login_timeout"), "10");
    EXPECT_EQ(remote.GetString("unknown"), "");

    engine::WallClock::Advance(5000);
    const auto [outcome, offThread] = FetchAndWait();
    EXPECT_EQ(outcome, FetchOutcome::Completed);
    EXPECT_TRUE(offThread);
    const FetchInfo info = remote.Info();
    EXPECT_EQ(info.lastFetchStatus, FetchStatus::Success);
    // The fixture's clock starts at 1'700'000'000'000; the 5000 ms advanced above make up the
    // rest.
    EXPECT_EQ(info.fetchTimeUtcMilliseconds, 1'700'000'005'000);
    EXPECT_EQ(remote.GetString("login_timeout"), "10");  // fetched, not yet active

    EXPECT_TRUE(remote.Activate());
    // Activate reports whether something new took effect; a second call without another fetch has
    // nothing to apply.
    EXPECT_FALSE(remote.Activate());
    EXPECT_EQ(remote.GetString("login_timeout"), "15");
    EXPECT_EQ(remote.GetString("double_tips_limit"), "abc");
    EXPECT_EQ(remote.GetString("ratio"), "1.5");
    EXPECT_EQ(remote.GetString("flag"), "true");
    EXPECT_EQ(remote.GetString("new_palyer"), "24");  // default where the fetch had nothing
}

TEST_F(AnalyticsTest, EveryFetchOutcomeIsSelectableBySetting) {
    struct Case {
        const char* mode;
        FetchOutcome outcome;
        FetchStatus status;
        FetchFailureReason reason;
    };
    const Case cases[] = {
        {"failure", FetchOutcome::Faulted, FetchStatus::Failure, FetchFailureReason::Error},
        {"throttled", FetchOutcome::Faulted, FetchStatus::Failure, FetchFailureReason::Throttled},
        {"pending", FetchOutcome::Completed, FetchStatus::Pending, FetchFailureReason::None},
        {"canceled", FetchOutcome::Canceled, FetchStatus::Pending, FetchFailureReason::None},
    };
    engine::Settings::Instance().Set("remoteConfig.throttleSeconds", 60);
    for (const Case& c : cases) {
        // Clears the previous case, so that a status or reason left over from it cannot pass for
        // this one's.
        remote.Reset();
        engine::Settings::Instance().Set("remoteConfig.fetch", c.mode);
        EXPECT_EQ(FetchAndWait().first, c.outcome) << c.mode;
        const FetchInfo info = remote.Info();
        EXPECT_EQ(info.lastFetchStatus, c.status) << c.mode;
        EXPECT_EQ(info.failureReason, c.reason) << c.mode;
        EXPECT_FALSE(remote.Activate()) << c.mode;
    }
    // The last case was "canceled" and followed a Reset, so the end time set by the "throttled"
    // case must be gone.
    EXPECT_EQ(remote.Info().throttledEndTimeUtcMilliseconds, 0);
    remote.Reset();
    engine::Settings::Instance().Set("remoteConfig.fetch", "throttled");
    (void)FetchAndWait();
    // 60 seconds of throttling, counted in milliseconds from the fixture's clock.
    EXPECT_EQ(remote.Info().throttledEndTimeUtcMilliseconds, 1'700'000'000'000 + 60'000);

    // A success that finds a malformed file is an error, not a crash.
    remote.Reset();
    std::ofstream(Root() / "bad.json") << "{\"a\": ";
    engine::Settings::Instance().Set("remoteConfig.file", (Root() / "bad.json").string());
    engine::Settings::Instance().Set("remoteConfig.fetch", "success");
    // The mode says "success", but the file ends in the middle of an object, so the parse decides
    // the outcome.
    EXPECT_EQ(FetchAndWait().first, FetchOutcome::Faulted);
    EXPECT_EQ(remote.Info().failureReason, FetchFailureReason::Error);
}

}  // namespace
}  // namespace platform
