// A vector picture met as a player meets it, headless: the New list dragged to the garden
// butterfly's card, the card tapped, a few blocks filled by taps, the rest painted by the scripted
// player, and the completion page showing the finished picture in its colours, with the library's
// coloured thumbnail saved beside it, and the activities counting it (docs/coloring/vector-session.script).
// And the built-in vector pictures from their own category: the hint, back with the progress on the card and
// in My Work, reopened with its fills, deleted (docs/coloring/vector-library.script). And the painting page's
// tools on one of them: the hint spent, the one-hint video, a palette cell, a drag, the wheel and
// the first colour finished (docs/coloring/vector-tools.script).

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

struct Rgb {
    int r, g, b;
};
// The picture's flowers as the board paints them.
constexpr Rgb kYellow{250, 230, 0}, kPink{239, 0, 121}, kBlue{0, 97, 250};
// The sailing kids' skin, their second colour.
constexpr Rgb kSkin{226, 183, 156};

std::optional<engine::Image> ReadPng(const std::filesystem::path& path) {
    auto bytes = engine::io::ReadBytes(path);
    if (!bytes) return std::nullopt;
    auto image = engine::DecodePng(*bytes);
    if (!image) return std::nullopt;
    return std::move(*image);
}

// Pixels within 24 of the colour in a rectangle of the image (rows from the top); -1 without it.
int PixelsNear(const std::filesystem::path& file, int left, int top, int right, int bottom, Rgb colour) {
    const std::optional<engine::Image> image = ReadPng(file);
    if (!image || right > image->width || bottom > image->height) return -1;
    int near = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = image->PixelAt(x, image->height - 1 - y);
            if (std::abs(p[0] - colour.r) <= 24 && std::abs(p[1] - colour.g) <= 24 &&
                std::abs(p[2] - colour.b) <= 24)
                ++near;
        }
    return near;
}

test_support::ProgramOutcome Session(const std::filesystem::path& data, const std::filesystem::path& shots,
                                     const std::string& script,
                                     const std::vector<std::string>& settings = {}) {
    std::vector<std::string> arguments{"--headless", "--virtual-clock", "--data-dir", data.string(),
                                       "--output",   shots.string(),    "--script",   script,
                                       "--set",      "consent=yes",     "--set",      "start.tutorial=false"};
    for (const std::string& setting : settings) {
        arguments.emplace_back("--set");
        arguments.push_back(setting);
    }
    test_support::ProgramOutcome outcome = test_support::RunProgram(GAME_PROGRAM, std::move(arguments));
    if (const char* folder = std::getenv("GAME_VECTOR_SCREENSHOTS"))
        for (const auto& entry : std::filesystem::directory_iterator(shots))
            std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    return outcome;
}

TEST(VectorSession, AVectorPictureFromTheNewListPaintedToItsCompletionPage) {
    test_support::TempFolder temp;
    const std::filesystem::path shots = temp.Path() / "shots", data = temp.Path() / "data";
    std::filesystem::create_directories(shots);
    const test_support::ProgramOutcome outcome = Session(data, shots, SESSION_SCRIPT);
    const std::string& log = outcome.output;
    ASSERT_EQ(outcome.exitCode, 0) << log;
    // The completion was reported for every block of the butterfly.
    EXPECT_NE(log.find("action=3&level_id=garden_butterfly"), std::string::npos) << log;
    EXPECT_EQ(log.find("no finished board"), std::string::npos) << log;
    // As the completion page opened: the first finish told to the game server (offline it fails) and
    // the rating prompt's rule looked at.
    EXPECT_NE(log.find("FirstFinishPic fail"), std::string::npos) << log;
    EXPECT_NE(log.find("needCount = 3"), std::string::npos) << log;
    // The activities heard the vector page: its fills earned the card flips, its completion the
    // accumulation's prize, and its close the card-flop's tip.
    for (const char* line : {"card flop 900202: step 30 earns a flip (3 left)",
                             "accumulation grant hot_air_balloon", "card flop push FlopActivityTips 1,30"})
        EXPECT_NE(log.find(std::string("[Activity] ") + line), std::string::npos) << line;

    // The picture's square on the completion page: the flowers in their colours; on the opened
    // board none of them yet.
    for (const Rgb colour : {kYellow, kPink, kBlue}) {
        EXPECT_GT(PixelsNear(shots / "vector-complete.png", 30, 170, 510, 650, colour), 8000)
            << colour.r << "," << colour.g << "," << colour.b;
        EXPECT_EQ(PixelsNear(shots / "vector-opened.png", 0, 110, 540, 820, colour), 0)
            << colour.r << "," << colour.g << "," << colour.b;
    }
    // A few taps filled some of the first colours only.
    EXPECT_GT(PixelsNear(shots / "vector-tapped.png", 0, 110, 540, 820, kYellow), 1000);
    EXPECT_EQ(PixelsNear(shots / "vector-tapped.png", 0, 110, 540, 820, kPink), 0);

    // The library's card shows the coloured thumbnail.
    const std::filesystem::path thumbnail = data / "garden_butterfly_colthu.png";
    const std::optional<engine::Image> image = ReadPng(thumbnail);
    ASSERT_TRUE(image) << thumbnail;
    EXPECT_EQ(image->width, 768);
    EXPECT_GT(PixelsNear(thumbnail, 0, 0, 768, 768, kPink), 20000);
}

TEST(VectorSession, TheVectorCategoryTheHintAndTheProgressKeptThenDeleted) {
    test_support::TempFolder temp;
    const std::filesystem::path shots = temp.Path() / "shots", data = temp.Path() / "data";
    std::filesystem::create_directories(shots);
    const test_support::ProgramOutcome outcome = Session(data, shots, LIBRARY_SCRIPT);
    const std::string& log = outcome.output;
    ASSERT_EQ(outcome.exitCode, 0) << log;
    // The hint moved the view; the loading watch ended when the picture was ready.
    EXPECT_NE(log.find("vector hint: sailing_kids"), std::string::npos) << log;
    EXPECT_EQ(log.find("is slow to load"), std::string::npos) << log;

    const auto board = [&](const char* file) { return PixelsNear(shots / file, 0, 110, 540, 820, kSkin); };
    EXPECT_EQ(board("vector-lib-opened.png"), 0);
    EXPECT_GT(board("vector-lib-painted.png"), 200);
    // Reopened from My Work with its fills; after the delete, unpainted.
    EXPECT_GT(board("vector-lib-reopened.png"), 200);
    EXPECT_EQ(board("vector-lib-restarted.png"), 0);
    // My Work's card shows the progress thumbnail, the board as it was left.
    EXPECT_GT(PixelsNear(shots / "vector-lib-mywork.png", 20, 180, 270, 440, kSkin), 20);
    const std::optional<engine::Image> thumbnail = ReadPng(data / "sailing_kids_colthu.png");
    EXPECT_FALSE(thumbnail) << "the delete removes the progress thumbnail";
}

TEST(VectorSession, ThePaintingPagesToolsTheStripAndTheBoardsTouches) {
    test_support::TempFolder temp;
    const std::filesystem::path shots = temp.Path() / "shots", data = temp.Path() / "data";
    std::filesystem::create_directories(shots);
    // The ad SDK started, so that the hint button's video plays and pays.
    const test_support::ProgramOutcome outcome =
        Session(data, shots, TOOLS_SCRIPT, {"ads.sdkKey=session-key", "ads.rewardedAdUnitId=rewarded"});
    const std::string& log = outcome.output;
    ASSERT_EQ(outcome.exitCode, 0) << log;
    // The hint spent, then with none left the one-hint video asked for and its reward paid.
    EXPECT_NE(log.find("vector hint: sailing_kids"), std::string::npos) << log;
    EXPECT_NE(log.find("powerup_hint_get=0&powerup_hint_use=1&scene=4"), std::string::npos) << log;
    EXPECT_NE(log.find("AdManager: reward for Reward_Level"), std::string::npos) << log;
    EXPECT_NE(log.find("powerup_hint_get=1&powerup_hint_use=0&scene=2"), std::string::npos) << log;

    // The strip's first cell: the first colour (grey) when opened; once the first colour is
    // finished, its cell is gone and the skin colour's comes first.
    const auto firstCell = [&](const char* file, Rgb colour) {
        return PixelsNear(shots / file, 22, 880, 48, 910, colour);
    };
    EXPECT_EQ(firstCell("vector-tools-opened.png", kSkin), 0);
    EXPECT_GT(firstCell("vector-tools-painted.png", kSkin), 300);
    // The drag moved the picture: the board's pixels before and after it differ.
    const std::optional<engine::Image> before = ReadPng(shots / "vector-tools-cell.png");
    const std::optional<engine::Image> after = ReadPng(shots / "vector-tools-dragged.png");
    ASSERT_TRUE(before && after);
    EXPECT_NE(before->pixels, after->pixels);
}

}  // namespace
