// A fling of the real main menu in the game: the game made as the program makes it (offline, on
// its built-in catalogue, headless), the current category page's list moved one step every frame,
// down the page and back in 120 frames, after one warm pass. Counted: the heap allocations of each
// whole frame, and the frame's time against a frame of the same page standing still once it has
// settled ("ratio"). Every frame of a fling moves, and what a move starts (cards bound, their
// thumbnails asked for) runs on in the frames after it, so the still frames come apart.
//
// Two flings. Over pictures already shown (goal: no allocation in a fling frame or a still one):
// the thumbnail cache's bound raised before the warm pass, as it grows on a device whose lists
// have shown that many cards at once, so every thumbnail the fling needs is in the cache. And as
// the game runs it on a fresh start: the cache's bound is the cards on screen (512 x 512 thumbnails,
// a page of about 180 pictures), so each row the fling brings in loads its thumbnails from their
// packages again, and those loads (file, decode, texture) allocate.
//
// BENCH_ALLOCATION_STACKS=1 prints the call stack of every allocation of the fling frames to
// standard error (symbolise with scripts/allocation-stacks).

#include "app/App.h"

#include "library/LibraryPages.h"
#include "library/TypePageController.h"

#include "ui/ScrollViews.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "bench/app/OfflineGame.h"
#include "bench/support/Allocations.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ScrollRectNested* MainMenuList() {
    auto* menu = UIPage::TryGetUIPage<UIMainMenu>();
    return menu && menu->Pager() ? menu->Pager()->curPageScroller() : nullptr;
}

struct Frames {
    double seconds = 0;
    std::size_t allocations = 0;
    int count = 0;

    [[nodiscard]] double Milliseconds() const { return count ? seconds / count * 1e3 : 0.0; }
    [[nodiscard]] double Allocations() const {
        return count ? static_cast<double>(allocations) / count : 0.0;
    }
};

// Runs in the game's frame loop, at the start of each frame: notes what the previous frame cost,
// and moves the list.
struct Fling {
    enum class Phase { WaitForMenu, Warm, Fling, Settle, Still, Done };
    static constexpr int kSettleFrames = 30, kStillFrames = 60;
    // Two, so the lists and strings a fling fills (mesh batches, row names, glyph lists) have
    // reached the sizes it needs before a frame is counted.
    static constexpr int kWarmPasses = 2;
    bool keepShown = false;  // the cache's bound raised before the warm pass
    Phase phase = Phase::WaitForMenu;
    int frame = 0;
    int warmPasses = 0;
    float at = 0;
    bool down = true;
    double started = 0;  // 0: the previous frame is not counted
    std::size_t allocationsBefore = 0;
    std::unique_ptr<bench::AllocationStacks> trace;
    Frames moving, still;

    // Moves on by one step, turning at the bottom; false once back at the top.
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

    // As marking that many cells does, and unmarking them leaves it: the bound never comes down.
    static void RaiseCacheBound() {
        constexpr int kCells = 1000;
        TextureCachePoolManager& cache = TextureCachePoolManager::GetInsatnce();
        const auto cell = [](int i) { return "warm-up-cell-of-the-bench-" + std::to_string(i); };
        for (int i = 0; i < kCells; ++i) cache.AddToCurrentShowDic(cell(i), "warm-up-picture-of-the-bench");
        for (int i = 0; i < kCells; ++i) cache.RemoveCurrentShowDic(cell(i), "any");
    }

    void Count(Frames& into) {
        if (started > 0) {
            into.seconds += Now() - started;
            into.allocations += bench::AllocationCount() - allocationsBefore;
            ++into.count;
        }
        started = Now();
        allocationsBefore = bench::AllocationCount();
    }

    void OnFrame(engine::World& world) {
        ScrollRectNested* list = MainMenuList();
        if (!list && phase != Phase::WaitForMenu) {
            // The menu went away: the run ends unfinished.
            trace.reset();
            world.Quit();
            return;
        }
        switch (phase) {
            case Phase::WaitForMenu:
                // The menu settles (its first refresh, thumbnails) before anything is timed.
                if (list && ++frame > 120) {
                    if (keepShown) RaiseCacheBound();
                    phase = Phase::Warm;
                }
                break;
            case Phase::Warm:
                if (!Step(*list) && ++warmPasses == kWarmPasses) {
                    phase = Phase::Fling;
                    trace = std::make_unique<bench::AllocationStacks>("main menu fling frames");
                }
                break;
            case Phase::Fling:
                Count(moving);
                if (!Step(*list)) {
                    trace.reset();
                    started = 0;
                    frame = 0;
                    phase = Phase::Settle;
                }
                break;
            case Phase::Settle:
                if (++frame >= kSettleFrames) phase = Phase::Still;
                break;
            case Phase::Still:
                Count(still);
                if (still.count == kStillFrames) {
                    phase = Phase::Done;
                    world.Quit();
                }
                break;
            case Phase::Done:
                break;
        }
    }
};

void Run(benchmark::State& state, bool keepShown) {
    engine::Log::SetConsoleEnabled(false);
    Fling result;
    for (auto _ : state) {
        const bench::OfflineGame game("menufling", 20000);  // the fling quits the run when it is done
        {
            App app(game.options);
            engine::World& world = engine::World::Current();
            Fling fling;
            fling.keepShown = keepShown;
            const auto hook =
                world.Hooks().Add(engine::FramePhase::Input, [&fling, &world] { fling.OnFrame(world); });
            (void)app.Run();
            world.Hooks().Remove(hook);
            result = std::move(fling);
        }
        if (result.phase != Fling::Phase::Done || result.moving.count == 0) {
            state.SkipWithError("the main menu's list never flung");
            return;
        }
        state.SetIterationTime(result.moving.seconds / result.moving.count);
    }
    state.counters["frames"] = result.moving.count;
    state.counters["allocs_per_frame"] = result.moving.Allocations();
    if (keepShown) state.counters["goal_allocs_per_frame"] = 0;
    state.counters["still_allocs_per_frame"] = result.still.Allocations();
    state.counters["frame_ms"] = result.moving.Milliseconds();
    state.counters["still_frame_ms"] = result.still.Milliseconds();
    state.counters["ratio"] = result.moving.Milliseconds() / result.still.Milliseconds();
}

void BM_FlingTheGamesMainMenuOverShownPictures(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_FlingTheGamesMainMenuOverShownPictures)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_FlingTheGamesMainMenu(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_FlingTheGamesMainMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
