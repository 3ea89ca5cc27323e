#pragma once
// uid -> the pixel indexes of that region still to fill, kept flat: a count and an offset per
// uid over one index array (4 bytes a pixel), instead of one node-based set per region.

#include <cstdint>
#include <set>
#include <span>
#include <vector>

class RegionPixelSets {
public:
    // Region uids decode to 0..5592; 0 is no region.
    static constexpr int kMaxUid = 5592;

    // Drops every entry and its pixels.
    void Clear();
    // Every non-zero uid given gets an empty entry; all earlier entries go.
    void Prebuild(const std::set<int>& uids);
    enum class Pixels { Unfilled, All };
    // Adds each pixel whose uid has an entry (only those with filledMap 0 for Unfilled) to that
    // entry. A pixel already in its set stays there once.
    void Add(std::span<const std::int16_t> uidMap, std::span<const std::uint8_t> filledMap, Pixels which);
    // Drops one entry and frees its pixels from the sets.
    void Remove(int uid);

    [[nodiscard]] bool Contains(int uid) const {
        return uid > 0 && uid <= kMaxUid && !m_present.empty() && m_present[static_cast<size_t>(uid)] != 0;
    }
    // Ascending pixel indexes of the entry; empty when the uid has none.
    [[nodiscard]] std::span<const std::int32_t> Get(int uid) const;
    [[nodiscard]] int Count() const { return m_entryCount; }
    [[nodiscard]] std::vector<int> Uids() const;
    [[nodiscard]] size_t MemoryBytes() const;

private:
    void Rebuild(std::span<const std::int16_t> uidMap);

    std::vector<std::uint8_t> m_present;  // per uid
    std::vector<std::int32_t> m_offsets;  // per uid, into m_indices
    std::vector<std::int32_t> m_counts;   // per uid
    std::vector<std::int32_t> m_indices;
    std::vector<std::uint64_t> m_member;  // one bit a pixel: in its uid's set
    int m_entryCount = 0;
};
