// The painting camera in the desktop window under Xvfb, driven by synthetic SDL mouse events through
// the desktop input source: the wheel zooms about the cursor, a left drag pans.

#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "tests/paint/canvas/PaintFixtures.h"
#include "tests/support/RunProgram.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr const char* kChildVariable = "GAME_DESKTOP_CAMERA_CHILD";

// SDL's y runs down from the top of the window.
void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}
void PushButton(int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}
void PushWheel(float steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.wheel.y = static_cast<Sint32>(steps);
    event.wheel.preciseY = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

// Runs inside xvfb-run, started by the test below.
TEST(DesktopCameraChild, WheelZoomsAboutTheCursorAndLeftDragPans) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs only under DesktopCameraUnderXvfb";
    engine::ResetProcessState();
    paint_testing::TempFolder temp;
    engine::Settings::Instance().Set("folders.persistent", temp.Path().string());
    auto device = engine::GraphicsDevice::CreateWindow({});
    ASSERT_TRUE(device) << device.GetError().Message();
    engine::World world(engine::ClockMode::Virtual);
    [[maybe_unused]] engine::RenderHooks hooks = engine::InstallRenderHooks(world, *device.Value());
    engine::Input input;
    input.Attach(world);
    engine::SdlInputSource sdl;
    input.AddSource(sdl);
    engine::Object& object = world.CreateObject("DragCamera");
    object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = object.AddComponent<engine::Camera>();
    auto& zoom = object.AddComponent<CameraZoomComponent>();
    auto& drag = object.AddComponent<CameraDrag>();
    zoom.targetCamera = drag.targetCamera = &camera;
    camera.SetOrthographicSize(10.24f);
    zoom.InitCamerScope({2048, 2048}, 10.24f);
    drag.InitCameraDrag(10.24f);
    world.Tick();
    const int height = camera.PixelHeight();
    const engine::Vector2 cursor{350.0f, 400.0f};  // engine screen space, y up
    const auto under = [&] { return camera.ScreenToWorldPoint({cursor.x, cursor.y, 10.0f}).XY(); };
    const engine::Vector2 before = under();

    PushMotion(static_cast<int>(cursor.x), height - static_cast<int>(cursor.y));
    world.Tick();
    for (int i = 0; i < 3; ++i) {
        PushWheel(1.0f);
        world.Tick();
    }
    for (int i = 0; i < 15; ++i) world.Tick();  // the wheel's pinch ends when the wheel rests
    EXPECT_LT(camera.OrthographicSize(), 9.0f);
    EXPECT_FALSE(CameraZoomComponent::IsCameraZooming());
    const engine::Vector2 after = under();
    EXPECT_NEAR(after.x, before.x, 0.05f);
    EXPECT_NEAR(after.y, before.y, 0.05f);

    // A left drag right and up moves the view the other way.
    const engine::Vector3 start = object.GetTransform().Position();
    const float unitsPerPixel = camera.OrthographicSize() * 2.0f / static_cast<float>(height);
    PushButton(270, height - 480, true);
    world.Tick();
    for (int step = 1; step <= 4; ++step) {
        PushMotion(270 + 15 * step, height - (480 + 10 * step));
        world.Tick();
    }
    PushButton(330, height - 520, false);
    world.Tick();
    world.Tick();
    const engine::Vector3 end = object.GetTransform().Position();
    // After a pinch the first move re-anchors the drag (its 15, 10 is not followed); the release
    // adds one more step of the last move: 60, 40 in all.
    EXPECT_NEAR(end.x - start.x, -60.0f * unitsPerPixel, 0.02f);
    EXPECT_NEAR(end.y - start.y, -40.0f * unitsPerPixel, 0.02f);
    input.RemoveSource(sdl);
    world.DestroyAllObjects();
    engine::ResetProcessState();
}

TEST(DesktopCameraUnderXvfb, WheelAndDragMoveTheCamera) {
    if (!test_support::OnPath("xvfb-run") || !test_support::OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (xvfb-run, Xvfb)";
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    const auto log =
        std::filesystem::temp_directory_path() / ("desktop-camera-" + std::to_string(getpid()) + ".log");
    // Only our own executable path and a temp path go into the command.
    const std::string command = std::string(kChildVariable) + "=1 xvfb-run -a -s '-screen 0 1024x1024x24' '" +
                                self + "' --gtest_filter=DesktopCameraChild.* > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    std::filesystem::remove(log);
}

}  // namespace
