/*
 * Filters log lines and sends each one either to the innermost active capture or to stderr. Engine
 * lines pass their own switch and level before the lock is taken. The general level and the
 * console switch are checked only after the capture, so they do not affect what a capture records.
 * Settings are atomics, while g_mutex guards the capture stack, the captured lines and the output.
 */
#include "engine/core/Log.h"

#include "engine/core/ProcessState.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::atomic<bool> g_engineLogEnabled{true};
std::atomic<bool> g_consoleEnabled{true};
std::atomic<int> g_minimumLevel{static_cast<int>(LogLevel::Info)};
std::atomic<int> g_engineMinimumLevel{static_cast<int>(LogLevel::Debug)};
// The game's launcher quietens the engine; each test starts with it talking again.
[[maybe_unused]] const bool kEngineLevelReset = RegisterProcessReset(
    ResetStage::Values, [] { g_engineMinimumLevel = static_cast<int>(LogLevel::Debug); });
// Log lines may come from worker threads; the capture stack and stderr are guarded together.
std::mutex g_mutex;
// Top of the capture stack, linked through m_previous; null when no capture is active. Read and
// written only with g_mutex held.
ScopedLogCapture* g_capture = nullptr;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, LogSource source, std::string_view text) {
    // Engine lines dropped here do not reach a capture either.
    if (source == LogSource::Engine &&
        (!g_engineLogEnabled.load(std::memory_order_relaxed) ||
         static_cast<int>(level) < g_engineMinimumLevel.load(std::memory_order_relaxed)))
        return;
    std::lock_guard lock(g_mutex);
    // With the general level at Warning, a game Info line is still recorded here, though it would
    // not be printed. Outer captures do not see it.
    if (g_capture) {
        g_capture->m_lines.push_back(LogLine{level, source, std::string(text)});
        return;
    }
    if (static_cast<int>(level) < g_minimumLevel.load(std::memory_order_relaxed)) return;
    if (!g_consoleEnabled.load(std::memory_order_relaxed)) return;
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::SetEngineLogEnabled(bool enabled) { g_engineLogEnabled = enabled; }
bool Log::IsEngineLogEnabled() { return g_engineLogEnabled; }
void Log::SetEngineMinimumLevel(LogLevel level) { g_engineMinimumLevel = static_cast<int>(level); }
void Log::SetMinimumLevel(LogLevel level) { g_minimumLevel = static_cast<int>(level); }
void Log::SetConsoleEnabled(bool enabled) { g_consoleEnabled = enabled; }

ScopedLogCapture::ScopedLogCapture() {
    std::lock_guard lock(g_mutex);
    m_previous = g_capture;
    g_capture = this;
}

ScopedLogCapture::~ScopedLogCapture() {
    std::lock_guard lock(g_mutex);
    // Restores the capture that was active before, so nested captures must be destroyed in reverse
    // order of construction.
    g_capture = m_previous;
}

std::vector<LogLine> ScopedLogCapture::Lines() const {
    std::lock_guard lock(g_mutex);
    return m_lines;
}

void ScopedLogCapture::Clear() {
    std::lock_guard lock(g_mutex);
    m_lines.clear();
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(g_mutex);
    for (const LogLine& line : m_lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool ScopedLogCapture::ContainsAt(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(g_mutex);
    for (const LogLine& line : m_lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
