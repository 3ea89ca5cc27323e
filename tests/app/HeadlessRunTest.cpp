// The running game, headless, driven by touches: a drag on the palette strip scrolls the strip and
// leaves the picture where it is; the unpainted-picture reminder, scheduled when the game pauses
// after a picture was painted, is opened by the player, reported to attribution, and opens its
// picture on the painting page; a category list scrolled to its bottom reports its category.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

namespace {

// From the start to the library's Food category, past the running card-flop event's theme poster
// and the accumulation panel that open at every start.
constexpr const char* kFood = R"(wait frames 240
down 0 448 723
wait frames 2
up 0
wait frames 30
down 0 495 903
wait frames 2
up 0
wait frames 60
down 0 433 683
wait frames 2
up 0
wait frames 30
down 0 496 683
wait frames 2
up 0
wait frames 60
)";

// A flick up the list.
constexpr const char* kFlickUp = R"(down 0 270 300
wait frames 1
move 0 270 500
wait frames 1
move 0 270 700
wait frames 1
move 0 270 820
wait frames 1
up 0
wait frames 40
)";

// The apple opened from the first card of Food, and its first tap (which zooms in).
constexpr const char* kAppleFromItsCard = R"(down 0 140 505
wait frames 2
up 0
wait frames 90
picture press
wait frames 1
up 0
wait frames 150
)";

constexpr const char* kStripDrag = R"(screenshot strip-before.png
down 0 420 65
wait frames 1
move 0 380 65
wait frames 1
move 0 320 65
wait frames 1
move 0 260 65
wait frames 1
move 0 200 65
wait frames 1
move 0 140 66
wait frames 1
up 0
wait frames 60
screenshot strip-after.png
quit
)";

constexpr const char* kReminder = R"(picture press
wait frames 1
up 0
wait frames 40
key back
wait frames 60
pause
wait frames 5
resume
wait frames 30
screenshot before-tap.png
sdk tap-notification 2
wait frames 120
screenshot after-tap.png
quit
)";

int Count(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

std::optional<engine::Image> Screenshot(const std::filesystem::path& shot) {
    auto bytes = engine::io::ReadBytes(shot);
    auto image = bytes ? engine::DecodePng(*bytes) : engine::Result<engine::Image>(bytes.GetError());
    if (!image || image->width != 540 || image->height != 960) return std::nullopt;
    return std::move(*image);
}

// Pixels that differ between two screenshots in the rows [top, bottom) (counted from the top).
int ChangedPixels(const engine::Image& a, const engine::Image& b, int top, int bottom) {
    int changed = 0;
    const int channels = engine::BytesPerPixel(a.format);
    for (int row = top; row < bottom; ++row)
        for (int x = 0; x < a.width; ++x)
            if (!std::equal(a.PixelAt(x, a.height - 1 - row), a.PixelAt(x, a.height - 1 - row) + channels,
                            b.PixelAt(x, b.height - 1 - row)))
                ++changed;
    return changed;
}

test_support::ProgramOutcome Play(const test_support::TempFolder& temp, const std::string& script) {
    std::ofstream(temp.Path() / "session.script") << script;
    return test_support::RunProgram(
        GAME_PROGRAM, {"--headless", "--virtual-clock", "--set", "consent=yes", "--set",
                       "start.tutorial=false", "--data-dir", (temp.Path() / "data").string(), "--output",
                       temp.Path().string(), "--script", (temp.Path() / "session.script").string()});
}

// Pixels near the hint button's yellow at the painting page's top right (540 x 960, rows from the top).
int HintButtonPixels(const std::filesystem::path& shot) {
    const std::optional<engine::Image> image = Screenshot(shot);
    if (!image) return -1;
    int count = 0;
    for (int top = 35; top < 80; ++top)
        for (int x = 460; x < 505; ++x) {
            const std::uint8_t* p = image->PixelAt(x, image->height - 1 - top);
            if (std::abs(p[0] - 255) < 20 && std::abs(p[1] - 214) < 20 && std::abs(p[2] - 107) < 30) ++count;
        }
    return count;
}

TEST(PaintingPageRun, ADragOnTheStripScrollsItAndLeavesThePicture) {
    test_support::TempFolder temp;
    const test_support::ProgramOutcome outcome =
        Play(temp, std::string(kFood) + kAppleFromItsCard + kStripDrag);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    const std::optional<engine::Image> before = Screenshot(temp.Path() / "strip-before.png");
    const std::optional<engine::Image> after = Screenshot(temp.Path() / "strip-after.png");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(ChangedPixels(*before, *after, 110, 810), 0) << "the zoomed picture did not pan";
    EXPECT_GT(ChangedPixels(*before, *after, 840, 960), 5000) << "the strip scrolled";
}

TEST(PaintingPageRun, TheUnpaintedReminderIsReportedAndOpensItsPicture) {
    test_support::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "data";
    const test_support::ProgramOutcome outcome =
        Play(temp, std::string(kFood) + kAppleFromItsCard + kReminder);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("no notification 2 is scheduled"), std::string::npos) << outcome.output;
    auto attribution = engine::io::ReadText(data / "platform-logs" / "attribution.jsonl");
    ASSERT_TRUE(attribution);
    EXPECT_NE(attribution->find("\"event\":\"afPushInfo\""), std::string::npos) << *attribution;
    EXPECT_EQ(HintButtonPixels(temp.Path() / "before-tap.png"), 0) << "the library before the tap";
    EXPECT_GT(HintButtonPixels(temp.Path() / "after-tap.png"), 500) << "the painting page after it";
    // Each opening of the picture reports its entry as a level row (action 1), each leaving its exit (2).
    EXPECT_EQ(Count(outcome.output, "tableName:corvanta_level parameters: uptime="), 3) << outcome.output;
    EXPECT_EQ(Count(outcome.output, "&action=1&level_id=apple&"), 2) << outcome.output;
}

}  // namespace

namespace {

TEST(LibraryRun, ACategoryListScrolledToItsBottomReportsItsCategoryOnce) {
    test_support::TempFolder temp;
    const test_support::ProgramOutcome outcome =
        Play(temp, std::string(kFood) + kFlickUp + kFlickUp + kFlickUp + "wait frames 20\nquit\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(Count(outcome.output, "&scene=18&source=Food&"), 1) << outcome.output;
}

}  // namespace
