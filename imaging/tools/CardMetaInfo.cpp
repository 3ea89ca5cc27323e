/*
 * Turns a region record into bytes and back, and answers look-ups on it by walking its region
 * list. Serialize pushes the fields through Writer and Deserialize pulls them through Reader in
 * the same order, so a field added, moved or resized on one side must change on the other and in
 * the two size constants. Reader's failure sticks, which lets Deserialize read a group of fields
 * first and test Ok() once before it uses them.
 */
#include "imaging/tools/CardMetaInfo.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace QuilletSpace {

namespace {

constexpr char kMagic[4] = {'Q', 'C', 'M', 'I'};

// Builds the byte form by shifting, not by copying memory, so the result is little-endian on any
// host.
class Writer {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16(std::uint16_t v) { Little(v, 2); }
    void U32(std::uint32_t v) { Little(v, 4); }
    // The cast keeps the bit pattern, so -1 goes out as four FF bytes and Reader::I32 turns them
    // back into -1.
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Raw(const void* data, size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    // Moves the buffer out, so this is the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    // Lowest byte first: U16(0x0102) appends 02, then 01.
    void Little(std::uint32_t v, int count) {
        for (int i = 0; i < count; ++i) m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> m_bytes;
};

// Every read checks the bytes left; the first failure sticks and later reads give zeros.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    [[nodiscard]] bool Ok() const { return m_ok; }
    // Gives 0 once a read has failed, so a count tested against it is then refused unless it is 0.
    [[nodiscard]] size_t Left() const { return m_ok ? m_bytes.size() - m_at : 0; }
    // Compares with the bytes left instead of adding count to m_at, because a huge count could
    // wrap the sum. m_at never passes the end, so the subtraction cannot wrap. A failed test here
    // also marks the whole reader as failed.
    [[nodiscard]] bool Has(size_t count) {
        if (!m_ok || count > m_bytes.size() - m_at) m_ok = false;
        return m_ok;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return Little(4); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    float F32() { return std::bit_cast<float>(U32()); }
    // On failure out keeps its old content and the position does not move.
    bool Raw(void* out, size_t size) {
        if (!Has(size)) return false;
        std::memcpy(out, m_bytes.data() + m_at, size);
        m_at += size;
        return true;
    }

private:
    // Mirror of Writer::Little: bytes 02 01 give 0x0102. The 0 returned on failure looks like a
    // real value, so callers must ask Ok().
    std::uint32_t Little(int count) {
        if (!Has(static_cast<size_t>(count))) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v |= static_cast<std::uint32_t>(m_bytes[m_at + static_cast<size_t>(i)]) << (8 * i);
        m_at += static_cast<size_t>(count);
        return v;
    }
    std::span<const std::uint8_t> m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

// Bytes of one region record without its pixel list, and of one palette entry.
constexpr size_t kRegionFixedBytes = 4 + 4 + 2 + 2 + 4 + 1 + 1 + 12;
// 16 bytes; the region constant above comes to 30 and also leaves out the u32 in front of a pixel
// list. Both are lower bounds used to cap a count before memory is reserved.
constexpr size_t kPaletteEntryBytes = 4 + 12;

bool Finite(float r, float g, float b) { return std::isfinite(r) && std::isfinite(g) && std::isfinite(b); }

}  // namespace

// With width 100, (3, 2) is index 203. x must lie in 0 to width - 1, since x = width would name
// the first pixel of the next row. The first region in list order that holds the index wins; -1
// means none does or there is no list.
std::int32_t CardMetaInfo::GetUidByPos(int x, int y) const {
    if (!regions) return -1;
    const std::int32_t index = x + y * width;
    for (const ColorRegion& region : *regions) {
        if (region.Holds(index)) return region.uid;
    }
    return -1;
}

// The first match wins, and Deserialize does not refuse repeated uids. A stored palette index of
// -1 cannot be told from an unknown uid, as the index is not range-checked on loading.
std::int32_t CardMetaInfo::GetPalatteIndexByUid(std::int32_t uid) const {
    if (!regions) return -1;
    for (const ColorRegion& region : *regions) {
        if (region.uid == uid) return region.colorPaletteIndex;
    }
    return -1;
}

void CardMetaInfo::ClearAllColorIndex() {
    if (!regions) return;
    for (ColorRegion& region : *regions) region.RemoveColorIndexInfo();
}

void CardMetaInfo::DebugLog() const {
    engine::Log::Info("########## Texture : {} meta info :width {} , height: {} , info begin!", name, width,
                      height);
    // A missing list and an empty one both show as 0 here.
    engine::Log::Info("region count : {}", regions ? regions->size() : 0);
    if (regions) {
        for (const ColorRegion& region : *regions) {
            engine::Log::Info(
                "uid：{} , seed pos x: {} pos y:{} , diamater: {} , palatte index: {}, available : {}",
                region.uid, region.seedPos.x, region.seedPos.y, region.diameter, region.colorPaletteIndex,
                region.available ? "True" : "False");
        }
    }
    engine::Log::Info("-------------------- color palatte info: ---------------------------");
    if (colorPalette) {
        for (const auto& [number, colour] : *colorPalette)
            engine::Log::Info("Palatte Index:{}, color: {}, {}, {}", number, colour.r, colour.g, colour.b);
    } else {
        engine::Log::Error("Color palatte is null!");
    }
    engine::Log::Info("########## Texture End ! {}", name);
}

// Writes what the record holds without testing it. The limits are enforced on reading, so a name
// over kMaxNameBytes or a side over kMaxSide gives bytes that Deserialize refuses.
std::vector<std::uint8_t> CardMetaInfo::Serialize() const {
    Writer out;
    out.Raw(kMagic, sizeof kMagic);
    out.U16(kFormatVersion);
    out.U16(0);
    out.U32(static_cast<std::uint32_t>(name.size()));
    out.Raw(name.data(), name.size());
    out.I32(width);
    out.I32(height);
    // The flag keeps "no list" apart from "empty list", which share the count 0.
    out.U8(regions ? 1 : 0);
    out.U32(regions ? static_cast<std::uint32_t>(regions->size()) : 0);
    if (regions) {
        for (const ColorRegion& region : *regions) {
            out.I32(region.uid);
            out.I32(region.colorPaletteIndex);
            out.I16(region.seedPos.x);
            out.I16(region.seedPos.y);
            out.I32(region.diameter);
            out.U8(region.available ? 1 : 0);
            // Unlike the outer lists, a missing pixel list writes no count at all, only this flag.
            out.U8(region.colorsIndex ? 1 : 0);
            if (region.colorsIndex) {
                out.U32(static_cast<std::uint32_t>(region.colorsIndex->size()));
                for (const std::int32_t index : *region.colorsIndex) out.I32(index);
            }
            out.F32(region.filledColorR);
            out.F32(region.filledColorG);
            out.F32(region.filledColorB);
        }
    }
    out.U8(colorPalette ? 1 : 0);
    out.U32(colorPalette ? static_cast<std::uint32_t>(colorPalette->size()) : 0);
    if (colorPalette) {
        // std::map walks its keys in ascending order, which is the order Deserialize insists on.
        for (const auto& [number, colour] : *colorPalette) {
            out.I32(number);
            out.F32(colour.r);
            out.F32(colour.g);
            out.F32(colour.b);
        }
    }
    return out.Take();
}

engine::Result<CardMetaInfo> CardMetaInfo::Deserialize(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    char magic[4] = {};
    // Raw runs first, so input shorter than four bytes is refused before the comparison.
    if (!in.Raw(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return engine::Error("not a region record");
    const std::uint16_t version = in.U16();
    const std::uint16_t reserved = in.U16();
    if (!in.Ok() || version != kFormatVersion || reserved != 0)
        return engine::Error("region record of an unknown version");

    CardMetaInfo record;
    const std::uint32_t nameBytes = in.U32();
    // The length is capped and checked against the input before the resize, so a false length
    // cannot cause a large allocation.
    if (!in.Ok() || nameBytes > kMaxNameBytes || !in.Has(nameBytes))
        return engine::Error("region record: bad name");
    record.name.resize(nameBytes);
    if (!in.Raw(record.name.data(), nameBytes)) return engine::Error("region record: bad name");
    record.width = in.I32();
    record.height = in.I32();
    if (!in.Ok() || record.width < 0 || record.height < 0 || record.width > kMaxSide ||
        record.height > kMaxSide)
        return engine::Error("region record: bad size");
    // In 64 bits the unsigned count and the signed index below both compare by value. The largest
    // picture has 16384 * 16384 = 268435456 pixels, so each index fits an int32. A picture with a
    // zero side accepts no pixel index.
    const std::int64_t pixelCount = std::int64_t{record.width} * record.height;

    const std::uint8_t hasRegions = in.U8();
    const std::uint32_t regionCount = in.U32();
    // Dividing the bytes left avoids an overflow that count * size could have: with 100 bytes
    // left, 100 / 30 allows at most 3 regions. A count without its flag is refused too.
    if (!in.Ok() || hasRegions > 1 || (hasRegions == 0 && regionCount != 0) ||
        regionCount > in.Left() / kRegionFixedBytes)
        return engine::Error("region record: bad region count");
    if (hasRegions) {
        record.regions.emplace();
        record.regions->reserve(regionCount);
        for (std::uint32_t i = 0; i < regionCount; ++i) {
            ColorRegion region;
            region.uid = in.I32();
            region.colorPaletteIndex = in.I32();
            region.seedPos.x = in.I16();
            region.seedPos.y = in.I16();
            region.diameter = in.I32();
            const std::uint8_t available = in.U8();
            const std::uint8_t hasPixels = in.U8();
            if (!in.Ok() || available > 1 || hasPixels > 1) return engine::Error("region record: bad region");
            region.available = available == 1;
            if (hasPixels) {
                const std::uint32_t count = in.U32();
                if (!in.Ok() || count > in.Left() / 4 || count > pixelCount)
                    return engine::Error("region record: bad pixel count");
                // A fresh ColorRegion is taken to hold a pixel list already; that is why the other
                // branch has to remove it.
                region.colorsIndex->resize(count);
                for (std::int32_t& index : *region.colorsIndex) {
                    index = in.I32();
                    if (index < 0 || index >= pixelCount)
                        return engine::Error("region record: pixel outside the picture");
                }
            } else {
                region.RemoveColorIndexInfo();
            }
            region.filledColorR = in.F32();
            region.filledColorG = in.F32();
            region.filledColorB = in.F32();
            // Both tests are needed: a read past the end yields 0.0, which is finite.
            if (!in.Ok() || !Finite(region.filledColorR, region.filledColorG, region.filledColorB))
                return engine::Error("region record: bad region colour");
            record.regions->push_back(std::move(region));
        }
    }

    const std::uint8_t hasPalette = in.U8();
    const std::uint32_t paletteCount = in.U32();
    if (!in.Ok() || hasPalette > 1 || (hasPalette == 0 && paletteCount != 0) ||
        paletteCount > in.Left() / kPaletteEntryBytes)
        return engine::Error("region record: bad palette count");
    if (hasPalette) {
        record.colorPalette.emplace();
        for (std::uint32_t i = 0; i < paletteCount; ++i) {
            const std::int32_t number = in.I32();
            // Braces evaluate their items from left to right, so r, g and b are read in file
            // order. A call with parentheses would not promise that.
            RawColor colour{in.F32(), in.F32(), in.F32()};
            // Numbers strictly ascending, as written: one record has one byte form.
            const bool ascending =
                record.colorPalette->empty() || number > record.colorPalette->rbegin()->first;
            if (!in.Ok() || !Finite(colour.r, colour.g, colour.b) || !ascending)
                return engine::Error("region record: bad palette entry");
            // The new number is larger than all before it, so the end is the exact place and no
            // search is needed.
            record.colorPalette->emplace_hint(record.colorPalette->end(), number, colour);
        }
    }
    // The record must use up its input exactly, so appended bytes make it invalid.
    if (!in.Ok() || in.Left() != 0) return engine::Error("region record: bytes after the record");
    return record;
}

}  // namespace QuilletSpace
