// A built-in picture opened on a phone-sized headless screen and played by touches through the
// input state and the world pointer dispatcher, as the game delivers them: the first tap glides and
// zooms, later taps fill with a reveal, each fill saves its progress file and progress value. With
// GAME_PAINT_SCREENSHOTS set to a folder, frames of one reveal are written there (docs/paint keeps
// them).

#include "core/PlayerPrefHelper.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "engine/physics2d/Physics2D.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/fill/PaintedPictureRecords.h"
#include "paint/fill/RadialFillLayer.h"
#include "paint/fill/RadialFillManager.h"
#include "tests/paint/canvas/CanvasFixture.h"

#include <algorithm>
#include <cstdlib>

namespace paint_testing {
namespace {

class TapSessionTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenScreen(true);
        input.Attach(world);
        pointer.Attach(input);
        owner.Provide(pointer);
        owner.Provide<PaintedPictureRecords>(records);
        engine::Object& camera = world.CreateObject("DragCamera");
        camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<engine::Camera>();
    }
    void TearDown() override {
        world.DestroyAllObjects();
        world.Tick();
        pointer.Detach();
        input.Detach();
        CanvasTest::TearDown();
        engine::RenderTexture::SetActive(nullptr);
    }
    void Save(const std::string& name) {
        const char* folder = std::getenv("GAME_PAINT_SCREENSHOTS");
        if (!folder) return;
        EXPECT_TRUE(engine::SaveScreenshot(std::filesystem::path(folder) / name));
    }
    // The screen point over a picture pixel, through the drag camera.
    engine::Vector2 ScreenOf(const CardMaskController& canvas, IntPoint pixel) const {
        const engine::Vector3 point{static_cast<float>(pixel.x - canvas.texWidth / 2) / 100.0f,
                                    static_cast<float>(pixel.y - canvas.texHeight / 2) / 100.0f, 0.0f};
        return canvas.dragCam->WorldToScreenPoint(point).XY();
    }
    void Tap(engine::Vector2 screen) {
        input.QueueTouchDown(0, screen);
        world.Tick();
        input.QueueTouchUp(0);
        world.Tick();
    }
    // The regions whose label point lies on their own pixels, largest first, as a player would aim.
    static const ArtRegion* Target(const CardMaskController& canvas, size_t rank) {
        std::vector<const ArtRegion*> found;
        for (const ArtRegion& region : canvas.fill.artData->regions) {
            const IntPoint p = region.ConvertedCenterPoint(canvas.texHeight);
            // The background is no target: its reveal would fill the screen.
            if (region.diameter * 4 > canvas.texWidth) continue;
            if (canvas.tap.UidAtPoint(p.x, p.y) == region.uid) found.push_back(&region);
        }
        std::sort(found.begin(), found.end(),
                  [](const ArtRegion* a, const ArtRegion* b) { return a->diameter > b->diameter; });
        return rank < found.size() ? found[rank] : nullptr;
    }

    engine::Input input;
    engine::WorldPointerDispatcher pointer{world};
    InMemoryPaintedPictureRecords records;
};

TEST_F(TapSessionTest, FirstTapGlidesAndZoomsLaterTapsFillAndSave) {
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    ASSERT_TRUE(TickUntil([&] {
        return canvas.IsReady() && canvas.HasFinishStep(CardMaskController::LoadingStep::InitWhite) &&
               canvas.SelectedColorIndex() != 0 && canvas.BaseSpriteRender->Enabled();
    }));
    ASSERT_NE(canvas.czc, nullptr);
    ASSERT_NE(canvas.dragComp, nullptr);
    const float fitted = canvas.dragCam->OrthographicSize();
    const ArtRegion* first = Target(canvas, 0);
    ASSERT_NE(first, nullptr);
    canvas.SetSelectedColorIndex(first->palatteId);
    const IntPoint aim = first->ConvertedCenterPoint(canvas.texHeight);

    // First tap: no fill; the camera glides toward the point lifted by one unit and zooms in.
    Tap(ScreenOf(canvas, aim));
    EXPECT_TRUE(canvas.tap.firstClick);
    EXPECT_TRUE(canvas.fill.opProgress.filledRegions.empty());
    ASSERT_TRUE(TickUntil([&] { return !canvas.dragComp->doingHelp && !canvas.czc->useSmooth; }, 300));
    const engine::Vector3 at = canvas.dragCam->GetTransform()->Position();
    EXPECT_NEAR(at.x, (aim.x - canvas.texWidth / 2) / 100.0f, 0.02f);
    EXPECT_NEAR(at.y, (aim.y - canvas.texHeight / 2) / 100.0f + 1.0f, 0.02f);
    EXPECT_LT(canvas.dragCam->OrthographicSize(), fitted);
    Save("fill-zoomed.png");

    // Second tap fills the region, and its reveal plays over a few frames before the save.
    Tap(ScreenOf(canvas, aim));
    ASSERT_EQ(canvas.fill.opProgress.filledRegions, std::vector<int>{first->uid});
    EXPECT_TRUE(canvas.IsFilling());
    ASSERT_NE(canvas.tap.radialMgr, nullptr);
    for (int frame = 1; canvas.tap.radialMgr->GetActiveFillLayerCount() > 0 && frame < 30; ++frame) {
        if (frame <= 4) Save("fill-reveal-" + std::to_string(frame) + ".png");
        world.Tick();
    }
    ASSERT_TRUE(TickUntil([&] { return !canvas.IsFilling(); }, 30));
    world.Tick();
    Save("fill-revealed.png");
    EXPECT_EQ(*engine::io::ReadText(temp.Path() / "data" / "apple.op"),
              "{\"filledRegions\":[" + std::to_string(first->uid) + "]}");
    EXPECT_GE(PlayerPrefHelper::GetInstance().GetCardProgress("apple"), 0.01f);
    EXPECT_EQ(records.painted, std::vector<std::string>{"apple"});

    // A third tap elsewhere fills too.
    const ArtRegion* second = Target(canvas, 1);
    ASSERT_NE(second, nullptr);
    canvas.SetSelectedColorIndex(second->palatteId);
    Tap(ScreenOf(canvas, second->ConvertedCenterPoint(canvas.texHeight)));
    ASSERT_TRUE(TickUntil([&] { return !canvas.IsFilling(); }, 60));
    EXPECT_EQ(canvas.SavedFillCount(), 2);
}

}  // namespace
}  // namespace paint_testing
