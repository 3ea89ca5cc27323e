#pragma once
// The region metadata record of one picture, as the region tool stores it in "<name>.color".
//
// The file is our own bounds-checked format, never a serialiser that creates types from bytes:
// "QCMI", u16 version (1), u16 0, then little-endian fields: name (u32 length + UTF-8), i32
// width, i32 height, u8 has-regions, u32 count, regions (i32 uid, i32 colorPaletteIndex, i16 x,
// i16 y, i32 diameter, u8 available, u8 has-pixels, u32 count + i32 indices, f32 r, g, b), u8
// has-palette, u32 count, entries (i32 number, strictly ascending, f32 r, g, b). Every count and length is
// checked against the bytes left before anything is allocated, and the file must end where the record does.

#include "engine/core/Result.h"
#include "imaging/pixels/ColorRegion.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace QuilletSpace {

struct RawColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    bool operator==(const RawColor&) const = default;
};

class CardMetaInfo {
public:
    static constexpr std::uint16_t kFormatVersion = 1;
    static constexpr std::uint32_t kMaxNameBytes = 1024;
    static constexpr std::int32_t kMaxSide = 16384;

    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::optional<std::vector<ColorRegion>> regions;
    std::optional<std::map<std::int32_t, RawColor>> colorPalette;

    CardMetaInfo() = default;
    explicit CardMetaInfo(std::string cardName) : name(std::move(cardName)) {}

    [[nodiscard]] std::int32_t GetUidByPos(int x, int y) const;
    [[nodiscard]] std::int32_t GetPalatteIndexByUid(std::int32_t uid) const;
    void ClearAllColorIndex();
    void DebugLog() const;

    [[nodiscard]] std::vector<std::uint8_t> Serialize() const;
    // Refuses anything but a whole record of this format: wrong magic or version, a count or
    // length beyond the bytes left, a size out of range, a pixel index outside the picture, a
    // colour that is not finite, or bytes after the record.
    [[nodiscard]] static engine::Result<CardMetaInfo> Deserialize(std::span<const std::uint8_t> bytes);
};

}  // namespace QuilletSpace
