// The game headless on its offline default, playing the two activity session scripts over one
// data folder. The accumulation activity's detail panel opens over the library at the start; the
// player closes it and meets its floating entry. A picture tapped in the library and painted to its
// end wins the activity's first reward: back in the library the accumulation banner says so and its
// button opens the panel on the won reward, and a fast flick of the list slides the entry aside
// until the list slows. The next start's library lists the reward in the "Activity" category, which
// the player opens from the category bar, the running activities' reward pictures are not in their
// own categories, and a tap on the entry opens the panel.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Pixels of the 540 x 960 screenshot inside a box (rows from the top) that pass the test.
template <typename Test>
int CountPixels(const std::filesystem::path& shot, int left, int top, int right, int bottom, Test test) {
    auto bytes = engine::io::ReadBytes(shot);
    if (!bytes) return -1;
    auto image = engine::DecodePng(*bytes);
    if (!image || image->width != 540 || image->height != 960) return -1;
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (test(image->PixelAt(x, image->height - 1 - y))) ++count;
    return count;
}

// Pixels that differ from the library's background.
int MarkedPixels(const std::filesystem::path& shot, int left, int top, int right, int bottom) {
    return CountPixels(shot, left, top, right, bottom, [](const std::uint8_t* p) {
        return std::abs(p[0] - 251) > 12 || std::abs(p[1] - 247) > 12 || std::abs(p[2] - 242) > 12;
    });
}

// The strong violet of the floating entry and the banner's button.
int VioletPixels(const std::filesystem::path& shot, int left, int top, int right, int bottom) {
    return CountPixels(shot, left, top, right, bottom,
                       [](const std::uint8_t* p) { return p[2] > 230 && p[0] < 170 && p[1] < 150; });
}

// The pale lilac behind the detail panel's title.
bool PanelShown(const std::filesystem::path& shot) {
    return CountPixels(shot, 0, 0, 540, 40, [](const std::uint8_t* p) {
               return std::abs(p[0] - 227) < 16 && std::abs(p[1] - 217) < 16 && p[2] > 240;
           }) > 10000;
}

// The floating entry's button, right of the library's list.
int EntryPixels(const std::filesystem::path& shot) { return VioletPixels(shot, 430, 320, 520, 405); }

test_support::ProgramOutcome Session(const std::filesystem::path& data, const std::filesystem::path& out,
                                     const std::string& script) {
    // Noon of a fixed day, so that no midnight falls inside a session.
    return test_support::RunProgram(
        GAME_PROGRAM,
        {"--headless", "--virtual-clock", "--set", "consent=yes", "--set", "start.tutorial=false", "--set",
         "app.virtualClockStartUtcMilliseconds=1798545600000", "--data-dir", data.string(), "--output",
         out.string(), "--script", std::string(SESSION_DIR) + "/" + script});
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

    EXPECT_TRUE(PanelShown(out / "activities-panel-today.png")) << "the panel opens at the start";
    EXPECT_FALSE(PanelShown(out / "activities-library-new.png"));
    EXPECT_GT(EntryPixels(out / "activities-library-new.png"), 3000) << "closed, it leaves its entry";
    EXPECT_GT(VioletPixels(out / "activities-acc-banner.png", 150, 765, 295, 815), 3000) << "the banner";
    EXPECT_TRUE(PanelShown(out / "activities-panel-won.png")) << "the banner's button opens the panel";
    EXPECT_EQ(EntryPixels(out / "activities-entry-aside.png"), 0) << "a fast list slides the entry aside";
    EXPECT_GT(EntryPixels(out / "activities-entry-back.png"), 3000) << "and back once it slows";

    const test_support::ProgramOutcome second = Session(data, out, "activities-session-2.script");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("[Activity] category Activity: hot_air_balloon"), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("source=Activity"), std::string::npos)
        << "the player picked the Activity tab";
    EXPECT_NE(second.output.find("source=Vehicle"), std::string::npos);

    // One card: the won balloon; the place of a second card is bare left of the accumulation
    // activity's floating entry and below the climb tower's.
    const std::filesystem::path activity = out / "activities-activity-category.png";
    EXPECT_GT(MarkedPixels(activity, 40, 350, 240, 560), 2000);
    EXPECT_EQ(MarkedPixels(activity, 290, 440, 420, 560), 0);
    // The page of Vehicles opens with its pictures (which ones the locks leave out is the lock
    // passes' golden log).
    const std::filesystem::path vehicles = out / "activities-vehicles.png";
    EXPECT_GT(MarkedPixels(vehicles, 40, 610, 240, 820), 2000);
    EXPECT_GT(MarkedPixels(vehicles, 290, 610, 510, 820), 2000);
    EXPECT_TRUE(PanelShown(out / "activities-panel-entry.png")) << "a tap on the entry opens the panel";
}

// The coral of the card-flop entry's button.
int CoralPixels(const std::filesystem::path& shot, int left, int top, int right, int bottom) {
    return CountPixels(shot, left, top, right, bottom, [](const std::uint8_t* p) {
        return std::abs(p[0] - 255) < 12 && std::abs(p[1] - 159) < 20 && std::abs(p[2] - 138) < 20;
    });
}

// The card-flop activity from the library's entry: a picture painted earns three flips; the first
// taps the theme picture and another prize comes up in its place; the last shows the others first;
// flip-all buys the rest for their share of the price and the row is finished.
TEST(ActivitiesSession, TheCardFlopEntryOpensThePanelWhereFlipsAndFlipAllWinTheRow) {
    test_support::TempFolder temp;
    const std::filesystem::path out = temp.Path() / "out";
    std::filesystem::create_directories(out);
    const test_support::ProgramOutcome run = Session(temp.Path() / "data", out, "flop-session.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* line :
         {"card flop 900202 deals 6 face up: 1,2,3,4,5,6", "card flop 900202: step 30 earns a flip (3 left)",
          "card flop 900202 flip 1: tapped 1, turned 5", "card flop reveals the other 3 cards",
          "card flop 900202 flip-all: 3 items for 6 tokens", "card flop 3 cards fly off",
          "card flop 900202 deals 0 face up"})
        EXPECT_NE(run.output.find(std::string("[Activity] ") + line), std::string::npos) << line;
    for (const char* report : {"level_id=3&lottery_number=1&lottery_day=900202&action=1",
                               "level_id=-1&lottery_number=3&lottery_day=900202&action=2"})
        EXPECT_NE(run.output.find(report), std::string::npos) << "the flips report: " << report;
    EXPECT_GT(CoralPixels(out / "flop-entry.png", 430, 610, 520, 700), 3000) << "the entry below the others";
    // The cards' place: six prizes, three after the flips, none once bought.
    EXPECT_GT(MarkedPixels(out / "flop-dealt.png", 50, 180, 490, 550), 20000);
    EXPECT_GT(MarkedPixels(out / "flop-in-progress.png", 50, 180, 490, 550), 10000);
    EXPECT_EQ(MarkedPixels(out / "flop-finished.png", 50, 180, 490, 550), 0);
}

}  // namespace
