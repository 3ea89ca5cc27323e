/*
 * Brings the SDK bridges up in a fixed order, settles the privacy consent on the way, and forwards
 * local notifications to the core bridge. The constructor subscribes to the consent event before a
 * dialog can open, so a new answer and an agreement stored earlier both end in OnConsentAnswer.
 * The notification calls don't depend on that start-up: they fetch the core bridge themselves and
 * log an error when there is none.
 */
#include "services/bridges/BridgeStartup.h"

#include "services/analytics/NativeStubs.h"
#include "services/bridges/ConsentRecord.h"
#include "services/bridges/ZolvaGDPRUtils.h"
#include "services/bridges/ZolvaLoginUtils.h"
#include "services/bridges/ZolvaNativeUtil.h"
#include "services/bridges/ZolvaUtils.h"

#include "ui/Launcher.h"

#include "core/Login.h"

#include "engine/core/Log.h"

BridgeStartup::BridgeStartup() {
    ZolvaUtils::Initialize();
    GameNativeUtils::Initialize();

    ZolvaGDPRUtils::Initialize();
    // The object's address is the subscription key; the destructor passes the same one, because
    // the handler captures this and must not outlive it.
    ZolvaGDPRUtils::onGDPRAgreeEvent.Subscribe(static_cast<const void*>(this),
                                               [this](bool agreed) { OnConsentAnswer(agreed); });
    if (!ConsentRecord::HasStoredAgreement()) {
        if (ZolvaGDPRUtils* consent = ZolvaGDPRUtils::Instance())
            consent->showGDPRDialog(ZolvaGDPRUtils::kObjectName);
    } else {
        // With the agreement already stored, nothing is written again and AgreementStored is not
        // raised; this run still gets its login flag and crash reporter.
        OnConsentAnswer(true);
    }

    if (ZolvaNativeUtil* device = ZolvaNativeUtil::Instance()) device->GetAndroidGAID();
    ZolvaLoginUtils::Initialize("");
}

BridgeStartup::~BridgeStartup() {
    ZolvaGDPRUtils::onGDPRAgreeEvent.Unsubscribe(static_cast<const void*>(this));
}

void BridgeStartup::OnConsentAnswer(bool agreed) {
    // A refusal is not stored: the question comes again at the next start.
    if (agreed && !ConsentRecord::HasStoredAgreement()) ConsentRecord::StoreAgreement();
    Login::SetIsAgreeGDPR(true);
    // Crash reports leave the device only with the player's agreement.
    if (agreed) Launcher::InitCrashReporter();
}

namespace {
// Makes the core bridge on first need. The result can still be null after Initialize, so both
// callers test it.
ZolvaUtils* CoreBridge() {
    if (!ZolvaUtils::Instance()) ZolvaUtils::Initialize();
    return ZolvaUtils::Instance();
}
}  // namespace

void BridgeNotifications::ScheduleLocalNotification(int notificationId, const std::string& title,
                                                    const std::string& content,
                                                    const std::string& attachmentFilePath,
                                                    const std::string& showDate, std::int64_t intervalTime,
                                                    const std::string& notifyInfo) {
    ZolvaUtils* bridge = CoreBridge();
    if (!bridge) {
        engine::Log::Error("notification {} not scheduled: no core bridge", notificationId);
        return;
    }
    bridge->scheduleLocalNotification(notificationId, title, content, attachmentFilePath, showDate,
                                      intervalTime, notifyInfo);
}

void BridgeNotifications::CancelledNotification(int notificationId) {
    ZolvaUtils* bridge = CoreBridge();
    if (!bridge) {
        engine::Log::Error("notification {} not cancelled: no core bridge", notificationId);
        return;
    }
    bridge->cancelledNotification(notificationId);
}
