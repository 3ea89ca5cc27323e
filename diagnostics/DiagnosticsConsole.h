#pragma once
// What the development panels log. They report through log lines only, so each line goes to the
// game's log and is kept among the last few, which the diagnostics scene's console (this component,
// on an object with a Text) shows on screen. Lines may come from any thread.

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DiagnosticsConsole final : public engine::Component {
public:
    static constexpr std::size_t kKeptLines = 14;
    // Longer lines are cut on screen (the log keeps them whole).
    static constexpr std::size_t kShownCharacters = 64;

    static void Write(engine::LogLevel level, std::string_view text);
    // Oldest first.
    [[nodiscard]] static std::vector<std::string> RecentLines();
    // The screen text of the kept lines.
    [[nodiscard]] static std::string ScreenText();

protected:
    void Update() override;

private:
    std::uint64_t m_shownVersion = 0;
};
