// The stand-ins for the services core asks of owners that are not built yet, and the lookups
// that prefer the running owner's service.

#include "core/ExceptionReports.h"
#include "core/FreeDiskSpaceSource.h"
#include "core/LocalNotificationBridge.h"
#include "core/NoneSpaceTipPage.h"
#include "core/PaintedIdsSource.h"
#include "core/PerformanceManager.h"
#include "core/PushConfigSource.h"
#include "core/ServiceLookup.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "platform/sdk/Sdk.h"

NoneSpaceTipPage& NoneSpaceTipPage::Get() {
    return ServiceOrStandIn<NoneSpaceTipPage, StandInNoneSpaceTipPage>();
}
ExceptionReports& ExceptionReports::Get() {
    return ServiceOrStandIn<ExceptionReports, StandInExceptionReports>();
}
FreeDiskSpaceSource& FreeDiskSpaceSource::Get() {
    return ServiceOrStandIn<FreeDiskSpaceSource, SdkFreeDiskSpace>();
}
LocalNotificationBridge& LocalNotificationBridge::Get() {
    return ServiceOrStandIn<LocalNotificationBridge, StandInLocalNotifications>();
}
TextTable& TextTable::Get() { return ServiceOrStandIn<TextTable, StandInTextTable>(); }
PushConfigSource& PushConfigSource::Get() { return ServiceOrStandIn<PushConfigSource, InMemoryPushConfig>(); }
PaintedIdsSource& PaintedIdsSource::Get() { return ServiceOrStandIn<PaintedIdsSource, InMemoryPaintedIds>(); }

void StandInNoneSpaceTipPage::ShowNoneSpaceTip(int textId) {
    engine::Log::Warning("UINoneSpaceTip requested with text {} (no page framework running)", textId);
}

void StandInExceptionReports::ReportException(std::string_view message, LogSeverity severity,
                                              CustomLogType logType) {
    engine::Log::Error("report {}-{}: {}", LogSeverityName(severity), CustomLogTypeName(logType), message);
}

void StandInLocalNotifications::ScheduleLocalNotification(int notificationId, const std::string&,
                                                          const std::string&, const std::string&,
                                                          const std::string&, std::int64_t,
                                                          const std::string&) {
    engine::Log::Warning("notification {} not scheduled: no notification bridge", notificationId);
}

void StandInLocalNotifications::CancelledNotification(int notificationId) {
    engine::Log::Warning("notification {} not cancelled: no notification bridge", notificationId);
}

std::int64_t SdkFreeDiskSpace::FreeDiskSpace() { return DeviceFiguresSource::Get().FreeDiskSpace(); }

std::string_view LogSeverityName(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Log:
            return "Log";
        case LogSeverity::LogDebug:
            return "LogDebug";
        case LogSeverity::LogInfo:
            return "LogInfo";
        case LogSeverity::LogWarning:
            return "LogWarning";
        case LogSeverity::LogAssert:
            return "LogAssert";
        case LogSeverity::LogError:
            return "LogError";
        case LogSeverity::LogException:
            return "LogException";
    }
    return "Log";
}

std::string_view CustomLogTypeName(CustomLogType logType) {
    switch (logType) {
        case CustomLogType::None:
            return "None";
        case CustomLogType::Paint:
            return "Paint";
        case CustomLogType::Theme:
            return "Theme";
        case CustomLogType::Activity:
            return "Activity";
        case CustomLogType::Achievement:
            return "Achievement";
        case CustomLogType::OfflineAccount:
            return "OfflineAccount";
        case CustomLogType::Store:
            return "Store";
        case CustomLogType::Ad:
            return "Ad";
        case CustomLogType::Login:
            return "Login";
        case CustomLogType::SaveData:
            return "SaveData";
        case CustomLogType::Download:
            return "Download";
    }
    return "None";
}
