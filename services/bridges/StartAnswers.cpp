/*
 * Forwards the login sequence's requests to the bridges, analytics and the language manager,
 * holding no state of its own.
 */
#include "services/bridges/StartAnswers.h"

#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/NativeStubs.h"
#include "services/bridges/ZolvaNativeUtil.h"
#include "services/bridges/ZolvaUtils.h"

#include "ui/LocalLanguageManager.h"

void BridgeStartAnswers::InitializeSdk(std::string_view languageAbbreviation) {
    // Initialize can leave no instance, for example without a world, so the pointer is tested; the
    // cloud configuration is then not pulled.
    ZolvaUtils::Initialize();
    if (ZolvaUtils* bridge = ZolvaUtils::Instance()) bridge->PullCloudConfigData(languageAbbreviation);
}

void BridgeStartAnswers::InitializeNativeUtils() { GameNativeUtils::Initialize(); }

// No device bridge counts as no Play services.
bool BridgeStartAnswers::HasPlayServices() {
    ZolvaNativeUtil* device = ZolvaNativeUtil::Instance();
    return device && device->isHasGooglePlayServices(true);
}

void BridgeStartAnswers::LogEvent(std::string_view eventName) {
    AnalyticsServiceManager::LogEventStatic(eventName);
}

std::string BridgeStartAnswers::LanguageAbbreviation() {
    return LocalLanguageManager::GetCurrentLanguageAbbreviation();
}
