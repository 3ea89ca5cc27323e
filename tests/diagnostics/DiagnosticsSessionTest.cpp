// The game program itself: the README's development command, game --scene diagnostics, played by
// the documented script that presses the scene's buttons, against the stand-in game server over
// loopback; its log lines and screenshots show each panel reached. And normal play (the boot
// scene) has none of it: the bomb cheat's key does nothing there.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "tools/testserver/GameServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The RGB of a screenshot's pixel, x from the left and y from the top.
std::array<int, 3> PixelAt(const std::filesystem::path& shot, int x, int top) {
    auto bytes = engine::io::ReadBytes(shot);
    if (!bytes) return {-1, -1, -1};
    auto image = engine::DecodePng(*bytes);
    if (!image || image->width != 540 || image->height != 960) return {-1, -1, -1};
    const std::uint8_t* p = image->PixelAt(x, image->height - 1 - top);
    return {p[0], p[1], p[2]};
}

bool IsBackground(const std::array<int, 3>& rgb) {
    return std::abs(rgb[0] - 0xFB) < 6 && std::abs(rgb[1] - 0xF7) < 6 && std::abs(rgb[2] - 0xF2) < 6;
}

TEST(DiagnosticsSession, TheScriptReachesEveryPanelThroughItsButtons) {
    test_support::TempFolder temp;
    auto started = tools::TestServer::Start({});
    ASSERT_TRUE(started) << started.GetError().Message();
    auto server = std::move(started).Value();
    auto game = tools::GameServer::Attach(*server, {.database = temp.Path() / "game.db"});
    ASSERT_TRUE(game) << game.GetError().Message();
    const std::filesystem::path shots = temp.Path() / "shots";
    std::filesystem::create_directories(shots);

    const test_support::ProgramOutcome outcome = test_support::RunProgram(
        GAME_PROGRAM, {"--scene", "diagnostics", "--headless", "--virtual-clock", "--data-dir",
                       (temp.Path() / "data").string(), "--set", "consent=yes", "--set",
                       "diagnostics.accountServer=" + server->Url("/"), "--output", shots.string(),
                       "--script", SESSION_SCRIPT});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    for (const char* line :
         {"LoginData Callback : 0 userId #", "DoOfflineOperation 103 : -3 (empty) unknown operation 103",
          "OnRewardedAdClosedEvent isRewarded: true", "ZolvaSDKTest: the SDK has no ad test view",
          "logged diagnostics_test_event_4", "free disk:", "RadialFillTest at (1152, 1152)",
          "Unique colors count:5", "success!", "CommonTest: bombs 13", "2019-04-20 19:00:00", "ran "})
        EXPECT_THAT(outcome.output, HasSubstr(line));
    // The test ids and the identity stay out of the log.
    EXPECT_THAT(outcome.output, Not(HasSubstr("1b2c3d4e5f607182")));
    EXPECT_THAT(outcome.output, Not(HasSubstr("\"token\"")));
    EXPECT_GE(server->RequestsTo("/account/login").size(), 2u) << "the panel and the automatic run";
    bool recordSent = false;
    for (const auto& request : server->RequestsTo("/account/sync"))
        recordSent = recordSent || request.body.find("Test Painter") != std::string::npos;
    EXPECT_TRUE(recordSent) << "the sample record reached the server";

    for (const char* name :
         {"diagnostics-start.png", "diagnostics-account-login.png", "diagnostics-account-operations.png",
          "diagnostics-sdk.png", "diagnostics-render.png", "diagnostics-radial-fill.png",
          "diagnostics-radial-fill-end.png", "diagnostics-render-drag.png", "diagnostics-other.png"})
        EXPECT_TRUE(std::filesystem::exists(shots / name)) << name;
    // Half way, the fill has cleared the top-right quarter's centre of the quad and not yet its
    // far corner; at its end the whole quad is clear.
    EXPECT_FALSE(IsBackground(PixelAt(shots / "diagnostics-render.png", 342, 237)));
    EXPECT_TRUE(IsBackground(PixelAt(shots / "diagnostics-radial-fill.png", 342, 237)));
    EXPECT_FALSE(IsBackground(PixelAt(shots / "diagnostics-radial-fill.png", 130, 449)));
    EXPECT_TRUE(IsBackground(PixelAt(shots / "diagnostics-radial-fill-end.png", 130, 449)));
    server->Stop();
}

TEST(DiagnosticsSession, NormalPlayHasNoneOfIt) {
    test_support::TempFolder temp;
    const std::filesystem::path script = temp.Path() / "keys.script";
    std::ofstream(script) << "wait seconds 3\nkey m\nwait frames 2\nkey m\nwait frames 2\n";
    const test_support::ProgramOutcome outcome = test_support::RunProgram(
        GAME_PROGRAM, {"--headless", "--virtual-clock", "--data-dir", (temp.Path() / "data").string(),
                       "--set", "consent=yes", "--script", script.string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_THAT(outcome.output, HasSubstr("in scene NewScene"));
    EXPECT_THAT(outcome.output, Not(HasSubstr("CommonTest")));
    EXPECT_THAT(outcome.output, Not(HasSubstr("sdk_integrate_speeded_up")));
}

}  // namespace
