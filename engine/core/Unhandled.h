#pragma once
// Exceptions that escape game code run by the engine (a task, a component's lifecycle call, a
// frame hook) end that piece of work only: they are logged with where they came from and handed
// to the reporter the app installs (the crash-report service), and the frame loop goes on.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct UnhandledException {
    std::string where;  // "a task of Board on 'Canvas'", "Board.Update on 'Canvas'", ...
    std::string type;   // the exception's class, demangled
    std::string what;
};

using UnhandledExceptionReporter = std::function<void(const UnhandledException&)>;

// Main thread. An empty reporter only logs.
void SetUnhandledExceptionReporter(UnhandledExceptionReporter reporter);

// Inside a catch block: logs the exception being handled and reports it. Never throws.
void ReportCurrentException(std::string where);

}  // namespace engine
