// The library's ownership question for every card it binds: Warehouse::HaveCard for each record of
// the data hub's 10,000 pictures, 2,000 of them theme pictures bought with tokens (the player
// record's asset list holds 2,000 entries), against a lookup of the same records' ids in a hash set
// of the owned ids, timed in turn in each iteration (goal: ratio within 2). The library holds the
// record it asks about, as both loops do; `by_id` is the same question by id, which first finds
// the record in the catalogue.

#include "bench/support/SideBySide.h"

#include "rewards/Warehouse.h"

#include "core/CardVO.h"
#include "core/CatalogueSource.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"

#include "data/CatalogueServices.h"
#include "data/GameDataManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPictures = 10000;
constexpr int kOwned = 2000;
constexpr int kThemes = 50;

struct Catalogue {
    Catalogue() {
        engine::Log::SetEngineLogEnabled(false);
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        std::string pattern = (std::filesystem::temp_directory_path() / "warehousebench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        engine::Settings::Instance().Set("folders.persistent", folder);
        prefs = engine::PreferenceStore::Open(folder + "/prefs.db");
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        owner.Provide(*helper);
        owner.Provide<CatalogueSource>(hub);
        GameDataManager& data = GameDataManager::Instance();
        for (int t = 0; t < kThemes; ++t)
            data.ThemeConfig.push_back({{"id", fmt::format("theme_{}", t)}, {"purchaseTypeB", "5"}});
        std::vector<CardPtr> cards;
        // Every fifth picture belongs to a theme sold for tokens and was bought.
        for (int i = 0; i < kPictures; ++i) {
            auto card = std::make_shared<CardVO>();
            card->id = fmt::format("picture_{}", i);
            card->purchaseType = "1";
            card->isValid = "1";
            if (i % 5 == 0) {
                card->theme = fmt::format("theme_{}", i % kThemes);
                owned.insert(card->id);
            }
            ids.push_back(card->id);
            cards.push_back(std::move(card));
        }
        data.CardVOListToDict(std::move(cards));
        // The list as the warehouse writes it, stored at once (recording 2,000 assets one by one
        // re-reads the list each time).
        std::vector<std::string> entries;
        for (const std::string& id : owned)
            entries.push_back(
                fmt::format("{}:{}", Warehouse::GetAssetsId(id, AssetsType::Card), 639087408000000000));
        const std::string assets = fmt::format("{}", fmt::join(entries, ","));
        record->SetPlayerString(Warehouse::key_Assets, assets);
    }
    ~Catalogue() {
        owner.Clear();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<PlayerPrefHelper> helper;
    HubCatalogue hub;
    engine::EngineServices owner;
    std::vector<std::string> ids;
    std::unordered_set<std::string> owned;
};

Catalogue& Shared() {
    static Catalogue catalogue;
    return catalogue;
}

void BM_HaveCardAgainstHashSetLookup(benchmark::State& state) {
    Catalogue& catalogue = Shared();
    const std::vector<CardPtr>& cards = GameDataManager::Instance().CardsConfig();
    bench::SideBySide timer;
    int available = 0;
    int found = 0;
    for (auto _ : state) {
        available = 0;
        found = 0;
        timer.StartEngine();
        for (const CardPtr& card : cards) available += Warehouse::HaveCard(*card) ? 1 : 0;
        benchmark::DoNotOptimize(available);
        timer.StartBaseline();
        for (const CardPtr& card : cards) found += catalogue.owned.contains(card->id) ? 1 : 0;
        benchmark::DoNotOptimize(found);
        timer.EndIteration(state);
    }
    if (available != kPictures || found != kOwned) state.SkipWithError("wrong answers");
    timer.Report(state, 2.0);
}
BENCHMARK(BM_HaveCardAgainstHashSetLookup)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HaveCardByIdAgainstHashSetLookup(benchmark::State& state) {
    Catalogue& catalogue = Shared();
    bench::SideBySide timer;
    int available = 0;
    int found = 0;
    for (auto _ : state) {
        available = 0;
        found = 0;
        timer.StartEngine();
        for (const std::string& id : catalogue.ids) available += Warehouse::HaveCard(id) ? 1 : 0;
        benchmark::DoNotOptimize(available);
        timer.StartBaseline();
        for (const std::string& id : catalogue.ids) found += catalogue.owned.contains(id) ? 1 : 0;
        benchmark::DoNotOptimize(found);
        timer.EndIteration(state);
    }
    if (available != kPictures || found != kOwned) state.SkipWithError("wrong answers");
    timer.Report(state, 2.0);
}
BENCHMARK(BM_HaveCardByIdAgainstHashSetLookup)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
