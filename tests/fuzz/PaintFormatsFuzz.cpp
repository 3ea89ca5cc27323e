// Feeds arbitrary text to the region description and progress readers. Neither may crash, and a
// progress that reads back must hold each uid once and survive its own round trip.
#include "engine/core/Log.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/FillProgress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A refused text only skips this block; the progress reader below gets the same bytes either
    // way.
    if (engine::Result<ArtRawData> art = ArtRawData::Parse(text)) {
        for (const int uid : art->GetUids()) {
            // Every uid the art lists must also be found by lookup.
            if (!art->GetRegionInfo(uid)) std::abort();
            (void)art->GetCenterPointOfRegion(uid, 1024);
        }
        // These calls take a position in the palette, except the last, which takes the entry's id.
        // Their results are dropped, as only returning normally matters.
        for (int position = 0; position < static_cast<int>(art->palatte.size()); ++position) {
            (void)art->GetMaxSizeRegionOfPalette(position);
            (void)art->GetMinSizeRegionOfPalette(position);
            engine::Color colour;
            (void)art->GetUVRectOfPalette(position, 1024, 1024, colour);
            (void)art->GetRegionsOfPalatte(art->palatte[static_cast<size_t>(position)].id);
        }
    }

    if (engine::Result<FillProgress> progress = FillProgress::FromJson(text)) {
        std::unordered_set<int> seen;
        for (const int uid : progress->filledRegions) {
            // The insert fails on a repeated uid, and the lookup must agree with the list.
            if (!seen.insert(uid).second || !progress->HasFilledRegion(uid)) std::abort();
        }
        // Text written from an accepted progress must be accepted again with equal regions, so a
        // refusal here counts as a failure.
        engine::Result<FillProgress> again = FillProgress::FromJson(progress->ToJson());
        if (!again || again->filledRegions != progress->filledRegions) std::abort();
    }
    return 0;
}
