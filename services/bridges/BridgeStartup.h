#pragma once
// Starts the maker-SDK bridges in the order the game's start-up uses them: the core bridge (SDK
// start-up, cloud configuration), the native object, the consent bridge (whose dialog the ad rules
// open), the device bridge with its advertising-id request (held until the agreement is stored) and
// the login bridge.

#include "core/LocalNotificationBridge.h"

class BridgeStartup {
public:
    // Needs the current world: the bridges are components on its persistent objects.
    BridgeStartup();
    ~BridgeStartup();
    BridgeStartup(const BridgeStartup&) = delete;
    BridgeStartup& operator=(const BridgeStartup&) = delete;
};

// core's notification calls, through the core bridge.
class BridgeNotifications final : public LocalNotificationBridge {
public:
    void ScheduleLocalNotification(int notificationId, const std::string& title, const std::string& content,
                                   const std::string& attachmentFilePath, const std::string& showDate,
                                   std::int64_t intervalTime, const std::string& notifyInfo) override;
    void CancelledNotification(int notificationId) override;
};
