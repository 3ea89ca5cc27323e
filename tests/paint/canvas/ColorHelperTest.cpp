/*
 * Runs the pixel helpers on layers small enough to count by hand: flood fills bounded by line art,
 * point shifts, the region walk by uid, and dumps of a render texture to image files. The fill
 * tests read their result from the alpha of the white and tile layers, where 0 means filled. The
 * dump test also needs a GL context, a temporary folder and two registered services, which record
 * what the failure path tells the player and the error reports.
 */
#include "paint/canvas/ColorHelper.h"

#include "core/ExceptionReports.h"
#include "core/NoneSpaceTipPage.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/io/Io.h"
#include "imaging/pixels/TextureExtension.h"
#include "paint/canvas/CardFillEngine.h"
#include "tests/paint/canvas/PaintFixtures.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

using engine::Color32;
using engine::Image;
using engine::Texture2D;
using QuilletSpace::Point;
using QuilletSpace::TextureExtension;

namespace {

// Keeps the text ids in call order, so a test can check both which tip was shown and how often.
class NoSpace final : public NoneSpaceTipPage {
public:
    void ShowNoneSpaceTip(int textId) override { shown.push_back(textId); }
    std::vector<int> shown;
};

// Only counts the reports; their wording and severity are not checked.
class Reports final : public ExceptionReports {
public:
    void ReportException(std::string_view, LogSeverity, CustomLogType) override { ++count; }
    int count = 0;
};

std::shared_ptr<Texture2D> Layer(int width, int height, std::uint8_t alpha) {
    return Texture2D::Filled(width, height, {255, 255, 255, alpha});
}

// 7 x 3 line art with a wall at x = 3 (alpha 255) and a faint mark (alpha 128) at (5, 1).
std::shared_ptr<Texture2D> LineArt() {
    auto lineArt = Layer(7, 3, 0);
    for (int y = 0; y < 3; ++y) lineArt->SetPixel32(3, y, {0, 0, 0, 255});
    lineArt->SetPixel32(5, 1, {0, 0, 0, 128});
    return lineArt;
}

// Counts only pixels whose alpha is exactly 0, so a partly faded pixel would not pass for a
// cleared one.
int ClearCount(const std::shared_ptr<Texture2D>& layer) {
    int clear = 0;
    for (int i = 0; i < layer->Width() * layer->Height(); ++i)
        clear += TextureExtension::GetPixel32(*layer, i).a == 0;
    return clear;
}

}  // namespace

TEST(ColorHelperTest, FloodFillLayersClearsTheEnclosedArea) {
    const auto lineArt = LineArt();
    const auto white = Layer(7, 3, 255);
    const auto tile = Layer(7, 3, 255);
    // The threshold is on the 0 to 255 alpha scale: the wall at 255 stops the fill and itself
    // stays opaque. Only the white layer changes, as it is still opaque at the start point.
    ColorHelper::FloodFillLayers(lineArt.get(), white.get(), tile.get(), 0, 0, 100.0f);
    EXPECT_EQ(ClearCount(white), 9);  // the three columns left of the wall
    EXPECT_EQ(white->GetPixel32(3, 0).a, 255);
    EXPECT_EQ(ClearCount(tile), 0);
    // Where the white layer is already clear, the tile layer's area goes instead.
    ColorHelper::FloodFillLayers(lineArt.get(), white.get(), tile.get(), 1, 1, 100.0f);
    EXPECT_EQ(ClearCount(tile), 9);
    // Both clear: nothing more. A tap on a line pixel of alpha 0.5: nothing.
    ColorHelper::FloodFillLayers(lineArt.get(), white.get(), tile.get(), 2, 2, 100.0f);
    EXPECT_EQ(ClearCount(white), 9);
    // At threshold 100 the faint mark's alpha of 128 counts as a line, so a fill cannot start on
    // it.
    ColorHelper::FloodFillLayers(lineArt.get(), white.get(), tile.get(), 5, 1, 100.0f);
    EXPECT_EQ(ClearCount(white), 9);
    // The right side, with a threshold the faint mark stays under: it is crossed.
    ColorHelper::FloodFillLayers(lineArt.get(), white.get(), tile.get(), 6, 0, 200.0f);
    // Nine from the left plus columns 4 to 6 of three rows. If the mark still counted as a line,
    // its pixel would stay and the total would be 17.
    EXPECT_EQ(ClearCount(white), 18);
}

TEST(ColorHelperTest, FloodFillLayersRefusesMissingOrMismatchedLayers) {
    const auto lineArt = LineArt();
    const auto white = Layer(7, 3, 255);
    // A 2 x 2 tile layer against 7 x 3 line art stands for the size mismatch.
    const auto smallTile = Layer(2, 2, 255);
    engine::ScopedLogCapture log;
    ColorHelper::FloodFillLayers(lineArt.get(), white.get(), nullptr, 0, 0, 100.0f);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Layer texture is null."));
    ColorHelper::FloodFillLayers(lineArt.get(), white.get(), smallTile.get(), 0, 0, 100.0f);
    // Here the layers match but x = 9 lies outside the width of 7. The final count of 0 covers all
    // three refused calls.
    ColorHelper::FloodFillLayers(lineArt.get(), white.get(), white.get(), 9, 0, 100.0f);
    EXPECT_EQ(ClearCount(white), 0);
}

TEST(ColorHelperTest, PointShiftsKeepSixteenBits) {
    EXPECT_EQ(ColorHelper::AddToMinWithPoint(Point(3, 5), Point(4, 1)), Point(7, 6));
    std::vector<Point> points = {Point(10, 20), Point(12, 21), Point(99, 99)};
    // The count of 2 limits the shift to the first two points, so (99, 99) stays as it was.
    ColorHelper::TranlateToMin(points, 2, Point(10, 20));
    EXPECT_EQ(points, (std::vector<Point>{Point(0, 0), Point(2, 1), Point(99, 99)}));
    engine::ScopedLogCapture log;
    // 1 - 2 would make x negative, so the single-point form logs the result and hands back the
    // point unshifted. The list form below logs too, but keeps the negative coordinate.
    EXPECT_EQ(ColorHelper::TranlateToMinWithPoint(Point(1, 5), Point(2, 1)), Point(1, 5));
    EXPECT_TRUE(log.Contains("pt x: -1, y:4"));
    const std::vector<Point> listed = {Point(1, 1)};
    EXPECT_EQ(ColorHelper::TranlateToMin(listed, Point(2, 0)).front(),
              Point(std::int16_t{-1}, std::int16_t{1}));
    EXPECT_TRUE(log.Contains("x error: -1"));
    // The bounds start inverted, minimum high and maximum low, so that the first point replaces
    // both. This works for coordinates up to 4096; a caller that starts from other values gets
    // bounds that include them.
    Point minPoint(4096, 4096), maxPoint(0, 0);
    ColorHelper::GetMinMaxPt(points, minPoint, maxPoint);
    EXPECT_EQ(minPoint, Point(0, 0));
    EXPECT_EQ(maxPoint, Point(99, 99));
}

TEST(ColorHelperTest, RadialWalkListsTheRegionThroughLinesWithoutTouchingTheMask) {
    // Rows bottom first: region 1 | line | region 2.
    const std::vector<std::vector<int>> rows = {{1, 1, 0, 2}, {1, 1, 0, 2}};
    CardFillEngine engine;
    engine.Init(4, 2);
    ASSERT_TRUE(engine.DecodeRegionMap(paint_testing::RegionBytes(rows, {0, 1, 1})));
    Point minPoint(4096, 4096), maxPoint(0, 0);
    std::vector<Point> points;
    int count = 0;
    // Both layers are null: the walk reads the engine's region map and reports only through the
    // bounds, the point list and the count.
    ASSERT_TRUE(ColorHelper::FloodFillAtLayerWithRadialByUid(&engine, nullptr, nullptr, 0, 0, 0.0f, minPoint,
                                                             maxPoint, points, count));
    EXPECT_EQ(count, 6);  // region 1 and the line, not region 2
    // The line is column 2, so the bounds take it in: two columns of region 1 and one of line over
    // two rows make the 6 points.
    EXPECT_EQ(maxPoint, Point(2, 1));
    // Column 2 is the line itself, and a walk cannot start there because it belongs to no region.
    EXPECT_FALSE(ColorHelper::FloodFillAtLayerWithRadialByUid(&engine, nullptr, nullptr, 2, 0, 0.0f, minPoint,
                                                              maxPoint, points, count));
}

TEST(ColorHelperTest, DumpsReadTheRenderTextureBackIntoImageFiles) {
    // The context must exist before any render texture or GL call. Being declared first, it is
    // also destroyed last, after the texture that lives in it.
    auto device = engine::GraphicsDevice::CreateHeadless(16, 16);
    ASSERT_TRUE(device) << device.GetError().Message();
    engine::ResetProcessState();
    paint_testing::TempFolder folder;
    engine::Settings::Instance().Set("folders.persistent", folder.Path().string());
    engine::EngineServices owner;
    NoSpace noSpace;
    Reports reports;
    owner.Provide<NoneSpaceTipPage>(noSpace);
    owner.Provide<ExceptionReports>(reports);
    // Width and height differ so that swapping them would show in the size checks.
    const auto renderTexture = engine::RenderTexture::Create(5, 4, 0, engine::RenderTextureFormat::ARGB32, 1);
    ASSERT_TRUE(renderTexture->Create());
    glBindFramebuffer(GL_FRAMEBUFFER, renderTexture->BeginDraw());
    glViewport(0, 0, 5, 4);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Unbinds the target after the clear, so the dump has to find the render texture by itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const auto dumped = ColorHelper::DumpRenderTexture(renderTexture, folder.Path() / "dump.png");
    EXPECT_EQ(engine::RenderTexture::Active(), renderTexture);  // left switched
    ASSERT_EQ(dumped->Width(), 5);
    // The last pixel of a 5 x 4 image, so the readback reached the far corner.
    EXPECT_EQ(dumped->GetPixel32(4, 3), (Color32{255, 0, 0, 255}));
    engine::Result<Image> png = engine::DecodeImage(*engine::io::ReadBytes(folder.Path() / "dump.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 5);
    EXPECT_EQ(png->PixelAt(2, 2)[0], 255);

    // The share folder does not exist yet: it is made before the write.
    engine::Result<std::filesystem::path> shared =
        ColorHelper::DumpShareRenderTexture(renderTexture, folder.Path(), "cat");
    ASSERT_TRUE(shared) << shared.GetError().Message();
    EXPECT_EQ(*shared, folder.Path() / "share" / "cat.jpg");
    engine::Result<Image> jpeg = engine::DecodeImage(*engine::io::ReadBytes(*shared));
    ASSERT_TRUE(jpeg);
    // JPEG is lossy, so the size is checked rather than exact colours.
    EXPECT_EQ(jpeg->width, 5);
    EXPECT_EQ(jpeg->height, 4);
    // A name that would lead out of the share folder is refused before it counts as a failed
    // write: no tip is shown for it.
    EXPECT_FALSE(ColorHelper::DumpShareRenderTexture(renderTexture, folder.Path(), "../escape"));
    EXPECT_TRUE(noSpace.shown.empty());

    // A write that fails is not a share image: it is reported and the player told of the space.
    std::filesystem::create_directories(folder.Path() / "share" / "dog.jpg");
    EXPECT_FALSE(ColorHelper::DumpShareRenderTexture(renderTexture, folder.Path(), "dog"));
    std::filesystem::create_directories(folder.Path() / "blocked.png");
    (void)ColorHelper::DumpRenderTexture(renderTexture, folder.Path() / "blocked.png");
    // One tip and one report for each of the two failed dumps, the share image and the plain one.
    EXPECT_EQ(noSpace.shown, (std::vector<int>{132, 132}));
    EXPECT_EQ(reports.count, 2);
    // The dumps leave the render texture active, so it is released here before the texture and the
    // context go.
    engine::RenderTexture::SetActive(nullptr);
    // The two recorders are declared after the owner and so destroyed before it; clearing now
    // drops them while they still exist.
    owner.Clear();
    engine::ResetProcessState();
}
