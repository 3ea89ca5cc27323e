/*
 * Runs the ad test view: scene buttons become named actions that reach a single shared view
 * through the static instance handle. The Initialize action has to come first, as it creates the
 * view; until then the others log a warning. Awake claims the handle, keeps the object across
 * scene loads and opens the SDK's own test screen. Later presses look up the ids from the pressed
 * node and go through the view to the ad wrapper.
 */
#include "diagnostics/sdk/ZolvaSDKTest.h"

#include "diagnostics/DiagnosticsConsole.h"
#include "diagnostics/TestAction.h"
#include "diagnostics/sdk/AdEventLog.h"
#include "diagnostics/sdk/TestAdIds.h"

#include "services/ads/AdMediationManager.h"

#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace {

void Print(std::string_view text) { DiagnosticsConsole::Write(engine::LogLevel::Info, text); }

// The scene's buttons: the ad test view with the test ids of the panel, and the view's calls.
void RegisterActions() {
    // Registered without onView, because this is the action that brings the view into being.
    TestAction::Register("ZolvaSDKTest.Initialize", [](engine::Object& node, const engine::Json&) {
        const AdTestIds ids = TestAdIds::Of(node);
        ZolvaSDKTest::Initialize(ids.appKey, ids.interstitialUnitId, ids.rewardedUnitId, ids.bannerUnitId);
    });
    // Wraps a call so that it runs on the live view with the ids found from the pressed node. The
    // lambdas passed in capture nothing and so convert to a plain function pointer, which the
    // returned lambda copies; it therefore holds nothing of onView's finished frame.
    const auto onView = [](void (*call)(ZolvaSDKTest&, const AdTestIds&)) {
        return [call](engine::Object& node, const engine::Json&) {
            if (ZolvaSDKTest* view = ZolvaSDKTest::instance.Get())
                call(*view, TestAdIds::Of(node));
            else
                DiagnosticsConsole::Write(engine::LogLevel::Warning, "ZolvaSDKTest: not initialised");
        };
    };
    TestAction::Register("ZolvaSDKTest.RequestInterstitialAd",
                         onView([](ZolvaSDKTest& v, const AdTestIds& ids) {
                             v.RequestInterstitialAd(ids.interstitialUnitId);
                         }));
    TestAction::Register(
        "ZolvaSDKTest.RequestRewardVideoAd",
        onView([](ZolvaSDKTest& v, const AdTestIds& ids) { v.RequestRewardVideoAd(ids.rewardedUnitId); }));
    TestAction::Register("ZolvaSDKTest.RequestBannerAd", onView([](ZolvaSDKTest& v, const AdTestIds& ids) {
                             v.RequestBannerAd(ids.bannerUnitId);
                         }));
    TestAction::Register("ZolvaSDKTest.ShowInterstitialAd",
                         onView([](ZolvaSDKTest& v, const AdTestIds&) { v.ShowInterstitialAd(); }));
    TestAction::Register("ZolvaSDKTest.ShowRewardVideoAd",
                         onView([](ZolvaSDKTest& v, const AdTestIds&) { v.ShowRewardVideoAd(); }));
    TestAction::Register("ZolvaSDKTest.ShowBannerAd",
                         onView([](ZolvaSDKTest& v, const AdTestIds&) { v.ShowBannerAd(); }));
    TestAction::Register("ZolvaSDKTest.HiddenBannnerAd",
                         onView([](ZolvaSDKTest& v, const AdTestIds&) { v.HiddenBannnerAd(); }));
}

// The constant exists for its initialiser, which registers the reset while the program's statics
// are set up.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &ZolvaSDKTest::ResetStatics);

}  // namespace

void ZolvaSDKTest::RegisterType() {
    engine::TypeRegistry::Instance().Register<ZolvaSDKTest>("ZolvaSDKTest");
    RegisterActions();
}

// The ids are stored before the checks, so a second call replaces them but keeps the existing
// view. Without a current world the ids are stored and no view is made.
void ZolvaSDKTest::Initialize(const std::string& key, const std::string& interstitialAdUnitId,
                              const std::string& rewardvideoAdUnitId, const std::string& bannerAdUnitId) {
    Print("into Initialize");
    s_appkey = key;
    s_ISUnitId = interstitialAdUnitId;
    s_RVUnitId = rewardvideoAdUnitId;
    s_BannerUnitId = bannerAdUnitId;
    if (instance) return;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    // An object that already bears the name is reused, so a second one is not created beside it.
    // The instance handle is set by Awake, not here.
    engine::Object* object = world->FindObject(kObjectName);
    if (!object) object = &world->CreateObject(std::string(kObjectName));
    object->AddComponent<ZolvaSDKTest>();
}

void ZolvaSDKTest::Awake() {
    Print("ZolvaSDKTest Awake");
    // The first view keeps the handle; a further component would run but not take its place.
    if (!instance) instance = engine::Handle<ZolvaSDKTest>(this);
    // Keeps the object through scene changes, so the handle and the hooked log handlers outlast
    // the scene whose button made them.
    GetWorld()->DontDestroyOnLoad(*GetObject());
    OpenAdTestUI();
}

void ZolvaSDKTest::OnDestroy() {
    // The handlers are keyed by this object's address and must go before it does.
    diagnostics::UnhookAdEventLog(*this);
    // A view that never held the handle must not clear it for the one that does.
    if (instance.Get() == this) instance = {};
}

void ZolvaSDKTest::OpenAdTestUI() {
    // Hooked before the class is looked up, so ad events are logged even where the SDK has no test
    // view.
    diagnostics::HookAdEventLogWhenSdkStarts(*this);
    adTestUtil = platform::SdkClassHandle::Load(kTestUtilClass);
    if (!adTestUtil.IsValid()) {
        DiagnosticsConsole::Write(engine::LogLevel::Warning, "ZolvaSDKTest: the SDK has no ad test view");
        return;
    }
    // Passes the same name constant under which Initialize finds or creates the object, so the two
    // stay in step.
    adTestUtil.CallStatic("showAdTestUI", platform::CurrentActivity(), kObjectName);
}

void ZolvaSDKTest::RequestInterstitialAd(const std::string& interstitialAdUnitId) {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("RequestInterstitialAd"))
        wrapper->RequestInterstitialAd(interstitialAdUnitId);
}

void ZolvaSDKTest::RequestRewardVideoAd(const std::string& rewardedAdUnitId) {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("RequestRewardVideoAd"))
        wrapper->RequestRewardedVideoAd(rewardedAdUnitId);
}

// Uses the id it is given, not the stored s_BannerUnitId, so the ids on the pressed node decide.
void ZolvaSDKTest::RequestBannerAd(const std::string& bannerAdUnitId) {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("RequestBannerAd"))
        wrapper->RequestBannerAd(bannerAdUnitId);
}

// An ad that is not ready is not shown, and the log then holds just the call's name. The readiness
// test comes second because the wrapper may be null.
void ZolvaSDKTest::ShowInterstitialAd() {
    AdMediationManager* wrapper = diagnostics::StartedAdWrapper("ShowInterstitialAd");
    if (wrapper && wrapper->IsInterstitialReady()) wrapper->ShowInterstitialAd();
}

// Guarded like the interstitial: first the wrapper, then readiness, so a press before loading has
// finished shows nothing.
void ZolvaSDKTest::ShowRewardVideoAd() {
    AdMediationManager* wrapper = diagnostics::StartedAdWrapper("ShowRewardVideoAd");
    if (wrapper && wrapper->IsRewardedVideoReady()) wrapper->ShowRewardedVideoAd();
}

// Unlike the two shows above, this has no readiness test; the wrapper is asked directly.
void ZolvaSDKTest::ShowBannerAd() {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("ShowBannerAd")) wrapper->ShowBanner();
}

void ZolvaSDKTest::HiddenBannnerAd() {
    if (AdMediationManager* wrapper = diagnostics::StartedAdWrapper("HiddenBannnerAd")) wrapper->HideBanner();
}

// Lets go of the view without destroying it. With the handle empty, the next Initialize can set up
// a view again.
void ZolvaSDKTest::ResetStatics() {
    s_appkey.clear();
    s_ISUnitId.clear();
    s_RVUnitId.clear();
    s_BannerUnitId.clear();
    instance = {};
}
