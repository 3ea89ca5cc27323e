// The region tool's half of the texture helpers: tolerance tests, the queue-driven scanline
// fills, region extraction, colour tables and the two disc measures.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "imaging/pixels/TextureExtension.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

using engine::Color;

namespace QuilletSpace {

namespace {

bool Inside(const Texture& texture, int x, int y) {
    return x >= 0 && y >= 0 && x < texture.Width() && y < texture.Height();
}

// The scan every fill shares. RunTest(index, rightward) decides whether a run goes on,
// Visit(index) acts on an accepted pixel, Queue(index) whether a row neighbour is queued.
// Neighbours are queued per accepted pixel, so a pixel may be queued more than once; its run
// then stops at once because Visit made it fail RunTest.
template <typename RunTest, typename Visit, typename Queue>
void Scan(int width, int height, int seedX, int seedY, RunTest runTest, Visit visit, Queue queue) {
    std::deque<std::uint32_t> pending;
    // The seed is queued without a test, so callers check that it lies inside first. Words hold 16
    // bits per coordinate, so positions come back unchanged only from 0 to 32767.
    pending.push_back(Point(seedX, seedY).ToWord());
    const auto accept = [&](int i, int y) {
        const int index = i + y * width;
        // The visit must make the pixel fail RunTest from now on. If it did not, neighbouring rows
        // would queue each other without end.
        visit(index);
        // The row limit is tested before queue is called, because queue reads arrays at the index
        // it is given and the row above the last one does not exist. The next line guards row 0
        // the same way.
        if (y + 1 < height && queue(index + width)) pending.push_back(Point(i, y + 1).ToWord());
        if (y >= 1 && queue(index - width)) pending.push_back(Point(i, y - 1).ToWord());
    };
    // Ends because a pixel is accepted at most once and each acceptance pushes at most two words.
    while (!pending.empty()) {
        const Point point = Point::FromWord(pending.front());
        pending.pop_front();
        const int x = point.x;
        const int y = point.y;
        // The rightward run takes the popped pixel itself, so the leftward run starts at x - 1.
        // Both stop at the row's ends, so a run does not wrap into the next row.
        for (int i = x; i < width && runTest(i + y * width, true); ++i) accept(i, y);
        for (int i = x - 1; i >= 0 && runTest(i + y * width, false); --i) accept(i, y);
    }
}

// Fills that stop at the border colour's grey and keep a visited map.
template <typename Visit>
void BorderScan(const std::vector<Color>& pixels, int width, int height, int x, int y, Color borderColour,
                Visit visit) {
    const float borderGrey = TextureExtension::GreyOf(borderColour);
    std::vector<std::uint8_t> visited(pixels.size(), 0);
    // The greys are compared exactly and alpha plays no part. With a black border only grey 0
    // stops the fill; a pixel at 1/255 grey, about 0.004, is open and gets filled.
    const auto open = [&](int index) {
        return visited[static_cast<size_t>(index)] == 0 &&
               TextureExtension::GreyOf(pixels[static_cast<size_t>(index)]) != borderGrey;
    };
    Scan(
        width, height, x, y, [&](int index, bool) { return open(index); },
        [&](int index) {
            // The map, not the new colour, ends the scan, so a fill that changes nothing visible
            // still finishes. It is tested before the grey, so a pixel already written by the
            // callback is not judged by its new colour.
            visited[static_cast<size_t>(index)] = 1;
            visit(index);
        },
        open);
}

// The black-and-white fills: a pale enough pixel continues a run (paler leftwards), and any
// unvisited neighbour is queued.
template <typename Visit>
void BlackWhiteScan(const std::vector<Color>& pixels, int width, int height, int x, int y, Visit visit) {
    std::vector<std::uint8_t> visited(pixels.size(), 0);
    Scan(
        width, height, x, y,
        [&](int index, bool rightward) {
            if (visited[static_cast<size_t>(index)] != 0) return false;
            const float grey = TextureExtension::GreyOf(pixels[static_cast<size_t>(index)]);
            // The limit depends on the direction of the run, so which pixels are reached can
            // depend on where the seed lies.
            return grey >=
                   (rightward ? ColorSpaceConstant::miniumGreyScale : ColorSpaceConstant::middleGreyScale);
        },
        [&](int index) {
            visited[static_cast<size_t>(index)] = 1;
            // The last argument below tests only the map, so dark neighbours are queued too and
            // are judged by grey when they are popped. They are never marked, but each accepted
            // pixel queues its neighbours only once, so the scan still ends.
            visit(index);
        },
        [&](int index) { return visited[static_cast<size_t>(index)] == 0; });
}

}  // namespace

// The division by 255 on channels of 0..1 keeps distances tiny: black to white is 100 / 255, about
// 0.392, and black to pure red about 0.131. The limit is inclusive, so a tolerance of 0 accepts
// equal colours.
bool TextureExtension::ColorTest(Color c1, Color c2, float tol) {
    const float d =
        (std::abs(c1.r - c2.r) / 255.0f + std::abs(c1.g - c2.g) / 255.0f + std::abs(c1.b - c2.b) / 255.0f) /
        3.0f * 100.0f;
    return d <= tol;
}

// The limit is exclusive, so a tolerance of 0 rejects even equal greys.
bool TextureExtension::InGreyScaleTolerance(Color c1, Color c2, float tolerance) {
    return std::abs(GreyOf(c1) - GreyOf(c2)) < tolerance;
}

void TextureExtension::FloodFillAreaAlpha(Texture& texture, int x, int y, float a, float tolerance) {
    if (!Inside(texture, x, y)) return;
    std::vector<Color> pixels = texture.GetPixels();
    const Color seed = pixels[static_cast<size_t>(x + y * texture.Width())];
    const auto passes = [&](int index) {
        const Color& c = pixels[static_cast<size_t>(index)];
        // Setting the alpha is what makes a pixel fail the test afterwards, so pixels that already
        // have alpha a are not entered. The tolerance is divided by 100 first: 10 becomes 0.1 and
        // keeps black and pure red apart, while 40 becomes 0.4 and accepts every pair of 0..1
        // colours.
        return c.a != a && ColorTest(seed, c, tolerance / 100.0f);
    };
    Scan(
        texture.Width(), texture.Height(), x, y, [&](int index, bool) { return passes(index); },
        [&](int index) { pixels[static_cast<size_t>(index)].a = a; }, passes);
    texture.SetPixels(pixels);
}

void TextureExtension::FloodFillArea(Texture& texture, int x, int y, Color fillColour, float tolerance) {
    if (!Inside(texture, x, y)) return;
    std::vector<Color> pixels = texture.GetPixels();
    // Taken by value: the fill overwrites this very pixel, and a reference would then compare the
    // rest with the fill colour.
    const Color seed = pixels[static_cast<size_t>(x + y * texture.Width())];
    // A seed this dark is left alone, before anything is written back.
    if (GreyOf(seed) < 0.1f) return;
    const auto passes = [&](int index) {
        const Color& c = pixels[static_cast<size_t>(index)];
        // The second test ends the scan, since a filled pixel equals the fill colour. Pixels that
        // had that colour before are not entered either.
        return ColorTest(seed, c, tolerance / 100.0f) && c != fillColour;
    };
    Scan(
        texture.Width(), texture.Height(), x, y, [&](int index, bool) { return passes(index); },
        [&](int index) { pixels[static_cast<size_t>(index)] = fillColour; }, passes);
    texture.SetPixels(pixels);
}

void TextureExtension::FloodFillBorder(Texture& texture, int x, int y, Color fillColour, Color borderColour) {
    if (!Inside(texture, x, y)) return;
    std::vector<Color> pixels = texture.GetPixels();
    // Scans the same vector it writes to. That works because BorderScan marks a pixel as visited
    // before this callback recolours it and does not read its grey again.
    BorderScan(pixels, texture.Width(), texture.Height(), x, y, borderColour,
               [&](int index) { pixels[static_cast<size_t>(index)] = fillColour; });
    texture.SetPixels(pixels);
}

void TextureExtension::BoundaryFillAlphaWithBorder(Texture& texture, int x, int y, float alpha,
                                                   Color borderColour) {
    if (!Inside(texture, x, y)) return;
    std::vector<Color> pixels = texture.GetPixels();
    // The run tests read the pixels being written, so the greys are taken before the fill.
    const std::vector<Color> before = pixels;
    BorderScan(before, texture.Width(), texture.Height(), x, y, borderColour,
               [&](int index) { pixels[static_cast<size_t>(index)].a = alpha; });
    texture.SetPixels(pixels);
}

// The border colour is ignored; the grey limits of BlackWhiteScan decide where the fill stops.
// Only alpha changes.
void TextureExtension::BoundaryFillAlphaWithBWBorder(Texture& texture, int x, int y, float alpha,
                                                     Color /*borderColour*/) {
    if (!Inside(texture, x, y)) return;
    std::vector<Color> pixels = texture.GetPixels();
    const std::vector<Color> before = pixels;
    BlackWhiteScan(before, texture.Width(), texture.Height(), x, y,
                   [&](int index) { pixels[static_cast<size_t>(index)].a = alpha; });
    texture.SetPixels(pixels);
}

void TextureExtension::ToColorByBoundaryFill(Texture& texture, int x, int y, Color colour,
                                             Color /*borderColour*/) {
    if (!Inside(texture, x, y)) return;
    std::vector<Color> pixels = texture.GetPixels();
    // The greys are read from this copy, so the new colour, dark or pale, does not influence how
    // far the fill spreads.
    const std::vector<Color> before = pixels;
    BlackWhiteScan(before, texture.Width(), texture.Height(), x, y,
                   [&](int index) { pixels[static_cast<size_t>(index)] = colour; });
    texture.SetPixels(pixels);
}

std::optional<ColorRegion> TextureExtension::GetRegionByBoundaryFill(const Texture& texture, int x, int y,
                                                                     Color borderColour) {
    if (!Inside(texture, x, y)) return std::nullopt;
    const std::vector<Color> pixels = texture.GetPixels();
    const Color seed = pixels[static_cast<size_t>(x + y * texture.Width())];
    // 125/255: the seed's grey lies that close to the border's, so the seed is on a line.
    if (InGreyScaleTolerance(seed, borderColour, 0.49019608f)) return std::nullopt;
    ColorRegion region;
    BorderScan(pixels, texture.Width(), texture.Height(), x, y, borderColour, [&](int index) {
        // Indices come in the order of the scan, not sorted, and each appears once thanks to the
        // visited map.
        region.colorsIndex->push_back(index);
        const Color& c = pixels[static_cast<size_t>(index)];
        const float grey = GreyOf(c);
        if (grey > 0.0f && grey < 1.0f) {
            engine::Log::Debug("Grey Color at {} , color：RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", index, c.r,
                               c.g, c.b, c.a);
        }
    });
    if (region.colorsIndex->empty()) return std::nullopt;
    region.seedPos = Point(x, y);
    // Judged by the seed's alpha alone; the other pixels of the region have no say.
    region.available = seed.a >= ColorSpaceConstant::availableAlphaThreshold;
    return region;
}

void TextureExtension::FillRegionWithColorTable(Texture* texture, std::span<const ColorRegion> regions,
                                                std::span<const Color> colours) {
    if (!texture) return;
    std::vector<Color> pixels = texture->GetPixels();
    const auto length = static_cast<std::int64_t>(pixels.size());
    // Stops at the shorter of the two lists. Where regions share an index, the later region's
    // colour wins.
    for (size_t i = 0; i < regions.size() && i < colours.size(); ++i) {
        if (!regions[i].colorsIndex) continue;
        for (const std::int32_t index : *regions[i].colorsIndex) {
            if (index >= 0 && index < length) pixels[static_cast<size_t>(index)] = colours[i];
        }
    }
    texture->SetPixels(pixels);
}

std::vector<Color> TextureExtension::GetRandomColorTable(int count) {
    std::vector<Color> colours;
    // A negative count cast to size_t would be a huge request that reserve refuses by throwing;
    // clamped to 0 it gives an empty table.
    colours.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) colours.push_back(engine::Random::Shared().ColorHSV().WithAlpha(1.0f));
    return colours;
}

void TextureExtension::DrawCircleAtPointWithColor(Texture& texture, Point centre, int r, Color colour) {
    const engine::Color32 colour32 = engine::Color32::FromColor(colour);
    std::vector<engine::Color32> pixels = texture.GetPixels32();
    const int width = texture.Width();
    const auto put = [&](int px, int py) {
        // Clips pixel by pixel, so a disc that is partly outside still draws its visible part.
        if (Inside(texture, px, py)) pixels[static_cast<size_t>(px + py * width)] = colour32;
    };
    for (int i = 0; i <= r; ++i) {
        // Half the height of column i, rounded up: with r = 5, column 3 gives 4, column 1 gives 5
        // (from 4.9) and column 5 gives 0. A radius of 0 paints the centre alone, and a negative
        // one paints nothing.
        const int h =
            static_cast<int>(std::ceil(std::sqrt(static_cast<double>(r) * r - static_cast<double>(i) * i)));
        for (int j = 0; j <= h; ++j) {
            put(centre.x + i, centre.y + j);
            put(centre.x - i, centre.y + j);
            put(centre.x + i, centre.y - j);
            put(centre.x - i, centre.y - j);
        }
    }
    texture.SetPixels32(pixels);
    texture.Apply();
}

int TextureExtension::GetInscribedCircleRadius(const Texture& texture, Point centre) {
    const int width = texture.Width();
    const int height = texture.Height();
    const int fallback = std::min(width, height) / 2;
    // Also keeps the clamps below valid, since std::clamp needs its upper bound, here the size
    // minus 1, not to be below 0.
    if (std::min(width, height) < 2) return fallback;
    const auto dark = [&](int px, int py) {
        px = std::clamp(px, 0, width - 1);
        py = std::clamp(py, 0, height - 1);
        return GreyOf(texture.GetPixel(px, py)) < ColorSpaceConstant::middleGreyScale;
    };
    const int x = centre.x;
    const int y = centre.y;
    // Each pass tests the whole disc of radius i again, not just its rim, so the cost grows with
    // the cube of the radius. A 100 x 60 texture tries radii 0 to 29 before it returns 30.
    for (int i = 0; i < fallback; ++i) {
        for (int j = 0; j <= i; ++j) {
            const int h = static_cast<int>(
                std::ceil(std::sqrt(static_cast<double>(i) * i - static_cast<double>(j) * j)));
            for (int k = 0; k <= h; ++k) {
                if (dark(x + j, y + k) || dark(x + j, y - k) || dark(x - j, y + k) || dark(x - j, y - k)) {
                    // A single dark pixel at offset (3, 4) is first met at i = 5, where column 3
                    // reaches 4, and gives 5 - 1 = 4. A dark centre is met at i = 0 and gives -1,
                    // so callers must expect a negative result.
                    return static_cast<int>(
                               std::trunc(std::hypot(static_cast<double>(j), static_cast<double>(k)))) -
                           1;
                }
            }
        }
    }
    return fallback;
}

}  // namespace QuilletSpace
