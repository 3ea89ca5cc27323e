// The game's start from its boot scene to the main menu, run as a person would run it headless:
// with the game server unreachable, with no network at all, and with the consent never answered.
// Each run reaches the main menu on the local data, raises the all-data event once and removes the
// splash after the menu is shown.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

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
};

// A phone of the high tier unless a case says otherwise, whatever machine runs the test.
const std::vector<std::string> kDevice = {"device.cpuCores=8", "device.cpuMaxMHz=2400",
                                          "device.memoryBytes=4294967296"};

class StartUpRun : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUpRun, ReachesTheMainMenuOnTheLocalData) {
    const StartCase& run = GetParam();
    test_support::TempFolder data;
    std::vector<std::string> arguments = {"--headless", "--virtual-clock",
                                          "--frames",   std::to_string(run.frames),
                                          "--data-dir", data.Path().string()};
    std::vector<std::string> settings = kDevice;
    settings.insert(settings.end(), run.settings.begin(), run.settings.end());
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
    ::testing::Values(
        StartCase{"ServerUnreachable", {"consent=yes", "server.production=http://127.0.0.1:9/"}, 300},
        StartCase{"NoNetwork", {"consent=yes", "net.reachability=none"}, 300},
        StartCase{"LowTierPhone", {"consent=yes", "device.memoryBytes=1073741824"}, 300, "Low"},
        // The consent dialog stays open: the start goes on at its 20 s deadline.
        StartCase{"ConsentUnanswered", {"consent=ask"}, 1300}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
