#include "paint/canvas/RegionPixelSets.h"

#include <algorithm>
#include <limits>

namespace {
constexpr size_t kSlots = RegionPixelSets::kMaxUid + 1;
}

void RegionPixelSets::Clear() {
    m_present.clear();
    m_offsets.clear();
    m_counts.clear();
    m_indices.reset();
    m_indexCount = 0;
    m_member.clear();
    m_present.shrink_to_fit();
    m_offsets.shrink_to_fit();
    m_counts.shrink_to_fit();
    m_member.shrink_to_fit();
    m_memberValid = true;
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

void RegionPixelSets::Add(std::span<const std::int16_t> uidMap, std::span<const std::uint8_t> filledMap,
                          Pixels which) {
    if (m_entryCount == 0) return;
    const size_t length = uidMap.size();
    const bool all = which == Pixels::All || filledMap.size() < length;
    const std::uint8_t* present = m_present.data();
    const auto wanted = [&](size_t i) {
        const int uid = uidMap[i];
        return uid > 0 && uid <= kMaxUid && present[uid] && (all || filledMap[i] == 0);
    };
    if (m_indexCount == 0) {
        BuildFresh(uidMap, filledMap, all);
        return;
    }
    EnsureMemberBits(length);
    for (size_t i = 0; i < length; ++i) {
        if (wanted(i)) m_member[i >> 6] |= std::uint64_t{1} << (i & 63);
    }
    Rebuild(uidMap);
}

void RegionPixelSets::AllocateIndices(size_t count) {
    // Every slot is written by the placing pass, so the array is not zeroed first.
    m_indices = count ? std::make_unique_for_overwrite<std::int32_t[]>(count) : nullptr;
    m_indexCount = count;
}

void RegionPixelSets::BuildFresh(std::span<const std::int16_t> uidMap,
                                 std::span<const std::uint8_t> filledMap, bool all) {
    // Nothing listed yet (the load's case): count, then place, straight from the maps. Pixels
    // come in runs of one uid, so each run is decided once and its pixels handled in a tight loop.
    const size_t length = uidMap.size();
    const std::uint8_t* present = m_present.data();
    const auto forEachWantedRun = [&](auto handle) {
        size_t i = 0;
        while (i < length) {
            const int uid = uidMap[i];
            size_t j = i + 1;
            while (j < length && uidMap[j] == uid) ++j;
            if (uid > 0 && uid <= kMaxUid && present[uid]) handle(static_cast<size_t>(uid), i, j);
            i = j;
        }
    };
    std::fill(m_counts.begin(), m_counts.end(), 0);
    forEachWantedRun([&](size_t uid, size_t begin, size_t end) {
        if (all) {
            m_counts[uid] += static_cast<std::int32_t>(end - begin);
            return;
        }
        std::int32_t open = 0;
        for (size_t k = begin; k < end; ++k) open += filledMap[k] == 0;
        m_counts[uid] += open;
    });
    std::int32_t offset = 0;
    for (size_t uid = 0; uid < m_counts.size(); ++uid) {
        m_offsets[uid] = offset;
        offset += m_counts[uid];
    }
    AllocateIndices(static_cast<size_t>(offset));
    std::vector<std::int32_t> next(m_offsets);
    std::int32_t* indices = m_indices.get();
    forEachWantedRun([&](size_t uid, size_t begin, size_t end) {
        std::int32_t* out = indices + next[uid];
        if (all) {
            for (size_t k = begin; k < end; ++k) *out++ = static_cast<std::int32_t>(k);
        } else {
            for (size_t k = begin; k < end; ++k) {
                *out = static_cast<std::int32_t>(k);
                out += filledMap[k] == 0;
            }
        }
        next[uid] = static_cast<std::int32_t>(out - indices);
    });
    // The member bits are only needed when a second build must merge; make them then.
    m_member.clear();
    m_memberValid = false;
}

void RegionPixelSets::EnsureMemberBits(size_t length) {
    if (m_memberValid && m_member.size() * 64 >= length) return;
    m_member.assign((length + 63) / 64, 0);
    for (size_t uid = 1; uid < m_present.size(); ++uid) {
        if (!m_present[uid]) continue;
        for (const std::int32_t index : Get(static_cast<int>(uid))) {
            m_member[static_cast<size_t>(index) >> 6] |= std::uint64_t{1}
                                                         << (static_cast<size_t>(index) & 63);
        }
    }
    m_memberValid = true;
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
    AllocateIndices(static_cast<size_t>(offset));
    std::vector<std::int32_t> next(m_offsets);
    for (size_t word = 0; word < m_member.size(); ++word) {
        std::uint64_t bits = m_member[word];
        while (bits) {
            const size_t i = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            if (i < length)
                m_indices[static_cast<size_t>(next[static_cast<size_t>(uidMap[i])]++)] =
                    static_cast<std::int32_t>(i);
        }
    }
}

void RegionPixelSets::Remove(int uid) {
    if (!Contains(uid)) return;
    if (!m_memberValid) {
        m_present[static_cast<size_t>(uid)] = 0;
        m_counts[static_cast<size_t>(uid)] = 0;
        --m_entryCount;
        return;
    }
    // Clear the member bits a row run at a time: one masked store per word instead of a
    // read-modify-write chain per pixel.
    ForEachRowRun(Get(uid), std::numeric_limits<std::int32_t>::max(),
                  [this](std::int32_t start, int length, int, int) {
                      auto first = static_cast<size_t>(start);
                      const size_t end = first + static_cast<size_t>(length);
                      while (first < end) {
                          const size_t word = first >> 6;
                          const size_t bit = first & 63;
                          const size_t take = std::min<size_t>(64 - bit, end - first);
                          const std::uint64_t mask =
                              take == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << take) - 1) << bit;
                          m_member[word] &= ~mask;
                          first += take;
                      }
                  });
    m_present[static_cast<size_t>(uid)] = 0;
    m_counts[static_cast<size_t>(uid)] = 0;
    --m_entryCount;
}

std::span<const std::int32_t> RegionPixelSets::Get(int uid) const {
    if (!Contains(uid)) return {};
    const auto slot = static_cast<size_t>(uid);
    return std::span<const std::int32_t>(m_indices.get(), m_indexCount)
        .subspan(static_cast<size_t>(m_offsets[slot]), static_cast<size_t>(m_counts[slot]));
}

std::vector<int> RegionPixelSets::Uids() const {
    std::vector<int> uids;
    for (size_t uid = 1; uid < m_present.size(); ++uid) {
        if (m_present[uid]) uids.push_back(static_cast<int>(uid));
    }
    return uids;
}

size_t RegionPixelSets::MemoryBytes() const {
    return m_present.capacity() + (m_offsets.capacity() + m_counts.capacity() + m_indexCount) * 4 +
           m_member.capacity() * 8;
}
