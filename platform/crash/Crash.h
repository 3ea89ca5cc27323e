#pragma once
// Stand-in for the crash-reporting service: reports, caught exceptions, log lines and fatal
// signals are appended as JSON lines to <logs>/crash.jsonl. Texts pass through as they are (no
// formatting of "{" or "}"), and no call ever fails towards its caller.

#include <exception>
#include <string>
#include <string_view>

namespace platform {

// The service's levels, in its order.
enum class CrashLogLevel { Log, LogDebug, LogInfo, LogWarning, LogAssert, LogError, LogException };
[[nodiscard]] std::string_view CrashLogLevelName(CrashLogLevel level);

class CrashReporter {
public:
    static CrashReporter& Instance();

    // With handleUncaught, fatal signals and uncaught exceptions are written to the report file
    // before the process ends.
    void Init(std::string_view appId, bool debug, bool handleUncaught);
    [[nodiscard]] bool IsInitialized() const;

    void ReportError(std::string_view title, std::string_view message, std::string_view stackTrace);
    void ReportException(const std::exception& error, std::string_view message);
    void ReportException(std::string_view typeName, std::string_view what, std::string_view message,
                         std::string_view stackTrace);
    void Log(CrashLogLevel level, std::string_view text);
    void SetUserId(std::string_view userId);

    // The calling thread's stack, one frame a line, from the C library's backtrace.
    [[nodiscard]] static std::string CurrentStackTrace();

    // Tests: puts back the previous signal handlers and forgets the set-up.
    void Reset();
};

// Exceptions that escape game code run by the engine (a task, a lifecycle call, a frame hook) are
// reported here as exceptions whose message says where they came from; the game goes on. Off
// again with engine::SetUnhandledExceptionReporter(nullptr).
void ReportEngineExceptions();

}  // namespace platform
