#include "services/analytics/AnalyticsStartup.h"

#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/TrackingManager.h"
#include "services/bridges/ConsentRecord.h"
#include "services/bridges/ZolvaGDPRUtils.h"

AnalyticsStartup::AnalyticsStartup() {
    (void)TrackingManager::Create();
    ZolvaGDPRUtils::onGDPRAgreeEvent.Subscribe(
        static_cast<const void*>(this), [](bool agreed) { AnalyticsServiceManager::Initialize(agreed); });
    if (ConsentRecord::HasStoredAgreement()) AnalyticsServiceManager::Initialize(true);
}

AnalyticsStartup::~AnalyticsStartup() {
    ZolvaGDPRUtils::onGDPRAgreeEvent.Unsubscribe(static_cast<const void*>(this));
}
