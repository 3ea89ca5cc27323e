#include "app/App.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Line-buffered, so the game's messages and the engine's log lines come out in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    engine::Result<AppOptions> options = ParseOptions(arguments);
    if (!options) {
        std::fprintf(stderr, "game: %s\n%s", options.GetError().Message().c_str(), UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", UsageText().c_str());
        return 0;
    }
    engine::Settings& settings = engine::Settings::Instance();
    if (!options->settingsFile.empty()) {
        if (engine::Status loaded = settings.LoadFile(options->settingsFile); !loaded) {
            std::fprintf(stderr, "game: %s\n", loaded.GetError().Message().c_str());
            return 2;
        }
    }
    for (const std::string& assignment : options->overrides) (void)settings.ApplyOverride(assignment);
    // Shipped defaults go under whatever the user set.
    const auto shipped = engine::Folders::Assets() / "config" / "platform.json";
    if (engine::Status loaded = settings.LoadFile(shipped, engine::Settings::Merge::KeepExisting); !loaded)
        std::fprintf(stderr, "game: %s\n", loaded.GetError().Message().c_str());
    App app(*options);
    return app.Run();
}
