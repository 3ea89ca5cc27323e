// Headless frame cost of the painting screen, and what a dirty-rectangle upload saves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"

namespace engine {
namespace {

std::unique_ptr<GraphicsDevice> MakeDevice(int width, int height) {
    Log::SetEngineLogEnabled(false);
    auto device = GraphicsDevice::CreateHeadless(width, height);
    if (!device) {
        std::fprintf(stderr, "%s\n", device.GetError().Message().c_str());
        std::abort();
    }
    return std::move(device.Value());
}

std::shared_ptr<Texture2D> Picture(TextureFormat format, Mipmaps mipmaps, std::uint8_t seed) {
    auto texture = Texture2D::Create(2048, 2048, format, mipmaps);
    auto raw = texture->GetRawTextureData();
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF);
    texture->Apply();
    return texture;
}

// 540 x 960: final image, white mask and line art over the whole screen, plus 1,000 sprites.
void BM_PaintingFrame540x960(benchmark::State& state) {
    auto device = MakeDevice(540, 960);
    {
        World world(ClockMode::Virtual);
        InstallRenderHooks(world, *device);
        Object& cameraObject = world.CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().SetOrthographicSize(4.8f);
        // 2048 px at 100 px a unit is 20.48 units; scaled to the 5.4-unit screen width.
        const float scale = 5.4f / 20.48f;
        const struct {
            const char* name;
            std::shared_ptr<Texture2D> texture;
            int order;
        } layers[] = {
            {"final", Picture(TextureFormat::RGB24, Mipmaps::Yes, 1), 0},
            {"white", Picture(TextureFormat::RGBA32, Mipmaps::No, 2), 1},
            {"lineArt", Picture(TextureFormat::RGBA32, Mipmaps::Yes, 3), 2},
        };
        for (const auto& layer : layers) {
            Object& object = world.CreateObject(layer.name);
            object.GetTransform().SetLocalScale({scale, scale, 1});
            auto& renderer = object.AddComponent<SpriteRenderer>();
            renderer.SetSprite(Sprite::Create(layer.texture, {0, 0, 2048, 2048}, {0.5f, 0.5f}));
            renderer.SetSortingOrder(layer.order);
        }
        auto small = Texture2D::Filled(64, 64, {200, 120, 40, 255});
        auto sprite = Sprite::Create(small, {0, 0, 64, 64}, {0.5f, 0.5f});
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-2.7f, 2.7f), y(-4.8f, 4.8f);
        for (int i = 0; i < 1000; ++i) {
            Object& object = world.CreateObject("label");
            object.GetTransform().SetPosition({x(random), y(random), 0});
            auto& renderer = object.AddComponent<SpriteRenderer>();
            renderer.SetSprite(sprite);
            renderer.SetSortingOrder(3);
        }
        world.Tick();  // first uploads happen here, outside the timing
        device->Finish();
        for (auto _ : state) {
            world.Tick();
            device->Finish();
        }
        state.counters["drawCalls"] = CurrentFrameStats().drawCalls;
    }
}
BENCHMARK(BM_PaintingFrame540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

// One Apply and the upload before the next draw: whole 2048 x 2048 RGBA texture, or a 256 x 256
// dirty rectangle of it.
void BM_TextureUpload(benchmark::State& state) {
    const bool dirtyOnly = state.range(0) != 0;
    auto device = MakeDevice(64, 64);
    {
        auto texture = Picture(TextureFormat::RGBA32, Mipmaps::No, 5);
        (void)texture->PrepareForDraw();
        device->Finish();
        int step = 0;
        for (auto _ : state) {
            if (dirtyOnly) {
                const int x = (step * 256) % 2048, y = ((step / 8) * 256) % 2048;
                texture->Apply({x, y, 256, 256});
            } else {
                texture->Apply();
            }
            ++step;
            (void)texture->PrepareForDraw();
            device->Finish();
        }
    }
    state.SetLabel(dirtyOnly ? "256x256 dirty rectangle" : "full 2048x2048");
}
BENCHMARK(BM_TextureUpload)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace engine
