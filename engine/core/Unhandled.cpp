#include "engine/core/Unhandled.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <exception>
#include <typeinfo>

namespace engine {
namespace {

UnhandledExceptionReporter& Reporter() {
    static UnhandledExceptionReporter reporter;
    return reporter;
}

// The crash reporter installs one; a fresh process only logs.
[[maybe_unused]] const bool kReporterReset =
    RegisterProcessReset(ResetStage::Values, [] { Reporter() = nullptr; });

std::string Demangled(const std::type_info* type) {
    return type ? DemangledTypeName(type->name()) : "unknown";
}

}  // namespace

void SetUnhandledExceptionReporter(UnhandledExceptionReporter reporter) { Reporter() = std::move(reporter); }

void ReportCurrentException(std::string where) {
    UnhandledException report;
    report.where = std::move(where);
    report.type = Demangled(abi::__cxa_current_exception_type());
    try {
        throw;
    } catch (const std::exception& error) {
        report.what = error.what();
    } catch (...) {
        report.what = "(not a std::exception)";
    }
    Log::Error("{} threw {}: {}", report.where, report.type, report.what);
    // A reporter that throws must not turn one fault into the end of the game.
    const UnhandledExceptionReporter reporter = Reporter();
    if (!reporter) return;
    try {
        reporter(report);
    } catch (...) {
        Log::Error("the unhandled-exception reporter threw; the report is lost");
    }
}

}  // namespace engine
