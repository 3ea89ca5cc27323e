// The catalogue's two loads against their baselines, in one program and one cache state, over a
// generated catalogue of 10,000 pictures in 50 categories:
//   start: the cache file read and split into the category lists and the New list, as every start
//   does  vs  reading the same file and parsing it into a rapidjson DOM        (goal: ratio within 2);
//   the same file read and parsed into a simdjson DOM is timed beside them ("simd_ms", "simd_ratio")
//   refresh: the server's JSON text decoded, written to the cache file, read back and split  vs
//   parsing the same text into a general JSON document                         (goal: ratio within 2)
// "engine_ms" and "raw_ms" are the two sides' times per iteration.

#include "bench/data/DocumentParse.h"
#include "bench/support/Clocks.h"
#include "bench/support/SideBySide.h"

#include "data/CardSaveManager.h"
#include "data/GameDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPictures = 10000;
constexpr int kCategories = 50;

constexpr double kGoalRatio = 2.0;

// The data folder of the whole run, removed when the program ends (each run writes a 6.5 MB file).
struct Folder {
    Folder() {
        engine::Log::SetEngineLogEnabled(false);
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        std::string pattern = (std::filesystem::temp_directory_path() / "cataloguebench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
        engine::Settings::Instance().Set("folders.persistent", path);
        engine::WallClock::SetFixedUtcMilliseconds(1798459200000);  // 2026-12-28 12:00 UTC
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void PrepareFolder() {
    static const Folder folder;
    (void)folder;
}

// A server's picture list: every field filled as the server fills it, one or two categories each,
// releases spread over the last year.
std::string CatalogueText() {
    std::string text = "{\"cardsConfig\":[";
    for (int i = 0; i < kPictures; ++i) {
        if (i) text += ',';
        const int category = i % kCategories + 1;
        const int second = (i * 7) % kCategories + 1;
        const int day = i % 28 + 1;
        const int month = i % 12 + 1;
        text += fmt::format(
            R"({{"uid":"{}","id":"picture_{}","categoryId":"{},{}","categoryGroup":"{}","purchaseType":"{}",)"
            R"("purchaseCount":"{}","releaseDate":"{:02}-{:02}-26:{:02}","isValid":"1","fillType":"0","top":"0",)"
            R"("sort":"{}","shape":"{}","theme":null,"minVersion":"1.0","gid":null,"tag":"{}","storeItemId":null,)"
            R"("isFree":"{}","isColoring":"0","tokenCount":"{}","index":{},"isNew":false,"isShow":false,)"
            R"("effects":null,"inGameVar":"5|0.5,1","isRestriction":false,"isShield":"0","isDaily":false,)"
            R"("recDate":null,"isRecommended":false}})",
            100000 + i, i, category, second, category, i % 5 == 0 ? 4 : 1, i % 5 == 0 ? 2 : 0, month, day,
            i % 24, i, i % 3 == 0 ? 2 : 1, i % 3, i % 97 == 0 ? 1 : 0, i % 11 == 0 ? 30 : 0, i);
    }
    text += "]}";
    return text;
}

std::vector<CategoryPtr> Categories() {
    std::vector<CategoryPtr> categories;
    for (int i = 1; i <= kCategories; ++i)
        categories.push_back(std::make_shared<CategoryVO>(CategoryVO{
            std::to_string(i), "Category" + std::to_string(i), std::to_string(kCategories - i), "-1"}));
    return categories;
}

// The hub holds every picture and category once the engine side has run.
void CheckLoaded() {
    GameDataManager& hub = GameDataManager::Instance();
    if (hub.CardsConfig().size() != kPictures || hub.CurCategoryConfig().size() != kCategories + 0u)
        std::abort();
}

// The simdjson side: the file loaded padded, as that parser wants it, and parsed into its DOM.
double SimdParseSeconds(const std::string& path) {
    const double start = bench::WallSeconds();
    simdjson::padded_string text;
    if (simdjson::padded_string::load(path).get(text)) std::abort();
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (parser.parse(text).get(document)) std::abort();
    benchmark::DoNotOptimize(document);
    return bench::WallSeconds() - start;
}

void BM_CatalogueStartAgainstDocumentParse(benchmark::State& state) {
    PrepareFolder();
    auto decoded = CardSaveManager::CardListFromJson(CatalogueText());
    if (!decoded) std::abort();
    GameDataManager::Instance().CardVOListToDict(std::move(*decoded));
    CardSaveManager::SaveCardData();
    const std::string path = CardSaveManager::LivePath(CardSaveManager::CardName);
    // The baseline must have read what the engine reads, or its time means nothing.
    const DocumentRows check = ParseDocumentFile(path);
    if (!check.parsed || check.rows != kPictures || check.lastId != fmt::format("picture_{}", kPictures - 1))
        std::abort();
    bench::SideBySide sides;
    double simdSeconds = 0;
    for (auto _ : state) {
        sides.StartEngine();
        CardSaveManager::LoadCardData();
        GameDataManager::Instance().SetCategoryConfig(Categories());
        sides.StartBaseline();
        {
            const DocumentRows document = ParseDocumentFile(path);
            benchmark::DoNotOptimize(document.rows);
        }
        sides.EndIteration(state);
        simdSeconds += SimdParseSeconds(path);
        CheckLoaded();
    }
    sides.Report(state, kGoalRatio);
    const double n = static_cast<double>(state.iterations());
    state.counters["simd_ms"] = simdSeconds / n * 1e3;
    state.counters["simd_ratio"] = state.counters["engine_ms"] / state.counters["simd_ms"];
}

void BM_CatalogueRefreshAgainstDocumentParse(benchmark::State& state) {
    PrepareFolder();
    const std::string text = CatalogueText();
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.StartEngine();
        auto decoded = CardSaveManager::CardListFromJson(text);
        if (!decoded || decoded->size() != kPictures) std::abort();
        GameDataManager::Instance().CardVOListToDict(std::move(*decoded));
        CardSaveManager::SaveCardData();
        CardSaveManager::LoadCardData();
        GameDataManager::Instance().SetCategoryConfig(Categories());
        sides.StartBaseline();
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
        sides.EndIteration(state);
        CheckLoaded();
    }
    sides.Report(state, kGoalRatio);
}

}  // namespace

BENCHMARK(BM_CatalogueStartAgainstDocumentParse)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueRefreshAgainstDocumentParse)->UseManualTime()->Unit(benchmark::kMillisecond);
