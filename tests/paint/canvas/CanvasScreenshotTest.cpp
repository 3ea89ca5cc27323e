// A built-in 2048 picture drawn headless at phone size, just opened and half painted: the layers
// stack as they should, and the labels draw in a handful of calls; labels in a large and a small
// region at one zoom. With GAME_PAINT_SCREENSHOTS set to a folder, the frames are written there
// (docs/ keeps them).

#include "engine/gfx/Gfx.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/FillProgress.h"
#include "tests/paint/canvas/CanvasFixture.h"

#include <algorithm>
#include <cstdlib>

namespace paint_testing {
namespace {

class CanvasScreenshotTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenScreen(true);
    }
    void TearDown() override {
        world.DestroyAllObjects();
        world.Tick();
        CanvasTest::TearDown();
        engine::RenderTexture::SetActive(nullptr);
    }
    engine::Camera& AddCamera(engine::Vector3 at, float size) {
        engine::Object& object = world.CreateObject("DragCamera");
        object.GetTransform().SetPosition({at.x, at.y, -10.0f});
        engine::Camera& camera = object.AddComponent<engine::Camera>();
        camera.SetOrthographicSize(size);
        return camera;
    }
    void Save(const char* name) {
        const char* folder = std::getenv("GAME_PAINT_SCREENSHOTS");
        if (!folder) return;
        EXPECT_TRUE(engine::SaveScreenshot(std::filesystem::path(folder) / name));
    }
};

TEST_F(CanvasScreenshotTest, OpenedAndHalfPainted) {
    const CardVO cats = Picture("cats", "animals", ImageFillType::Normal_Gradient);
    CardMaskController& canvas = MakeCanvas(cats);
    canvas.BeginCanvas(cats, true);
    ASSERT_TRUE(TickUntil([&] {
        return canvas.IsReady() && canvas.HasFinishStep(CardMaskController::LoadingStep::InitWhite) &&
               canvas.SelectedColorIndex() != 0 && canvas.BaseSpriteRender->Enabled();
    }));
    ASSERT_EQ(canvas.texWidth, 2048);
    // The whole picture fits the phone's width; then a close-up where the numbers read.
    engine::Camera& camera = AddCamera({0, 0, 0}, 18.3f);
    canvas.NumberManager->UpdateNumberHideStatus(1.0f);
    world.Tick();
    Save("paint-opened.png");
    camera.GetObject()->GetTransform().SetPosition({-2.0f, 1.0f, -10.0f});
    camera.SetOrthographicSize(3.0f);
    world.Tick();
    const int labelledCalls = engine::CurrentFrameStats().drawCalls;
    Save("paint-opened-close.png");

    // Every other region filled from its label point, as taps would.
    const ArtRawData& art = *canvas.fill.artData;
    for (size_t i = 0; i < art.regions.size(); i += 2) {
        const ArtRegion& region = art.regions[i];
        const IntPoint point = region.ConvertedCenterPoint(canvas.texHeight);
        QuilletSpace::Point minPoint(4096, 4096), maxPoint(0, 0);
        int count = 0;
        ASSERT_TRUE(canvas.fill.DoFillAlgorithm(point.x, point.y, minPoint, maxPoint, count)) << region.uid;
        canvas.fill.opProgress.AddStep(region.uid, point.x, point.y);
        canvas.NumberManager->ShowNumberByID(region.uid, false);
    }
    world.Tick();
    Save("paint-half-close.png");
    camera.GetObject()->GetTransform().SetPosition({0, 0, -10.0f});
    camera.SetOrthographicSize(18.3f);
    world.Tick();
    Save("paint-half.png");

    // Three picture layers, and the labels in one more call, however many there are.
    canvas.NumberManager->UpdateNumberHideStatus(0.0f);
    world.Tick();
    const int bareCalls = engine::CurrentFrameStats().drawCalls;
    EXPECT_LE(labelledCalls - bareCalls, 1);
    EXPECT_EQ(canvas.NumberManager->Labels().size(), art.regions.size() / 2);
}

// Rows and columns of dark label pixels around a screen point (rows from the bottom).
struct InkBox {
    int rows = 0;
    int columns = 0;
};
InkBox InkAround(const engine::Image& screen, int cx, int cy, int half) {
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = std::max(cy - half, 0); y < std::min(cy + half, screen.height); ++y) {
        for (int x = std::max(cx - half, 0); x < std::min(cx + half, screen.width); ++x) {
            const std::uint8_t* p = screen.PixelAt(x, y);
            if (p[0] > 100 || p[1] > 100 || p[2] > 100) continue;
            top = top < 0 ? y : std::min(top, y);
            bottom = std::max(bottom, y);
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (top < 0) return {};
    return {bottom - top + 1, right - left + 1};
}

TEST_F(CanvasScreenshotTest, ALargeRegionsNumberIsLargerThanASmallOnesAtTheSameZoom) {
    // Two regions of colour 8 side by side in a 1024 picture: one 300 pixels across, one 20.
    ArtRawData art;
    art.regions.push_back({.centerX = 400, .centerY = 511, .diameter = 300, .palatteId = 8, .uid = 1});
    art.regions.push_back({.centerX = 600, .centerY = 511, .diameter = 20, .palatteId = 8, .uid = 2});
    auto& numbers = world.CreateObject("Numbers").AddComponent<CardNumberManager>();
    numbers.InitNumbers(art, 0.01f, FillProgress{}, 1024, 1024);
    numbers.UpdateNumberHideStatus(1.0f);
    // 160 screen pixels a unit: a picture pixel is 1.6 screen pixels.
    AddCamera({5.0f, 5.12f, 0.0f}, 3.0f);
    world.Tick();
    Save("labels-large-and-small.png");
    const engine::Image screen = device->ReadScreen();
    ASSERT_EQ(screen.width, 540);
    const auto column = [](float worldX) { return static_cast<int>(270.0f + (worldX - 5.0f) * 160.0f); };
    const InkBox large = InkAround(screen, column(4.0f), 480, 80);
    const InkBox small = InkAround(screen, column(6.0f), 480, 80);
    EXPECT_GT(small.rows, 0) << "the small region's number is drawn";
    EXPECT_GT(large.rows, small.rows + 6) << "large " << large.rows << " px, small " << small.rows << " px";
    EXPECT_GT(large.columns, small.columns);
}

}  // namespace
}  // namespace paint_testing
