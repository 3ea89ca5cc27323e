// The vector painting page alone, as game --vector-starter opens it (docs/diagnostics/
// vector-starter.script): the sample picture on the page, its palette strip, six blocks filled by
// taps and saved; another built-in vector picture by its id. The refusals of ids it cannot open are
// in CommandLineTest.

#include "tests/support/HeadlessSession.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "platform/common/Common.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct StarterRun {
    test_support::ProgramOutcome outcome;
    std::filesystem::path shots, data;
};

StarterRun Start(const test_support::TempFolder& temp, std::vector<std::string> picture) {
    StarterRun run{{}, temp.Path() / "shots", temp.Path() / "data"};
    std::filesystem::create_directories(run.shots);
    std::vector<std::string> arguments = {"--vector-starter"};
    arguments.insert(arguments.end(), picture.begin(), picture.end());
    arguments.insert(arguments.end(), {"--headless", "--virtual-clock", "--data-dir", run.data.string(),
                                       "--output", run.shots.string(), "--script", SESSION_SCRIPT});
    run.outcome = test_support::RunProgram(GAME_PROGRAM, std::move(arguments));
    if (const char* folder = std::getenv("GAME_VECTOR_STARTER_SCREENSHOTS"); folder && picture.empty())
        for (const auto& entry : std::filesystem::directory_iterator(run.shots))
            std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    return run;
}

// The fills the game reported saved, as "picture number: blocks filled".
std::vector<std::pair<std::string, std::size_t>> SavedFills(const StarterRun& run) {
    std::vector<std::pair<std::string, std::size_t>> fills;
    for (const nlohmann::json& line :
         platform::ReadJsonLines(run.data / "platform-logs" / "vector-fills.jsonl"))
        fills.emplace_back(line["picture"].get<std::string>(), line["blocks"].size());
    return fills;
}

TEST(VectorStarterSession, TheSamplePictureOpensOnThePageAndPaints) {
    test_support::TempFolder temp;
    const StarterRun run = Start(temp, {});
    ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.output;
    EXPECT_NE(run.outcome.output.find("Init end"), std::string::npos) << run.outcome.output;
    EXPECT_NE(run.outcome.output.find("scene VectorStarter"), std::string::npos) << run.outcome.output;
    const std::filesystem::path opened = run.shots / "vector-starter.png";
    const std::filesystem::path painted = run.shots / "vector-starter-painted.png";
    // The strip offers the butterfly's colours, orange first, then yellow; the board shows no
    // yellow until the taps have filled the first colour and gone on to the second.
    EXPECT_GT(test_support::PixelsNear(opened, 0, 830, 540, 960, 255, 177, 49), 500);
    EXPECT_GT(test_support::PixelsNear(opened, 0, 830, 540, 960, 250, 230, 0), 500);
    EXPECT_EQ(test_support::PixelsNear(opened, 0, 110, 540, 820, 250, 230, 0), 0);
    EXPECT_GT(test_support::PixelsNear(painted, 0, 110, 540, 820, 250, 230, 0), 1000);
    // Each tap's fill was saved, one more block each time.
    const auto fills = SavedFills(run);
    ASSERT_EQ(fills.size(), 6u);
    for (std::size_t i = 0; i < fills.size(); ++i) {
        EXPECT_EQ(fills[i].first, "5001");
        EXPECT_EQ(fills[i].second, i + 1);
    }
}

TEST(VectorStarterSession, AnotherBuiltInVectorPictureByItsId) {
    test_support::TempFolder temp;
    const StarterRun run = Start(temp, {"sailing_kids"});
    ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.output;
    const auto fills = SavedFills(run);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front().first, "5002");
}

}  // namespace
