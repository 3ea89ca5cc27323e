#include "tools/picturemaker/PictureMaker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <unordered_map>

namespace picturemaker {

namespace {

using engine::Color32;

constexpr int kMaxUid = 5592;
constexpr int kMaxPaletteId = 255;  // the pixel model keeps 8 bits of the palette index

Color32 Unpack(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}

// "Red-mean" weighted RGB distance: cheap, and close enough to how far apart colours look.
double Distance(Color32 a, Color32 b) {
    const double mean = (a.r + b.r) / 2.0;
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt((2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db);
}

double Scale(const MakeOptions& options) { return std::min(options.width, options.height) / 1024.0; }

// Chamfer 3-4 distance to the nearest seed (distance 0), in thirds of a pixel. Outside the
// picture counts as a seed when edgeIsSeed.
std::vector<std::int32_t> Chamfer(int width, int height, std::vector<std::int32_t> d, bool edgeIsSeed) {
    const auto at = [width](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    };
    const std::int32_t edge = edgeIsSeed ? 0 : (1 << 28);
    const auto get = [&](int x, int y) -> std::int32_t {
        if (x < 0 || y < 0 || x >= width || y >= height) return edge;
        return d[at(x, y)];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::int32_t& v = d[at(x, y)];
            if (v == 0) continue;
            v = std::min(
                {v, get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4});
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            std::int32_t& v = d[at(x, y)];
            if (v == 0) continue;
            v = std::min(
                {v, get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
        }
    }
    return d;
}

// 4-connected components of equal keys; component index per pixel, in first-pixel order.
std::vector<std::int32_t> Components(int width, int height, const auto& key, std::int32_t& count) {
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

double Luma(Color32 c) { return (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255.0; }

bool NearWhite(Color32 c) {
    return Luma(c) > 0.93 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 24;
}

bool IsInk(Color32 c) { return Luma(c) < 0.11 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 48; }

// Hue in 0..6, greys first, for a palette strip that reads in rainbow order.
double HueKey(Color32 c) {
    const int maxC = std::max({c.r, c.g, c.b});
    const int minC = std::min({c.r, c.g, c.b});
    if (maxC - minC < 20) return -1.0 + Luma(c) * 0.5;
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

Quantised Quantise(const Raster& raster, const MakeOptions& options) {
    struct Bin {
        std::uint32_t key = 0;
        std::uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    std::vector<Bin> bins(32768);
    for (std::uint32_t k = 0; k < bins.size(); ++k) bins[k].key = k;
    for (const std::uint32_t rgb : raster.rgb) {
        const Color32 c = Unpack(rgb);
        Bin& bin = bins[static_cast<size_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3))];
        ++bin.count, bin.r += c.r, bin.g += c.g, bin.b += c.b;
    }
    std::sort(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) {
        return a.count != b.count ? a.count > b.count : a.key < b.key;
    });
    const std::uint64_t minShare = std::max<std::uint64_t>(16, raster.rgb.size() / 2500);
    const int maxColours = std::clamp(options.maxColours, 1, kMaxPaletteId);
    // Colours closer than this are one colour; blends along edges fall to the nearer one.
    const double minDistance = 42.0;
    std::vector<Color32> palette;
    for (const Bin& bin : bins) {
        if (bin.count < minShare || static_cast<int>(palette.size()) >= maxColours) break;
        const Color32 mean{static_cast<std::uint8_t>(bin.r / bin.count),
                           static_cast<std::uint8_t>(bin.g / bin.count),
                           static_cast<std::uint8_t>(bin.b / bin.count), 255};
        const bool distinct = std::all_of(palette.begin(), palette.end(),
                                          [&](Color32 p) { return Distance(p, mean) >= minDistance; });
        if (distinct) palette.push_back(mean);
    }
    if (palette.empty()) palette.push_back(Color32::White());

    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    const auto assign = [&](std::uint32_t rgb) {
        const auto found = nearest.find(rgb);
        if (found != nearest.end()) return found->second;
        const Color32 c = Unpack(rgb);
        std::uint8_t best = 0;
        double bestDistance = 1e30;
        for (size_t i = 0; i < palette.size(); ++i) {
            const double d = Distance(c, palette[i]);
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
        if (Distance(c, palette[i]) > minDistance / 3) continue;
        sums[i][0] += c.r, sums[i][1] += c.g, sums[i][2] += c.b, ++sums[i][3];
    }
    for (size_t i = 0; i < palette.size(); ++i) {
        if (sums[i][3] == 0) continue;
        const auto mean = [&](int channel) {
            return static_cast<std::uint8_t>((sums[i][static_cast<size_t>(channel)] + sums[i][3] / 2) /
                                             sums[i][3]);
        };
        palette[i] = {mean(0), mean(1), mean(2), 255};
    }
    nearest.clear();
    Quantised out{raster.width, raster.height, {}, palette};
    out.label.resize(raster.rgb.size());
    for (size_t p = 0; p < raster.rgb.size(); ++p) out.label[p] = assign(raster.rgb[p]);
    return out;
}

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
            if (border) seeds[p] = 3;  // a border pixel is one pixel from the other side
        }
    }
    const std::vector<std::int32_t> distance = Chamfer(width, height, std::move(seeds), false);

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
        while (parent[static_cast<size_t>(c)] != c) {
            parent[static_cast<size_t>(c)] = parent[static_cast<size_t>(parent[static_cast<size_t>(c)])];
            c = parent[static_cast<size_t>(c)];
        }
        return c;
    };
    const double scale = Scale(options);
    double minArea = options.minArea1024 * scale * scale;
    const std::int32_t minThickness =
        static_cast<std::int32_t>(std::lround(options.minDiameter1024 * scale / 2 * 3));

    // Merge specks smallest first into the neighbour they share most border with (ink included);
    // when too many regions stay, raise the area bar and merge again.
    std::vector<std::int64_t> mergedArea;
    std::vector<std::int32_t> mergedThickness;
    std::vector<std::vector<std::int32_t>> mergedPixels;
    std::vector<std::int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return area[static_cast<size_t>(a)] != area[static_cast<size_t>(b)]
                   ? area[static_cast<size_t>(a)] < area[static_cast<size_t>(b)]
                   : a < b;
    });
    for (int round = 0; round < 12; ++round) {
        std::iota(parent.begin(), parent.end(), 0);
        mergedArea = area;
        mergedThickness = thickness;
        mergedPixels = pixels;
        const auto small = [&](std::int32_t c) {
            return mergedArea[static_cast<size_t>(c)] < minArea ||
                   mergedThickness[static_cast<size_t>(c)] < minThickness;
        };
        std::map<std::int32_t, std::int64_t> shared;
        for (const std::int32_t c : order) {
            if (find(c) != c || !small(c)) continue;
            shared.clear();
            for (const std::int32_t p : mergedPixels[static_cast<size_t>(c)]) {
                const int x = p % width;
                const int y = p / width;
                const auto look = [&](int nx, int ny) {
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) return;
                    const std::int32_t other = find(componentAt(
                        static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx)));
                    if (other != c) ++shared[other];
                };
                look(x + 1, y), look(x - 1, y), look(x, y + 1), look(x, y - 1);
            }
            if (shared.empty()) continue;
            std::int32_t best = shared.begin()->first;
            for (const auto& [other, border] : shared) {
                if (border > shared[best]) best = other;
            }
            parent[static_cast<size_t>(c)] = best;
            if (best == ink) continue;
            mergedArea[static_cast<size_t>(best)] += mergedArea[static_cast<size_t>(c)];
            mergedThickness[static_cast<size_t>(best)] =
                std::max(mergedThickness[static_cast<size_t>(best)], mergedThickness[static_cast<size_t>(c)]);
            auto& into = mergedPixels[static_cast<size_t>(best)];
            auto& from = mergedPixels[static_cast<size_t>(c)];
            into.insert(into.end(), from.begin(), from.end());
            from.clear();
            from.shrink_to_fit();
        }
        int roots = 0;
        for (std::int32_t c = 0; c < count; ++c) roots += find(c) == c ? 1 : 0;
        if (roots <= options.maxRegions) break;
        minArea *= 1.5;
    }

    Regions out;
    out.width = width;
    out.height = height;
    out.palette = quantised.palette;
    out.region.resize(length);
    std::vector<std::int32_t> index(slots, -1);
    for (size_t p = 0; p < length; ++p) {
        const std::int32_t root = find(componentAt(p));
        if (root == ink) {
            out.region[p] = -1;
            continue;
        }
        std::int32_t& i = index[static_cast<size_t>(root)];
        if (i < 0) {
            i = static_cast<std::int32_t>(out.colourOf.size());
            out.colourOf.push_back(colourOf[static_cast<size_t>(root)]);
        }
        out.region[p] = i;
    }
    return out;
}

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
    const int lineWidth = std::max(2, static_cast<int>(std::lround(options.lineWidth1024 * Scale(options))));
    for (int grow = 2; grow < lineWidth; grow += 2) {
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
    const double crumb = options.minArea1024 * Scale(options) * Scale(options) / 4;
    std::vector<int> uidOfPiece(static_cast<size_t>(pieceCount), 0);
    int uidCount = 0;
    for (std::int32_t i = 0; i < pieceCount; ++i) {
        if (pieceArea[static_cast<size_t>(i)] >= crumb) uidOfPiece[static_cast<size_t>(i)] = ++uidCount;
    }
    if (uidCount == 0) return engine::Error("no region left");
    if (uidCount > kMaxUid) return engine::Error("too many regions for the region map");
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
    std::vector<Color32> colours = regions.palette;
    std::vector<std::int64_t> colourArea(colours.size(), 0);
    for (size_t p = 0; p < length; ++p) {
        if (uid[p] != 0) ++colourArea[static_cast<size_t>(colourOfUid[static_cast<size_t>(uid[p])])];
    }
    std::vector<std::uint8_t> touchesEdge(static_cast<size_t>(uidCount) + 1, 0);
    for (int x = 0; x < width; ++x)
        touchesEdge[static_cast<size_t>(uid[at(x, 0)])] =
            touchesEdge[static_cast<size_t>(uid[at(x, height - 1)])] = 1;
    for (int y = 0; y < height; ++y)
        touchesEdge[static_cast<size_t>(uid[at(0, y)])] =
            touchesEdge[static_cast<size_t>(uid[at(width - 1, y)])] = 1;
    int dominant = -1;
    for (size_t c = 0; c < colours.size(); ++c) {
        if (!NearWhite(colours[c]) && Luma(colours[c]) > 0.15 &&
            (dominant < 0 || colourArea[c] > colourArea[static_cast<size_t>(dominant)]))
            dominant = static_cast<int>(c);
    }
    const Color32 base = dominant >= 0 ? colours[static_cast<size_t>(dominant)] : Color32{120, 170, 220, 255};
    const auto tint = [&](std::uint8_t c) {
        return static_cast<std::uint8_t>(std::lround(255 * 0.8 + c * 0.2));
    };
    const Color32 background{tint(base.r), tint(base.g), tint(base.b), 255};
    int backgroundColour = -1;
    for (int u = 1; u <= uidCount; ++u) {
        const int c = colourOfUid[static_cast<size_t>(u)];
        if (!touchesEdge[static_cast<size_t>(u)] || !NearWhite(colours[static_cast<size_t>(c)])) continue;
        if (backgroundColour < 0) {
            backgroundColour = static_cast<int>(colours.size());
            colours.push_back(background);
        }
        colourOfUid[static_cast<size_t>(u)] = backgroundColour;
    }
    std::vector<std::uint8_t> used(colours.size(), 0);
    for (int u = 1; u <= uidCount; ++u) used[static_cast<size_t>(colourOfUid[static_cast<size_t>(u)])] = 1;
    std::vector<int> order;
    for (size_t c = 0; c < colours.size(); ++c) {
        if (used[c]) order.push_back(static_cast<int>(c));
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return HueKey(colours[static_cast<size_t>(a)]) < HueKey(colours[static_cast<size_t>(b)]);
    });
    if (static_cast<int>(order.size()) < options.minColours)
        return engine::Error("only " + std::to_string(order.size()) + " colours, fewer than " +
                             std::to_string(options.minColours));
    if (static_cast<int>(order.size()) > std::min(options.maxColours + 1, kMaxPaletteId))
        return engine::Error("too many colours");
    std::vector<int> idOfColour(colours.size(), 0);
    Picture picture;
    picture.id = options.id;
    picture.width = width;
    picture.height = height;
    for (size_t i = 0; i < order.size(); ++i) {
        idOfColour[static_cast<size_t>(order[i])] = static_cast<int>(i) + 1;
        picture.palette.push_back(colours[static_cast<size_t>(order[i])]);
    }

    // Label points: the pixel farthest from any outline or the picture's edge.
    std::vector<std::int32_t> seeds(length);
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
            if (distance[at(x, y)] > best[static_cast<size_t>(u)]) {
                best[static_cast<size_t>(u)] = distance[at(x, y)];
                info.centerX = x;
                info.centerY = y;
            }
        }
    }
    for (int u = 1; u <= uidCount; ++u) {
        RegionInfo& info = picture.regions[static_cast<size_t>(u - 1)];
        info.uid = u;
        info.palatteId = idOfColour[static_cast<size_t>(colourOfUid[static_cast<size_t>(u)])];
        // The chamfer distance reaches the first outline pixel; the clear disc ends a pixel short.
        info.diameter = std::max(1, 2 * (best[static_cast<size_t>(u)] / 3) - 1);
    }

    picture.regionMap = engine::Image::Create(width, height, engine::PixelFormat::RGB24);
    picture.lineArt = engine::Image::Create(width, height, engine::PixelFormat::RGBA32);
    picture.finalImage = engine::Image::Create(width, height, engine::PixelFormat::RGB24);
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;  // engine images count rows from the bottom
        for (int x = 0; x < width; ++x) {
            const int u = uid[at(x, y)];
            std::uint8_t* final = picture.finalImage.PixelAt(x, row);
            if (u == 0) {
                picture.lineArt.PixelAt(x, row)[3] = 255;
                continue;
            }
            const int id = picture.regions[static_cast<size_t>(u - 1)].palatteId;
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

    nlohmann::ordered_json jsonRegions = nlohmann::ordered_json::array();
    std::vector<std::vector<int>> regionsOfColour(picture.palette.size());
    for (const RegionInfo& info : picture.regions) {
        jsonRegions.push_back({{"centerX", info.centerX},
                               {"centerY", info.centerY},
                               {"diameter", info.diameter},
                               {"palatteId", info.palatteId},
                               {"uid", info.uid}});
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
    return picture;
}

engine::Result<Picture> Make(std::span<const std::uint8_t> source, const MakeOptions& options) {
    engine::Result<Raster> raster = Rasterise(source, options);
    if (!raster) return raster.GetError();
    return Finish(CutRegions(Quantise(*raster, options), options), options);
}

}  // namespace picturemaker
