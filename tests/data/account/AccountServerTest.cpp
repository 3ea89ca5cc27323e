// The account against the stand-in game server over loopback: two runs of the game on fresh
// devices restore the lists and the player record, the login fills the game-server identity
// without logging its token, and a refused sync queues the social popup.

#include "tests/data/account/AccountFixture.h"

#include "data/HttpClientManager.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"

#include <fstream>
#include "tools/testserver/GameServer.h"

namespace account_test {
namespace {

using List = std::vector<std::string>;

class AccountServerTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        auto started = tools::TestServer::Start({});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(started).Value();
        auto attached = tools::GameServer::Attach(*server, {.database = m_database.Path() / "game.db"});
        ASSERT_TRUE(attached) << attached.GetError().Message();
        game = std::move(attached).Value();
    }
    void TearDown() override {
        if (server) server->Stop();
        AccountTest::TearDown();
    }
    // Waits until the account has answered every change sent so far.
    bool WaitForSync() {
        return TickUntil([&] {
            const auto syncs = server->RequestsTo("/account/sync");
            return !syncs.empty() && KeepAccountUtils::GetInstance().LoadGameData().code == 0 &&
                   SyncedRequests() == syncs.size() && !SyncPending();
        });
    }
    [[nodiscard]] std::size_t SyncedRequests() const { return server->RequestsTo("/account/sync").size(); }
    // The library's own file says whether the server has seen every change.
    [[nodiscard]] bool SyncPending() const {
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::Folders::Persistent() / "serversdk")) {
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find(R"("dirty":true)") != std::string::npos) return true;
        }
        return false;
    }

    std::unique_ptr<tools::TestServer> server;
    std::unique_ptr<tools::GameServer> game;

private:
    test_support::TempFolder m_database;
};

TEST_F(AccountServerTest, TwoRunsOnFreshDevicesRestoreTheListsAndTheRecord) {
    LogIn(server->Url("/"));
    ASSERT_EQ(loginCodes, std::vector<int>{0});
    account->AddPictureData("PaintedPictureID", "a");
    account->AddPictureData("PaintedPictureID", "b");
    account->AddPictureData("CompletedPictureID", "a");
    account->AddPictureData("CompletedHistory", "a");
    account->AddPictureData("CompletedHistory", "b");
    account->AddPictureData("TimeFreeCompleted", "b");
    account->SetPlayerString("CurBombCount", "7");
    account->SetPlayerString("VTLToken", "120");
    account->SetPlayerString("IsFruitionGetReward", "12", "1");
    TickSeconds(1.2);
    ASSERT_TRUE(WaitForSync());

    // The same player on a device with nothing stored: the account server has it all.
    StartRun("second-device");
    LogIn(server->Url("/"));
    EXPECT_EQ(account->paintedIdsList, (List{"b", "a"}));
    EXPECT_EQ(account->completedIdsList, List{"a"});
    EXPECT_EQ(account->completedHistoryIdsList, (List{"a", "b"}));
    EXPECT_EQ(account->timeFreeCompleltedIdsList, List{"b"});
    EXPECT_EQ(account->GetPlayerString("CurBombCount", ""), "7");
    EXPECT_EQ(account->GetPlayerString("VTLToken", "0"), "120");
    EXPECT_EQ(account->GetFruitionIsGetReward("12"), 1);

    // And once more, after a change on the second device.
    account->AddPictureData("PaintedPictureID", "c");
    ASSERT_TRUE(WaitForSync());
    StartRun("third-device");
    LogIn(server->Url("/"));
    EXPECT_EQ(account->paintedIdsList, (List{"c", "b", "a"}));
}

TEST_F(AccountServerTest, TheLoginFillsTheIdentityAndNeverLogsTheToken) {
    engine::ScopedLogCapture log;
    LogIn(server->Url("/"));
    ASSERT_EQ(loginCodes, std::vector<int>{0});
    ASSERT_EQ(VX::ClientData::m_token.size(), 32u);
    EXPECT_FALSE(VX::ClientData::m_playerid.empty());
    EXPECT_EQ(VX::ClientData::m_secenid, "1");
    for (const engine::LogLine& line : log.Lines())
        EXPECT_EQ(line.text.find(VX::ClientData::m_token), std::string::npos) << line.text;
}

TEST_F(AccountServerTest, ARefusedSyncQueuesTheSocialPopupOnce) {
    LogIn(server->Url("/"));
    game->ForceCode(VX::ClientData::m_playerid, tools::GameServer::kConflict);
    account->AddPictureData("PaintedPictureID", "a");
    ASSERT_TRUE(TickUntil([&] { return !QueuedSocialTriggers().empty(); }));
    EXPECT_EQ(QueuedSocialTriggers(), List{"1"});
}

TEST_F(AccountServerTest, AServerThatCannotBeReachedFailsTheFirstLoginWithTheToast) {
    LogIn("http://127.0.0.1:1/");
    EXPECT_EQ(loginCodes, std::vector<int>{serversdk::kUnreachable});
    ASSERT_EQ(reports.messages.size(), 1u);
    EXPECT_NE(reports.messages[0].find("login fail:-4"), std::string::npos);
}

}  // namespace
}  // namespace account_test
