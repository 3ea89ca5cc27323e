/*
 * Checks the pixel helpers on pictures of a few pixels, where each expected value can be worked
 * out by hand. Points and flat indices come first, since the later tests address pixels by index,
 * row after row. The conversions then change a texture in place and are read back through the same
 * index access. Null textures, empty views, sizes that don't match and indices outside the picture
 * are tried along the way, because the helpers differ in what they do with them. The last test
 * runs the black and white conversion through to a saved file and decodes it again.
 */
#include "imaging/pixels/TextureExtension.h"

#include "engine/core/Log.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "imaging/pixels/Point.h"

#include "engine/io/Io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using QuilletSpace::Point;
using QuilletSpace::TextureExtension;

namespace {

std::shared_ptr<Texture2D> Filled(int width, int height, Color32 colour) {
    return Texture2D::Filled(width, height, colour);
}

// The index counts row by row, x + y * width, and must lie inside the texture.
Color32 At(const std::shared_ptr<Texture2D>& texture, int index) {
    return TextureExtension::GetPixel32(*texture, index);
}

}  // namespace

TEST(PointTest, IndexGeometryAndPackedWord) {
    EXPECT_EQ(TextureExtension::PointToIndex(3, 2, 10), 23);
    const struct {
        // Indices 9 and 10 are the two sides of a row end at width 10: the last pixel of row 0 and
        // the first of row 1.
        int index, width, x, y;
    } cases[] = {{23, 10, 3, 2}, {9, 10, 9, 0}, {10, 10, 0, 1}, {0, 7, 0, 0}};
    for (const auto& c : cases) {
        // Started at -1, which no case expects, so an output left unwritten would be noticed.
        int x = -1, y = -1;
        TextureExtension::IndexToPoint(c.index, c.width, x, y);
        EXPECT_EQ(x, c.x) << c.index;
        EXPECT_EQ(y, c.y) << c.index;
    }
    // The row-above test of the fills: the word passes 0xFFFF exactly when y >= 1.
    EXPECT_EQ(Point(std::int16_t{5}, std::int16_t{0}).ToWord(), 5u);
    EXPECT_EQ(Point(std::int16_t{5}, std::int16_t{1}).ToWord(), 0x10005u);
    // Coordinates are kept in 16 bits, so larger values wrap: 70000 - 65536 = 4464. Pictures must
    // stay below 32768 pixels a side for points to be exact.
    EXPECT_EQ(Point(70000, 3).x, 4464);
    // A negative x fills the low half with 0xFFFE. Its sign must not spill into the high half, or
    // y would not come back as 7.
    const Point negative(std::int16_t{-2}, std::int16_t{7});
    EXPECT_EQ(Point::FromWord(negative.ToWord()), negative);
}

// The means are integer divisions: the triangle's x sum is 2 and 2 / 3 gives 0, the pair gives 7 /
// 2 = 3 and 13 / 2 = 6. A graph without points answers (0, 0) instead of dividing by zero.
TEST(PointTest, CentroidTruncatesTowardZero) {
    const std::vector<Point> triangle = {Point(0, 0), Point(1, 0), Point(1, 1)};
    EXPECT_EQ(QuilletSpace::Graph(triangle).GetCentroid(), Point(0, 0));
    const std::vector<Point> pair = {Point(2, 4), Point(5, 9)};
    EXPECT_EQ(QuilletSpace::Graph(pair).GetCentroid(), Point(3, 6));
    EXPECT_EQ(QuilletSpace::Graph().GetCentroid(), Point(0, 0));
}

// Four pixels with three colours: the second red adds nothing, and the order is that of first
// sight, not sorted.
TEST(TextureExtensionTest, UniqueColorsKeepFirstSeenOrder) {
    const auto image = Texture2D::Create(4, 1);
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    const Color32 row[] = {red, blue, red, green};
    for (int i = 0; i < 4; ++i) image->SetPixel32(i, 0, row[i]);
    const std::vector<Color> expected = {red.ToColor(), blue.ToColor(), green.ToColor()};
    EXPECT_EQ(TextureExtension::UniqueColors(*image), expected);
    EXPECT_EQ(TextureExtension::UniqueColors(*Filled(3, 3, red)).size(), 1u);
    // Same colour, other alpha: a distinct colour.
    image->SetPixel32(3, 0, Color32{255, 0, 0, 10});
    // Green was overwritten by the faint red, so the count of three is made up of red, blue and
    // the red with alpha 10.
    EXPECT_EQ(TextureExtension::UniqueColors(*image).size(), 3u);
}

TEST(TextureExtensionTest, ResetToColorWritesEngineBufferAndTexture) {
    std::vector<Color32> buffer(6, Color32::Clear());
    const std::vector<std::int16_t> uids(6, 1);
    const std::vector<std::uint8_t> filled(6, 0);
    // The view refers to the vectors above, so what is written through it shows up in the buffer
    // itself. They must outlive it.
    const QuilletSpace::FillEngineView engineView{buffer, uids, filled, 3, 2};
    const auto texture = Filled(3, 2, Color32::Clear());
    TextureExtension::ResetToColor(texture.get(), Color32::White(), engineView);
    // Changing the pixels in memory is not enough; the texture must also be marked for upload or
    // the screen would keep the old picture.
    EXPECT_TRUE(texture->IsUploadPending());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(buffer[static_cast<size_t>(i)], Color32::White());
        EXPECT_EQ(At(texture, i), Color32::White());
    }
    // A texture larger than the engine's buffer is clipped to it, never written past it.
    const auto larger = Filled(4, 4, Color32::Clear());
    // The texture has 16 pixels and the buffer 6. The limit is on the flat index, not on rows and
    // columns: 5 is the last pixel written and 6 the first left alone.
    TextureExtension::ResetToColor(larger.get(), Color32::Black(), engineView);
    EXPECT_EQ(At(larger, 5), Color32::Black());
    EXPECT_EQ(At(larger, 6), Color32::Clear());
    TextureExtension::ResetToColor(nullptr, Color32::White(), engineView);
}

TEST(TextureExtensionTest, ResetWithProgressShowsFilledOpenAndLinePixels) {
    // Row of five: region 1 filled, region 2 open, one line pixel between.
    const std::vector<std::int16_t> uids = {1, 1, 0, 2, 2};
    const std::vector<std::uint8_t> filled = {1, 1, 0, 0, 0};
    // Left empty on purpose: the picture is derived from the uids and the filled flags alone.
    std::vector<Color32> buffer;
    const auto texture = Filled(5, 1, Color32{9, 9, 9, 9});
    TextureExtension::ResetWithProgress(texture.get(), {buffer, uids, filled, 5, 1});
    // A filled region becomes transparent white, a line pixel (uid 0) opaque black and an open
    // region opaque white.
    EXPECT_EQ(At(texture, 0), (Color32{255, 255, 255, 0}));
    EXPECT_EQ(At(texture, 2), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(At(texture, 4), Color32::White());
    const auto untouched = Filled(2, 1, Color32{9, 9, 9, 9});
    // An empty view has nothing to show, and the texture keeps its pixels rather than being
    // cleared.
    TextureExtension::ResetWithProgress(untouched.get(), {});
    EXPECT_EQ(At(untouched, 0), (Color32{9, 9, 9, 9}));
}

TEST(TextureExtensionTest, GreyConversionsAtTheirLimits) {
    const Color32 white = Color32::White();
    const Color32 midGrey{128, 128, 128, 255};
    const Color32 darkGrey{127, 127, 127, 255};
    const auto image = Texture2D::Create(3, 1);
    // Each conversion overwrites the image, so the three greys are loaded afresh before the next
    // one.
    const auto load = [&] {
        image->SetPixel32(0, 0, white);
        image->SetPixel32(1, 0, midGrey);
        image->SetPixel32(2, 0, darkGrey);
    };
    load();
    TextureExtension::ToBinary(image.get());
    EXPECT_EQ(At(image, 0), Color32::White());
    EXPECT_EQ(At(image, 1), Color32::White());  // 128/255 is above one half
    EXPECT_EQ(At(image, 2), Color32::Black());  // 127/255 is not
    load();
    TextureExtension::GreyToBlack(image.get());
    EXPECT_EQ(At(image, 0), (Color32{255, 255, 255, 252}));  // white is not below 1: kept
    EXPECT_EQ(At(image, 1), (Color32{0, 0, 0, 252}));
    load();
    // Here the caller passes the threshold: grey 128 falls on the black side and white stays
    // white, both with alpha 252.
    TextureExtension::ToBWwithAlpha(image.get(), ColorSpaceConstant::borderGreyScaleThreshold);
    EXPECT_EQ(At(image, 0), (Color32{255, 255, 255, 252}));
    EXPECT_EQ(At(image, 1), (Color32{0, 0, 0, 252}));
    image->SetPixel32(0, 0, Color32{255, 0, 0, 7});
    TextureExtension::ToGrey(image.get());
    // Red counts for 0.299 of the grey: 0.299 * 255 = 76.2, cut to 76. The alpha of 7 is carried
    // over.
    EXPECT_EQ(At(image, 0), (Color32{76, 76, 76, 7}));
    TextureExtension::ToBinary(nullptr);
}

// Where the line art has any alpha, the pixel turns grey, and the darker the stronger the line:
// 255 - 10 = 245. The full line gives 50 rather than 0. Alpha 0 leaves the colour as it was, and
// the texture's own alpha of 77 survives in all three cases.
TEST(TextureExtensionTest, DecalByLineArtGreysByLineAlpha) {
    const auto texture = Filled(3, 1, Color32{200, 100, 0, 77});
    const auto lineArt = Texture2D::Create(3, 1);
    lineArt->SetPixel32(0, 0, {0, 0, 0, 255});
    lineArt->SetPixel32(1, 0, {0, 0, 0, 10});
    lineArt->SetPixel32(2, 0, {0, 0, 0, 0});
    TextureExtension::DecalTexByLineArt(*texture, *lineArt);
    EXPECT_EQ(At(texture, 0), (Color32{50, 50, 50, 77}));
    EXPECT_EQ(At(texture, 1), (Color32{245, 245, 245, 77}));
    EXPECT_EQ(At(texture, 2), (Color32{200, 100, 0, 77}));
    // A line art larger than the texture is read only where the texture has pixels.
    const auto small = Filled(1, 1, Color32::White());
    TextureExtension::DecalTexByLineArt(*small, *lineArt);
    EXPECT_EQ(At(small, 0), (Color32{50, 50, 50, 255}));
}

// The list helpers treat a bad index in three ways. ToGrey stops there but keeps what it has
// written, ToColor gives up the whole list, and BatchToColor skips the entry and goes on. Callers
// that swap one for another change what a partly bad list does.
TEST(TextureExtensionTest, PixelListsStopAtAnIndexOutsideThePicture) {
    const Color32 start{1, 2, 3, 255};
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    const Color32 grey32 = Color32::FromColor(grey);
    const std::vector<int> listed = {0, 5, 6, 1};  // 6 is past a 3 x 2 picture

    engine::ScopedLogCapture log;
    const auto kept = Filled(3, 2, start);
    TextureExtension::ToGrey(*kept, listed, grey);
    EXPECT_EQ(At(kept, 0), grey32);
    EXPECT_EQ(At(kept, 5), grey32);
    EXPECT_EQ(At(kept, 1), start);  // after the bad index: not written
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "color index out of range"));
    EXPECT_TRUE(log.Contains("HighlightRegionByColorIndexs: "));

    const auto dropped = Filled(3, 2, start);
    TextureExtension::ToColor(*dropped, listed, grey);
    EXPECT_EQ(At(dropped, 0), start);  // returns before writing back

    const auto negative = Filled(3, 2, start);
    const std::vector<int> before = {-1, 0};
    // The bad index comes first here, so the valid 0 after it must stay unpainted as well.
    TextureExtension::ToColor(*negative, before, grey);
    EXPECT_EQ(At(negative, 0), start);

    const auto batch = Filled(3, 2, start);
    // Bad entries on both sides of a good one: index 2 is painted although -4 precedes it.
    const std::vector<int> wild = {-4, 2, 600};
    TextureExtension::BatchToColor(*batch, wild, grey);
    EXPECT_EQ(At(batch, 2), grey32);
    // The flat index of (3, 0) would be 3, which lies inside the array, so a test of the index
    // alone would not catch this point.
    TextureExtension::DrawPointWithColor(*batch, Point(3, 0), grey);  // outside: nothing
    TextureExtension::DrawPointWithColor(*batch, Point(1, 1), grey);
    EXPECT_EQ(At(batch, 4), grey32);
}

// One suffix at most is removed, from the end: "cat_la_la" becomes "cat_la", not "cat". A suffix
// that is not on the list, such as "_region", stays part of the name.
TEST(TextureExtensionTest, CardNameDropsOneKnownSuffix) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {{"cat_la", "cat"},    {"cat_finial", "cat"},        {"cat_bwa", "cat"},
                 {"cat_color", "cat"}, {"cat_region", "cat_region"}, {"cat_la_la", "cat_la"},
                 {"cat", "cat"}};
    for (const auto& c : cases) EXPECT_EQ(TextureExtension::GetCardName(c.name), c.expected) << c.name;
}

TEST(TextureExtensionTest, BlackAndWhiteCopyIsSavedBesideTheArt) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("imaging_bwa_" + std::to_string(::getpid()));
    const auto texture = Texture2D::Create(2, 1);
    // The file name comes from the texture's name: "cat_finial" loses its suffix and gains "_bwa".
    // The name must therefore be set before saving.
    texture->SetName("cat_finial");
    texture->SetPixel32(0, 0, {250, 250, 250, 255});
    texture->SetPixel32(1, 0, {100, 100, 100, 255});
    engine::ScopedLogCapture log;
    const engine::Result<std::filesystem::path> saved =
        TextureExtension::CopyTextureFromBWToBWAAndSave(*texture, folder);
    ASSERT_TRUE(saved) << saved.GetError().Message();
    EXPECT_EQ(*saved, folder / "Art" / "Textures" / "cat_bwa");
    EXPECT_TRUE(log.Contains("save png file to path:"));
    const engine::Result<engine::Image> png = engine::DecodeImage(*engine::io::ReadBytes(*saved));
    ASSERT_TRUE(png);
    // The light pixel (250) was raised to full white, the darker one (100) became black with alpha
    // 252.
    EXPECT_EQ(png->PixelAt(0, 0)[0], 255);
    EXPECT_EQ(png->PixelAt(1, 0)[0], 0);
    EXPECT_EQ(png->PixelAt(1, 0)[3], 252);
    EXPECT_EQ(texture->GetPixel32(1, 0), (Color32{100, 100, 100, 255}));  // the source is left alone
    std::filesystem::remove_all(folder);
}
