// Costs of the picture canvas, each beside the baseline it is judged against, in the same program:
//   a built-in 2048 x 2048 package opened to ready (region map, region sets, white mask, line art,
//   final image) on the frame loop  vs  its three PNGs decoded one after another with plain libpng
//   (goal: within 1.0x wall time; the longest frame is reported beside it)
//   a painting frame at 540 x 960 with 300 labels on screen  vs  the same frame without labels
//   (goal: labels add at most 30 %, in ms; draw calls reported)
// Release build on a shared 15-core machine, 3 repetitions: open 125 ms against libpng's 146 ms
// (ratio 0.86), longest frame of the load 14-20 ms; the frame 7.4 ms with labels against 7.2 ms
// without (ratio 1.04), 4 draw calls against 3.

#include "bench/support/Device.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/io/Io.h"
#include "engine/threads/WorkerPool.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/FillProgress.h"
#include "paint/canvas/ZipPicturePackages.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr const char* kPicture = "cats";  // 2048 x 2048

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<engine::io::Bytes> PictureFiles() {
    auto archive =
        engine::io::ZipArchive::Open(ZipPicturePackages::BuiltInRoot() / (std::string(kPicture) + ".zip"));
    std::vector<engine::io::Bytes> files;
    for (const char* suffix : {"_region.png", "_la.png", "_finial.png"})
        files.push_back(*archive->Extract(std::string(kPicture) + suffix, std::uint64_t{1} << 28));
    return files;
}

// The baseline: libpng's simplified reader, one image after another, into RGBA.
void DecodeWithLibpng(const std::vector<engine::io::Bytes>& files) {
    {
        for (const engine::io::Bytes& bytes : files) {
            png_image image;
            std::memset(&image, 0, sizeof image);
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
            image.format = PNG_FORMAT_RGBA;
            std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}

void BM_OpenBuiltInPackageToReady(benchmark::State& state) {
    engine::Log::SetEngineLogEnabled(false);
    const std::vector<engine::io::Bytes> files = PictureFiles();
    double longestFrame = 0.0;
    double baselineSeconds = 0.0;
    double canvasSeconds = 0.0;
    for (auto _ : state) {
        // Alternating in one loop keeps both in the same cache state.
        const double baselineStart = Now();
        DecodeWithLibpng(files);
        baselineSeconds += Now() - baselineStart;
        const double canvasStart = Now();
        engine::EngineServices owner;
        engine::World world(engine::ClockMode::Virtual);
        engine::WorkerPool pool;
        pool.AttachTo(world.Hooks());
        owner.Provide(pool);
        ZipPicturePackages packages(ZipPicturePackages::BuiltInRoot(), nullptr);
        owner.Provide<PicturePackages>(packages);
        CardVO picture;
        picture.id = kPicture;
        picture.categoryId = "bench";
        engine::Object* object = CardFactory::CreateCardMask(&picture);
        auto* canvas = object->GetComponent<CardMaskController>();
        canvas->BeginCanvas(picture, true);
        using Step = CardMaskController::LoadingStep;
        bool failed = false;
        CardMaskController::OnErrorOccur.Subscribe(&failed,
                                                   [&failed](CardMaskError, std::string) { failed = true; });
        while (!failed && !(canvas->IsReady() && canvas->HasFinishStep(Step::InitWhite) &&
                            canvas->SelectedColorIndex() != 0 && canvas->BaseSpriteRender &&
                            canvas->BaseSpriteRender->Enabled())) {
            const double start = Now();
            world.Tick();
            longestFrame = std::max(longestFrame, Now() - start);
        }
        CardMaskController::OnErrorOccur.Unsubscribe(&failed);
        if (failed) {
            state.SkipWithError("the package did not load");
            break;
        }
        canvasSeconds += Now() - canvasStart;
        state.SetIterationTime(Now() - canvasStart);
        world.DestroyAllObjects();
        pool.WaitIdle();
        pool.Detach();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["canvas_ms"] = canvasSeconds / n * 1000.0;
    state.counters["libpng_ms"] = baselineSeconds / n * 1000.0;
    state.counters["ratio"] = canvasSeconds / baselineSeconds;
    state.counters["goal_ratio"] = 1.0;
    state.counters["longest_frame_ms"] = longestFrame * 1000.0;
}
BENCHMARK(BM_OpenBuiltInPackageToReady)->Unit(benchmark::kMillisecond)->UseManualTime();

// 300 regions spread over a 2048 picture, 1 to 3 digits, sizes 2 to 4.
ArtRawData LabelledRegions() {
    ArtRawData art;
    for (int i = 0; i < 300; ++i) {
        const int column = i % 20, row = i / 20;
        art.regions.push_back({.centerX = 50 + column * 100,
                               .centerY = 60 + row * 130,
                               .diameter = 20 + (i % 15),
                               .palatteId = 1 + (i * 37) % 120,
                               .uid = i + 1});
    }
    return art;
}

void BM_PaintingFrameWith300Labels(benchmark::State& state) {
    engine::Log::SetEngineLogEnabled(false);
    engine::GraphicsDevice* device = bench::HeadlessDevice(540, 960);
    if (!device) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        engine::World world(engine::ClockMode::Virtual);
        engine::RenderHooks hooks = engine::InstallRenderHooks(world, *device);
        engine::Object& cameraObject = world.CreateObject("DragCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(18.3f);
        int order = 0;
        for (const engine::Color32 colour :
             {engine::Color32{200, 120, 60, 255}, engine::Color32{255, 255, 255, 200},
              engine::Color32{0, 0, 0, 60}}) {
            auto texture = engine::Texture2D::Filled(2048, 2048, colour);
            engine::Object& layer = world.CreateObject("layer");
            auto& renderer = layer.AddComponent<engine::SpriteRenderer>();
            renderer.SetSprite(engine::Sprite::Create(texture, {0, 0, 2048, 2048}, {0.5f, 0.5f}, 100.0f));
            renderer.SetSortingOrder(order++);
        }
        engine::Object& numbers = world.CreateObject("Numbers");
        numbers.GetTransform().SetPosition({-10.24f, -10.24f, -3});
        auto& manager = numbers.AddComponent<CardNumberManager>();
        manager.InitNumbers(LabelledRegions(), 0.01f, FillProgress{}, 2048, 2048);
        // One frame with the labels shown and the next without, each waited for on the GPU.
        auto frame = [&](bool labels, double& seconds, int& calls) {
            manager.UpdateNumberHideStatus(labels ? 1.0f : 0.0f);
            const double start = Now();
            world.Tick();
            engine::PixelBytes pixels = device->ReadScreen().pixels;
            benchmark::DoNotOptimize(pixels.data());
            seconds += Now() - start;
            calls = engine::CurrentFrameStats().drawCalls;
        };
        double withSeconds = 0.0, withoutSeconds = 0.0, unused = 0.0;
        int withCalls = 0, withoutCalls = 0;
        for (int warm = 0; warm < 3; ++warm) {
            frame(true, unused, withCalls);
            frame(false, unused, withoutCalls);
        }
        for (auto _ : state) {
            const double before = withSeconds;
            frame(true, withSeconds, withCalls);
            frame(false, withoutSeconds, withoutCalls);
            state.SetIterationTime(withSeconds - before);
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["with_labels_ms"] = withSeconds / n * 1000.0;
        state.counters["without_labels_ms"] = withoutSeconds / n * 1000.0;
        state.counters["ratio"] = withSeconds / withoutSeconds;
        state.counters["goal_ratio"] = 1.3;
        state.counters["draw_calls_with"] = withCalls;
        state.counters["draw_calls_without"] = withoutCalls;
        state.counters["labels"] = static_cast<double>(manager.Labels().size());
        world.DestroyAllObjects();
        world.Tick();
        world.Hooks().Remove(hooks.render);
        world.Hooks().Remove(hooks.present);
    }
}
BENCHMARK(BM_PaintingFrameWith300Labels)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

}  // namespace
