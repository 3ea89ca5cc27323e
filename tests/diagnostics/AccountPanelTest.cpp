// The account test panels of the shipped scene against the native account library and the
// stand-in game server over loopback: the login, the load, the uploads and the operation replies
// shown on the panel, nothing of the identity or the game data in the clear, the automatic run's
// replies in order, and the game's own account kept out of the test logins.

#include "tests/diagnostics/SceneFixture.h"

#include "diagnostics/account/UIController.h"

#include "data/account/OfflineAccountManager.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "tools/testserver/GameServer.h"

#include <nlohmann/json.hpp>

namespace diagnostics_test {
namespace {

const std::string kLogin = "Canvas/Panels/Account/Login/";
const std::string kOps = "Canvas/Panels/Account/Operations/";

class AccountPanelTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        auto started = tools::TestServer::Start({});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(started).Value();
        auto attached = tools::GameServer::Attach(*server, {.database = m_database.Path() / "game.db"});
        ASSERT_TRUE(attached) << attached.GetError().Message();
        game = std::move(attached).Value();
        engine::Settings::Instance().Set("diagnostics.accountServer", server->Url("/"));
        KeepAccountUtils::loginDataAct().Subscribe(
            this, [this](const GameDataResponse& r) { logins.push_back(r); });
        AddLibraryPoller();
    }
    void TearDown() override {
        KeepAccountUtils::loginDataAct().Unsubscribe(this);
        if (server) server->Stop();
        SceneTest::TearDown();
    }
    void LogIn() {
        const std::size_t before = logins.size();
        Press(kLogin + "LoginBt");
        ASSERT_TRUE(TickUntil([&] { return logins.size() > before; })) << "no login answer";
        world->Tick();
    }

    std::unique_ptr<tools::TestServer> server;
    std::unique_ptr<tools::GameServer> game;
    std::vector<GameDataResponse> logins;

private:
    test_support::TempFolder m_database;
};

TEST_F(AccountPanelTest, TheLoginAndEveryButtonShowTheLibrarysReplies) {
    engine::ScopedLogCapture log;
    BuildScene();
    EXPECT_FALSE(Shown(kLogin + "NextBt"));
    LogIn();
    ASSERT_EQ(logins.back().code, 0) << logins.back().message;
    EXPECT_EQ(server->RequestsTo("/account/login").size(), 1u);
    EXPECT_TRUE(Shown(kLogin + "SuccessTxt"));
    EXPECT_FALSE(Shown(kLogin + "FailTxt"));
    EXPECT_FALSE(Shown(kLogin + "LoginBt"));
    EXPECT_TRUE(Shown(kLogin + "NextBt"));
    EXPECT_NE(TextOf(kLogin + "DataTxt").find("token hidden"), std::string::npos)
        << TextOf(kLogin + "DataTxt");

    Press(kLogin + "NextBt");
    EXPECT_FALSE(Shown(kLogin + "LoginBt"));
    EXPECT_TRUE(Shown(kOps + "LoadBt"));

    // A new account holds nothing; the user-defined data replaces it with the five keys.
    Press(kOps + "LoadBt");
    EXPECT_EQ(TextOf(kOps + "Text0"), "data : 2 bytes, members: none");
    Press(kOps + "StoreBt");
    EXPECT_EQ(TextOf(kOps + "Text6"), "0");
    Press(kOps + "LoadBt");
    EXPECT_EQ(TextOf(kOps + "Text0"), "data : 47 bytes, members: 1, 2, 101, 102, 103");

    // The library knows no operation 1 to 103 and says so.
    const std::vector<std::pair<std::string, std::string>> operations = {{"Op1Bt", "Text1"},
                                                                         {"Op2Bt", "Text2"},
                                                                         {"Op101Bt", "Text3"},
                                                                         {"Op102Bt", "Text4"},
                                                                         {"Op103Bt", "Text5"}};
    const std::vector<std::string> codes = {"1", "2", "101", "102", "103"};
    for (std::size_t i = 0; i < operations.size(); ++i) {
        Press(kOps + operations[i].first);
        EXPECT_EQ(TextOf(kOps + operations[i].second), "message : unknown operation " + codes[i]);
    }

    // The sample record goes into the account and on to the server.
    Press(kOps + "RecordBt");
    EXPECT_EQ(TextOf(kOps + "Text6").rfind("message : ", 0), 0u) << TextOf(kOps + "Text6");
    Press(kOps + "LoadBt");
    EXPECT_NE(TextOf(kOps + "Text0").find("32760"), std::string::npos) << TextOf(kOps + "Text0");
    ASSERT_TRUE(TickUntil([&] {
        for (const auto& request : server->RequestsTo("/account/sync"))
            if (request.body.find("Test Painter") != std::string::npos) return true;
        return false;
    })) << "the record never reached the server";

    // Neither the identity nor the game data in the clear, on the panel or in the log.
    const auto identity = nlohmann::json::parse(logins.back().data);
    const std::string userId = identity.at("userId");
    const std::string token = identity.at("token");
    ASSERT_FALSE(token.empty());
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(userId), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("Test Painter"), std::string::npos) << line.text;
    }
    EXPECT_EQ(TextOf(kLogin + "DataTxt").find(userId), std::string::npos);
}

TEST_F(AccountPanelTest, AFailedLoginSaysSoAndLoadsNothing) {
    engine::Settings::Instance().Set("diagnostics.accountServer", "http://127.0.0.1:1/");
    BuildScene();
    LogIn();
    ASSERT_EQ(logins.back().code, serversdk::kUnreachable);
    EXPECT_TRUE(Shown(kLogin + "FailTxt"));
    EXPECT_FALSE(Shown(kLogin + "SuccessTxt"));
    EXPECT_FALSE(Shown(kLogin + "LoginBt"));
    EXPECT_FALSE(Shown(kLogin + "NextBt"));
    // Before a successful login the load does nothing.
    auto& controller = *Node("Canvas/Panels/Account").GetComponent<UIController>();
    controller.LoadGameData();
    EXPECT_EQ(TextOf(kOps + "Text0"), "");
}

TEST_F(AccountPanelTest, TheAutomaticRunLogsEachOperationsReplyInOrder) {
    BuildScene();
    Press(kLogin + "AutoBt");
    ASSERT_TRUE(TickUntil([&] { return Logged("DoOfflineOperation 103"); }));
    std::vector<std::string> replies;
    for (const std::string& line : DiagnosticsConsole::RecentLines())
        if (line.rfind("DoOfflineOperation", 0) == 0) replies.push_back(line);
    EXPECT_EQ(replies, (std::vector<std::string>{
                           "DoOfflineOperation 1 : -3 (empty) unknown operation 1",
                           "DoOfflineOperation 2 : -3 (empty) unknown operation 2",
                           "DoOfflineOperation 101 : -3 (empty) unknown operation 101",
                           "DoOfflineOperation 102 : -3 (empty) unknown operation 102",
                           "DoOfflineOperation 103 : -3 (empty) unknown operation 103",
                       }));
    EXPECT_TRUE(Logged("LoadGameData : 0 2 bytes, members: none"));
}

TEST_F(AccountPanelTest, TheGamesAccountHearsNoTestLoginAndHearsAgainWhenThePanelsGo) {
    // Made before the scene, as the data module makes it in the game; its failed login shows a toast.
    services.Create<engine::TweenManager>(*world);
    world->CreateObject("Account").AddComponent<OfflineAccountManager>();
    std::vector<int> accountLogins;
    OfflineAccountManager::LoginCallback().Subscribe(this, [&](int code) { accountLogins.push_back(code); });
    BuildScene();
    LogIn();
    EXPECT_EQ(logins.back().code, 0);
    EXPECT_TRUE(accountLogins.empty()) << "a test login became the player's";

    world->Destroy(*root);
    world->Tick();
    KeepAccountUtils::loginDataAct().Raise(
        GameDataResponse{serversdk::kUnreachable, "", "Login Failed!", ""});
    EXPECT_EQ(accountLogins, std::vector<int>{serversdk::kUnreachable})
        << "the account stopped hearing the library";
    OfflineAccountManager::LoginCallback().Unsubscribe(this);
}

}  // namespace
}  // namespace diagnostics_test
