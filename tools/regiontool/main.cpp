// regiontool LINE_ART.png [--process]: the region tool's authoring scene in a desktop window. The
// picture is a sprite object with a collider and the tool's component; a click on the picture
// fills the region under the pointer with a random colour and clears its alpha. --process cuts
// the picture into regions, stores "<name>.color" under the application data and marks each
// region's seed (green inside its region, red off it). Close the window to quit.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "engine/physics2d/Physics2D.h"
#include "imaging/pixels/TextureExtension.h"
#include "imaging/tools/ImageProcesser.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LINE_ART.png [--process]\n", argv[0]);
        return 2;
    }
    const bool process = argc > 2 && std::strcmp(argv[2], "--process") == 0;
    engine::Result<engine::io::Bytes> bytes = engine::io::ReadBytes(argv[1]);
    if (!bytes) return std::fprintf(stderr, "%s\n", bytes.GetError().Message().c_str()), 1;
    engine::Result<engine::Image> image = engine::DecodeImage(*bytes);
    if (!image) return std::fprintf(stderr, "%s\n", image.GetError().Message().c_str()), 1;
    auto texture = engine::Texture2D::FromImage(engine::ConvertImage(*image, engine::PixelFormat::RGBA32));
    // The packages' line art is black lines on a clear background.
    QuilletSpace::TextureExtension::LayOnWhite(*texture);
    texture->Apply();
    texture->SetName(std::filesystem::path(argv[1]).stem().string());

    engine::World world(engine::ClockMode::Real);
    // A window of at most 900 pixels on the long side, the picture filling it.
    const double fit = 900.0 / std::max(texture->Width(), texture->Height());
    const int windowWidth = static_cast<int>(texture->Width() * std::min(1.0, fit));
    const int windowHeight = static_cast<int>(texture->Height() * std::min(1.0, fit));
    engine::Result<std::unique_ptr<engine::GraphicsDevice>> device = engine::GraphicsDevice::CreateWindow(
        engine::WindowSettings{windowWidth, windowHeight, "Region tool"});
    if (!device) return std::fprintf(stderr, "graphics: %s\n", device.GetError().Message().c_str()), 1;
    engine::InstallRenderHooks(world, **device);

    engine::Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(static_cast<float>(texture->Height()) / 100.0f / 2.0f);
    camera.SetBackgroundColor(engine::Color{0.8f, 0.8f, 0.8f, 1});

    engine::Object& picture = world.CreateObject("Picture");
    auto& drawer = picture.AddComponent<engine::SpriteRenderer>();
    drawer.SetSprite(engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        {0.5f, 0.5f}));
    picture.AddComponent<engine::BoxCollider2D>().SetSize(
        {static_cast<float>(texture->Width()) / 100.0f, static_cast<float>(texture->Height()) / 100.0f});
    auto& tool = picture.AddComponent<QuilletSpace::ImageProcesser>();

    engine::Input input;
    input.Attach(world);
    engine::SdlInputSource desktop;
    input.AddSource(desktop);
    engine::WorldPointerDispatcher pointer(world);
    pointer.SetCamera(&camera);
    pointer.Attach(input);

    if (process) {
        world.Tick();  // runs the tool's Start, which takes the sprite's texture
        (void)tool.StartTask(tool.ProcessCard());
    }
    world.Run();
    pointer.Detach();
    return 0;
}
