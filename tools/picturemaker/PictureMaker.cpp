/*
 * Makes a paint-by-number picture from clip art. The source is rasterised, reduced to a small
 * palette, smoothed where gradients break into steps, and cut into regions; then outlines, uids,
 * colours, label points and images are derived from those regions. Regions too small to tap are
 * folded into their neighbours and the derivation runs again, until all are large enough or the
 * rounds run out. The working grids index a pixel as y * width + x with row 0 at the top, and only
 * the finished images are flipped. Ties are settled by index or first pixel, so equal input gives
 * equal output.
 */
#include "tools/picturemaker/PictureMaker.h"

#include "tools/picturemaker/Checks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>

namespace picturemaker {

namespace {

using engine::Color32;

// Each uid takes 3000 steps of the 24-bit value that Finish writes to the region map: 5592 * 3000
// = 16776000 lies below 2^24 = 16777216, and 5593 * 3000 does not.
constexpr int kMaxUid = 5592;
constexpr int kMaxPaletteId = 255;  // the pixel model keeps 8 bits of the palette index
// Colours the quantiser keeps apart; closer ones merge later anyway (kMinPaletteDeltaE).
constexpr double kQuantiseDeltaE = 11.0;
// A line a pixel or two wide this close to the area beside it is an anti-aliased seam.
constexpr double kSeamDeltaE = 30.0;

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts drop whatever lies
// above each.
Color32 Unpack(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}

// "Red-mean" weighted RGB distance: cheap, and close enough to find a pixel's nearest colour.
double RedMean(Color32 a, Color32 b) {
    // As the mean red goes from 0 to 255, the weight of red rises from 2 to about 3 and that of
    // blue falls from about 3 to 2. The result ranks colours and is not on the DeltaE scale.
    const double mean = (a.r + b.r) / 2.0;
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt((2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db);
}

// Sizes in the options are meant for a short side of 1024 pixels. A 2048x3072 picture has scale 2,
// so lengths double, and areas, multiplied by it twice, grow fourfold.
double Scale(const MakeOptions& options) { return std::min(options.width, options.height) / 1024.0; }

// Never below 2, because an outline marks the pixels on both sides of an edge. A lineWidth1024 of
// 3 gives 2 at a short side of 512 and 6 at 2048.
int LineWidth(const MakeOptions& options) {
    return std::max(2, static_cast<int>(std::lround(options.lineWidth1024 * Scale(options))));
}

// 4-connected components of equal keys; component index per pixel, in first-pixel order.
std::vector<std::int32_t> Components(int width, int height, const auto& key, std::int32_t& count) {
    // A pixel with a negative key belongs to no component and keeps -1. The flood fill uses its
    // own stack, since one component can cover the whole picture and would be too deep for
    // recursion.
    const size_t length = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::int32_t> component(length, -1);
    std::vector<std::int32_t> stack;
    count = 0;
    for (size_t start = 0; start < length; ++start) {
        if (component[start] != -1 || key(start) < 0) continue;
        const auto k = key(start);
        component[start] = count;
        stack.push_back(static_cast<std::int32_t>(start));
        while (!stack.empty()) {
            const auto p = static_cast<size_t>(stack.back());
            stack.pop_back();
            const int x = static_cast<int>(p % static_cast<size_t>(width));
            const int y = static_cast<int>(p / static_cast<size_t>(width));
            const auto visit = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) return;
                const size_t q =
                    static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx);
                // Marked when pushed and not when popped, so a pixel enters the stack once even if
                // several neighbours reach it.
                if (component[q] == -1 && key(q) == k) {
                    component[q] = count;
                    stack.push_back(static_cast<std::int32_t>(q));
                }
            };
            visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
        }
        ++count;
    }
    return component;
}

// Breadth-first over 4-neighbours, growing the frontier: visit(p, q) says whether q, beside p,
// joins it.
template <typename Visit>
void Spread(int width, int height, std::vector<std::int32_t>& frontier, Visit visit) {
    // Walks by index because the visit appends to the same vector and may move it. The visit must
    // mark each pixel it accepts, or that pixel would be offered again and the loop would not end.
    // Afterwards the frontier holds the seeds and every pixel that joined, which the callers use.
    for (size_t i = 0; i < frontier.size(); ++i) {
        const auto p = static_cast<size_t>(frontier[i]);
        const int x = static_cast<int>(p % static_cast<size_t>(width));
        const int y = static_cast<int>(p / static_cast<size_t>(width));
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const size_t q = static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx);
            if (visit(p, q)) frontier.push_back(static_cast<std::int32_t>(q));
        }
    }
}

// From 0 for black to 1 for white; the weights add up to 1, so a grey of value v gives v / 255.
double Luma(Color32 c) { return (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255.0; }

// Brightness alone is not enough: pale yellow (255, 255, 200) has a luma of 0.975, but its
// channels are 55 apart, so it stays a colour.
bool NearWhite(Color32 c) {
    return Luma(c) > 0.93 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 24;
}

// A dark blue such as (0, 0, 60) has a luma of only 0.03, but its spread of 60 keeps it a colour
// to paint.
bool IsInk(Color32 c) { return Luma(c) < 0.11 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 48; }

// Hue in 0..6, greys first, for a palette strip that reads in rainbow order.
double HueKey(Color32 c) {
    const int maxC = std::max({c.r, c.g, c.b});
    const int minC = std::min({c.r, c.g, c.b});
    // Greys land between -1 and -0.5, dark to light, ahead of all hues. Returning here also keeps
    // the difference, the divisor below, away from zero.
    if (maxC - minC < 20) return -1.0 + Luma(c) * 0.5;
    // The 6.0 in the red case wraps negative hues round to the far end: (200, 100, 150) gives (100
    // - 150) / 100 = -0.5, which becomes 5.5.
    const double delta = maxC - minC;
    double hue = 0;
    if (maxC == c.r)
        hue = std::fmod((c.g - c.b) / delta + 6.0, 6.0);
    else if (maxC == c.g)
        hue = (c.b - c.r) / delta + 2.0;
    else
        hue = (c.r - c.g) / delta + 4.0;
    return hue;
}

}  // namespace

// Counts pixels in coarse colour bins, picks the most used bins that are distinct enough as the
// palette, refines those colours from the exact pixels, and then labels every pixel with its
// nearest one. The last step merges entries that the refinement brought too close together.
Quantised Quantise(const Raster& raster, const MakeOptions& options) {
    struct Bin {
        std::uint32_t key = 0;
        std::uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    // Five bits per channel make 32 * 32 * 32 bins. The colour (200, 100, 50) falls into 25 << 10
    // | 12 << 5 | 6, which is bin 25990.
    std::vector<Bin> bins(32768);
    // The key keeps the bin's number through the sort, where it settles equal counts; std::sort
    // alone promises no order for them.
    for (std::uint32_t k = 0; k < bins.size(); ++k) bins[k].key = k;
    for (const std::uint32_t rgb : raster.rgb) {
        const Color32 c = Unpack(rgb);
        Bin& bin = bins[static_cast<size_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3))];
        ++bin.count, bin.r += c.r, bin.g += c.g, bin.b += c.b;
    }
    std::sort(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) {
        return a.count != b.count ? a.count > b.count : a.key < b.key;
    });
    // One pixel in ten thousand, but at least 16: a raster of 1024x1024 asks for 104. Rarer shades
    // get no entry of their own.
    const std::uint64_t minShare = std::max<std::uint64_t>(16, raster.rgb.size() / 10000);
    // At least one colour, and at most what fits the one-byte labels and the palette ids.
    const int maxColours = std::clamp(options.maxColours, 1, kMaxPaletteId);
    // Colours closer than this (CIE76) are one colour; blends along edges fall to the nearer one.
    const double minDistance = kQuantiseDeltaE;
    std::vector<Color32> palette;
    for (const Bin& bin : bins) {
        // Bins are sorted by count, so the first one that is too rare ends the search. The same
        // test keeps empty bins away from the divisions below.
        if (bin.count < minShare || static_cast<int>(palette.size()) >= maxColours) break;
        const Color32 mean{static_cast<std::uint8_t>(bin.r / bin.count),
                           static_cast<std::uint8_t>(bin.g / bin.count),
                           static_cast<std::uint8_t>(bin.b / bin.count), 255};
        const bool distinct = std::all_of(palette.begin(), palette.end(),
                                          [&](Color32 p) { return DeltaE(p, mean) >= minDistance; });
        if (distinct) palette.push_back(mean);
    }
    // Happens when no bin reaches the minimum share, as in a raster of fewer than 16 pixels. The
    // labelling needs at least one entry.
    if (palette.empty()) palette.push_back(Color32::White());

    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    // Remembers the answer for each exact colour, since flat art repeats a few colours over many
    // pixels. On equal distance the lower index wins, which is the more used bin.
    const auto assign = [&](std::uint32_t rgb) {
        const auto found = nearest.find(rgb);
        if (found != nearest.end()) return found->second;
        const Color32 c = Unpack(rgb);
        std::uint8_t best = 0;
        double bestDistance = 1e30;
        for (size_t i = 0; i < palette.size(); ++i) {
            const double d = RedMean(c, palette[i]);
            if (d < bestDistance) bestDistance = d, best = static_cast<std::uint8_t>(i);
        }
        nearest.emplace(rgb, best);
        return best;
    };
    // One refinement: each colour becomes the mean of the pixels close to it, so flat areas keep
    // their exact clip-art colour instead of a bin's.
    std::vector<std::array<std::uint64_t, 4>> sums(palette.size(), {0, 0, 0, 0});
    for (const std::uint32_t rgb : raster.rgb) {
        const std::uint8_t i = assign(rgb);
        const Color32 c = Unpack(rgb);
        // Only pixels within 11 / 3, about 3.7, of their entry count towards the mean, so the
        // blends along edges do not pull a flat colour away from its exact value.
        if (DeltaE(c, palette[i]) > minDistance / 3) continue;
        sums[i][0] += c.r, sums[i][1] += c.g, sums[i][2] += c.b, ++sums[i][3];
    }
    for (size_t i = 0; i < palette.size(); ++i) {
        // An entry with no pixel that close keeps the mean of its bin.
        if (sums[i][3] == 0) continue;
        // Adding half the count rounds to nearest: a sum of 7 over 2 pixels gives (7 + 1) / 2 = 4.
        const auto mean = [&](int channel) {
            return static_cast<std::uint8_t>((sums[i][static_cast<size_t>(channel)] + sums[i][3] / 2) /
                                             sums[i][3]);
        };
        palette[i] = {mean(0), mean(1), mean(2), 255};
    }
    // The remembered answers belong to the palette before the refinement and have to go before the
    // final labelling.
    nearest.clear();
    Quantised out{raster.width, raster.height, {}, palette};
    out.label.resize(raster.rgb.size());
    for (size_t p = 0; p < raster.rgb.size(); ++p) out.label[p] = assign(raster.rgb[p]);
    MergeClosePalette(out);
    return out;
}

// Only labels change. Merged colours stay in the palette unused, so indices keep their meaning and
// later steps must skip entries without pixels.
void MergeClosePalette(Quantised& quantised) {
    std::vector<std::int64_t> count(quantised.palette.size(), 0);
    for (const std::uint8_t label : quantised.label) ++count[label];
    // Closest pair first; the less used colour takes the other's, so flat areas keep their own.
    std::vector<std::uint8_t> into(quantised.palette.size());
    std::iota(into.begin(), into.end(), 0);
    // Each pass merges the single closest pair under the limit and looks again. A pass that finds
    // none leaves keep and drop both at 0 and ends the loop; the others retire one colour each, so
    // it always ends.
    for (;;) {
        double closest = kMinPaletteDeltaE;
        size_t keep = 0, drop = 0;
        for (size_t a = 0; a < into.size(); ++a) {
            for (size_t b = a + 1; b < into.size(); ++b) {
                if (into[a] != a || into[b] != b || count[a] == 0 || count[b] == 0) continue;
                const double d = DeltaE(quantised.palette[a], quantised.palette[b]);
                if (d >= closest) continue;
                closest = d;
                keep = count[a] >= count[b] ? a : b;
                drop = keep == a ? b : a;
            }
        }
        if (keep == drop) break;
        into[drop] = static_cast<std::uint8_t>(keep);
        // The survivor takes over the pixel count, so it is judged by the whole group later: 500
        // merged with 300 counts 800 and still wins against a 600.
        count[keep] += count[drop];
        count[drop] = 0;
    }
    // A colour merged into one that merged on later follows it there.
    for (std::uint8_t& target : into) {
        while (into[target] != target) target = into[target];
    }
    for (std::uint8_t& label : quantised.label) label = into[label];
}

// Treats areas of one label as nodes, joins neighbours whose colours differ by less than
// gradientDeltaE, and writes the joined colour back into the labels. Ink gets no component, so
// areas on the two sides of a stroke are not neighbours and keep their own colours.
void MergeGradients(Quantised& quantised, const MakeOptions& options) {
    const int width = quantised.width;
    const int height = quantised.height;
    std::int32_t count = 0;
    const std::vector<std::int32_t> component = Components(
        width, height,
        [&](size_t p) {
            return IsInk(quantised.palette[quantised.label[p]]) ? -1 : static_cast<int>(quantised.label[p]);
        },
        count);
    std::vector<std::int64_t> area(static_cast<size_t>(count), 0);
    std::vector<std::uint8_t> colour(static_cast<size_t>(count), 0);
    for (size_t p = 0; p < component.size(); ++p) {
        if (component[p] < 0) continue;
        ++area[static_cast<size_t>(component[p])];
        colour[static_cast<size_t>(component[p])] = quantised.label[p];
    }
    // Neighbouring areas, each pair once.
    std::set<std::pair<std::int32_t, std::int32_t>> pairs;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t p = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const std::int32_t a = component[p];
            if (a < 0) continue;
            const auto pair = [&](size_t q) {
                const std::int32_t b = component[q];
                if (b >= 0 && b != a) pairs.insert({std::min(a, b), std::max(a, b)});
            };
            // Looking right and down is enough, since each shared side is seen from its left or
            // upper pixel.
            if (x + 1 < width) pair(p + 1);
            if (y + 1 < height) pair(p + static_cast<size_t>(width));
        }
    }
    std::vector<std::tuple<double, std::int32_t, std::int32_t>> close;
    for (const auto& [a, b] : pairs) {
        const double d = DeltaE(quantised.palette[colour[static_cast<size_t>(a)]],
                                quantised.palette[colour[static_cast<size_t>(b)]]);
        if (d < options.gradientDeltaE) close.emplace_back(d, a, b);
    }
    // Most alike first, then by component number, so the order of joining does not depend on
    // chance.
    std::sort(close.begin(), close.end());
    // A group takes the colour of its largest area; a step joins while that colour stays close.
    std::vector<std::int32_t> parent(static_cast<size_t>(count));
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&](std::int32_t c) {
        while (parent[static_cast<size_t>(c)] != c)
            c = parent[static_cast<size_t>(c)] = parent[static_cast<size_t>(parent[static_cast<size_t>(c)])];
        // Shortens the path while it climbs, which keeps later lookups quick.
        return c;
    };
    for (const auto& [d, a, b] : close) {
        const std::int32_t ra = find(a), rb = find(b);
        if (ra == rb) continue;
        // Tested again with the colours of the groups, or a long ramp would collapse into one
        // colour step by step. With a limit of 12 and three steps 8 apart in a straight line, the
        // first two join; if that group keeps the far colour, the third is 16 away and stays out.
        if (DeltaE(quantised.palette[colour[static_cast<size_t>(ra)]],
                   quantised.palette[colour[static_cast<size_t>(rb)]]) >= options.gradientDeltaE)
            continue;
        // The root's colour entry is never rewritten, so the group's colour is that of the area
        // that became its root. On equal size the first one wins.
        const bool aLarger = area[static_cast<size_t>(ra)] >= area[static_cast<size_t>(rb)];
        const std::int32_t root = aLarger ? ra : rb, child = aLarger ? rb : ra;
        parent[static_cast<size_t>(child)] = root;
        area[static_cast<size_t>(root)] += area[static_cast<size_t>(child)];
    }
    for (size_t p = 0; p < component.size(); ++p) {
        if (component[p] >= 0) quantised.label[p] = colour[static_cast<size_t>(find(component[p]))];
    }
}

// Finds the connected areas, measures their size and thickness, and merges those that are too
// small or too thin. Thin blends between two areas are then divided among their neighbours, and
// what remains is numbered. The result has -1 for ink and otherwise an index into colourOf, which
// refers to the unchanged palette.
Regions CutRegions(const Quantised& quantised, const MakeOptions& options) {
    const int width = quantised.width;
    const int height = quantised.height;
    const size_t length = quantised.label.size();
    // Near-black is the clip art's own ink: it becomes line art, not a region to paint.
    std::vector<std::uint8_t> inkColour(quantised.palette.size(), 0);
    for (size_t c = 0; c < quantised.palette.size(); ++c) inkColour[c] = IsInk(quantised.palette[c]) ? 1 : 0;
    std::int32_t count = 0;
    const std::vector<std::int32_t> component = Components(
        width, height,
        [&](size_t p) { return inkColour[quantised.label[p]] ? -1 : static_cast<int>(quantised.label[p]); },
        count);
    // Ink is one more "component" that specks may join; it is never small.
    const std::int32_t ink = count;
    // Ink pixels have component -1; here they all share one number, one past the last component,
    // so they can be looked up and counted like any neighbour.
    const auto componentAt = [&](size_t p) { return component[p] < 0 ? ink : component[p]; };

    // Thickness: the largest chamfer distance inside each component to another component.
    std::vector<std::int32_t> seeds(length, 1 << 28);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t p = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const std::int32_t c = componentAt(p);
            const bool border = (x + 1 < width && componentAt(p + 1) != c) ||
                                (x > 0 && componentAt(p - 1) != c) ||
                                (y + 1 < height && componentAt(p + static_cast<size_t>(width)) != c) ||
                                (y > 0 && componentAt(p - static_cast<size_t>(width)) != c);
            // The others start at 1 << 28, far beyond any real distance yet with room to add steps
            // without overflow. A band 5 pixels wide ends up with 3, 6, 9, 6, 3 across, so its
            // thickness is 9.
            if (border) seeds[p] = 3;  // a border pixel is one pixel from the other side
        }
    }
    // With false the page edge is no border, so an area running along it is measured only from its
    // other sides.
    const std::vector<std::int32_t> distance = Chamfer(width, height, std::move(seeds), false);

    // One slot per component and a last one for the ink.
    const auto slots = static_cast<size_t>(count) + 1;
    std::vector<std::int64_t> area(slots, 0);
    std::vector<std::int32_t> thickness(slots, 0);
    std::vector<int> colourOf(slots, -1);
    std::vector<std::vector<std::int32_t>> pixels(slots);
    for (size_t p = 0; p < length; ++p) {
        if (component[p] < 0) continue;
        const auto c = static_cast<size_t>(component[p]);
        ++area[c];
        thickness[c] = std::max(thickness[c], distance[p]);
        colourOf[c] = quantised.label[p];
        pixels[c].push_back(static_cast<std::int32_t>(p));
    }

    std::vector<std::int32_t> parent(slots);
    const auto find = [&](std::int32_t c) {
        // Halves the path on the way up. Ink never gets a parent, so comparing a result with the
        // ink number is enough to recognise it.
        while (parent[static_cast<size_t>(c)] != c) {
            parent[static_cast<size_t>(c)] = parent[static_cast<size_t>(parent[static_cast<size_t>(c)])];
            c = parent[static_cast<size_t>(c)];
        }
        return c;
    };
    const double scale = Scale(options);
    // An area, hence the scale twice: a short side of 2048 asks for four times the pixels of 1024.
    double minArea = options.minArea1024 * scale * scale;
    // The outlines drawn later take about a line's width off each region.
    const double wanted = MinTappableDiameter(width, height, options.screen) + LineWidth(options);
    // Turns a diameter in pixels into a chamfer radius in thirds of a pixel: 20 wanted becomes a
    // radius of 10 and a limit of 30.
    const auto minThickness = static_cast<std::int32_t>(std::lround(wanted / 2 * 3));

    // Merge specks smallest first into the neighbour they share most border with (ink included);
    // when too many regions stay, raise the area bar and merge again.
    std::vector<std::int64_t> mergedArea;
    std::vector<std::int32_t> mergedThickness;
    std::vector<std::vector<std::int32_t>> mergedPixels;
    std::vector<std::int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Sorted once by the original sizes, with the index settling ties. Areas that grow by merging
    // keep their place, and the size test in the loop reads their current values.
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return area[static_cast<size_t>(a)] != area[static_cast<size_t>(b)]
                   ? area[static_cast<size_t>(a)] < area[static_cast<size_t>(b)]
                   : a < b;
    });
    std::vector<std::uint8_t> seam(slots, 0);
    // Every round starts over from the measured components with an area bar 1.5 times higher, so
    // 100 becomes 150 and then 225; the thickness bar stays. After the twelfth round the result is
    // taken even if more regions than wanted remain.
    for (int round = 0; round < 12; ++round) {
        std::iota(parent.begin(), parent.end(), 0);
        std::fill(seam.begin(), seam.end(), 0);
        mergedArea = area;
        mergedThickness = thickness;
        mergedPixels = pixels;
        const auto small = [&](std::int32_t c) {
            return mergedArea[static_cast<size_t>(c)] < minArea ||
                   mergedThickness[static_cast<size_t>(c)] < minThickness;
        };
        std::map<std::int32_t, std::int64_t> shared;
        for (const std::int32_t c : order) {
            // Passes over components already merged into another and those that have grown past
            // both bars before their turn.
            if (find(c) != c || !small(c)) continue;
            shared.clear();
            for (const std::int32_t p : mergedPixels[static_cast<size_t>(c)]) {
                const int x = p % width;
                const int y = p / width;
                const auto look = [&](int nx, int ny) {
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) return;
                    const std::int32_t other = find(componentAt(
                        static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx)));
                    // Counts sides and not pixels, so a corner pixel touching the same neighbour
                    // twice adds 2.
                    if (other != c) ++shared[other];
                };
                look(x + 1, y), look(x - 1, y), look(x, y + 1), look(x, y - 1);
            }
            // Nothing beside it: the component fills the whole picture.
            if (shared.empty()) continue;
            // A speck joins the neighbour it shares most border with, the ink included; a thin band
            // its main neighbour, and one that only ink surrounds is left for the merge after the
            // outlines, which can open a stroke. A seam (a thin blend, close in colour to the areas
            // it runs between) is shared out below.
            const bool speck = mergedArea[static_cast<size_t>(c)] < minArea;
            // The map is walked by rising number and only a longer border replaces the best, so
            // ties go to the lower number. Ink has the highest and wins only with strictly more
            // border.
            std::int32_t best = -1, second = -1;
            for (const auto& [other, border] : shared) {
                if (other == ink && !speck) continue;
                if (best < 0 || border > shared[best]) {
                    second = best;
                    best = other;
                } else if (second < 0 || border > shared[second]) {
                    second = other;
                }
            }
            if (best < 0) continue;
            const auto colourOfRoot = [&](std::int32_t r) {
                return quantised.palette[static_cast<size_t>(colourOf[static_cast<size_t>(r)])];
            };
            // A thickness of 3 means that every pixel touches another component, so the band is at
            // most two pixels wide. Such a band between two painted areas, and close in colour to
            // the main one, is a blend along their edge; merged whole, it would shift that edge to
            // one side.
            if (!speck && best != ink && second >= 0 && second != ink &&
                mergedThickness[static_cast<size_t>(c)] <= 3 &&
                DeltaE(colourOfRoot(c), colourOfRoot(best)) < kSeamDeltaE) {
                seam[static_cast<size_t>(c)] = 1;
                continue;
            }
            parent[static_cast<size_t>(c)] = best;
            // Ink is never measured or merged further, so it needs no area, thickness or pixel
            // list.
            if (best == ink) continue;
            mergedArea[static_cast<size_t>(best)] += mergedArea[static_cast<size_t>(c)];
            // The larger of the two values and not a new measurement; the joined shape may be
            // thicker than this says.
            mergedThickness[static_cast<size_t>(best)] =
                std::max(mergedThickness[static_cast<size_t>(best)], mergedThickness[static_cast<size_t>(c)]);
            auto& into = mergedPixels[static_cast<size_t>(best)];
            auto& from = mergedPixels[static_cast<size_t>(c)];
            into.insert(into.end(), from.begin(), from.end());
            // Empties the working copy only; the next round copies the original lists again.
            from.clear();
            from.shrink_to_fit();
        }
        int roots = 0;
        // Seams are not counted, as their pixels are given away below.
        for (std::int32_t c = 0; c < count; ++c)
            roots += find(c) == c && !seam[static_cast<size_t>(c)] ? 1 : 0;
        if (roots <= options.maxRegions) break;
        minArea *= 1.5;
    }
    // Each pixel of a seam goes to the nearest area beside it, and areas of one colour that meet
    // across a seam become one: no outline where the clip art drew none.
    std::vector<std::int32_t> owner(length, -1);
    std::vector<std::int32_t> frontier;
    const auto at = [width](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    };
    // A seam pixel with an owner answers for that owner. Callers run the result through find
    // again, because owners can themselves be merged later.
    const auto rootAt = [&](size_t p) { return owner[p] >= 0 ? owner[p] : find(componentAt(p)); };
    const auto isSeam = [&](size_t p) {
        const std::int32_t c = find(componentAt(p));
        return c != ink && seam[static_cast<size_t>(c)];
    };
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t p = at(x, y);
            if (!isSeam(p)) continue;
            // Takes the first neighbour that is neither seam nor ink, in the order right, left,
            // down, up. These pixels are the starting points for the rest of the seam.
            for (const auto& step : kSteps) {
                const int nx = x + step[0], ny = y + step[1];
                if (owner[p] >= 0 || nx < 0 || ny < 0 || nx >= width || ny >= height || isSeam(at(nx, ny)))
                    continue;
                const std::int32_t other = find(componentAt(at(nx, ny)));
                if (other != ink) owner[p] = other;
            }
            if (owner[p] >= 0) frontier.push_back(static_cast<std::int32_t>(p));
        }
    }
    // Moves inward from all starting points in step, so each pixel gets the owner that reaches it
    // in the fewest steps. A seam that touches nothing but ink gets no owner.
    Spread(width, height, frontier, [&](size_t p, size_t q) {
        if (owner[q] >= 0 || !isSeam(q)) return false;
        owner[q] = owner[p];
        return true;
    });
    for (const std::int32_t seamPixel : frontier) {
        const auto p = static_cast<size_t>(seamPixel);
        const int x = static_cast<int>(p % static_cast<size_t>(width));
        const int y = static_cast<int>(p / static_cast<size_t>(width));
        for (const auto& step : kSteps) {
            const int nx = x + step[0], ny = y + step[1];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const std::int32_t a = find(rootAt(p)), b = find(rootAt(at(nx, ny)));
            // Compares the colours of the roots, so two areas with the same label that were apart
            // only because of the blend become one region. The lower number stays the root.
            if (a != b && b != ink && colourOf[static_cast<size_t>(a)] == colourOf[static_cast<size_t>(b)])
                parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
        }
    }
    Regions out;
    out.width = width;
    out.height = height;
    out.palette = quantised.palette;
    out.region.resize(length);
    std::vector<std::int32_t> index(slots, -1);
    for (size_t p = 0; p < length; ++p) {
        const std::int32_t root = find(rootAt(p));
        // A seam left without an owner becomes line, like the ink.
        if (root == ink || seam[static_cast<size_t>(root)]) {
            out.region[p] = -1;
            continue;
        }
        // Numbers are handed out at a region's first pixel in row order, so they run from 0
        // without gaps.
        std::int32_t& i = index[static_cast<size_t>(root)];
        if (i < 0) {
            i = static_cast<std::int32_t>(out.colourOf.size());
            out.colourOf.push_back(colourOf[static_cast<size_t>(root)]);
        }
        out.region[p] = i;
    }
    return out;
}

// Derives a complete picture from the regions and leaves them unchanged, so Make can call it again
// after each change to them. It fails when no region is left, when there are more uids than the
// region map can hold, or when the number of colours is outside the limits.
engine::Result<Picture> Finish(const Regions& regions, const MakeOptions& options) {
    const int width = regions.width;
    const int height = regions.height;
    const size_t length = regions.region.size();
    const auto at = [width](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    };

    // Outlines on both sides of every edge between regions, widened for large pictures.
    std::vector<std::uint8_t> line(length, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::int32_t r = regions.region[at(x, y)];
            // The clip art's ink is line already; an outline is drawn where two regions meet.
            const auto other = [&](int nx, int ny) {
                const std::int32_t n = regions.region[at(nx, ny)];
                return n >= 0 && n != r;
            };
            if (r < 0 || (x + 1 < width && other(x + 1, y)) || (x > 0 && other(x - 1, y)) ||
                (y + 1 < height && other(x, y + 1)) || (y > 0 && other(x, y - 1)))
                line[at(x, y)] = 1;
        }
    }
    const int lineWidth = LineWidth(options);
    // The outline starts two pixels wide, and each pass adds one on either side: a width of 2
    // needs no pass, 4 needs one, and 5 needs two and ends up at 6.
    for (int grow = 2; grow < lineWidth; grow += 2) {
        // Reads from a copy, or a pixel set in this pass would spread on to the next one and the
        // line would run across the picture.
        const std::vector<std::uint8_t> before = line;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (before[at(x, y)]) continue;
                // Widen the drawn outlines only; the ink keeps the clip art's own width.
                const auto drawn = [&](int nx, int ny) {
                    return before[at(nx, ny)] && regions.region[at(nx, ny)] >= 0;
                };
                if ((x + 1 < width && drawn(x + 1, y)) || (x > 0 && drawn(x - 1, y)) ||
                    (y + 1 < height && drawn(x, y + 1)) || (y > 0 && drawn(x, y - 1)))
                    line[at(x, y)] = 1;
            }
        }
    }

    // Pieces: a region the outlines cut apart becomes one region per piece; crumbs turn to ink.
    std::int32_t pieceCount = 0;
    std::vector<std::int32_t> piece = Components(
        width, height, [&](size_t p) { return line[p] ? -1 : static_cast<int>(regions.region[p]); },
        pieceCount);
    std::vector<std::int64_t> pieceArea(static_cast<size_t>(pieceCount), 0);
    for (size_t p = 0; p < length; ++p) {
        if (piece[p] >= 0) ++pieceArea[static_cast<size_t>(piece[p])];
    }
    // A quarter of the minimum area. A piece smaller than this would be hard to paint and keeps
    // uid 0.
    const double crumb = options.minArea1024 * Scale(options) * Scale(options) / 4;
    std::vector<int> uidOfPiece(static_cast<size_t>(pieceCount), 0);
    int uidCount = 0;
    for (std::int32_t i = 0; i < pieceCount; ++i) {
        // Uids start at 1 and have no gaps, because crumbs use up no number. They follow the first
        // pixel of each piece.
        if (pieceArea[static_cast<size_t>(i)] >= crumb) uidOfPiece[static_cast<size_t>(i)] = ++uidCount;
    }
    if (uidCount == 0) return engine::Error("no region left");
    if (uidCount > kMaxUid) return engine::Error("too many regions for the region map");
    // From here on 0 means line, which covers ink, drawn outlines and crumbs alike.
    std::vector<int> uid(length, 0);
    for (size_t p = 0; p < length; ++p)
        uid[p] = piece[p] >= 0 ? uidOfPiece[static_cast<size_t>(piece[p])] : 0;

    // Palette: the colours still used, a white background tinted so the finished picture is not
    // white on white, numbered in hue order.
    std::vector<int> colourOfUid(static_cast<size_t>(uidCount) + 1, -1);
    for (size_t p = 0; p < length; ++p) {
        if (uid[p] != 0)
            colourOfUid[static_cast<size_t>(uid[p])] =
                regions.colourOf[static_cast<size_t>(regions.region[p])];
    }
    // A copy, because the tint added below must not show up in the regions that the next round
    // starts from.
    std::vector<Color32> colours = regions.palette;
    std::vector<std::int64_t> colourArea(colours.size(), 0);
    for (size_t p = 0; p < length; ++p) {
        if (uid[p] != 0) ++colourArea[static_cast<size_t>(colourOfUid[static_cast<size_t>(uid[p])])];
    }
    std::vector<std::uint8_t> touchesEdge(static_cast<size_t>(uidCount) + 1, 0);
    // Slot 0 is marked as well whenever a line reaches the border; the loop that reads the marks
    // starts at uid 1.
    for (int x = 0; x < width; ++x)
        touchesEdge[static_cast<size_t>(uid[at(x, 0)])] =
            touchesEdge[static_cast<size_t>(uid[at(x, height - 1)])] = 1;
    for (int y = 0; y < height; ++y)
        touchesEdge[static_cast<size_t>(uid[at(0, y)])] =
            touchesEdge[static_cast<size_t>(uid[at(width - 1, y)])] = 1;
    int dominant = -1;
    // The main colour is the one covering the most pixels that is neither near white nor very
    // dark. Without such a colour a fixed light blue serves as the base.
    for (size_t c = 0; c < colours.size(); ++c) {
        if (!NearWhite(colours[c]) && Luma(colours[c]) > 0.15 &&
            (dominant < 0 || colourArea[c] > colourArea[static_cast<size_t>(dominant)]))
            dominant = static_cast<int>(c);
    }
    const Color32 base = dominant >= 0 ? colours[static_cast<size_t>(dominant)] : Color32{120, 170, 220, 255};
    // The tint of the main colour, light enough to read numbers on and no look-alike of a colour
    // the picture uses.
    Color32 background{};
    // Shares are tried in order of preference. For the base (120, 170, 220), 0.2 gives (228, 238,
    // 248). If none of the five is distinct, the last one, 0.4, stays and the merging below deals
    // with it.
    for (const double share : {0.2, 0.12, 0.3, 0.06, 0.4}) {
        const auto tint = [share](std::uint8_t c) {
            return static_cast<std::uint8_t>(std::lround(255 * (1 - share) + c * share));
        };
        background = {tint(base.r), tint(base.g), tint(base.b), 255};
        bool distinct = true;
        for (size_t c = 0; c < colours.size(); ++c) {
            // Near-white colours are not compared. One that stays in use inside the picture and
            // lies within the limit is merged with the tint further down.
            if (colourArea[c] > 0 && !NearWhite(colours[c]) &&
                DeltaE(colours[c], background) < kMinPaletteDeltaE)
                distinct = false;
        }
        if (distinct) break;
    }
    int backgroundColour = -1;
    for (int u = 1; u <= uidCount; ++u) {
        const int c = colourOfUid[static_cast<size_t>(u)];
        // Only near-white regions that touch the page border are tinted; white areas inside the
        // picture stay white. The tint is added once, at the first such region, and shared by the
        // rest.
        if (!touchesEdge[static_cast<size_t>(u)] || !NearWhite(colours[static_cast<size_t>(c)])) continue;
        if (backgroundColour < 0) {
            backgroundColour = static_cast<int>(colours.size());
            colours.push_back(background);
        }
        colourOfUid[static_cast<size_t>(u)] = backgroundColour;
    }
    // Whatever the merges left close (a tint that found no distinct shade) becomes one colour.
    std::vector<std::int64_t> uidColourArea(colours.size(), 0);
    // Counted again, since the tinting has moved pixels to a new colour.
    for (size_t p = 0; p < length; ++p) {
        if (uid[p] != 0) ++uidColourArea[static_cast<size_t>(colourOfUid[static_cast<size_t>(uid[p])])];
    }
    // Each pass merges the first pair found in index order and starts over. The colour with fewer
    // pixels gives way, and its count of 0 keeps it out of later passes.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < colours.size() && !merged; ++a) {
            for (size_t b = a + 1; b < colours.size() && !merged; ++b) {
                if (uidColourArea[a] == 0 || uidColourArea[b] == 0 ||
                    DeltaE(colours[a], colours[b]) >= kMinPaletteDeltaE)
                    continue;
                const int keep = static_cast<int>(uidColourArea[a] >= uidColourArea[b] ? a : b);
                const int drop = static_cast<int>(keep == static_cast<int>(a) ? b : a);
                for (int u = 1; u <= uidCount; ++u) {
                    if (colourOfUid[static_cast<size_t>(u)] == drop)
                        colourOfUid[static_cast<size_t>(u)] = keep;
                }
                uidColourArea[static_cast<size_t>(keep)] += uidColourArea[static_cast<size_t>(drop)];
                uidColourArea[static_cast<size_t>(drop)] = 0;
                merged = true;
            }
        }
    }
    std::vector<std::uint8_t> used(colours.size(), 0);
    for (int u = 1; u <= uidCount; ++u) used[static_cast<size_t>(colourOfUid[static_cast<size_t>(u)])] = 1;
    std::vector<int> order;
    for (size_t c = 0; c < colours.size(); ++c) {
        if (used[c]) order.push_back(static_cast<int>(c));
    }
    // Stable, so colours with the same key keep their palette order and the ids come out the same
    // each time.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return HueKey(colours[static_cast<size_t>(a)]) < HueKey(colours[static_cast<size_t>(b)]);
    });
    if (static_cast<int>(order.size()) < options.minColours)
        return engine::Error("only " + std::to_string(order.size()) + " colours, fewer than " +
                             std::to_string(options.minColours));
    std::vector<std::string> warnings;
    if (static_cast<int>(order.size()) < options.warnColours)
        warnings.push_back("only " + std::to_string(order.size()) + " colours");
    // The one extra leaves room for the background's tint: with maxColours 40, 41 are accepted.
    if (static_cast<int>(order.size()) > std::min(options.maxColours + 1, kMaxPaletteId))
        return engine::Error("too many colours");
    std::vector<int> idOfColour(colours.size(), 0);
    Picture picture;
    picture.warnings = std::move(warnings);
    picture.id = options.id;
    picture.width = width;
    picture.height = height;
    for (size_t i = 0; i < order.size(); ++i) {
        // Ids count from 1, so the colour of an id is at palette[id - 1].
        idOfColour[static_cast<size_t>(order[i])] = static_cast<int>(i) + 1;
        picture.palette.push_back(colours[static_cast<size_t>(order[i])]);
    }

    // Label points: the pixel farthest from any outline or the picture's edge.
    std::vector<std::int32_t> seeds(length);
    // Lines are the seeds, and true makes the page edge one too, so a label keeps its distance
    // from both.
    for (size_t p = 0; p < length; ++p) seeds[p] = uid[p] == 0 ? 0 : (1 << 28);
    const std::vector<std::int32_t> distance = Chamfer(width, height, std::move(seeds), true);
    picture.regions.resize(static_cast<size_t>(uidCount));
    std::vector<std::int32_t> best(static_cast<size_t>(uidCount) + 1, -1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int u = uid[at(x, y)];
            if (u == 0) continue;
            RegionInfo& info = picture.regions[static_cast<size_t>(u - 1)];
            ++info.pixelCount;
            // Starting at -1 gives every region a point, and the strict comparison keeps the first
            // pixel in row order among equals. The point counts y from the top, unlike the images.
            if (distance[at(x, y)] > best[static_cast<size_t>(u)]) {
                best[static_cast<size_t>(u)] = distance[at(x, y)];
                info.centerX = x;
                info.centerY = y;
            }
        }
    }
    // A region sits at uid - 1. If its distance peaks at 30 thirds of a pixel, the diameter is 2 *
    // 10 - 1 = 19.
    for (int u = 1; u <= uidCount; ++u) {
        RegionInfo& info = picture.regions[static_cast<size_t>(u - 1)];
        info.uid = u;
        info.palatteId = idOfColour[static_cast<size_t>(colourOfUid[static_cast<size_t>(u)])];
        // The chamfer distance reaches the first outline pixel; the clear disc ends a pixel short.
        info.diameter = DiscDiameter(best[static_cast<size_t>(u)]);
    }

    picture.regionMap = engine::Image::Create(width, height, engine::PixelFormat::RGB24);
    picture.lineArt = engine::Image::Create(width, height, engine::PixelFormat::RGBA32);
    picture.finalImage = engine::Image::Create(width, height, engine::PixelFormat::RGB24);
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;  // engine images count rows from the bottom
        for (int x = 0; x < width; ++x) {
            const int u = uid[at(x, y)];
            std::uint8_t* final = picture.finalImage.PixelAt(x, row);
            // A line pixel sets only the alpha of the line art; in the region map and the final
            // image it stays as it was created.
            if (u == 0) {
                picture.lineArt.PixelAt(x, row)[3] = 255;
                continue;
            }
            const int id = picture.regions[static_cast<size_t>(u - 1)].palatteId;
            // The id part is at most 2550 and so stays below one uid step of 3000, which lets a
            // reader split the two again. Uid 7 with id 12 gives 21120, stored low byte first as
            // 128, 82, 0.
            const std::uint32_t v =
                static_cast<std::uint32_t>(u) * 3000u + static_cast<std::uint32_t>(id) * 10u;
            std::uint8_t* region = picture.regionMap.PixelAt(x, row);
            region[0] = static_cast<std::uint8_t>(v), region[1] = static_cast<std::uint8_t>(v >> 8),
            region[2] = static_cast<std::uint8_t>(v >> 16);
            const Color32 c = picture.palette[static_cast<size_t>(id - 1)];
            final[0] = c.r, final[1] = c.g, final[2] = c.b;
        }
    }

    // Thumbnail: the line art over white, box-averaged down to about 512 pixels on the long side.
    const int factor = std::max(1, std::max(width, height) / 512);
    const int thumbWidth = width / factor;
    const int thumbHeight = height / factor;
    picture.thumbnail = engine::Image::Create(thumbWidth, thumbHeight, engine::PixelFormat::RGB24);
    for (int ty = 0; ty < thumbHeight; ++ty) {
        for (int tx = 0; tx < thumbWidth; ++tx) {
            // Counts the dark pixels of the box, crumbs included, as these have no uid either. The
            // grey is rounded: with factor 2 and one dark pixel, 257 / 4 = 64 is taken off and 191
            // remains.
            int ink = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    ink += line[at(tx * factor + dx, ty * factor + dy)] ||
                           uid[at(tx * factor + dx, ty * factor + dy)] == 0;
            const auto grey =
                static_cast<std::uint8_t>(255 - (255 * ink + factor * factor / 2) / (factor * factor));
            std::uint8_t* t = picture.thumbnail.PixelAt(tx, thumbHeight - 1 - ty);
            t[0] = t[1] = t[2] = grey;
        }
    }

    // The ordered type keeps the keys as inserted, so the same picture gives the same text and in
    // the end the same package bytes.
    nlohmann::ordered_json jsonRegions = nlohmann::ordered_json::array();
    std::vector<std::vector<int>> regionsOfColour(picture.palette.size());
    for (const RegionInfo& info : picture.regions) {
        jsonRegions.push_back({{"centerX", info.centerX},
                               {"centerY", info.centerY},
                               {"diameter", info.diameter},
                               {"palatteId", info.palatteId},
                               {"uid", info.uid}});
        // Regions are walked by uid, so the list of each colour is in rising order.
        regionsOfColour[static_cast<size_t>(info.palatteId - 1)].push_back(info.uid);
    }
    nlohmann::ordered_json jsonPalette = nlohmann::ordered_json::array();
    for (size_t i = 0; i < picture.palette.size(); ++i) {
        const Color32 c = picture.palette[i];
        jsonPalette.push_back({{"r", c.r},
                               {"g", c.g},
                               {"b", c.b},
                               {"id", static_cast<int>(i) + 1},
                               {"regions", regionsOfColour[i]}});
    }
    picture.resultJson = nlohmann::ordered_json{{"regions", jsonRegions}, {"palatte", jsonPalette}}.dump();
    const int regionCount = static_cast<int>(picture.regions.size());
    // Outside the wanted range is only a warning; the picture is still returned.
    if (regionCount < kMinRegions || regionCount > kMaxRegions)
        picture.warnings.push_back(std::to_string(regionCount) + " regions");
    // Moved at the end because everything above reads it. AbsorbSmallRegions needs it to find the
    // pixels of each uid.
    picture.uidMap = std::move(uid);
    return picture;
}

// Rewrites the regions so that each one whose disc is too small goes to a neighbour, or to the
// line art when intoInk is set. The picture must come from Finish on these same regions, since
// both grids are read at the same index. False means that nothing was too small and the regions
// are untouched; true means that the picture is out of date.
bool AbsorbSmallRegions(Regions& regions, const Picture& picture, const MakeOptions& options, bool intoInk) {
    const int width = regions.width;
    const int height = regions.height;
    const double minDiameter = MinTappableDiameter(width, height, options.screen);
    const std::vector<int>& uid = picture.uidMap;
    std::vector<std::vector<std::int32_t>> pixels(picture.regions.size() + 1);
    for (size_t p = 0; p < uid.size(); ++p) {
        if (uid[p] != 0) pixels[static_cast<size_t>(uid[p])].push_back(static_cast<std::int32_t>(p));
    }
    std::vector<int> order;
    for (const RegionInfo& info : picture.regions) {
        if (info.diameter < minDiameter) order.push_back(info.uid);
    }
    if (order.empty()) return false;
    // Equal sizes keep their uid order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return pixels[static_cast<size_t>(a)].size() < pixels[static_cast<size_t>(b)].size();
    });
    const auto at = [width](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    };
    // Smallest first, each small region looks out from its pixels in the four directions for the
    // region across its outline, as the earlier merges left them. Across drawn outlines only is
    // best; across the clip art's ink (a thin stroke) is next, and then the stroke is opened
    // between them, so a stripe between two strokes joins its neighbour instead of turning black.
    const int reach = LineWidth(options) + 1;
    // Crossing ink may take up to half the smallest allowed diameter, but never less than the
    // plain reach: a minimum of 21 gives 11 pixels.
    const int inkReach = std::max(reach, static_cast<int>(std::lround(minDiameter / 2)));
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    struct Ray {
        std::int32_t start;
        int direction, length;
        std::int32_t target;
    };
    // Shared by all turns and never reset, so an outline pixel handed over in one turn is not
    // taken again in a later one.
    std::vector<int> depth(uid.size(), -1);
    std::vector<std::int32_t> frontier;
    for (const int u : order) {
        const std::vector<std::int32_t>& own = pixels[static_cast<size_t>(u)];
        // All pixels of a piece lie in one region, and earlier turns change only their own piece
        // and pixels without a uid, so the first pixel speaks for the rest.
        const std::int32_t ownRegion = regions.region[static_cast<size_t>(own.front())];
        std::map<std::int32_t, int> plainVotes, inkVotes;
        std::vector<Ray> inkRays;
        // With intoInk no rays are sent, so there are no votes and the target stays -1, which is
        // line.
        for (const std::int32_t p : intoInk ? std::vector<std::int32_t>{} : own) {
            const int x = p % width, y = p / width;
            for (int direction = 0; direction < 4; ++direction) {
                bool crossedInk = false;
                for (int k = 1; k <= inkReach; ++k) {
                    const int nx = x + kSteps[direction][0] * k, ny = y + kSteps[direction][1] * k;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) break;
                    const size_t q = at(nx, ny);
                    const std::int32_t other = regions.region[q];
                    if (uid[q] == 0) {
                        // A pixel without a uid is clip-art ink if its region is negative, and
                        // otherwise a drawn outline or a crumb. A ray that has met no ink gives up
                        // at the plain reach; one that has may go on to the longer limit.
                        crossedInk = crossedInk || other < 0;
                        if (!crossedInk && k >= reach) break;
                        continue;
                    }
                    // Another piece of the same region is no target: joined to it, the piece would
                    // be cut off by the same outline again.
                    if (other == ownRegion) break;
                    if (!crossedInk) {
                        ++plainVotes[other];
                    } else {
                        ++inkVotes[other];
                        inkRays.push_back({p, direction, k, other});
                    }
                    break;
                }
            }
        }
        std::int32_t target = -1;
        int most = 0;
        // A single vote across a plain outline outweighs any number across ink. On a tie the lower
        // region number wins, and without votes the piece becomes line.
        for (const auto& [region, count] : plainVotes.empty() ? inkVotes : plainVotes) {
            if (count > most) most = count, target = region;
        }
        // The piece and the outline band it owned go over; the band would be a sliver of its own.
        frontier.assign(own.begin(), own.end());
        for (const std::int32_t p : own) depth[static_cast<size_t>(p)] = 0;
        Spread(width, height, frontier, [&](size_t p, size_t q) {
            // Takes only uncoloured pixels of the piece's own region within reach steps, so the
            // band goes along but not the outlines owned by others.
            if (depth[p] >= reach || depth[q] >= 0 || uid[q] != 0 || regions.region[q] != ownRegion)
                return false;
            depth[q] = depth[p] + 1;
            return true;
        });
        for (const std::int32_t p : frontier) regions.region[static_cast<size_t>(p)] = target;
        // Across a plain outline no ink has to give way; Finish draws no line between pixels of
        // one region.
        if (!plainVotes.empty()) continue;
        for (const Ray& ray : inkRays) {
            if (ray.target != target) continue;
            const int x = ray.start % width, y = ray.start / width;
            for (int k = 1; k < ray.length; ++k) {
                // Opens the stroke along the rays that reached the chosen target: one of length 4
                // starting at x = 10 and going right changes 11, 12 and 13. Pixels that belong to
                // a third region are left alone.
                const size_t q = at(x + kSteps[ray.direction][0] * k, y + kSteps[ray.direction][1] * k);
                if (regions.region[q] < 0 || regions.region[q] == ownRegion) regions.region[q] = target;
            }
        }
    }
    return true;
}

bool IsPictureId(std::string_view id) {
    // Ids end up in file names, JSON keys and a Markdown table, and these characters need no
    // escaping in any of them.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Errors from any stage are passed on. An error from Finish in a later round also ends the work,
// even if an earlier round had produced a picture.
engine::Result<Picture> Make(std::span<const std::uint8_t> source, const MakeOptions& options) {
    if (!IsPictureId(options.id))
        return engine::Error("picture id \"" + options.id +
                             "\": ids are a-z, 0-9 and _, at most 64 characters");
    engine::Result<Raster> raster = Rasterise(source, options);
    if (!raster) return raster.GetError();
    Quantised quantised = Quantise(*raster, options);
    MergeGradients(quantised, options);
    Regions regions = CutRegions(quantised, options);
    // The tap rule holds for the regions as they end up, outlines drawn: what falls short joins a
    // neighbour, and after a few rounds whatever is still short becomes line art.
    constexpr int kRounds = 6;
    // Rounds 0 to 5 join small regions to neighbours, round 6 turns the rest into line, and round
    // 7 only draws the result, so Finish runs at most eight times.
    for (int round = 0;; ++round) {
        engine::Result<Picture> picture = Finish(regions, options);
        // The order of the tests matters: a failed picture must not be dereferenced, and past the
        // last round the regions must not change any more, or the picture returned would not match
        // them.
        if (!picture || round > kRounds ||
            !AbsorbSmallRegions(regions, *picture, options, round == kRounds)) {
            if (picture && raster->textRemoved) picture->warnings.push_back("the clip art's text left out");
            return picture;
        }
    }
}

}  // namespace picturemaker
