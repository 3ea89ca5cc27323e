// A picture package's region map, as bytes from anywhere: decoded straight into the pixel model
// with its survey under a small pixel budget. No crash, no undefined behaviour; a decoded map has
// its maps at its size, the survey's runs lie inside it on pixels of their own uid, and the plain
// decode gives the same maps.
#include "paint/canvas/CardFillEngine.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    const std::span<const std::uint8_t> bytes(data, size);
    constexpr std::int64_t kMaxPixels = 1 << 18;
    CardFillEngine surveyed;
    RegionMapSurvey survey;
    const bool decoded = static_cast<bool>(surveyed.DecodeRegionPng(bytes, kMaxPixels, survey));
    CardFillEngine plain;
    if (decoded != static_cast<bool>(plain.DecodeRegionPng(bytes, kMaxPixels))) std::abort();
    if (!decoded) return 0;
    const auto length = static_cast<std::size_t>(surveyed.width) * static_cast<std::size_t>(surveyed.height);
    if (surveyed.uidMap.size() != length || surveyed.palatteMap.size() != length) std::abort();
    if (surveyed.uidMap != plain.uidMap || surveyed.palatteMap != plain.palatteMap) std::abort();
    for (const TaggedRun& tagged : survey.runs) {
        const PixelRun& run = tagged.run;
        if (run.start < 0 || run.length <= 0 || static_cast<std::size_t>(run.start) + run.length > length)
            std::abort();
        for (std::int32_t i = run.start; i < run.start + run.length; ++i)
            if (surveyed.uidMap[static_cast<std::size_t>(i)] != tagged.uid) std::abort();
    }
    return 0;
}
