// A writer killed with SIGKILL in the middle of SaveDataToLocal never leaves its file missing or
// torn: the file holds one whole version, the old or the new.

#include "core/CommonUtil.h"
#include "core/PathConstant.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/io/Io.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// This variable also decides the role of the process: unset, the child test skips, so an ordinary
// run of the suite passes over it; set, it names the folder to write in.
constexpr const char* kFolderVariable = "CORETWO_KILL_LOOP_FOLDER";

// 1 << 18 is 262,144 bytes of one letter, so a short file or a mix of both versions equals neither
// whole text.
std::string Version(char fill) { return std::string(1 << 18, fill); }

std::string TargetIn(const std::string& folder) { return folder + "/DataCache/Cards.data"; }

// Runs only as the child the loop below starts: rewrites the file until it is killed.
TEST(SaveKillLoop, ChildRewritesUntilKilled) {
    const char* folder = std::getenv(kFolderVariable);
    if (!folder) GTEST_SKIP() << "runs as the child of SaveKillLoop.FileIsAlwaysOneWholeVersion";
    // The reset has to come before the setting, because it also drops folders.persistent.
    engine::ResetProcessState();
    engine::Settings::Instance().Set("folders.persistent", folder);
    const std::string target = TargetIn(PathConstant::PersistentDataPath());
    const std::string versions[] = {Version('a'), Version('b')};
    // Bounds the child's life if nobody kills it; in a normal round SIGKILL arrives long before.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i)
        ASSERT_TRUE(CommonUtil::SaveDataToLocal(versions[i % 2], target));
}

TEST(SaveKillLoop, FileIsAlwaysOneWholeVersion) {
    // mkdtemp writes the real name over the X characters in place, so the folder is copied from
    // the pattern only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "coretwo-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    const std::string target = TargetIn(folder);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    environment.push_back(std::string(kFolderVariable) + "=" + folder);
    std::vector<char*> envp;
    // The pointers refer into the strings of environment, so that vector must be complete by now:
    // a later push_back could move the strings and leave envp dangling.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=SaveKillLoop.ChildRewritesUntilKilled";
    char* argv[] = {program.data(), filter.data(), nullptr};

    std::mt19937 random(12345);
    const std::string a = Version('a');
    const std::string b = Version('b');
    std::set<char> seen;
    for (int round = 0; round < 12; ++round) {
        std::error_code error;
        // In the first round there is no file yet; the failed call then yields the smallest file
        // time, which the first real write differs from.
        const auto before = std::filesystem::last_write_time(target, error);
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        // Once this child has replaced the file it is writing in a loop; kill it at a random moment.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto now = std::filesystem::last_write_time(target, error);
            // A failed reading is not taken for a change; without the error check a missing file
            // would look like a new time.
            if (!error && now != before) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 60)(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting for the child's end makes sure nothing writes any more when the file is read,
        // and its status tells a kill from an exit of its own.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";

        auto text = engine::io::ReadText(target);
        ASSERT_TRUE(text) << "round " << round << ": the file is missing";
        EXPECT_TRUE(*text == a || *text == b)
            << "round " << round << ": torn file of " << text->size() << " bytes";
        // A whole version starts with its own letter, so the set ends with two entries only if
        // both a and b survived some kill.
        if (!text->empty()) seen.insert(text->front());
    }
    EXPECT_EQ(seen.size(), 2u) << "the kills should land on both versions";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace
