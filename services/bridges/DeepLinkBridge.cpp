/*
 * Answers the deep link's questions from the consent record, the device bridge and the tracking
 * manager, and passes the advertising id to the mail center while this object lives.
 */
#include "services/bridges/DeepLinkBridge.h"

#include "services/analytics/TrackingManager.h"
#include "services/bridges/ConsentRecord.h"
#include "services/bridges/ZolvaNativeUtil.h"

#include "data/mail/MailCenter.h"

#include "core/GameConfig.h"

DeepLinkBridge::DeepLinkBridge() {
    // The handler captures nothing; this serves just as the key that the destructor unsubscribes
    // with.
    ZolvaNativeUtil::getGAIDEvent.Subscribe(static_cast<const void*>(this), [](const std::string& gaid) {
        MailCenter::Instance().getGAIDEvent(gaid);
    });
}

DeepLinkBridge::~DeepLinkBridge() {
    ZolvaNativeUtil::getGAIDEvent.Unsubscribe(static_cast<const void*>(this));
}

bool DeepLinkBridge::HasAgreement() const { return ConsentRecord::HasStoredAgreement(); }

std::string DeepLinkBridge::AppVersionName() const {
    const ZolvaNativeUtil* device = ZolvaNativeUtil::Instance();
    // Without a device bridge the version comes from the game's own configuration; AndroidVersion
    // has no such substitute and returns an empty string.
    return device ? device->GetAppVersionName() : GameConfig::AppVersion();
}

std::string DeepLinkBridge::AndroidVersion() const {
    const ZolvaNativeUtil* device = ZolvaNativeUtil::Instance();
    return device ? device->getAndroidVersion() : std::string();
}

void DeepLinkBridge::ReportDeepLinkStart() {
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportFirstStart(static_cast<int>(BI_FISRT_START::FirstDeepk), "0");
}
