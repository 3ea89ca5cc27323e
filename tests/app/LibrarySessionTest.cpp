// The game in its desktop window under Xvfb, from start-up, playing the library session script:
// the library, a tap on a picture, three regions painted, back. The fills log holds three fills of
// that one picture, and the picture's card, plain before, shows its colours afterwards.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Pixels of colour (not white, grey or black; a pale background tint counts) inside the first card's picture,
// away from its badge, in a 540 x 960 screenshot (rows from the top).
int ColouredPixelsOfFirstCard(const std::filesystem::path& shot) {
    auto bytes = engine::io::ReadBytes(shot);
    if (!bytes) return -1;
    auto image = engine::DecodePng(*bytes);
    if (!image || image->width != 540 || image->height != 960) return -1;
    const int channels = engine::BytesPerPixel(image->format);
    int coloured = 0;
    for (int top = 390; top < 560; ++top) {
        for (int x = 80; x < 240; ++x) {
            const std::uint8_t* p = image->PixelAt(x, image->height - 1 - top);
            const int high = std::max({p[0], p[1], p[2]});
            const int low = std::min({p[0], p[1], p[2]});
            if (channels >= 3 && high - low > 20) ++coloured;
        }
    }
    return coloured;
}

// The gap between the category bar and the first row of cards is bare background while the list
// stands at its top (a list that drifted on its own shows a card there).
bool ListAtItsTop(const std::filesystem::path& shot) {
    auto bytes = engine::io::ReadBytes(shot);
    if (!bytes) return false;
    auto image = engine::DecodePng(*bytes);
    if (!image || image->width != 540 || image->height != 960) return false;
    for (int top = 318; top <= 330; ++top) {
        for (int x = 30; x <= 250; ++x) {
            const std::uint8_t* p = image->PixelAt(x, image->height - 1 - top);
            if (std::abs(p[0] - 251) > 6 || std::abs(p[1] - 247) > 6 || std::abs(p[2] - 242) > 6)
                return false;
        }
    }
    return true;
}

TEST(LibrarySessionUnderXvfb, ThreeFillsAndTheCardShowsTheProgress) {
    if (!test_support::OnPath("xvfb-run") || !test_support::OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (xvfb-run, Xvfb)";
    test_support::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "data";
    const std::filesystem::path out = temp.Path() / "shots";
    std::filesystem::create_directories(out);
    const std::filesystem::path log = temp.Path() / "game.log";
    // Only our own program, our own script and temp paths go into the command.
    const std::string command =
        std::string("xvfb-run -a -s '-screen 0 1024x1024x24' '") + GAME_PROGRAM +
        "' --virtual-clock --set consent=yes --set start.tutorial=false --data-dir '" + data.string() +
        "' --output '" + out.string() + "' --script '" + SESSION_SCRIPT + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(log);
    const std::string output((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << output;

    std::ifstream fillsFile(data / "platform-logs" / "fills.jsonl");
    ASSERT_TRUE(fillsFile) << "no fills log\n" << output;
    std::vector<nlohmann::json> fills;
    for (std::string line; std::getline(fillsFile, line);)
        if (!line.empty()) fills.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(fills.size(), 3u) << output;
    const std::string picture = fills.front().at("picture");
    for (const nlohmann::json& fill : fills) EXPECT_EQ(fill.at("picture"), picture);
    EXPECT_EQ(fills.back().at("regions").size(), 3u);

    const std::filesystem::path thumbnail = data / (picture + "_colthu.png");
    EXPECT_TRUE(std::filesystem::exists(thumbnail)) << "the back path writes the coloured thumbnail";
    EXPECT_TRUE(ListAtItsTop(out / "session-library.png")) << "the New list stands at its top after start-up";
    const int before = ColouredPixelsOfFirstCard(out / "session-library.png");
    const int after = ColouredPixelsOfFirstCard(out / "session-back.png");
    ASSERT_GE(before, 0);
    ASSERT_GE(after, 0);
    EXPECT_LT(before, 100) << "the plain thumbnail is line art";
    EXPECT_GT(after, 5000) << "back on the library, the card shows the painted regions";
}

}  // namespace
