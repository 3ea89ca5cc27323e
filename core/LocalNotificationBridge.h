#pragma once
// Scheduling and cancelling local notifications, as the maker-SDK core bridge (ZolvaUtils in
// services/) offers it. core sits below services, so it asks through this interface; services'
// module provides the bridge.

#include <cstdint>
#include <string>

// answered by services/: LocalNotificationBridge
class LocalNotificationBridge {
public:
    virtual ~LocalNotificationBridge() = default;
    // showDate: "yyyy-MM-dd/HH:mm:ss" in local time; intervalTime in milliseconds, 0 for once.
    virtual void ScheduleLocalNotification(int notificationId, const std::string& title,
                                           const std::string& content, const std::string& attachmentFilePath,
                                           const std::string& showDate, std::int64_t intervalTime,
                                           const std::string& notifyInfo) = 0;
    virtual void CancelledNotification(int notificationId) = 0;

    // The running bridge, or the stand-in.
    [[nodiscard]] static LocalNotificationBridge& Get();
};

// Without the bridge nothing reaches the device: the request is logged and dropped.
class StandInLocalNotifications final : public LocalNotificationBridge {
public:
    void ScheduleLocalNotification(int notificationId, const std::string& title, const std::string& content,
                                   const std::string& attachmentFilePath, const std::string& showDate,
                                   std::int64_t intervalTime, const std::string& notifyInfo) override;
    void CancelledNotification(int notificationId) override;
};
