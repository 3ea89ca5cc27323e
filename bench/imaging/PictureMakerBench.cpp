// The package maker on a 2048 x 2048 picture, stage by stage: rasterising the SVG, quantising,
// cutting and merging regions, outlines with labels and images, and encoding the package. Each
// stage starts from the previous stage's result, made once outside the timing. No goal is set;
// "share" reports each stage's part of the whole run.

#include "tools/picturemaker/PictureMaker.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

// Clip art of the kind the library uses: 400 overlapping flat shapes in 24 colours with thin
// strokes, laid out by a fixed generator so every run draws the same picture.
std::string Artwork() {
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 1000" width="1000" height="1000">)";
    for (int i = 0; i < 400; ++i) {
        const std::uint32_t colour = 0x202020u + next(24) * 0x0a1f31u % 0xdfdfdf;
        svg += fmt::format(
            R"(<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="#{:06x}" stroke="#000" stroke-width="1.5"/>)",
            100 + next(800), 100 + next(800), 8 + next(70), 8 + next(50), colour & 0xffffff);
    }
    return svg + "</svg>";
}

picturemaker::MakeOptions Options() {
    picturemaker::MakeOptions options;
    options.id = "bench";
    options.width = 2048;
    options.height = 2048;
    options.minColours = 1;
    options.maxRegions = 5000;
    return options;
}

struct Stages {
    std::string svg = Artwork();
    picturemaker::Raster raster;
    picturemaker::Quantised quantised;
    picturemaker::Regions regions;
    picturemaker::Picture picture;

    Stages() {
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size());
        raster = picturemaker::RasteriseSvg(bytes, Options()).Value();
        quantised = picturemaker::Quantise(raster, Options());
        regions = picturemaker::CutRegions(quantised, Options());
        picture = picturemaker::Finish(regions, Options()).Value();
    }
};

const Stages& Shared() {
    static const Stages stages;
    return stages;
}

void BM_Rasterise(benchmark::State& state) {
    const Stages& s = Shared();
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(s.svg.data()), s.svg.size());
    for (auto _ : state) benchmark::DoNotOptimize(picturemaker::RasteriseSvg(bytes, Options()));
}

void BM_Quantise(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(picturemaker::Quantise(Shared().raster, Options()));
    state.counters["colours"] = static_cast<double>(Shared().quantised.palette.size());
}

void BM_CutRegions(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(picturemaker::CutRegions(Shared().quantised, Options()));
    state.counters["regions"] = static_cast<double>(Shared().regions.colourOf.size());
}

void BM_Finish(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(picturemaker::Finish(Shared().regions, Options()));
    state.counters["regions"] = static_cast<double>(Shared().picture.regions.size());
}

void BM_Package(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(picturemaker::BuildPackage(Shared().picture));
}

// The whole maker in one call, with each stage's share of it.
void BM_WholeMaker(benchmark::State& state) {
    const Stages& s = Shared();
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(s.svg.data()), s.svg.size());
    double seconds[5] = {0, 0, 0, 0, 0};
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        picturemaker::Raster raster = picturemaker::RasteriseSvg(bytes, Options()).Value();
        const auto t1 = Clock::now();
        picturemaker::Quantised quantised = picturemaker::Quantise(raster, Options());
        const auto t2 = Clock::now();
        picturemaker::Regions regions = picturemaker::CutRegions(quantised, Options());
        const auto t3 = Clock::now();
        picturemaker::Picture picture = picturemaker::Finish(regions, Options()).Value();
        const auto t4 = Clock::now();
        benchmark::DoNotOptimize(picturemaker::BuildPackage(picture));
        const auto t5 = Clock::now();
        const std::chrono::duration<double> d[5] = {t1 - t0, t2 - t1, t3 - t2, t4 - t3, t5 - t4};
        for (int i = 0; i < 5; ++i) seconds[i] += d[i].count();
    }
    const double total = seconds[0] + seconds[1] + seconds[2] + seconds[3] + seconds[4];
    const char* names[5] = {"share_rasterise", "share_quantise", "share_regions", "share_finish",
                            "share_package"};
    for (int i = 0; i < 5; ++i) state.counters[names[i]] = total > 0 ? seconds[i] / total : 0;
}

}  // namespace

BENCHMARK(BM_Rasterise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quantise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutRegions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Finish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Package)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeMaker)->Unit(benchmark::kMillisecond);
