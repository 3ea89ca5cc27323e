#include "core/CoreServices.h"

#include "engine/core/Log.h"
#include "platform/sdk/Sdk.h"

#include <string>

namespace {

// Built on the first call and shared afterwards, so lists filled in on it stay visible to later
// callers.
StandInCoreServices& StandIn() {
    static StandInCoreServices standIn;
    return standIn;
}

// Null means that Get falls back to StandIn().
CoreServices* g_installed = nullptr;

}  // namespace

CoreServices& CoreServices::Get() { return g_installed ? *g_installed : StandIn(); }

// Ownership stays with the caller: the object must outlive its use here, or null must be installed
// before it is destroyed.
void CoreServices::Install(CoreServices* services) { g_installed = services; }

void StandInCoreServices::ShowNoneSpaceTip(int textId) {
    engine::Log::Warning("UINoneSpaceTip requested with text {} (no page framework yet)", textId);
}

void StandInCoreServices::ReportException(std::string_view message, LogSeverity severity,
                                          CustomLogType logType) {
    engine::Log::Error("report {}-{}: {}", LogSeverityName(severity), CustomLogTypeName(logType), message);
}

std::int64_t StandInCoreServices::FreeDiskSpace() {
    // The handle is loaded anew on each call; nothing is cached here.
    const platform::SdkClassHandle util =
        platform::SdkClassHandle::Load(platform::SdkClassNames::kBaseNativeUtil);
    return util.CallStaticAs<std::int64_t>("getFreeDiskSpace");
}

std::string StandInCoreServices::GetStringById(int textId) { return std::to_string(textId); }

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
    // Reached only by a value outside the enum, such as one cast from an integer.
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
    // Same fallback as above: a value outside the enum reads as "None".
    return "None";
}
