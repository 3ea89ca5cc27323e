// A new player's first session in the game's desktop window under Xvfb, with nothing but touches
// (docs/play/play-session.script): consent, the tutorial picture painted to its end and its end
// page, the library, the apple opened from its card and painted to its end, the replay, the
// completion page, Continue, the library and My Work; then the game started again on the same
// data folder (docs/play/restart-session.script). The stages are checked by their pixels and the
// account's stored lists. A player who leaves a picture part way (docs/play/leave-session.script)
// is played headless in English, Japanese and Arabic; a settings link opens the browser only in a
// window. With GAME_PLAY_SCREENSHOTS set to a folder
// the screenshots are copied there (docs/play holds the committed ones).

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Pixels matching `wanted` in the rectangle [left, right) x [top, bottom) of a 540 x 960
// screenshot, with rows counted from the top; -1 when the file is not such a screenshot.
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
            if (wanted({p[0], p[1], p[2]})) ++count;
        }
    }
    return count;
}

bool Near(Rgb pixel, Rgb colour, int tolerance = 24) {
    return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
           std::abs(pixel.b - colour.b) <= tolerance;
}

// The apple's reds, and the butterfly's orange.
bool AppleRed(Rgb p) { return p.r > 80 && p.g < 70 && p.b < 70; }
bool ButterflyOrange(Rgb p) { return p.r > 170 && p.g > 60 && p.g < 140 && p.b < 80; }
constexpr Rgb kButtonPurple{124, 92, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kFinishedTick{61, 190, 107};

int RegionsOf(const std::string& picture) {
    auto text = engine::io::ReadText(std::filesystem::path(ASSETS_DIR) / "pictures" / "index.json");
    if (!text) return -1;
    const nlohmann::json index = nlohmann::json::parse(*text);
    for (const auto& entry : index["pictures"])
        if (entry["id"] == picture) return entry["regions"].get<int>();
    return -1;
}

// The last saved fill of each picture, as the game reported it.
std::map<std::string, std::vector<int>> SavedFills(const std::filesystem::path& data) {
    std::map<std::string, std::vector<int>> saved;
    std::ifstream file(data / "platform-logs" / "fills.jsonl");
    for (std::string line; std::getline(file, line);) {
        const auto report = nlohmann::json::parse(line, nullptr, false);
        if (!report.is_discarded()) saved[report["picture"]] = report["regions"].get<std::vector<int>>();
    }
    return saved;
}

std::vector<std::string> StoredList(const std::filesystem::path& data, const std::string& key) {
    auto store = engine::PreferenceStore::Open(data / std::string(engine::PreferenceStore::kFileName));
    std::vector<std::string> ids;
    std::stringstream list(store->GetString(key));
    for (std::string id; std::getline(list, id, ',');)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

// The game in the window of a virtual screen, playing one script; its log, or nullopt on failure.
std::optional<std::string> PlayInWindow(const std::filesystem::path& data, const std::filesystem::path& out,
                                        const std::filesystem::path& script,
                                        const std::filesystem::path& log) {
    // Only our own program, our own scripts and temp paths go into the command.
    const std::string command = std::string("xvfb-run -a -s '-screen 0 1024x1024x24' '") + GAME_PROGRAM +
                                "' --virtual-clock --set consent=ask --data-dir '" + data.string() +
                                "' --output '" + out.string() + "' --script '" + script.string() + "' > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(log);
    std::string output((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    if (status != 0) {
        ADD_FAILURE() << script << " ended with status " << status << "\n" << output;
        return std::nullopt;
    }
    return output;
}

// Each saved fill as the game reported it: the colours finished by then and the strip's colours.
struct FillReport {
    std::int64_t frame = 0;
    std::vector<int> finished;
    std::vector<int> strip;
};

std::vector<FillReport> FillReports(const std::filesystem::path& data) {
    std::vector<FillReport> reports;
    std::ifstream file(data / "platform-logs" / "fills.jsonl");
    for (std::string line; std::getline(file, line);) {
        const auto report = nlohmann::json::parse(line, nullptr, false);
        if (report.is_discarded()) continue;
        reports.push_back({report["frame"].get<std::int64_t>(), report["finished"].get<std::vector<int>>(),
                           report["strip"].get<std::vector<int>>()});
    }
    return reports;
}

void CopyScreenshots(const std::filesystem::path& out, const std::string& prefix = "") {
    const char* folder = std::getenv("GAME_PLAY_SCREENSHOTS");
    if (!folder) return;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        std::filesystem::copy_file(
            entry.path(), std::filesystem::path(folder) / (prefix + entry.path().filename().string()),
            std::filesystem::copy_options::overwrite_existing);
}

// One language a test, so each stays well inside the test time limit.
class LeaveSessionHeadless : public ::testing::TestWithParam<const char*> {};

TEST_P(LeaveSessionHeadless, APictureLeftPartWay) {
    const std::string language = GetParam();
    test_support::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "data";
    const std::filesystem::path out = temp.Path() / "shots";
    std::filesystem::create_directories(out);
    const test_support::ProgramOutcome run = test_support::RunProgram(
        GAME_PROGRAM,
        {"--headless", "--virtual-clock", "--set", "consent=yes", "--set", "start.tutorial=false", "--set",
         "device.language=" + language, "--data-dir", data.string(), "--output", out.string(), "--script",
         (std::filesystem::path(PLAY_SCRIPTS) / "leave-session.script").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("GetElementById null"), std::string::npos) << "a template names a missing text";

    // Colours leave the strip as they finish, during play: a finished colour's cell plays its
    // leaving animation, and a second later the strip no longer offers it.
    const std::vector<FillReport> fills = FillReports(data);
    ASSERT_GE(fills.size(), 2u) << run.output;
    constexpr std::int64_t kLeavingFrames = 60;
    for (const FillReport& earlier : fills)
        for (const FillReport& later : fills)
            if (later.frame >= earlier.frame + kLeavingFrames)
                for (const int colour : earlier.finished)
                    EXPECT_EQ(std::ranges::count(later.strip, colour), 0)
                        << "colour " << colour << " finished by frame " << earlier.frame << ", offered at "
                        << later.frame;
    EXPECT_LT(fills.back().strip.size(), fills.front().strip.size());

    // One press of the armed bomb sets off one bomb.
    std::size_t bombs = 0;
    for (std::size_t at = run.output.find("bomb at ("); at != std::string::npos;
         at = run.output.find("bomb at (", at + 1))
        ++bombs;
    EXPECT_EQ(bombs, 1u) << run.output;

    // The leave popup: its picture's line art, and both buttons with their texts (white on the
    // purple Continue, purple on the pale Leave).
    const std::filesystem::path popup = out / "leave-popup.png";
    EXPECT_GT(CountPixels(popup, 130, 250, 410, 620, [](Rgb p) { return p.r < 80 && p.g < 80 && p.b < 80; }),
              400);
    EXPECT_GT(CountPixels(popup, 90, 665, 450, 720, [](Rgb p) { return Near(p, kButtonPurple); }), 10000);
    EXPECT_GT(CountPixels(popup, 100, 670, 440, 715, [](Rgb p) { return Near(p, kWhite, 40); }), 150);
    EXPECT_GT(CountPixels(popup, 100, 752, 440, 800, [](Rgb p) { return p.b > 150 && p.r < 150; }), 150);
    // My Work's action popup: its main button and the button's text.
    const std::filesystem::path action = out / "leave-mywork-popup.png";
    EXPECT_GT(CountPixels(action, 120, 790, 420, 845, [](Rgb p) { return Near(p, kButtonPurple); }), 10000);
    EXPECT_GT(CountPixels(action, 130, 795, 410, 840, [](Rgb p) { return Near(p, kWhite, 40); }), 150);
    CopyScreenshots(out, language.substr(0, 2) + "-");
}

INSTANTIATE_TEST_SUITE_P(Languages, LeaveSessionHeadless, ::testing::Values("English", "Japanese", "Arabic"));

// The quiet start's settings of docs/play/finished-*.script, with their folders.
std::vector<std::string> QuietHeadless(const std::filesystem::path& data, const std::filesystem::path& out,
                                       const std::filesystem::path& script) {
    return {"--headless", "--virtual-clock",
            "--set",      "consent=yes",
            "--set",      "start.tutorial=false",
            "--set",      "library.themePosterAtStart=false",
            "--set",      "activities.panelAtStart=false",
            "--data-dir", data.string(),
            "--output",   out.string(),
            "--script",   script.string()};
}

TEST(FinishedPictureHeadless, ItsPopupSavesAndSharesAndTheHideSwitchKeepsItOutOfTheLibraryAfterARestart) {
    test_support::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "data";
    const std::filesystem::path out = temp.Path() / "shots";
    std::filesystem::create_directories(out);
    const std::filesystem::path docs = std::filesystem::path(PLAY_SCRIPTS);
    const test_support::ProgramOutcome first =
        test_support::RunProgram(GAME_PROGRAM, QuietHeadless(data, out, docs / "finished-popup.script"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto shot = [&](const char* name) { return out / name; };
    // The popup of the finished apple: its picture and four buttons, Save and Share among them.
    EXPECT_GT(CountPixels(shot("finished-popup.png"), 90, 250, 450, 600, AppleRed), 30000);
    for (const int centre : {141, 227, 313, 399})
        EXPECT_GT(CountPixels(shot("finished-popup.png"), centre - 30, 670, centre + 30, 730,
                              [](Rgb p) { return p.b > p.r + 60 && p.b > 150; }),
                  100)
            << "the purple icon of the button at x " << centre;
    // Save wrote to the gallery and said so; Share reached the share sheet.
    EXPECT_NE(first.output.find("onSaveAlbumResultEvent: true"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("onShareResultEvent: true"), std::string::npos) << first.output;
    EXPECT_GT(CountPixels(shot("finished-saved.png"), 140, 720, 360, 760,
                          [](Rgb p) { return Near(p, kWhite, 30); }),
              200)
        << "the toast's text";
    // With the switch on, the Food category leads with the fries, not the finished apple; so it
    // does after a restart.
    EXPECT_LT(CountPixels(shot("finished-food-hidden.png"), 20, 335, 260, 575, AppleRed), 500);
    const test_support::ProgramOutcome second =
        test_support::RunProgram(GAME_PROGRAM, QuietHeadless(data, out, docs / "finished-restart.script"));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_LT(CountPixels(shot("finished-restart-food.png"), 20, 335, 260, 575, AppleRed), 500);
    CopyScreenshots(out);
}

TEST(PlaySessionUnderXvfb, TheSettingsLinksOpenTheBrowserInAWindowButNotHeadless) {
    if (!test_support::OnPath("xvfb-run") || !test_support::OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (xvfb-run, Xvfb)";
    test_support::TempFolder temp;
    // A stand-in browser that writes down the links it is handed.
    const std::filesystem::path bin = temp.Path() / "bin";
    const std::filesystem::path opened = temp.Path() / "opened";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // The theme poster and the accumulation panel over the first main menu closed, the settings
    // button, then Terms of use.
    const std::filesystem::path script = temp.Path() / "terms.script";
    std::ofstream(script) << "wait frames 240\ndown 0 448 723\nwait frames 2\nup 0\nwait frames 30\n"
                             "down 0 495 903\nwait frames 2\nup 0\nwait frames 60\n"
                             "down 0 480 900\nwait frames 2\nup 0\nwait frames 90\n"
                             "down 0 200 451\nwait frames 3\nup 0\nwait frames 60\nquit\n";
    for (const bool window : {false, true}) {
        const std::filesystem::path data = temp.Path() / (window ? "window" : "headless");
        // Only our own program and temp paths go into the command.
        const std::string command = "PATH='" + bin.string() + "':\"$PATH\" " +
                                    (window ? "xvfb-run -a -s '-screen 0 1024x1024x24' '" : "'") +
                                    GAME_PROGRAM + "' " + (window ? "" : "--headless ") +
                                    "--virtual-clock --set consent=yes --set start.tutorial=false "
                                    "--set build.siteAddress=https://site.example.org --data-dir '" +
                                    data.string() + "' --script '" + script.string() + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream links(opened);
        std::vector<std::string> lines;
        for (std::string line; std::getline(links, line);) lines.push_back(line);
        EXPECT_EQ(lines, window ? std::vector<std::string>{"https://site.example.org/index.html?id=service"}
                                : std::vector<std::string>{})
            << (window ? "in a window" : "headless");
    }
}

TEST(PlaySessionUnderXvfb, AFirstSessionFromTheTutorialToAFinishedPictureSurvivesARestart) {
    if (!test_support::OnPath("xvfb-run") || !test_support::OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (xvfb-run, Xvfb)";
    test_support::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "data";
    const std::filesystem::path out = temp.Path() / "shots";
    std::filesystem::create_directories(out);
    const std::filesystem::path docs = std::filesystem::path(PLAY_SCRIPTS);

    const std::optional<std::string> first =
        PlayInWindow(data, out, docs / "play-session.script", temp.Path() / "first.log");
    ASSERT_TRUE(first);
    const auto shot = [&](const char* name) { return out / name; };

    // Every region of both pictures was filled by the touches and saved.
    const std::map<std::string, std::vector<int>> fills = SavedFills(data);
    ASSERT_TRUE(fills.contains("000butterfly1")) << *first;
    ASSERT_TRUE(fills.contains("apple")) << *first;
    EXPECT_EQ(static_cast<int>(fills.at("000butterfly1").size()), RegionsOf("000butterfly1"));
    EXPECT_EQ(static_cast<int>(fills.at("apple").size()), RegionsOf("apple"));

    // The tutorial's end page shows the finished butterfly.
    EXPECT_GT(CountPixels(shot("play-tutorial-end.png"), 120, 280, 420, 680, ButterflyOrange), 3000);
    // The completion page: the finished apple, Continue, and the save and share buttons (white
    // discs with their purple icons).
    EXPECT_GT(CountPixels(shot("play-complete.png"), 120, 150, 420, 600, AppleRed), 20000);
    EXPECT_GT(CountPixels(shot("play-complete.png"), 120, 830, 420, 890,
                          [](Rgb p) { return Near(p, kButtonPurple); }),
              10000);
    for (const int centre : {205, 335}) {
        EXPECT_GT(CountPixels(shot("play-complete.png"), centre - 40, 705, centre + 40, 785,
                              [](Rgb p) { return Near(p, kWhite, 6); }),
                  2500)
            << centre;
        EXPECT_GT(CountPixels(shot("play-complete.png"), centre - 25, 720, centre + 25, 770,
                              [](Rgb p) { return Near(p, kButtonPurple); }),
                  80)
            << centre;
    }
    // Continue went back to the library, whose Food card shows the finished apple; My Work lists
    // it with its finished tick.
    EXPECT_GT(CountPixels(shot("play-back.png"), 40, 340, 240, 560, AppleRed), 6000);
    EXPECT_GT(CountPixels(shot("play-mywork.png"), 30, 200, 250, 420, AppleRed), 6000);
    EXPECT_GT(CountPixels(shot("play-mywork.png"), 200, 375, 245, 420,
                          [](Rgb p) { return Near(p, kFinishedTick); }),
              300);

    // The account keeps both pictures finished, the newest first; the tutorial is done.
    EXPECT_EQ(StoredList(data, "CompletedPictureID"), (std::vector<std::string>{"apple", "000butterfly1"}));
    EXPECT_EQ(StoredList(data, "CompletedHistory"), (std::vector<std::string>{"000butterfly1", "apple"}));

    // Started again on the same data folder: the library at once, the apple still finished.
    const std::optional<std::string> second =
        PlayInWindow(data, out, docs / "restart-session.script", temp.Path() / "second.log");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->find("script: picture play"), std::string::npos);
    EXPECT_EQ(SavedFills(data), fills) << "the second start paints nothing";
    EXPECT_GT(CountPixels(shot("restart-library.png"), 0, 0, 540, 80,
                          [](Rgb p) {
                              return Near(p, {251, 247, 242}, 6);
                          }),
              20000)
        << "the library, not the tutorial";
    EXPECT_GT(CountPixels(shot("restart-food.png"), 40, 340, 240, 560, AppleRed), 6000);
    EXPECT_GT(CountPixels(shot("restart-mywork.png"), 30, 200, 250, 420, AppleRed), 6000);
    EXPECT_GT(CountPixels(shot("restart-mywork.png"), 200, 375, 245, 420,
                          [](Rgb p) { return Near(p, kFinishedTick); }),
              300);
    EXPECT_EQ(StoredList(data, "CompletedPictureID"), (std::vector<std::string>{"apple", "000butterfly1"}));

    CopyScreenshots(out);
}

}  // namespace
