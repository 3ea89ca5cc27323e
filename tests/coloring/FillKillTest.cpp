// The vector painting page (game --vector-starter, docs/coloring/vector-kill.script: the garden
// butterfly painted to its end by the scripted player) killed at random moments, headless, lanes
// side by side as in the bitmap kill test. After every run, killed or not: the store opens
// undamaged, every fill reported saved (each report lists the picture's filled blocks in fill
// order) is in the picture's saved record in that order, and every completion reported saved is
// in the account's stored completion lists. A lane's last run leaves the picture finished.

#include "coloring/data/VantrelPerf.h"

#include "tests/support/KillLanes.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SavedReports.h"
#include "tests/support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Vantrel::Data::Perf::VantrelPerf;

constexpr const char* kPicture = "garden_butterfly";
constexpr const char* kPictureNumber = "5001";
// A whole session takes about 25 s in the debug build; a restart goes on from the saved fills.
constexpr test_support::KillPlan kPlan{
    .lanes = 4, .killsWanted = 40, .earliestKillMs = 200, .latestKillMs = 12000, .seed = 20261230};

pid_t StartGame(const std::filesystem::path& data) {
    return test_support::StartQuietProgram(
        GAME_PROGRAM, {"--vector-starter", kPicture, "--headless", "--virtual-clock", "--data-dir",
                       data.string(), "--script", KILL_SCRIPT});
}

std::vector<int> SavedBlocks(const engine::PreferenceStore& store) {
    std::vector<int> blocks;
    if (const auto record = VantrelPerf::Decode(store.GetString(kPictureNumber)))
        for (const VantrelPerf::FillBlock& fill : record->_fillBlockIds) blocks.push_back(fill._blockID);
    return blocks;
}

struct Nothing {};

void Check(const std::filesystem::path& data, Nothing&, test_support::LaneTally& tally) {
    engine::ScopedLogCapture log;
    auto store = engine::PreferenceStore::Open(data / std::string(engine::PreferenceStore::kFileName));
    if (!store->IsPersistent() || log.Contains("moved unreadable store"))
        tally.problems.push_back("the store did not open as it was in " + data.string());
    const std::vector<int> saved = SavedBlocks(*store);
    std::size_t fills = 0;
    for (const std::string& line : test_support::ReportLines(data, "vector-fills.jsonl")) {
        const auto report = nlohmann::json::parse(line, nullptr, false);
        if (report.is_discarded()) continue;  // a line the kill cut short reports nothing
        ++fills;
        if (report["picture"] != kPictureNumber) {
            tally.problems.push_back("a fill of another picture reported: " + line);
            continue;
        }
        // Fills only ever extend the record, so what was saved is where it was.
        const auto reported = report["blocks"].get<std::vector<int>>();
        if (saved.size() < reported.size() || !std::equal(reported.begin(), reported.end(), saved.begin()))
            tally.problems.push_back("lost a fill of " + std::string(kPicture) + ": " + line);
    }
    tally.counts["fills"] = fills;
    test_support::CheckReportedCompletions(data, *store, tally);
}

void CheckPlayedThrough(const std::filesystem::path& data, Nothing&, test_support::LaneTally& tally) {
    auto store = engine::PreferenceStore::Open(data / std::string(engine::PreferenceStore::kFileName));
    const std::vector<std::string> completed = test_support::StoredList(*store, "CompletedPictureID");
    const auto record = VantrelPerf::Decode(store->GetString(kPictureNumber));
    if (std::ranges::find(completed, kPicture) == completed.end() || !record || !record->_complete)
        tally.problems.push_back("a session played through left the picture unfinished in " + data.string());
}

TEST(ColoringFillKill, NoVectorFillOrCompletionReportedSavedIsLost) {
    test_support::TempFolder folder;
    const test_support::KillSession<Nothing> session{
        .start = StartGame, .afterRun = Check, .afterLane = CheckPlayedThrough};
    const test_support::LaneTally total = test_support::RunKillLanes(kPlan, session, folder.Path());
    for (const std::string& problem : total.problems) ADD_FAILURE() << problem;
    EXPECT_GE(total.kills, kPlan.killsWanted);
    EXPECT_GT(total.Count("fills"), 0u) << "the sessions should save fills before the kills";
    EXPECT_GT(total.Count("completions"), 0u) << "the sessions should finish the picture";
    std::printf(
        "%d kills in %d runs; %zu saved fills and %zu saved completions reported in the lanes' last "
        "folders\n",
        total.kills, total.runs, total.Count("fills"), total.Count("completions"));
}

}  // namespace
