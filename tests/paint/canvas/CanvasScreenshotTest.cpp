// A built-in 2048 picture drawn headless at phone size, just opened and half painted: the layers
// stack as they should, and the labels draw in a handful of calls. With GAME_PAINT_SCREENSHOTS
// set to a folder, the frames are written there (docs/ keeps them).

#include "engine/gfx/Gfx.h"
#include "paint/canvas/CardNumberManager.h"
#include "tests/paint/canvas/CanvasFixture.h"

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

}  // namespace
}  // namespace paint_testing
