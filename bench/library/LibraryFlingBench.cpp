// A fling through the 2,000 pictures of one category page of the main menu at 1080x1920: the
// frame's time and its heap allocations in steady state (goal: no allocation per frame). The
// baseline is a frame of the same page standing still, timed in the same iteration, and the
// fling's frame time is reported as a ratio to it.
//
// Thumbnails are served warm, as on a device that has shown every picture once: all 2,000 are in
// the thumbnail cache. Its bound starts at TextureCachePool::kDefaultSize and only grows with the
// number of cells marked on screen, so the bench marks one cell per picture and unmarks them again
// (the bound stays), then adds every thumbnail. The game's cache rules are untouched.
//
// BENCH_ALLOCATION_STACKS=1 prints the call stack of every allocation of a steady-state fling down
// the page to standard error (symbolise with llvm-symbolizer --obj=<this program>).

#include "library/LibraryPages.h"
#include "library/Module.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"

#include "data/GameDataManager.h"

#include "bench/support/Allocations.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int kPictures = 2000;
// 4,000 units a second at 60 frames a second: a quick fling that changes rows every few frames.
constexpr float kStepUnits = 66.0f;

struct Library {
    Library() {
        engine::Log::SetEngineLogEnabled(false);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        std::string pattern = (std::filesystem::temp_directory_path() / "libraryfling-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        engine::Settings::Instance().Set("folders.persistent", pattern);
        engine::UiScreen::SetSize(1080, 1920);
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        engine::RegisterUiTypes();
        LibraryModule().registerTypes();
        prefs = engine::PreferenceStore::Open(pattern + "/prefs.db");
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        owner.Provide(*helper);
        std::vector<CardPtr> cards;
        for (int i = 0; i < kPictures; ++i) {
            auto card = std::make_shared<CardVO>();
            card->id = "picture_" + std::to_string(i);
            card->categoryId = "1";
            card->releaseDate = "01-01-26";
            card->isValid = "1";
            cards.push_back(std::move(card));
        }
        auto category = std::make_shared<CategoryVO>(CategoryVO{"1", "New", "0", "18"});
        GameDataManager::Instance().CardVOListToDict(cards);
        GameDataManager::Instance().SetCategoryConfig({category});
        UIPage::ShowPage<UIMainMenu>();
        Tick(3);
        // Every picture's thumbnail in the cache (the show released it first), under a bound raised
        // by marking a cell per picture. The cache keeps some unmarked entries to mark later cells
        // with; keys as long as the cards' own ("<category>-<picture id>") leave them room enough.
        TextureCachePoolManager& cache = TextureCachePoolManager::GetInsatnce();
        const auto warmCell = [](int i) { return "warm-up-cell-of-the-bench-" + std::to_string(i); };
        for (int i = 0; i < kPictures; ++i)
            cache.AddToCurrentShowDic(warmCell(i), "warm-up-picture-of-the-bench");
        for (int i = 0; i < kPictures; ++i) cache.RemoveCurrentShowDic(warmCell(i), "any");
        engine::Image image = engine::Image::Create(64, 64, engine::PixelFormat::RGBA32);
        TexturePtr texture = engine::Texture2D::FromImage(std::move(image));
        for (const CardPtr& card : cards)
            if (cache.AddTextureToPool(card->id, texture) != PoolAdd::Stored) std::abort();
        auto* menu = UIPage::TryGetUIPage<UIMainMenu>();
        auto* page = menu ? dynamic_cast<LibraryPageView*>(menu->Pager()->CurType()) : nullptr;
        list = page ? page->ListScroller() : nullptr;
        if (!list) std::abort();
        // One pass down and back so every row and card the fling needs exists.
        for (float at = 0; at < list->ScrollSize(); at += kStepUnits) Step(at);
        Step(0.0f);
        TraceSteadyFrames();
    }
    ~Library() {
        engine::ResetProcessState();
        owner.Clear();
    }
    // A second pass down the page, with its allocations' stacks when asked for.
    void TraceSteadyFrames() {
        {
            bench::AllocationStacks trace("a fling down the whole page");
            for (float at = kStepUnits; at < list->ScrollSize(); at += kStepUnits) Step(at);
        }
        Step(0.0f);
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) world->Tick();
    }
    void Step(float to) {
        list->SetScrollPosition(to);
        world->Tick();
    }

    engine::EngineServices owner;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<PlayerPrefHelper> helper;
    engine::Scroller* list = nullptr;
    float position = 0.0f;
};

void BM_FlingThroughTwoThousandPictures(benchmark::State& state) {
    static Library library;
    using Clock = std::chrono::steady_clock;
    double flingSeconds = 0.0;
    double stillSeconds = 0.0;
    std::size_t allocations = 0;
    std::size_t stillAllocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        library.position += kStepUnits;
        if (library.position > library.list->ScrollSize()) library.position = 0.0f;
        const std::size_t before = bench::AllocationCount();
        const auto start = Clock::now();
        library.Step(library.position);
        const auto moved = Clock::now();
        allocations += bench::AllocationCount() - before;
        const std::size_t beforeStill = bench::AllocationCount();
        library.Step(library.position);  // the baseline: the same page standing still
        const auto still = Clock::now();
        stillAllocations += bench::AllocationCount() - beforeStill;
        flingSeconds += std::chrono::duration<double>(moved - start).count();
        stillSeconds += std::chrono::duration<double>(still - moved).count();
        ++frames;
    }
    const auto n = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["frame_ms"] = 1000.0 * flingSeconds / n;
    state.counters["still_frame_ms"] = 1000.0 * stillSeconds / n;
    state.counters["ratio"] = stillSeconds > 0 ? flingSeconds / stillSeconds : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["still_allocs_per_frame"] = static_cast<double>(stillAllocations) / n;
}
BENCHMARK(BM_FlingThroughTwoThousandPictures)->Unit(benchmark::kMillisecond);

}  // namespace
