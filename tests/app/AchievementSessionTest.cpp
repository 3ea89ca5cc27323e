// The game headless from start-up, playing the achievements session script: the Awards tab, the
// library tab, the turkey painted press by press to its completion, the automatic popups, the
// achievement page opened from the popup's View button, a claim paid after the rewarded video that
// stamps the stage and slides the next one in, the next stage's reward page and the theme medal row. The
// saved fills, the tracking rows of the reached and claimed stages and the screenshots show each step.

#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

// Pixels of a 540 x 960 screenshot inside the box (rows from the top) that the test accepts;
// -1 when the file is missing or of another size.
int CountPixels(const std::filesystem::path& shot, int left, int top, int right, int bottom,
                const std::function<bool(Rgb)>& wanted) {
    auto bytes = engine::io::ReadBytes(shot);
    if (!bytes) return -1;
    auto image = engine::DecodePng(*bytes);
    if (!image || image->width != 540 || image->height != 960 || engine::BytesPerPixel(image->format) < 3)
        return -1;
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = image->PixelAt(x, image->height - 1 - y);
            count += wanted({p[0], p[1], p[2]}) ? 1 : 0;
        }
    }
    return count;
}

// The medal of a popup, centred at (270, 180).
int MedalPixels(const std::filesystem::path& shot, const std::function<bool(Rgb)>& wanted) {
    return CountPixels(shot, 200, 110, 340, 250, wanted);
}

TEST(AchievementSession, TheCompletionRaisesItsStageWhosePopupLeadsToThePageAndAClaimPays) {
    test_support::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "data";
    const std::filesystem::path out = temp.Path() / "shots";
    std::filesystem::create_directories(out);
    const std::filesystem::path log = temp.Path() / "game.log";
    // Only our own program, our own script and temp paths go into the command.
    const std::string command = std::string("'") + GAME_PROGRAM +
                                "' --headless --virtual-clock --set consent=yes --set start.tutorial=false "
                                "--set ads.sdkKey=session "
                                "--set ads.rewardedAdUnitId=rewarded --data-dir '" +
                                data.string() + "' --output '" + out.string() + "' --script '" +
                                SESSION_SCRIPT + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(log);
    const std::string output((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << output;

    // Every region of the turkey filled, through presses.
    std::ifstream fillsFile(data / "platform-logs" / "fills.jsonl");
    ASSERT_TRUE(fillsFile) << "no fills log\n" << output;
    std::vector<nlohmann::json> fills;
    for (std::string line; std::getline(fillsFile, line);)
        if (!line.empty()) fills.push_back(nlohmann::json::parse(line));
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().at("picture"), "turkey");
    EXPECT_EQ(fills.back().at("regions").size(), 93U);

    // The tracking rows: the first hint stage and Painter 1 reached (action 1), Painter 1 claimed (2).
    const auto reported = [&output](const std::string& medal, const std::string& action) {
        for (std::size_t at = output.find("corvanta_medal"); at != std::string::npos;
             at = output.find("corvanta_medal", at + 1)) {
            const std::string line = output.substr(at, output.find('\n', at) - at);
            if (line.find("medal_id=" + medal + "&") != std::string::npos &&
                line.find("action=" + action) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(reported("401", "1")) << output;
    EXPECT_TRUE(reported("101", "1")) << output;
    EXPECT_TRUE(reported("101", "2")) << "the claim after the video\n" << output;

    // The page from the tab, the popups in their order, the reward page of the next stage.
    const auto purple = [](Rgb p) { return p.b > 200 && p.r > 90 && p.r < 160 && p.g < 120; };
    EXPECT_GT(CountPixels(out / "session-goals.png", 110, 115, 265, 160, purple), 2000)
        << "the Goals tab selected";
    EXPECT_GT(CountPixels(out / "session-themes.png", 275, 115, 430, 160, purple), 2000)
        << "the Themes tab selected";
    const auto hintBlue = [](Rgb p) { return p.b > 180 && p.r < 130 && p.g > 140; };
    const auto painterSalmon = [](Rgb p) { return p.r > 200 && p.g > 100 && p.g < 170 && p.b < 150; };
    EXPECT_GT(MedalPixels(out / "session-popup-hints.png", hintBlue), 4000) << "Hint Master 1 first";
    EXPECT_GT(MedalPixels(out / "session-popup-painter.png", painterSalmon), 4000) << "then Painter 1";
    // The moon: greys inside the white panel.
    const auto grey = [](Rgb p) {
        return std::max({p.r, p.g, p.b}) < 200 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 20;
    };
    EXPECT_GT(CountPixels(out / "session-reward-page.png", 110, 170, 430, 490, grey), 5000)
        << "Painter 2's reward picture";
    // Mid-slide: Painter 1's claimed stamp leaves to the left as Painter 2's gold star comes in.
    const auto stampGreen = [](Rgb p) { return p.g > 150 && p.r < 110 && p.b < 130; };
    const auto gold = [](Rgb p) { return p.r > 200 && p.g > 130 && p.g < 200 && p.b < 90; };
    EXPECT_GT(CountPixels(out / "session-stage-slide.png", 0, 180, 240, 310, stampGreen), 1500)
        << "the claimed stamp on the leaving slot";
    EXPECT_GT(CountPixels(out / "session-stage-slide.png", 240, 180, 540, 310, gold), 1500)
        << "the next stage's slot sliding in";
    // The theme row: a medal on its blue name plate.
    const auto plateBlue = [](Rgb p) { return p.b > 200 && p.r > 70 && p.r < 120 && p.g > 95 && p.g < 135; };
    EXPECT_GT(CountPixels(out / "session-theme-row.png", 40, 290, 250, 330, plateBlue), 3000)
        << "the theme medal's plate";
}

}  // namespace
