/*
 * Checks that the crash reporter writes errors, exceptions, log texts and fatal endings to
 * crash.jsonl, one line each and with the text unchanged. Ordinary reports are made in this
 * process; endings by a signal or an uncaught exception happen in a forked child, whose lines the
 * parent reads from the shared folder. Exceptions that escape an engine task reach the reporter
 * through a hook that ReportEngineExceptions installs.
 */
#include "platform/crash/Crash.h"

#include "engine/core/Unhandled.h"
#include "engine/core/World.h"
#include "tests/platform/support/StandInFixture.h"

#include <csignal>
#include <stdexcept>

namespace platform {
namespace {

// The fixture's process reset puts the reporter back (its handlers and set-up) around each test.
using CrashTest = testing::StandInFixture;

TEST_F(CrashTest, ReportsKeepTheirTextsUnformattedWithTheStack) {
    auto& reporter = CrashReporter::Instance();
    reporter.ReportError("before-init", "m", "");  // never fails, even unstarted
    reporter.Init("app-id", false, false);
    const std::string stack = CrashReporter::CurrentStackTrace();
    // Braces, quotes and an unmatched "}{" must arrive as typed: text taken as a format string
    // would change or fail here.
    reporter.ReportError("PROD-LogError-Login-UIPaint-{0}", "bad {date} }{ \"x\"", stack);
    reporter.ReportException(std::runtime_error("disk {full}"), "while saving");
    reporter.Log(CrashLogLevel::LogWarning, "PROD-LogWarning-Paint-UIMain-msg:{1} left");
    // Neither text is valid UTF-8, which a JSON writer may reject with an exception; the count of
    // six below shows that the line is written all the same.
    reporter.ReportError("invalid \xff utf8", "\xc3", "");

    const auto lines = Recorded("crash.jsonl");
    // Init writes a line of its own at index 1, so the first report after it is at index 2.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["initialized"], false);
    EXPECT_EQ(lines[2]["title"], "PROD-LogError-Login-UIPaint-{0}");
    EXPECT_EQ(lines[2]["message"], "bad {date} }{ \"x\"");
    EXPECT_NE(stack.find('\n'), std::string::npos);
    EXPECT_EQ(lines[2]["stack"], stack);
    EXPECT_EQ(lines[3]["type"], "std::runtime_error");
    EXPECT_EQ(lines[3]["what"], "disk {full}");
    EXPECT_EQ(lines[3]["message"], "while saving");
    EXPECT_EQ(lines[4]["level"], "LogWarning");
    EXPECT_EQ(lines[4]["text"], "PROD-LogWarning-Paint-UIMain-msg:{1} left");
}

class Board : public engine::Component {};

TEST_F(CrashTest, AnExceptionEscapingATaskIsReportedWithItsHostAndTheGameGoesOn) {
    ReportEngineExceptions();
    engine::ScopedLogCapture quiet;
    {
        engine::World world;
        Board& board = world.CreateObject("Canvas").AddComponent<Board>();
        // The lambda captures nothing, which matters because it is a temporary: the coroutine
        // resumes in a later frame, when the lambda object is gone.
        board.StartTask([]() -> engine::Task<> {
            co_await engine::NextFrame();
            throw std::runtime_error("region {3} missing");
        }());
        world.Tick();
        // The task waits for the next frame before it throws; this second tick also shows that the
        // world keeps running.
        world.Tick();
    }
    // Removes the hook again, as it is a global of the engine.
    engine::SetUnhandledExceptionReporter(nullptr);
    const auto lines = Recorded("crash.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "exception");
    EXPECT_EQ(lines[0]["type"], "std::runtime_error");
    EXPECT_EQ(lines[0]["what"], "region {3} missing");
    EXPECT_EQ(lines[0]["message"], "a task of Board on 'Canvas'");
    EXPECT_FALSE(lines[0]["stack"].get<std::string>().empty());
}

TEST_F(CrashTest, UserIdIsRecordedMasked) {
    CrashReporter::Instance().SetUserId("player-123456");
    const std::string log = FileText(LogFolder() / "crash.jsonl");
    EXPECT_EQ(log.find("player-123456"), std::string::npos);
    EXPECT_NE(log.find(MaskId("player-123456")), std::string::npos);
}

TEST_F(CrashTest, AFatalSignalIsWrittenBeforeTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child keeps this test's folders
    EXPECT_EXIT(
        {
            CrashReporter::Instance().Init("app-\"id\"", false, true);
            std::raise(SIGABRT);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const auto lines = Recorded("crash.jsonl");
    // One line from Init and one from the signal, both written by the child.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["kind"], "fatal");
    EXPECT_EQ(lines[1]["signal"], SIGABRT);
    EXPECT_EQ(lines[1]["name"], "SIGABRT");
    EXPECT_EQ(lines[1]["appId"], "app-\"id\"");
    EXPECT_GT(lines[1]["frames"].size(), 2u);
}

TEST_F(CrashTest, AnUncaughtExceptionIsWrittenWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child keeps this test's folders
    EXPECT_EXIT(
        {
            CrashReporter::Instance().Init("app", false, true);
            std::thread([] { throw std::logic_error("never caught"); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    bool found = false;
    for (const auto& line : Recorded("crash.jsonl")) {
        // Picks the line by its kind instead of a fixed position among the child's other lines.
        if (line["kind"] == "uncaught") found = line["what"] == "never caught";
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace platform
