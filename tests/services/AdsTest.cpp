// The ad wrapper and the ad rules over the ad stand-in, on the world's virtual clock: the report
// rows of the ad funnel, the retries, the rewards handed to the right placement, the late-reward
// window, the no-video toast and the consent answer at start.

#include "BridgeFixture.h"

#include "services/ads/AdManager.h"
#include "services/ads/AdMediationManager.h"
#include "services/ads/ZOLVAMainThreadDispatcher.h"
#include "services/analytics/AnalyticsServiceManager.h"
#include "services/bridges/ZolvaGDPRUtils.h"

#include "core/ConstantUtils.h"
#include "ui/Dialogs.h"
#include "ui/UIPage.h"

#include "engine/core/Settings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "platform/ads/Ads.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <map>

namespace servicestest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr const char* kUnit = "0123456789abcdef";
// In milliseconds, while the report rows carry whole seconds: the first row of a test reads
// 1700000000.
constexpr std::int64_t kStart = 1'700'000'000'000;

// Splits a report row at '&' and each part at its first '='. "a=1&b=" gives a with "1" and b with
// an empty value, and a part without '=' also becomes a key with an empty value. A repeated key
// keeps its last value, and an empty row gives one empty key.
std::map<std::string, std::string> Pairs(const std::string& row) {
    std::map<std::string, std::string> pairs;
    std::size_t begin = 0;
    while (begin <= row.size()) {
        const std::size_t end = std::min(row.find('&', begin), row.size());
        const std::string pair = row.substr(begin, end - begin);
        const std::size_t equals = pair.find('=');
        pairs[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
        begin = end + 1;
    }
    return pairs;
}

class AdsTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        auto& settings = engine::Settings::Instance();
        settings.Set("ads.sdkKey", std::string(86, 'k'));
        settings.Set("ads.rewardedAdUnitId", kUnit);
        // A video plays for 400 ms, which is 12 frames at the 30 frames a second that FramesUntil
        // counts with.
        settings.Set("ads.playMs", static_cast<std::int64_t>(400));
        engine::UiScreen::SetSize(540, 960);
        engine::RegisterUiTypes();
        tweens = std::make_unique<engine::TweenManager>(*world);
        // Lets code that knows only AdScreenState see whether the ad rules have a video on screen.
        services.Provide<AdScreenState>(services.Create<AdManagerScreenState>());
        platform::AttachStandInClock(*world, kStart);
        platform::StartSdkStandIn(world->Hooks());
    }
    void TearDown() override {
        platform::StopSdkStandIn();
        platform::AdMediation::Instance().Shutdown();
        platform::DetachStandInClock();
        engine::ResetProcessState();  // pages hold handles into the world
        // The tween manager was built on the world, so it goes before the base fixture is torn
        // down.
        tweens.reset();
        BridgeTest::TearDown();
    }

    std::unique_ptr<engine::TweenManager> tweens;

    static void Set(const std::string& key, const std::string& value) {
        engine::Settings::Instance().Set(key, value);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }
    // Runs frames until the condition holds (at most ten seconds of game time).
    bool FramesUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds runs no frame at all. Running out of time gives false and raises nothing,
        // which is why callers wrap the call in an expectation.
        for (int i = 0; i < 300; ++i) {
            if (done()) return true;
            world->Tick();
        }
        return done();
    }

    // Reads the log afresh at each call; a log not yet created gives no rows. Rows are only added
    // during a test, so a count taken before a step marks where that step's rows begin.
    [[nodiscard]] static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        std::ifstream in(platform::LogFolder() / "reports" / "zolva_ads.log");
        for (std::string line; std::getline(in, line);) rows.push_back(line);
        return rows;
    }
    // The action numbers of the rows from the given index on. A row without an action makes stoi
    // throw, which fails the test instead of passing unnoticed.
    [[nodiscard]] static std::vector<int> Steps(std::size_t from = 0) {
        std::vector<int> steps;
        const auto rows = Rows();
        for (std::size_t i = from; i < rows.size(); ++i) steps.push_back(std::stoi(Pairs(rows[i])["action"]));
        return steps;
    }

    // The wrapper as the ad rules start it, run until its first video is ready.
    AdMediationManager& ReadyWrapper() {
        // The last argument is the consent. Starting the wrapper directly leaves the ad rules out,
        // so the tests that use it see only the wrapper's own behaviour.
        AdMediationManager::Initialize(std::string(86, 'k'), "", kUnit, "", true);
        AdMediationManager* wrapper = AdMediationManager::Instance();
        // An expectation and not an assertion, because the ASSERT macros only work in functions
        // that return void.
        EXPECT_NE(wrapper, nullptr);
        EXPECT_TRUE(FramesUntil([&] { return wrapper->IsRewardedVideoReady(); }));
        return *wrapper;
    }

    // The ad rules with an agreement stored, run until a video is ready.
    AdManager& ReadyRules() {
        // The agreement has to be stored before Create; otherwise the rules would ask for consent
        // before starting the services.
        prefs->SetInt(ConstantUtils::IsAgreeGDPR, 1);
        AdManager* ads = AdManager::Create();
        EXPECT_NE(ads, nullptr);
        EXPECT_TRUE(FramesUntil([&] { return ads->IsLoadRewardVideo(); }));
        return *ads;
    }
};

// ---- Wrapper ----

TEST_F(AdsTest, TheFirstRequestWritesItsRowAndStartsALoad) {
    AdMediationManager::Initialize(std::string(86, 'k'), "", kUnit, "", true);
    Frames(1);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0],
              "uptime2=1700000000&player_time=1700000000&scene=5&action=101&ad_source=0&commercial=1&"
              "failure=0&remove_ads=0&reserve1=0&reserve2=0&reserve3=&reserve4=1.0.0&scene1=0&cid=0&"
              "completion=0&retry_show=0&mediation_type=1");
    EXPECT_EQ(Pairs(rows[1])["action"], "8");
    // The empty reserve3 counts as well, since Pairs keeps keys without a value. Repeated keys
    // would merge, so 17 also shows that the names are all different.
    EXPECT_EQ(Pairs(rows[0]).size(), 17u);

    // A second Initialize only passes the consent on.
    AdMediationManager::Initialize("other-key", "", "fedcba9876543210", "", false);
    // The key and the unit of the second call are dropped, while its refusal replaces the earlier
    // consent in both the wrapper and the mediation.
    EXPECT_EQ(AdMediationManager::RewardedAdUnitId(), kUnit);
    EXPECT_FALSE(AdMediationManager::GetGDPRAgreedStaus());
    EXPECT_FALSE(platform::AdMediation::Instance().HasUserConsent());
    EXPECT_EQ(world->FindObjectsOfType<AdMediationManager>().size(), 1u);
}

TEST_F(AdsTest, TheConsentFlagStartsFalseAndAnEmptyKeyLoadsNothing) {
    EXPECT_FALSE(AdMediationManager::GetGDPRAgreedStaus());
    AdMediationManager::Initialize("", "", kUnit, "", true);
    // The consent is taken over even by a start that loads nothing.
    EXPECT_TRUE(AdMediationManager::GetGDPRAgreedStaus());
    EXPECT_EQ(AdMediationManager::RewardedAdUnitId(), "");
    Frames(3);
    EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(AdsTest, AShowWithNothingReadyWhileALoadRunsWritesItsFourRows) {
    AdMediationManager::Initialize(std::string(86, 'k'), "", kUnit, "", true);
    Frames(1);
    AdMediationManager* wrapper = AdMediationManager::Instance();
    ASSERT_TRUE(wrapper->IsRewardedVideoAdLoading());
    const std::size_t before = Rows().size();
    EXPECT_FALSE(wrapper->ShowRewardedVideoAd(21, 7, 0, 0));
    // The request at the end is followed by 106 and not by 8, the row that comes with a started
    // load: while one load runs, no second one is begun.
    EXPECT_THAT(Steps(before), ElementsAre(102, 10, 101, 106));
    const auto rows = Rows();
    const auto nothingReady = Pairs(rows[before + 1]);
    // The reason here is 1 because a load is running. The same row carries 2 when none is, as in
    // the test of the four failed loads.
    EXPECT_EQ(nothingReady.at("failure"), "1");
    EXPECT_EQ(nothingReady.at("reserve2"), "1");
    EXPECT_EQ(nothingReady.at("scene1"), "21");
    EXPECT_EQ(nothingReady.at("cid"), "7");
}

TEST_F(AdsTest, FourFailedLoadsInARowAndThenNoMoreUntilTheNextShow) {
    Set("ads.failurePattern", "f");
    AdMediationManager::Initialize(std::string(86, 'k'), "", kUnit, "", true);
    Frames(60);
    // One first attempt and three retries, each a request, a load and its failure. The 60 frames
    // are two seconds of game time, and no fifth attempt may show up in them.
    EXPECT_THAT(Steps(), ElementsAreArray({101, 8, 104, 101, 8, 104, 101, 8, 104, 101, 8, 104}));
    EXPECT_EQ(Pairs(Rows()[2]).at("failure"), "4");  // the device is online

    // A show request starts a fresh round.
    const std::size_t before = Rows().size();
    EXPECT_FALSE(AdMediationManager::Instance()->ShowRewardedVideoAd(4));
    EXPECT_THAT(Steps(before), ElementsAre(102, 10, 101, 8));
    EXPECT_EQ(Pairs(Rows()[before + 1]).at("failure"), "2");  // no load ran
    // The show sets the count back, so the new round has its retries again.
    EXPECT_EQ(AdMediationManager::Instance()->RetryCount(), 0);
}

TEST_F(AdsTest, ACloseReportsRewardedAndReloads) {
    Set("ads.reward", "none");
    AdMediationManager& wrapper = ReadyWrapper();
    std::vector<bool> closes;
    AdMediationManager::OnRewardedAdClosed.Subscribe(static_cast<const void*>(this),
                                                     [&](const std::string& unit, bool rewarded) {
                                                         EXPECT_EQ(unit, kUnit);
                                                         closes.push_back(rewarded);
                                                     });
    const std::size_t before = Rows().size();
    ASSERT_TRUE(wrapper.ShowRewardedVideoAd(9, 12, 0, 0));
    ASSERT_TRUE(FramesUntil([&] { return !closes.empty(); }));
    EXPECT_THAT(closes, ElementsAre(true));
    // The next request and load are already logged when the close has been seen, so the reload
    // belongs to the close and does not wait for another show.
    EXPECT_THAT(Steps(before), ElementsAre(102, 3, 7, 101, 8));
    const auto closed = Pairs(Rows()[before + 2]);
    EXPECT_EQ(closed.at("scene1"), "9");
    EXPECT_EQ(closed.at("cid"), "12");
    EXPECT_FALSE(wrapper.IsRewardVideoOccupied());
}

TEST_F(AdsTest, TheNetworkComingBackStartsALoad) {
    Set("net.reachability", "none");
    Set("ads.failurePattern", "f");
    AdMediationManager::Initialize(std::string(86, 'k'), "", kUnit, "", true);
    Frames(60);
    EXPECT_EQ(Pairs(Rows()[2]).at("failure"), "2");  // offline
    // Taken after the retries have run out, so the load that follows can only come from the
    // network's return.
    const std::size_t before = Rows().size();
    Set("ads.failurePattern", "");
    Set("net.reachability", "wifi");
    ASSERT_TRUE(FramesUntil([] { return AdMediationManager::Instance()->IsRewardedVideoReady(); }));
    EXPECT_THAT(Steps(before), ElementsAre(101, 8, 103));
}

// ---- Ad rules ----

TEST_F(AdsTest, ARewardReachesOnlyTheSubscriberOfItsPlacement) {
    AdManager& ads = ReadyRules();
    std::vector<AdsScene> hints;
    std::vector<AdsScene> achievements;
    int hintPays = 0;
    int achievementPays = 0;
    // The addresses of the two vectors serve as subscriber keys, because both subscriptions belong
    // to the same fixture and need to be told apart.
    AdManager::GetReward.Subscribe(static_cast<const void*>(&hints), [&](AdsScene scene) {
        hints.push_back(scene);
        if (scene == AdsScene::Double_Reward_Video_level) ++hintPays;
    });
    AdManager::GetReward.Subscribe(static_cast<const void*>(&achievements), [&](AdsScene scene) {
        achievements.push_back(scene);
        if (scene == AdsScene::Reward_Achievement) ++achievementPays;
    });

    ads.TryPlayRewardAd(AdsScene::Double_Reward_Video_level, "1042");
    EXPECT_TRUE(ads.IsShowAd());
    EXPECT_TRUE(AdScreenState::Get().IsShowAd());
    ASSERT_TRUE(FramesUntil([&] { return !ads.IsShowAd(); }));
    EXPECT_THAT(hints, ElementsAre(AdsScene::Double_Reward_Video_level));
    // The event goes to every subscriber with the placement in it. Paying the right one rests on
    // each subscriber comparing the scene, which is what the two counters check.
    EXPECT_THAT(achievements, ElementsAre(AdsScene::Double_Reward_Video_level));
    EXPECT_EQ(hintPays, 1);
    EXPECT_EQ(achievementPays, 0);
    EXPECT_GT(ads.LastPlayAdsTimes(), 0.0f);
    // The row of the show carries the placement and the level id.
    bool found = false;
    for (const std::string& row : Rows()) {
        auto pairs = Pairs(row);
        if (pairs["action"] == "102") {
            found = true;
            EXPECT_EQ(pairs["scene1"], "9");
            EXPECT_EQ(pairs["cid"], "1042");
        }
    }
    // Without this check the loop would also pass if no show row had been written.
    EXPECT_TRUE(found);
}

TEST_F(AdsTest, ALateRewardIsPaidWithinTheWindowUnderItsOwnPlacementAndNeverUnderTheNext) {
    Set("ads.reward", "afterClose");
    // 200 ms is about 6 frames after the close, well inside the window of half a second.
    engine::Settings::Instance().Set("ads.rewardAfterCloseMs", static_cast<std::int64_t>(200));
    AdManager& ads = ReadyRules();
    std::vector<AdsScene> paid;
    AdManager::GetReward.Subscribe(static_cast<const void*>(this),
                                   [&](AdsScene scene) { paid.push_back(scene); });

    ads.TryPlayRewardAd(AdsScene::Reward_Level, "");
    ASSERT_TRUE(FramesUntil([&] { return !ads.IsShowAd(); }));
    EXPECT_THAT(paid, IsEmpty());  // closed, the reward not yet come
    // A show that fails meanwhile (the next video is still loading) keeps the placement.
    ASSERT_FALSE(ads.IsLoadRewardVideo());
    // The failed show asks for another placement while a reward is still owed. That reward has to
    // be paid under the scene whose video was played, not under the one asked for last.
    ads.TryPlayRewardAd(AdsScene::Bomb, "");
    EXPECT_FALSE(ads.IsShowAd());
    ASSERT_TRUE(FramesUntil([&] { return !paid.empty(); }));
    EXPECT_THAT(paid, ElementsAre(AdsScene::Reward_Level));

    // Too late: 800 ms after the close the window of 0.5 s is over.
    engine::Settings::Instance().Set("ads.rewardAfterCloseMs", static_cast<std::int64_t>(800));
    ASSERT_TRUE(FramesUntil([&] { return ads.IsLoadRewardVideo(); }));
    ads.TryPlayRewardAd(AdsScene::Bomb, "");
    ASSERT_TRUE(FramesUntil([&] { return !ads.IsShowAd(); }));
    // The reward comes 800 ms after the close, about 24 frames. Forty frames go well past that, so
    // a payment made in error would be seen.
    Frames(40);
    EXPECT_THAT(paid, ElementsAre(AdsScene::Reward_Level));

    // The next video brings no reward of its own: the late one is not paid under it.
    Set("ads.reward", "none");
    ASSERT_TRUE(FramesUntil([&] { return ads.IsLoadRewardVideo(); }));
    ads.TryPlayRewardAd(AdsScene::Reward_Achievement, "");
    // If the show had not started, the wait below would end at once and the test would prove
    // nothing.
    ASSERT_TRUE(ads.IsShowAd());
    ASSERT_TRUE(FramesUntil([&] { return !ads.IsShowAd(); }));
    Frames(40);
    EXPECT_THAT(paid, ElementsAre(AdsScene::Reward_Level));
}

TEST_F(AdsTest, NoVideoReadyGivesToast96AndKeepsThePlacement) {
    Set("ads.failurePattern", "f");
    prefs->SetInt(ConstantUtils::IsAgreeGDPR, 1);
    AdManager* ads = AdManager::Create();
    Frames(60);
    int rewards = 0;
    AdManager::GetReward.Subscribe(static_cast<const void*>(this), [&](AdsScene) { ++rewards; });
    ads->TryPlayRewardAd(AdsScene::Bomb, "");
    EXPECT_FALSE(ads->IsShowAd());
    EXPECT_EQ(ads->CurrentAdsScene(), AdsScene::Bomb);
    UIPage* toast = UIPage::TryGetUIPage("UIToast");
    ASSERT_NE(toast, nullptr);
    // The pointer form of any_cast checks the type first, as the value form in the next line
    // throws on any other type.
    ASSERT_NE(std::any_cast<int>(&toast->data()), nullptr);
    EXPECT_EQ(std::any_cast<int>(toast->data()), 96);
    Frames(30);
    EXPECT_EQ(rewards, 0);

    // The kinds that are never shown answer at once and call nothing back.
    bool called = false;
    // The false return is the whole answer: a caller that waits for the callback to go on would
    // wait forever.
    EXPECT_FALSE(
        ads->TryPlayInterstitialAd(AdsScene::Interstitial_Quit_Level, "", [&](AdsScene) { called = true; }));
    Frames(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(ads->IsPlayInterstitialValid());
    EXPECT_FALSE(ads->IsLoadInterstitial());
}

TEST_F(AdsTest, ALevelIdThatIsNoNumberIsReportedAsZero) {
    struct Case {
        const char* text;
        std::int32_t number;
    };
    // The text has to be a number from its first character to its last, so "12ab" and " 7" give 0.
    // A value beyond 32 bits also gives 0 and is not capped at the largest number, while a
    // negative one is kept.
    for (const Case& c : {Case{"", 0}, Case{"1042", 1042}, Case{"abc", 0}, Case{"12ab", 0}, Case{" 7", 0},
                          Case{"99999999999", 0}, Case{"-3", -3}})
        EXPECT_EQ(AdManager::LevelIdNumber(c.text), c.number) << c.text;
}

TEST_F(AdsTest, AStoredAgreementAsksNothingAndStartsTheServices) {
    prefs->SetInt(ConstantUtils::IsAgreeGDPR, 1);
    (void)AdManager::Create();
    // Even with a stored agreement the answer is only there after the first frame, so code that
    // runs right after Create cannot count on it.
    EXPECT_FALSE(AdManager::IsConsentAnswered());
    Frames(1);
    EXPECT_TRUE(AdManager::IsConsentAnswered());
    EXPECT_TRUE(Calls("showGDPRDialog").empty());
    EXPECT_NE(AnalyticsServiceManager::Instance(), nullptr);
    EXPECT_TRUE(AdMediationManager::GetGDPRAgreedStaus());
    EXPECT_TRUE(platform::AdMediation::Instance().HasUserConsent());
}

TEST_F(AdsTest, ARefusalIsNotStoredAndTheNextStartAsksAgain) {
    Set("consent", "no");
    (void)AdManager::Create();
    Frames(1);
    EXPECT_EQ(Calls("showGDPRDialog").size(), 1u);
    ASSERT_TRUE(FramesUntil([] { return AdManager::IsConsentAnswered(); }));
    // Nothing marks the refusal in the preferences, so the next start cannot tell it from a
    // question never asked. The services start all the same, only without consent.
    EXPECT_EQ(prefs->GetInt(ConstantUtils::IsAgreeGDPR, 0), 0);
    EXPECT_NE(AnalyticsServiceManager::Instance(), nullptr);
    EXPECT_FALSE(AdMediationManager::GetGDPRAgreedStaus());

    Set("consent", "yes");
    ASSERT_NE(AdManager::Instance(), nullptr);
    // Destroying the object and creating a new one stands for the next start of the game. The
    // frame in between lets the old instance go before Create runs.
    world->Destroy(*AdManager::Instance()->GetObject());
    Frames(1);
    (void)AdManager::Create();
    Frames(1);
    // The count covers both starts: one dialog for the refusal and one for this start.
    EXPECT_EQ(Calls("showGDPRDialog").size(), 2u);
    ASSERT_TRUE(FramesUntil([&] { return prefs->GetInt(ConstantUtils::IsAgreeGDPR, 0) == 1; }));
}

}  // namespace
}  // namespace servicestest
