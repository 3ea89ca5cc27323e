// The game killed at random moments of scripted headless painting sessions, each lane over its own
// data folder and six lanes at once: every fill reported saved (each report lists the saved regions
// in fill order) is in the picture's progress file afterwards, that file always parses, and the
// picture's card shows that progress at the next start: its coloured thumbnail is there, reads as a
// picture, and is no older than the progress file whenever that file holds just the reported fills.

#include "engine/image/Image.h"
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
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLanes = 6;
constexpr int kRoundsPerLane = 19;
// Every tenth session runs to its end; of the others, two in three are killed at a random moment
// (start-up, the painting page opening, the first fills) and one in three once the game has
// reported a random number of fills, so that kills land among the fills however busy the machine is. Two
// sessions paint in one data folder, the second after a restart; then a fresh one starts, so that the picture
// always has regions left to fill.
constexpr int kWholeSessionEvery = 10;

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
        GAME_PROGRAM, {"--headless", "--virtual-clock", "--set", "consent=yes", "--data-dir", data.string(),
                       "--script", script.string()});
}

struct LaneResult {
    int killed = 0;
    std::size_t reported = 0;
    std::size_t cardsChecked = 0;
    std::vector<std::string> failures;
};

// What a restart finds after one session: the progress file, the fills reported, the card.
void CheckAfterSession(const std::filesystem::path& data, int round, LaneResult& result) {
    const auto fail = [&](const std::string& what) {
        result.failures.push_back("round " + std::to_string(round) + ": " + what);
    };
    std::vector<int> onDisk;
    const std::filesystem::path op = data / "apple.op";
    if (std::filesystem::exists(op)) {
        engine::Result<std::string> text = engine::io::ReadText(op);
        if (!text) return fail("the progress file does not read");
        engine::Result<FillProgress> progress = FillProgress::FromJson(*text);
        if (!progress) return fail("the progress file does not parse: " + *text);
        onDisk = progress->filledRegions;
    }
    std::vector<int> lastReported;
    std::ifstream reports(data / "platform-logs" / "fills.jsonl");
    for (std::string line; std::getline(reports, line);) {
        const auto report = nlohmann::json::parse(line, nullptr, false);
        if (report.is_discarded()) continue;  // a line the kill cut short reports nothing
        const auto saved = report["regions"].get<std::vector<int>>();
        ++result.reported;
        // Fills only ever extend the list, so what was saved is where it was.
        if (saved.size() > onDisk.size() || !std::equal(saved.begin(), saved.end(), onDisk.begin()))
            return fail("a reported fill is missing: " + line);
        lastReported = saved;
    }
    if (onDisk.empty()) return;
    // The card: the coloured thumbnail written with the progress.
    const std::filesystem::path thumbnail = data / "apple_colthu.png";
    engine::Result<engine::io::Bytes> bytes = engine::io::ReadBytes(thumbnail);
    if (!bytes) {
        // Only a kill between the very first save and its thumbnail leaves none.
        if (onDisk.size() > 1 || !lastReported.empty()) fail("painted, but the card has no colours");
        return;
    }
    if (!engine::DecodePng(*bytes)) return fail("the card's thumbnail does not read as a picture");
    if (onDisk.size() == lastReported.size() &&
        std::filesystem::last_write_time(thumbnail) < std::filesystem::last_write_time(op))
        return fail("the card shows older progress than the reported fills");
    ++result.cardsChecked;
}

std::size_t ReportLines(const std::filesystem::path& data) {
    std::ifstream reports(data / "platform-logs" / "fills.jsonl");
    std::size_t lines = 0;
    for (std::string line; std::getline(reports, line);) ++lines;
    return lines;
}

// Until the reports count reaches lines or 20 s pass; false once the game has ended by itself.
bool WaitForReports(const std::filesystem::path& data, std::size_t lines, pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReportLines(data) < lines && std::chrono::steady_clock::now() < deadline) {
        siginfo_t info{};
        // Looked at without reaping: the caller still waits for it.
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

LaneResult RunLane(const std::filesystem::path& folder, std::uint32_t seed) {
    LaneResult result;
    const std::filesystem::path script = folder / "session.script";
    std::filesystem::create_directories(folder);
    std::ofstream(script) << Script();
    std::mt19937 random(seed);
    for (int round = 0; round < kRoundsPerLane; ++round) {
        const std::filesystem::path data = folder / ("data" + std::to_string(round / 2));
        std::filesystem::create_directories(data);
        const std::size_t reportedBefore = ReportLines(data);
        const pid_t child = StartGame(data, script);
        if (child <= 0) {
            result.failures.push_back("the game did not start");
            return result;
        }
        if (round % kWholeSessionEvery != kWholeSessionEvery - 1) {
            if (round % 3 != 0) {
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::uniform_int_distribution<int>(100, 4000)(random)));
            } else {
                const std::size_t fills = std::uniform_int_distribution<std::size_t>(0, 20)(random);
                WaitForReports(data, reportedBefore + fills, child);
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 80)(random)));
            }
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++result.killed;
        CheckAfterSession(data, round, result);
    }
    return result;
}

TEST(FillKill, NoFillReportedSavedIsLostAndTheCardShowsIt) {
    test_support::TempFolder folder;
    std::vector<std::future<LaneResult>> lanes;
    for (int lane = 0; lane < kLanes; ++lane) {
        const std::filesystem::path laneFolder = folder.Path() / ("lane" + std::to_string(lane));
        lanes.push_back(std::async(std::launch::async, RunLane, laneFolder, 20261229u + lane));
    }
    int killed = 0;
    std::size_t reported = 0;
    std::size_t cards = 0;
    for (auto& lane : lanes) {
        const LaneResult result = lane.get();
        for (const std::string& failure : result.failures) ADD_FAILURE() << failure;
        killed += result.killed;
        reported += result.reported;
        cards += result.cardsChecked;
    }
    EXPECT_GE(killed, 100) << "the kills should land inside the sessions";
    EXPECT_GT(reported, 0u) << "the sessions should save fills before the kills";
    EXPECT_GT(cards, 0u) << "painted cards should be checked";
    std::printf("%d of %d sessions killed mid-run; %zu saved fills reported; %zu cards checked\n", killed,
                kLanes * kRoundsPerLane, reported, cards);
}

}  // namespace
