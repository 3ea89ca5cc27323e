/*
 * Turns the command line into an AppOptions, or into the first error met, and builds the matching
 * help text. The parser walks the arguments once from left to right, and an option that needs a
 * value takes the next argument with it. Checks that compare two options wait until the walk is
 * over, so either may be given first. The folders' starters come in from the caller and are
 * matched and listed beside the fixed options. Nothing is printed or opened here; help and the
 * settings list are flags for the caller to act on.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// The whole text must be a number: "12x" stops at the x and fails the ptr test, and empty or
// overflowing text fails the error test. "-5" does parse, so the sign is refused last, after out
// has been written.
bool ParseCount(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && out >= 0;
}

// The name becomes a file name under assets/Scenes: no separators, no dots.
bool IsSceneName(const std::string& text) {
    // all_of is true for an empty range, so emptiness is tested first. The cast matters because
    // isalnum is undefined for a negative char.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// Matches the option exactly; on a duplicate the first in the list wins, and null means no starter
// has it. The result points at the caller's starter, which must outlive the AppOptions that keeps
// it.
const engine::Starter* FindStarter(Starters starters, const std::string& option) {
    for (const engine::Starter* starter : starters)
        if (starter->option == option) return starter;
    return nullptr;
}

}  // namespace

engine::Result<AppOptions> ParseOptions(const std::vector<std::string>& arguments, Starters starters) {
    AppOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves i on to the next argument, so the loop does not read the value as an option. It
        // takes that argument as it stands, leading dash or not; on the last argument it returns
        // false and leaves out unchanged.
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
            // The first colon splits, so a file name may hold more of them: "5:a:b.png" is frame
            // 5, file "a:b.png". A missing value takes the same path as a missing colon.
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
        } else if (const engine::Starter* starter = FindStarter(starters, argument)) {
            // Giving the same starter twice is refused here too, not just two different ones.
            if (options.starter)
                return engine::Error(argument + " and " + std::string(options.starter->option) +
                                     " each start in place of the game; give one");
            options.starter = starter;
            // The value is optional: without one (or when an option follows) the starter's default.
            if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-"))
                options.starterValue = arguments[++i];
        } else if (argument == "--set") {
            // The first = ends the key, so "a=b=c" and "a=" pass while "=b" does not. The text is
            // kept whole, and the key is not looked up here.
            const size_t equals = value(text) ? text.find('=') : std::string::npos;
            if (equals == std::string::npos || equals == 0) return engine::Error("--set takes key=value");
            options.overrides.push_back(text);
        } else {
            return engine::Error("unknown option " + argument);
        }
    }
    if (options.starter && !options.scene.empty())
        return engine::Error(std::string(options.starter->option) +
                             " and --scene each start in place of the game; give one");
    // Checked after the loop because --frames may follow --screenshot. With --frames 10, frame 10
    // passes and frame 11 is refused; a frames value of 0 means no limit was given, so there is
    // nothing to compare with.
    for (const AppOptions::Screenshot& shot : options.screenshots) {
        if (options.frames > 0 && shot.frame > options.frames)
            return engine::Error("--screenshot " + std::to_string(shot.frame) + ":" + shot.file +
                                 " is past the last frame (--frames " + std::to_string(options.frames) + ")");
    }
    return options;
}

std::string UsageText(Starters starters) {
    std::string starterLines;
    // The usage texts are joined with nothing between them, so a starter's text has to bring its
    // own indent and line end.
    for (const engine::Starter* starter : starters) starterLines += starter->usage;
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
           "  --scene NAME        start the development scene assets/Scenes/NAME.json instead of the game\n" +
           starterLines +
           "  --trace             print lifecycle calls of the start-up components\n"
           "  --help, -h          print this text and exit\n"
           "A bad option, setting or script, or a value a starter cannot open (a vector starter picture\n"
           "that is not a built-in vector picture), exits with code 2 before the game starts; a screenshot\n"
           "that cannot be written, or whose frame never comes, ends the game with code 1.\n";
}
