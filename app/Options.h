#pragma once
// Command-line options of the game executable.

#include "engine/core/Module.h"
#include "engine/core/Result.h"

#include <cstdint>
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
    // A folder's starter given on the command line, in place of the game, and its value (may be empty).
    const engine::Starter* starter = nullptr;
    std::string starterValue;
    std::vector<std::string> overrides;  // "key=value"
    struct Screenshot {
        std::int64_t frame = 0;  // frames count from 1
        std::string file;
    };
    std::vector<Screenshot> screenshots;
};

using Starters = std::span<const engine::Starter* const>;

// The folders' starters (engine::ModuleStarters) are options too.
[[nodiscard]] engine::Result<AppOptions> ParseOptions(const std::vector<std::string>& arguments,
                                                      Starters starters = {});
[[nodiscard]] std::string UsageText(Starters starters = {});
