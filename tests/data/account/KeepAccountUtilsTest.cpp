// The binding's side of the account library's buffers: records read field by field with every
// length checked, one event per poll dispatched by type, the login result turned into the login
// data text, and the texts the binding sends.

#include "tests/data/account/ScriptedLibrary.h"

#include "data/account/AccountRecords.h"
#include "data/account/KeepAccountUtils.h"
#include "platform/serversdk/ServerSdk.h"

#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace account_test {
namespace {

// Checks how KeepAccountUtils and the record types turn the library's raw byte buffers into
// responses, against a scripted library whose answers each test writes itself. A polled event is a
// type, a code and length-prefixed texts; the type picks which of the subscribed events is raised,
// and the fixture notes each one in raised. A test sets the script first, then polls, then reads
// raised. Store and load calls skip the events and return their response directly, so those tests
// look at the return value and at what the script saw being sent.
class KeepAccountUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        UseScriptedLibrary();
        KeepAccountUtils::gameDataAct().Subscribe(this,
                                                  [this](const GameDataResponse& r) { Got("game", r); });
        KeepAccountUtils::loginDataAct().Subscribe(this,
                                                   [this](const GameDataResponse& r) { Got("login", r); });
        KeepAccountUtils::conflictDataAct().Subscribe(
            this, [this](const GameDataResponse& r) { Got("conflict", r); });
    }
    // The lambdas hold this and the events are reached through static functions, so a subscription
    // left behind would call into a destroyed fixture.
    void TearDown() override {
        KeepAccountUtils::gameDataAct().Unsubscribe(this);
        KeepAccountUtils::loginDataAct().Unsubscribe(this);
        KeepAccountUtils::conflictDataAct().Unsubscribe(this);
        engine::ResetProcessState();
    }
    void Got(const std::string& event, const GameDataResponse& response) {
        raised.push_back({event, response});
    }
    static void Poll() { KeepAccountUtils::GetInstance().PollEvent(); }

    // Kept in order of arrival. The label is needed because the three events share one response
    // type.
    std::vector<std::pair<std::string, GameDataResponse>> raised;
};

// The record starts with old values in it, so a case shows both what a good read replaces and what
// a failed one leaves alone.
TEST(AccountRecords, EachRecordReadsItsFieldsInOrderAndFailsWholeOnALengthPastTheEnd) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t start;
        bool readable;
        GameDataResponse expected;
    };
    // "two texts" is a 4-byte code, then 4+1 bytes for "d" and 4+3 for "msg". In the case of the
    // second length, "ab" reads well and then 50 bytes are claimed where none follow. The last two
    // cases have only two of the code's four bytes, and a start of 9 in a 4-byte buffer.
    const std::vector<Case> cases = {
        {"two texts", Bytes().Int(7).Text("d").Text("msg").Done(), 0, true, {7, "d", "msg", ""}},
        {"zero-length texts take 4 bytes each",
         Bytes().Int(-3).Text("").Text("").Done(),
         0,
         true,
         {-3, "", "", ""}},
        {"from an offset", Bytes().Int(99).Int(1).Text("").Text("x").Done(), 4, true, {1, "", "x", ""}},
        {"the second length runs past the end", Bytes().Int(1).Text("ab").Int(50).Done(), 0, false, {}},
        {"a negative length", Bytes().Int(1).Int(-1).Done(), 0, false, {}},
        {"the code is cut short", {1, 0}, 0, false, {}},
        {"a start past the end", Bytes().Int(1).Done(), 9, false, {}},
    };
    for (const Case& c : cases) {
        GameDataResponse record{5, "old", "old", "keep"};
        EXPECT_EQ(record.setData(c.bytes, c.start), c.readable) << c.what;
        if (!c.readable) {
            // In the case of the second length, "ab" was already readable when the read failed, so
            // a reader that assigned fields as it went would fail here.
            EXPECT_EQ(record.data, "old") << c.what << ": an unreadable record leaves the fields";
            continue;
        }
        EXPECT_EQ(record.code, c.expected.code) << c.what;
        EXPECT_EQ(record.data, c.expected.data) << c.what;
        EXPECT_EQ(record.message, c.expected.message) << c.what;
        EXPECT_EQ(record.gameData, "keep") << c.what << ": never read from a buffer";
    }

    GameConstData identity;
    ASSERT_TRUE(identity.setData(Bytes().Text("u1").Text("").Text("tok").Done(), 0));
    EXPECT_EQ(identity.userId, "u1");
    EXPECT_EQ(identity.sceneId, "");
    EXPECT_EQ(identity.token, "tok");
    // The third length asks for 4 bytes and none follow, so two good texts don't save the record.
    EXPECT_FALSE(identity.setData(Bytes().Text("u1").Text("s").Int(4).Done(), 0));

    HttpResponse http;
    // Starting at 4 steps over the leading type. The key is the last text, so reading "k" shows
    // that the body and the address before it were passed over by their exact lengths.
    ASSERT_TRUE(http.setData(Bytes().Int(0).Int(200).Text("body").Text("http://h/").Text("k").Done(), 4));
    EXPECT_EQ(http.retCode, 200);
    EXPECT_EQ(http.key, "k");
}

TEST_F(KeepAccountUtilsTest, OnlyAResultOfOneHandsOnTheBufferAndUnknownTypesAreIgnored) {
    // A well-formed event stays in the script for all three results, so only the result can hold
    // it back.
    TheScript().event = Bytes().Int(2).Int(0).Text("d").Text("m").Done();
    for (const std::int32_t result : {0, 2, -1}) {
        TheScript().eventResult = result;
        Poll();
    }
    EXPECT_TRUE(raised.empty()) << "the buffer still holds an older event";

    TheScript().eventResult = 1;
    // The bytes carry a code and three texts, enough for either response shape, so silence here
    // comes from the type and not from a failed read.
    for (const std::int32_t type : {0, 5, 1}) {
        TheScript().event = Bytes().Int(type).Int(0).Text("d").Text("m").Text("k").Done();
        Poll();
    }
    EXPECT_TRUE(raised.empty());

    TheScript().event = Bytes().Int(4).Int(-999).Text("").Text("taken").Done();
    Poll();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, "conflict");
    EXPECT_EQ(raised[0].second.code, -999);
    EXPECT_EQ(raised[0].second.message, "taken");
    EXPECT_EQ(raised[0].second.gameData, "");
}

TEST_F(KeepAccountUtilsTest, AnEventWhoseLengthRunsPastTheBufferIsDroppedAndPollingGoesOn) {
    // The length claims more bytes than the 512000-byte buffer holds after it.
    TheScript().event = Bytes().Int(2).Int(0).Int(600000).Done();
    Poll();
    // Type, code and length already take 12 bytes, so a text of len bytes would end 12 past the
    // buffer. The check has to be against what is left, not against the whole size.
    TheScript().event = Bytes().Int(3).Int(0).Int(KeepAccountUtils::len).Done();
    Poll();
    EXPECT_TRUE(raised.empty());

    TheScript().event = Bytes().Int(2).Int(-209).Text("").Text("bind").Done();
    Poll();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].second.code, -209);
}

// The code -5 is passed on, but the library's own texts are not: data is emptied and the message
// replaced. The identity is never asked for.
TEST_F(KeepAccountUtilsTest, AFailedLoginReadsNoIdentity) {
    TheScript().event = Bytes().Int(3).Int(-5).Text("why").Text("because").Done();
    Poll();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, "login");
    EXPECT_EQ(raised[0].second.code, -5);
    EXPECT_EQ(raised[0].second.data, "");
    EXPECT_EQ(raised[0].second.message, "Login Failed!");
    EXPECT_EQ(TheScript().constDataCalls, 0);
}

// The library answers "does not fit" and leaves the buffer zeroed: three empty texts that read
// well, which must not pass for a login with an empty token.
TEST_F(KeepAccountUtilsTest, AnIdentityThatDoesNotFitIsAFailedLogin) {
    TheScript().event = Bytes().Int(3).Int(0).Text("{}").Text("").Done();
    // The event itself says success with code 0, so the failure expected below can only come from
    // the identity call's result.
    TheScript().identityResult = serversdk::kTooLarge;
    Poll();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_NE(raised[0].second.code, 0);
    EXPECT_EQ(raised[0].second.message, "Login Failed!");
}

// The event's first text ends up in gameData, while data is built from the identity fetched by a
// second call.
TEST_F(KeepAccountUtilsTest, ASuccessfulLoginGivesTheIdentityAsThreeEscapedMembersAndTheGameData) {
    const std::string gameData = R"({"CompletedPictureID":["a"]})";
    TheScript().event = Bytes().Int(3).Int(0).Text(gameData).Text("").Done();
    // A value with a quote and a backslash must stay one member's value.
    TheScript().identity = Bytes().Text("10001").Text("1").Text(R"(t"o\k)").Done();
    Poll();
    ASSERT_EQ(raised.size(), 1u);
    const GameDataResponse& login = raised[0].second;
    EXPECT_EQ(login.code, 0);
    EXPECT_EQ(login.message, "Login Successful!");
    EXPECT_EQ(login.gameData, gameData);
    // The value t"o\k is written as t\"o\\k. Unescaped, its quote would end the token early and
    // the parse below would fail. Comparing the text also fixes the order of the members.
    EXPECT_EQ(login.data, R"({"userId":"10001","sceneId":"1","token":"t\"o\\k"})");
    const auto parsed = nlohmann::ordered_json::parse(login.data);
    EXPECT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed["token"], R"(t"o\k)");
}

TEST_F(KeepAccountUtilsTest, StoreSendsTheTextWithAZeroAfterItAndRefusesOneThatDoesNotFit) {
    TheScript().result = Bytes().Int(0).Text("").Text("").Done();
    KeepAccountUtils& binding = KeepAccountUtils::GetInstance();
    EXPECT_EQ(binding.DoStoreOperation("").code, 0);
    ASSERT_FALSE(TheScript().lastStoreBuffer.empty());
    EXPECT_EQ(TheScript().lastStoreBuffer[0], 0);

    EXPECT_EQ(binding.DoStoreOperation("{\"a\":1}").code, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(TheScript().lastStoreBuffer.data())), "{\"a\":1}");

    const int calls = TheScript().operationCalls;
    // The closing zero takes one byte of the buffer, so len characters are one too many and len -
    // 1 is the longest text that is sent.
    const GameDataResponse tooLong = binding.DoStoreOperation(std::string(KeepAccountUtils::len, 'x'));
    EXPECT_EQ(tooLong.code, KeepAccountUtils::kTooLarge);
    EXPECT_EQ(TheScript().operationCalls, calls) << "not sent";
    EXPECT_EQ(binding.DoStoreOperation(std::string(KeepAccountUtils::len - 1, 'x')).code, 0);

    // The code 0 reads well, but the length after it claims more than is left. The call must
    // answer kUnreadable and not pass on that 0 as success.
    TheScript().result = Bytes().Int(0).Int(KeepAccountUtils::len).Done();
    EXPECT_EQ(binding.LoadGameData().code, KeepAccountUtils::kUnreadable);
}

// Each call fails in the form its return type allows: false, a response with kNotExported, or the
// bare code. The response's message names the absent function.
TEST_F(KeepAccountUtilsTest, AFunctionTheLibraryDoesNotExportFailsItsCall) {
    KeepAccountUtils& binding = KeepAccountUtils::GetInstance();
    EXPECT_FALSE(binding.Init(LoginType::Device, 1, "d", 11, false, 3, ""));
    EXPECT_FALSE(binding.BindData("social", LoginType::GooglePlay));
    const GameDataResponse list = binding.DoOfflineOperationByList("CompletedPictureID", "p1", true);
    EXPECT_EQ(list.code, KeepAccountUtils::kNotExported);
    EXPECT_NE(list.message.find("doOfflineOperationByList"), std::string::npos);
    EXPECT_EQ(binding.StoreUserDefineData("{}", "{}"), KeepAccountUtils::kNotExported);
}

}  // namespace
}  // namespace account_test
