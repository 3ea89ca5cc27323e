// One flush after a single changed key on a store of 2,000 keys: the painting pages flush at every fill.

#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <filesystem>

namespace {

// Fills a store in a private folder with 2,000 keys of three types and saves it once, then times
// passes that each set one float and save. The process id in the folder name keeps runs side by
// side apart, and the folder is removed at both ends.
void BM_SaveOneChangedKeyOf2000(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("prefs-bench-{}", getpid());
    std::filesystem::remove_all(folder);
    auto store = engine::PreferenceStore::Open(folder / "preferences.sqlite");
    for (int i = 0; i < 2000; ++i) {
        // Key 1 falls in the float branch (1 % 3 == 1), so the loop's CARD_PROGRESS1 overwrites an
        // existing key and the count stays 2,000.
        if (i % 3 == 0)
            store->SetInt(fmt::format("CARD_PROGRESS_int_{}", i), i);
        else if (i % 3 == 1)
            store->SetFloat(fmt::format("CARD_PROGRESS{}", i), 0.5f);
        else
            store->SetString(fmt::format("list_{}", i), std::string(64, 'x'));
    }
    if (!store->Save()) state.SkipWithError("initial save failed");
    float progress = 0.0f;
    for (auto _ : state) {
        progress += 0.001f;
        store->SetFloat("CARD_PROGRESS1", progress);
        if (!store->Save()) state.SkipWithError("save failed");
    }
    store.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveOneChangedKeyOf2000)->Unit(benchmark::kMicrosecond);

}  // namespace
