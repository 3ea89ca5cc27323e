#include "engine/device/Device.h"
#include "platform/sdk/Sdk.h"

#include "engine/core/World.h"

#include "engine/core/ProcessState.h"
#include "tests/platform/support/StandInFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <gmock/gmock.h>

#include <fstream>

namespace platform {
namespace {

namespace N = SdkClassNames;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Received {
    std::string object;
    std::string method;
    std::string text;
    std::thread::id thread;
    // The thread is left out, so a received message can be compared with one built by Msg, which
    // has no thread.
    bool operator==(const Received& other) const {
        return object == other.object && method == other.method && text == other.text;
    }
};

// Registered under its name from construction to destruction. The log is held by reference and has
// to outlive the receiver, which is why tests pass the fixture's list.
class RecordingReceiver : public engine::Entity, public MessageReceiver {
public:
    RecordingReceiver(std::string name, std::vector<Received>& log) : m_name(std::move(name)), m_log(log) {
        MessageBus::Instance().Register(m_name, *this);
    }
    ~RecordingReceiver() override { MessageBus::Instance().Unregister(*this); }
    void OnPlatformMessage(std::string_view method, const std::string& text) override {
        m_log.push_back({m_name, std::string(method), text, std::this_thread::get_id()});
        // Runs after the message is logged, so a test can act from inside a delivery, for example
        // post again.
        if (onMessage) onMessage();
    }
    std::function<void()> onMessage;

private:
    std::string m_name;
    std::vector<Received>& m_log;
};

// Builds an expected message; the thread id stays empty, as the comparison ignores it.
Received Msg(std::string object, std::string method, std::string text) {
    return {std::move(object), std::move(method), std::move(text), {}};
}

// The fixture's process reset puts the SDK stand-in back around each test.
class SdkTest : public testing::StandInFixture {
protected:
    std::vector<Received> received;
};

TEST_F(SdkTest, MissingClassLogsItsNameAndEveryCallAnswersTheDefault) {
    // Makes a class that normally loads behave as absent, so both ways of missing can be compared:
    // an unknown name and a configured one.
    engine::Settings::Instance().Set("sdk.missingClasses",
                                     nlohmann::json::array({std::string(N::kBaseNativeUtil)}));
    engine::ScopedLogCapture capture;
    const auto unknown = SdkClassHandle::Load("com.zolva.Nothing");
    // The second argument is the text logged in front of the class name, in place of the default
    // "ZOLVA not found ".
    const auto configured = SdkClassHandle::Load(N::kBaseNativeUtil, "zolva not found ");
    EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Error, "ZOLVA not found com.zolva.Nothing"));
    EXPECT_TRUE(capture.Contains("zolva not found com.zolva.base.util.ZolvaNativeUtil"));
    EXPECT_FALSE(unknown.IsValid());
    // A handle without a class can still be called: numbers come back as 0, booleans as false and
    // texts empty, so callers need not check first.
    EXPECT_EQ(configured.CallStaticAs<std::int64_t>("getTotalRamSpace"), 0);
    EXPECT_FALSE(configured.CallStaticAs<bool>("isHasGooglePlayServices", CurrentActivity(), true));
    EXPECT_EQ(configured.CallStaticAs<std::string>("getAndroidId"), "");

    const auto present = SdkClassHandle::Load(N::kPromotionUtils);
    ASSERT_TRUE(present.IsValid());
    // The class is there but the method is not; the call logs this and returns.
    present.CallStatic("noSuchMethod", 1, "x");
    EXPECT_TRUE(capture.Contains("has no method noSuchMethod"));
}

TEST_F(SdkTest, AnswersArriveAtALaterFrameInPostingOrderAndNeverInsideTheCall) {
    RecordingReceiver core("Nativeutil", received);
    // Registered under the full object name; the post to "NativeUtil" below reaches it through an
    // alias and is logged under the registered name.
    RecordingReceiver device(std::string(kNativeUtilObject), received);
    auto& bus = MessageBus::Instance();
    bus.Post("Nativeutil", "first", "1");
    bus.Post("NativeUtil", "second", "2");  // alias of the device bridge's object
    bus.Post("Nativeutil", "third", "3");
    // Post never calls the receiver itself, so the list is still empty here.
    EXPECT_THAT(received, IsEmpty());

    // A message posted while delivering waits for the next frame.
    core.onMessage = [&] {
        core.onMessage = nullptr;
        bus.Post("Nativeutil", "fromInside", "");
    };
    SdkFrame();
    EXPECT_THAT(received, ElementsAre(Msg("Nativeutil", "first", "1"), Msg("ZolvaNativeUtil", "second", "2"),
                                      Msg("Nativeutil", "third", "3")));
    SdkFrame();
    EXPECT_EQ(received.back(), Msg("Nativeutil", "fromInside", ""));
}

TEST_F(SdkTest, MessagesFromForeignThreadsAreDeliveredOnTheFrameThread) {
    RecordingReceiver receiver("AdMediationUtil", received);
    // Joined before the frame runs, so the message is sure to be in the queue.
    std::thread([] { MessageBus::Instance().Post("AdMediationUtil", "onNetWorkAviable", "wifi"); }).join();
    SdkFrame();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].thread, std::this_thread::get_id());
}

TEST_F(SdkTest, PostsFromManyThreadsAreAllDeliveredEachInItsOwnOrder) {
    RecordingReceiver receiver("AdMediationUtil", received);
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([t] {
            // The method carries the number of the poster and the text its running count, which
            // lets the check at the end tell the threads apart.
            for (int i = 0; i < kEach; ++i)
                MessageBus::Instance().Post("AdMediationUtil", std::to_string(t), std::to_string(i));
        });
    }
    for (int frame = 0; frame < 3; ++frame) SdkFrame();  // frames run while the posters still post
    for (auto& poster : posters) poster.join();
    // The posters have finished by now, so this frame collects whatever the frames during posting
    // left over.
    SdkFrame();
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    // One counter per poster: a message "2" with text "0" needs next[2] to be 0 and raises it to
    // 1. How posters interleave is free, but a lost, doubled or swapped message of one poster
    // breaks its count.
    for (const Received& r : received) EXPECT_EQ(std::stoi(r.text), next[std::stoi(r.method)]++);
}

TEST_F(SdkTest, MessagesToAbsentObjectsOrAfterQuitAreLoggedAndDropped) {
    engine::ScopedLogCapture capture;
    { RecordingReceiver gone("LoginUtil", received); }
    MessageBus::Instance().Post("LoginUtil", "shareCallBack", "1");
    SdkFrame();
    EXPECT_TRUE(capture.Contains("no object named LoginUtil"));

    RecordingReceiver late("Nativeutil", received);
    engine::FrameHooks hooks;
    StartSdkStandIn(hooks);
    // Stopping marks the quit. The receiver is still registered, so it is the quit alone that
    // keeps the message below from it.
    StopSdkStandIn();
    std::thread([] { MessageBus::Instance().Post("Nativeutil", "receiveLocalNotification", "{}"); }).join();
    SdkFrame();
    // Both ways of pumping are tried, the direct frame and the hook, and neither may deliver.
    hooks.Run(engine::FramePhase::Input);
    EXPECT_THAT(received, IsEmpty());
    EXPECT_TRUE(capture.Contains("after quit"));
}

// A bridge that registers itself and forgets to unregister when it goes.
class ForgetfulBridge : public engine::Component, public MessageReceiver {
public:
    ForgetfulBridge(std::string name, std::vector<Received>& log) : m_name(std::move(name)), m_log(log) {
        // There is no matching Unregister, so the bus must notice by itself that the receiver is
        // gone before it calls it.
        MessageBus::Instance().Register(m_name, *this);
    }
    void OnPlatformMessage(std::string_view method, const std::string& text) override {
        m_log.push_back({m_name, std::string(method), text, {}});
        if (onMessage) onMessage();
    }
    std::function<void()> onMessage;

private:
    std::string m_name;
    std::vector<Received>& m_log;
};

TEST_F(SdkTest, MessagesToADestroyedRegisteredReceiverAreDropped) {
    engine::World world;
    engine::ScopedLogCapture capture;
    engine::Object& login = world.CreateObject("bridges");
    login.AddComponent<ForgetfulBridge>("LoginUtil", received);
    engine::Object& share = world.CreateObject("share bridge");
    // Both messages are queued before the frame, and the first one's receiver destroys the second
    // one's. A check made once at the start of the frame would miss this; it has to be made before
    // each message.
    share.AddComponent<ForgetfulBridge>("ShareUtil", received).onMessage = [&] {
        world.DestroyImmediate(login);  // the next message is for the bridge freed here
    };
    auto& bus = MessageBus::Instance();
    bus.Post("ShareUtil", "shareCallBack", "1");
    bus.Post("LoginUtil", "onLogin", "a");
    SdkFrame();
    EXPECT_THAT(received, ElementsAre(Msg("ShareUtil", "shareCallBack", "1")));
    EXPECT_TRUE(capture.Contains("registered as LoginUtil is gone"));

    // The other case: destroyed between frames instead of during a delivery.
    world.DestroyImmediate(share);
    bus.Post("ShareUtil", "shareCallBack", "0");
    SdkFrame();
    EXPECT_EQ(received.size(), 1u);
    // An undeliverable message also leaves the queue, so it is not tried again in each frame.
    EXPECT_EQ(bus.PendingCount(), 0u);
}

TEST_F(SdkTest, DeviceFiguresComeFromTheSystemAndEachSettingReplacesOne) {
    const auto device = SdkClassHandle::Load(N::kBaseNativeUtil);
    // With no setting the figures come from the machine running the test, so only lower bounds can
    // be checked.
    EXPECT_GT(device.CallStaticAs<std::int64_t>("getTotalRamSpace"), 0);
    EXPECT_GE(device.CallStaticAs<std::int64_t>("getNumberOfCPUCores"), 1);
    EXPECT_GT(device.CallStaticAs<std::int64_t>("getTotalDiskSpace"), 0);
    EXPECT_FALSE(device.CallStaticAs<std::string>("getOSVersion").empty());

    struct Case {
        const char* setting;
        nlohmann::json value;
        const char* method;
    };
    const Case cases[] = {
        {"device.memoryBytes", 3221225472LL, "getTotalRamSpace"},
        {"device.cpuMaxMHz", 1844, "getMaxCpuFreq"},
        {"device.cpuCores", 8, "getNumberOfCPUCores"},
        {"device.diskFreeBytes", 52428800, "getFreeDiskSpace"},
        {"device.diskTotalBytes", 64000000000LL, "getTotalDiskSpace"},
    };
    for (const Case& c : cases) {
        // The handle was loaded before the settings changed, so each call has to read its setting
        // anew.
        engine::Settings::Instance().Set(c.setting, c.value);
        EXPECT_EQ(device.CallStaticAs<std::int64_t>(c.method), c.value.get<std::int64_t>()) << c.setting;
    }
    engine::Settings::Instance().Set("device.model", "iPhone12,1");
    engine::Settings::Instance().Set("app.version", "2.3.4");
    engine::Settings::Instance().Set("device.playServices", false);
    EXPECT_EQ(device.CallStaticAs<std::string>("getModel"), "iPhone12,1");
    EXPECT_EQ(device.CallStaticAs<std::string>("getVersionName"), "2.3.4");
    EXPECT_FALSE(device.CallStaticAs<bool>("isHasGooglePlayServices", CurrentActivity(), true));
}

TEST_F(SdkTest, DeviceIdIsStableAcrossStartsAndNeverLoggedInTheClear) {
    const auto device = SdkClassHandle::Load(N::kBaseNativeUtil);
    const std::string id = device.CallStaticAs<std::string>("getAndroidId");
    ASSERT_EQ(id.size(), 16u);
    // Drops what is held in memory; the id below can only be equal if it was kept on disk.
    ResetSdkStandIn();
    EXPECT_EQ(device.CallStaticAs<std::string>("getAndroidId"), id);
    // Sends the id out as a plain argument of another class, so the masking must work on the value
    // and not depend on the method that produced it.
    SdkClassHandle::Load(N::kDataUtil).CallStatic("setAttributionDeviceId", id);
    const std::string log = FileText(LogFolder() / "sdk.jsonl");
    EXPECT_EQ(log.find(id), std::string::npos);
    EXPECT_NE(log.find(MaskId(id)), std::string::npos);
}

// On a full disk the ids cannot be kept: the run keeps one identity, written once there is room.
TEST_F(SdkTest, AnIdThatCannotBeKeptStaysOneForTheRunAndADamagedOneIsReplaced) {
    std::string id;
    {
        // A limit of one byte makes writing the id fail, as a full disk would; the limit ends with
        // this block.
        const test_support::FileSizeLimit full(1);
        ASSERT_TRUE(full.IsSet());
        id = DeviceId();
        // With no file to read back, the second call must answer from memory.
        EXPECT_EQ(DeviceId(), id);
    }
    // The failed attempt must not leave a partial file, which a later start would take for a
    // damaged id.
    EXPECT_FALSE(engine::io::Exists(DataFolder() / "device-id"));
    // There is room again, so this call returns the same id and now also writes it to the file.
    EXPECT_EQ(DeviceId(), id);
    EXPECT_EQ(FileText(DataFolder() / "device-id"), id + "\n");

    // Random bytes or an empty file in place of an id are damage: logged and replaced.
    engine::ScopedLogCapture log;
    for (const std::string& damaged : {std::string("\x01\xfe\x00zz", 5), std::string()}) {
        // Forgets the id held in memory, so that the damaged file is read.
        engine::ResetProcessState();
        ASSERT_TRUE(engine::io::WriteText(DataFolder() / "advertising-id", damaged));
        const std::string replaced = AdvertisingId();
        EXPECT_TRUE(LooksLikeDeviceId(replaced)) << replaced;
        EXPECT_EQ(FileText(DataFolder() / "advertising-id"), replaced + "\n");
    }
    // At least one log line for each of the two damaged files.
    EXPECT_GE(log.Lines().size(), 2u);
}

// A line cut short by a full disk is taken back: the file holds whole lines only.
TEST_F(SdkTest, ARecorderLineCutShortLeavesNoTornLine) {
    const JsonLinesRecorder recorder("cut.jsonl");
    recorder.Record({{"line", 1}});
    // The length with one whole line, used to set a limit just beyond it.
    const std::uint64_t size = *engine::io::FileLength(recorder.Path());
    {
        // Eight more bytes let the next line begin but not finish, since its text alone has 200
        // characters.
        const test_support::FileSizeLimit full(size + 8);
        ASSERT_TRUE(full.IsSet());
        recorder.Record({{"line", 2}, {"text", std::string(200, 'x')}});
    }
    // Had the cut piece stayed, this line would be joined to it and neither could be parsed.
    recorder.Record({{"line", 3}});
    const std::vector<nlohmann::json> lines = ReadJsonLines(recorder.Path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["line"], 1);
    EXPECT_EQ(lines[1]["line"], 3);
    EXPECT_EQ(FileText(recorder.Path()).find("xxx"), std::string::npos);
}

TEST_F(SdkTest, AnAdvertisingIdInsideAnyCallIsRecordedMasked) {
    const std::string gaid = AdvertisingId();
    // The id sits inside a longer JSON text. The record masks the whole argument, which is why the
    // mask of publicValues is looked for below and not just that of the id.
    const std::string publicValues = R"({"gaid":")" + gaid + R"(","channel":"linux"})";
    const auto data = SdkClassHandle::Load(N::kDataUtil);
    data.CallStatic("setExtralPublicValues", publicValues);
    data.CallStatic("onResume", gaid);
    EXPECT_EQ(data.CallStaticAs<std::string>("getPublicValues"), publicValues);  // only the record is masked
    const std::string log = FileText(LogFolder() / "sdk.jsonl");
    EXPECT_EQ(log.find(gaid), std::string::npos);
    EXPECT_NE(log.find(MaskId(publicValues)), std::string::npos);
    EXPECT_NE(log.find(MaskId(gaid)), std::string::npos);
}

// Masks depend on a key file in the data folder that the first MaskId creates. Switching the
// persistent folder therefore acts like another installation, and switching back must bring the
// old mask again.
TEST_F(SdkTest, TheMaskIsKeyedPerInstallationAndStableWithinOne) {
    const std::string first = MaskId("42");
    ASSERT_TRUE(std::filesystem::exists(DataFolder() / kMaskKeyFileName));
    // The key is readable by its owner only: no permission bit may be set for the group or for
    // others.
    EXPECT_EQ((std::filesystem::status(DataFolder() / kMaskKeyFileName).permissions() &
               (std::filesystem::perms::group_all | std::filesystem::perms::others_all)),
              std::filesystem::perms::none);
    const std::string data = DataFolder().string();
    // Another installation hashes the same short id differently, so a table of hashes of every
    // short id made elsewhere finds nothing.
    engine::Settings::Instance().Set("folders.persistent", (Root() / "other").string());
    EXPECT_NE(MaskId("42"), first);
    // Back in the first one, its kept key gives the same mask again.
    engine::Settings::Instance().Set("folders.persistent", data);
    EXPECT_EQ(MaskId("42"), first);
}

TEST_F(SdkTest, AdvertisingIdAnswersLaterThroughTheAliasOrNever) {
    RecordingReceiver device(std::string(kNativeUtilObject), received);
    const auto native = SdkClassHandle::Load(N::kBaseNativeUtil);
    engine::Settings::Instance().Set("device.advertisingIdDelayMs", 2000);
    // The answer is addressed by object name. "NativeUtil" is the alias of the registered
    // "ZolvaNativeUtil", so this also checks the alias for answers sent by the SDK itself.
    native.CallStatic("getDeviceAdIdFromEngine", CurrentActivity(), "NativeUtil");
    // A frame with no time passed delivers nothing; after exactly 2000 ms of wall-clock time the
    // next frame does.
    SdkFrame();
    EXPECT_THAT(received, IsEmpty());
    engine::WallClock::Advance(2000);
    SdkFrame();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "onAndroidGAIDCallBack");
    EXPECT_EQ(received[0].text, AdvertisingId());
    EXPECT_EQ(received[0].text.size(), 36u);

    // Stands for a device that never replies: even 10 seconds later the count remains at the one
    // earlier answer.
    engine::Settings::Instance().Set("device.advertisingIdAnswers", false);
    native.CallStatic("getDeviceAdIdFromEngine", CurrentActivity(), "NativeUtil");
    engine::WallClock::Advance(10000);
    SdkFrame();
    EXPECT_EQ(received.size(), 1u);
}

class NotificationTest : public SdkTest {
protected:
    // Dates are written as "2023-11-15/19:07:42", with a slash before the time. The interval is in
    // milliseconds, and 0 means that the notification fires once.
    void Schedule(int id, const std::string& showDate, std::int64_t interval, const std::string& payload) {
        SdkClassHandle::Load(N::kPromotionUtils)
            .CallStatic("setNotify", CurrentActivity(), false, id, "title", "content", showDate, interval,
                        payload);
    }
};

TEST_F(NotificationTest, ScheduleReplaceCancelAndRejectMalformedTimes) {
    // 1700000000000 ms is 2023-11-14 22:13:20 UTC.
    Schedule(1, "2023-11-15/19:07:42", 86400000, R"({"type":"1","index":"3"})");
    Schedule(2, "2023-11-15/20:00:00", 0, R"({"cardid":"77","type":"2","index":"1"})");
    // Same id as the line before, so it replaces that entry; this is why two entries are stored
    // and not three.
    Schedule(2, "2023-11-16/20:00:00", 0, R"({"cardid":"78","type":"2","index":"1"})");
    engine::ScopedLogCapture capture;
    // One fault each: a space for the slash, month 13, hour 24, and no date at all. None of them
    // may create an entry with id 3.
    for (const char* bad :
         {"2023-11-15 19:07:42", "2023-13-01/00:00:00", "2023-11-15/24:00:00", "tomorrow"}) {
        Schedule(3, bad, 0, "{}");
    }
    EXPECT_TRUE(capture.Contains("malformed time"));

    auto stored = ReadNotificationStore(NotificationStorePath());
    ASSERT_TRUE(stored.HasValue());
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0].fireAtUtcMilliseconds, engine::WallClock::FromUtc({2023, 11, 15, 19, 7, 42}));
    EXPECT_EQ((*stored)[0].intervalMilliseconds, 86400000);
    EXPECT_EQ((*stored)[1].payload, R"({"cardid":"78","type":"2","index":"1"})");

    SdkClassHandle::Load(N::kPromotionUtils).CallStatic("cancelNotify", CurrentActivity(), 2);
    // No entry has id 9; cancelling it must leave the others alone, so that one remains.
    SdkClassHandle::Load(N::kPromotionUtils).CallStatic("cancelNotify", CurrentActivity(), 9);
    EXPECT_EQ(ReadNotificationStore(NotificationStorePath())->size(), 1u);
}

TEST_F(NotificationTest, DueWhileRunningIsDeliveredAndARepeatMovesOn) {
    RecordingReceiver core("Nativeutil", received);
    // Both are due at 22:13:30, ten seconds after the fixture's start at 22:13:20, hence the
    // advance by 10000 ms.
    Schedule(1, "2023-11-14/22:13:30", 60000, "daily");
    Schedule(2, "2023-11-14/22:13:30", 0, "once");
    SdkFrame();
    EXPECT_THAT(received, IsEmpty());
    engine::WallClock::Advance(10000);
    SdkFrame();  // both due now: posted here, delivered at the start of this pump
    EXPECT_THAT(received, ElementsAre(Msg("Nativeutil", "receiveLocalNotification", "daily"),
                                      Msg("Nativeutil", "receiveLocalNotification", "once")));
    const auto left = ScheduledNotifications();
    ASSERT_EQ(left.size(), 1u);
    // The repeat moves from its due time by one interval to 60 seconds later, while the one that
    // fires once is removed.
    EXPECT_EQ(left[0].fireAtUtcMilliseconds, 1'700'000'010'000 + 60000);
}

TEST_F(NotificationTest, DueWhileStoppedIsDeliveredAtTheNextStart) {
    {
        // An inner scope, so that these hooks are gone before the second start brings its own.
        engine::FrameHooks hooks;
        StartSdkStandIn(hooks);
        Schedule(2, "2023-11-15/08:00:00", 0, R"({"cardid":"5","type":"2","index":"1"})");
        StopSdkStandIn();
    }
    ResetSdkStandIn();  // a new process: nothing kept in memory
    // From 22:13:20 one day on is past 08:00 of the next day, so the notification came due while
    // nothing was running.
    engine::WallClock::Advance(24LL * 3600 * 1000);

    RecordingReceiver core("Nativeutil", received);
    engine::FrameHooks hooks;
    StartSdkStandIn(hooks);
    // Starting only prepares the delivery; the receiver is called from the first Input phase.
    EXPECT_THAT(received, IsEmpty());
    hooks.Run(engine::FramePhase::Input);
    EXPECT_THAT(received, ElementsAre(Msg("Nativeutil", "receiveLocalNotification",
                                          R"({"cardid":"5","type":"2","index":"1"})")));
    // The file is checked and not just memory, because an entry left there would be delivered
    // again at the next start.
    EXPECT_THAT(ReadNotificationStore(NotificationStorePath()).Value(), IsEmpty());
    StopSdkStandIn();
}

TEST_F(NotificationTest, TapSendsThePayloadAndAMalformedStoreIsSetAside) {
    RecordingReceiver core("Nativeutil", received);
    Schedule(1, "2030-01-01/10:00:00", 0, "tapped");
    // The notification is due only years later: a tap sends the payload whatever the time. An
    // unknown id gives false and sends nothing.
    EXPECT_TRUE(TapNotification(1));
    EXPECT_FALSE(TapNotification(4));
    SdkFrame();
    EXPECT_THAT(received, ElementsAre(Msg("Nativeutil", "receiveLocalNotification", "tapped")));

    // The store is held in memory once loaded, so a reset is needed before the damaged file is
    // read.
    ResetSdkStandIn();
    std::ofstream(NotificationStorePath()) << "{ not json";
    engine::ScopedLogCapture capture;
    EXPECT_THAT(ScheduledNotifications(), IsEmpty());
    EXPECT_TRUE(capture.Contains("notification store unreadable"));
    // The unreadable file is kept under another name, so its content is not lost when a new store
    // is written.
    EXPECT_TRUE(std::filesystem::exists(NotificationStorePath().string() + ".bad"));
}

TEST_F(NotificationTest, InvalidUtf8TextIsSavedReplacedAndARepeatKeepsSaving) {
    // Each text holds a byte sequence that is not valid UTF-8. A JSON library may throw when it
    // writes such text, so it has to be repaired before saving.
    SdkClassHandle::Load(N::kPromotionUtils)
        .CallStatic("setNotify", CurrentActivity(), false, 7, std::string("ti\xfftle"), std::string("\xc3("),
                    "2023-11-14/22:13:30", 60000, std::string("pay\x80load"));
    auto stored = ReadNotificationStore(NotificationStorePath());
    ASSERT_TRUE(stored.HasValue()) << stored.GetError().Message();
    ASSERT_EQ(stored->size(), 1u);
    // The single bad byte became the three bytes of U+FFFD, the Unicode replacement character, and
    // its neighbours are unchanged.
    EXPECT_EQ((*stored)[0].title, "ti\xef\xbf\xbdtle");

    // The repeat saves again from the frame hook; a throw there would have ended the game.
    engine::FrameHooks hooks;
    StartSdkStandIn(hooks);
    engine::ScopedLogCapture capture;
    // Each round moves 60 seconds, which is past the next due time: 22:14:20 is after 22:13:30,
    // 22:15:20 after 22:14:30, and so on. The repeat thus fires and is saved in all three.
    for (int i = 0; i < 3; ++i) {
        engine::WallClock::Advance(60000);
        hooks.Run(engine::FramePhase::Input);
    }
    StopSdkStandIn();
    EXPECT_FALSE(capture.Contains("threw"));
    stored = ReadNotificationStore(NotificationStorePath());
    ASSERT_TRUE(stored.HasValue());
    EXPECT_GT((*stored)[0].fireAtUtcMilliseconds, engine::WallClock::UtcNowMilliseconds());
}

TEST_F(NotificationTest, HostileNumbersInTheStoreAreRefusedNotConverted) {
    // Each entry has one value that a plain conversion would spoil: 4294967296 becomes 0 in 32
    // bits, 1e300 fits no integer, and 18446744073709551615 turns into -1 as a signed 64-bit
    // number. The others combine extreme time and interval, use a negative interval, or give the
    // id as text.
    const std::string fields[] = {
        R"("id": 4294967296, "fireAtUtcMilliseconds": 1)",
        R"("id": 1.5e300, "fireAtUtcMilliseconds": 1)",
        R"("id": 1, "fireAtUtcMilliseconds": 1e300)",
        R"("id": 1, "fireAtUtcMilliseconds": 18446744073709551615)",
        R"("id": 1, "fireAtUtcMilliseconds": -9223372036854775808, "intervalMilliseconds": 9223372036854775807)",
        R"("id": 1, "fireAtUtcMilliseconds": 1, "intervalMilliseconds": -5)",
        R"("id": "1", "fireAtUtcMilliseconds": 1)",
    };
    for (const std::string& entry : fields) {
        // The surrounding document is well formed, so a refusal can only come from the entry
        // itself.
        std::ofstream(NotificationStorePath()) << R"({"version": 1, "notifications": [{)" << entry << "}]}";
        EXPECT_FALSE(ReadNotificationStore(NotificationStorePath()).HasValue()) << entry;
    }
    // A store that the reader accepts delivers without overflowing, however far in the past.
    std::ofstream(NotificationStorePath())
        << R"({"version": 1, "notifications": [{"id": 3, "fireAtUtcMilliseconds": -99999999999999,)"
        << R"( "intervalMilliseconds": 1}, {"id": 4, "fireAtUtcMilliseconds": -100000000000000,)"
        << R"( "intervalMilliseconds": 1, "title": 5}]})";
    ASSERT_TRUE(ReadNotificationStore(NotificationStorePath()).HasValue());
    ResetSdkStandIn();
    // Both repeats lie about 1.0e14 intervals of 1 ms in the past. Stepping to the next time one
    // interval after another would never finish here, so the frame returning at all is part of the
    // check.
    SdkFrame();
    const auto left = ScheduledNotifications();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_GT(left[0].fireAtUtcMilliseconds, engine::WallClock::UtcNowMilliseconds());
    // A title that is a number does not reject the entry; it is read as an empty text.
    EXPECT_EQ(left[1].title, "");
}

// Counts how often it is asked and does not answer, so a test decides when the answer comes.
class ConsentPage : public ConsentAnswerer {
public:
    void AskConsent() override { ++asked; }
    int asked = 0;
};

TEST_F(SdkTest, ConsentFromTheSettingArrivesAtTheNextFrame) {
    RecordingReceiver gdpr("ZolvaGDPRUtils", received);
    const auto controller = SdkClassHandle::Load(N::kGdprController);
    // Before an answer was given, consent counts as not granted.
    EXPECT_FALSE(controller.CallStaticAs<bool>("checkIfGDPRAgreedAdStayInformed", CurrentActivity()));
    engine::Settings::Instance().Set("consent", "yes");
    controller.CallStatic("showGDPRDialog", CurrentActivity(), "ZolvaGDPRUtils");
    EXPECT_THAT(received, IsEmpty());
    SdkFrame();
    EXPECT_THAT(received, ElementsAre(Msg("ZolvaGDPRUtils", "onGDPRAgree", "true")));
    EXPECT_TRUE(controller.CallStaticAs<bool>("checkIfGDPRAgreedAdStayInformed", CurrentActivity()));

    // Asking again replaces the earlier yes, both in the message and in the stored answer.
    engine::Settings::Instance().Set("consent", "no");
    controller.CallStatic("showGDPRDialog", CurrentActivity(), "ZolvaGDPRUtils");
    SdkFrame();
    EXPECT_EQ(received.back(), Msg("ZolvaGDPRUtils", "onGDPRAgree", "false"));
    EXPECT_FALSE(controller.CallStaticAs<bool>("checkIfGDPRAgreedAdStayInformed", CurrentActivity()));
}

TEST_F(SdkTest, ConsentLeftToAskWaitsForAPageThatAnswersLate) {
    RecordingReceiver gdpr("ZolvaGDPRUtils", received);
    engine::Settings::Instance().Set("consent", "ask");
    SdkClassHandle::Load(N::kGdprController)
        .CallStatic("showGDPRDialog", CurrentActivity(), "ZolvaGDPRUtils");
    // With "ask" the request stays open for as long as nobody answers, however many frames pass.
    for (int frame = 0; frame < 5; ++frame) SdkFrame();
    EXPECT_THAT(received, IsEmpty());
    EXPECT_TRUE(IsConsentPending());

    ConsentPage page;
    SetConsentAnswerer(&page);  // the page registers after the dialog was asked for
    // Registering asks at once because a request is already waiting; otherwise a page that appears
    // late would never be told.
    EXPECT_EQ(page.asked, 1);
    AnswerConsent(true);
    // The answer takes the usual way through the queue, so it too arrives with a frame and not
    // inside the call.
    EXPECT_THAT(received, IsEmpty());
    SdkFrame();
    EXPECT_THAT(received, ElementsAre(Msg("ZolvaGDPRUtils", "onGDPRAgree", "true")));
    EXPECT_FALSE(IsConsentPending());
    // The page is a local of this test and was passed by address, so it is withdrawn before it
    // goes.
    SetConsentAnswerer(nullptr);
}

TEST_F(SdkTest, ShareAndGallerySaveCopyTheImageAndShareAlwaysAnswers) {
    RecordingReceiver login("LoginUtil", received);
    const auto image = Root() / "12_finial.jpg";
    std::ofstream(image, std::ios::binary) << "\xFF\xD8\xFF\xE0 jpeg bytes";
    SdkClassHandle::Load(N::kShareUtils)
        .CallStatic("shareToSystem", CurrentActivity(), 1, "Vantrel", image.string());
    // A missing image still has to produce an answer, or a caller waiting for shareCallBack would
    // wait for ever.
    SdkClassHandle::Load(N::kShareUtils)
        .CallStatic("shareToSystem", CurrentActivity(), 1, "Vantrel", (Root() / "missing.jpg").string());
    SdkFrame();
    EXPECT_THAT(received,
                ElementsAre(Msg("LoginUtil", "shareCallBack", "1"), Msg("LoginUtil", "shareCallBack", "0")));
    EXPECT_EQ(FileText(ShareFolder() / "12_finial.jpg"), FileText(image));
    EXPECT_EQ(ShareFolder(), Root() / "pictures" / "ColorByNumber" / "Shared");

    const auto bitmap = SdkClassHandle::Load(N::kBitmapUtil);
    // Saving to the gallery answers through its return value and sends no message, unlike sharing.
    EXPECT_TRUE(bitmap.CallStaticAs<bool>("saveImageToGalleryByFilePath", CurrentActivity(), image.string()));
    EXPECT_TRUE(std::filesystem::exists(GalleryFolder() / "12_finial.jpg"));
    // The path exists but is a folder, so checking for existence alone would not be enough.
    EXPECT_FALSE(
        bitmap.CallStaticAs<bool>("saveImageToGalleryByFilePath", CurrentActivity(), Root().string()));
}

TEST_F(SdkTest, ReportRowsGoToOneLogPerTableAndUnsafeTableNamesAreRefused) {
    const auto reports = SdkClassHandle::Load(N::kReportUtils);
    reports.CallStatic("reportData", "zolva_ads", "uptime2=1&scene=5");
    // The line break in the row is written as a space. Otherwise "forged=1" would stand in the log
    // as a row of its own.
    reports.CallStatic("reportData", "zolva_ads", "uptime2=2&scene=5\nforged=1");
    engine::ScopedLogCapture capture;
    // The table name becomes part of a file name, so one that would lead out of the report folder
    // is refused and nothing is written.
    reports.CallStatic("reportData", "../../escape", "x=1");
    EXPECT_EQ(FileText(ReportFolder() / "zolva_ads.log"), "uptime2=1&scene=5\nuptime2=2&scene=5 forged=1\n");
    EXPECT_TRUE(capture.Contains("report table name refused"));
    EXPECT_FALSE(std::filesystem::exists(Root() / "data" / "escape.log"));
}

TEST_F(SdkTest, CloudConfigurationReadsALocalFileAndFallsBackOnDefaults) {
    RecordingReceiver core("Nativeutil", received);
    const auto file = Root() / "cloud.json";
    std::ofstream(file) << R"({"ads":{"interval":30,"enabled":true,"name":"x"}})";
    engine::Settings::Instance().Set("sdk.cloudConfigFile", file.string());
    // The argument returns as the text of the refreshCloudConfig message, which comes with the
    // next frame, while the values can be read straight away.
    SdkClassHandle::Load(N::kPromotionUtils).CallStatic("pullCloudConfigData", "de");
    const auto cloud = SdkClassHandle::Load(N::kCloudHelperProxy);
    EXPECT_EQ(cloud.CallStaticAs<int>("getIntValue", 1, "ads", "interval", 5), 30);
    EXPECT_EQ(cloud.CallStaticAs<int>("getIntValue", 1, "ads", "missing", 5), 5);
    EXPECT_TRUE(cloud.CallStaticAs<bool>("getBooleanValue", 1, "ads", "enabled", false));
    // The key exists but holds a number. A value of another type is treated like a missing one, so
    // the default "d" comes back and not "30".
    EXPECT_EQ(cloud.CallStaticAs<std::string>("getStringValue", 1, "ads", "interval", "d"), "d");
    SdkFrame();
    EXPECT_THAT(received, ElementsAre(Msg("Nativeutil", "refreshCloudConfig", "de")));

    std::ofstream(file) << "[1, 2";
    engine::ScopedLogCapture capture;
    SdkClassHandle::Load(N::kPromotionUtils).CallStatic("pullCloudConfigData", "en");
    EXPECT_TRUE(capture.Contains("cloud configuration not loaded"));
    // After a failed load the earlier 30 is not kept; the call falls back on its default.
    EXPECT_EQ(cloud.CallStaticAs<int>("getIntValue", 1, "ads", "interval", 5), 5);
}

TEST_F(SdkTest, NetworkReturningIsAnnouncedToRegisteredReceivers) {
    RecordingReceiver ads("AdMediationUtil", received);
    auto& settings = engine::Settings::Instance();
    settings.Set("net.reachability", "none");
    SdkClassHandle::Load(N::kAdUtils)
        .CallStatic("registeredNetWorkChangeReceiver", CurrentActivity(), "AdMediationUtil");
    // This frame sees the network down, which gives the change to "wifi" something to be compared
    // with.
    SdkFrame();
    settings.Set("net.reachability", "wifi");
    SdkFrame();
    // A second frame in the same state must not announce it again.
    SdkFrame();
    // Losing the network is not announced; only the return is, here as "mobile".
    settings.Set("net.reachability", "none");
    SdkFrame();
    settings.Set("net.reachability", "mobile");
    SdkFrame();
    EXPECT_THAT(received, ElementsAre(Msg("AdMediationUtil", "onNetWorkAviable", "wifi"),
                                      Msg("AdMediationUtil", "onNetWorkAviable", "mobile")));
}

TEST_F(SdkTest, WebViewOpensOnlyWebAddressesAndCallsAreRecorded) {
    engine::ScopedLogCapture capture;
    const auto promotion = SdkClassHandle::Load(N::kPromotionUtils);
    promotion.CallStatic("startWebView", "file:///etc/passwd");
    promotion.CallStatic("startWebView", "https://example.com/feedback?a=1");
    SdkClassHandle::Load(N::kCommons).CallStatic("doRateUsAtGP", CurrentActivity());
    EXPECT_TRUE(capture.Contains("refused a non-web address"));
    EXPECT_FALSE(engine::Device::IsWebUrl("javascript:alert(1)"));
    EXPECT_FALSE(engine::Device::IsWebUrl("https://a\nb"));
    const auto lines = Recorded("sdk.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["args"][0], "https://example.com/feedback?a=1");
    EXPECT_EQ(lines[2]["method"], "doRateUsAtGP");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Unlike the receivers above it does not register: it is found because the object it sits on has
// the name the message is sent to.
class BridgeComponent : public engine::Component, public MessageReceiver {
public:
    void OnPlatformMessage(std::string_view method, const std::string& text) override {
        seen.push_back(std::string(method) + "(" + text + ")");
        // Notes the frame of each delivery, so a test can tell the very next frame from a later
        // one.
        frames.push_back(engine::Time::FrameCount());
        threads.push_back(std::this_thread::get_id());
        if (sink) sink->push_back(seen.back());
    }
    std::vector<std::string>* sink = nullptr;  // outlives the component
    std::vector<std::string> seen;
    std::vector<std::int64_t> frames;
    std::vector<std::thread::id> threads;
};

class SdkWorldTest : public testing::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        StartSdkStandIn();
    }
    void TearDown() override {
        StopSdkStandIn();
        StandInFixture::TearDown();
    }
    engine::World world;
};

TEST_F(SdkWorldTest, AnswersReachTheComponentOfTheActiveObjectOfThatName) {
    auto& bridge = world.CreateObject("ZolvaNativeUtil").AddComponent<BridgeComponent>();
    // One tick first, so that the frame count read next belongs to a running world.
    world.Tick();
    const std::int64_t askedAt = engine::Time::FrameCount();
    std::thread([] { MessageBus::Instance().Post("NativeUtil", "onAndroidGAIDCallBack", "id"); }).join();
    world.Tick();
    EXPECT_EQ(bridge.seen, std::vector<std::string>{"onAndroidGAIDCallBack(id)"});
    // Posted after one frame and delivered in the next, although it came from another thread and
    // through the alias.
    EXPECT_EQ(bridge.frames, std::vector<std::int64_t>{askedAt + 1});
    EXPECT_EQ(bridge.threads[0], std::this_thread::get_id());

    // An inactive object is not found by name, so the message is dropped as if the object did not
    // exist.
    bridge.GetObject()->SetActive(false);
    MessageBus::Instance().Post("ZolvaNativeUtil", "later", "");
    engine::ScopedLogCapture capture;
    world.Tick();
    EXPECT_EQ(bridge.seen.size(), 1u);
    EXPECT_TRUE(capture.Contains("no object named ZolvaNativeUtil"));
}

TEST_F(SdkWorldTest, AMessageToADestroyedObjectIsDropped) {
    auto& object = world.CreateObject("LoginUtil");
    std::vector<std::string> seen;
    object.AddComponent<BridgeComponent>().sink = &seen;
    const auto share = SdkClassHandle::Load(SdkClassNames::kShareUtils);
    // The image does not exist, so the expected answer is "0"; only its delivery matters here.
    share.CallStatic("shareToSystem", CurrentActivity(), 1, "Vantrel", (Root() / "none.jpg").string());
    world.Destroy(object);
    world.Tick();  // destruction takes effect at the end of the frame: this answer still arrives
    EXPECT_EQ(seen, std::vector<std::string>{"shareCallBack(0)"});
    share.CallStatic("shareToSystem", CurrentActivity(), 1, "Vantrel", (Root() / "none.jpg").string());
    engine::ScopedLogCapture capture;
    // The object is gone by now. seen is kept outside the component so that it can still be read
    // afterwards.
    world.Tick();
    EXPECT_TRUE(capture.Contains("no object named LoginUtil"));
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace platform
