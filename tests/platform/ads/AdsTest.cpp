#include "platform/ads/Ads.h"

#include "engine/core/World.h"
#include "platform/sdk/Sdk.h"
#include "tests/platform/support/StandInFixture.h"

#include <gmock/gmock.h>

#include <chrono>

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Callbacks as the SDK's thread delivers them.
class Journal {
public:
    // Text and thread id go in under one lock, so the same index in both lists describes the same
    // callback: Threads()[1] is the thread that delivered Entries()[1].
    void Add(std::string entry) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
        m_threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so a test can walk the result while the SDK's thread
    // goes on adding.
    std::vector<std::string> Entries() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }
    // Real time: the stand-in's thread needs a moment to see a manual clock move.
    bool WaitForCount(std::size_t count) const {
        // The five seconds bound a failing run only; a passing one returns within about a
        // millisecond of the entry arriving.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            // Reaching more than the count also passes, because reward and hidden can land between
            // two polls. Tests that must rule out extras compare the whole list afterwards.
            if (Entries().size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
    std::vector<std::thread::id> m_threads;
};

class AdsTest : public testing::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        // From here delays run on the manual clock: nothing falls due until a test calls Advance.
        ads.SetClock(&clock);
        AdCallbacks callbacks;
        callbacks.onSdkInitialized = [this](const AdSdkConfiguration& c) {
            // Tests compare these texts exactly, for example "initialized US no-consent" or
            // "reward unit coins 1", so a change of wording or spacing here breaks them.
            journal.Add("initialized " + c.countryCode + (c.hasUserConsent ? " consent" : " no-consent"));
        };
        callbacks.onRewardedLoaded = [this](const std::string& unit) { journal.Add("loaded " + unit); };
        callbacks.onRewardedLoadFailed = [this](const std::string& unit, std::int32_t code) {
            journal.Add("failed " + unit + " " + std::to_string(code));
        };
        callbacks.onRewardedDisplayed = [this](const std::string& unit) { journal.Add("displayed " + unit); };
        callbacks.onRewardedHidden = [this](const std::string& unit) { journal.Add("hidden " + unit); };
        callbacks.onRewardReceived = [this](const std::string& unit, const AdReward& reward) {
            journal.Add("reward " + unit + " " + reward.label + " " + std::to_string(reward.amount));
        };
        ads.SetCallbacks(callbacks);
    }
    void TearDown() override {
        // Shutdown has to come while the journal is alive: the callbacks hold this fixture, and
        // journal is the first member to be destroyed.
        ads.Shutdown();
        StandInFixture::TearDown();
    }

    // Expects an empty journal, since it waits for a total of one entry. A failed ASSERT in a
    // helper leaves only the helper; the calling test goes on.
    void InitializeNow() {
        ads.SetSdkKey("key");
        ads.Initialize();
        clock.Advance(100);
        ASSERT_TRUE(journal.WaitForCount(1));
    }
    void LoadNow(const std::string& unit) {
        // Counting from the current size lets the helper be called repeatedly, and it accepts
        // either outcome, because "loaded" and "failed" both add one entry.
        const std::size_t before = journal.Entries().size();
        ads.LoadRewardedAd(unit);
        clock.Advance(300);
        ASSERT_TRUE(journal.WaitForCount(before + 1));
    }

    // Declared before ads, and so destroyed after it, because ads was given its address.
    ManualClock clock;
    AdMediation ads;
    Journal journal;
};

TEST_F(AdsTest, InitialisationIsReportedLaterFromTheStandInsThread) {
    ads.SetSdkKey("secret-sdk-key-1234");
    ads.SetHasUserConsent(true);
    ads.Initialize();
    EXPECT_FALSE(ads.IsInitialized());
    // Absence cannot be waited for, so this gives the other thread 20 ms of real time to deliver
    // something too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_THAT(journal.Entries(), IsEmpty());  // the clock has not moved
    clock.Advance(100);
    ASSERT_TRUE(journal.WaitForCount(1));
    ads.Initialize();  // a second call reports nothing
    clock.Advance(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_THAT(journal.Entries(), ElementsAre("initialized US consent"));
    EXPECT_TRUE(ads.IsInitialized());
    // Entry 0 is the initialisation; it must not have been delivered on the thread that called
    // Initialize.
    EXPECT_NE(journal.Threads()[0], std::this_thread::get_id());
    const std::string log = FileText(LogFolder() / "ads.jsonl");
    EXPECT_EQ(log.find("secret-sdk-key-1234"), std::string::npos);
}

TEST_F(AdsTest, AShownVideoPlaysForItsTimeThenDisplaysRewardsAndHides) {
    engine::Settings::Instance().Set("ads.playMs", 5000);
    InitializeNow();
    EXPECT_FALSE(ads.IsRewardedAdReady("unit"));
    LoadNow("unit");
    EXPECT_TRUE(ads.IsRewardedAdReady("unit"));
    ads.ShowRewardedAd("unit");
    // Showing uses up the loaded video at once, before any callback has arrived.
    EXPECT_FALSE(ads.IsRewardedAdReady("unit"));
    // Entry 3 is "displayed", after "initialized" and "loaded". Waiting for it makes sure the
    // video has started before the clock moves on.
    ASSERT_TRUE(journal.WaitForCount(3));
    // 4999 of the 5000 ms, then 1 more: the pair pins the end of the video to the exact
    // millisecond.
    clock.Advance(4999);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(journal.Entries().size(), 3u);  // still playing
    clock.Advance(1);
    ASSERT_TRUE(journal.WaitForCount(5));
    EXPECT_THAT(journal.Entries(), ElementsAre("initialized US no-consent", "loaded unit", "displayed unit",
                                               "reward unit coins 1", "hidden unit"));
    for (const auto& thread : journal.Threads()) EXPECT_NE(thread, std::this_thread::get_id());

    ads.ShowRewardedAd("unit");  // nothing ready: no callback at all
    clock.Advance(10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(journal.Entries().size(), 5u);
}

TEST_F(AdsTest, FailurePatternAndRewardSettingsScriptEachVideo) {
    auto& settings = engine::Settings::Instance();
    // One character is used per load: two 'f' give two failures and '.' gives a success, as the
    // three loads below show.
    settings.Set("ads.failurePattern", "ff.");
    settings.Set("ads.failureCode", -5);
    InitializeNow();
    LoadNow("u");
    LoadNow("u");
    LoadNow("u");
    EXPECT_THAT(journal.Entries(),
                ElementsAre("initialized US no-consent", "failed u -5", "failed u -5", "loaded u"));

    settings.Set("ads.reward", "none");
    ads.ShowRewardedAd("u");
    clock.Advance(3000);
    // Four entries so far plus "displayed" and "hidden" make six; with "none" no reward comes
    // between them.
    ASSERT_TRUE(journal.WaitForCount(6));
    EXPECT_EQ(journal.Entries().back(), "hidden u");

    settings.Set("ads.failurePattern", "");
    settings.Set("ads.reward", "afterClose");
    settings.Set("ads.rewardAfterCloseMs", 400);
    LoadNow("u");
    ads.ShowRewardedAd("u");
    clock.Advance(3000);
    // "loaded", "displayed" and "hidden" are entries 7 to 9. The reward is still missing here and
    // comes as the tenth, once the further 400 ms have passed.
    ASSERT_TRUE(journal.WaitForCount(9));
    EXPECT_EQ(journal.Entries().back(), "hidden u");
    clock.Advance(400);
    ASSERT_TRUE(journal.WaitForCount(10));
    EXPECT_EQ(journal.Entries().back(), "reward u coins 1");
}

TEST_F(AdsTest, ACallbackFromTheSdkThreadIsSeenOnTheMainThreadInTheNextFrame) {
    ResetSdkStandIn();
    struct Receiver : engine::Entity, MessageReceiver {
        void OnPlatformMessage(std::string_view method, const std::string& text) override {
            seen = std::string(method) + " " + text;
            thread = std::this_thread::get_id();
        }
        std::string seen;
        std::thread::id thread;
    } receiver;
    MessageBus::Instance().Register("AdMediationUtil", receiver);
    AdCallbacks callbacks;
    callbacks.onSdkInitialized = [this](const AdSdkConfiguration&) { journal.Add("initialized"); };
    callbacks.onRewardedLoaded = [this](const std::string& unit) {
        journal.Add("loaded");
        MessageBus::Instance().Post("AdMediationUtil", "onRewardedLoaded", unit);
    };
    // Replaces the fixture's callbacks, so the entries of this test carry no unit name.
    ads.SetCallbacks(callbacks);
    InitializeNow();
    LoadNow("unit");
    // The journal already holds "loaded", yet the posted message stays queued until SdkFrame runs.
    // The receiver needs no lock, as it is called on this thread.
    EXPECT_TRUE(receiver.seen.empty());
    SdkFrame();
    EXPECT_EQ(receiver.seen, "onRewardedLoaded unit");
    EXPECT_EQ(receiver.thread, std::this_thread::get_id());
    EXPECT_NE(journal.Threads()[1], std::this_thread::get_id());
    ResetSdkStandIn();
}

TEST_F(AdsTest, PlayTimeCanFollowTheGamesVirtualClock) {
    engine::World world(engine::ClockMode::Virtual);
    FrameClock frames;
    frames.Attach(world);
    ads.SetClock(&frames);
    auto& settings = engine::Settings::Instance();
    // With no latency, initialisation and loading finish without a single tick, so only the play
    // time depends on the world.
    settings.Set("ads.initLatencyMs", 0);
    settings.Set("ads.loadLatencyMs", 0);
    settings.Set("ads.playMs", 1000);
    ads.SetSdkKey("key");
    ads.Initialize();
    ads.LoadRewardedAd("unit");
    ASSERT_TRUE(journal.WaitForCount(2));
    ads.ShowRewardedAd("unit");
    ASSERT_TRUE(journal.WaitForCount(3));
    // Adding 0.5 rounds to the nearest whole number; a quotient of 29.999 would otherwise be cut
    // to 29.
    const int framesPerSecond = static_cast<int>(1.0 / world.FramePeriod() + 0.5);
    // At 30 frames a second this is 28 ticks, about 933 ms of the 1000; the three ticks further
    // down bring it to 31, about 1033 ms.
    for (int i = 0; i < framesPerSecond - 2; ++i) world.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(journal.Entries().size(), 3u);  // most of a second of game time: still playing
    for (int i = 0; i < 3; ++i) world.Tick();
    ASSERT_TRUE(journal.WaitForCount(5));
    EXPECT_EQ(journal.Entries().back(), "hidden unit");
    // ads holds the address of frames, a local that is gone before TearDown runs, so it is shut
    // down here, ahead of the detach.
    ads.Shutdown();
    frames.Detach();
}

TEST_F(AdsTest, OnAnAttachedVirtualClockEachCallbackComesAtTheStartOfItsFrameAndNowhereElse) {
    engine::World world(engine::ClockMode::Virtual);  // 30 frames a second
    // Takes the fixture's manual clock away, so that ads follows the clock attached to the world
    // on the next line.
    ads.SetClock(nullptr);
    AttachStandInClock(world, 1'767'225'600'000);
    auto& settings = engine::Settings::Instance();
    settings.Set("ads.initLatencyMs", 100);
    settings.Set("ads.loadLatencyMs", 0);
    settings.Set("ads.playMs", 1000);
    ads.SetSdkKey("key");
    ads.Initialize();
    std::vector<std::size_t> seenAfterFrame;
    for (int frame = 1; frame <= 40; ++frame) {
        world.Tick();
        // Called after the tick of frame 4, so the earliest frame that can deliver the answer is
        // 5.
        if (frame == 4) ads.LoadRewardedAd("unit");
        if (frame == 6) ads.ShowRewardedAd("unit");
        // Between frames nothing more arrives, however long the frame takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(frame == 6 ? 20 : 1));
        seenAfterFrame.push_back(journal.Entries().size());
    }
    // Detached before the first ASSERT, which could leave the test early, and before the local
    // world is destroyed.
    DetachStandInClock();
    // Initialised at 100 ms (frame 3); loaded and displayed one frame after each call; the video
    // ends 1000 ms of game time after it was shown at 200 ms, in frame 36.
    const auto arrivedBy = [&](int frame) { return seenAfterFrame[static_cast<std::size_t>(frame - 1)]; };
    EXPECT_EQ(arrivedBy(2), 0u);
    EXPECT_EQ(arrivedBy(3), 1u);
    EXPECT_EQ(arrivedBy(4), 1u);
    EXPECT_EQ(arrivedBy(5), 2u);
    EXPECT_EQ(arrivedBy(6), 2u);
    EXPECT_EQ(arrivedBy(7), 3u);
    EXPECT_EQ(arrivedBy(35), 3u);
    // Reward and hidden arrive in the same frame, hence the step from 3 to 5.
    EXPECT_EQ(arrivedBy(36), 5u);
    EXPECT_THAT(journal.Entries(), ElementsAre("initialized US no-consent", "loaded unit", "displayed unit",
                                               "reward unit coins 1", "hidden unit"));
    EXPECT_NE(journal.Threads()[0], std::this_thread::get_id());
    // The records carry the game's wall-clock time.
    const auto lines = Recorded("ads.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["callback"], "RewardedHidden");
    // Frame 36 at 30 frames a second is 1200 ms after the start time given to AttachStandInClock.
    EXPECT_EQ(lines.back()["time"], 1'767'225'600'000 + 1200);
}

TEST_F(AdsTest, NothingIsCalledBackAfterShutdownAndOtherAdKindsStayInert) {
    InitializeNow();
    ads.LoadInterstitial("i");
    ads.ShowInterstitial("i");
    ads.CreateBanner("b");
    ads.ShowBanner("b");
    EXPECT_FALSE(ads.IsInterstitialReady("i"));
    // The clock does not move between this load and Shutdown, so the load is still under way when
    // it is dropped.
    ads.LoadRewardedAd("unit");
    ads.Shutdown();
    clock.Advance(10000);
    ads.LoadRewardedAd("unit");
    ads.ShowRewardedAd("unit");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_THAT(journal.Entries(), ElementsAre("initialized US no-consent"));
}

}  // namespace
}  // namespace platform
