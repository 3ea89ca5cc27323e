/*
 * Lists, for each uid with an entry, the runs of pixels that belong to it, found by scanning a uid
 * map. Prebuild comes first: it sizes the per-uid arrays and marks the entries, and without an
 * entry Add and AddRuns return at once. Both end in Group, which rewrites the flat run array and
 * the slots that index it. Get hands out a view of that array, so its result holds only until the
 * next Add, AddRuns, Prebuild or Clear.
 */
#include "paint/canvas/RegionPixelSets.h"

namespace {
constexpr size_t kSlots = RegionPixelSets::kMaxUid + 1;
}  // namespace

// With runs {10, 3} and {20, 2}, n = 4 passes the first run, becomes 1 and gives 21; n = 5 is past
// the end and gives -1.
std::int32_t RegionPixels::operator[](size_t n) const {
    for (const PixelRun& run : m_runs) {
        if (n < static_cast<size_t>(run.length)) return run.start + static_cast<std::int32_t>(n);
        n -= static_cast<size_t>(run.length);
    }
    return -1;
}

void RegionPixelSets::Clear() {
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<std::uint8_t>().swap(m_present);
    std::vector<Slot>().swap(m_slots);
    m_runs.reset();
    m_runCount = 0;
    m_entryCount = 0;
}

void RegionPixelSets::Prebuild(const std::set<int>& uids) {
    Clear();
    m_present.assign(kSlots, 0);
    m_slots.assign(kSlots, Slot{});
    for (const int uid : uids) {
        if (uid <= 0 || uid > kMaxUid) continue;
        m_present[static_cast<size_t>(uid)] = 1;
        ++m_entryCount;
    }
}

template <typename Wanted>
void RegionPixelSets::Build(std::span<const std::int16_t> uidMap, int width, Wanted wanted) {
    // One pass over the map collects the runs tagged with their uid, then they are grouped by uid:
    // the pixels are read once, the runs (few) twice.
    const size_t length = uidMap.size();
    // Without a usable width the whole map counts as one row; the floor of 1 keeps the row step
    // from being zero.
    const size_t rowLength = width > 0 ? static_cast<size_t>(width) : std::max<size_t>(length, 1);
    const std::uint8_t* present = m_present.data();
    std::vector<TaggedRun> tagged;
    tagged.reserve(length / 64 + 16);
    for (size_t rowStart = 0; rowStart < length; rowStart += rowLength) {
        const size_t rowEnd = std::min(length, rowStart + rowLength);
        size_t i = rowStart;
        while (i < rowEnd) {
            const int uid = uidMap[i];
            size_t j = i + 1;
            while (j < rowEnd && uidMap[j] == uid) ++j;
            if (uid > 0 && uid <= kMaxUid && present[uid]) {
                // Within one uid's stretch, the wanted pixels in runs of their own.
                size_t k = i;
                while (k < j) {
                    while (k < j && !wanted(k)) ++k;
                    // If indexes 4 to 9 share a uid and only 6 is unwanted, this yields {4, 2} and
                    // {7, 3}. Unwanted pixels at the end leave k == first, and no run is pushed.
                    const size_t first = k;
                    while (k < j && wanted(k)) ++k;
                    if (k > first)
                        tagged.push_back(
                            {uid, {static_cast<std::int32_t>(first), static_cast<std::int32_t>(k - first)}});
                }
            }
            i = j;
        }
    }
    Group(tagged);
}

// A counting sort: count per uid, turn the counts into offsets, then place. Runs of one uid keep
// their input order, so ascending input gives ascending runs in each slot.
void RegionPixelSets::Group(std::span<const TaggedRun> tagged) {
    for (Slot& slot : m_slots) slot = {};
    size_t kept = 0;
    for (const TaggedRun& t : tagged) {
        if (!Contains(t.uid)) continue;
        Slot& slot = m_slots[static_cast<size_t>(t.uid)];
        ++slot.runCount;
        slot.pixelCount += t.run.length;
        ++kept;
    }
    std::int32_t offset = 0;
    for (Slot& slot : m_slots) {
        // Run counts 2, 0, 3 give firstRun 0, 2, 2: an empty slot shares its offset with the next
        // one.
        slot.firstRun = offset;
        offset += slot.runCount;
    }
    // Every slot is written below, so the array is not zeroed first.
    m_runCount = kept;
    m_runs = m_runCount ? std::make_unique_for_overwrite<PixelRun[]>(m_runCount) : nullptr;
    // The write cursors are a copy, so firstRun still marks each slot's start after placing.
    std::vector<std::int32_t> next(kSlots);
    for (size_t uid = 0; uid < kSlots; ++uid) next[uid] = m_slots[uid].firstRun;
    for (const TaggedRun& t : tagged) {
        if (Contains(t.uid)) m_runs[static_cast<size_t>(next[static_cast<size_t>(t.uid)]++)] = t.run;
    }
}

void RegionPixelSets::AddRuns(std::span<const TaggedRun> runs) {
    if (m_entryCount == 0) return;
    // Group replaces what was listed before; nothing is merged here as Add does.
    Group(runs);
}

void RegionPixelSets::Add(std::span<const std::int16_t> uidMap, std::span<const std::uint8_t> filledMap,
                          int width, Pixels which) {
    if (m_entryCount == 0) return;
    // A filled map shorter than the uid map cannot be indexed for every pixel, so it is ignored
    // and all pixels count.
    const bool all = which == Pixels::All || filledMap.size() < uidMap.size();
    if (m_runCount == 0) {
        // Nothing listed yet: the load's case, straight from the maps.
        if (all)
            Build(uidMap, width, [](size_t) { return true; });
        else
            Build(uidMap, width, [&filledMap](size_t i) { return filledMap[i] == 0; });
        return;
    }
    // Pixels listed already stay: they are noted as bits, then everything is listed again.
    std::vector<std::uint64_t> member((uidMap.size() + 63) / 64, 0);
    for (size_t uid = 1; uid < kSlots; ++uid) {
        if (!m_present[uid]) continue;
        for (const PixelRun& run : Get(static_cast<int>(uid)).Runs()) {
            // Pixel 130 is bit 2 of word 2. The bits carry no uid: a noted pixel is listed again
            // under the uid the map gives it now.
            for (auto i = static_cast<size_t>(run.start); i < static_cast<size_t>(run.start + run.length);
                 ++i)
                member[i >> 6] |= std::uint64_t{1} << (i & 63);
        }
    }
    Build(uidMap, width,
          [&](size_t i) { return ((member[i >> 6] >> (i & 63)) & 1) != 0 || all || filledMap[i] == 0; });
}

void RegionPixelSets::Remove(int uid) {
    if (!Contains(uid)) return;
    // The runs stay in the array, out of reach; the next build drops them.
    m_present[static_cast<size_t>(uid)] = 0;
    m_slots[static_cast<size_t>(uid)] = {};
    --m_entryCount;
}

RegionPixels RegionPixelSets::Get(int uid) const {
    if (!Contains(uid)) return {};
    const Slot& slot = m_slots[static_cast<size_t>(uid)];
    // An entry without runs gives an empty view, the same as a uid without an entry.
    return {std::span<const PixelRun>(m_runs.get() + slot.firstRun, static_cast<size_t>(slot.runCount)),
            static_cast<size_t>(slot.pixelCount)};
}

std::vector<int> RegionPixelSets::Uids() const {
    std::vector<int> uids;
    for (size_t uid = 1; uid < m_present.size(); ++uid) {
        if (m_present[uid]) uids.push_back(static_cast<int>(uid));
    }
    return uids;
}

size_t RegionPixelSets::MemoryBytes() const {
    return m_present.capacity() + m_slots.capacity() * sizeof(Slot) + m_runCount * sizeof(PixelRun);
}
