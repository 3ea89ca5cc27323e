// The New list's order and the daily re-sort of a 20,000-picture catalogue, each against the
// standard sort of the same records by one key (their release date text), timed in turn in each
// iteration so both see the same cache state (goal: ratio within 3).
//   order:  PictureGeneralManager::OrderNewList over the catalogue's ids, shuffled as a server
//           sends them (the baseline sorts the same records in the same shuffled order)
//   resort: ResortNewPictureList picking 12 pictures, without the catalogue file's write (the
//           write is the file store's cost, timed by the catalogue bench)

#include "bench/support/SideBySide.h"

#include "library/PictureGeneralManager.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/PaintedIdsSource.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"

#include "data/GameDataManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPictures = 20000;

struct World {
    World() {
        engine::Log::SetEngineLogEnabled(false);
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        std::string pattern = (std::filesystem::temp_directory_path() / "librarybench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        engine::Settings::Instance().Set("folders.persistent", folder);
        engine::WallClock::SetFixedUtcMilliseconds(1798459200000);  // 2026-12-28 12:00 UTC
        prefs = engine::PreferenceStore::Open(folder + "/prefs.db");
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        owner.Provide(*helper);
        owner.Provide<PaintedIdsSource>(painted);
        // Releases over the last 60 days, many on the same day and hour; one in ten re-dated.
        for (int i = 0; i < kPictures; ++i) {
            auto card = std::make_shared<CardVO>();
            card->id = fmt::format("picture_{}", i);
            card->releaseDate = fmt::format("{:02}-{:02}-26:{:02}", 10 + i % 3, i % 28 + 1, i % 24);
            if (i % 10 == 0) card->recDate = fmt::format("{:02}-{:02}-25", i % 12 + 1, i % 28 + 1);
            card->purchaseType = std::to_string(i % 4 + 1);
            card->categoryGroup = fmt::format("group{}", i % 10);
            card->categoryId = "1";
            card->isValid = "1";
            cards.push_back(card);
            ids.push_back(card->id);
            if (i % 10 == 3) painted.paintedIds.push_back(card->id);
        }
        GameDataManager::Instance().CardVOListToDict(cards);
        for (const CardPtr& card : cards) originals.push_back(*card);
        // A server's list does not come in generation order: the ids and the baseline's records
        // are shuffled alike, with a fixed seed.
        std::mt19937 shuffle(20260101);
        std::vector<std::size_t> order(ids.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const std::size_t i : order) {
            shuffledIds.push_back(ids[i]);
            shuffledCards.push_back(cards[i]);
        }
    }
    ~World() {
        owner.Clear();
        std::filesystem::remove_all(folder);
    }
    // The baseline: the same records sorted by one key.
    void SortByOneKey(std::vector<CardPtr>& records) const {
        std::sort(records.begin(), records.end(),
                  [](const CardPtr& a, const CardPtr& b) { return a->releaseDate > b->releaseDate; });
    }

    std::string folder;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<PlayerPrefHelper> helper;
    InMemoryPaintedIds painted;
    engine::EngineServices owner;
    std::vector<CardPtr> cards;
    std::vector<CardVO> originals;
    std::vector<std::string> ids;
    std::vector<std::string> shuffledIds;
    std::vector<CardPtr> shuffledCards;
};

World& Shared() {
    static World world;
    return world;
}

void BM_OrderNewListAgainstSortByOneKey(benchmark::State& state) {
    World& world = Shared();
    bench::SideBySide timer;
    for (auto _ : state) {
        std::vector<std::string> list = world.shuffledIds;
        std::vector<CardPtr> records = world.shuffledCards;
        timer.StartEngine();
        PictureGeneralManager::OrderNewList(list);
        benchmark::DoNotOptimize(list.data());
        timer.StartBaseline();
        world.SortByOneKey(records);
        benchmark::DoNotOptimize(records.data());
        timer.EndIteration(state);
    }
    timer.Report(state, 3.0);
}
BENCHMARK(BM_OrderNewListAgainstSortByOneKey)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ResortAgainstSortByOneKey(benchmark::State& state) {
    World& world = Shared();
    GameDataManager& hub = GameDataManager::Instance();
    bench::SideBySide timer;
    std::vector<std::string> ordered = world.ids;
    PictureGeneralManager::OrderNewList(ordered);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < world.cards.size(); ++i) *world.cards[i] = world.originals[i];
        hub.RemoveCardCategory("New");
        hub.AddCardCategory("New", std::make_shared<CardIdList>(ordered));
        ConstantUtils::new_page_recommend = "1,4|2,4|3,2|4,2";
        ConstantUtils::new_page_category = "group1,3|group2,3|group3,3|group4,3";
        CommonUtil::SetRandomSeed(11);
        std::vector<CardPtr> records = world.cards;
        state.ResumeTiming();
        timer.StartEngine();
        benchmark::DoNotOptimize(PictureGeneralManager::PickDailyPictures());
        timer.StartBaseline();
        world.SortByOneKey(records);
        benchmark::DoNotOptimize(records.data());
        timer.EndIteration(state);
    }
    timer.Report(state, 3.0);
}
BENCHMARK(BM_ResortAgainstSortByOneKey)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
