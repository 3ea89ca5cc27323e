// Feeds arbitrary bytes to the ".color" region record reader. It may refuse them but must never
// crash or over-read, and a record it accepts must write back to the same bytes and keep every
// pixel index inside its picture.
#include "engine/core/Log.h"
#include "imaging/tools/CardMetaInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> bytes(data, size);
    engine::Result<QuilletSpace::CardMetaInfo> record = QuilletSpace::CardMetaInfo::Deserialize(bytes);
    if (!record) return 0;
    const std::int64_t pixels = std::int64_t{record->width} * record->height;
    if (record->regions) {
        for (const QuilletSpace::ColorRegion& region : *record->regions) {
            if (!region.colorsIndex) continue;
            for (const std::int32_t index : *region.colorsIndex) {
                if (index < 0 || index >= pixels) std::abort();
            }
        }
    }
    const std::vector<std::uint8_t> again = record->Serialize();
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    return 0;
}
