// The game killed at random moments of a scripted headless session, 200 times over one data
// folder: afterwards the store and every progress file open, nothing reported saved is missing,
// and the next start leaves no temporary file behind.

#include "engine/core/Log.h"
#include "engine/io/Io.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 200;
constexpr int kSavesPerRun = 40;

std::string Script(int round) {
    std::string text;
    for (int i = 1; i <= kSavesPerRun; ++i) {
        const std::string key = "run" + std::to_string(round);
        text += "prefs set " + key + " " + std::to_string(i) + "\n";
        text += "prefs set filler" + std::to_string(i % 7) + " " + std::string(200, 'a' + i % 26) + "\n";
        text += "prefs save\n";
        text += "progress " + key + " " + std::to_string(i) + "\n";
        text += "wait frames 1\n";
    }
    return text + "quit\n";
}

pid_t StartGame(const std::filesystem::path& data, const std::filesystem::path& script) {
    return test_support::StartQuietProgram(GAME_PROGRAM, {"--headless", "--virtual-clock", "--data-dir",
                                                          data.string(), "--script", script.string()});
}

std::vector<std::filesystem::path> Leftovers(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    // A kill before the game made its data folder leaves none to look in.
    if (!std::filesystem::is_directory(folder)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && engine::io::IsWriteLeftover(entry.path().filename().string()))
            found.push_back(entry.path());
    return found;
}

int Number(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return -1;
    }
}

TEST(KillLoop, KilledSessionsLoseNothingReportedSavedAndLeaveNoTemporaries) {
    test_support::TempFolder folder;
    const std::filesystem::path data = folder.Path() / "data";
    // Made here: a kill can land before the game would make it.
    std::filesystem::create_directories(data);
    const std::filesystem::path script = folder.Path() / "session.script";
    std::mt19937 random(20261228);
    int killedMidRun = 0;
    std::size_t leftoversSeen = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::ofstream(script) << Script(round);
        const pid_t child = StartGame(data, script);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400'000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killedMidRun;
        leftoversSeen += Leftovers(data).size();

        // The store opens as it is, with no damage to set aside.
        engine::ScopedLogCapture log;
        auto store = engine::PreferenceStore::Open(data / std::string(engine::PreferenceStore::kFileName));
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_FALSE(log.Contains("moved unreadable store"));

        // Everything reported saved is there, as saved or as a later save of this round.
        std::ifstream reports(data / "platform-logs" / "saves.jsonl");
        for (std::string line; std::getline(reports, line);) {
            const auto report = nlohmann::json::parse(line, nullptr, false);
            if (report.is_discarded()) continue;  // a line the kill cut short reports nothing
            if (report.contains("prefs")) {
                for (const auto& [key, value] : report["prefs"].items()) {
                    if (!key.starts_with("run")) continue;
                    EXPECT_GE(Number(store->GetString(key)), Number(value.get<std::string>())) << key;
                }
            } else if (report.contains("progress")) {
                const std::string name = report["progress"].get<std::string>();
                auto text = engine::io::ReadText(data / "progress" / name);
                ASSERT_TRUE(text) << name;
                EXPECT_GE(Number(*text), Number(report["text"].get<std::string>())) << name;
            }
        }
        // Every progress file holds one whole number.
        if (std::filesystem::exists(data / "progress")) {
            for (const auto& entry : std::filesystem::directory_iterator(data / "progress")) {
                if (engine::io::IsWriteLeftover(entry.path().filename().string())) continue;
                auto text = engine::io::ReadText(entry.path());
                ASSERT_TRUE(text);
                EXPECT_GE(Number(*text), 1) << entry.path();
            }
        }
    }
    EXPECT_GT(killedMidRun, kRounds / 2) << "the kills should land inside the sessions";

    // The next start sweeps what the kills left.
    std::ofstream(script) << "quit\n";
    const pid_t last = StartGame(data, script);
    ASSERT_GT(last, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(last, &status, 0), last);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(Leftovers(data).empty()) << Leftovers(data).front();
    std::printf("%d of %d sessions killed mid-run; %zu unfinished writes seen between them\n", killedMidRun,
                kRounds, leftoversSeen);
}

}  // namespace
