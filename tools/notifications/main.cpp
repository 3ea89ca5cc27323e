// Lists the local notifications the game has scheduled, so a person can see what would appear.
//   notifications [--settings FILE] [--set key=value]... [STORE]
// STORE defaults to notifications.json in the persistent data folder the settings name. Times are
// shown in the game's time zone ("device.timeZone", else the system's).

#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "platform/sdk/Sdk.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Goes through WallClock::ToLocal, so main applies the time zone before it formats the first row.
std::string LocalText(std::int64_t utcMilliseconds) {
    const engine::LocalDateTime t = engine::WallClock::ToLocal(utcMilliseconds);
    return fmt::format("{:04}-{:02}-{:02}/{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

constexpr const char* kUsage = "usage: notifications [--settings FILE] [--set key=value]... [STORE]\n";

// Returns the exit status so that main can end with a single return statement. Status 2 marks a
// bad command line or setting, as opposed to 1 for a store that can't be read.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "notifications: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Zero or a negative interval means no repeat. Whole hours print as hours, the rest as seconds cut
// to a whole number: 86400000 gives "every 24 h", 5400000 gives "every 5400 s".
std::string RepeatText(std::int64_t intervalMilliseconds) {
    if (intervalMilliseconds <= 0) return "once";
    if (intervalMilliseconds % 3600000 == 0) return fmt::format("every {} h", intervalMilliseconds / 3600000);
    return fmt::format("every {} s", intervalMilliseconds / 1000);
}

}  // namespace

// Applies options from left to right, so where two of them set the same key their order matters.
// The time zone and the default store path are looked up after the loop, once the settings are
// complete.
int main(int argc, char** argv) {
    auto& settings = engine::Settings::Instance();
    std::string store;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--settings" || argument == "--set") {
            if (i + 1 >= arguments.size()) return Refuse(argument + " takes a value");
            // The increment consumes the value, so the loop doesn't read it again as an option or
            // store path, even if it starts with a dash.
            const std::string& value = arguments[++i];
            // The game's settings file names keys this tool never reads; those are skipped, not refused.
            const engine::Status applied = argument == "--settings"
                                               ? settings.LoadFile(value, engine::Settings::Merge::Replace,
                                                                   engine::Settings::UnknownKeys::Ignore)
                                               : settings.ApplyOverride(value);
            if (!applied) return Refuse(applied.GetError().Message());
        } else if (argument == "--help" || argument == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (argument.starts_with("-")) {
            return Refuse("unknown option " + argument);
        } else if (!store.empty()) {
            // An empty string doubles as the mark for "no store given yet".
            return Refuse("one store file at most");
        } else {
            store = argument;
        }
    }
    if (engine::Result<std::string> zone = engine::Device::ApplyTimeZone(); !zone)
        return Refuse("device.timeZone: " + zone.GetError().Message());
    const std::filesystem::path path =
        store.empty() ? platform::NotificationStorePath() : std::filesystem::path(store);
    std::error_code error;
    // A store that doesn't exist is a normal state with nothing scheduled, hence status 0. The
    // overload with an error code reports trouble through it instead of throwing.
    if (!std::filesystem::exists(path, error)) {
        std::printf("no notifications scheduled (%s does not exist)\n", path.c_str());
        return 0;
    }
    auto list = platform::ReadNotificationStore(path);
    if (!list) {
        std::fprintf(stderr, "notifications: %s\n", list.GetError().Message().c_str());
        return 1;
    }
    std::printf("%s: %zu scheduled\n", path.c_str(), list->size());
    for (const auto& n : *list) {
        // The finished row is passed as an argument to "%s", so a percent sign in a title, content
        // or payload is printed as it is and not taken as a format.
        std::printf("%s\n", fmt::format("#{:<3} {}  {:<12} \"{}\" / \"{}\"  payload {}", n.id,
                                        LocalText(n.fireAtUtcMilliseconds),
                                        RepeatText(n.intervalMilliseconds), n.title, n.content, n.payload)
                                .c_str());
    }
    return 0;
}
