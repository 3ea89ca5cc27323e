// Saved-state lists re-parse their whole text on every call, so a long list must scan fast:
// a 5,000-id list, 10,000 membership tests and 1,000 saves, each timed per call.

#include "core/PlayerPrefHelper.h"

#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <filesystem>
#include <random>

namespace {

constexpr int kIds = 5000;

struct Fixture {
    Fixture() {
        folder =
            std::filesystem::temp_directory_path() / fmt::format("core-bench-{}-{}", getpid(), ++s_count);
        std::filesystem::remove_all(folder);
        prefs = engine::PreferenceStore::Open(folder / "preferences.sqlite");
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        std::string comma;
        std::string bar;
        for (int i = 0; i < kIds; ++i) {
            const std::string id = fmt::format("{}", 100000 + i * 7);
            comma += (i ? "," : "") + id;
            bar += (i ? "|" : "") + id;
            ids.push_back(id);
        }
        prefs->SetString("PaintedPictureID", comma);
        prefs->SetString("TimeFreeCompleted", bar);
        static_cast<void>(prefs->Save());
        // Half the probes are stored ids, half are near misses that share a prefix with one.
        std::mt19937 random(42);
        for (int i = 0; i < 10000; ++i) {
            const std::string& id = ids[random() % ids.size()];
            probes.push_back(i % 2 ? id : id.substr(0, 5));
        }
    }
    ~Fixture() {
        helper.reset();
        record.reset();
        prefs.reset();
        std::filesystem::remove_all(folder);
    }
    static inline int s_count = 0;
    std::filesystem::path folder;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    std::unique_ptr<PlayerPrefHelper> helper;
    std::vector<std::string> ids;
    std::vector<std::string> probes;
};

void BM_ExistCertainDataOn5000Ids(benchmark::State& state) {
    Fixture fixture;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.helper->ExistCertainData("PaintedPictureID", fixture.probes[next]));
        next = (next + 1) % fixture.probes.size();
    }
}
BENCHMARK(BM_ExistCertainDataOn5000Ids)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_BarListMembershipOn5000Ids(benchmark::State& state) {
    Fixture fixture;
    std::size_t next = 0;
    // A stored id: the append setter's membership test finds it and writes nothing.
    for (auto _ : state) {
        fixture.helper->SetCompletedTimeFreeCardStrs(fixture.ids[next]);
        next = (next + 1) % fixture.ids.size();
    }
}
BENCHMARK(BM_BarListMembershipOn5000Ids)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// Moves an id to the front and writes the 5,000-id text back; the record flushes it.
void BM_SaveDataListOn5000Ids(benchmark::State& state) {
    Fixture fixture;
    std::size_t next = 0;
    for (auto _ : state) {
        fixture.helper->SaveDataList("PaintedPictureID", fixture.ids[next]);
        next = (next + 1) % fixture.ids.size();
    }
}
BENCHMARK(BM_SaveDataListOn5000Ids)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The same rewrite without the flush, to show the parsing and joining alone.
void BM_SaveUniqueToLocalRecordKeyOn5000Ids(benchmark::State& state) {
    Fixture fixture;
    std::string list;
    for (const std::string& id : fixture.ids) list += (list.empty() ? "" : ",") + id;
    fixture.record->SetPlayerString("ClimbTowerGotCardListKey_", list);
    int next = 0;
    for (auto _ : state) {
        fixture.helper->SaveUniqueToLocal("ClimbTowerGotCardListKey_",
                                          fixture.ids[static_cast<std::size_t>(next)]);
        next = (next + 1) % kIds;
    }
}
BENCHMARK(BM_SaveUniqueToLocalRecordKeyOn5000Ids)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
