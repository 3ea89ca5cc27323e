// The game headless, from start-up, playing the climb-tower session script: the tower's entry on
// the main menu, the tower opened from it, its five built-in pictures each tapped in the tower and
// painted to the end, the bonuses taken from their popups, the tower closed. What the game stored
// shows each step reached its owner; the entry is on the first main menu and gone from the last.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// Pixels of the entry's purple mark (#7C5CFF) where the entry sits on a 540 x 960 main menu: the
// second slot, below the accumulation activity's entry.
int EntryPixels(const std::filesystem::path& shot) {
    auto bytes = engine::io::ReadBytes(shot);
    if (!bytes) return -1;
    auto image = engine::DecodePng(*bytes);
    if (!image || image->width != 540 || image->height != 960) return -1;
    int purple = 0;
    for (int top = 480; top < 570; ++top) {
        for (int x = 430; x < 520; ++x) {
            const std::uint8_t* p = image->PixelAt(x, image->height - 1 - top);
            if (std::abs(p[0] - 0x7C) < 20 && std::abs(p[1] - 0x5C) < 20 && std::abs(p[2] - 0xFF) < 20)
                ++purple;
        }
    }
    return purple;
}

TEST(ClimbTowerSession, FiveWinsThroughTheTowerThenItsBonusesTaken) {
    test_support::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "data";
    const std::filesystem::path out = temp.Path() / "shots";
    std::filesystem::create_directories(out);
    const test_support::ProgramOutcome run = test_support::RunProgram(
        GAME_PROGRAM,
        {"--headless", "--virtual-clock", "--set", "consent=yes", "--set", "start.tutorial=false", "--set",
         "activities.panelAtStart=false", "--set", "app.virtualClockStartUtcMilliseconds=1803290400000",
         "--data-dir", data.string(), "--output", out.string(), "--script", SESSION_SCRIPT});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::unique_ptr<engine::PreferenceStore> prefs =
        engine::PreferenceStore::Open(data / "preferences.sqlite");
    ASSERT_TRUE(prefs);
    const std::string five = "strawberry,green_house,layer_cake,pineapple,breakfast";
    EXPECT_EQ(prefs->GetString("ClimbTowerGotCardListKey_"), five) << "won in the tower, in order";
    EXPECT_EQ(prefs->GetString("CompletedHistory"), five) << "the completions reached the account";
    EXPECT_EQ(prefs->GetInt("ClimbTowerCompletedKey_1"), 1);
    EXPECT_EQ(prefs->GetString("IsClimbTowerGetReward"), "1,1");
    EXPECT_EQ(prefs->GetString("VTLToken"), "20");
    EXPECT_EQ(prefs->GetInt("TipCount"), 1 + 5);
    EXPECT_EQ(prefs->GetInt("CurBombCount"), 3 + 3);
    // The activity centre's registry of granted pictures ("id:ticks,..."): the five won and the bonus.
    const std::string granted = prefs->GetString("ThirdReward");
    for (const char* id : {"strawberry:", "green_house:", "layer_cake:", "pineapple:", "breakfast:", "rose:"})
        EXPECT_NE(granted.find(id), std::string::npos) << id << " in " << granted;

    for (const char* shot :
         {"climb-tower-view-5-pictures.png", "climb-tower-top.png", "climb-tower-reward-card.png"})
        EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
    EXPECT_GT(EntryPixels(out / "climb-tower-entry.png"), 500) << "the tower's entry on the main menu";
    EXPECT_EQ(EntryPixels(out / "climb-tower-done.png"), 0) << "a rewarded tower leaves the main menu";
}

}  // namespace
