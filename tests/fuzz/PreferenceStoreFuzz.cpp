// The preference store opened on a damaged file: it never crashes, reads what it can, and saves
// after changes (moving a file found damaged aside and writing what it holds into a fresh one).
#include "engine/prefs/PreferenceStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    std::error_code ignored;
    const auto folder = fuzz_support::ScratchFolder() / "prefs";
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    const auto file = folder / "preferences.sqlite";
    {
        const auto written = fuzz_support::WriteScratch("prefs/preferences.sqlite", data, size);
        (void)written;
    }
    auto store = engine::PreferenceStore::Open(file);
    for (const char* key : {"k0", "k1", "k2", "f", "s"}) {
        (void)store->GetInt(key);
        (void)store->GetString(key);
    }
    store->SetInt("k1", 11);
    store->DeleteKey("k2");
    store->SetString("new", "value");
    (void)store->Save();
    store->SetFloat("f", 2.5f);
    (void)store->Save();
    return 0;
}
