#include "services/analytics/ReportCenter.h"

#include "ui/UIPage.h"

#include "core/ServiceLookup.h"

#include "platform/crash/Crash.h"

#include <algorithm>

namespace {

bool Reports(ServerEnvironment environment) {
    return std::find(ReportCenter::environmentList.begin(), ReportCenter::environmentList.end(),
                     environment) != ReportCenter::environmentList.end();
}

platform::CrashLogLevel CrashLevel(LogSeverity severity) {
    // The same levels in the same order.
    return static_cast<platform::CrashLogLevel>(static_cast<int>(severity));
}

}  // namespace

ReportPageType UiCurrentPage::GetCurrentPageType() const {
    return static_cast<ReportPageType>(UIPage::GetCurrentPageType());
}

const CurrentPageSource& CurrentPageSource::Get() {
    return ServiceOrStandIn<CurrentPageSource, StandInCurrentPage>();
}

std::string_view ReportCenter::EnvironmentName(ServerEnvironment environment) {
    switch (environment) {
        case ServerEnvironment::Alpha:
            return "Alpha";
        case ServerEnvironment::Beta:
            return "Beta";
        case ServerEnvironment::Production:
            return "Production";
    }
    return "Production";
}

std::string_view ReportCenter::PageTypeName(ReportPageType page) {
    switch (page) {
        case ReportPageType::UIMainMenu:
            return "UIMainMenu";
        case ReportPageType::UIMyWork:
            return "UIMyWork";
        case ReportPageType::UIPaint:
            return "UIPaint";
        case ReportPageType::UITheme:
            return "UITheme";
        case ReportPageType::UIThemePage:
            return "UIThemePage";
        case ReportPageType::UIComplete:
            return "UIComplete";
        case ReportPageType::UIAchievement:
            return "UIAchievement";
        case ReportPageType::UISettings:
            return "UISettings";
        case ReportPageType::UINew:
            return "UINew";
    }
    return "UIMainMenu";
}

std::string ReportCenter::Title(LogSeverity logLevel, CustomLogType logType) {
    const ServerEnvironment environment = GameConfig::Environment;
    if (!Reports(environment)) return {};
    std::string title(EnvironmentName(environment));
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
    platform::CrashReporter::Instance().ReportException("engine::Error", what, title,
                                                        platform::CrashReporter::CurrentStackTrace());
}

void ReportCenter::PrintLog(std::string_view log, LogSeverity logLevel, CustomLogType logType) {
    const std::string title = Title(logLevel, logType);
    if (title.empty()) return;
    platform::CrashReporter::Instance().Log(CrashLevel(logLevel), title + "-msg:" + std::string(log));
}
