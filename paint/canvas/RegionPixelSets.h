#pragma once
// uid -> the pixels of that region still to fill, kept as row runs (a start index and a length
// within one row, 8 bytes a run) over one flat array: a region of a drawn picture is a few runs a
// row, so the sets take a small part of the 4 bytes a pixel an index list would, and every
// per-pixel pass over a region is a tight loop per run.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <span>
#include <vector>

// Calls run(start, length, x, y) for each stretch of consecutive indexes within one row, so that
// per-pixel work over a list of pixels runs as tight loops instead of a division per pixel.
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

// Consecutive pixel indexes start .. start + length - 1, all in one row.
struct PixelRun {
    std::int32_t start = 0;
    std::int32_t length = 0;
};

// A run with the uid whose pixels it holds.
struct TaggedRun {
    std::int32_t uid = 0;
    PixelRun run;
};

// One region's pixels: its runs in ascending order, read as runs or as ascending pixel indexes.
class RegionPixels {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::int32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::int32_t;
        Iterator() = default;
        Iterator(const PixelRun* run, std::int32_t offset) : m_run(run), m_offset(offset) {}
        std::int32_t operator*() const { return m_run->start + m_offset; }
        Iterator& operator++() {
            if (++m_offset == m_run->length) {
                ++m_run;
                m_offset = 0;
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const PixelRun* m_run = nullptr;
        std::int32_t m_offset = 0;
    };

    RegionPixels() = default;
    RegionPixels(std::span<const PixelRun> runs, size_t pixels) : m_runs(runs), m_pixels(pixels) {}

    [[nodiscard]] std::span<const PixelRun> Runs() const { return m_runs; }
    [[nodiscard]] size_t size() const { return m_pixels; }
    [[nodiscard]] bool empty() const { return m_pixels == 0; }
    [[nodiscard]] Iterator begin() const { return {m_runs.data(), 0}; }
    [[nodiscard]] Iterator end() const { return {m_runs.data() + m_runs.size(), 0}; }
    [[nodiscard]] std::int32_t front() const { return m_runs.front().start; }
    [[nodiscard]] std::int32_t back() const { return m_runs.back().start + m_runs.back().length - 1; }
    // The n-th pixel in index order; a walk over the runs.
    [[nodiscard]] std::int32_t operator[](size_t n) const;

private:
    std::span<const PixelRun> m_runs;
    size_t m_pixels = 0;
};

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
    // entry; the maps hold rows of `width` pixels. A pixel already in its set stays there once.
    void Add(std::span<const std::int16_t> uidMap, std::span<const std::uint8_t> filledMap, int width,
             Pixels which);
    // The load's Add from runs already found (ascending, uids 1..kMaxUid), keeping those whose uid
    // has an entry; each entry gets exactly the pixels of its runs.
    void AddRuns(std::span<const TaggedRun> runs);
    // Drops one entry with its pixels.
    void Remove(int uid);

    [[nodiscard]] bool Contains(int uid) const {
        return uid > 0 && uid <= kMaxUid && !m_present.empty() && m_present[static_cast<size_t>(uid)] != 0;
    }
    // The entry's pixels; none when the uid has no entry.
    [[nodiscard]] RegionPixels Get(int uid) const;
    [[nodiscard]] int Count() const { return m_entryCount; }
    [[nodiscard]] std::vector<int> Uids() const;
    [[nodiscard]] size_t MemoryBytes() const;

private:
    struct Slot {
        std::int32_t firstRun = 0;
        std::int32_t runCount = 0;
        std::int32_t pixelCount = 0;
    };
    // Lists the runs of the pixels `wanted(index)` accepts among those whose uid has an entry.
    template <typename Wanted>
    void Build(std::span<const std::int16_t> uidMap, int width, Wanted wanted);
    // Groups tagged runs (ascending) by uid into the flat array, dropping uids without an entry.
    void Group(std::span<const TaggedRun> tagged);

    std::vector<std::uint8_t> m_present;  // per uid
    std::vector<Slot> m_slots;            // per uid
    std::unique_ptr<PixelRun[]> m_runs;
    size_t m_runCount = 0;
    int m_entryCount = 0;
};
