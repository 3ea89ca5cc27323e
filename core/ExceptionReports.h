#pragma once
// Crash reports raised by game code: ReportCenter.ReportException, which never fails towards the
// caller. services' ReportCenter answers for it once its module runs; the stand-in serves core alone.

#include <string_view>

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

[[nodiscard]] std::string_view LogSeverityName(LogSeverity severity);
[[nodiscard]] std::string_view CustomLogTypeName(CustomLogType logType);

// answered by services/: ExceptionReports
class ExceptionReports {
public:
    virtual ~ExceptionReports() = default;
    virtual void ReportException(std::string_view message, LogSeverity severity, CustomLogType logType) = 0;

    // The running report centre's, or the stand-in.
    [[nodiscard]] static ExceptionReports& Get();
};

// Logs the report: core does not link the crash service.
class StandInExceptionReports final : public ExceptionReports {
public:
    void ReportException(std::string_view message, LogSeverity severity, CustomLogType logType) override;
};
