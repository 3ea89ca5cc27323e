// The game killed at random moments of a scripted headless painting session, over one data folder:
// every fill reported saved (each report lists the saved regions in fill order) is in the picture's
// progress file afterwards, and that file always parses.

#include "engine/io/Io.h"
#include "paint/canvas/FillProgress.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 20;
// Every fifth session runs to its end, so that fills are saved however busy the machine is.
constexpr int kWholeSessionEvery = 5;

std::string Script() {
    // The start-up reaches the main menu first and the picture opens on the painting page; the first
    // tap of a new player glides and zooms instead of filling, and taps during the glide are refused.
    std::string text =
        "wait frames 150\npaint apple\nwait frames 60\npicture press\nwait frames 1\nup 0\n"
        "wait frames 120\n";
    for (int i = 0; i < 40; ++i) text += "picture press\nwait frames 1\nup 0\nwait frames 4\n";
    return text + "quit\n";
}

pid_t StartGame(const std::filesystem::path& data, const std::filesystem::path& script) {
    return test_support::StartQuietProgram(
        GAME_PROGRAM, {"--headless", "--virtual-clock", "--set", "consent=yes", "--set",
                       "start.tutorial=false", "--data-dir", data.string(), "--script", script.string()});
}

TEST(FillKill, NoFillReportedSavedIsLost) {
    test_support::TempFolder folder;
    const std::filesystem::path data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    const std::filesystem::path script = folder.Path() / "session.script";
    std::ofstream(script) << Script();
    std::mt19937 random(20261229);
    int killedMidRun = 0;
    size_t reported = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = StartGame(data, script);
        ASSERT_GT(child, 0);
        if (round % kWholeSessionEvery != kWholeSessionEvery - 1) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 4000)(random)));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killedMidRun;

        std::vector<int> onDisk;
        if (std::filesystem::exists(data / "apple.op")) {
            engine::Result<std::string> text = engine::io::ReadText(data / "apple.op");
            ASSERT_TRUE(text);
            engine::Result<FillProgress> progress = FillProgress::FromJson(*text);
            ASSERT_TRUE(progress) << *text;
            onDisk = progress->filledRegions;
        }
        std::ifstream reports(data / "platform-logs" / "fills.jsonl");
        for (std::string line; std::getline(reports, line);) {
            const auto report = nlohmann::json::parse(line, nullptr, false);
            if (report.is_discarded()) continue;  // a line the kill cut short reports nothing
            const auto saved = report["regions"].get<std::vector<int>>();
            ++reported;
            // Fills only ever extend the list, so what was saved is where it was.
            ASSERT_LE(saved.size(), onDisk.size());
            EXPECT_TRUE(std::equal(saved.begin(), saved.end(), onDisk.begin())) << line;
        }
    }
    EXPECT_GT(killedMidRun, kRounds / 3) << "the kills should land inside the sessions";
    EXPECT_GT(reported, 0u) << "the sessions should save fills before the kills";
    std::printf("%d of %d sessions killed mid-run; %zu saved fills reported\n", killedMidRun, kRounds,
                reported);
}

}  // namespace
