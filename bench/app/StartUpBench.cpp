// Cold start to the main menu, offline: the game's services and modules made, the boot scene
// loaded, the managers created, the login sequence run on the local data and the main menu shown
// by the splash, on the virtual clock (the splash's 1.8 s intro costs frames, not waiting).
//   "cpuMs"     the process's CPU time (every thread) from nothing to the main menu
//   "goalRatio" cpuMs / 300                                         (goal: at most 1, release)

#include "app/App.h"
#include "app/Options.h"

#include "core/Login.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

double CpuMilliseconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void ColdStartToMainMenu(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    double totalMs = 0.0;
    for (auto _ : state) {
        engine::ResetProcessState();
        std::string pattern = (std::filesystem::temp_directory_path() / "startbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        AppOptions options;
        options.headless = true;
        options.virtualClock = true;
        options.frames = 600;  // a bound: the run quits once the main menu is up
        options.dataDir = pattern;
        options.overrides = {"consent=yes", "net.reachability=none"};
        engine::Settings& settings = engine::Settings::Instance();
        for (const std::string& assignment : options.overrides)
            if (!settings.ApplyOverride(assignment)) std::abort();
        (void)settings.LoadFile(engine::Folders::Assets() / "config" / "platform.json",
                                engine::Settings::Merge::KeepExisting);

        const double before = CpuMilliseconds();
        {
            App app(options);
            bool menuShown = false;
            Login::AllDataLoaded.Subscribe(static_cast<const void*>(&menuShown), [&menuShown] {
                menuShown = true;
                engine::World::Current().Quit();
            });
            (void)app.Run();
            const double spent = CpuMilliseconds() - before;
            if (!menuShown) state.SkipWithError("the main menu never came");
            totalMs += spent;
        }
        std::filesystem::remove_all(pattern);
    }
    const double perStart = totalMs / static_cast<double>(state.iterations());
    state.counters["cpuMs"] = perStart;
    state.counters["goalRatio"] = perStart / 300.0;
}

BENCHMARK(ColdStartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
