// The banners and the themes as a player meets them in the game, headless. Offline on the built-in
// catalogue: the first main menu recommends the card-flop activity's theme, the carousel moves on
// after 5 s, the tab bar's Themes tab lists both kinds of theme, the activity's theme page shows its
// badges, and the token theme cannot be bought without tokens. Online against the stand-in servers:
// the welcome mail's tokens buy the token theme after the question, and a bought picture paints.
// Both play the scripts of docs/picture-library/.

#include "tests/support/HeadlessSession.h"
#include "tests/support/StandInServers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// 2026-12-29 12:00 UTC: the built-in card-flop activity runs, the themes are released.
constexpr const char* kSessionDay = "app.virtualClockStartUtcMilliseconds=1798545600000";

using test_support::Count;
using test_support::PixelsNear;

test_support::HeadlessSession Play(const test_support::TempFolder& temp, const char* script,
                                   std::vector<std::string> settings) {
    return test_support::PlayHeadless(GAME_PROGRAM, temp, std::string(THEMES_SCRIPTS) + "/" + script,
                                      std::move(settings));
}

TEST(ThemesSession, PosterCarouselThemeListAndPagesOffline) {
    test_support::TempFolder temp;
    const test_support::HeadlessSession session = Play(temp, "themes-offline.script", {kSessionDay});
    const std::string& log = session.outcome.output;
    ASSERT_EQ(session.outcome.exitCode, 0) << log;
    EXPECT_EQ(Count(log, "[ThemeRecommend] theme 102 recommended"), 1) << log;
    // The poster's button over the dimmed menu.
    EXPECT_GT(PixelsNear(session.shots / "themes-poster.png", 140, 760, 400, 810, 0x7C, 0x5C, 0xFF), 6000);
    // The picture of the day's pink banner, then the little houses' blue one.
    EXPECT_GT(PixelsNear(session.shots / "themes-main-menu-banner.png", 30, 120, 350, 230, 0xFF, 0xC8, 0xD8),
              8000);
    EXPECT_GT(
        PixelsNear(session.shots / "themes-main-menu-banner-next.png", 30, 120, 250, 230, 0xA8, 0xDA, 0xF6),
        4000);
    // The theme pages by their own ids, and the token theme's price with no tokens to pay it.
    EXPECT_NE(log.find("theme_id=theme_102_list&version=1&scene=4"), std::string::npos) << log;
    EXPECT_NE(log.find("theme_id=theme_103_list&version=1&scene=4"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "token purchase: 6 tokens asked, 0 held"), 1) << log;
    // The activity's dates on the Events page's cell: its orange flag.
    EXPECT_GT(PixelsNear(session.shots / "themes-list-activity.png", 30, 195, 170, 215, 0xFF, 0x7D, 0x1D),
              800);
}

TEST(ThemesSession, AMailsTokensBuyTheTokenThemeOnline) {
    test_support::TempFolder temp;
    test_support::StandInServers servers(TESTSERVER_PROGRAM, ASSETS_DIR, temp.Path() / "server");
    ASSERT_TRUE(servers.Listening());
    const std::string address = servers.Address();
    const test_support::HeadlessSession session =
        Play(temp, "themes-online.script",
             {"server.production=" + address, "account.server=" + address, "server.resources=" + address});
    const std::string& log = session.outcome.output;
    ASSERT_EQ(session.outcome.exitCode, 0) << log;
    EXPECT_NE(log.find("UIEmailPopup: \"5,30,0\""), std::string::npos) << log;
    EXPECT_EQ(Count(log, "[UIThemePage] 103 bought for 6 tokens, balance 24"), 1) << log;
    // The question, then the page without its token button.
    EXPECT_GT(PixelsNear(session.shots / "themes-purchase-confirm.png", 290, 540, 450, 600, 0x7C, 0x5C, 0xFF),
              4000);
    EXPECT_LT(PixelsNear(session.shots / "themes-page-bought.png", 400, 290, 520, 330, 0x7C, 0x5C, 0xFF),
              200);
    for (const char* shot : {"themes-page-tokens.png", "themes-bought-picture-paint.png"})
        EXPECT_TRUE(std::filesystem::exists(session.shots / shot)) << shot;
}

}  // namespace
