/*
 * Tests a real desktop window by having the test program start itself again under a virtual X
 * server. The parent test passes a picture path through an environment variable and filters the
 * run down to the child test, which draws a small scene in a window and saves it there. The parent
 * then checks the exit status, the picture's size and two of its pixels.
 */
#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/World.h"
#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/support/RunProgram.h"

namespace engine::gfxtest {
namespace {

// Serves as both switch and argument: when unset the child test skips itself, and when set it
// holds the path to save to.
constexpr const char* kShotVariable = "GAME_WINDOW_TEST_SHOT";

// Runs inside xvfb-run, started by the test below: opens the real window and saves one frame.
TEST(WindowChild, OpensWindowAndSavesOneFrame) {
    const char* shot = std::getenv(kShotVariable);
    if (!shot) GTEST_SKIP() << "runs only under WindowUnderXvfb, which sets " << kShotVariable;
    auto device = GraphicsDevice::CreateWindow({});
    ASSERT_TRUE(device) << device.GetError().Message();
    EXPECT_EQ(device.Value()->Kind(), DeviceKind::Window);
    World world(ClockMode::Virtual);
    InstallRenderHooks(world, *device.Value());
    Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    // The blue of 0.8 becomes 0.8 * 255 = 204, the value the parent looks for in the corner.
    cameraObject.AddComponent<Camera>().SetBackgroundColor({0.2f, 0.4f, 0.8f, 1});
    auto& sprite = world.CreateObject("sprite").AddComponent<SpriteRenderer>();
    sprite.SetSprite(Sprite::Create(QuadrantTexture(200, 200), {0, 0, 200, 200}, {0.5f, 0.5f}));
    world.Tick();
    world.Tick();
    ASSERT_TRUE(SaveScreenshot(shot));
}

TEST(WindowUnderXvfb, DesktopWindowShowsTheScene) {
    if (!test_support::OnPath("xvfb-run") || !test_support::OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (xvfb-run, Xvfb)";
    // readlink writes no terminator. The zeroed buffer and the one byte held back keep the path a
    // valid C string.
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    // The process id keeps simultaneous runs from sharing a picture or a log.
    const auto shot =
        std::filesystem::temp_directory_path() / ("gfx-window-" + std::to_string(getpid()) + ".png");
    // Only our own executable path and a temp path go into the command.
    const std::string command =
        std::string(kShotVariable) + "='" + shot.string() + "' xvfb-run -a -s '-screen 0 1024x1024x24' '" +
        self + "' --gtest_filter=WindowChild.OpensWindowAndSavesOneFrame > '" + shot.string() + ".log' 2>&1";
    const int status = std::system(command.c_str());
    // Read before the status is checked, so that a failure can print what the child said.
    std::ifstream log(shot.string() + ".log");
    const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << output;
    auto image = ReadPng(shot);
    // Needed besides the status: a child that skips itself also exits with zero but saves no
    // picture.
    ASSERT_TRUE(image) << output;
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    const std::uint8_t* corner = image->PixelAt(5, 5);
    EXPECT_EQ(corner[2], 204);  // the background
    // (250, 460) lies 20 pixels left of and below the centre, because row 0 is at the bottom.
    const std::uint8_t* centre = image->PixelAt(540 / 2 - 20, 960 / 2 - 20);
    EXPECT_EQ(centre[0], 220);  // the sprite's red lower-left quadrant
    // Fatal checks return before this point, so a failed child run leaves its log behind.
    std::filesystem::remove(shot);
    std::filesystem::remove(shot.string() + ".log");
}

}  // namespace
}  // namespace engine::gfxtest
