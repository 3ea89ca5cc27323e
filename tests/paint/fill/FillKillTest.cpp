// The play session (docs/play/play-session.script: the tutorial and a picture painted with touches
// to the completion page) killed at random moments, headless. Each lane is one new player's data
// folder, started again after every kill until a run plays the session through; lanes run side by
// side until at least the plan's kills have landed. After every run, killed or not: the store
// opens undamaged, every fill reported saved (each report lists the saved regions in fill order)
// is in the picture's progress file, every completion reported saved is in the account's stored
// completion lists, and each painted picture's card shows its saved progress: the coloured
// thumbnail is there, reads as a picture, and was written again by every run that reported new
// fills. Cards are counted over every check, fills and completions in each lane's last folder.

#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/prefs/PreferenceStore.h"
#include "paint/canvas/FillProgress.h"
#include "tests/support/KillLanes.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SavedReports.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// A whole session takes about 30 s here.
constexpr test_support::KillPlan kPlan{
    .lanes = 4, .killsWanted = 100, .earliestKillMs = 300, .latestKillMs = 20000, .seed = 20261229};

// The accumulation panel opens on a restart's first main menu or not depending on where the kill
// landed, so it stays shut for the session's taps to land where the script means.
pid_t StartGame(const std::filesystem::path& data) {
    return test_support::StartQuietProgram(
        GAME_PROGRAM,
        {"--headless", "--virtual-clock", "--set", "consent=ask", "--set", "activities.panelAtStart=false",
         "--set", "library.themePosterAtStart=false", "--data-dir", data.string(), "--script", PLAY_SCRIPT});
}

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
               CardsSeen& seen, test_support::LaneTally& tally) {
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
    ++tally.counts["cards"];
}

// What a run left in the data folder; problems are added to the tally.
void Check(const std::filesystem::path& data, CardsSeen& cards, test_support::LaneTally& tally) {
    engine::ScopedLogCapture log;
    auto store = engine::PreferenceStore::Open(data / std::string(engine::PreferenceStore::kFileName));
    if (!store->IsPersistent() || log.Contains("moved unreadable store"))
        tally.problems.push_back("the store did not open as it was in " + data.string());
    std::size_t fills = 0;
    std::map<std::string, std::size_t> lastReported;  // regions in each picture's last report
    for (const std::string& line : test_support::ReportLines(data, "fills.jsonl")) {
        const auto report = nlohmann::json::parse(line, nullptr, false);
        if (report.is_discarded()) continue;  // a line the kill cut short reports nothing
        ++fills;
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
    tally.counts["fills"] = fills;
    for (const auto& [picture, reported] : lastReported) CheckCard(data, picture, reported, cards, tally);
    test_support::CheckReportedCompletions(data, *store, tally);
}

// The lane's last run played the session through: both pictures are finished.
void CheckPlayedThrough(const std::filesystem::path& data, CardsSeen&, test_support::LaneTally& tally) {
    auto store = engine::PreferenceStore::Open(data / std::string(engine::PreferenceStore::kFileName));
    const std::vector<std::string> completed = test_support::StoredList(*store, "CompletedPictureID");
    for (const char* picture : {"apple", "000butterfly1"})
        if (std::ranges::find(completed, picture) == completed.end())
            tally.problems.push_back(std::string("a session played through left ") + picture +
                                     " unfinished in " + data.string());
}

TEST(FillKill, NoFillOrCompletionReportedSavedIsLost) {
    test_support::TempFolder folder;
    const test_support::KillSession<CardsSeen> session{
        .start = StartGame, .afterRun = Check, .afterLane = CheckPlayedThrough};
    const test_support::LaneTally total = test_support::RunKillLanes(kPlan, session, folder.Path());
    for (const std::string& problem : total.problems) ADD_FAILURE() << problem;
    EXPECT_GE(total.kills, kPlan.killsWanted);
    EXPECT_GT(total.Count("fills"), 0u) << "the sessions should save fills before the kills";
    EXPECT_GT(total.Count("completions"), 0u) << "the sessions should finish pictures before the kills";
    EXPECT_GT(total.Count("cards"), 0u) << "painted cards should be checked";
    std::printf(
        "%d kills in %d runs; %zu saved fills and %zu saved completions reported in the lanes' last "
        "folders; %zu cards checked\n",
        total.kills, total.runs, total.Count("fills"), total.Count("completions"), total.Count("cards"));
}

}  // namespace
