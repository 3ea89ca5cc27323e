#pragma once
// What the file, download and notification helpers need of subsystems that are not built yet: the
// no-space page, the crash report centre, the device's free disk space, the text table, the
// notification table and the painted-pictures list. The owners answer through CoreServices once
// they exist; until then the built-in stand-in below answers with the least each caller needs.

#include "core/ConfigRecords.h"

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Severities and categories of crash reports.
enum class LogSeverity {
    Log = 0,
    LogDebug = 1,
    LogInfo = 2,
    LogWarning = 3,
    LogAssert = 4,
    LogError = 5,
    LogException = 6
};
enum class CustomLogType {
    None = 0,
    Paint = 1,
    Theme = 2,
    Activity = 3,
    Achievement = 4,
    OfflineAccount = 5,
    Store = 6,
    Ad = 7,
    Login = 8,
    SaveData = 9,
    Download = 10
};

class CoreServices {
public:
    virtual ~CoreServices() = default;

    // UIPage.ShowPage<UINoneSpaceTip>(textId).
    virtual void ShowNoneSpaceTip(int textId) = 0;
    // ReportCenter.ReportException: never fails towards the caller.
    virtual void ReportException(std::string_view message, LogSeverity severity, CustomLogType logType) = 0;
    // PerformanceManager.FreeDiskSpace, in bytes.
    [[nodiscard]] virtual std::int64_t FreeDiskSpace() = 0;
    // LocalLanguageManager.GetStringById.
    [[nodiscard]] virtual std::string GetStringById(int textId) = 0;
    // GameDataManager.PushConfig, in table order.
    [[nodiscard]] virtual std::vector<PushInfoVo> PushConfig() = 0;
    // OfflineAccountManager.paintedIdsList, most recent first.
    [[nodiscard]] virtual std::vector<std::string> PaintedIds() = 0;

    // The installed services, or the built-in stand-in.
    static CoreServices& Get();
    // Borrowed; null goes back to the stand-in.
    static void Install(CoreServices* services);
};

// FIXME: stands in for the page framework, the report centre, the performance manager, the text
// table, the data hub and the offline account until they exist.
class StandInCoreServices final : public CoreServices {
public:
    // Logs the request: there is no page to show yet.
    void ShowNoneSpaceTip(int textId) override;
    // Logs the report: core does not link the crash service yet.
    void ReportException(std::string_view message, LogSeverity severity, CustomLogType logType) override;
    // Asks the maker-SDK stand-in each time (the performance manager will keep the first answer).
    [[nodiscard]] std::int64_t FreeDiskSpace() override;
    // The id in decimal: no text table is loaded yet.
    [[nodiscard]] std::string GetStringById(int textId) override;
    [[nodiscard]] std::vector<PushInfoVo> PushConfig() override { return pushConfig; }
    [[nodiscard]] std::vector<std::string> PaintedIds() override { return paintedIds; }

    std::vector<PushInfoVo> pushConfig;
    std::vector<std::string> paintedIds;
};

[[nodiscard]] std::string_view LogSeverityName(LogSeverity severity);
[[nodiscard]] std::string_view CustomLogTypeName(CustomLogType logType);
