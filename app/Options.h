#pragma once
// Command-line options of the game executable.

#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    bool virtualClock = false;
    bool trace = false;
    bool help = false;
    bool listSettings = false;
    std::int64_t frames = 0;  // 0: until quit (a headless run without a script stops after 90)
    std::string dataDir;
    std::string settingsFile;
    std::string scriptFile;
    std::string outputDir = ".";
    std::string scene;  // a development scene of assets/Scenes started in place of the game
    // The vector painting page alone with this built-in vector picture, in place of the game.
    std::optional<std::string> vectorStarter;
    std::vector<std::string> overrides;  // "key=value"
    struct Screenshot {
        std::int64_t frame = 0;  // frames count from 1
        std::string file;
    };
    std::vector<Screenshot> screenshots;
};

[[nodiscard]] engine::Result<AppOptions> ParseOptions(const std::vector<std::string>& arguments);
[[nodiscard]] std::string UsageText();
