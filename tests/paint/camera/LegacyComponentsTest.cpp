// The earlier canvas and camera pieces through their public calls: the gesture flags, the old
// zoom's scope and presses, the pan of the camera handler, the pointer drag, and the mesh canvas's
// flood fill under a press.

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "paint/camera/LegacyCameraComponents.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/fill/LegacyCanvasComponents.h"

#include <gtest/gtest.h>

namespace {

// Public calls on the earlier components run here against a 200 x 200 headless screen, with one
// camera and a world on a virtual clock. Touches are queued on the input and taken up by world
// ticks, while pointer events and button presses are called directly on the components. Results
// are read from the camera's position and size, static gesture and zoom state, and the canvas's
// pixels. That static state outlives a single test object, so process state is reset both before
// and after each case.
class LegacyComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        auto created = engine::GraphicsDevice::CreateHeadless(200, 200);
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(created.Value());
        input.Attach(world);
        engine::Object& object = world.CreateObject("Main Camera");
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &object.AddComponent<engine::Camera>();
        // A half height of 5 makes the view 10 units high, so a pixel is 10 / 200 = 0.05 units;
        // the distances expected below rest on this.
        camera->SetOrthographicSize(5.0f);
    }
    void TearDown() override {
        world.DestroyAllObjects();
        input.Detach();
        engine::ResetProcessState();
    }
    // Members are destroyed in reverse order, so the device, declared first, outlives the world
    // and the input.
    std::unique_ptr<engine::GraphicsDevice> device;
    engine::World world{engine::ClockMode::Virtual};
    engine::Input input;
    engine::Camera* camera = nullptr;
};

TEST_F(LegacyComponentsTest, GestureFlagsAndPointerDrag) {
    FingerGestureController& gestures = FingerGestureController::GetInstance();
    EXPECT_EQ(gestures.GetGestureFlag(), EGestureType::Drag);
    gestures.SetDragState(true);
    gestures.SetPinchState(true);
    // The drag flag was raised just before, so false here means that a pinch overrides a drag.
    EXPECT_FALSE(gestures.GetDragState());
    gestures.SetPinchState(false);

    auto& drag = world.CreateObject("drag").AddComponent<DragComponent>();
    drag.targetCamera = camera;
    input.QueueTouchDown(0, {100, 100});
    world.Tick();
    engine::PointerEventData data;
    data.position = {100, 100};
    drag.OnBeginDrag(data);
    EXPECT_TRUE(gestures.GetDragState());
    data.position = {120, 100};  // 20 pixels at 0.05 units a pixel
    drag.OnDrag(data);
    // The camera moves against the finger: 20 x 0.05 = 1 unit to the left for a drag to the right.
    EXPECT_NEAR(camera->GetTransform()->Position().x, -1.0f, 1e-4f);
    drag.OnEndDrag(data);
    EXPECT_FALSE(gestures.GetDragState());
    EXPECT_TRUE(drag.underInertia);
    // A new press stops the glide that the end of the drag started.
    drag.OnPointerDown(data);
    EXPECT_FALSE(drag.underInertia);
}

TEST_F(LegacyComponentsTest, OldZoomKeepsItsScopeAndButtonPresses) {
    auto& zoom = camera->GetObject()->AddComponent<CameraZoom>();
    zoom.targetCamera = camera;
    zoom.InitData();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 9.0f);
    zoom.OnZoomInPress();
    for (int i = 0; i < 300; ++i) world.Tick();
    EXPECT_NEAR(CameraZoom::currentOrthographicSize, 2.0f, 0.2f);  // held at the scope's floor
    zoom.OnZoomInPressRelease();
    zoom.OnZoomOutPress();
    for (int i = 0; i < 30; ++i) world.Tick();
    zoom.OnZoomOutPressRelease();
    // Read straight after the release, so the next tick shows whether the size still changes
    // without a button held.
    const float released = CameraZoom::currentOrthographicSize;
    world.Tick();
    EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, released);
    EXPECT_GT(released, 2.5f);
}

TEST_F(LegacyComponentsTest, HandlerPansWithOneFinger) {
    auto& handler = world.CreateObject("handler").AddComponent<CameraHandler>();
    handler.cameraObject = camera->GetObject();
    input.QueueTouchDown(0, {100, 100});
    // The finger needs a frame at its start point before it moves; the move is then 10 pixels, or
    // 0.5 units.
    world.Tick();
    input.QueueTouchMove(0, {110, 100});
    world.Tick();
    EXPECT_NEAR(camera->GetTransform()->Position().x, -0.5f, 1e-4f);
}

TEST_F(LegacyComponentsTest, MeshCanvasFillsTheAreaUnderAPress) {
    // 20 x 20 line art: a vertical line at x = 10 splits two areas.
    std::vector<engine::Color32> line(400, engine::Color32{0, 0, 0, 0});
    // Pixels are stored row by row, x + y * 20; only the line is opaque, the rest has zero alpha.
    for (int y = 0; y < 20; ++y) line[static_cast<size_t>(10 + y * 20)] = {0, 0, 0, 255};
    auto lineArt = engine::Texture2D::Create(20, 20, engine::TextureFormat::RGBA32);
    lineArt->SetPixels32(line);
    lineArt->Apply();
    engine::Object& object = world.CreateObject("canvas");
    auto& filter = object.AddComponent<engine::MeshFilter>();
    auto quad = engine::Mesh::Create();
    const std::array<engine::Vector3, 4> corners{{{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}}};
    quad->SetVertices(corners);
    filter.SetMesh(quad);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(engine::Material::Create(engine::Shader::Find("Unlit/Texture")));
    renderer.GetMaterial()->SetTexture("_MainTex", lineArt);
    renderer.GetMaterial()->SetTexture("_TileTex",
                                       engine::Texture2D::Filled(20, 20, engine::Color32::White()));
    auto& canvas = object.AddComponent<ColorCanvasController>();
    ASSERT_TRUE(canvas.SetUp());
    // Stops the test here on null, as the texture is dereferenced below.
    ASSERT_NE(canvas.whiteTex, nullptr);
    // Screen (60, 100) is world (-2, 0): the left edge, pixel (0, 10); a press there fills the left.
    EXPECT_EQ(canvas.PixelAt({60, 100}), (engine::Vector2{0, 10}));
    // Screen (10, 10) is world (-4.5, -4.5), outside the quad's -2 to 2, and a miss gives (-1,
    // -1).
    EXPECT_EQ(canvas.PixelAt({10, 10}), (engine::Vector2{-1, -1}));
    canvas.FillAt(3, 10);
    const std::vector<engine::Color32> white = canvas.whiteTex->GetPixels32();
    // Row 5 is not the pressed row 10, so a cleared alpha here shows that the fill spread; x = 15
    // lies beyond the line and keeps its 255.
    EXPECT_EQ(white[static_cast<size_t>(3 + 5 * 20)].a, 0);
    EXPECT_EQ(white[static_cast<size_t>(15 + 5 * 20)].a, 255);

    auto& tap = object.AddComponent<TapToFill>();
    EXPECT_EQ(tap.CMC(), nullptr);
}

}  // namespace
