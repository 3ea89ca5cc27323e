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
};

// A phone of the high tier unless a case says otherwise, whatever machine runs the test.
const std::vector<std::string> kDevice = {"device.cpuCores=8", "device.cpuMaxMHz=2400",
                                          "device.memoryBytes=4294967296"};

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
        servers.emplace(TESTSERVER_PROGRAM, ASSETS_DIR, data.Path() / "server");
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
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartUpRun,
    ::testing::Values(StartCase{"ServersUp", {"consent=yes"}, 400, "High", true},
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

}  // namespace
