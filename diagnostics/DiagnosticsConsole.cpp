/*
 * Write passes a line to the game's log and adds it to a short shared list, and the component's
 * Update puts that list on screen. A version number, raised at each change of the list, tells
 * Update when the text must be rebuilt.
 */
#include "diagnostics/DiagnosticsConsole.h"

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Ui.h"

#include <deque>
#include <mutex>

namespace {

// The mutex guards both the lines and the version.
struct Kept {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::uint64_t version = 0;
};

Kept& TheLines() {
    static Kept kept;
    return kept;
}

[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    Kept& kept = TheLines();
    const std::lock_guard lock(kept.mutex);
    kept.lines.clear();
    // Raised, not zeroed: a console still showing old lines must see a different number to redraw.
    ++kept.version;
});

std::string_view LevelMark(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Warning:
            return "! ";
        case engine::LogLevel::Error:
            return "!! ";
        default:
            return "";
    }
}

// Cut on a character boundary: UTF-8 continuation bytes never start the cut-off part.
std::string Shortened(const std::string& line) {
    if (line.size() <= DiagnosticsConsole::kShownCharacters) return line;
    // The limit counts bytes. If a three-byte character fills bytes 63 to 65, the cut moves back
    // from 64 to 63.
    std::size_t end = DiagnosticsConsole::kShownCharacters;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return line.substr(0, end) + "...";
}

}  // namespace

void DiagnosticsConsole::Write(engine::LogLevel level, std::string_view text) {
    engine::Log::Write(level, engine::LogSource::Game, text);
    Kept& kept = TheLines();
    const std::lock_guard lock(kept.mutex);
    kept.lines.push_back(std::string(LevelMark(level)) + std::string(text));
    while (kept.lines.size() > kKeptLines) kept.lines.pop_front();
    ++kept.version;
}

std::vector<std::string> DiagnosticsConsole::RecentLines() {
    Kept& kept = TheLines();
    const std::lock_guard lock(kept.mutex);
    return {kept.lines.begin(), kept.lines.end()};
}

std::string DiagnosticsConsole::ScreenText() {
    std::string text;
    for (const std::string& line : RecentLines()) {
        if (!text.empty()) text += '\n';
        text += Shortened(line);
    }
    return text;
}

void DiagnosticsConsole::Update() {
    std::uint64_t version = 0;
    {
        // The lock ends with this block because ScreenText takes the same non-recursive mutex
        // again through RecentLines.
        Kept& kept = TheLines();
        const std::lock_guard lock(kept.mutex);
        version = kept.version;
    }
    if (version == m_shownVersion) return;
    // The version is read before the text, so a line arriving in between costs one extra redraw
    // and is not missed.
    m_shownVersion = version;
    if (auto* text = GetObject()->GetComponent<engine::Text>()) text->SetText(ScreenText());
}
