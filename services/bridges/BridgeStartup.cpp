#include "services/bridges/BridgeStartup.h"

#include "services/analytics/NativeStubs.h"
#include "services/bridges/ZolvaGDPRUtils.h"
#include "services/bridges/ZolvaLoginUtils.h"
#include "services/bridges/ZolvaNativeUtil.h"
#include "services/bridges/ZolvaUtils.h"

#include "engine/core/Log.h"

BridgeStartup::BridgeStartup() {
    ZolvaUtils::Initialize();
    GameNativeUtils::Initialize();

    // The ad rules ask the consent question and store the answer (AdManager).
    ZolvaGDPRUtils::Initialize();

    if (ZolvaNativeUtil* device = ZolvaNativeUtil::Instance()) device->GetAndroidGAID();
    ZolvaLoginUtils::Initialize("");
}

BridgeStartup::~BridgeStartup() = default;

namespace {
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
