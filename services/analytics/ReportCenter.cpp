/*
 * Turns errors, exceptions and log lines into crash-service reports that share one title scheme.
 * Each reporting method first asks Title for the prefix and gives up when it is empty, so the
 * environment check sits in one place. The page part comes from CurrentPageSource at the moment of
 * the report.
 */
#include "services/analytics/ReportCenter.h"

#include "ui/UIPage.h"

#include "core/ServiceLookup.h"

#include "platform/crash/Crash.h"

#include <algorithm>

namespace {

// Membership in environmentList is the only switch: an environment taken off that list goes silent
// in every reporting method.
bool Reports(ServerEnvironment environment) {
    return std::find(ReportCenter::environmentList.begin(), ReportCenter::environmentList.end(),
                     environment) != ReportCenter::environmentList.end();
}

platform::CrashLogLevel CrashLevel(LogSeverity severity) {
    // The same levels in the same order.
    return static_cast<platform::CrashLogLevel>(static_cast<int>(severity));
}

}  // namespace

EUIPageType UiCurrentPage::GetCurrentPageType() const { return UIPage::GetCurrentPageType(); }

const CurrentPageSource& CurrentPageSource::Get() {
    return ServiceOrStandIn<CurrentPageSource, StandInCurrentPage>();
}

std::string_view ReportCenter::PageTypeName(EUIPageType page) {
    switch (page) {
        case EUIPageType::UIMainMenu:
            return "UIMainMenu";
        case EUIPageType::UIMyWork:
            return "UIMyWork";
        case EUIPageType::UIPaint:
            return "UIPaint";
        case EUIPageType::UITheme:
            return "UITheme";
        case EUIPageType::UIThemePage:
            return "UIThemePage";
        case EUIPageType::UIComplete:
            return "UIComplete";
        case EUIPageType::UIAchievement:
            return "UIAchievement";
        case EUIPageType::UISettings:
            return "UISettings";
        case EUIPageType::UINew:
            return "UINew";
    }
    // Reached only by a value outside the enumerators, which then reads as the main menu; with no
    // default case above, compilers can warn about a newly added page.
    return "UIMainMenu";
}

std::string ReportCenter::Title(LogSeverity logLevel, CustomLogType logType) {
    const ServerEnvironment environment = GameConfig::Environment;
    // Empty is an unambiguous refusal, since a built title holds at least its three dashes.
    if (!Reports(environment)) return {};
    std::string title(ServerEnvironmentName(environment));
    title += '-';
    title += LogSeverityName(logLevel);
    title += '-';
    title += CustomLogTypeName(logType);
    title += '-';
    title += PageTypeName(CurrentPageSource::Get().GetCurrentPageType());
    return title;
}

void ReportCenter::ReportToCrashService(std::string_view name, std::string_view message, LogSeverity logLevel,
                                        CustomLogType logType) {
    const std::string title = Title(logLevel, logType);
    if (title.empty()) return;
    platform::CrashReporter::Instance().ReportError(title + "-" + std::string(name), message,
                                                    platform::CrashReporter::CurrentStackTrace());
}

void ReportCenter::ReportException(const std::exception& e, LogSeverity logLevel, CustomLogType logType) {
    const std::string title = Title(logLevel, logType);
    if (title.empty()) return;
    platform::CrashReporter::Instance().ReportException(e, title);
}

void ReportCenter::ReportException(std::string_view what, LogSeverity logLevel, CustomLogType logType) {
    const std::string title = Title(logLevel, logType);
    if (title.empty()) return;
    // With no exception object to take a type from, a fixed type name is sent, and the trace is
    // captured at this point.
    platform::CrashReporter::Instance().ReportException("engine::Error", what, title,
                                                        platform::CrashReporter::CurrentStackTrace());
}

void ReportCenter::PrintLog(std::string_view log, LogSeverity logLevel, CustomLogType logType) {
    const std::string title = Title(logLevel, logType);
    if (title.empty()) return;
    // The severity is used twice: as the service's level and as text inside the title.
    platform::CrashReporter::Instance().Log(CrashLevel(logLevel), title + "-msg:" + std::string(log));
}
