/*
 * Writes crash and error reports as JSON lines to crash.jsonl along two separate paths. Ordinary
 * reports are built as JSON inside Guarded and pass through Record, which uses the file path Init
 * stored under g_mutex. Fatal signals cannot allocate or lock, so Init prepares a descriptor, a
 * text prefix and a separate stack in advance, and OnFatalSignal formats into a fixed buffer and
 * writes it with one call. Init must run before worker threads report, because until then Record
 * finds the folder through a setting that belongs to the main thread. Reset puts the previous
 * handlers back.
 */
#include "platform/crash/Crash.h"

#include "engine/core/Unhandled.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/common/Common.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace platform {

namespace {

const JsonLinesRecorder& Recorder() {
    static const JsonLinesRecorder recorder("crash.jsonl");
    return recorder;
}

// Reporting never fails towards the caller, whatever goes wrong inside.
template <typename Work>
void Guarded(Work work) {
    // The catch-all also covers failures while the report's own strings and JSON are built, since
    // callers do that inside the work they pass.
    try {
        work();
    } catch (...) {
        engine::Log::EngineWarning("crash reporter: a report was lost");
    }
}

// Guards the four values below. It is not recursive, so code holding it must not call Record or
// IsInitialized.
std::mutex g_mutex;
bool g_initialized = false;
std::string g_appId;
std::string g_userIdMask;
std::filesystem::path g_log;  // taken at Init: reports come from worker threads too

void Record(nlohmann::json line) {
    std::filesystem::path path;
    {
        // Only the copy happens under the lock; file writing comes after it is released, so a slow
        // disk does not hold up other users of the state.
        std::lock_guard lock(g_mutex);
        path = g_log;
    }
    if (path.empty())
        Recorder().Record(std::move(line));
    else
        JsonLinesRecorder::RecordTo(path, std::move(line));
}

// ---- Fatal signals: everything below runs inside a signal handler and may only use
// async-signal-safe calls on memory prepared at Init. ----

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
int g_fd = -1;
// The start of the fatal line up to "time":, escaped and joined in advance because the handler
// cannot build JSON.
char g_prefix[512];
std::size_t g_prefixLength = 0;
// Indexed by signal number, hence NSIG entries although only those in kFatalSignals are filled.
struct sigaction g_previous[NSIG];
bool g_handlerInstalled = false;
std::terminate_handler g_previousTerminate = nullptr;
std::unique_ptr<char[]> g_alternateStack;

// A fixed text buffer that never allocates; text beyond 4096 bytes is dropped. A fatal line fits:
// at most 512 bytes of prefix, plus 48 frames of up to 21 bytes each (quotes, comma, 0x and 16
// digits), about 1008, plus the short fixed parts.
struct Line {
    char text[4096];
    std::size_t length = 0;
    void Append(const char* part, std::size_t size) {
        for (std::size_t i = 0; i < size && length < sizeof(text); ++i) text[length++] = part[i];
    }
    void Append(const char* part) { Append(part, std::strlen(part)); }
    // Digits come out lowest first and are then appended backwards: 305 is stored as 5, 0, 3. The
    // do-while makes zero print as one digit.
    void AppendDecimal(long long value) {
        char digits[24];
        std::size_t count = 0;
        const bool negative = value < 0;
        // Negating in unsigned arithmetic keeps the smallest long long valid, whose positive value
        // does not fit the signed type.
        unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : value;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) Append("-");
        while (count > 0) Append(&digits[--count], 1);
    }
    // Each byte needs two hex digits, so the array holds any address. 0x1f is stored as f, 1 and
    // appended as 0x1f, without leading zeros.
    void AppendHex(std::uintptr_t value) {
        char digits[2 * sizeof(value)];
        std::size_t count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value != 0);
        Append("0x");
        while (count > 0) Append(&digits[--count], 1);
    }
};

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

void OnFatalSignal(int signal) {
    static Line line;  // not on the (possibly exhausted) stack
    line.length = 0;
    line.Append(g_prefix, g_prefixLength);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Wall time in milliseconds: 5 s and 250000000 ns give 5250.
    line.AppendDecimal(static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
    line.Append(",\"signal\":");
    line.AppendDecimal(signal);
    line.Append(",\"name\":\"");
    line.Append(SignalName(signal));
    line.Append("\",\"frames\":[");
    // backtrace's one unsafe step, loading the unwinder, was done at Init.
    void* frames[48];
    const int count = ::backtrace(frames, 48);
    for (int i = 0; i < count; ++i) {
        if (i > 0) line.Append(",");
        line.Append("\"");
        line.AppendHex(reinterpret_cast<std::uintptr_t>(frames[i]));
        line.Append("\"");
    }
    line.Append("]}\n");
    if (g_fd >= 0) {
        // One write on a descriptor opened with O_APPEND puts the line at the end of the file,
        // after what the recorder has added.
        const ssize_t written = ::write(g_fd, line.text, line.length);
        (void)written;
    }
    // Hand the signal on to whoever had it before (the default action ends the process).
    ::sigaction(signal, &g_previous[signal], nullptr);
    ::raise(signal);
}

void OnTerminate() {
    std::string type = "unknown";
    std::string what;
    // Empty when terminate was called without an active exception; type then stays "unknown" and
    // what empty. An exception not derived from std::exception ends the same way.
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            type = typeid(error).name();
            what = error.what();
        } catch (...) {
        }
    }
    Guarded([&] {
        Record({{"kind", "uncaught"},
                {"type", type},
                {"what", what},
                {"stack", CrashReporter::CurrentStackTrace()}});
    });
    if (g_previousTerminate) g_previousTerminate();
    // Reached when there was no earlier terminate handler or it returned. While the signal
    // handlers are installed, the abort raises SIGABRT, so a "fatal" line follows the "uncaught"
    // one.
    std::abort();
}

std::string JsonEscaped(std::string_view text) {
    // Invalid UTF-8 is replaced instead of making dump throw. The outer quotes are cut off
    // afterwards, so a"b becomes a\"b, ready to sit inside the prefix's own quotes.
    const std::string quoted =
        nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2);
}

// Called by Init with g_mutex held, after g_appId is set. Descriptor, prefix and stack are
// prepared before the first sigaction, so a signal arriving right after it finds them complete.
void InstallHandlers() {
    const std::string path = (LogFolder() / "crash.jsonl").string();
    std::error_code error;
    std::filesystem::create_directories(LogFolder(), error);
    // On failure g_fd is -1; the handler then skips the write but still passes the signal on.
    g_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const std::string prefix =
        "{\"kind\":\"fatal\",\"appId\":\"" + JsonEscaped(g_appId).substr(0, 256) + "\",\"time\":";
    g_prefixLength = std::min(prefix.size(), sizeof(g_prefix));
    std::memcpy(g_prefix, prefix.data(), g_prefixLength);

    void* warmUp[4];
    (void)::backtrace(warmUp, 4);

    // A stack overflow leaves no stack for the handler: give it its own.
    const std::size_t stackSize = std::max<std::size_t>(SIGSTKSZ, 64 * 1024);
    g_alternateStack = std::make_unique<char[]>(stackSize);
    stack_t stack{};
    stack.ss_sp = g_alternateStack.get();
    stack.ss_size = stackSize;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    // Without SA_ONSTACK the handler would run on the overflowed stack. SA_NODEFER is absent, so
    // the signal raised at the handler's end stays pending until it returns and then meets the
    // restored action.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) ::sigaction(signal, &action, &g_previous[signal]);
    g_previousTerminate = std::set_terminate(OnTerminate);
    g_handlerInstalled = true;
}

// Turns St13runtime_error into std::runtime_error; a name that cannot be demangled comes back
// unchanged. The result is allocated with malloc, hence std::free.
std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace

std::string_view CrashLogLevelName(CrashLogLevel level) {
    switch (level) {
        case CrashLogLevel::Log:
            return "Log";
        case CrashLogLevel::LogDebug:
            return "LogDebug";
        case CrashLogLevel::LogInfo:
            return "LogInfo";
        case CrashLogLevel::LogWarning:
            return "LogWarning";
        case CrashLogLevel::LogAssert:
            return "LogAssert";
        case CrashLogLevel::LogError:
            return "LogError";
        case CrashLogLevel::LogException:
            return "LogException";
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "Log";
}

CrashReporter& CrashReporter::Instance() {
    static CrashReporter instance;
    return instance;
}

void CrashReporter::Init(std::string_view appId, bool debug, bool handleUncaught) {
    Guarded([&] {
        const auto log = Recorder().Path();
        std::lock_guard lock(g_mutex);
        g_appId = appId;
        g_initialized = true;
        g_log = log;
        // Calls RecordTo directly, because Record would lock g_mutex a second time and deadlock.
        JsonLinesRecorder::RecordTo(
            log, {{"kind", "init"}, {"appId", appId}, {"debug", debug}, {"handleUncaught", handleUncaught}});
        // Handlers are installed once until Reset. Installing again would save OnFatalSignal as
        // its own predecessor, and the signal would never reach the earlier action.
        if (handleUncaught && !g_handlerInstalled) InstallHandlers();
    });
}

bool CrashReporter::IsInitialized() const {
    std::lock_guard lock(g_mutex);
    return g_initialized;
}

void CrashReporter::ReportError(std::string_view title, std::string_view message,
                                std::string_view stackTrace) {
    Guarded([&] {
        Record({{"kind", "error"},
                {"title", title},
                {"message", message},
                {"stack", stackTrace},
                {"initialized", IsInitialized()}});
    });
}

void CrashReporter::ReportException(const std::exception& error, std::string_view message) {
    Guarded([&] {
        // typeid on the reference gives the thrown object's dynamic type, not std::exception. The
        // outer Guarded covers demangling and the stack trace, which run before the other
        // overload's own Guarded.
        ReportException(Demangled(typeid(error).name()), error.what(), message, CurrentStackTrace());
    });
}

void CrashReporter::ReportException(std::string_view typeName, std::string_view what,
                                    std::string_view message, std::string_view stackTrace) {
    Guarded([&] {
        Record({{"kind", "exception"},
                {"type", typeName},
                {"what", what},
                {"message", message},
                {"stack", stackTrace},
                {"initialized", IsInitialized()}});
    });
}

void CrashReporter::Log(CrashLogLevel level, std::string_view text) {
    Guarded([&] { Record({{"kind", "log"}, {"level", CrashLogLevelName(level)}, {"text", text}}); });
}

void CrashReporter::SetUserId(std::string_view userId) {
    Guarded([&] {
        // Masked before anything is stored or written, so the plain id reaches neither the state
        // nor the file.
        const std::string masked = MaskId(userId);
        {
            std::lock_guard lock(g_mutex);
            g_userIdMask = masked;
        }
        Record({{"kind", "user"}, {"userId", masked}});
    });
}

std::string CrashReporter::CurrentStackTrace() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    // backtrace_symbols returns one malloc block for all strings, so a single free releases it. If
    // it returns null, the loop prints bare addresses.
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), std::free);
    std::string text;
    for (int i = 1; i < count; ++i) {  // the first frame is this function
        if (!text.empty()) text += '\n';
        text += symbols ? symbols.get()[i] : fmt::format("{}", frames[i]);
    }
    return text;
}

void ReportEngineExceptions() {
    engine::SetUnhandledExceptionReporter([](const engine::UnhandledException& error) {
        // The stack is the one at the moment of reporting, not of the throw; error.where, recorded
        // as the message, carries the place.
        CrashReporter::Instance().ReportException(error.type, error.what, error.where,
                                                  CrashReporter::CurrentStackTrace());
    });
}

void CrashReporter::Reset() {
    std::lock_guard lock(g_mutex);
    if (g_handlerInstalled) {
        // Handlers go back before the descriptor is closed, so a signal arriving later no longer
        // enters OnFatalSignal.
        for (int signal : kFatalSignals) ::sigaction(signal, &g_previous[signal], nullptr);
        std::set_terminate(g_previousTerminate);
        g_handlerInstalled = false;
    }
    if (g_fd >= 0) ::close(g_fd);
    g_fd = -1;
    g_initialized = false;
    g_appId.clear();
    g_userIdMask.clear();
    // With an empty path, Record goes back to looking up the log folder for each line until the
    // next Init.
    g_log.clear();
}

namespace {
// Tests start with no handler installed and no report file open.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { CrashReporter::Instance().Reset(); });
}  // namespace

}  // namespace platform
