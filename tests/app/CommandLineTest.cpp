// Runs the game program itself: every option it cannot honour ends it with a message and a non-zero
// exit, and the settings page in docs/ is the one the program prints.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Outcome = test_support::ProgramOutcome;

// Adds no arguments of its own, so each caller passes the headless switch and the data folder
// itself where the run needs them.
Outcome RunGame(std::vector<std::string> arguments) {
    return test_support::RunProgram(GAME_PROGRAM, std::move(arguments));
}

// GoogleTest builds a new fixture object for each TEST_F, so no test sees the files or the game
// data of another.
class CommandLineTest : public ::testing::Test {
protected:
    // Only composes the path and creates nothing, which lets the tests also name files and folders
    // that must not exist.
    std::string In(const std::string& name) const { return (m_folder.Path() / name).string(); }
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the game is started on it.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(In(name)) << text;
        return In(name);
    }
    // A quick headless run that writes nothing outside the temporary folder.
    std::vector<std::string> Base() const {
        // Two frames keep the run short and also fix the range of valid screenshot frames at 1 to
        // 2, which the cases with frames 0 and 3 rely on.
        return {"--headless", "--virtual-clock", "--data-dir", In("data"), "--frames", "2"};
    }
    test_support::TempFolder m_folder;
};

TEST_F(CommandLineTest, EveryBadInputEndsTheGameWithAMessage) {
    const std::string badFile = Write("bad.json", R"({"net": {"reachability": "nope"}})");
    // Nested objects stand for dotted keys: the message expected for this file names
    // "screen.width".
    const std::string unknownFile = Write("unknown.json", R"({"screen": {"width": 100}})");
    const std::string badScript = Write("bad.script", "this is not a step\n");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    // Rejected arguments end with 2. The one row with 1 has a valid frame, 1 of 2, and fails
    // because the folder for its picture does not exist.
    const std::vector<Case> cases = {
        {{"--set", "=x"}, 2, "--set takes key=value"},
        {{"--set", "x"}, 2, "--set takes key=value"},
        {{"--set", "no.such.key=1"}, 2, "unknown setting \"no.such.key\""},
        {{"--set", "net.reachability=nope"}, 2, "\"nope\" is not one of None, CarrierData, LocalNetwork"},
        {{"--set", "ads.playMs=soon"}, 2, "setting \"ads.playMs\": \"soon\" is not a whole number"},
        {{"--set", "device.timeZone=Not/AZone"}, 2, "device.timeZone"},
        {{"--settings", badFile}, 2, "\"nope\" is not one of None, CarrierData, LocalNetwork"},
        {{"--settings", unknownFile}, 2, "unknown setting \"screen.width\""},
        {{"--settings", In("missing.json")}, 2, "cannot open"},
        {{"--script", In("missing.script")}, 2, "--script " + In("missing.script")},
        {{"--script", badScript}, 2, "--script " + badScript},
        {{"--screenshot", "0:" + In("zero.png")}, 2, "frames count from 1"},
        {{"--screenshot", "3:" + In("late.png")}, 2, "is past the last frame (--frames 2)"},
        {{"--screenshot", "1:" + In("no/such/folder/shot.png")},
         1,
         "--screenshot " + In("no/such/folder/shot.png")},
        {{"--frames", "-1"}, 2, "--frames takes a whole number"},
        {{"--frames", "0"}, 2, "--frames takes a whole number of frames, 1 or more"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--scene", "../UI/Prefabs/UIToast"}, 2, "--scene takes a scene name"},
        {{"--scene", "nosuch"}, 2, "--scene nosuch: no scene file"},
        {{"--vector-starter", "nosuch"},
         2,
         "--vector-starter nosuch: no picture nosuch in the built-in library"},
        {{"--vector-starter", "apple"}, 2, "apple is a bitmap picture"},
        {{"--vector-starter", "--scene", "diagnostics"}, 2, "--vector-starter and --scene"},
    };
    // The case's arguments follow the base ones, so a row such as "--frames 0" runs as "--frames 2
    // ... --frames 0" and the repeated option must still be checked. The expectations do not
    // abort, so one failing row leaves the later ones to run.
    for (const Case& c : cases) {
        std::vector<std::string> arguments = Base();
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = RunGame(arguments);
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << shown << "\n" << outcome.output;
        EXPECT_THAT(outcome.output, ::testing::HasSubstr(c.message)) << shown;
    }
}

// Base() would not do here: with its "--frames 2" the request for frame 500 is refused up front
// with exit code 2, whereas this run has to start and end first, giving 1.
TEST_F(CommandLineTest, AScreenshotWhoseFrameNeverComesFailsTheRun) {
    // Without --frames a headless run stops on its own, before frame 500.
    const Outcome outcome = RunGame({"--headless", "--virtual-clock", "--data-dir", In("data"),
                                     "--screenshot", "500:" + In("never.png")});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_THAT(outcome.output, ::testing::HasSubstr("before every screenshot's frame came"));
}

TEST_F(CommandLineTest, GoodRunsWriteTheirScreenshotsAndOfflineIsAccepted) {
    std::vector<std::string> arguments = Base();
    // "--screenshot" has to stay last in this list, because its value is the next argument pushed.
    // Frame 2 is the last one of the run, so the upper end of the range counts as valid.
    for (const char* extra : {"--set", "net.reachability=none", "--screenshot"}) arguments.push_back(extra);
    arguments.push_back("2:" + In("two.png"));
    const Outcome outcome = RunGame(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_TRUE(std::filesystem::exists(In("two.png"))) << outcome.output;
}

TEST(SettingsPageTest, DocsSettingsIsWhatTheGamePrints) {
    const Outcome listed = RunGame({"--list-settings"});
    // Stops here on a failed run, so that an error message is not compared with the page.
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    std::ifstream in(SETTINGS_PAGE);
    std::stringstream committed;
    // A page that cannot be opened leaves this text empty, so the comparison below fails for it
    // too.
    committed << in.rdbuf();
    // The whole text must match exactly, so a change to any printed setting needs the page
    // regenerated with it.
    EXPECT_EQ(committed.str(), listed.output)
        << "docs/settings.md differs from the code; regenerate it with: build/dev/app/game --list-settings > "
           "docs/settings.md";
}

}  // namespace
