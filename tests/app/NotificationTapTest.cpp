// A tapped local notification in the running game: the unpainted-picture reminder, scheduled when
// the game pauses after a picture was painted, is opened by the player; it is reported to
// attribution and opens its picture on the painting page.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr const char* kSession = R"(wait frames 240
down 0 433 683
wait frames 2
up 0
wait frames 30
down 0 496 683
wait frames 2
up 0
wait frames 60
down 0 140 505
wait frames 2
up 0
wait frames 90
picture press
wait frames 1
up 0
wait frames 150
picture press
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

// Pixels near the hint button's yellow at the painting page's top right (540 x 960, rows from the top).
int HintButtonPixels(const std::filesystem::path& shot) {
    auto bytes = engine::io::ReadBytes(shot);
    auto image = bytes ? engine::DecodePng(*bytes) : engine::Result<engine::Image>(bytes.GetError());
    if (!image || image->width != 540 || image->height != 960) return -1;
    int count = 0;
    for (int top = 35; top < 80; ++top)
        for (int x = 460; x < 505; ++x) {
            const std::uint8_t* p = image->PixelAt(x, image->height - 1 - top);
            if (std::abs(p[0] - 255) < 20 && std::abs(p[1] - 214) < 20 && std::abs(p[2] - 107) < 30) ++count;
        }
    return count;
}

TEST(NotificationTap, TheUnpaintedReminderIsReportedAndOpensItsPicture) {
    test_support::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "data";
    std::ofstream(temp.Path() / "session.script") << kSession;
    const test_support::ProgramOutcome outcome = test_support::RunProgram(
        GAME_PROGRAM, {"--headless", "--virtual-clock", "--set", "consent=yes", "--set", "start.tutorial=false",
                       "--data-dir", data.string(), "--output", temp.Path().string(), "--script",
                       (temp.Path() / "session.script").string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("no notification 2 is scheduled"), std::string::npos) << outcome.output;
    auto attribution = engine::io::ReadText(data / "platform-logs" / "attribution.jsonl");
    ASSERT_TRUE(attribution);
    EXPECT_NE(attribution->find("\"event\":\"afPushInfo\""), std::string::npos) << *attribution;
    EXPECT_EQ(HintButtonPixels(temp.Path() / "before-tap.png"), 0) << "the library before the tap";
    EXPECT_GT(HintButtonPixels(temp.Path() / "after-tap.png"), 500) << "the painting page after it";
}

}  // namespace
