#pragma once
// A game run in this process as the program makes it: offline on its built-in catalogue,
// headless on the virtual clock, past the tutorial, in a fresh data folder removed afterwards.

#include "app/Options.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

class OfflineGame {
public:
    // `frames` bounds the run; the bench quits it when it has what it measures.
    OfflineGame(const char* name, std::int64_t frames) {
        engine::ResetProcessState();
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_folder = pattern;
        options.headless = true;
        options.virtualClock = true;
        options.frames = frames;
        options.dataDir = pattern;
        options.overrides = {"consent=yes", "net.reachability=none", "start.tutorial=false"};
        engine::Settings& settings = engine::Settings::Instance();
        for (const std::string& assignment : options.overrides)
            if (!settings.ApplyOverride(assignment)) std::abort();
        (void)settings.LoadFile(engine::Folders::Assets() / "config" / "platform.json",
                                engine::Settings::Merge::KeepExisting);
    }
    ~OfflineGame() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    OfflineGame(const OfflineGame&) = delete;
    OfflineGame& operator=(const OfflineGame&) = delete;

    AppOptions options;

private:
    std::filesystem::path m_folder;
};

}  // namespace bench
