/*
 * Holds the small native-facing components, whose work is mostly a log line or the upkeep of a
 * static handle. Those statics outlive a world, so one reset hook at the end clears them together.
 */
#include "services/analytics/NativeStubs.h"

#include "services/bridges/BridgeSupport.h"
#include "services/bridges/LoadJavaClassHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

void ErrorCapturer::HandleLog(std::string_view, std::string_view, int) {}

void GameCenterManager::Awake() { s_instance = engine::Handle<GameCenterManager>(this); }

void GameCenterManager::ResetStatics() {
    // Dropping the subscribers too keeps handlers from an earlier run out of the next one.
    s_instance = {};
    RefreshUserInfo.Clear();
}

void GameNativeUtils::Initialize() {
    engine::Log::Info("Initialize GameNativeUtils");
    (void)bridges::FindOrCreate<GameNativeUtils>(kObjectName);
}

void GameNativeUtils::Awake() {
    // The first instance wins: a later one neither takes over the handle nor is made persistent.
    if (Instance()) return;
    s_instance = engine::Handle<GameNativeUtils>(this);
    GetWorld()->DontDestroyOnLoad(*GetObject());
}

void GameNativeUtils::ResetStatics() { s_instance = {}; }

void NativeAPI::Start() { s_promotionUtils = LoadJavaClassHelper::getPromotionUtilsClass(); }

void NativeAPI::NativeFeedbackLight() { engine::Log::Info("FeedbackLight"); }
void NativeAPI::NativeFeedbackMedium() { engine::Log::Info("FeedbackMedium"); }
void NativeAPI::NativeFeedbackHeavy() { engine::Log::Info("FeedbackHeavy"); }
void NativeAPI::ZOLVAInitNotification() { engine::Log::Info("ZOLVAInitNotification"); }

void NativeAPI::ResetStatics() { s_promotionUtils = {}; }

namespace {
// The initialiser runs during static initialisation, which registers the reset without any
// explicit call; the bool itself is never read.
[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    GameCenterManager::ResetStatics();
    GameNativeUtils::ResetStatics();
    NativeAPI::ResetStatics();
});
}  // namespace
