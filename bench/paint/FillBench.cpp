// The tap's costs, each beside the baseline it is judged against, in the same program and the same
// cache state (engine and baseline timed in turn in every iteration):
//   the fill of a 50,000-pixel region, warm  vs  memset of its bytes + the upload of that
//   rectangle of the buffer with plain OpenGL ES (goal: within 1.25x)
//   the same fill of a new region each time (cold)  vs  that memset at a new place + its plain
//   upload (goal: within 1.5x)
//   a painting frame with a tap (the fill, its upload and the reveal set-up) on a built-in 2048
//   picture at 540 x 960, its colour picked the frame before  vs  the same frame without a tap
//   (goal: within 2x, in ms)
//   a frame with a colour pick (the old colour's regions white again, the new one's patterned, the
//   changed tiles uploaded) on a 2048 picture of 5,000 regions in 100 colours, each colour spread
//   over the whole picture  vs  the same frame without a pick (goal: within 1.5x, in ms)

#include "bench/support/Device.h"
#include "bench/support/RawGl.h"
#include "bench/support/SideBySide.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/threads/WorkerPool.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardMaskFill.h"
#include "paint/canvas/ZipPicturePackages.h"
#include "tools/picturegen/PictureGen.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

namespace {

engine::GraphicsDevice* Device() { return bench::HeadlessDevice(540, 960); }

constexpr int kRegionWidth = 250;
constexpr int kRegionHeight = 200;

// Rectangles of 250 x 200 pixels, one pixel of no region between them, over width x height.
picturegen::Picture Rectangles(int width, int height, int columns, int rows) {
    picturegen::PictureSpec spec;
    spec.id = "rects";
    spec.width = width;
    spec.height = height;
    spec.outlines = false;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            spec.shapes.push_back({picturegen::ShapeKind::Rect, column * (kRegionWidth + 1),
                                   row * (kRegionHeight + 1), kRegionWidth, kRegionHeight, 1 + column});
    return *picturegen::Generate(spec);
}

void FillAgainstMemset(benchmark::State& state, int width, int height, int columns, int rows, double goal) {
    if (!Device()) {
        state.SkipWithError("no headless device");
        return;
    }
    const picturegen::Picture picture = Rectangles(width, height, columns, rows);
    CardMaskFill canvas;
    if (!canvas.Load(*ArtRawData::Parse(picture.resultJson), picture.regionMap, FillProgress{})) {
        state.SkipWithError("load");
        return;
    }
    canvas.whiteTex->PrepareForDraw();
    // The baseline's buffer and texture have the mask's size, so a new place is as far away; the
    // texture is plain GL, written from the buffer by the driver's own call.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(width) * height * 4, 255);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    const std::set<int> uids = canvas.artData->GetUids();
    const int regions = columns * rows;
    int next = 0;
    bench::SideBySide timer;
    for (auto _ : state) {
        if (next == regions) {
            canvas.fillEng.PrebuildRegionDict(uids);
            canvas.fillEng.BuildRegionDictByProgress();
            next = 0;
        }
        const int column = next % columns, row = next / columns;
        ++next;
        const int x0 = column * (kRegionWidth + 1), y0 = row * (kRegionHeight + 1);
        QuilletSpace::Point minPoint(4096, 4096), maxPoint(0, 0);
        int count = 0;
        timer.StartEngine();
        canvas.DoFillAlgorithm(x0 + kRegionWidth / 2, y0 + kRegionHeight / 2, minPoint, maxPoint, count);
        canvas.whiteTex->PrepareForDraw();
        timer.StartBaseline();
        for (int y = y0; y < y0 + kRegionHeight; ++y)
            std::memset(bytes.data() + (static_cast<size_t>(y) * width + x0) * 4, 0, kRegionWidth * 4);
        benchmark::ClobberMemory();
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, kRegionWidth, kRegionHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                        bytes.data() + (static_cast<size_t>(y0) * width + x0) * 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        timer.EndIteration(state);
        if (count != kRegionWidth * kRegionHeight) state.SkipWithError("the fill missed its region");
    }
    glDeleteTextures(1, &texture);
    timer.Report(state, goal);
}

void BM_FillWarmAgainstMemsetAndUpload(benchmark::State& state) {
    FillAgainstMemset(state, kRegionWidth + 1, kRegionHeight + 1, 1, 1, 1.25);
}
BENCHMARK(BM_FillWarmAgainstMemsetAndUpload)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_FillColdAgainstMemsetAndUploadAtANewPlace(benchmark::State& state) {
    FillAgainstMemset(state, 2048, 2048, 8, 10, 1.5);
}
BENCHMARK(BM_FillColdAgainstMemsetAndUploadAtANewPlace)->Unit(benchmark::kMicrosecond)->UseManualTime();

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_TapFrameAgainstIdleFrame(benchmark::State& state) {
    engine::GraphicsDevice* device = Device();
    if (!device) {
        state.SkipWithError("no headless device");
        return;
    }
    engine::ResetProcessState();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "fill-bench-data";
    std::filesystem::remove_all(data);
    engine::Settings::Instance().Set("folders.persistent", data.string());
    {
        engine::EngineServices owner;
        engine::World world(engine::ClockMode::Virtual);
        engine::RenderHooks hooks = engine::InstallRenderHooks(world, *device);
        engine::WorkerPool pool;
        pool.AttachTo(world.Hooks());
        owner.Provide(pool);
        ZipPicturePackages packages(ZipPicturePackages::BuiltInRoot(), nullptr);
        owner.Provide<PicturePackages>(packages);
        engine::Object& cameraObject = world.CreateObject("DragCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>();
        CardVO picture;
        picture.id = "cats";
        picture.categoryId = "bench";
        auto* canvas = CardFactory::CreateCardMask(&picture)->GetComponent<CardMaskController>();
        canvas->BeginCanvas(picture, true);
        for (int frame = 0;
             frame < 5000 && !(canvas->IsReady() && canvas->SelectedColorIndex() != 0 &&
                               canvas->HasFinishStep(CardMaskController::LoadingStep::InitWhite));
             ++frame)
            world.Tick();
        canvas->tap.firstClick = true;  // every tap fills
        const ArtRawData& art = *canvas->fill.artData;
        size_t next = 0;
        // The next open region's colour, picked in a frame of its own: the pick is timed apart.
        const auto pickNext = [&] {
            if (next < art.regions.size()) canvas->SetSelectedColorIndex(art.regions[next].palatteId);
            world.Tick();
        };
        const auto frame = [&](bool tap, double& seconds) {
            const double start = Now();
            if (tap) {
                while (next < art.regions.size()) {
                    const ArtRegion& region = art.regions[next++];
                    if (canvas->SelectedColorIndex() != region.palatteId) continue;
                    const IntPoint p = region.ConvertedCenterPoint(canvas->texHeight);
                    if (canvas->tap.FillBestMatchRegion(p) == CanvasTap::kFillDone) break;
                }
            }
            world.Tick();
            engine::PixelBytes pixels = device->ReadScreen().pixels;
            benchmark::DoNotOptimize(pixels.data());
            seconds += Now() - start;
        };
        double tapSeconds = 0.0, idleSeconds = 0.0, unused = 0.0;
        for (int warm = 0; warm < 3; ++warm) frame(false, unused);
        for (auto _ : state) {
            pickNext();
            const double before = tapSeconds;
            frame(true, tapSeconds);
            // The reveal runs on: the idle frame is the frame after it ends.
            for (int i = 0; i < 20; ++i) frame(false, unused);
            frame(false, idleSeconds);
            state.SetIterationTime(tapSeconds - before);
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["tap_frame_ms"] = tapSeconds / n * 1000.0;
        state.counters["idle_frame_ms"] = idleSeconds / n * 1000.0;
        state.counters["ratio"] = tapSeconds / idleSeconds;
        state.counters["goal_ratio"] = 2.0;
        world.DestroyAllObjects();
        world.Tick();
        pool.WaitIdle();
        pool.Detach();
        world.Hooks().Remove(hooks.render);
        world.Hooks().Remove(hooks.present);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_TapFrameAgainstIdleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

void BM_ColourPickFrameAgainstIdleFrameAt5000Regions(benchmark::State& state) {
    engine::GraphicsDevice* device = Device();
    if (!device) {
        state.SkipWithError("no headless device");
        return;
    }
    constexpr int kSide = 2048, kColumns = 100, kRows = 50, kColours = 100;
    const picturegen::Picture picture =
        *picturegen::Generate(picturegen::GridSpec("picks", kSide, kSide, kColumns, kRows, kColours));
    CardMaskFill canvas;
    if (!canvas.Load(*ArtRawData::Parse(picture.resultJson), picture.regionMap, FillProgress{})) {
        state.SkipWithError("load");
        return;
    }
    const engine::Image tile = engine::ConvertImage(
        *engine::DecodePng(*engine::io::ReadBytes(engine::Folders::Assets() / "Textures/tile0.png")),
        engine::PixelFormat::RGB24);
    canvas.SetTile(std::vector<std::uint8_t>(tile.pixels.begin(), tile.pixels.end()), tile.width,
                   tile.height);
    {
        engine::World world(engine::ClockMode::Virtual);
        engine::RenderHooks hooks = engine::InstallRenderHooks(world, *device);
        engine::Object& cameraObject = world.CreateObject("DragCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(18.3f);
        // The painting screen's layers: final image, the mask, line art.
        const std::shared_ptr<engine::Texture2D> layers[] = {
            engine::Texture2D::Filled(kSide, kSide, engine::Color32{200, 120, 60, 255}), canvas.whiteTex,
            engine::Texture2D::Filled(kSide, kSide, engine::Color32{0, 0, 0, 60})};
        int order = 0;
        for (const auto& texture : layers) {
            auto& renderer = world.CreateObject("layer").AddComponent<engine::SpriteRenderer>();
            renderer.SetSprite(engine::Sprite::Create(texture, {0, 0, kSide, kSide}, {0.5f, 0.5f}, 100.0f));
            renderer.SetSortingOrder(order++);
        }
        const auto frame = [&](double& seconds) {
            const double start = Now();
            world.Tick();
            device->Finish();
            seconds += Now() - start;
        };
        double pickSeconds = 0.0, idleSeconds = 0.0, unused = 0.0;
        int colour = 1;
        for (int warm = 0; warm < 3; ++warm) frame(unused);
        for (auto _ : state) {
            const double before = pickSeconds;
            colour = colour % kColours + 1;
            const double start = Now();
            canvas.SetSelectedColorIndex(colour);
            pickSeconds += Now() - start;
            frame(pickSeconds);
            frame(idleSeconds);
            state.SetIterationTime(pickSeconds - before);
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["pick_frame_ms"] = pickSeconds / n * 1000.0;
        state.counters["idle_frame_ms"] = idleSeconds / n * 1000.0;
        state.counters["ratio"] = pickSeconds / idleSeconds;
        state.counters["goal_ratio"] = 1.5;
        state.counters["regions"] = static_cast<double>(picture.regions.size());
        world.DestroyAllObjects();
        world.Tick();
        world.Hooks().Remove(hooks.render);
        world.Hooks().Remove(hooks.present);
    }
}
BENCHMARK(BM_ColourPickFrameAgainstIdleFrameAt5000Regions)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(60);

}  // namespace
