// The maker-SDK bridges against the SDK stand-in: calls as recorded by it, answers delivered as
// its messages on a later frame.

#include "BridgeFixture.h"

#include "services/Module.h"
#include "services/ads/AdManager.h"
#include "services/analytics/NativeStubs.h"
#include "services/bridges/ConsentRecord.h"
#include "services/bridges/ZolvaGDPRUtils.h"
#include "services/bridges/ZolvaLoginUtils.h"
#include "services/bridges/ZolvaNativeUtil.h"
#include "services/bridges/ZolvaUtils.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/LocalNotificationBridge.h"
#include "core/PushConfigSource.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "platform/attribution/Attribution.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using servicestest::BridgeTest;

// Returns a copy, so a result stays usable after the notification is cancelled. An id that is not
// scheduled gives nullopt, which the tests use to check a cancellation.
std::optional<platform::ScheduledNotification> Scheduled(int id) {
    for (auto& notification : platform::ScheduledNotifications())
        if (notification.id == id) return notification;
    return std::nullopt;
}

TEST_F(BridgeTest, NotificationsScheduledAndCancelledThroughTheBridgeAndOpeningsRaiseTheEvent) {
    ServicesModule().start(services);
    LocalNotificationBridge& bridge = LocalNotificationBridge::Get();
    // The first notification has an attachment and a daily interval, the second has neither.
    // Comparing the number of recorded arguments of the two calls then shows that the attachment
    // adds none.
    bridge.ScheduleLocalNotification(1, "Title", "Text", "/pictures/a.png", "2030-01-02/03:04:05", 86400000,
                                     R"({"type":"1"})");
    bridge.ScheduleLocalNotification(2, "Other", "More", "", "2030-01-03/08:10:10", 0, R"({"cardid":"7"})");

    const auto daily = Scheduled(1);
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->title, "Title");
    EXPECT_EQ(daily->content, "Text");
    EXPECT_EQ(daily->showDate, "2030-01-02/03:04:05");
    EXPECT_EQ(daily->intervalMilliseconds, 86400000);
    EXPECT_EQ(daily->payload, R"({"type":"1"})");
    // The attachment never reaches the SDK: both calls have the same shape.
    const auto calls = Calls("setNotify");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["args"].size(), calls[1]["args"].size());
    EXPECT_EQ(calls[0]["args"][5], "2030-01-02/03:04:05");
    EXPECT_EQ(calls[0]["args"][6], 86400000);

    // Cancelling goes by id: the second notification has to survive, because the tap below needs
    // it.
    bridge.CancelledNotification(1);
    EXPECT_FALSE(Scheduled(1));
    ASSERT_TRUE(Scheduled(2));

    std::vector<std::string> opened;
    ZolvaUtils::onReceiveLocalNotificationEvent.Subscribe(this,
                                                          [&](const std::string& p) { opened.push_back(p); });
    // The tap only queues a message; the event is raised when Frame delivers it, so the
    // subscription has to be in place by then.
    ASSERT_TRUE(platform::TapNotification(2));
    Frame();
    EXPECT_THAT(opened, testing::ElementsAre(R"({"cardid":"7"})"));
}

// The configuration and texts core's daily reminder is made from.
class ReminderSources final : public PushConfigSource, public TextTable {
public:
    // One object plays both roles. The row's text ids arrive as strings, "101" for the title and
    // "201" for the content, and GetStringById turns them into "text 101" and "text 201", so the
    // test can tell which id ended up in which place.
    [[nodiscard]] std::vector<PushInfoVo> PushConfig() override { return {{"1", "101", "", "201", "1"}}; }
    [[nodiscard]] std::string GetStringById(int textId) override { return "text " + std::to_string(textId); }
};

TEST_F(BridgeTest, CoresDailyReminderReachesTheStandInThroughTheBridge) {
    ReminderSources sources;
    // Both interfaces are provided before InitLocalPush, which builds the reminder from them.
    services.Provide<PushConfigSource>(sources);
    services.Provide<TextTable>(sources);
    ServicesModule().start(services);
    CommonUtil::InitLocalPush();
    const auto daily = Scheduled(CommonUtil::kDailyNotificationId);
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->title, "text 101");
    EXPECT_EQ(daily->content, "text 201");
    EXPECT_EQ(daily->intervalMilliseconds, CommonUtil::kDailyIntervalMilliseconds);
    // One cancel and one set: the reminder is cleared under its id and scheduled anew, so repeated
    // starts do not pile up reminders.
    EXPECT_EQ(Calls("cancelNotify").size(), 1u);
    EXPECT_EQ(Calls("setNotify").size(), 1u);
}

TEST_F(BridgeTest, AnOpeningBeforeAnyoneSubscribedIsOnlyLogged) {
    ZolvaUtils::Initialize();
    engine::ScopedLogCapture log;
    // Messages are addressed by object name and method name as text, so "Nativeutil" must match
    // the name of the bridge's object exactly.
    platform::MessageBus::Instance().Post("Nativeutil", "receiveLocalNotification", "payload");
    Frame();
    EXPECT_TRUE(log.Contains("receiveLocalNotification :payload"));
}

TEST_F(BridgeTest, ConsentAnswerTextsRaiseTheEventOnlyForTrueOrFalse) {
    ZolvaGDPRUtils::Initialize();
    ZolvaGDPRUtils* consent = ZolvaGDPRUtils::Instance();
    ASSERT_NE(consent, nullptr);
    std::vector<bool> raised;
    ZolvaGDPRUtils::onGDPRAgreeEvent.Subscribe(this, [&](bool agreed) { raised.push_back(agreed); });

    // True and false are accepted in any of the letter cases listed. "yes", "1" and the empty text
    // are no answer at all, which differs from a refusal: no event is raised and the dialog stays
    // open.
    const struct {
        const char* text;
        std::optional<bool> event;
    } cases[] = {{"True", true},        {"true", true},      {"FALSE", false},  {"false", false},
                 {"yes", std::nullopt}, {"1", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) {
        raised.clear();
        // An answer counts only while a dialog is open, and an accepted one closes it, so each
        // case has to open it again.
        consent->showGDPRDialog(ZolvaGDPRUtils::kObjectName);
        platform::MessageBus::Instance().Post("ZolvaGDPRUtils", "onGDPRAgree", c.text);
        Frame();
        if (c.event) {
            EXPECT_THAT(raised, testing::ElementsAre(*c.event)) << c.text;
            EXPECT_FALSE(consent->IsDialogOpen()) << c.text;
        } else {
            EXPECT_TRUE(raised.empty()) << c.text;
            EXPECT_TRUE(consent->IsDialogOpen()) << c.text;  // still waits for a real answer
        }
    }
}

TEST_F(BridgeTest, ConsentIsTakenOnlyFromTheDialogTheBridgeOpened) {
    ZolvaGDPRUtils::Initialize();
    std::vector<bool> raised;
    ZolvaGDPRUtils::onGDPRAgreeEvent.Subscribe(this, [&](bool agreed) { raised.push_back(agreed); });
    engine::ScopedLogCapture log;
    // Posted with no dialog open. Even a well-formed "true" must not count as consent then; it
    // leaves a warning in the log and raises nothing.
    platform::MessageBus::Instance().Post("ZolvaGDPRUtils", "onGDPRAgree", "true");
    Frame();
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Warning, "no consent dialog open, dropped"));

    // The game's own dialog page answers through the stand-in's dialog.
    ZolvaGDPRUtils::Instance()->showGDPRDialog(ZolvaGDPRUtils::kObjectName);
    ASSERT_TRUE(platform::IsConsentPending());
    platform::AnswerConsent(true);
    Frame();
    EXPECT_THAT(raised, testing::ElementsAre(true));
    EXPECT_TRUE(ZolvaGDPRUtils::Instance()->checkIfGDPRAgreedAdStayInformed());

    // A second answer for the same dialog is not taken.
    platform::MessageBus::Instance().Post("ZolvaGDPRUtils", "onGDPRAgree", "false");
    // The first answer closed the dialog, so the late "false" is dropped and the list still holds
    // the single true.
    Frame();
    EXPECT_THAT(raised, testing::ElementsAre(true));
}

TEST_F(BridgeTest, MessagesABridgeDoesNotTakeAreDroppedWithALogLine) {
    ZolvaUtils::Initialize();
    ZolvaGDPRUtils::Initialize();
    ZolvaLoginUtils::Initialize("");
    // Calling Instance is enough to make this bridge; the other three need Initialize. All four
    // have to exist, or there would be no object to receive the messages below.
    ASSERT_NE(ZolvaNativeUtil::Instance(), nullptr);
    std::vector<std::string> opened;
    ZolvaUtils::onReceiveLocalNotificationEvent.Subscribe(this,
                                                          [&](const std::string& p) { opened.push_back(p); });

    engine::ScopedLogCapture log;
    for (const char* object : {"Nativeutil", "ZolvaGDPRUtils", "ZolvaNativeUtil", "LoginUtil"}) {
        platform::MessageBus::Instance().Post(object, "noSuchMethod", "x");
        // A method of another bridge is no method of this one.
        platform::MessageBus::Instance().Post(object == std::string("Nativeutil") ? "ZolvaGDPRUtils" : object,
                                              "receiveLocalNotification", "x");
    }
    Frame();
    for (const char* object : {"Nativeutil", "ZolvaGDPRUtils", "ZolvaNativeUtil", "LoginUtil"})
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Warning,
                                   std::string(object) + ": no message noSuchMethod, dropped"))
            << object;
    EXPECT_TRUE(log.Contains("ZolvaGDPRUtils: no message receiveLocalNotification, dropped"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(BridgeTest, EachBridgeIsMadeOnceOnItsNamedObject) {
    ZolvaUtils::Initialize();
    ZolvaUtils* first = ZolvaUtils::Instance();
    ZolvaUtils::Initialize();
    EXPECT_EQ(ZolvaUtils::Instance(), first);
    EXPECT_EQ(world->FindObjectsOfType<ZolvaUtils>().size(), 1u);
    EXPECT_EQ(first->GetObject()->Name(), "Nativeutil");
    // Counts SDK calls as well as objects: a second Initialize that kept the object but started
    // the SDK again would fail here.
    EXPECT_EQ(Calls("initPromotionSdk").size(), 1u);

    ZolvaNativeUtil* device = ZolvaNativeUtil::Instance();
    EXPECT_EQ(ZolvaNativeUtil::Instance(), device);
    EXPECT_EQ(world->FindObjectsOfType<ZolvaNativeUtil>().size(), 1u);
    EXPECT_EQ(device->GetSafeAreaInsetsTop(), 0);
    EXPECT_EQ(device->GetMemoryUsage(), 0);

    ZolvaLoginUtils::Initialize("{\"a\":1}");
    // A second Initialize replaces the static infoJsonStr but makes no second loginInit call. The
    // SDK therefore keeps the text of the first call, while infoJsonStr reads "second".
    ZolvaLoginUtils::Initialize("second");
    EXPECT_EQ(world->FindObjectsOfType<ZolvaLoginUtils>().size(), 1u);
    EXPECT_EQ(ZolvaLoginUtils::infoJsonStr, "second");
    const auto init = Calls("loginInit");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["args"][1], "LoginUtil");
    EXPECT_EQ(init[0]["args"][2], "{\"a\":1}");

    GameNativeUtils::Initialize();
    GameNativeUtils::Initialize();
    EXPECT_EQ(world->FindObjectsOfType<GameNativeUtils>().size(), 1u);
    ASSERT_NE(world->FindObject("GameNativeUtils"), nullptr);
}

TEST_F(BridgeTest, CloudConfigurationLanguageCodes) {
    // The lookup is case-sensitive and passes on what it does not know: "english" and "Klingon"
    // come back unchanged, and an empty text stays empty.
    const struct {
        const char* language;
        const char* code;
    } cases[] = {{"German", "de"},
                 {"english", "english"},
                 {"ChineseSimplified", "zh_cn"},
                 {"ChineseTraditional", "zh_tw"},
                 {"Norwegian", "nb"},
                 {"Hebrew", "he"},
                 {"Klingon", "Klingon"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(ZolvaUtils::CloudLanguageCode(c.language), c.code) << c.language;

    ZolvaUtils::Initialize();  // its start pulls for "en"
    ZolvaUtils::Instance()->PullCloudConfigData("German");
    const auto pulls = Calls("pullCloudConfigData");
    // Two pulls, because Initialize already made one. The explicit call must send the code "de"
    // and not the name "German".
    ASSERT_EQ(pulls.size(), 2u);
    EXPECT_EQ(pulls[0]["args"][0], "en");
    EXPECT_EQ(pulls[1]["args"][0], "de");
}

TEST_F(BridgeTest, StartOrderAndLifecycleDataEvents) {
    ZolvaUtils::Initialize();
    std::vector<std::string> order;
    // The record is read in file order without filtering by method, so an added, dropped or moved
    // start call fails the comparison.
    for (auto& line : platform::ReadJsonLines(platform::LogFolder() / "sdk.jsonl"))
        order.push_back(line.value("method", ""));
    // No agreement stored: the attribution device id stays on the device.
    EXPECT_THAT(order, testing::ElementsAre("setExtralPublicValues", "initPromotionSdk", "setEngineInit",
                                            "onResume", "pullCloudConfigData"));

    // Pausing sends onPause and resuming sends onResume, which makes two with the one from the
    // start. Quitting sends both onGameExit and unInitPromotionSdk.
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    world->SendApplicationQuit();
    EXPECT_EQ(Calls("onPause").size(), 1u);
    EXPECT_EQ(Calls("onResume").size(), 2u);
    EXPECT_EQ(Calls("onGameExit").size(), 1u);
    EXPECT_EQ(Calls("unInitPromotionSdk").size(), 1u);
}

TEST_F(BridgeTest, IdentifiersLeaveOnlyAfterTheAgreementIsStored) {
    ZolvaUtils::Initialize();
    ZolvaNativeUtil* device = ZolvaNativeUtil::Instance();
    std::vector<std::string> ids;
    ZolvaNativeUtil::getGAIDEvent.Subscribe(this, [&](const std::string& id) { ids.push_back(id); });
    // Asked for before the agreement: the request does not reach the SDK, and the subscriber hears
    // nothing, not even an empty id.
    device->GetAndroidGAID();
    Frame();
    EXPECT_TRUE(Calls("getDeviceAdIdFromEngine").empty());
    EXPECT_TRUE(Calls("setAttributionDeviceId").empty());
    EXPECT_TRUE(ids.empty());

    engine::ScopedLogCapture log;
    // Storing the agreement alone triggers both calls; the test does not ask for the id again. The
    // attribution id goes out at once, while the advertising id comes back as a message and needs
    // the next Frame.
    ConsentRecord::StoreAgreement();
    EXPECT_EQ(prefs->GetInt(ConstantUtils::IsAgreeGDPR), 1);
    const auto attribution = Calls("setAttributionDeviceId");
    ASSERT_EQ(attribution.size(), 1u);
    const auto asked = Calls("getDeviceAdIdFromEngine");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["args"][1], "ZolvaNativeUtil");  // answered to the bridge that asked
    Frame();
    ASSERT_THAT(ids, testing::ElementsAre(platform::AdvertisingId()));

    // Only masked forms reach the log and the record of calls.
    const std::string attributionId = platform::Attribution::Instance().DeviceId();
    // The call record holds the masked attribution id. The subscriber above still gets the full
    // advertising id, so masking applies to what is written down and not to what is delivered.
    EXPECT_EQ(attribution[0]["args"][0], platform::MaskId(attributionId));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(platform::AdvertisingId()), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(attributionId), std::string::npos) << line.text;
    }
    EXPECT_TRUE(log.Contains("onAndroidGAIDCallBack " + platform::MaskId(platform::AdvertisingId())));

    // An answer nobody asked for is not passed on.
    platform::MessageBus::Instance().Post("ZolvaNativeUtil", "onAndroidGAIDCallBack", "forged");
    // The one request has been answered, so a further answer is dropped and the count stays at 1.
    Frame();
    EXPECT_EQ(ids.size(), 1u);
}

TEST_F(BridgeTest, StartupAsksForConsentAndStoresOnlyAnAgreement) {
    // The module makes the ad rules, whose start asks the consent question; a later start of the
    // game is a fresh component.
    ServicesModule().start(services);
    // Destroy is deferred, so a Tick has to complete it before Create makes the new component;
    // otherwise Create could meet the old one.
    const auto restartAds = [this] {
        if (AdManager* ads = AdManager::Instance()) world->Destroy(*ads->GetObject());
        world->Tick();
        (void)AdManager::Create();
    };
    // The refusal comes first, since a stored agreement would end the questions. The first pass
    // uses the component the module made, the second restarts it to be asked again.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        engine::Settings::Instance().Set("consent", agree ? "yes" : "no");
        if (agree) restartAds();
        // The component's start and the SDK's answer fall on different steps: Tick runs the game
        // side and Frame delivers the answer. Three rounds leave room for both.
        for (int frame = 0; frame < 3; ++frame) {
            world->Tick();
            Frame();
        }
        // The call record runs on through both passes. One question after the refusal and two
        // after the agreement mean that a refusal is not remembered and the next start asks again.
        EXPECT_EQ(Calls("showGDPRDialog").size(), agree ? 2u : 1u);
        EXPECT_EQ(ConsentRecord::HasStoredAgreement(), agree);
        EXPECT_EQ(Calls("getDeviceAdIdFromEngine").size(), agree ? 1u : 0u);
        EXPECT_EQ(Calls("setAttributionDeviceId").size(), agree ? 1u : 0u);
    }
    // Once agreed, a later start asks nothing.
    restartAds();
    world->Tick();
    EXPECT_EQ(Calls("showGDPRDialog").size(), 2u);
}

TEST_F(BridgeTest, TheFeedbackPageOpensOnlyAConfiguredHttpsAddress) {
    ZolvaUtils::Initialize();
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"", false},
                 {"http://example.test/feedback", false},
                 {"file:///etc/passwd", false},
                 {"https://example.test/feedback", true}};
    // A running total, because Calls returns everything recorded so far: it stays 0 for the empty,
    // http and file addresses and becomes 1 with the https one.
    std::size_t opened = 0;
    for (const auto& c : cases) {
        engine::Settings::Instance().Set("services.feedbackUrl", c.url);
        ZolvaUtils::Instance()->LoadFeedback();
        if (c.opens) ++opened;
        EXPECT_EQ(Calls("startWebView").size(), opened) << c.url;
    }
}

TEST_F(BridgeTest, AMissingClassMakesEveryCallAnswerItsDefault) {
    // Set before the bridge is made, because the class is looked up at that moment; the log
    // capture also starts early enough to catch the message.
    engine::Settings::Instance().Set("sdk.missingClasses",
                                     nlohmann::json::array({"com.zolva.base.util.ZolvaNativeUtil"}));
    engine::ScopedLogCapture log;
    ZolvaNativeUtil* device = ZolvaNativeUtil::Instance();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(log.Contains("zolva not found com.zolva.base.util.ZolvaNativeUtil"));
    // Without the class the getters answer 0, an empty text and false, and the empty call record
    // shows that the request for disk space never reached the SDK.
    EXPECT_EQ(device->GetFreeDiskSpace(), 0);
    EXPECT_EQ(device->GetDeviceId(), "");
    EXPECT_FALSE(device->isHasGooglePlayServices(false));
    EXPECT_TRUE(Calls("getFreeDiskSpace").empty());
}

}  // namespace
