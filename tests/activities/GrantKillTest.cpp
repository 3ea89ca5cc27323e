// The game killed at random moments of scripted headless sessions over one data folder, each
// completing a picture on the built-in accumulation activity (thresholds 1, 2 and 3): no grant a
// session reported is missing from the game's own view at the next start, no picture is granted
// twice, the registry holds each picture once, and every threshold the stored count reached has
// its picture granted.

#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kRounds = 9;
// Every third session runs to its end, so that grants are made however busy the machine is.
constexpr int kWholeSessionEvery = 3;
// Today's row of the built-in accumulation activity and its rewards by threshold.
constexpr const char* kCountKey = "AccActivity_CompletedToday_9001_900102";
const char* const kRewards[] = {"hot_air_balloon", "mushroom_houses", "lucky_seven"};
const char* const kPictures[] = {"apple",   "fries",    "grapes", "strawberry", "hot_dog",
                                 "pumpkin", "radishes", "burger", "turkey"};

// Noon of a fixed day, so that the built-in rows' "today" holds for the whole run.
constexpr const char* kClockStart = "app.virtualClockStartUtcMilliseconds=1798545600000";

pid_t StartGame(const std::filesystem::path& data, const std::filesystem::path& script,
                const std::filesystem::path& log) {
    // Past the tutorial a first start would open: the sessions are about the library's pictures.
    std::vector<std::string> arguments = {GAME_PROGRAM,   "--headless", "--virtual-clock",      "--set",
                                          "consent=yes",  "--set",      "start.tutorial=false", "--set",
                                          kClockStart,    "--data-dir", data.string(),          "--script",
                                          script.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// Whole lines only: a kill may cut the last one short.
std::vector<std::string> Lines(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::string all = text.str();
    for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    return lines;
}

constexpr const char* kGrantLine = "[Activity] accumulation grant ";

bool Reported(const std::filesystem::path& log) {
    for (const std::string& line : Lines(log))
        if (line.find(kGrantLine) != std::string::npos) return true;
    return false;
}

std::string After(const std::string& line, const std::string& marker) {
    const std::size_t at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
}

std::set<std::string> Split(const std::string& text) {
    std::set<std::string> ids;
    std::stringstream list(text);
    for (std::string id; std::getline(list, id, ',');)
        if (!id.empty()) ids.insert(id);
    return ids;
}

TEST(GrantKill, NoGrantIsLostOrGivenTwice) {
    test_support::TempFolder folder;
    const std::filesystem::path data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    std::mt19937 random(20270104);
    std::map<std::string, int> granted;
    int killedMidRun = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::filesystem::path script = folder.Path() / ("round" + std::to_string(round) + ".script");
        std::ofstream(script) << "wait frames 150\npaint " << kPictures[round]
                              << "\nwait frames 30\npaint fill all\nwait frames 90\nquit\n";
        const std::filesystem::path log = folder.Path() / ("round" + std::to_string(round) + ".log");
        const pid_t child = StartGame(data, script, log);
        ASSERT_GT(child, 0);
        int status = 0;
        bool reaped = false;
        if (round % kWholeSessionEvery != kWholeSessionEvery - 1) {
            // Within a second after the session reports a grant, while its writes may still be on
            // their way; a session that grants nothing is killed at a random moment.
            const auto deadline =
                std::chrono::steady_clock::now() +
                std::chrono::milliseconds(std::uniform_int_distribution<int>(1000, 12000)(random));
            while (std::chrono::steady_clock::now() < deadline && !Reported(log)) {
                if ((reaped = ::waitpid(child, &status, WNOHANG) == child)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (Reported(log))
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1000)(random)));
            if (!reaped) ::kill(child, SIGKILL);
        }
        if (!reaped) {
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }
        if (WIFSIGNALED(status)) ++killedMidRun;
        for (const std::string& line : Lines(log))
            if (const std::string picture = After(line, kGrantLine); !picture.empty()) ++granted[picture];
    }

    // The game's own view at the next start: the "Activity" category it builds from the registry.
    const std::filesystem::path script = folder.Path() / "view.script";
    std::ofstream(script) << "wait frames 200\nquit\n";
    const std::filesystem::path log = folder.Path() / "view.log";
    const pid_t child = StartGame(data, script, log);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::set<std::string> view;
    for (const std::string& line : Lines(log))
        if (const std::string ids = After(line, "[Activity] category Activity: "); !ids.empty())
            view = Split(ids);

    for (const auto& [picture, times] : granted) {
        EXPECT_EQ(times, 1) << picture << " was granted more than once";
        EXPECT_TRUE(view.contains(picture)) << picture << " was granted and is lost";
    }
    const auto prefs = engine::PreferenceStore::Open(data / "preferences.sqlite");
    ASSERT_TRUE(prefs);
    const int count = prefs->GetInt(kCountKey, 0);
    for (int threshold = 1; threshold <= 3 && threshold <= count; ++threshold)
        EXPECT_TRUE(view.contains(kRewards[threshold - 1]))
            << "the count " << count << " reached threshold " << threshold << " without its grant";
    const std::string registry = prefs->GetString("AccActivityReward");
    std::multiset<std::string> entries;
    std::stringstream list(registry);
    for (std::string entry; std::getline(list, entry, ',');) entries.insert(entry.substr(0, entry.find(':')));
    for (const std::string& entry : entries) EXPECT_EQ(entries.count(entry), 1u) << registry;

    EXPECT_GT(killedMidRun, kRounds / 3) << "the kills should land inside the sessions";
    EXPECT_FALSE(granted.empty()) << "the sessions should grant before the kills";
    std::printf("%d of %d sessions killed mid-run; %zu pictures granted; count %d; registry %s\n",
                killedMidRun, kRounds, granted.size(), count, registry.c_str());
}

}  // namespace
