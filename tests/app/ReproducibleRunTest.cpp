// A virtual-clock headless session gives the same stand-in logs and pictures on a busy machine as
// on an idle one: the stand-ins' delays follow the game's clock and each frame waits for what is due.
// A painting session, run with nothing set but the consent and the tutorial off (it is about a library
// picture), gives the same bytes in every screenshot and every file of its data folder: ids, keys,
// random picks and the clock's start all follow from the virtual clock.

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file below root, by its path relative to root.
std::vector<fs::path> FilesBelow(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root));
    std::sort(files.begin(), files.end());
    return files;
}

// Runs the session into its own data and output folders; returns the exit status.
int RunSession(const fs::path& root) {
    const fs::path data = root / "data";
    const fs::path output = root / "output";
    fs::create_directories(output);
    // One installation's masking key for both runs, so masked ids (the crash reports' user) agree.
    fs::create_directories(data);
    std::ofstream(data / "mask-key") << "a58db81853c222a621e6aaf4b3a93504\n";
    fs::permissions(data / "mask-key", fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> arguments = {
        GAME_BINARY, "--headless", "--virtual-clock", "--frames", "320", "--script",
        std::string(GAME_TEST_DATA_DIR) + "/app/stand-in-session.txt", "--data-dir", data.string(),
        "--output", output.string(),
        // Everything a run would otherwise pick by itself: its start time and its ids.
        "--set", "app.virtualClockStartUtcMilliseconds=1767225600000", "--set", "device.id=0123456789abcdef",
        "--set", "device.advertisingId=ad-id-for-tests", "--set", "device.advertisingIdDelayMs=700", "--set",
        "ads.rewardedAdUnitId=rewarded-unit"};
    return Run(std::move(arguments));
}

int RunPaintingSession(const fs::path& root) {
    fs::create_directories(root / "data");
    fs::create_directories(root / "output");
    return Run({GAME_BINARY, "--headless", "--virtual-clock", "--set", "consent=yes", "--set",
                "start.tutorial=false", "--set", "library.themePosterAtStart=false", "--set",
                "activities.panelAtStart=false", "--script",
                std::string(GAME_TEST_DATA_DIR) + "/app/painting-session.txt", "--data-dir",
                (root / "data").string(), "--output", (root / "output").string()});
}

// Keeps every core busy while alive.
class BusyThreads {
public:
    BusyThreads() {
        const unsigned count = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                volatile std::uint64_t sink = 0;
                while (!m_stop.load(std::memory_order_relaxed)) sink = sink + 1;
            });
    }
    ~BusyThreads() {
        m_stop = true;
        for (std::thread& thread : m_threads) thread.join();
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

TEST(ReproducibleRun, AVirtualClockSessionIsTheSameOnABusyMachine) {
    test_support::TempFolder idle;
    test_support::TempFolder busy;
    ASSERT_EQ(RunSession(idle.Path()), 0);
    {
        BusyThreads load;
        ASSERT_EQ(RunSession(busy.Path()), 0);
    }
    const fs::path logs = "data/platform-logs";
    const std::vector<std::string> files = {"ads.jsonl",         "analytics.jsonl", "remote-config.jsonl",
                                            "attribution.jsonl", "crash.jsonl",     "sdk.jsonl",
                                            "script.jsonl"};
    for (const std::string& file : files) {
        const std::string first = FileBytes(idle.Path() / logs / file);
        EXPECT_FALSE(first.empty()) << file;
        EXPECT_EQ(first, FileBytes(busy.Path() / logs / file)) << file;
    }
    for (const std::string picture : {"during.png", "final.png"}) {
        const std::string first = FileBytes(idle.Path() / "output" / picture);
        EXPECT_FALSE(first.empty()) << picture;
        EXPECT_TRUE(first == FileBytes(busy.Path() / "output" / picture)) << picture << " differs";
    }
    // The answers came in the frames their delays put them in, not whenever a thread got to them.
    const std::string answers = FileBytes(idle.Path() / logs / "script.jsonl");
    // The device tier runs the game at 60 frames a second: 700 ms is frame 42.
    EXPECT_NE(answers.find(R"({"frame":42,"method":"onAndroidGAIDCallBack")"), std::string::npos) << answers;
    EXPECT_NE(answers.find(R"("method":"onRewardReceived")"), std::string::npos) << answers;
}

TEST(ReproducibleRun, APaintingSessionGivesTheSameBytesIdleAndOnABusyMachine) {
    test_support::TempFolder idle;
    test_support::TempFolder busy;
    ASSERT_EQ(RunPaintingSession(idle.Path()), 0);
    {
        BusyThreads load;
        ASSERT_EQ(RunPaintingSession(busy.Path()), 0);
    }
    const std::vector<fs::path> files = FilesBelow(idle.Path());
    ASSERT_EQ(files, FilesBelow(busy.Path()));
    // The session painted: its progress, the card's colours and every screenshot are among them.
    for (const char* expected : {"data/flower_butterfly.op", "data/flower_butterfly_colthu.png",
                                 "output/painted.png", "output/my-work.png"})
        EXPECT_NE(std::find(files.begin(), files.end(), fs::path(expected)), files.end()) << expected;
    for (const fs::path& file : files)
        EXPECT_TRUE(FileBytes(idle.Path() / file) == FileBytes(busy.Path() / file)) << file << " differs";
}

}  // namespace
