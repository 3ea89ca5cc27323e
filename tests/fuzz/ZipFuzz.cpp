// The zip reader on arbitrary archives: listing, extracting every entry within a limit, and the
// flat extraction, which must never write outside its folder.
#include "engine/io/Io.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    const auto archive = fuzz_support::WriteScratch("archive.zip", data, size);
    if (auto opened = engine::io::ZipArchive::Open(archive)) {
        for (std::size_t i = 0; i < opened->Entries().size(); ++i) {
            (void)opened->IsSymlink(i);
            (void)opened->Extract(i, 1 << 20);
        }
    }
    const auto out = fuzz_support::ScratchFolder() / "out";
    engine::io::ZipLimits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 4 << 20;
    limits.maxEntries = 256;
    (void)engine::io::ExtractFlat(archive, out, limits);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz_support::ScratchFolder(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name != "archive.zip" && name != "out") std::abort();  // written beside, not inside
    }
    std::filesystem::remove_all(out, ignored);
    return 0;
}
