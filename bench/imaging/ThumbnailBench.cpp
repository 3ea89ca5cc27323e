// Cold thumbnail requests against their baseline, in one program and one cache state:
//   60 thumbnails of 256 x 256 requested cold from local files (RequestThumbnailData, decoded on
//   the worker pool while the frame loop keeps ticking)  vs  the same 60 PNGs read and decoded in
//   a plain loop                                                          (goal: ratio within 1.3)
// Once with the game's pool and once with a pool of one thread, so the plain loop's one core is
// also met by one core ("workers" says which).
// Each iteration also asks for the 60 again, warm: every answer must come from the pool, so
// "warmDecodes" (answers that are not the pooled texture) must be 0. "longestFrameMs" is the
// slowest frame of the cold pass: it stays far below one decode when nothing decodes on the loop.

#include "imaging/textures/TextureCachePoolManager.h"

#include "core/FileHelper.h"
#include "core/PathConstant.h"

#include "engine/core/Component.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/threads/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kCount = 60;
constexpr int kSide = 256;

using Clock = std::chrono::steady_clock;

class Host : public engine::Component {};

std::string IdOf(int i) { return "bench" + std::to_string(i); }

// 60 distinct 256 x 256 PNGs with alpha, as coloured thumbnails are, in a private persistent folder.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        engine::Log::SetEngineLogEnabled(false);
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        std::string pattern = (std::filesystem::temp_directory_path() / "thumbbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        engine::Settings::Instance().Set("folders.persistent", pattern);
        for (int i = 0; i < kCount; ++i) {
            engine::Image image = engine::Image::Create(kSide, kSide, engine::PixelFormat::RGBA32);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    std::uint8_t* pixel = image.PixelAt(x, y);
                    pixel[0] = static_cast<std::uint8_t>(x * 3 + i);
                    pixel[1] = static_cast<std::uint8_t>(y ^ x);
                    pixel[2] = static_cast<std::uint8_t>((x * y) >> 4);
                    pixel[3] = static_cast<std::uint8_t>(200 + (x & 31));
                }
            auto png = engine::EncodePng(image);
            if (!png || !engine::io::WriteBytes(FileHelper::ColorThumbnailPathForCard(IdOf(i)), *png))
                std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The baseline: each file read and decoded on this thread, one after another.
double PlainDecodeLoop() {
    const auto start = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        auto bytes = engine::io::ReadBytes(FileHelper::ColorThumbnailPathForCard(IdOf(i)));
        auto image = engine::DecodeImage(*bytes);
        benchmark::DoNotOptimize(image);
    }
    return Seconds(Clock::now() - start);
}

struct Pass {
    double seconds = 0;
    double longestFrame = 0;
    std::vector<TexturePtr> answers;
};

// Requests all 60 and ticks the world until every one has answered.
Pass RequestAll(engine::World& world, Host& host) {
    Pass pass;
    pass.answers.resize(kCount);
    int answered = 0;
    auto& manager = TextureCachePoolManager::GetInsatnce();
    const auto start = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        static_cast<void>(
            host.StartTask(manager.RequestThumbnailData(IdOf(i), [&pass, &answered, i](TexturePtr t) {
                pass.answers[static_cast<std::size_t>(i)] = std::move(t);
                ++answered;
            })));
    }
    while (answered < kCount) {
        const auto frameStart = Clock::now();
        world.Tick();
        pass.longestFrame = std::max(pass.longestFrame, Seconds(Clock::now() - frameStart));
    }
    pass.seconds = Seconds(Clock::now() - start);
    return pass;
}

void BM_ColdThumbnailsAgainstPlainDecodes(benchmark::State& state) {
    static_cast<void>(Folder());
    engine::World world{engine::ClockMode::Virtual};
    engine::WorkerPool pool(state.range(0) == 0 ? engine::WorkerPool::DefaultThreadCount() : 1);
    pool.AttachTo(world.Hooks());
    engine::EngineServices owner;
    owner.Provide(pool);
    Host& host = world.CreateObject("UIRoot").AddComponent<Host>();
    auto& manager = TextureCachePoolManager::GetInsatnce();

    double ratioSum = 0, longestFrame = 0, baselineSum = 0;
    int warmDecodes = 0;
    for (auto _ : state) {
        manager.ClearAllTexture();
        for (int i = 0; i < kCount; ++i) manager.AddToCurrentShowDic("cell" + std::to_string(i), IdOf(i));

        const double baseline = PlainDecodeLoop();
        const Pass cold = RequestAll(world, host);
        const Pass warm = RequestAll(world, host);
        for (int i = 0; i < kCount; ++i)
            if (warm.answers[static_cast<std::size_t>(i)] != cold.answers[static_cast<std::size_t>(i)])
                ++warmDecodes;

        state.SetIterationTime(cold.seconds);
        ratioSum += cold.seconds / baseline;
        baselineSum += baseline;
        longestFrame = std::max(longestFrame, cold.longestFrame);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = ratioSum / iterations;
    state.counters["baselineMs"] = baselineSum / iterations * 1000.0;
    state.counters["longestFrameMs"] = longestFrame * 1000.0;
    state.counters["warmDecodes"] = warmDecodes;
    state.counters["workers"] = pool.ThreadCount();
    manager.ClearAllTexture();
    pool.Detach();
}
BENCHMARK(BM_ColdThumbnailsAgainstPlainDecodes)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
