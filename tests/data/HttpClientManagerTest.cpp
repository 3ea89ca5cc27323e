#include "GameServerFixture.h"

#include "core/GameConfig.h"

#include "engine/core/Log.h"
#include "engine/device/Reachability.h"

#include <gmock/gmock.h>

namespace datatest {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Our headers in the order sent, without those the transport adds (Host, Content-Length, ...).
tools::HeaderList Named(const tools::HeaderList& headers, std::initializer_list<std::string_view> names) {
    // The headers are the outer loop, so the result keeps the order sent and the order of names
    // has no effect. A header sent twice is kept twice, which makes the size checks catch repeats.
    // Names are compared exactly, capitals included.
    tools::HeaderList kept;
    for (const auto& header : headers)
        for (std::string_view name : names)
            if (header.first == name) kept.push_back(header);
    return kept;
}

using HttpClientManagerTest = GameServerTest;

// Nothing is sent before the login: the answer arrives inside the call, with no traffic at all.
TEST_F(HttpClientManagerTest, ARequestBeforeTheIdentityAnswersMinusOneBeforeTheCallReturns) {
    // There is no WaitFor in this test: each size check comes straight after its call, so an
    // answer that needed even one frame would fail it.
    Answers answers;
    client->FirstFinishPic("p1", answers.Callback());
    ASSERT_EQ(answers.received.size(), 1u);
    EXPECT_EQ(answers.received[0].code, -1);
    EXPECT_EQ(answers.received[0].result, "");

    // With an identity in place, the lost network is the one reason left to refuse GetMails.
    LogIn();
    engine::SetReachability(engine::Reachability::None);
    client->GetMails(answers.Callback());
    ASSERT_EQ(answers.received.size(), 2u);
    EXPECT_EQ(answers.received[1].code, -1);

    // An inactive client cannot host the request: still one answer, at once.
    engine::SetReachability(engine::Reachability::LocalNetwork);
    // Reachability is back by now, so only the inactive object can stop this request. CheckLogin
    // is a fitting call here because it does not need an identity either.
    client->GetObject()->SetActive(false);
    client->CheckLogin(answers.Callback());
    ASSERT_EQ(answers.received.size(), 3u);
    EXPECT_EQ(answers.received[2].code, -1);

    // Five frames give a late second answer or a queued request the chance to show up. The
    // server's list must still be empty, so LogIn may not leave a recorded request either.
    for (int i = 0; i < 5; ++i) world.Tick();
    EXPECT_EQ(answers.received.size(), 3u);
    EXPECT_TRUE(server->Requests().empty());
}

// The data header is compared as one whole text, so member order and types count: platform is the
// bare number 11, while gameid is the quoted text "1012".
TEST_F(HttpClientManagerTest, SendsTheIdentityHeadersWithTheDataHeaderTypedAsTheServerReadsIt) {
    const auto identity = LogIn();
    Answers answers;
    client->FirstFinishPic("p1", answers.Callback());
    WaitFor(answers);
    EXPECT_EQ(answers.received[0].code, 0);
    // The data member arrives as a JSON text of its own and has to be parsed before a field can be
    // read.
    EXPECT_EQ(Parsed(answers.received[0].data)["first"], true);

    const auto requests = server->RequestsTo("/gamedata/firstFinish");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, R"({"picId":"p1"})");
    // Joined by hand because nlohmann::json sorts its members when written out, which would lose
    // the order userid, platform, gameid, protocol, version that is being checked.
    const std::string data = R"({"userid":")" + identity.userId +
                             R"(","platform":11,"gameid":"1012","protocol":"1.0.0","version":"1.2.3"})";
    // ElementsAre also fixes the order on the wire, Content-Type first and data last.
    EXPECT_THAT(Named(requests[0].headers, {"Content-Type", "userid", "scene", "token", "gameid", "data"}),
                ElementsAre(Pair("Content-Type", "application/json"), Pair("userid", identity.userId),
                            Pair("scene", identity.sceneId), Pair("token", identity.token),
                            Pair("gameid", "1012"), Pair("data", data)));

    // A GET without a body still carries every header.
    client->GetMails(answers.Callback());
    // The total is 2 because the answer to the POST above is still in the collector.
    WaitFor(answers, 2);
    const auto mails = server->RequestsTo("/checkorder/getMaills");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].method, "GET");
    EXPECT_EQ(mails[0].body, "");
    EXPECT_EQ(Named(mails[0].headers, {"Content-Type", "userid", "scene", "token", "gameid", "data"}).size(),
              6u);
}

// The check-login request goes out without an identity, with its own header set, and the device
// id never reaches the log.
TEST_F(HttpClientManagerTest, TheCheckLoginRequestSendsItsOwnHeadersAndHidesTheDeviceId) {
    engine::Settings::Instance().Set("device.id", "0123456789abcdef");
    // No LogIn runs here, so the scene is set by hand; it comes back as the scene header below.
    VX::ClientData::m_secenid = "7";
    // The capture has to exist before CheckLogin is called, or the lines written while the request
    // is built would be missed.
    engine::ScopedLogCapture log;
    Answers answers;
    client->CheckLogin(answers.Callback());
    WaitFor(answers);
    EXPECT_EQ(answers.received[0].code, 0);
    const nlohmann::json reply = Parsed(answers.received[0].result);
    EXPECT_FALSE(reply["data"]["token"].get<std::string>().empty());

    const auto requests = server->RequestsTo("/login");
    ASSERT_EQ(requests.size(), 1u);
    // Eleven names are looked up and seven may be found: userid, token, data and Content-Type are
    // in the list to show that they are absent.
    const auto sent =
        Named(requests[0].headers, {"device", "platform", "gameid", "timestamp", "scene", "protocol",
                                    "platformkind", "userid", "token", "data", "Content-Type"});
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_THAT(sent[0], Pair("device", "0123456789abcdef"));
    EXPECT_THAT(sent[1], Pair("platform", "11"));
    EXPECT_THAT(sent[2], Pair("gameid", "1012"));
    // Only the name is compared, as a timestamp has no fixed value to expect.
    EXPECT_EQ(sent[3].first, "timestamp");
    EXPECT_THAT(sent[4], Pair("scene", "7"));
    // This protocol text is "1.0.00", while the data header of the other requests carries "1.0.0".
    // They are two separate values and cannot be merged into one constant.
    EXPECT_THAT(sent[5], Pair("protocol", "1.0.00"));
    EXPECT_THAT(sent[6], Pair("platformkind", "0"));
    // The two log checks belong together: the label proves that the line was written, and the
    // second check proves that the id was left out of it.
    EXPECT_TRUE(log.Contains("CreateCheckLoginRequest-----deviceId---"));
    EXPECT_FALSE(log.Contains("0123456789abcdef"));
}

// On an HTTP error the body goes to result untouched and data stays empty, so a caller can still
// show what the server said while code is -1.
TEST_F(HttpClientManagerTest, AnHttpErrorAnswersMinusOneWithTheBody) {
    LogIn();
    server->Script("/gamedata/like", {.status = 500, .body = "server fell over"});
    engine::ScopedLogCapture log;
    Answers answers;
    client->PicLike(1, "p1", answers.Callback());
    WaitFor(answers);
    EXPECT_EQ(answers.received[0].code, -1);
    EXPECT_EQ(answers.received[0].result, "server fell over");
    EXPECT_EQ(answers.received[0].data, "");
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "RF : http error: "));
    // The token travels in the request headers, so the error line must not print them.
    EXPECT_FALSE(log.Contains(client->token));
}

// Code may be a whole number or a text holding one, and a missing or null code counts as 0. A code
// such as 1.5 or "12a", or a reply that is not an object, gives -1. Data and message become texts:
// a string is taken bare, null becomes empty, and other values are written as compact JSON.
TEST_F(HttpClientManagerTest, ReadsTheReplyMembersAsTheirTexts) {
    LogIn();
    // The columns are the body sent, then the expected code, data and message. In the first row
    // the members of data come back sorted, {"b":[1,2],"a":"x"} as {"a":"x","b":[1,2]}, and in the
    // fourth the number 5 becomes the text "5".
    const struct {
        const char* body;
        int code;
        const char* data;
        const char* message;
    } cases[] = {
        {R"({"code":0,"data":{"b":[1,2],"a":"x"}})", 0, R"({"a":"x","b":[1,2]})", ""},
        {R"({"data":"text"})", 0, "text", ""},
        {R"({"code":-999})", -999, "", ""},
        {R"({"code":"-209","data":5,"message":"bind failed"})", -209, "5", "bind failed"},
        {R"({"code":null,"data":null,"message":null})", 0, "", ""},
        {R"({"code":1.5})", -1, "", ""},
        {R"({"code":"12a"})", -1, "", ""},
        {R"(["not","an","object"])", -1, "", ""},
        {"not json", -1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Each turn scripts a new body for the same path and uses a new collector, so received[0]
        // belongs to this row.
        server->Script("/gamedata/firstEntry", {.status = 200, .body = c.body});
        Answers answers;
        client->FirstEntryPic("p1", answers.Callback());
        WaitFor(answers);
        EXPECT_EQ(answers.received[0].code, c.code);
        EXPECT_EQ(answers.received[0].data, c.data);
        EXPECT_EQ(answers.received[0].message, c.message);
        // The raw body is passed on unchanged in every row, also where the code is -1.
        EXPECT_EQ(answers.received[0].result, c.body);
    }
}

// A hostile game server: a reply nested deep enough to overflow the stack when read, and a
// redirect that would carry the identity headers to another host.
TEST_F(HttpClientManagerTest, ADeepReplyFailsAndNoRedirectIsFollowed) {
    LogIn();
    // A second server plays the other host; its request list will show whether a redirect was
    // followed.
    auto started = tools::TestServer::Start({});
    ASSERT_TRUE(started) << started.GetError().Message();
    const std::unique_ptr<tools::TestServer> other = std::move(started).Value();
    // The 100000 opening brackets are all closed again, so the text is valid JSON and its depth is
    // the only ground for refusing it.
    const std::string deep =
        R"({"code":0,"data":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    server->Script("/gamedata/firstEntry", {.status = 200, .body = deep});
    Answers answers;
    client->FirstEntryPic("p1", answers.Callback());
    WaitFor(answers);
    EXPECT_EQ(answers.received[0].code, -1);

    // Status 307 asks for the same method and body to be sent again, so a client that followed it
    // would repeat the whole POST at the other server.
    server->Script("/gamedata/firstEntry",
                   {.status = 307, .headers = {{"Location", other->Url("/gamedata/firstEntry")}}});
    Answers redirected;
    client->FirstEntryPic("p1", redirected.Callback());
    WaitFor(redirected);
    EXPECT_EQ(redirected.received[0].code, -1);
    EXPECT_TRUE(other->Requests().empty());
    other->Stop();
}

// The stand-in refuses a stale token and answers the conflict codes when told to.
TEST_F(HttpClientManagerTest, TheServerCodesReachTheCallerAsSent) {
    const auto identity = LogIn();
    Answers answers;
    // The code is forced for this user id, so the request has to carry the identity from LogIn to
    // meet it.
    game->ForceCode(identity.userId, -999);
    client->GetResourceData("Theme", answers.Callback());
    WaitFor(answers, 1);
    EXPECT_EQ(answers.received[0].code, -999);
    EXPECT_EQ(answers.received[0].data, "");

    game->ForceCode("", -209);
    // Forced codes are cleared first, so the code checked below comes from the server's own look
    // at the token.
    game->ClearForcedCodes();
    (void)game->Login("device-1");  // a new token: the client's is stale
    client->GetResourceData("Theme", answers.Callback());
    WaitFor(answers, 2);
    EXPECT_EQ(answers.received[1].code, tools::GameServer::kBadToken);
}

// The client sends the versions it holds and gets back only newer tables. Cards is 2 on the client
// and 3 in versions.json, so it is sent; Category is 2 on both sides, so it is left out.
TEST_F(HttpClientManagerTest, ResourcesComeFromTheFolderWithTheirVersions) {
    WriteResource("versions.json", R"({"Cards":"3","Category":"2","Theme":"5"})");
    WriteResource("Cards.json", R"([{"id":"c1"}])");
    WriteResource("Category.json", R"([{"id":"k1"}])");
    WriteResource("Theme.json", R"([{"id":"t1"}])");
    LogIn();
    Answers answers;
    client->GetAllData(R"([{"name":"Cards","version":"2"},{"name":"Category","version":"2"}])",
                       answers.Callback());
    WaitFor(answers);
    ASSERT_EQ(answers.received[0].code, 0);
    // The reply is nested: data is a text holding an object, and each table in it is again a text.
    // That is why Cards is compared with a string and not with a parsed array.
    const nlohmann::json data = Parsed(answers.received[0].data);
    EXPECT_EQ(data["Cards"], R"([{"id":"c1"}])");  // the client's version is older
    EXPECT_FALSE(data.contains("Category"));       // current on the client
    // There is one entry for each line of versions.json, so Theme is listed although the request
    // did not name it. Each entry is a JSON text too, hence the extra parse below.
    EXPECT_EQ(data["arr"].size(), 3u);
    EXPECT_EQ(Parsed(data["arr"][2].get<std::string>())["version"], "5");
    EXPECT_EQ(Parsed(server->RequestsTo("/gamedata/getAllResource")[0].body)["language"], "English");

    // Answers come in completion order: one collector each.
    Answers theme;
    Answers outside;
    client->GetResourceData("Theme", theme.Callback());
    client->GetResourceData("../versions", outside.Callback());
    WaitFor(theme);
    WaitFor(outside);
    EXPECT_EQ(theme.received[0].data, R"([{"id":"t1"}])");
    EXPECT_EQ(outside.received[0].code, tools::GameServer::kNoResource);
}

TEST_F(HttpClientManagerTest, MailsAreListedAndClaimedOnce) {
    WriteResource("mails.json", R"([{"id":3,"title":"gift"},{"id":7,"title":"more"}])");
    // The mails are read when the server starts.
    server->Stop();
    auto started = tools::TestServer::Start({});
    ASSERT_TRUE(started);
    server = std::move(started).Value();
    game = std::move(tools::GameServer::Attach(*server, {.resources = Resources()})).Value();
    // The client builds its URLs from this setting, so it must name the new server before the
    // first request goes out. LogIn follows Attach so that the identity belongs to the new
    // GameServer.
    engine::Settings::Instance().Set("server.production", server->Url("/"));
    LogIn();

    Answers answers;
    engine::ScopedLogCapture log;
    // An empty list is logged during the call and gives the collector no answer: received[0] and
    // the first recorded body below both belong to the claim of mail 3.
    client->ReceiveMaills({}, answers.Callback());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "ReceiveMaills count is 0"));
    client->ReceiveMaills({3}, answers.Callback());
    WaitFor(answers, 1);
    EXPECT_EQ(server->RequestsTo("/checkorder/receiveMaills")[0].body, "[3]");
    EXPECT_EQ(answers.received[0].data, "[3]");
    client->GetMails(answers.Callback());
    WaitFor(answers, 2);
    // Mail 3 has been claimed and is no longer listed, which leaves 7 alone.
    const nlohmann::json left = Parsed(answers.received[1].data);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["id"], 7);
}

// The data report goes to the production server whatever the environment; the rest follow it.
TEST_F(HttpClientManagerTest, TheDataReportGoesToProductionInEveryEnvironment) {
    LogIn();
    GameConfig::Environment = ServerEnvironment::Alpha;
    Answers answers;
    client->SendPaintedDataToServer("uid-9", answers.Callback());
    client->FirstFinishPic("p1", answers.Callback());
    // The two answers may come in either order, so the test waits for both and then looks at the
    // server's side only.
    WaitFor(answers, 2);
    ASSERT_EQ(server->RequestsTo("/datareport").size(), 1u);
    const nlohmann::json report = Parsed(server->RequestsTo("/datareport")[0].body);
    EXPECT_EQ(report["pictureId"], "uid-9");
    // The state is sent as a text, so a number 1 would fail here.
    EXPECT_EQ(report["state"], "1");
    EXPECT_EQ(report["action"], "setData");
    EXPECT_EQ(server->RequestsTo("/alpha/gamedata/firstFinish").size(), 1u);
    EXPECT_EQ(game->CountRows("reports"), 1);
}

TEST_F(HttpClientManagerTest, LikesRanksAndDeepLinksAreKept) {
    LogIn();
    Answers answers;
    client->PicLike(1, "p1", answers.Callback());
    client->GetFruitionOrderData(1, 42, answers.Callback());
    client->Deeplink(R"({"deeplink":"game://pic/p1"})", answers.Callback());
    WaitFor(answers, 3);
    // Three requests share one collector and may finish in any order, so every answer is held to
    // the same check, with its body printed on failure.
    for (const auto& answer : answers.received) EXPECT_EQ(answer.code, 0) << answer.result;
    EXPECT_EQ(game->CountRows("likes"), 1);
    EXPECT_EQ(game->CountRows("achievements"), 1);
    EXPECT_EQ(game->CountRows("deeplinks"), 1);
    // Both sides are parsed before comparing, so member order does not matter, but 1 and 42 must
    // be numbers.
    EXPECT_EQ(Parsed(server->RequestsTo("/gamedata/achievement")[0].body),
              Parsed(R"({"action":1,"achId":42})"));
}

}  // namespace
}  // namespace datatest
