// Costs of the picture canvas, each beside the baselines it is judged against, in the same program:
//   a built-in 2048 x 2048 package opened to ready on the frame loop with a graphics device, as
//   the painting page opens it: the three PNGs decoded, the pixel model and white mask built, the
//   textures uploaded and the first frame showing the whole picture drawn and finished on the GPU
//     vs  the same three PNGs decoded one after another on one thread with plain libpng
//         (goal: within 1.0x wall time)
//     vs  the same with libspng, the fastest plain PNG decoder Debian packages, into the same
//         RGB or RGBA pixels (goal: within 1.5x)
//   The engine decodes on the worker pool (its thread count is reported) and the baselines on one
//   thread, so the CPU times of both are reported too; the longest frame of each open is reported
//   against an idle frame of the open picture (goal: within 2x): the median over the opens as the
//   ratio, since on a shared machine one preempted frame decides a maximum, and the maximum beside it.
//   It runs in a process of its own, with the game's allocator from the start.
//   the process's growth while one generated picture of 2048 x 2048 and one of 4096 x 4096 (the
//   format's largest) are open on the canvas as the painting page opens them, GPU copies included
//   (the software renderer keeps them in the process), and its peak during the open  vs  90 MB
//   for 2048 and the same per pixel for 4096 (360 MB)
//   a painting frame at 540 x 960 with 300 labels on screen  vs  the same frame without labels
//   (goal: labels add at most 30 %, in ms; draw calls reported)

#include "bench/support/Clocks.h"
#include "bench/support/Device.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/io/Io.h"
#include "engine/threads/WorkerPool.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/FillProgress.h"
#include "paint/canvas/ZipPicturePackages.h"
#include "tools/picturegen/PictureGen.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>
#include <nlohmann/json.hpp>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr const char* kPicture = "cats";  // 2048 x 2048
constexpr double kFramePeriod = 1.0 / 60.0;

double Now() { return bench::WallSeconds(); }

// CPU time of every thread of the process: the engine's decodes run on the worker pool.
double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::vector<engine::io::Bytes> PictureFiles() {
    auto archive =
        engine::io::ZipArchive::Open(ZipPicturePackages::BuiltInRoot() / (std::string(kPicture) + ".zip"));
    std::vector<engine::io::Bytes> files;
    for (const char* suffix : {"_region.png", "_la.png", "_finial.png"})
        files.push_back(*archive->Extract(std::string(kPicture) + suffix, std::uint64_t{1} << 28));
    return files;
}

// libpng's simplified reader, one image after another, each into its own format (RGB or RGBA).
void DecodeWithLibpng(const std::vector<engine::io::Bytes>& files) {
    for (const engine::io::Bytes& bytes : files) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        image.format = (image.format & PNG_FORMAT_FLAG_ALPHA) ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        auto pixels = std::make_unique_for_overwrite<png_byte[]>(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) std::abort();
        benchmark::DoNotOptimize(pixels.get());
    }
}

// libspng, one image after another, each into the format libpng's gives it (RGB or RGBA): the
// pictures are indexed, and their palette indexes alone are no pixels a texture could show.
void DecodeWithLibspng(const std::vector<engine::io::Bytes>& files) {
    for (const engine::io::Bytes& bytes : files) {
        spng_ctx* context = spng_ctx_new(0);
        spng_set_png_buffer(context, bytes.data(), bytes.size());
        spng_ihdr header{};
        spng_get_ihdr(context, &header);
        spng_trns transparency{};
        const bool alpha = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                           header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                           spng_get_trns(context, &transparency) == 0;
        const int format = alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
        size_t size = 0;
        spng_decoded_image_size(context, format, &size);
        auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        if (spng_decode_image(context, pixels.get(), size, format, alpha ? SPNG_DECODE_TRNS : 0) != 0)
            std::abort();
        benchmark::DoNotOptimize(pixels.get());
        spng_ctx_free(context);
    }
}

struct Timed {
    double wall = 0, cpu = 0;
    template <typename F>
    void Run(F work) {
        const double wall0 = Now(), cpu0 = ProcessCpuSeconds();
        work();
        wall += Now() - wall0;
        cpu += ProcessCpuSeconds() - cpu0;
    }
};

// Runs this program's first benchmark matching the filter in a process of its own, with the
// shell assignments given, and answers its report (empty when the process failed).
nlohmann::json RunInProcessOfItsOwn(const std::string& assignments, const std::string& filter) {
    const std::string command = assignments + " '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --benchmark_format=json --benchmark_filter='" + filter + "' 2>/dev/null";
    std::string output;
    if (std::FILE* child = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, got);
        ::pclose(child);
    }
    const nlohmann::json report = nlohmann::json::parse(output, nullptr, false);
    if (report.is_object() && report.contains("benchmarks") && !report["benchmarks"].empty())
        return report["benchmarks"][0];
    return {};
}

// Set in the process BM_OpenBuiltInPackageToReady starts for the open, the only one that
// registers it.
constexpr const char* kOpenAloneVariable = "CANVASBENCH_OPEN_ALONE";

void OpenBuiltInPackageToReady(benchmark::State& state) {
    // The allocator as the game's main sets it, first in the process (large blocks mapped on their
    // own, so a picture's pages go back when it is left): every open, and every baseline decode,
    // then maps fresh pages, as in the game.
    engine::LimitAllocatorRetention();
    engine::GraphicsDevice* device = bench::HeadlessDevice(540, 960);
    if (!device) {
        state.SkipWithError("no headless device");
        return;
    }
    const std::vector<engine::io::Bytes> files = PictureFiles();
    Timed libpng, libspng, open;
    double longestFrame = 0.0, idleFrames = 0.0;
    std::vector<double> longestOfEachOpen;
    int frames = 0, idleCount = 0, workers = 0, round = 0;
    for (auto _ : state) {
        // In turn in one loop, so all three see the same machine state; the baselines swap places
        // each time, since the first decode after an open's teardown pays for fresh pages.
        if (round++ % 2 == 0) {
            libspng.Run([&] { DecodeWithLibspng(files); });
            libpng.Run([&] { DecodeWithLibpng(files); });
        } else {
            libpng.Run([&] { DecodeWithLibpng(files); });
            libspng.Run([&] { DecodeWithLibspng(files); });
        }
        engine::EngineServices owner;
        engine::World world(engine::ClockMode::Virtual);
        engine::RenderHooks hooks = engine::InstallRenderHooks(world, *device);
        engine::WorkerPool pool;
        workers = pool.ThreadCount();
        pool.AttachTo(world.Hooks());
        owner.Provide(pool);
        ZipPicturePackages packages(ZipPicturePackages::BuiltInRoot(), nullptr);
        owner.Provide<PicturePackages>(packages);
        engine::Object& cameraObject = world.CreateObject("DragCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>();
        CardVO picture;
        picture.id = kPicture;
        picture.categoryId = "bench";
        bool failed = false;
        CardMaskController::OnErrorOccur.Subscribe(&failed,
                                                   [&failed](CardMaskError, std::string) { failed = true; });
        CardMaskController* canvas = nullptr;
        using Step = CardMaskController::LoadingStep;
        const auto shown = [&] {
            return canvas->IsReady() && canvas->HasFinishStep(Step::InitWhite) &&
                   canvas->SelectedColorIndex() != 0 && canvas->BaseSpriteRender &&
                   canvas->BaseSpriteRender->Enabled() && canvas->HasFinishStep(Step::InitLA);
        };
        const auto frame = [&] {
            const double start = Now();
            world.Tick();
            device->Finish();
            return Now() - start;
        };
        const double openBefore = open.wall;
        double longestOfThisOpen = 0.0;
        open.Run([&] {
            canvas = CardFactory::CreateCardMask(&picture)->GetComponent<CardMaskController>();
            canvas->BeginCanvas(picture, true);
            // Each frame is finished on the GPU, as a shown frame is; the last one shows it all,
            // and the open ends with it: the rest of its period is no part of the open.
            for (;;) {
                const double took = frame();
                longestFrame = std::max(longestFrame, took);
                longestOfThisOpen = std::max(longestOfThisOpen, took);
                ++frames;
                if (failed || shown()) break;
                // Paced as the game paces its frames (60 a second): a frame that ends early
                // leaves the rest of its period to the decoding threads.
                if (took < kFramePeriod)
                    std::this_thread::sleep_for(std::chrono::duration<double>(kFramePeriod - took));
            }
        });
        CardMaskController::OnErrorOccur.Unsubscribe(&failed);
        if (failed) {
            state.SkipWithError("the package did not load");
            break;
        }
        state.SetIterationTime(open.wall - openBefore);
        longestOfEachOpen.push_back(longestOfThisOpen);
        for (int i = 0; i < 10; ++i, ++idleCount) idleFrames += frame();
        world.DestroyAllObjects();
        world.Tick();
        // The game shows its next page after a picture is left: the renderer lets go of the
        // picture's textures as that page draws, before the next picture is opened.
        engine::Object& nextPage = world.CreateObject("NextPageCamera");
        nextPage.GetTransform().SetPosition({0, 0, -10});
        nextPage.AddComponent<engine::Camera>();
        world.CreateObject("NextPageSprite")
            .AddComponent<engine::SpriteRenderer>()
            .SetSprite(engine::Sprite::Create(engine::Texture2D::White(), {0, 0, 1, 1}, {0.5f, 0.5f}));
        for (int i = 0; i < 2; ++i) (void)frame();
        world.DestroyAllObjects();
        world.Tick();
        pool.WaitIdle();
        pool.Detach();
        world.Hooks().Remove(hooks.render);
        world.Hooks().Remove(hooks.present);
    }
    const double n = static_cast<double>(state.iterations());
    const double idle = idleFrames / std::max(idleCount, 1);
    state.counters["open_ms"] = open.wall / n * 1e3;
    state.counters["open_cpu_ms"] = open.cpu / n * 1e3;
    state.counters["libpng_ms"] = libpng.wall / n * 1e3;
    state.counters["libpng_cpu_ms"] = libpng.cpu / n * 1e3;
    state.counters["libspng_ms"] = libspng.wall / n * 1e3;
    state.counters["ratio"] = open.wall / libpng.wall;
    state.counters["goal_ratio"] = 1.0;
    state.counters["libspng_ratio"] = open.wall / libspng.wall;
    state.counters["libspng_goal_ratio"] = 1.5;
    state.counters["workers"] = workers;
    state.counters["load_frames"] = frames / n;
    std::sort(longestOfEachOpen.begin(), longestOfEachOpen.end());
    const double typicalLongest =
        longestOfEachOpen.empty() ? 0.0 : longestOfEachOpen[longestOfEachOpen.size() / 2];
    state.counters["longest_frame_ms"] = typicalLongest * 1e3;
    state.counters["longest_frame_max_ms"] = longestFrame * 1e3;
    state.counters["idle_frame_ms"] = idle * 1e3;
    state.counters["frame_ratio"] = typicalLongest / idle;
    state.counters["frame_goal_ratio"] = 2.0;
}
const bool kOpenRegistered =
    std::getenv(kOpenAloneVariable) &&
    benchmark::RegisterBenchmark("BM_OpenBuiltInPackageToReadyAlone", OpenBuiltInPackageToReady)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(10);

// The open in a process of its own, as the game's is: in this one the benchmarks before it have
// grown the heap with the default allocator, and the baselines' decodes would be handed pages
// already mapped in, which the game's process never holds.
void BM_OpenBuiltInPackageToReady(benchmark::State& state) {
    nlohmann::json report;
    for (auto _ : state) {
        report = RunInProcessOfItsOwn(std::string(kOpenAloneVariable) + "=1",
                                      "^BM_OpenBuiltInPackageToReadyAlone");
        if (!report.contains("open_ms")) {
            state.SkipWithError(report.contains("error_message")
                                    ? report["error_message"].get<std::string>().c_str()
                                    : "the measuring process failed");
            return;
        }
        state.SetIterationTime(report["open_ms"].get<double>() / 1e3);
    }
    for (const auto& [name, value] : report.items())
        if (value.is_number() && name != "iterations" && name != "real_time" && name != "cpu_time" &&
            name != "repetitions" && name != "repetition_index" && name != "threads" &&
            name != "family_index" && name != "per_family_instance_index")
            state.counters[name] = value.get<double>();
}
BENCHMARK(BM_OpenBuiltInPackageToReady)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Resident and peak resident set of the process in MB (VmRSS, VmHWM).
std::pair<double, double> ResidentAndPeakMegabytes() {
    std::ifstream status("/proc/self/status");
    double resident = 0, peak = 0;
    for (std::string line; std::getline(status, line);) {
        const auto kilobytes = [&line] { return std::stod(line.substr(line.find(':') + 1)) / 1024.0; };
        if (line.starts_with("VmRSS:")) resident = kilobytes();
        if (line.starts_with("VmHWM:")) peak = kilobytes();
    }
    return {resident, peak};
}

// The peak resident set starts again from the resident set now.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A generated package of side x side (64 x 64 regions, 100 colours) in a folder of packages made
// once a run (or the one a parent run named); a folder made here goes when the program ends.
constexpr const char* kPackagesVariable = "CANVASBENCH_PACKAGES";
std::filesystem::path GeneratedPackages(int side) {
    static const std::filesystem::path root = [] {
        if (const char* given = std::getenv(kPackagesVariable)) return std::filesystem::path(given);
        std::string pattern = (std::filesystem::temp_directory_path() / "canvasbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(GeneratedPackages(0)); });
        return std::filesystem::path(pattern);
    }();
    if (side <= 0) return root;
    const std::string id = "grid" + std::to_string(side);
    if (!std::filesystem::exists(root / id)) {
        auto picture = picturegen::Generate(picturegen::GridSpec(id, side, side, 64, 64, 100));
        if (!picture || !picturegen::WritePackage(*picture, root / id)) std::abort();
    }
    return root;
}

struct OpenMemory {
    double open = 0, peak = 0, left = 0;  // growth over the resident set before the open, MB
    bool failed = false;
};

// Opens the generated package of that side on a canvas as the painting page does, keeps it a few
// frames, and leaves it.
OpenMemory OpenAndLeave(engine::GraphicsDevice& device, int side) {
    FolderPicturePackages packages(GeneratedPackages(side));
    engine::EngineServices owner;
    engine::World world(engine::ClockMode::Virtual);
    engine::RenderHooks hooks = engine::InstallRenderHooks(world, device);
    engine::WorkerPool pool;
    pool.AttachTo(world.Hooks());
    owner.Provide(pool);
    owner.Provide<PicturePackages>(packages);
    engine::Object& cameraObject = world.CreateObject("DragCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<engine::Camera>();
    const auto frame = [&] {
        world.Tick();
        device.Finish();
    };
    frame();
    CardVO picture;
    picture.id = "grid" + std::to_string(side);
    picture.categoryId = "bench";
    OpenMemory memory;
    CardMaskController::OnErrorOccur.Subscribe(
        &memory, [&memory](CardMaskError, std::string) { memory.failed = true; });
    malloc_trim(0);
    const double before = ResidentAndPeakMegabytes().first;
    ResetPeakResident();
    CardMaskController* canvas = CardFactory::CreateCardMask(&picture)->GetComponent<CardMaskController>();
    canvas->BeginCanvas(picture, true);
    using Step = CardMaskController::LoadingStep;
    while (!memory.failed && !(canvas->IsReady() && canvas->HasFinishStep(Step::InitWhite) &&
                               canvas->SelectedColorIndex() != 0))
        frame();
    CardMaskController::OnErrorOccur.Unsubscribe(&memory);
    // A few frames more: what the open leaves standing is what a painting player keeps.
    for (int i = 0; i < 5; ++i) frame();
    malloc_trim(0);
    const auto [open, peak] = ResidentAndPeakMegabytes();
    memory.open = open - before;
    memory.peak = peak - before;
    world.DestroyAllObjects();
    frame();
    pool.WaitIdle();
    pool.Detach();
    world.Hooks().Remove(hooks.render);
    world.Hooks().Remove(hooks.present);
    malloc_trim(0);
    memory.left = ResidentAndPeakMegabytes().first - before;
    return memory;
}

// The open measured in this process: run alone by BM_OpenPictureMemory in a process of its own,
// the only one that registers it.
void OpenPictureMemoryHere(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    engine::GraphicsDevice* device = bench::HeadlessDevice(540, 960);
    if (!device) {
        state.SkipWithError("no headless device");
        return;
    }
    // The first canvas of the process makes its shaders, label atlas and driver buffers: not the
    // picture's. A small picture makes them, so little of it is left for the measured one to reuse.
    const bool warmed = !OpenAndLeave(*device, 256).failed;
    OpenMemory memory;
    for (auto _ : state) memory = OpenAndLeave(*device, side);
    if (!warmed || memory.failed) {
        state.SkipWithError("the package did not load");
        return;
    }
    state.counters["open_growth_MB"] = memory.open;
    state.counters["peak_growth_MB"] = memory.peak;
    state.counters["left_growth_MB"] = memory.left;
}
const bool kOpenPictureMemoryRegistered =
    std::getenv(kPackagesVariable) &&
    benchmark::RegisterBenchmark("BM_OpenPictureMemoryHere", OpenPictureMemoryHere)
        ->Arg(2048)
        ->Arg(4096)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// Each size in a process of its own (this program running the case above alone): the driver and
// the allocator keep what an earlier picture freed, so a second open in one process looks smaller.
void BM_OpenPictureMemory(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    nlohmann::json counters;
    for (auto _ : state) {
        const std::filesystem::path packages = GeneratedPackages(side);
        counters = RunInProcessOfItsOwn(std::string(kPackagesVariable) + "='" + packages.string() + "'",
                                        "^BM_OpenPictureMemoryHere/" + std::to_string(side) + "/");
    }
    if (!counters.contains("open_growth_MB")) {
        state.SkipWithError("the measuring process failed");
        return;
    }
    for (const char* name : {"open_growth_MB", "peak_growth_MB", "left_growth_MB"})
        state.counters[name] = counters[name].get<double>();
    state.counters["goal_MB"] = 90 * static_cast<double>(side) * side / (2048.0 * 2048.0);
}
BENCHMARK(BM_OpenPictureMemory)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);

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
