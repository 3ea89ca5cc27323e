// The achievement model's two costs the player feels, each timed in turn with a plain baseline in
// every iteration:
// - BM_ModelBuildAgainstSortByOrd: building the model from 500 achievement rows (300 game stages
//   in 100 groups of three, 200 theme achievements) and reading both lists the achievement pages
//   show (GetUpdatedFrutionDatas 1 and 2), against a std::sort of the same rows by `ord` (goal:
//   ratio within 3).
// - BM_CompletionUpdateAgainstOnePass: one completion's achievement update (UpdateFruitionPainter
//   with the completed picture's category, then UpdateFruitionsState) with 5,000 completed pictures
//   in 50 categories, against one pass over the completed list that finds each picture and counts
//   its category (goal: ratio within 2). Every iteration the list gains or loses its last picture,
//   so the picture count and one category count change and are written, as after a completion.
// Both run over the real saved state: a SQLite preference store, the player record over it, the
// offline account's picture lists.

#include "bench/support/SideBySide.h"

#include "rewards/FruitionDataManager.h"

#include "core/CardVO.h"
#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"

#include "data/CatalogueServices.h"
#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kGroups = 100;
constexpr int kStagesPerGroup = 3;
constexpr int kThemeAchievements = 200;
constexpr int kCompleted = 5000;
constexpr int kCategories = 50;

nlohmann::json GameRow(int group, int sub, const std::string& type, const std::string& value1, int target,
                       int ord) {
    return {{"id", std::to_string(group * 100 + sub)},
            {"largeType", "1"},
            {"ord", std::to_string(ord)},
            {"groupId", std::to_string(group)},
            {"subId", std::to_string(sub)},
            {"isValid", "1"},
            {"type", type},
            {"value1", value1},
            {"tgNumber", std::to_string(target)},
            {"name", "401"},
            {"describe", "411"},
            {"madelIconRemote", "medal_paint"},
            {"rewardType", "1"},
            {"rewardVar", "2"}};
}

nlohmann::json ThemeRow(int index, int ord) {
    return {{"id", std::to_string(100000 + index)},
            {"largeType", "2"},
            {"ord", std::to_string(ord)},
            {"isValid", "1"},
            {"type", "1"},
            {"value1", fmt::format("theme_{}", index)},
            {"tgNumber", "3"},
            {"name", "401"},
            {"describe", "411"},
            {"madelIconRemote", "medal_paint"},
            {"rewardType", "1"},
            {"rewardVar", "1"},
            {"timeStart", "2020-01-01 00:00:00"}};
}

struct SavedState {
    SavedState() {
        engine::Log::SetEngineLogEnabled(false);
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        std::string pattern = (std::filesystem::temp_directory_path() / "achievementbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        engine::Settings::Instance().Set("folders.persistent", folder);
        prefs = engine::PreferenceStore::Open(folder + "/prefs.db");
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        owner.Provide(*helper);
        owner.Provide<engine::PreferenceStore>(*prefs);
        owner.Provide<CatalogueSource>(hub);
        account = &world.CreateObject("OfflineAccountManager").AddComponent<OfflineAccountManager>();
        model = &owner.Create<FruitionDataManager>();
    }
    ~SavedState() {
        world.DestroyImmediate(*account->GetObject());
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
    engine::World world{engine::ClockMode::Virtual};
    OfflineAccountManager* account = nullptr;
    FruitionDataManager* model = nullptr;
};

// The 500 rows, listed with their ord shuffled so the sort has work to do; some progress recorded.
void FiveHundredRows(SavedState& state) {
    GameDataManager& hub = GameDataManager::Instance();
    hub.FruitionConfig.clear();
    const auto ord = [](int position) { return (position * 7919) % 997; };
    int position = 0;
    for (int group = 1; group <= kGroups; ++group)
        for (int sub = 1; sub <= kStagesPerGroup; ++sub)
            hub.FruitionConfig.push_back(GameRow(group, sub, "2", "", sub * 10, ord(position++)));
    for (int index = 0; index < kThemeAchievements; ++index)
        hub.FruitionConfig.push_back(ThemeRow(index, ord(position++)));
    for (int group = 1; group <= kGroups; group += 2)
        state.helper->SetFruitionProgress(std::to_string(group * 100 + 1), 12);
}

void BM_ModelBuildAgainstSortByOrd(benchmark::State& state) {
    SavedState saved;
    FiveHundredRows(saved);
    const std::vector<nlohmann::json>& rows = GameDataManager::Instance().FruitionConfig;
    const auto ordOf = [](const nlohmann::json& row) {
        return CatalogueInt(row.at("ord").get_ref<const std::string&>(), 0);
    };
    // The first build runs the one-time migrations (each saves the store); the timed builds are
    // the ones every later start and every row load make.
    saved.model->InitFruitionData();
    bench::SideBySide timer;
    std::size_t game = 0;
    std::size_t themes = 0;
    std::size_t sorted = 0;
    for (auto _ : state) {
        timer.StartEngine();
        saved.model->InitFruitionData();
        game = saved.model->GetUpdatedFrutionDatas(1).size();
        themes = saved.model->GetUpdatedFrutionDatas(2).size();
        benchmark::DoNotOptimize(game + themes);
        timer.StartBaseline();
        std::vector<nlohmann::json> copy = rows;
        std::ranges::sort(
            copy, [&](const nlohmann::json& a, const nlohmann::json& b) { return ordOf(a) < ordOf(b); });
        sorted = copy.size();
        benchmark::DoNotOptimize(copy.data());
        timer.EndIteration(state);
    }
    if (saved.model->gameFruitionDatas().size() != kGroups * kStagesPerGroup || game != kGroups ||
        themes != kThemeAchievements || sorted != rows.size())
        state.SkipWithError("wrong model");
    timer.Report(state, 3.0);
}
BENCHMARK(BM_ModelBuildAgainstSortByOrd)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CompletionUpdateAgainstOnePass(benchmark::State& state) {
    SavedState saved;
    GameDataManager& hub = GameDataManager::Instance();
    hub.FruitionConfig.clear();
    // The picture count (three stages) and three stages per category, with targets out of reach.
    int ord = 0;
    for (int sub = 1; sub <= kStagesPerGroup; ++sub)
        hub.FruitionConfig.push_back(GameRow(1, sub, "2", "", 10000 * sub, ord++));
    for (int category = 0; category < kCategories; ++category)
        for (int sub = 1; sub <= kStagesPerGroup; ++sub)
            hub.FruitionConfig.push_back(
                GameRow(10 + category, sub, "3", std::to_string(category), 10000 * sub, ord++));
    std::vector<CardPtr> cards;
    std::vector<std::string>& history = saved.account->completedHistoryIdsList;
    for (int i = 0; i < kCompleted; ++i) {
        auto card = std::make_shared<CardVO>();
        card->id = fmt::format("pic_{:05}", i);
        card->categoryId = std::to_string(i % kCategories);
        card->isValid = "1";
        history.push_back(card->id);
        cards.push_back(std::move(card));
    }
    hub.CardVOListToDict(std::move(cards));
    saved.model->InitFruitionData();
    // The baseline's own index of the same pictures.
    std::unordered_map<std::string, CardPtr> index;
    for (const CardPtr& card : hub.CardsConfig()) index.emplace(card->id, card);
    const std::string last = history.back();
    const std::string lastCategory = hub.GetCardVO(last)->categoryId;

    bench::SideBySide timer;
    std::size_t counted = 0;
    bool full = true;
    for (auto _ : state) {
        // The completion: the list gains its last picture (or, the next time, loses it again).
        full = !full;
        if (full)
            history.push_back(last);
        else
            history.pop_back();
        timer.StartEngine();
        saved.model->UpdateFruitionPainter(lastCategory);
        saved.model->UpdateFruitionsState(last);
        timer.StartBaseline();
        std::unordered_map<std::string, int> counts;
        for (const std::string& id : history) {
            const auto found = index.find(id);
            if (found != index.end()) ++counts[found->second->categoryId];
        }
        counted = counts.size();
        benchmark::DoNotOptimize(counted);
        timer.EndIteration(state);
    }
    const int pictures = saved.helper->GetFruitionProgress("101");
    if (counted != kCategories || pictures != static_cast<int>(history.size()))
        state.SkipWithError("wrong counts");
    timer.Report(state, 2.0);
}
BENCHMARK(BM_CompletionUpdateAgainstOnePass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
