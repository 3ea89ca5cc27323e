// Cold start to the main menu, offline: the game's services and modules made, the boot scene
// loaded, the managers created, the login sequence run on the local data and the main menu shown
// by the splash, on the virtual clock (the splash's 1.8 s intro costs frames, not waiting).
//   "gameCpuMs"   the main thread's CPU time from nothing to the main menu: the game's own work
//   "goalRatio"   gameCpuMs / 300                                     (goal: at most 1, release)
//   "processCpuMs" every thread's, the software rasteriser's included (a phone's GPU does that
//                  drawing; here it runs on the CPU, so it is shown apart)
//   "servicesMs"  the main thread's share spent making the services and modules

#include "app/App.h"

#include "core/Login.h"

#include "bench/app/OfflineGame.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double CpuMilliseconds(int who = RUSAGE_THREAD) {
    rusage usage{};
    ::getrusage(who, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void ColdStartToMainMenu(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    double totalMs = 0.0;
    double constructMs = 0.0;
    double processMs = 0.0;
    for (auto _ : state) {
        const bench::OfflineGame game("startbench", 600);  // the run quits once the main menu is up

        const double before = CpuMilliseconds();
        const double processBefore = CpuMilliseconds(RUSAGE_SELF);
        {
            App app(game.options);
            constructMs += CpuMilliseconds() - before;
            bool menuShown = false;
            Login::AllDataLoaded.Subscribe(static_cast<const void*>(&menuShown), [&menuShown] {
                menuShown = true;
                engine::World::Current().Quit();
            });
            (void)app.Run();
            const double spent = CpuMilliseconds() - before;
            processMs += CpuMilliseconds(RUSAGE_SELF) - processBefore;
            if (!menuShown) state.SkipWithError("the main menu never came");
            totalMs += spent;
        }
    }
    const double perStart = totalMs / static_cast<double>(state.iterations());
    state.counters["gameCpuMs"] = perStart;
    state.counters["processCpuMs"] = processMs / static_cast<double>(state.iterations());
    state.counters["goalRatio"] = perStart / 300.0;
    state.counters["servicesMs"] = constructMs / static_cast<double>(state.iterations());
}

BENCHMARK(ColdStartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
