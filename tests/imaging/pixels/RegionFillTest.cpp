// The region tool's fills and measures on small pictures drawn pixel by pixel.

#include "imaging/pixels/TextureExtension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using QuilletSpace::ColorRegion;
using QuilletSpace::Point;
using QuilletSpace::TextureExtension;

namespace {

// White picture with a one-pixel black frame around the rectangle [x0, x1] x [y0, y1].
std::shared_ptr<Texture2D> Outlined(int size, int x0, int y0, int x1, int y1) {
    // The frame's corners must lie inside the picture, as both loops include their end
    // coordinates.
    auto texture = Texture2D::Filled(size, size, Color32::White());
    for (int x = x0; x <= x1; ++x) {
        texture->SetPixel32(x, y0, Color32::Black());
        texture->SetPixel32(x, y1, Color32::Black());
    }
    for (int y = y0; y <= y1; ++y) {
        texture->SetPixel32(x0, y, Color32::Black());
        texture->SetPixel32(x1, y, Color32::Black());
    }
    return texture;
}

// Indices of the pixels strictly inside such a frame, as x + y * size, the same numbering the
// fills use. For the frame 2, 3, 9, 10 that is x from 3 to 8 and y from 4 to 9, 36 pixels.
std::set<int> Interior(int size, int x0, int y0, int x1, int y1) {
    std::set<int> inside;
    for (int y = y0 + 1; y < y1; ++y)
        for (int x = x0 + 1; x < x1; ++x) inside.insert(x + y * size);
    return inside;
}

}  // namespace

TEST(RegionFillTest, ColourAndGreyTolerances) {
    const struct {
        Color a, b;
        float tol;
        bool passes;
    } cases[] = {
        {{1, 0, 0, 1}, {0, 0, 0, 1}, 0.2f, true},                    // d = 1/255/3*100 = 0.1307
        {{1, 0, 0, 1}, {0, 0, 0, 1}, 0.1f, false},                   // FloodFillArea's tolerance 10 gives 0.1
        {{0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}, 0.0f, true},  // alpha ignored
    };
    for (const auto& c : cases) EXPECT_EQ(TextureExtension::ColorTest(c.a, c.b, c.tol), c.passes) << c.tol;
    // The tolerance is 125/255. Black has grey 0, so 0.4 lies within it and 0.6 does not.
    EXPECT_TRUE(TextureExtension::InGreyScaleTolerance({0.4f, 0.4f, 0.4f, 1}, Color::Black(), 0.49019608f));
    EXPECT_FALSE(TextureExtension::InGreyScaleTolerance({0.6f, 0.6f, 0.6f, 1}, Color::Black(), 0.49019608f));
}

// The fill has to find exactly the 36 inner pixels: none of the frame, none beyond it and none
// twice. It reports a region but does not number or measure it, so uid and diameter stay 0.
TEST(RegionFillTest, WhiteSquareInsideAnOutlineIsOneRegion) {
    auto texture = Outlined(12, 2, 3, 9, 10);
    std::optional<ColorRegion> region =
        TextureExtension::GetRegionByBoundaryFill(*texture, 5, 6, Color::Black());
    ASSERT_TRUE(region);
    // The set drops repeats, so comparing its size with the list's shows whether a pixel was
    // listed more than once.
    const std::set<int> found(region->colorsIndex->begin(), region->colorsIndex->end());
    EXPECT_EQ(found, Interior(12, 2, 3, 9, 10));
    EXPECT_EQ(found.size(), region->colorsIndex->size()) << "each pixel listed once";
    EXPECT_EQ(region->seedPos, Point(5, 6));
    EXPECT_TRUE(region->available);
    EXPECT_EQ(region->uid, 0);
    EXPECT_EQ(region->diameter, 0);

    // A seed that is not fully opaque still yields a region, but one marked as not available.
    texture->SetPixel(5, 6, Color{1, 1, 1, 0.5f});
    region = TextureExtension::GetRegionByBoundaryFill(*texture, 5, 6, Color::Black());
    ASSERT_TRUE(region);
    EXPECT_FALSE(region->available);

    // On the outline, or outside the picture: no region.
    EXPECT_FALSE(TextureExtension::GetRegionByBoundaryFill(*texture, 2, 6, Color::Black()));
    EXPECT_FALSE(TextureExtension::GetRegionByBoundaryFill(*texture, -1, 6, Color::Black()));
    EXPECT_FALSE(TextureExtension::GetRegionByBoundaryFill(*texture, 5, 12, Color::Black()));
}

TEST(RegionFillTest, BorderFillColoursTheInsideOnly) {
    auto texture = Outlined(12, 2, 3, 9, 10);
    const Color red{1, 0, 0, 1};
    TextureExtension::FloodFillBorder(*texture, 4, 4, red, Color::Black());
    const std::set<int> inside = Interior(12, 2, 3, 9, 10);
    // All 144 pixels of the 12 x 12 picture are checked, so a leak through the frame would show as
    // a red pixel outside it.
    for (int i = 0; i < 144; ++i) {
        const Color32 pixel = TextureExtension::GetPixel32(*texture, i);
        const bool onFrame = pixel == Color32::Black();
        if (inside.contains(i)) {
            EXPECT_EQ(pixel, Color32::FromColor(red)) << i;
        } else {
            EXPECT_TRUE(onFrame || pixel == Color32::White()) << i;
        }
    }
    // The alpha variant clears the same pixels and keeps their colour.
    auto again = Outlined(12, 2, 3, 9, 10);
    TextureExtension::BoundaryFillAlphaWithBorder(*again, 4, 4, 0.0f, Color::Black());
    // The seed (4, 4) has index 4 + 4 * 12 = 52. Only its alpha drops to 0; index 0 lies outside
    // the frame and keeps alpha 255.
    EXPECT_EQ(TextureExtension::GetPixel32(*again, 4 + 4 * 12), (Color32{255, 255, 255, 0}));
    EXPECT_EQ(TextureExtension::GetPixel32(*again, 0), Color32::White());
}

// A picture of one row has no row above or below, so the fill must manage with the seed's row
// alone. The two sides treat grey differently: the pixel at 3 stops the fill and keeps its alpha,
// as do 0 to 2 behind it, while the one at 5 is cleared and the fill runs on to 8.
TEST(RegionFillTest, BlackWhiteFillOnOnePixelHighPicture) {
    auto texture = Texture2D::Filled(9, 1, Color32::White());
    texture->SetPixel32(3, 0, {77, 77, 77, 255});  // grey 0.3 left of the seed
    texture->SetPixel32(5, 0, {77, 77, 77, 255});  // and right of it
    TextureExtension::BoundaryFillAlphaWithBWBorder(*texture, 4, 0, 0.0f, Color::Black());
    for (int x = 0; x < 9; ++x) EXPECT_EQ(texture->GetPixel32(x, 0).a, x >= 4 ? 0 : 255) << x;
}

// The area fills have no border colour; they spread over pixels close to the seed's colour. The
// steps share one texture, so each starts from what the one before left.
TEST(RegionFillTest, FloodFillsStopAtChangedPixels) {
    auto texture = Texture2D::Filled(6, 4, {200, 200, 200, 255});
    texture->SetPixel32(0, 0, {13, 13, 13, 255});  // grey 0.05
    // The seed's own grey decides whether anything happens at all: at 13/255 = 0.05 it is too
    // dark, and neither the seed nor its surroundings change.
    TextureExtension::FloodFillArea(*texture, 0, 0, Color{1, 0, 0, 1}, 10.0f);
    EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{13, 13, 13, 255})) << "a dark seed changes nothing";
    EXPECT_EQ(texture->GetPixel32(3, 2), (Color32{200, 200, 200, 255}));

    TextureExtension::FloodFillArea(*texture, 3, 2, Color{1, 0, 0, 1}, 10.0f);
    EXPECT_EQ(texture->GetPixel32(5, 3), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{13, 13, 13, 255})) << "outside the tolerance";

    // The area is red by now, and the fill spreads from the red seed as it did from the grey one.
    // Alpha is cleared up to the far corner, and the dark pixel again stays out.
    TextureExtension::FloodFillAreaAlpha(*texture, 3, 2, 0.0f, 10.0f);
    EXPECT_EQ(texture->GetPixel32(5, 3).a, 0);
    EXPECT_EQ(texture->GetPixel32(0, 0).a, 255);
}

// Regions and colours are paired by position. With three regions and two colours the third region
// stays white, so a short table is no error.
TEST(RegionFillTest, ColourTablePaintsRegionsItHasColoursFor) {
    auto texture = Texture2D::Filled(4, 1, Color32::White());
    // Every region starts with an index list of its own, ready to be assigned through the pointer.
    std::vector<ColorRegion> regions(3);
    *regions[0].colorsIndex = {0};
    *regions[1].colorsIndex = {1, 99};  // an index past the picture is skipped
    *regions[2].colorsIndex = {2};
    const std::vector<Color> colours = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    TextureExtension::FillRegionWithColorTable(texture.get(), regions, colours);
    EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(1, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(texture->GetPixel32(2, 0), Color32::White());
    // A null texture is accepted and nothing is painted.
    TextureExtension::FillRegionWithColorTable(nullptr, regions, colours);
    EXPECT_EQ(TextureExtension::GetRandomColorTable().size(), 200u);
}

TEST(RegionFillTest, DiscOfRadiusOneAndClippedEdges) {
    auto texture = Texture2D::Filled(10, 10, Color32::White());
    TextureExtension::DrawCircleAtPointWithColor(*texture, Point(5, 5), 1, Color::Black());
    std::set<std::pair<int, int>> black;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (texture->GetPixel32(x, y) == Color32::Black()) black.emplace(x, y);
    // The centre and its four direct neighbours. The diagonal ones are about 1.41 away, more than
    // the radius of 1.
    EXPECT_EQ(black, (std::set<std::pair<int, int>>{{5, 5}, {5, 6}, {5, 4}, {6, 5}, {4, 5}}));

    // At the corner the disc is cut at the edges instead of running on in the next row.
    auto corner = Texture2D::Filled(10, 10, Color32::White());
    // Unclipped, the disc's pixel (-1, 1) would have the index -1 + 1 * 10 = 9, which is (9, 0) at
    // the other end of the row. Likewise (-1, -1) would land on (9, 9) if coordinates wrapped
    // around.
    TextureExtension::DrawCircleAtPointWithColor(*corner, Point(0, 0), 2, Color::Black());
    EXPECT_EQ(corner->GetPixel32(9, 0), Color32::White());
    EXPECT_EQ(corner->GetPixel32(9, 9), Color32::White());
    EXPECT_EQ(corner->GetPixel32(2, 0), Color32::Black());
}

// The radius counts the steps that are free of black around the point. On an all-white picture it
// comes to 50 here, half the side.
TEST(RegionFillTest, InscribedRadius) {
    auto white = Texture2D::Filled(100, 100, Color32::White());
    EXPECT_EQ(TextureExtension::GetInscribedCircleRadius(*white, Point(50, 50)), 50);
    white->SetPixel32(53, 50, Color32::Black());
    // The black pixel is 3 steps away, so the largest free radius is 2. When the centre itself is
    // black the answer is -1, which sets it apart from a free point with no room around it, whose
    // radius is 0.
    EXPECT_EQ(TextureExtension::GetInscribedCircleRadius(*white, Point(50, 50)), 2);
    white->SetPixel32(50, 50, Color32::Black());
    EXPECT_EQ(TextureExtension::GetInscribedCircleRadius(*white, Point(50, 50)), -1);
    // Near the edge, reads clamp to it instead of leaving the picture.
    auto small = Texture2D::Filled(20, 20, Color32::White());
    small->SetPixel32(19, 1, Color32::Black());
    // Black lies 2 steps to the right, which leaves 1, although a larger circle would also cross
    // the lower and right edges.
    EXPECT_EQ(TextureExtension::GetInscribedCircleRadius(*small, Point(17, 1)), 1);
    EXPECT_EQ(
        TextureExtension::GetInscribedCircleRadius(*Texture2D::Filled(1, 5, Color32::White()), Point(0, 0)),
        0);
}
