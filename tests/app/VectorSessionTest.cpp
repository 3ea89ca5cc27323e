// A vector picture met as a player meets it, headless: the New list dragged to the garden
// butterfly's card, the card tapped, a few blocks filled by taps, the rest painted by the scripted
// player, and the completion page showing the finished picture in its colours, with the library's
// coloured thumbnail saved beside it (docs/coloring/vector-session.script).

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

TEST(VectorSession, AVectorPictureFromTheNewListPaintedToItsCompletionPage) {
    test_support::TempFolder temp;
    const std::filesystem::path shots = temp.Path() / "shots", data = temp.Path() / "data";
    std::filesystem::create_directories(shots);
    const test_support::ProgramOutcome outcome =
        test_support::RunProgram(GAME_PROGRAM, {"--headless", "--virtual-clock", "--data-dir", data.string(),
                                                "--output", shots.string(), "--script", SESSION_SCRIPT,
                                                "--set", "consent=yes", "--set", "start.tutorial=false"});
    const std::string& log = outcome.output;
    ASSERT_EQ(outcome.exitCode, 0) << log;
    // The completion was reported for every block of the butterfly.
    EXPECT_NE(log.find("action=3&level_id=garden_butterfly"), std::string::npos) << log;
    EXPECT_EQ(log.find("no finished board"), std::string::npos) << log;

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

}  // namespace
