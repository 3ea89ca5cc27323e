// A fling of the real main menu in the game: the game made as the program makes it (offline, on
// its built-in catalogue, headless), the current category page's list moved down the page and back
// in 60 frames each way, after one warm pass. Counted: the heap allocations of each whole frame in steady
// state (goal: none), and the frame's time against a frame of the same page standing still
// ("ratio").
//
// BENCH_ALLOCATION_STACKS=1 prints the call stack of every allocation of the measured frames to
// standard error (symbolise with scripts/allocation-stacks).

#include "app/App.h"
#include "app/Options.h"

#include "library/LibraryPages.h"
#include "library/TypePageController.h"

#include "ui/ScrollViews.h"

#include "bench/support/Allocations.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ScrollRectNested* MainMenuList() {
    auto* menu = UIPage::TryGetUIPage<UIMainMenu>();
    return menu && menu->Pager() ? menu->Pager()->curPageScroller() : nullptr;
}

// Runs in the game's frame loop, at the start of each frame: moves the list, and notes what the
// previous frame cost.
struct Fling {
    enum class Phase { WaitForMenu, Warm, Measure, Done };
    Phase phase = Phase::WaitForMenu;
    int frame = 0;
    float at = 0;
    bool down = true;
    bool moving = true;  // this frame moves the list; the next one stands still
    double started = 0;
    std::size_t allocationsBefore = 0;
    std::unique_ptr<bench::AllocationStacks> trace;
    int passes = 0;
    double moveSeconds = 0, stillSeconds = 0;
    std::size_t moveAllocations = 0, stillAllocations = 0;
    int moveFrames = 0, stillFrames = 0;

    // Moves on by one step, turning at either end; false after a whole pass down and back.
    bool Step(ScrollRectNested& list) {
        constexpr float kStep = 1.0f / 60.0f;
        at += down ? kStep : -kStep;
        if (at >= 1.0f) at = 1.0f, down = false;
        if (at <= 0.0f) {
            at = 0.0f;
            down = true;
            list.SetVerticalNormalizedPosition(1.0f);
            return false;
        }
        // Normalised 1 is the top of the list.
        list.SetVerticalNormalizedPosition(1.0f - at);
        return true;
    }

    void OnFrame(engine::World& world) {
        ScrollRectNested* list = MainMenuList();
        switch (phase) {
            case Phase::WaitForMenu:
                // The menu settles (its first refresh, thumbnails) before anything is timed.
                if (list && ++frame > 120) phase = Phase::Warm;
                break;
            case Phase::Warm:
                if (!list || !Step(*list)) {
                    phase = Phase::Measure;
                    trace = std::make_unique<bench::AllocationStacks>("main menu fling frames");
                }
                break;
            case Phase::Measure: {
                const double now = Now();
                const std::size_t allocations = bench::AllocationCount();
                if (started > 0) {
                    // `moving` still says whether the frame that just ended moved the list.
                    (moving ? moveSeconds : stillSeconds) += now - started;
                    (moving ? moveAllocations : stillAllocations) += allocations - allocationsBefore;
                    ++(moving ? moveFrames : stillFrames);
                }
                moving = !moving;
                if (moving && (!list || !Step(*list))) {
                    phase = Phase::Done;
                    trace.reset();
                    world.Quit();
                    return;
                }
                started = Now();
                allocationsBefore = bench::AllocationCount();
                break;
            }
            case Phase::Done:
                break;
        }
    }
};

void BM_FlingTheGamesMainMenu(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Fling result;
    for (auto _ : state) {
        engine::ResetProcessState();
        std::string pattern = (std::filesystem::temp_directory_path() / "menufling-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        AppOptions options;
        options.headless = true;
        options.virtualClock = true;
        options.frames = 20000;  // a bound: the fling quits the run when it is done
        options.dataDir = pattern;
        options.overrides = {"consent=yes", "net.reachability=none", "start.tutorial=false"};
        engine::Settings& settings = engine::Settings::Instance();
        for (const std::string& assignment : options.overrides)
            if (!settings.ApplyOverride(assignment)) std::abort();
        (void)settings.LoadFile(engine::Folders::Assets() / "config" / "platform.json",
                                engine::Settings::Merge::KeepExisting);
        {
            App app(options);
            engine::World& world = engine::World::Current();
            Fling fling;
            const auto hook =
                world.Hooks().Add(engine::FramePhase::Input, [&fling, &world] { fling.OnFrame(world); });
            (void)app.Run();
            world.Hooks().Remove(hook);
            result = std::move(fling);
        }
        std::filesystem::remove_all(pattern);
        if (result.phase != Fling::Phase::Done || result.moveFrames == 0) {
            state.SkipWithError("the main menu's list never flung");
            return;
        }
        state.SetIterationTime(result.moveSeconds / result.moveFrames);
    }
    state.counters["frames"] = result.moveFrames;
    state.counters["allocs_per_frame"] = static_cast<double>(result.moveAllocations) / result.moveFrames;
    state.counters["goal_allocs_per_frame"] = 0;
    state.counters["still_allocs_per_frame"] =
        static_cast<double>(result.stillAllocations) / std::max(result.stillFrames, 1);
    state.counters["frame_ms"] = result.moveSeconds / result.moveFrames * 1e3;
    state.counters["still_frame_ms"] = result.stillSeconds / std::max(result.stillFrames, 1) * 1e3;
    state.counters["ratio"] =
        (result.moveSeconds / result.moveFrames) / (result.stillSeconds / std::max(result.stillFrames, 1));
}
BENCHMARK(BM_FlingTheGamesMainMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
