#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

bool ParseCount(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && out >= 0;
}

// The name becomes a file name under assets/Scenes: no separators, no dots.
bool IsSceneName(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

}  // namespace

engine::Result<AppOptions> ParseOptions(const std::vector<std::string>& arguments) {
    AppOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&](std::string& out) -> bool {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--headless")
            options.headless = true;
        else if (argument == "--virtual-clock")
            options.virtualClock = true;
        else if (argument == "--trace")
            options.trace = true;
        else if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--list-settings")
            options.listSettings = true;
        else if (argument == "--frames") {
            // 0 frames would be a run that stops before its first frame; the count starts at 1.
            if (!value(text) || !ParseCount(text, options.frames) || options.frames == 0)
                return engine::Error("--frames takes a whole number of frames, 1 or more");
        } else if (argument == "--data-dir") {
            if (!value(options.dataDir)) return engine::Error("--data-dir takes a folder");
        } else if (argument == "--settings") {
            if (!value(options.settingsFile)) return engine::Error("--settings takes a JSON file");
        } else if (argument == "--screenshot") {
            const size_t colon = value(text) ? text.find(':') : std::string::npos;
            AppOptions::Screenshot shot;
            if (colon == std::string::npos || !ParseCount(text.substr(0, colon), shot.frame) ||
                colon + 1 == text.size())
                return engine::Error("--screenshot takes FRAME:file.png");
            // The first frame is frame 1, so frame 0 would never be written.
            if (shot.frame == 0) return engine::Error("--screenshot: frames count from 1");
            shot.file = text.substr(colon + 1);
            options.screenshots.push_back(shot);
        } else if (argument == "--script") {
            if (!value(options.scriptFile)) return engine::Error("--script takes an input script file");
        } else if (argument == "--output") {
            if (!value(options.outputDir)) return engine::Error("--output takes a folder");
        } else if (argument == "--scene") {
            if (!value(options.scene) || !IsSceneName(options.scene))
                return engine::Error("--scene takes a scene name (letters, digits, - and _)");
        } else if (argument == "--vector-starter") {
            // The picture id is optional: without one (or when an option follows) the sample.
            if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-"))
                options.vectorStarter = arguments[++i];
            else
                options.vectorStarter = "";
        } else if (argument == "--set") {
            const size_t equals = value(text) ? text.find('=') : std::string::npos;
            if (equals == std::string::npos || equals == 0) return engine::Error("--set takes key=value");
            options.overrides.push_back(text);
        } else {
            return engine::Error("unknown option " + argument);
        }
    }
    if (options.vectorStarter && !options.scene.empty())
        return engine::Error("--vector-starter and --scene each start in place of the game; give one");
    for (const AppOptions::Screenshot& shot : options.screenshots) {
        if (options.frames > 0 && shot.frame > options.frames)
            return engine::Error("--screenshot " + std::to_string(shot.frame) + ":" + shot.file +
                                 " is past the last frame (--frames " + std::to_string(options.frames) + ")");
    }
    return options;
}

std::string UsageText() {
    return "usage: game [options]\n"
           "  --headless          no window; render off screen\n"
           "  --virtual-clock     fixed frame period instead of the wall clock (reproducible runs)\n"
           "  --frames N          stop after N frames (headless without a script: 90 by default)\n"
           "  --data-dir DIR      persistent data folder\n"
           "  --settings FILE     settings file (JSON)\n"
           "  --set KEY=VALUE     override one setting (docs/settings.md lists them)\n"
           "  --list-settings     print the settings table (Markdown) and exit\n"
           "  --screenshot N:FILE write frame N (the first frame is 1) as a PNG (repeatable)\n"
           "  --script FILE       play an input script (docs/input-script.md); the game quits when it ends\n"
           "  --output DIR        folder for the script's screenshots (default: the current folder)\n"
           "  --scene NAME        start the development scene assets/Scenes/NAME.json instead of the game\n"
           "  --vector-starter [PICTURE_ID]\n"
           "                      open the vector painting page alone with a built-in vector picture\n"
           "                      (default: the garden butterfly) instead of the game\n"
           "  --trace             print lifecycle calls of the start-up components\n"
           "  --help, -h          print this text and exit\n"
           "A bad option, setting or script, or a vector starter picture that is not a built-in vector\n"
           "picture, exits with code 2 before the game starts; a screenshot that cannot be written, or\n"
           "whose frame never comes, ends the game with code 1.\n";
}
