#pragma once
// A phone-sized headless screen with the UI drawn into it, for screenshot tests: the graphics
// device, a virtual-clock world with tweens, the render hooks, a black main camera and the UI
// renderer. The fixture adds its own services and input; Close() takes it all down in the order the
// render hooks need. Link tests/engine/gfx/GfxTestSupport.cpp.

#include "tests/engine/gfx/GfxTestSupport.h"

#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace test_support {

class UiScreenshotRig {
public:
    // An empty text when the screen is up, else why not.
    [[nodiscard]] std::string Open(int width, int height) {
        auto created = engine::GraphicsDevice::CreateHeadless(width, height);
        if (!created) return created.GetError().Message();
        device = std::move(created.Value());
        engine::UiScreen::SetSize(width, height);
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        engine::RegisterUiTypes();
        engine::InstallRenderHooks(*world, *device);
        engine::Object& cameraObject = world->CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>().SetBackgroundColor(engine::Color::Black());
        ui = std::make_unique<engine::UiRenderer>(*world);
        return {};
    }

    void Close() {
        ui.reset();
        tweens.reset();
        world.reset();
        engine::RenderTexture::SetActive(nullptr);
        device.reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }

    [[nodiscard]] static engine::Color32 PixelAt(const engine::Image& image, float x, float y) {
        const std::uint8_t* p = image.PixelAt(static_cast<int>(x), static_cast<int>(y));
        return {p[0], p[1], p[2], p[3]};
    }
    // Screen centre of a UI object's rect, through its root canvas.
    [[nodiscard]] static engine::Vector2 CentreOnScreen(engine::Object& object) {
        engine::Vector3 corners[4];
        object.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
        return canvas->RootCanvas()->WorldToScreen(middle);
    }

    // The frame, kept as file under GAME_DOCS_SCREENSHOT_DIR when that is set; otherwise written to
    // a temporary file and removed, so the writing is still checked.
    engine::Image Shoot(const std::string& file) {
        engine::Image screen = device->ReadScreen();
        const char* docs = std::getenv("GAME_DOCS_SCREENSHOT_DIR");
        const std::filesystem::path out =
            docs ? std::filesystem::path(docs) / file
                 : std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + file);
        EXPECT_TRUE(engine::gfxtest::WritePng(screen, out));
        if (!docs) std::filesystem::remove(out);
        return screen;
    }

    std::unique_ptr<engine::GraphicsDevice> device;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    std::unique_ptr<engine::UiRenderer> ui;
};

}  // namespace test_support
