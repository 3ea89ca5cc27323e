// A generated picture package filled region by region as the canvas does it, checked against a
// stored mask, the progress file, the per-colour progress and the replay.

#include "engine/core/Log.h"
#include "engine/io/Io.h"
#include "paint/canvas/CardMaskFill.h"
#include "paint/canvas/ColorHelper.h"
#include "tests/paint/canvas/PaintFixtures.h"
#include "tools/picturegen/PictureGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Four shapes in three colours, the first covering the whole picture. Colour 2 is used twice, so
// its progress depends on more than one region.
picturegen::PictureSpec ScenarioSpec() {
    picturegen::PictureSpec spec;
    spec.id = "scene";
    spec.width = 40;
    spec.height = 30;
    spec.palette = {{1, {240, 220, 160, 255}}, {2, {40, 120, 200, 255}}, {3, {200, 60, 60, 255}}};
    spec.shapes = {{picturegen::ShapeKind::Rect, 0, 0, 40, 30, 1},
                   {picturegen::ShapeKind::Rect, 4, 4, 14, 10, 2},
                   {picturegen::ShapeKind::Circle, 28, 19, 16, 16, 3},
                   {picturegen::ShapeKind::Rect, 22, 1, 15, 7, 2}};
    return spec;
}

// Expects four bytes per pixel with alpha last: pixel 2 takes its value from byte 2 * 4 + 3 = 11.
// A mask in another format would be read wrongly or out of range.
engine::Image AlphaOf(const engine::Image& mask) {
    engine::Image alpha = engine::Image::Create(mask.width, mask.height, engine::PixelFormat::Alpha8);
    for (size_t i = 0; i < alpha.pixels.size(); ++i) alpha.pixels[i] = mask.pixels[i * 4 + 3];
    return alpha;
}

// Without GAME_TEST_DATA the path is relative, so the test then depends on the working directory
// it is started from.
std::filesystem::path GoldenPath() {
    const char* data = std::getenv("GAME_TEST_DATA");
    return std::filesystem::path(data ? data : "tests/data") / "paint" / "three_fills_mask_alpha.png";
}

// Generates the picture and writes it as a package into a temporary folder, so every canvas in
// these tests is loaded from real files. A second load in the same test sees whatever progress the
// first one saved.
class FillScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Result<picturegen::Picture> picture = picturegen::Generate(ScenarioSpec());
        // A fatal failure in SetUp keeps the test body from running on a package that was never
        // written.
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picturegen::WritePackage(*picture, packageFolder()));
    }
    [[nodiscard]] std::filesystem::path packageFolder() const { return temp.Path() / "scene"; }
    [[nodiscard]] std::filesystem::path opPath() const { return temp.Path() / "scene.op"; }

    // The model steps of the load, from the package files as they are on disk.
    void LoadPackage(CardMaskFill& canvas) {
        engine::Result<std::string> json = engine::io::ReadText(packageFolder() / "result.json");
        // ASSERT macros only work in functions returning void, which is why the canvas comes in by
        // reference. A failure here ends this helper, not the calling test.
        ASSERT_TRUE(json);
        engine::Result<ArtRawData> description = ArtRawData::Parse(*json);
        ASSERT_TRUE(description);
        engine::Result<engine::Image> regionMap =
            engine::DecodeImage(*engine::io::ReadBytes(packageFolder() / "scene_region.png"));
        ASSERT_TRUE(regionMap);
        ASSERT_EQ(regionMap->format, engine::PixelFormat::RGB24);
        // The progress is read before Load, which takes its own copy to restore the mask. On a
        // first opening there is no file and the copy is empty.
        canvas.LoadOpCommands(opPath());
        FillProgress progress = canvas.opProgress;
        ASSERT_TRUE(canvas.Load(std::move(description).Value(), *regionMap, std::move(progress)));
    }

    paint_testing::TempFolder temp;
};

}  // namespace

TEST_F(FillScenarioTest, ThreeFillsGiveMaskProgressFileAndColourProgress) {
    CardMaskFill canvas;
    LoadPackage(canvas);
    // The order is deliberately not ascending, so the progress file shows whether fill order or
    // uid order was kept.
    for (const int uid : {3, 2, 4}) {
        const IntPoint label =
            canvas.artData->GetRegionInfo(uid)->ConvertedCenterPoint(canvas.fillEng.height);
        // Inverted starting bounds; 4096 is well above any coordinate of this 40 x 30 picture.
        QuilletSpace::Point minPoint(4096, 4096), maxPoint(0, 0);
        int count = 0;
        ASSERT_TRUE(canvas.DoFillAlgorithm(label.x, label.y, minPoint, maxPoint, count)) << uid;
        EXPECT_GT(count, 0);
        // The fill itself changes only the mask; the step has to be recorded and saved separately,
        // or a reopened picture would not show it.
        canvas.opProgress.AddStep(uid, label.x, label.y);
        ASSERT_TRUE(canvas.SaveOpCommands(opPath()));
    }

    const engine::Image alpha = AlphaOf(canvas.whiteTex->GetImage());
    // Setting this variable rewrites the stored mask from the current result, so the comparison
    // below then holds trivially. The check against the region map further down still decides on
    // its own.
    if (std::getenv("GAME_UPDATE_GOLDEN")) {
        ASSERT_TRUE(engine::io::WriteBytes(GoldenPath(), *engine::EncodePng(alpha)));
    }
    engine::Result<engine::Image> golden =
        engine::DecodeImage(*engine::io::ReadBytes(GoldenPath()), {.grey = engine::GreyDecode::Alpha8});
    ASSERT_TRUE(golden) << GoldenPath();
    EXPECT_EQ(golden->pixels, alpha.pixels);
    // Independently of the stored file: clear exactly on lines and on the three filled regions.
    for (size_t i = 0; i < alpha.pixels.size(); ++i) {
        const int uid = canvas.fillEng.uidMap[i];
        // Uid 0 marks line pixels, which leaves region 1 as the only opaque area.
        const bool clear = uid == 0 || uid == 2 || uid == 3 || uid == 4;
        ASSERT_EQ(alpha.pixels[i], clear ? 0 : 255) << i;
    }

    EXPECT_EQ(*engine::io::ReadText(opPath()), R"({"filledRegions":[3,2,4]})");
    EXPECT_FLOAT_EQ(canvas.FillProgressOfPalatteIndex(1), 0.0f);
    // Complete only because both regions of colour 2, uids 2 and 4, are filled.
    EXPECT_FLOAT_EQ(canvas.FillProgressOfPalatteIndex(2), 1.0f);
    EXPECT_FLOAT_EQ(canvas.FillProgressOfPalatteIndex(3), 1.0f);

    // Opening the picture again restores the same mask from the progress file.
    CardMaskFill reopened;
    LoadPackage(reopened);
    EXPECT_EQ(reopened.opProgress.filledRegions, (std::vector<int>{3, 2, 4}));
    // Compares all channels, not just alpha.
    EXPECT_EQ(reopened.whiteTex->GetImage().pixels, canvas.whiteTex->GetImage().pixels);
}

TEST_F(FillScenarioTest, ReplayReproducesTheFinishedMask) {
    CardMaskFill canvas;
    LoadPackage(canvas);
    std::vector<int> order;
    for (const int uid : {4, 1, 3, 2}) {
        const IntPoint label =
            canvas.artData->GetRegionInfo(uid)->ConvertedCenterPoint(canvas.fillEng.height);
        QuilletSpace::Point minPoint(4096, 4096), maxPoint(0, 0);
        int count = 0;
        ASSERT_TRUE(canvas.DoFillAlgorithm(label.x, label.y, minPoint, maxPoint, count));
        canvas.opProgress.AddStep(uid, label.x, label.y);
    }
    const engine::Image finished = AlphaOf(canvas.whiteTex->GetImage());
    // All four regions are recorded, so the picture counts as complete without any save.
    EXPECT_TRUE(canvas.opProgress.HasCompleted(&*canvas.artData));

    // Resets the mask to opaque but keeps the recorded steps, which the loop below plays back. If
    // it emptied them, the filled regions would stay opaque and the last comparison would fail.
    canvas.PrepareReplay();
    const engine::Image reset = AlphaOf(canvas.whiteTex->GetImage());
    EXPECT_TRUE(
        std::all_of(reset.pixels.begin(), reset.pixels.end(), [](std::uint8_t a) { return a == 255; }));
    for (const int uid : canvas.opProgress.filledRegions) {
        // Clears just the pixels carrying this uid. Unlike the fill by tap, it leaves the lines
        // alone, hence the separate expectation for them below.
        ASSERT_TRUE(ColorHelper::FillLayerByUid(canvas.fillEng, canvas.whiteTex.get(), uid));
    }
    const engine::Image replayed = AlphaOf(canvas.whiteTex->GetImage());
    for (size_t i = 0; i < replayed.pixels.size(); ++i) {
        // Region pixels end as the play left them; lines stay as the white reset made them.
        const bool line = canvas.fillEng.uidMap[i] == 0;
        ASSERT_EQ(replayed.pixels[i], line ? 255 : finished.pixels[i]) << i;
    }
    engine::ScopedLogCapture log;
    // A missing layer is reported by the return value and the log.
    EXPECT_FALSE(ColorHelper::FillLayerByUid(canvas.fillEng, nullptr, 1));
    EXPECT_TRUE(log.Contains("Layer texture is null."));
}
