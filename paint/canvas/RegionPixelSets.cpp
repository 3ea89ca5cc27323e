#include "paint/canvas/RegionPixelSets.h"

#include <algorithm>

namespace {
constexpr size_t kSlots = RegionPixelSets::kMaxUid + 1;
}

void RegionPixelSets::Clear() {
    m_present.clear();
    m_offsets.clear();
    m_counts.clear();
    m_indices.clear();
    m_member.clear();
    m_present.shrink_to_fit();
    m_offsets.shrink_to_fit();
    m_counts.shrink_to_fit();
    m_indices.shrink_to_fit();
    m_member.shrink_to_fit();
    m_entryCount = 0;
}

void RegionPixelSets::Prebuild(const std::set<int>& uids) {
    Clear();
    m_present.assign(kSlots, 0);
    m_offsets.assign(kSlots, 0);
    m_counts.assign(kSlots, 0);
    for (const int uid : uids) {
        if (uid <= 0 || uid > kMaxUid) continue;
        m_present[static_cast<size_t>(uid)] = 1;
        ++m_entryCount;
    }
}

void RegionPixelSets::Add(std::span<const std::int16_t> uidMap, std::span<const std::uint8_t> filledMap, Pixels which) {
    if (m_entryCount == 0) return;
    const size_t length = uidMap.size();
    if (m_member.size() * 64 < length) m_member.resize((length + 63) / 64, 0);
    const bool all = which == Pixels::All || filledMap.size() < length;
    for (size_t i = 0; i < length; ++i) {
        const int uid = uidMap[i];
        if (uid <= 0 || uid > kMaxUid || !m_present[static_cast<size_t>(uid)]) continue;
        if (!all && filledMap[i] != 0) continue;
        m_member[i >> 6] |= std::uint64_t{1} << (i & 63);
    }
    Rebuild(uidMap);
}

void RegionPixelSets::Rebuild(std::span<const std::int16_t> uidMap) {
    // Two passes over the map: count per uid, then place each member at its uid's next slot.
    std::fill(m_counts.begin(), m_counts.end(), 0);
    const size_t length = uidMap.size();
    for (size_t word = 0; word < m_member.size(); ++word) {
        std::uint64_t bits = m_member[word];
        while (bits) {
            const size_t i = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            if (i < length) ++m_counts[static_cast<size_t>(uidMap[i])];
        }
    }
    std::int32_t offset = 0;
    for (size_t uid = 0; uid < kSlots; ++uid) {
        m_offsets[uid] = offset;
        offset += m_counts[uid];
    }
    m_indices.assign(static_cast<size_t>(offset), 0);
    std::vector<std::int32_t> next(m_offsets);
    for (size_t word = 0; word < m_member.size(); ++word) {
        std::uint64_t bits = m_member[word];
        while (bits) {
            const size_t i = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            if (i < length) m_indices[static_cast<size_t>(next[static_cast<size_t>(uidMap[i])]++)] = static_cast<std::int32_t>(i);
        }
    }
}

void RegionPixelSets::Remove(int uid) {
    if (!Contains(uid)) return;
    for (const std::int32_t index : Get(uid)) {
        m_member[static_cast<size_t>(index) >> 6] &= ~(std::uint64_t{1} << (static_cast<size_t>(index) & 63));
    }
    m_present[static_cast<size_t>(uid)] = 0;
    m_counts[static_cast<size_t>(uid)] = 0;
    --m_entryCount;
}

std::span<const std::int32_t> RegionPixelSets::Get(int uid) const {
    if (!Contains(uid)) return {};
    const auto slot = static_cast<size_t>(uid);
    return std::span<const std::int32_t>(m_indices).subspan(static_cast<size_t>(m_offsets[slot]),
                                                            static_cast<size_t>(m_counts[slot]));
}

std::vector<int> RegionPixelSets::Uids() const {
    std::vector<int> uids;
    for (size_t uid = 1; uid < m_present.size(); ++uid) {
        if (m_present[uid]) uids.push_back(static_cast<int>(uid));
    }
    return uids;
}

size_t RegionPixelSets::MemoryBytes() const {
    return m_present.capacity() + (m_offsets.capacity() + m_counts.capacity() + m_indices.capacity()) * 4 +
           m_member.capacity() * 8;
}
