// The play session (docs/play/play-session.script: the tutorial and a picture painted with touches
// to the completion page) killed at random moments, headless. Each lane is one new player's data
// folder, started again after every kill until a run plays the session through; lanes run side by
// side until at least kKillsWanted kills have landed. After every run, killed or not: the store
// opens undamaged, every fill reported saved (each report lists the saved regions in fill order)
// is in the picture's progress file, every completion reported saved is in the account's stored
// completion lists, and each painted picture's card shows its saved progress: the coloured
// thumbnail is there, reads as a picture, and was written again by every run that reported new
// fills.

#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/prefs/PreferenceStore.h"
#include "paint/canvas/FillProgress.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLanes = 4;
constexpr int kKillsWanted = 100;
// Kills land between these times after the start (a whole session takes about 30 s here).
constexpr int kEarliestKillMs = 300;
constexpr int kLatestKillMs = 20000;

// The accumulation panel opens on a restart's first main menu or not depending on where the kill
// landed, so it stays shut for the session's taps to land where the script means.
pid_t StartGame(const std::filesystem::path& data) {
    return test_support::StartQuietProgram(
        GAME_PROGRAM,
        {"--headless", "--virtual-clock", "--set", "consent=ask", "--set", "activities.panelAtStart=false",
         "--set", "library.themePosterAtStart=false", "--data-dir", data.string(), "--script", PLAY_SCRIPT});
}

std::vector<std::string> Reports(const std::filesystem::path& data, const char* log) {
    std::vector<std::string> lines;
    std::ifstream file(data / "platform-logs" / log);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> StoredList(const engine::PreferenceStore& store, const std::string& key) {
    std::vector<std::string> ids;
    std::stringstream list(store.GetString(key));
    for (std::string id; std::getline(list, id, ',');) ids.push_back(id);
    return ids;
}

struct LaneTally {
    int kills = 0;
    int runs = 0;
    std::size_t fills = 0;
    std::size_t completions = 0;
    std::size_t cards = 0;
    std::vector<std::string> problems;
};

// What the last check saw of a picture's card: the fills reported and when its thumbnail was written.
struct CardSeen {
    std::size_t reported = 0;
    std::filesystem::file_time_type written{};
};
using CardsSeen = std::map<std::string, CardSeen>;

// The card of a picture with reported fills: its coloured thumbnail is written with each saved
// fill, before the fill is reported, so a run that reported new fills rewrote it. (A save step may
// write the same progress again, so the progress file's own time says nothing.)
void CheckCard(const std::filesystem::path& data, const std::string& picture, std::size_t reported,
               CardsSeen& seen, LaneTally& tally) {
    const std::filesystem::path thumbnail = data / (picture + "_colthu.png");
    engine::Result<engine::io::Bytes> bytes = engine::io::ReadBytes(thumbnail);
    if (!bytes) return tally.problems.push_back("painted, but the card of " + picture + " has no colours");
    if (!engine::DecodePng(*bytes))
        return tally.problems.push_back("the card's thumbnail of " + picture + " does not read as a picture");
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(thumbnail);
    CardSeen& before = seen[picture];
    if (reported > before.reported && written == before.written)
        tally.problems.push_back("the card of " + picture + " shows older progress than the reported fills");
    before = {reported, written};
    ++tally.cards;
}

// What a run left in the data folder; problems are added to the tally.
void Check(const std::filesystem::path& data, CardsSeen& cards, LaneTally& tally) {
    engine::ScopedLogCapture log;
    auto store = engine::PreferenceStore::Open(data / std::string(engine::PreferenceStore::kFileName));
    if (!store->IsPersistent() || log.Contains("moved unreadable store"))
        tally.problems.push_back("the store did not open as it was in " + data.string());
    tally.fills = 0;
    std::map<std::string, std::size_t> lastReported;  // regions in each picture's last report
    for (const std::string& line : Reports(data, "fills.jsonl")) {
        const auto report = nlohmann::json::parse(line, nullptr, false);
        if (report.is_discarded()) continue;  // a line the kill cut short reports nothing
        ++tally.fills;
        const std::string picture = report["picture"];
        const auto saved = report["regions"].get<std::vector<int>>();
        engine::Result<std::string> text = engine::io::ReadText(data / (picture + ".op"));
        engine::Result<FillProgress> progress =
            text ? FillProgress::FromJson(*text) : engine::Result<FillProgress>(text.GetError());
        // Fills only ever extend the list, so what was saved is where it was.
        if (!progress || progress->filledRegions.size() < saved.size() ||
            !std::equal(saved.begin(), saved.end(), progress->filledRegions.begin()))
            tally.problems.push_back("lost a fill of " + picture + ": " + line);
        lastReported[picture] = saved.size();
    }
    for (const auto& [picture, reported] : lastReported) CheckCard(data, picture, reported, cards, tally);
    tally.completions = 0;
    for (const std::string& line : Reports(data, "completions.jsonl")) {
        const auto report = nlohmann::json::parse(line, nullptr, false);
        if (report.is_discarded()) continue;
        ++tally.completions;
        const std::string picture = report["completed"];
        for (const char* list : {"CompletedPictureID", "CompletedHistory"}) {
            const std::vector<std::string> stored = StoredList(*store, list);
            if (std::ranges::find(stored, picture) == stored.end())
                tally.problems.push_back("lost the completion of " + picture + " from " + list);
        }
    }
}

// Lanes, each a new player, until the kills wanted have landed; each lane ends with a run that
// plays the session through.
LaneTally RunLanes(const std::filesystem::path& folder, int laneNumber, std::atomic<int>& killsLeft) {
    LaneTally tally;
    std::mt19937 random(20261229 + static_cast<unsigned>(laneNumber));
    for (int lane = 0; killsLeft.load() > 0; ++lane) {
        const std::filesystem::path data =
            folder / ("lane" + std::to_string(laneNumber) + "-" + std::to_string(lane));
        std::filesystem::create_directories(data);
        CardsSeen cards;
        for (bool endedItself = false; !endedItself;) {
            const pid_t child = StartGame(data);
            if (child <= 0) {
                tally.problems.push_back("the game did not start");
                return tally;
            }
            ++tally.runs;
            int status = 0;
            bool reaped = false;
            if (killsLeft.load() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    std::uniform_int_distribution<int>(kEarliestKillMs, kLatestKillMs)(random)));
                if (::waitpid(child, &status, WNOHANG) == child) {
                    reaped = true;
                } else if (killsLeft.fetch_sub(1) > 0) {
                    ::kill(child, SIGKILL);
                    ++tally.kills;
                } else {
                    killsLeft.fetch_add(1);  // another lane took the last kill: this run plays through
                }
            }
            if (!reaped) ::waitpid(child, &status, 0);
            endedItself = WIFEXITED(status);
            if (endedItself && WEXITSTATUS(status) != 0)
                tally.problems.push_back("a run ended with exit code " + std::to_string(WEXITSTATUS(status)));
            Check(data, cards, tally);
        }
        // The lane's last run played the session through: both pictures are finished.
        auto store = engine::PreferenceStore::Open(data / std::string(engine::PreferenceStore::kFileName));
        const std::vector<std::string> completed = StoredList(*store, "CompletedPictureID");
        for (const char* picture : {"apple", "000butterfly1"})
            if (std::ranges::find(completed, picture) == completed.end())
                tally.problems.push_back(std::string("a session played through left ") + picture +
                                         " unfinished in " + data.string());
    }
    return tally;
}

TEST(FillKill, NoFillOrCompletionReportedSavedIsLost) {
    test_support::TempFolder folder;
    std::atomic<int> killsLeft{kKillsWanted};
    std::vector<LaneTally> tallies(kLanes);
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane)
        lanes.emplace_back([&, lane] {
            tallies[static_cast<std::size_t>(lane)] = RunLanes(folder.Path(), lane, killsLeft);
        });
    for (std::thread& lane : lanes) lane.join();

    LaneTally total;
    for (const LaneTally& tally : tallies) {
        total.kills += tally.kills;
        total.runs += tally.runs;
        total.fills += tally.fills;
        total.completions += tally.completions;
        total.cards += tally.cards;
        for (const std::string& problem : tally.problems) ADD_FAILURE() << problem;
    }
    EXPECT_GE(total.kills, kKillsWanted);
    EXPECT_GT(total.fills, 0u) << "the sessions should save fills before the kills";
    EXPECT_GT(total.completions, 0u) << "the sessions should finish pictures before the kills";
    EXPECT_GT(total.cards, 0u) << "painted cards should be checked";
    std::printf(
        "%d kills in %d runs; %zu saved fills and %zu saved completions reported in the lanes' last "
        "folders; %zu cards checked\n",
        total.kills, total.runs, total.fills, total.completions, total.cards);
}

}  // namespace
