/*
 * Runs the mail centre and its deep link from the server's answer to the effects in the game:
 * granted rewards, stored counters and queued popups. A refresh fetches the mails, claims them
 * with a second request and grants their items only once the claim has succeeded, so the tests
 * usually wait for the claim. The deep link needs both an advertising id and the permission to
 * send, in either order, and leaves a stored mark once it has been answered. Fakes stand in for
 * the rewards and the device, while the popup manager and the counters are the real ones.
 */
#include "GameServerFixture.h"

#include "data/GameDataManager.h"
#include "data/mail/MailCenter.h"
#include "data/mail/MailNeighbours.h"

#include "core/PlayerPrefHelper.h"

#include "ui/PopUpManager.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>

#include <limits>

namespace datatest {
namespace {

using ::testing::ElementsAre;

// Pictures are appended and tokens added up, so a double grant shows: the list would repeat its
// ids and 40 tokens would become 80.
struct RecordedRewards final : MailRewards {
    void GetThirdReward(const std::vector<std::string>& pictureIds) override {
        pictures.insert(pictures.end(), pictureIds.begin(), pictureIds.end());
    }
    void AddToken(int amount) override { tokens += amount; }
    std::vector<std::string> pictures;
    int tokens = 0;
};

// The versions are fixed so that the request body can be compared, agreed lets a test withdraw the
// consent, and reports counts the calls.
struct FakeDevice final : DeepLinkDevice {
    [[nodiscard]] bool HasAgreement() const override { return agreed; }
    [[nodiscard]] std::string AppVersionName() const override { return "1.2.3"; }
    [[nodiscard]] std::string AndroidVersion() const override { return "13"; }
    void ReportDeepLinkStart() override { ++reports; }
    bool agreed = true;
    int reports = 0;
};

class MailCenterTest : public GameServerTest {
protected:
    void SetUp() override {
        // The server reads its mails when it starts.
        std::filesystem::create_directories(Resources());
        // Three mails hold seven items in the shapes the reader must accept: items as an array or
        // as a text holding one, and keys and values as texts or numbers. The theme "nope" and the
        // key "7" are there to grant nothing.
        WriteResource("mails.json", R"([
            {"id": 3, "items": [{"key": "1", "value": "c1"}, {"key": "2", "value": "t1"}]},
            {"id": 4, "items": "[{\"key\": \"3\", \"value\": \"2\"}, {\"key\": \"4\", \"value\": \"3\"}]"},
            {"id": 5, "items": [{"key": 5, "value": 40}, {"key": "7", "value": "9"}, {"key": "2", "value": "nope"}]}
        ])");
        GameServerTest::SetUp();
        services.Provide<MailRewards>(rewards);
        services.Provide<DeepLinkDevice>(device);
        engine::Object& object = world.CreateObject("PopUpManager");
        popups = &object.AddComponent<PopUpManager>();
        // A scene no page has: the triggers stay queued for the test to read.
        popups->InitData({PopupConfig{.type = PopUpType::Email, .priority = 1, .scene = "99"}});
        services.Provide<PopupQueue>(*popups);
        // Theme t1 stands for the cards c2 and c3, which is what the second item of mail 3 turns
        // into.
        GameDataManager::Instance().ThemeConfig = {{{"id", "t1"}, {"cardIDs", "c2,c3"}}};
    }

    // Returns a copy and leaves the queue as it is. The at() call relies on the Email entry that
    // InitData made in SetUp.
    [[nodiscard]] std::vector<PopUpTrigger> Queued() const {
        return popups->popUpDataDict().at(PopUpType::Email)._triggerData.triggerList;
    }
    // Frames until the server saw count requests to path and their answers were handled.
    void WaitForRequests(std::string_view path, std::size_t count) {
        // One deadline of ten seconds covers both loops, so a request that does not come ends in a
        // failed check and not in a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server->RequestsTo(path).size() < count && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The count is exact, so an extra request fails as well. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        ASSERT_EQ(server->RequestsTo(path).size(), count);
        // Until every answer, and whatever request it led to, has been handled: a fixed number of
        // frames is too few on a busy machine.
        for (int quiet = 0; quiet < 10 && std::chrono::steady_clock::now() < deadline;) {
            world.Tick();
            // Ten frames in a row without a pending request are needed. When a fetch leads to a
            // claim, the pending claim sets the count back to 0 and the wait starts over.
            quiet = httpClient.PendingCount() == 0 ? quiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static int Hints() { return PlayerPrefHelper::GetInstance().CurTipCount(); }
    static int Bombs() { return PlayerPrefHelper::GetInstance().curBombCount(); }

    RecordedRewards rewards;
    FakeDevice device;
    PopUpManager* popups = nullptr;
};

TEST_F(MailCenterTest, EachItemKindIsGrantedOnceAndEveryItemGetsOnePopupPerReceiveTap) {
    LogIn();
    // The counters are compared with their values before the mails, so the test does not depend on
    // what a new player starts with.
    const int hints = Hints();
    const int bombs = Bombs();
    MailCenter& mails = MailCenter::Instance();
    mails.ReqeustGetEmails();
    WaitForRequests("/checkorder/receiveMaills", 1);
    EXPECT_EQ(nlohmann::json::parse(server->RequestsTo("/checkorder/receiveMaills")[0].body),
              nlohmann::json::parse("[3,4,5]"));

    // Pictures of the picture and the theme item; the unknown theme and kind 7 give nothing.
    EXPECT_THAT(rewards.pictures, ElementsAre("c1", "c2", "c3"));
    // Mail 4 carries key 3 with the value 2 and key 4 with the value 3; the 40 tokens come from
    // key 5 in mail 5.
    EXPECT_EQ(Hints(), hints + 2);
    EXPECT_EQ(Bombs(), bombs + 3);
    EXPECT_EQ(rewards.tokens, 40);
    // All seven items are kept, also the two that grant nothing, but only the first has a popup so
    // far.
    ASSERT_EQ(mails.EmailItems().size(), 7u);
    EXPECT_THAT(Queued(), ElementsAre("1,c1,0"));

    // Once per run: the next refresh sends nothing.
    mails.ReqeustGetEmails();
    WaitForRequests("/checkorder/getMaills", 1);

    // Each receive tap queues the next item, the ungranting ones too; past the last, nothing.
    for (int tap = 0; tap < 7; ++tap) mails.ShowEmailItem(false, false);
    // The first popup was already queued, so six of the seven taps add one and the last finds no
    // item. The index ends at 7, one past the last item, which is 6.
    EXPECT_THAT(Queued(), ElementsAre("1,c1,0", "2,t1,0", "3,2,0", "4,3,0", "5,40,0", "7,9,0", "2,nope,0"));
    EXPECT_EQ(mails.CurItemIndex(), 7);
}

// A mail's amount near the largest int stops the counter there instead of wrapping it negative.
TEST_F(MailCenterTest, CountersStopAtTheLargestIntInsteadOfWrapping) {
    LogIn();
    // Mail 4 adds 2 hints and 3 bombs. The hints start one below the limit, so a plain addition
    // would overflow by one; the bombs have no room at all.
    PlayerPrefHelper::GetInstance().SetCurTipCount(std::numeric_limits<int>::max() - 1);
    PlayerPrefHelper::GetInstance().SetCurBombCount(std::numeric_limits<int>::max());
    MailCenter::Instance().ReqeustGetEmails();
    WaitForRequests("/checkorder/receiveMaills", 1);
    EXPECT_EQ(Hints(), std::numeric_limits<int>::max());
    EXPECT_EQ(Bombs(), std::numeric_limits<int>::max());
}

TEST_F(MailCenterTest, AFailedClaimGrantsNothingAndTheRefetchClaimsTheSameItemsOnlyOnce) {
    LogIn();
    const int hints = Hints();
    // Only the claim path fails. The fetch before it still works, so this is the case where the
    // mails are known but not yet owned.
    game->ForcePathCode("/checkorder/receiveMaills", -5);
    engine::ScopedLogCapture log;
    MailCenter& mails = MailCenter::Instance();
    mails.ReqeustGetEmails();
    WaitForRequests("/checkorder/receiveMaills", 1);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "RequestReceiveMaills errorCode:-5"));
    EXPECT_TRUE(rewards.pictures.empty());
    EXPECT_EQ(Hints(), hints);
    EXPECT_TRUE(Queued().empty());
    // The flag stays false after a failed claim, which is what lets the next refresh start again.
    EXPECT_FALSE(mails.IsGetEmail());

    game->ClearForcedCodes();
    mails.ReqeustGetEmails();
    // The failed claim counts too, so the total is 2.
    WaitForRequests("/checkorder/receiveMaills", 2);
    // The second fetch brings the same mails again, and the list must hold 7 items, not 14.
    EXPECT_EQ(mails.EmailItems().size(), 7u);
    EXPECT_THAT(rewards.pictures, ElementsAre("c1", "c2", "c3"));
    EXPECT_EQ(Hints(), hints + 2);
    EXPECT_EQ(rewards.tokens, 40);
    EXPECT_THAT(Queued(), ElementsAre("1,c1,0"));
    // The server keeps one row for each claimed mail, so three, not one for each of the seven
    // items.
    EXPECT_EQ(game->CountRows("received"), 3);
}

TEST_F(MailCenterTest, AFailedFetchIsRetriedByTheNextRefresh) {
    const auto identity = LogIn();
    // This code is forced for the user and not for a path, so the fetch itself fails and no claim
    // follows.
    game->ForceCode(identity.userId, -7);
    engine::ScopedLogCapture log;
    MailCenter& mails = MailCenter::Instance();
    mails.ReqeustGetEmails();
    WaitForRequests("/checkorder/getMaills", 1);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "ReqeustGetEmails errorCode:-7,message:forced"));
    game->ClearForcedCodes();
    mails.ReqeustGetEmails();
    // Waiting for the claim is enough, since it can only be sent after a fetch that worked.
    WaitForRequests("/checkorder/receiveMaills", 1);
    EXPECT_EQ(rewards.tokens, 40);
}

TEST_F(MailCenterTest, TheDeepLinkGrantsItsFirstPictureOnlyOncePerInstallation) {
    // The two texts are lists split at the bar and matched by position: 1 with p1, 2 with p2. Only
    // p1 is granted.
    WriteResource("deeplink.json", R"({"gameEventType": "1|2", "gameEventVar": "p1|p2"})");
    LogIn();
    engine::ScopedLogCapture log;
    MailCenter& mails = MailCenter::Instance();
    // The id arrives before the permission, so it has to be kept until SetIsCanDeepLink(true)
    // sends it.
    mails.getGAIDEvent("ad-id-0123456789");
    EXPECT_TRUE(server->RequestsTo("/deeplink/conversion").empty()) << "sent before the login allowed it";
    mails.SetIsCanDeepLink(true);
    WaitForRequests("/deeplink/conversion", 1);

    // Parsed as ordered_json because the plain json type sorts its members, and the order of
    // sending is checked here.
    const auto body = nlohmann::ordered_json::parse(server->RequestsTo("/deeplink/conversion")[0].body);
    std::vector<std::string> members;
    for (const auto& [name, value] : body.items()) members.push_back(name);
    EXPECT_THAT(members, ElementsAre("rdid", "id_type", "app_version", "os_version", "sdk_version", "os",
                                     "timestamp"));
    EXPECT_EQ(body["rdid"], "ad-id-0123456789");
    EXPECT_EQ(body["os_version"], "13");

    EXPECT_THAT(rewards.pictures, ElementsAre("p1"));
    // The third part is 1 for this deep link popup, where the mail popups above have 0.
    EXPECT_THAT(Queued(), ElementsAre("1,p1,1"));
    EXPECT_EQ(PlayerPrefHelper::GetInstance().IsPingDLFirtOpenApp(), 1);
    EXPECT_EQ(device.reports, 1);
    for (const engine::LogLine& line : log.Lines())
        EXPECT_EQ(line.text.find("ad-id-0123456789"), std::string::npos) << line.text;

    // Never again on this installation.
    mails.getGAIDEvent("ad-id-0123456789");
    WaitForRequests("/deeplink/conversion", 1);
}

TEST_F(MailCenterTest, NoAdvertisingIdLeavesWithoutTheStoredAgreement) {
    LogIn();
    device.agreed = false;
    MailCenter& mails = MailCenter::Instance();
    mails.SetIsCanDeepLink(true);
    mails.getGAIDEvent("ad-id-0123456789");
    WaitForRequests("/deeplink/conversion", 0);
    // The mark stays 0, so a request held back for lack of consent does not use up the deep link.
    EXPECT_EQ(PlayerPrefHelper::GetInstance().IsPingDLFirtOpenApp(), 0);
}

TEST_F(MailCenterTest, ADeepLinkAnswerWithUnevenListsGrantsNothingButEndsTheDeepLink) {
    // Two types but only one value: the second type has no partner. The whole answer is dropped,
    // the complete first pair included.
    WriteResource("deeplink.json", R"({"gameEventType": "1|1", "gameEventVar": "p1"})");
    LogIn();
    MailCenter& mails = MailCenter::Instance();
    mails.SetIsCanDeepLink(true);
    mails.getGAIDEvent("ad-id");
    WaitForRequests("/deeplink/conversion", 1);
    EXPECT_TRUE(rewards.pictures.empty());
    EXPECT_TRUE(Queued().empty());
    // The server did answer, so the mark is set although nothing was granted.
    EXPECT_EQ(PlayerPrefHelper::GetInstance().IsPingDLFirtOpenApp(), 1);
}

TEST_F(MailCenterTest, AFailedDeepLinkIsLoggedAndNotRepeatedInThisRun) {
    LogIn();
    game->ForcePathCode("/deeplink/conversion", -3);
    engine::ScopedLogCapture log;
    MailCenter& mails = MailCenter::Instance();
    mails.getGAIDEvent("ad-id");
    mails.SetIsCanDeepLink(true);
    WaitForRequests("/deeplink/conversion", 1);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Deeplink code： -3"));
    // A failure leaves the stored mark at 0, so what blocks a repeat below is held in memory for
    // this run only.
    EXPECT_EQ(PlayerPrefHelper::GetInstance().IsPingDLFirtOpenApp(), 0);
    game->ClearForcedCodes();
    // Both triggers fire again with the forced code gone, so a repeated request would now succeed
    // and be counted.
    mails.SetIsCanDeepLink(true);
    mails.getGAIDEvent("ad-id");
    WaitForRequests("/deeplink/conversion", 1);
}

// The parts are the key, the value and a 0 or 1, with a fourth part only in the second call. No
// fixture is needed, as PopupData is called without a MailCenter.
TEST(MailPopupData, ThreePartsOrFourWithTheDescriptionLine) {
    EXPECT_EQ(MailCenter::PopupData({"3", "2"}, false, false), "3,2,0");
    EXPECT_EQ(MailCenter::PopupData({"1", "p1"}, true, true), "1,p1,1,1");
}

}  // namespace
}  // namespace datatest
