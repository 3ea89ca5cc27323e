// The game's start from its boot scene to the main menu, run as a person would run it headless:
// with the stand-in servers up, with the game server unreachable, with no network at all, and with
// the consent never answered. Each run reaches the main menu, raises the all-data event once and
// removes the splash after the menu is shown.

#include "tests/support/RunProgram.h"
#include "tests/support/StandInServers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

int Count(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

struct StartCase {
    const char* name;
    std::vector<std::string> settings;
    int frames;
    const char* tier = "High";
    bool serversUp = false;
    // An input script played during the run, or none.
    const char* script = nullptr;
    // All-data requests the stand-in game server answers with the account conflict first.
    int conflicts = 0;
};

// A phone of the high tier unless a case says otherwise, whatever machine runs the test.
// A first start opens the tutorial picture (the play session test goes through it); these starts
// go straight to the library.
const std::vector<std::string> kDevice = {"device.cpuCores=8", "device.cpuMaxMHz=2400",
                                          "device.memoryBytes=4294967296", "start.tutorial=false"};

class StartUpRun : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUpRun, ReachesTheMainMenu) {
    const StartCase& run = GetParam();
    test_support::TempFolder data;
    std::vector<std::string> arguments = {"--headless", "--virtual-clock",
                                          "--frames",   std::to_string(run.frames),
                                          "--data-dir", data.Path().string()};
    std::vector<std::string> settings = kDevice;
    settings.insert(settings.end(), run.settings.begin(), run.settings.end());
    if (run.script) {
        std::ofstream(data.Path() / "session.script") << run.script;
        arguments.push_back("--script");
        arguments.push_back((data.Path() / "session.script").string());
    }
    std::optional<test_support::StandInServers> servers;
    if (run.serversUp) {
        servers.emplace(TESTSERVER_PROGRAM, ASSETS_DIR, data.Path() / "server", run.conflicts);
        ASSERT_TRUE(servers->Listening());
        settings.push_back("server.production=" + servers->Address());
        settings.push_back("account.server=" + servers->Address());
    }
    for (const std::string& setting : settings) {
        arguments.push_back("--set");
        arguments.push_back(setting);
    }
    const test_support::ProgramOutcome outcome = test_support::RunProgram(GAME_PROGRAM, arguments);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(Count(outcome.output, "start: all data loaded"), 1) << outcome.output;
    EXPECT_EQ(Count(outcome.output, "splash: UIMainMenu shown"), 1) << outcome.output;
    const std::size_t shown = outcome.output.find("splash: UIMainMenu shown");
    const std::size_t removed = outcome.output.find("splash: removed");
    ASSERT_NE(removed, std::string::npos) << outcome.output;
    EXPECT_LT(shown, removed);
    EXPECT_NE(outcome.output.find(std::string("modeLevel =  ") + run.tier), std::string::npos)
        << outcome.output;
    if (run.serversUp) {
        // The start went on at once rather than at its deadline.
        EXPECT_EQ(Count(outcome.output, "start: still waiting"), 0) << outcome.output;
        // One all-data request, and one more after each conflict answer (three at most).
        const std::string beforeStart =
            outcome.output.substr(0, outcome.output.find("start: all data loaded"));
        EXPECT_EQ(Count(beforeStart, "/gamedata/getAllResource"), std::min(run.conflicts, 3) + 1)
            << outcome.output;
    }
    // Each conflict answer logs the account in again, three times at most in a run.
    EXPECT_EQ(Count(outcome.output, "账号冲突"), std::min(run.conflicts, 3)) << outcome.output;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartUpRun,
    ::testing::Values(StartCase{"ServersUp", {"consent=yes"}, 400, "High", true},
                      // The game server first answers the account conflict: the account logs in
                      // again and the fetch runs again, well before the start's 20 s deadline.
                      StartCase{"ServersUpAfterAConflict", {"consent=yes"}, 400, "High", true, nullptr, 1},
                      StartCase{"ServerStuckOnTheConflict", {"consent=yes"}, 400, "High", true, nullptr, 10},
                      StartCase{
                          "ServerUnreachable", {"consent=yes", "server.production=http://127.0.0.1:9/"}, 300},
                      StartCase{"NoNetwork", {"consent=yes", "net.reachability=none"}, 300},
                      StartCase{"LowTierPhone", {"consent=yes", "device.memoryBytes=1073741824"}, 300, "Low"},
                      // The player agrees on the consent dialog over the splash (its OK button at 540x960).
                      StartCase{"ConsentAgreedOnTheDialog",
                                {"consent=ask"},
                                300,
                                "High",
                                false,
                                "wait frames 120\ndown 0 370 390\nwait frames 1\nup 0\nwait frames 150\n"},
                      // The consent dialog stays open: the start goes on at its 20 s deadline.
                      StartCase{"ConsentUnanswered", {"consent=ask"}, 1300}),
    [](const ::testing::TestParamInfo<StartCase>& started) { return std::string(started.param.name); });

// The language table of the server's object assets: the first start with the servers up saves
// the list, the next one downloads the table, and a third start, with no network, reads it from
// its cache.
TEST(StartUpRun, ALanguageTableDownloadedOnceServesTheNextStartOffline) {
    test_support::TempFolder data;
    const auto start = [&](std::vector<std::string> settings) {
        std::vector<std::string> arguments = {"--headless", "--virtual-clock", "--frames",
                                              "300",        "--data-dir",      data.Path().string()};
        settings.insert(settings.end(), kDevice.begin(), kDevice.end());
        settings.push_back("consent=yes");
        for (const std::string& setting : settings) {
            arguments.push_back("--set");
            arguments.push_back(setting);
        }
        return test_support::RunProgram(GAME_PROGRAM, arguments);
    };
    const std::filesystem::path root = data.Path() / "server";
    {
        test_support::StandInServers servers(TESTSERVER_PROGRAM, ASSETS_DIR, root);
        const std::filesystem::path game = root / "gamedata";
        ASSERT_TRUE(servers.Listening());
        const std::string path = "Language/languageBytes133.bytes";
        std::ofstream(game / "ObjectAsset.json")
            << R"([{"id":"languageBytes133","type":"bytes","path":")" << path << R"(","version":"2"}])";
        std::ofstream(game / "versions.json") << R"({"ObjectAsset":"2"})";
        // The recommendation list, which every batch asks for.
        std::ofstream(game / "Cards_custom.json") << R"(["apple"])";
        std::filesystem::create_directories(root / "production" / "Language");
        std::filesystem::copy_file(
            std::filesystem::path(ASSETS_DIR) / "Base/ExcelData/Language_languagetable.bytes",
            root / "production" / path);
        const std::vector<std::string> online = {"server.production=" + servers.Address(),
                                                 "account.server=" + servers.Address(),
                                                 "server.resources=" + servers.Address()};
        for (int run = 0; run < 2; ++run) {
            const test_support::ProgramOutcome outcome = start(online);
            ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
            if (run == 1)
                ASSERT_EQ(Count(outcome.output, "languageBytes133.bytes下载成功"), 1) << outcome.output;
        }
    }
    const test_support::ProgramOutcome offline = start({"net.reachability=none"});
    ASSERT_EQ(offline.exitCode, 0) << offline.output;
    EXPECT_GE(Count(offline.output, "[LocalModel ]  languageBytes size"), 1) << offline.output;
}

// A newer build announced by the server's configuration is told once, by the main menu's check.
TEST(StartUpRun, ANewerBuildIsAnnouncedOnce) {
    test_support::TempFolder data;
    const std::filesystem::path root = data.Path() / "server";
    test_support::StandInServers servers(TESTSERVER_PROGRAM, ASSETS_DIR, root);
    const std::filesystem::path game = root / "gamedata";
    ASSERT_TRUE(servers.Listening());
    std::ofstream(game / "GlobalConfig.json") << R"([{"id":"8","var":"999"},{"id":"9","var":"0"}])";
    std::ofstream(game / "versions.json") << R"({"GlobalConfig":"2"})";
    std::ofstream(game / "Cards_custom.json") << R"(["apple"])";
    std::vector<std::string> arguments = {"--headless", "--virtual-clock", "--frames",
                                          "400",        "--data-dir",      (data.Path() / "data").string()};
    std::vector<std::string> settings = kDevice;
    for (const std::string& setting : {std::string("consent=yes"), "server.production=" + servers.Address(),
                                       "account.server=" + servers.Address()})
        settings.push_back(setting);
    for (const std::string& setting : settings) {
        arguments.push_back("--set");
        arguments.push_back(setting);
    }
    const test_support::ProgramOutcome outcome = test_support::RunProgram(GAME_PROGRAM, arguments);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(Count(outcome.output, "NotifyHasNewBuild"), 1) << outcome.output;
}

}  // namespace
