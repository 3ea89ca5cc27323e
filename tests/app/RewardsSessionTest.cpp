// The rewards as a player meets them in the game, headless: offline on a day with a free picture
// (the free row and its popup, the countdown badge beside the New tab until New is opened, the
// store from the tab bar with no tokens yet), and online against the stand-in servers (the welcome
// mail's popups one after another, then a confirmed purchase in the store with the mail's tokens).
// Both play the scripts of docs/rewards/.

#include "tests/support/HeadlessSession.h"
#include "tests/support/StandInServers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// 2026-12-20 10:00 UTC: the built-in free picture came out that morning.
constexpr const char* kFreePictureDay = "app.virtualClockStartUtcMilliseconds=1797760800000";

using test_support::Count;
using test_support::PixelsNear;

test_support::HeadlessSession Play(const test_support::TempFolder& temp, const char* script,
                                   std::vector<std::string> settings) {
    return test_support::PlayHeadless(GAME_PROGRAM, temp, std::string(REWARDS_SCRIPTS) + "/" + script,
                                      std::move(settings));
}

TEST(RewardsSession, FreePictureBadgeAndStoreOffline) {
    test_support::TempFolder temp;
    const test_support::HeadlessSession session = Play(temp, "free-pictures.script", {kFreePictureDay});
    const std::string& log = session.outcome.output;
    ASSERT_EQ(session.outcome.exitCode, 0) << log;
    // The free row leads the New list: its pink band under the category bar.
    EXPECT_GT(PixelsNear(session.shots / "rewards-free-row.png", 30, 330, 510, 350, 0xFF, 0xE3, 0xEE), 3000);
    // Its popup, white in the middle of the dimmed page.
    EXPECT_GT(PixelsNear(session.shots / "rewards-time-free.png", 60, 420, 480, 440, 0xFF, 0xFF, 0xFF), 6000);
    // The countdown badge beside the New tab while another category is shown, and gone once New is.
    EXPECT_GT(PixelsNear(session.shots / "rewards-badge.png", 20, 245, 120, 275, 0xE8, 0x01, 0x69), 400);
    EXPECT_LT(PixelsNear(session.shots / "rewards-badge-gone.png", 20, 245, 120, 275, 0xE8, 0x01, 0x69), 20);
    // The store opened from the tab bar; with no tokens a buy only says so.
    EXPECT_EQ(Count(log, "token purchase: 5 tokens asked, 0 held"), 1) << log;
    EXPECT_EQ(Count(log, "token store: item"), 0) << log;
    EXPECT_GT(PixelsNear(session.shots / "rewards-store-too-few.png", 70, 700, 470, 770, 0x2B, 0x25, 0x40),
              5000);
}

TEST(RewardsSession, MailPopupsThenAConfirmedPurchaseOnline) {
    test_support::TempFolder temp;
    test_support::StandInServers servers(TESTSERVER_PROGRAM, ASSETS_DIR, temp.Path() / "server");
    ASSERT_TRUE(servers.Listening());
    const std::string address = servers.Address();
    const test_support::HeadlessSession session =
        Play(temp, "mail-and-store.script",
             {"server.production=" + address, "account.server=" + address, "server.resources=" + address});
    const std::string& log = session.outcome.output;
    ASSERT_EQ(session.outcome.exitCode, 0) << log;
    // One popup per item of the welcome mail, in its order.
    const std::size_t picture = log.find("UIEmailPopup: \"1,seahorse,0\"");
    const std::size_t tokens = log.find("UIEmailPopup: \"5,30,0\"");
    const std::size_t hints = log.find("UIEmailPopup: \"3,3,0\"");
    const std::size_t theme = log.find("UIEmailPopup: \"2,101,0\"");
    ASSERT_NE(theme, std::string::npos) << log;
    EXPECT_LT(picture, tokens);
    EXPECT_LT(tokens, hints);
    EXPECT_LT(hints, theme);
    // The mail's 30 tokens paid for the starter pack after the question.
    EXPECT_EQ(Count(log, "token store: item 101 bought for 12 tokens, balance 18"), 1) << log;
    for (const char* shot : {"rewards-mail-picture.png", "rewards-store-confirm.png",
                             "rewards-store-bought.png", "rewards-store-bundles.png"})
        EXPECT_TRUE(std::filesystem::exists(session.shots / shot)) << shot;
    // Owned: the mint mark where the price was.
    EXPECT_GT(PixelsNear(session.shots / "rewards-store-bought.png", 210, 445, 330, 485, 0x9E, 0xE3, 0xB5),
              1500);
}

}  // namespace
