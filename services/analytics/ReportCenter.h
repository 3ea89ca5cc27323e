#pragma once
// The game's own error reports, caught exceptions and log lines to the crash-reporting service.
// Every title names the server environment, the severity, the log category and the kind of page
// on screen, joined by "-", so reports sort without being read. Any thread; never fails towards
// the caller.

#include "core/ExceptionReports.h"
#include "core/GameConfig.h"

#include "services/analytics/CurrentPageSource.h"

#include <array>
#include <exception>
#include <string>
#include <string_view>

class ReportCenter {
public:
    // Every environment reports.
    static constexpr std::array<ServerEnvironment, 3> environmentList{
        ServerEnvironment::Alpha, ServerEnvironment::Beta, ServerEnvironment::Production};

    // "{env}-{sev}-{cat}-{page}-{name}" with the report's name and stack trace.
    static void ReportToCrashService(std::string_view name, std::string_view message, LogSeverity logLevel,
                                     CustomLogType logType);
    // The exception, with "{env}-{sev}-{cat}-{page}" as its message.
    static void ReportException(const std::exception& e, LogSeverity logLevel, CustomLogType logType);
    // An error that is a value here (no exception object): its text stands for the exception's.
    static void ReportException(std::string_view what, LogSeverity logLevel, CustomLogType logType);
    // A log line "{env}-{sev}-{cat}-{page}-msg:{log}" at that level; the text is never a format.
    static void PrintLog(std::string_view log, LogSeverity logLevel, CustomLogType logType);

    // The four-part title of now, or empty when the environment does not report.
    [[nodiscard]] static std::string Title(LogSeverity logLevel, CustomLogType logType);
    [[nodiscard]] static std::string_view PageTypeName(EUIPageType page);
};

// core's exception reports go through the report centre.
class ReportCenterExceptions final : public ExceptionReports {
public:
    void ReportException(std::string_view message, LogSeverity severity, CustomLogType logType) override {
        ReportCenter::ReportException(message, severity, logType);
    }
};
