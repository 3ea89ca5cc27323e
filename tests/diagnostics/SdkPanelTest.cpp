// The SDK test panels and the SDK integration helper: the ad panel starts the ad wrapper with the
// scene's test ids and logs the wrapper's events of a rewarded video; the helper's debug log is
// silent unless its setting is on, and it is the path the bridge's main-thread dispatcher logs its
// start through once diagnostics' module is started; the bridge start is found by registration.

#include "tests/diagnostics/SceneFixture.h"

#include "diagnostics/sdk/SdkIntegrateManager.h"

#include "services/ads/AdMediationManager.h"
#include "services/ads/ZOLVAMainThreadDispatcher.h"
#include "services/bridges/ZolvaUtils.h"

#include "engine/core/Log.h"
#include "platform/ads/Ads.h"
#include "platform/common/Common.h"
#include "platform/sdk/Sdk.h"

namespace diagnostics_test {
namespace {

const std::string kSdk = "Canvas/Panels/Sdk/";

class SdkPanelTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Settings::Instance().Set("ads.playMs", static_cast<std::int64_t>(200));
        platform::AttachStandInClock(*world, 1'700'000'000'000);
        platform::StartSdkStandIn(world->Hooks());
    }
    void TearDown() override {
        platform::StopSdkStandIn();
        platform::AdMediation::Instance().Shutdown();
        platform::DetachStandInClock();
        SceneTest::TearDown();
    }
    bool TickSecondsUntil(double seconds, const std::function<bool()>& done) {
        const double end = world->Time().realtimeSinceStartup + seconds;
        while (!done()) {
            if (world->Time().realtimeSinceStartup > end) return false;
            world->Tick();
        }
        return true;
    }
};

TEST_F(SdkPanelTest, TheAdPanelStartsTheWrapperWithTheScenesIdsAndLogsARewardedVideo) {
    BuildScene();
    Press("Canvas/Tabs/Sdk");
    ASSERT_TRUE(AdMediationManager::HasStartedSdk()) << "the panel's creation starts the ads";
    EXPECT_EQ(AdMediationManager::RewardedAdUnitId(), "1b2c3d4e5f607182");
    // A view call before the view is opened is refused.
    Press(kSdk + "SdkTestView/RequestRvBt");
    EXPECT_TRUE(Logged("ZolvaSDKTest: not initialised"));

    Press(kSdk + "AdMediationTest/InitBt");
    ASSERT_TRUE(TickSecondsUntil(2, [] { return platform::AdMediation::Instance().IsInitialized(); }));
    Press(kSdk + "AdMediationTest/LoadRvBt");
    ASSERT_TRUE(TickSecondsUntil(2, [] { return AdMediationManager::Find()->IsRewardedVideoReady(); }));
    Press(kSdk + "AdMediationTest/ShowRvBt");
    ASSERT_TRUE(TickSecondsUntil(5, [] { return Logged("OnRewardedAdClosedEvent isRewarded: true"); }));
    for (const char* line : {"showRewardedAd", "OnRewardedAdOpenedEvent", "OnRewardedAdReceivedRewardEvent"})
        EXPECT_TRUE(Logged(line)) << line;
    // The test ids stay out of the lines.
    for (const std::string& line : DiagnosticsConsole::RecentLines())
        EXPECT_EQ(line.find("1b2c3d4e5f607182"), std::string::npos) << line;
}

TEST_F(SdkPanelTest, TheDebugLogIsSilentUnlessItsSettingIsOn) {
    engine::ScopedLogCapture log;
    SdkIntegrateManager::LogWarning("off");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(DiagnosticsConsole::RecentLines().empty());
    engine::Settings::Instance().Set("diagnostics.openDebugLog", true);
    SdkIntegrateManager::LogWarning("on");
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Warning, "sdk_integrate_speeded_up  on"));
}

TEST_F(SdkPanelTest, TheDispatchersStartIsLoggedThroughTheHelperOnceTheModuleStarts) {
    engine::Settings::Instance().Set("diagnostics.openDebugLog", true);
    DiagnosticsModule().start(services);
    engine::ScopedLogCapture log;
    ZOLVAMainThreadDispatcher::Initialize();
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Info,
                               "sdk_integrate_speeded_up  ZOLVAMainThreadDispatcher.Initialize()"));
}

TEST_F(SdkPanelTest, TheBridgeStartIsTheRegisteredOneAndNothingWithoutIt) {
    SdkIntegrateManager::InitZolvaUtils();
    EXPECT_EQ(ZolvaUtils::Instance(), nullptr);
    int started = 0;
    SdkIntegrateManager::RegisterZolvaUtils([&] { ++started; });
    SdkIntegrateManager::InitZolvaUtils();
    EXPECT_EQ(started, 1);
    // The module registers the bridge's own start.
    DiagnosticsModule().start(services);
    SdkIntegrateManager::InitZolvaUtils();
    EXPECT_NE(ZolvaUtils::Instance(), nullptr);
    DiagnosticsModule().stop(services);
}

}  // namespace
}  // namespace diagnostics_test
