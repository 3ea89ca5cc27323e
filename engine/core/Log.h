#pragma once
// Leveled logging. Engine messages can be switched off as a group (the launcher does so in
// production); game messages always reach the sinks. Tests capture lines with ScopedLogCapture.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };
enum class LogSource { Engine, Game };

struct LogLine {
    LogLevel level = LogLevel::Info;
    LogSource source = LogSource::Game;
    std::string text;
};

namespace Log {

void Write(LogLevel level, LogSource source, std::string_view text);

// Engine logs off: only game messages reach the sinks.
void SetEngineLogEnabled(bool enabled);
[[nodiscard]] bool IsEngineLogEnabled();
// Engine messages below this level are dropped (game messages are not affected).
void SetEngineMinimumLevel(LogLevel level);
void SetMinimumLevel(LogLevel level);
// Mirror lines to stderr (on by default; tests that expect errors usually capture instead).
void SetConsoleEnabled(bool enabled);

template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, LogSource::Game, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, LogSource::Game, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, LogSource::Game, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, LogSource::Game, fmt::format(format, std::forward<Args>(args)...));
}

// The engine's own messages, silenced by SetEngineLogEnabled(false).
template <typename... Args>
void EngineInfo(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, LogSource::Engine, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void EngineWarning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, LogSource::Engine, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void EngineError(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, LogSource::Engine, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace Log

// Collects every line written while alive (and keeps them off the console).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    // A copy: other threads may be logging into the capture meanwhile.
    [[nodiscard]] std::vector<LogLine> Lines() const;
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    [[nodiscard]] bool ContainsAt(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    friend void Log::Write(LogLevel, LogSource, std::string_view);
    std::vector<LogLine> m_lines;
    ScopedLogCapture* m_previous = nullptr;
};

}  // namespace engine
