#include "app/App.h"
#include "app/GameModules.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Setting.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Bad options and settings end the game before it starts, with the same code.
constexpr int kBadInput = 2;

int Refuse(const std::string& message) {
    std::fprintf(stderr, "game: %s\n", message.c_str());
    return kBadInput;
}

// The user's file, then "--set", then the shipped defaults under both; every value is checked on the way in.
engine::Status LoadSettings(const AppOptions& options) {
    engine::Settings& settings = engine::Settings::Instance();
    if (engine::Status checked = engine::SettingRegistry::Instance().CheckDeclarations(); !checked)
        return checked;
    if (!options.settingsFile.empty()) {
        if (engine::Status loaded = settings.LoadFile(options.settingsFile); !loaded) return loaded;
    }
    for (const std::string& assignment : options.overrides) {
        if (engine::Status applied = settings.ApplyOverride(assignment); !applied)
            return engine::Error("--set " + assignment + ": " + applied.GetError().Message());
    }
    // A player in a window expects the settings page's links to open the desktop's browser; a
    // headless run (tests, scripts) keeps them recorded only. An explicit value wins either way.
    const bool display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!options.headless && display && !settings.Has("device.openUrls"))
        settings.Set("device.openUrls", true);
    const auto shipped = engine::Folders::Assets() / "config" / "platform.json";
    std::error_code error;
    if (!std::filesystem::exists(shipped, error)) {
        // A build run outside the tree still starts, on the defaults in code.
        std::fprintf(stderr, "game: no shipped settings at %s; using the defaults\n", shipped.c_str());
    } else if (engine::Status loaded = settings.LoadFile(shipped, engine::Settings::Merge::KeepExisting);
               !loaded) {
        return loaded;
    }
    if (engine::Result<std::string> zone = engine::Device::ApplyTimeZone(); !zone)
        return engine::Error("device.timeZone: " + zone.GetError().Message());
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    engine::LimitAllocatorRetention();
    // Line-buffered, so the game's messages and the engine's log lines come out in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::vector<const engine::Starter*> starters = engine::ModuleStarters(GameModules());
    engine::Result<AppOptions> options = ParseOptions(arguments, starters);
    if (!options) {
        std::fprintf(stderr, "game: %s\n%s", options.GetError().Message().c_str(),
                     UsageText(starters).c_str());
        return kBadInput;
    }
    if (options->help) {
        std::printf("%s", UsageText(starters).c_str());
        return 0;
    }
    if (options->listSettings) {
        std::printf("%s", engine::SettingRegistry::Instance().MarkdownTable().c_str());
        return 0;
    }
    if (engine::Status loaded = LoadSettings(*options); !loaded) return Refuse(loaded.GetError().Message());
    App app(*options);
    return app.Run();
}
