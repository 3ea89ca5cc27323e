#pragma once
// uid -> the pixel indexes of that region still to fill, kept flat: a count and an offset per
// uid over one index array (4 bytes a pixel), instead of one node-based set per region.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

// Calls run(start, length, x, y) for each stretch of consecutive indexes within one row, so that
// per-pixel work over a region runs as tight loops instead of a division per pixel.
template <typename Run>
void ForEachRowRun(std::span<const std::int32_t> pixels, int width, Run run) {
    const size_t n = pixels.size();
    size_t k = 0;
    size_t guess = 0;
    while (k < n) {
        const std::int32_t start = pixels[k];
        const int y = start / width;
        const int x = start - y * width;
        const auto rowRest = static_cast<size_t>(width - x);
        // Indexes ascend without repeats, so pixels[k + m] == start + m holds for a prefix of m
        // only: the run's end is found by galloping then bisecting, probing near k first.
        const size_t limit = std::min(n - k, rowRest);
        const auto inRun = [&](size_t m) { return pixels[k + m] == start + static_cast<std::int32_t>(m); };
        // Neighbouring rows of a region mostly share a run length: try the last one first.
        if (guess > 0 && guess <= limit && inRun(guess - 1) && (guess == limit || !inRun(guess))) {
            run(start, static_cast<int>(guess), x, y);
            k += guess;
            continue;
        }
        size_t inside = 0;
        size_t outside = limit;
        for (size_t step = 1;; step *= 2) {
            const size_t probe = inside + step;
            if (probe >= limit) {
                if (inRun(limit - 1))
                    inside = limit - 1;
                else
                    outside = limit - 1;
                break;
            }
            if (!inRun(probe)) {
                outside = probe;
                break;
            }
            inside = probe;
        }
        if (outside != limit) {
            while (outside - inside > 1) {
                const size_t middle = inside + (outside - inside) / 2;
                if (inRun(middle)) {
                    inside = middle;
                } else {
                    outside = middle;
                }
            }
        }
        const size_t length = inside + 1;
        guess = length;
        run(start, static_cast<int>(length), x, y);
        k += length;
    }
}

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
    void BuildFresh(std::span<const std::int16_t> uidMap, std::span<const std::uint8_t> filledMap, bool all);
    void EnsureMemberBits(size_t length);
    void AllocateIndices(size_t count);

    std::vector<std::uint8_t> m_present;  // per uid
    std::vector<std::int32_t> m_offsets;  // per uid, into m_indices
    std::vector<std::int32_t> m_counts;   // per uid
    std::unique_ptr<std::int32_t[]> m_indices;
    size_t m_indexCount = 0;
    std::vector<std::uint64_t> m_member;  // one bit a pixel: in its uid's set
    bool m_memberValid = true;            // false after a fresh build, until a merge needs them
    int m_entryCount = 0;
};
