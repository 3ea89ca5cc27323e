// The game headless on its offline default, playing the two activity session scripts over one
// data folder: a picture tapped in the library and painted to its end wins the accumulation
// activity's first reward; the next start's library lists it in the "Activity" category, which
// the player opens from the category bar, and the running activities' reward pictures are not in
// their own categories.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// Pixels of the 540 x 960 screenshot inside a box (rows from the top) that differ from the
// library's background.
int MarkedPixels(const std::filesystem::path& shot, int left, int top, int right, int bottom) {
    auto bytes = engine::io::ReadBytes(shot);
    if (!bytes) return -1;
    auto image = engine::DecodePng(*bytes);
    if (!image || image->width != 540 || image->height != 960) return -1;
    int marked = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = image->PixelAt(x, image->height - 1 - y);
            if (std::abs(p[0] - 251) > 12 || std::abs(p[1] - 247) > 12 || std::abs(p[2] - 242) > 12) ++marked;
        }
    }
    return marked;
}

test_support::ProgramOutcome Session(const std::filesystem::path& data, const std::filesystem::path& out,
                                     const std::string& script) {
    // Noon of a fixed day, so that no midnight falls inside a session.
    return test_support::RunProgram(
        GAME_PROGRAM, {"--headless", "--virtual-clock", "--set", "consent=yes", "--set",
                       "app.virtualClockStartUtcMilliseconds=1798545600000", "--data-dir", data.string(),
                       "--output", out.string(), "--script", std::string(SESSION_DIR) + "/" + script});
}

TEST(ActivitiesSession, APictureWonByCompletingOneIsInTheActivityCategoryNextTime) {
    test_support::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "data";
    const std::filesystem::path out = temp.Path() / "shots";
    std::filesystem::create_directories(out);

    const test_support::ProgramOutcome first = Session(data, out, "activities-session-1.script");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("[Activity] accumulation new activity: 9001"), std::string::npos)
        << first.output;
    EXPECT_NE(first.output.find("[Activity] card flop new activity: 9002"), std::string::npos);
    EXPECT_NE(first.output.find("[Activity] accumulation grant hot_air_balloon"), std::string::npos)
        << "the first completion of the day reaches the first threshold";

    const test_support::ProgramOutcome second = Session(data, out, "activities-session-2.script");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("[Activity] category Activity: hot_air_balloon"), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("source=Activity"), std::string::npos)
        << "the player picked the Activity tab";
    EXPECT_NE(second.output.find("source=Vehicle"), std::string::npos);

    // One card: the won balloon; the place of a second card is bare below the climb tower's
    // floating entry, which stands at the right edge under the category bar.
    const std::filesystem::path activity = out / "activities-activity-category.png";
    EXPECT_GT(MarkedPixels(activity, 40, 350, 240, 560), 2000);
    EXPECT_EQ(MarkedPixels(activity, 290, 440, 510, 560), 0);
    // The page of Vehicles opens with its pictures (which ones the locks leave out is the lock
    // passes' golden log).
    const std::filesystem::path vehicles = out / "activities-vehicles.png";
    EXPECT_GT(MarkedPixels(vehicles, 40, 610, 240, 820), 2000);
    EXPECT_GT(MarkedPixels(vehicles, 290, 610, 510, 820), 2000);
}

}  // namespace
