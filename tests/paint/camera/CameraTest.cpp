// The painting camera on a phone-sized headless screen, driven by real touches through the input
// state: zoom scope by picture size, pinch about the fingers' midpoint, clamp bounds by zoom, the
// eased and timed zooms, the palette strip's no-drag band and the camera lock.

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/camera/PaintingCameraLock.h"
#include "tests/paint/canvas/PaintFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PaintingCameraTest : public ::testing::Test {
protected:
    static constexpr float kFitted = 10.24f;

    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", temp.Path().string());
        auto created = engine::GraphicsDevice::CreateHeadless(540, 960);
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(created.Value());
        input.Attach(world);
        owner.Provide<CameraLock>(lock);
        engine::Object& object = world.CreateObject("DragCamera");
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &object.AddComponent<engine::Camera>();
        zoom = &object.AddComponent<CameraZoomComponent>();
        drag = &object.AddComponent<CameraDrag>();
        zoom->targetCamera = drag->targetCamera = camera;
        camera->SetOrthographicSize(kFitted);
        zoom->InitCamerScope({2048, 2048}, kFitted);
        drag->InitCameraDrag(kFitted);
        world.Tick();
    }
    void TearDown() override {
        world.DestroyAllObjects();
        input.Detach();
        engine::ResetProcessState();
    }
    [[nodiscard]] engine::Vector2 CameraXY() const { return camera->GetTransform()->Position().XY(); }
    // The world point under a screen point, through the drag camera.
    [[nodiscard]] engine::Vector2 WorldAt(engine::Vector2 screen) const {
        return camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f}).XY();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick();
    }
    // One finger dragged from a to b in steps of one frame each.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
        input.QueueTouchDown(0, from);
        world.Tick();
        for (int i = 1; i <= steps; ++i) {
            input.QueueTouchMove(0, engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            world.Tick();
        }
        input.QueueTouchUp(0);
        world.Tick();
    }

    paint_testing::TempFolder temp;
    engine::EngineServices owner;
    engine::World world{engine::ClockMode::Virtual};
    engine::Input input;
    PaintingCameraLock lock;
    std::unique_ptr<engine::GraphicsDevice> device;
    engine::Camera* camera = nullptr;
    CameraZoomComponent* zoom = nullptr;
    CameraDrag* drag = nullptr;
};

TEST_F(PaintingCameraTest, ZoomScopeFollowsTheLargerPictureSide) {
    struct Case {
        int width, height;
        float ratio;
    };
    for (const Case c : {Case{1536, 1536, 8}, Case{1024, 1024, 6}, Case{512, 512, 2}, Case{2048, 2048, 12},
                         Case{1024, 1536, 8}, Case{300, 1024, 6}, Case{700, 700, 12}}) {
        zoom->InitCamerScope({c.width, c.height}, 9.6f);
        EXPECT_FLOAT_EQ(zoom->cameraScope.x, 9.6f / c.ratio) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(zoom->cameraScope.y, 9.6f / 0.8f);
        EXPECT_FLOAT_EQ(zoom->zoomLength, std::abs(9.6f / c.ratio - 12.0f));
        EXPECT_FLOAT_EQ(zoom->MaxScaleRatio(), std::ceil(std::abs(9.6f - 9.6f / c.ratio)) - 1.0f);
    }
}

TEST_F(PaintingCameraTest, PinchKeepsTheWorldPointUnderTheMidpoint) {
    const engine::Vector2 a{200, 500}, b{300, 500};
    const engine::Vector2 startMid = (a + b) * 0.5f;
    const engine::Vector2 under = WorldAt(startMid);
    input.QueueTouchDown(0, a);
    input.QueueTouchDown(1, b);
    world.Tick();
    // Apart and sideways: zoom in about a moving midpoint.
    for (int i = 1; i <= 6; ++i) {
        input.QueueTouchMove(0, {a.x - 10.0f * i + 5.0f * i, a.y + 4.0f * i});
        input.QueueTouchMove(1, {b.x + 10.0f * i + 5.0f * i, b.y + 4.0f * i});
        world.Tick();
    }
    world.Tick();  // fingers still: the pivot settles on this frame's size
    EXPECT_TRUE(CameraZoomComponent::IsCameraZooming());
    EXPECT_LT(camera->OrthographicSize(), kFitted);
    const engine::Vector2 mid{(a.x - 30 + b.x + 90) * 0.5f, a.y + 24};
    const engine::Vector2 now = WorldAt(mid);
    EXPECT_NEAR(now.x, under.x, 1e-3f);
    EXPECT_NEAR(now.y, under.y, 1e-3f);
    input.QueueTouchUp(0);
    input.QueueTouchUp(1);
    Frames(2);
    EXPECT_FALSE(CameraZoomComponent::IsCameraZooming());
}

TEST_F(PaintingCameraTest, ClampBoundsGrowWithTheZoom) {
    // At the fitted size the camera stays at the centre whatever the finger does.
    Drag({270, 480}, {100, 300}, 5);
    Frames(3);
    EXPECT_FLOAT_EQ(CameraXY().x, 0.0f);
    EXPECT_FLOAT_EQ(CameraXY().y, 0.0f);

    // Zoomed in by 4 units: bounds 6 high and 6 x aspect wide; a long drag stops at them.
    CameraZoomComponent::currentOrthographicSize = kFitted - 4.0f;
    Frames(2);
    Drag({270, 480}, {540, 960}, 8);
    Frames(2);
    const float h = 4.0f * 1.5f;
    EXPECT_FLOAT_EQ(drag->yClamp.y, h);
    EXPECT_FLOAT_EQ(drag->xClamp.y, h * camera->Aspect());
    EXPECT_FLOAT_EQ(CameraXY().x, -h * camera->Aspect());
    EXPECT_FLOAT_EQ(CameraXY().y, -h);
    // Re-anchored at the wall: a move back responds at once.
    Drag({540, 960}, {520, 940}, 2);
    EXPECT_GT(CameraXY().x, -h * camera->Aspect());
}

TEST_F(PaintingCameraTest, DragFollowsTheFingerAndThePaletteBandNeverDrags) {
    CameraZoomComponent::currentOrthographicSize = kFitted / 4.0f;
    Frames(2);
    const float unitsPerPixel = camera->OrthographicSize() * 2.0f / 960.0f;
    // Three steps of 10 pixels; the release adds one more step.
    Drag({270, 480}, {240, 450}, 3);
    EXPECT_NEAR(CameraXY().x, 40.0f * unitsPerPixel, 1e-4f);
    EXPECT_NEAR(CameraXY().y, 40.0f * unitsPerPixel, 1e-4f);

    const engine::Vector2 before = CameraXY();
    drag->disableRectHeight = 200.0f;
    Drag({270, 150}, {100, 700}, 5);
    EXPECT_EQ(CameraXY(), before);

    CommonUtil::LockCamere();
    Drag({270, 480}, {300, 500}, 3);
    EXPECT_EQ(CameraXY(), before);
    EXPECT_FALSE(CameraZoomComponent::isRunning);
    CommonUtil::UnlockCamera();
    EXPECT_TRUE(CameraDrag::CanDrag && CameraZoomComponent::isRunning);
}

TEST_F(PaintingCameraTest, EasedMoveAndZoomsRunTheirActionsOnce) {
    int arrived = 0;
    drag->TranslateToPos({2.0f, 1.0f, -10.0f}, [&] { ++arrived; });
    zoom->FirstZoom();  // a new player's first zoom: half the zoom range
    const float target = kFitted - zoom->zoomLength * 0.5f;
    EXPECT_FLOAT_EQ(CameraZoomComponent::currentOrthographicSize, target);
    EXPECT_TRUE(drag->isMoving());
    Frames(120);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(CameraXY().x, 2.0f, 0.02f);
    EXPECT_NEAR(CameraXY().y, 1.0f, 0.02f);
    EXPECT_NEAR(camera->OrthographicSize(), target, 0.011f);
    EXPECT_FALSE(drag->isMoving());

    int zoomedBack = 0;
    zoom->ZoomToInitialSize([&] { ++zoomedBack; });
    Frames(31);  // 1 s at 30 frames a second, and the frame that ends it
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), kFitted);
    Frames(10);
    EXPECT_EQ(zoomedBack, 1);
    EXPECT_FALSE(zoom->enableInput);
}

TEST_F(PaintingCameraTest, CancelFirstZoomCountsFirstEntriesThenFollowsTheSetting) {
    EXPECT_FALSE(zoom->CancelFirstZoom());
    EXPECT_FALSE(zoom->CancelFirstZoom());
    PlayerPrefHelper::GetInstance().SetAutoScale(0);
    EXPECT_TRUE(zoom->CancelFirstZoom());
    PlayerPrefHelper::GetInstance().SetAutoScale(1);
    EXPECT_FALSE(zoom->CancelFirstZoom());
}

}  // namespace
