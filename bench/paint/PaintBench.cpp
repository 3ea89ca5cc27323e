// Costs of the bitmap pixel model, each beside the baseline it is judged against:
//   region map decode plus every region set  vs  decoding the same PNG alone     (goal: within 1.5x)
//   one fill of a 50,000-pixel region        vs  memset of its bytes + 256x256 upload (goal: within 2x)
//   peak heap of one loaded 2048x2048 picture                                    (goal: under 80 MB)

#include "bench/support/Allocations.h"
#include "bench/support/Device.h"
#include "engine/core/Log.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "paint/canvas/CardMaskFill.h"
#include "paint/canvas/ColorHelper.h"
#include "tools/picturegen/PictureGen.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Measures the decoding of a region map, the filling of one region and the heap a loaded picture
// takes, on pictures generated in memory. The costs and their baselines are separate benchmarks,
// so a ratio comes from comparing two reported times. Two of the pictures are built on first use
// and shared read-only between benchmarks. A fill uses up its region, so the fill benchmarks
// reopen the regions with PrebuildRegionDict followed by BuildRegionDictByProgress, outside the
// timed part.
constexpr int kSide = 2048;

// The uploads run through a headless device, as the game's white mask does before each draw.
engine::GraphicsDevice* Device() { return bench::HeadlessDevice(64, 64); }

// Holds a generated picture and its region map as PNG bytes. Only GridPicture fills regionPng; in
// LargeRegionPicture it stays empty, so that fixture can't serve the decode benchmarks.
struct Fixture {
    picturegen::Picture picture;
    std::vector<std::uint8_t> regionPng;
};

// 64 x 64 regions of 32 x 32 pixels over 2048 x 2048, 100 colours.
const Fixture& GridPicture() {
    // The static local is built once, on the first call. Callers fetch it before their timed loop,
    // so generating and encoding the picture is never timed.
    static const Fixture fixture = [] {
        Fixture f;
        f.picture = *picturegen::Generate(picturegen::GridSpec("grid", kSide, kSide, 64, 64, 100));
        f.regionPng = *engine::EncodePng(f.picture.regionMap);
        return f;
    }();
    return fixture;
}

// 8 x 10 rectangles of 250 x 200 = 50,000 pixels each, one pixel of no region between them.
constexpr int kRegionColumns = 8;
constexpr int kRegionRows = 10;
const Fixture& LargeRegionPicture() {
    static const Fixture fixture = [] {
        picturegen::PictureSpec spec;
        spec.id = "large";
        spec.width = kSide;
        spec.height = kSide;
        spec.outlines = false;
        for (int row = 0; row < kRegionRows; ++row) {
            for (int column = 0; column < kRegionColumns; ++column) {
                // The steps of 251 and 201 leave the one-pixel gap. The last shape starts at 7 *
                // 251 = 1757 and 9 * 201 = 1809 and so ends at 2007 and 2009, inside the 2048
                // side. Regions in the same column share a colour, 1 to 8.
                spec.shapes.push_back(
                    {picturegen::ShapeKind::Rect, column * 251, row * 201, 250, 200, 1 + column});
            }
        }
        Fixture f;
        f.picture = *picturegen::Generate(spec);
        return f;
    }();
    return fixture;
}

void BM_DecodeRegionPngAlone(benchmark::State& state) {
    const Fixture& fixture = GridPicture();
    for (auto _ : state) {
        engine::Result<engine::Image> image = engine::DecodeImage(fixture.regionPng);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_DecodeRegionPngAlone)->Unit(benchmark::kMillisecond);

void BM_DecodeRegionPngAndBuildRegionSets(benchmark::State& state) {
    const Fixture& fixture = GridPicture();
    // Parsed before the loop, so the JSON cost stays out of the comparison with the plain decode.
    const engine::Result<ArtRawData> description = ArtRawData::Parse(fixture.picture.resultJson);
    for (auto _ : state) {
        engine::Result<engine::Image> image = engine::DecodeImage(fixture.regionPng);
        // A new engine per iteration makes its set-up and release part of the measured cost.
        CardFillEngine engine;
        engine.Init(image->width, image->height);
        if (!engine.DecodeRegionMap(*image) || !engine.CheckUidsAgainst(*description))
            state.SkipWithError("decode");
        engine.PrebuildRegionDict(description->GetUids());
        engine.BuildRegionDictByProgress();
        benchmark::DoNotOptimize(engine.regionDict.Count());
    }
    state.counters["regions"] = static_cast<double>(fixture.picture.regions.size());
}
BENCHMARK(BM_DecodeRegionPngAndBuildRegionSets)->Unit(benchmark::kMillisecond);

// Each iteration fills the next region, as play does: its pixels are not in cache beforehand.
void BM_FillRegionOf50000Pixels(benchmark::State& state) {
    const Fixture& fixture = LargeRegionPicture();
    CardMaskFill canvas;
    if (!canvas.Load(*ArtRawData::Parse(fixture.picture.resultJson), fixture.picture.regionMap,
                     FillProgress{})) {
        state.SkipWithError("load");
        return;
    }
    if (!Device()) state.SkipWithError("no headless device");
    // Done once before timing, so that the first upload after loading isn't charged to the first
    // fill.
    canvas.whiteTex->PrepareForDraw();
    const std::set<int> uids = canvas.artData->GetUids();
    int next = 0;
    std::size_t filledPixels = 0;
    for (auto _ : state) {
        if (next == kRegionColumns * kRegionRows) {
            state.PauseTiming();
            // Every region filled: open them all again.
            canvas.fillEng.PrebuildRegionDict(uids);
            canvas.fillEng.BuildRegionDictByProgress();
            next = 0;
            state.ResumeTiming();
        }
        // Picks a point in the middle of the next rectangle, going along a row first. For next =
        // 13 the column is 5 and the row 1, giving x = 1380 and y = 301, within the shape that
        // starts at (1255, 201).
        const int x = (next % kRegionColumns) * 251 + 125;
        const int y = (next / kRegionColumns) * 201 + 100;
        ++next;
        // The bounds start inverted, the minimum beyond any pixel of a 2048 picture and the
        // maximum at 0, and are fresh for each fill.
        QuilletSpace::Point minPoint(4096, 4096), maxPoint(0, 0);
        int count = 0;
        canvas.DoFillAlgorithm(x, y, minPoint, maxPoint, count);
        canvas.whiteTex->PrepareForDraw();
        // Overwritten, not summed: the counter shows the size of the last fill, which is 250 * 200
        // = 50,000 when the point hits its region.
        filledPixels = static_cast<std::size_t>(count);
    }
    state.counters["pixels"] = static_cast<double>(filledPixels);
}
BENCHMARK(BM_FillRegionOf50000Pixels)->Unit(benchmark::kMicrosecond);

// The same fill with its memory in cache: one region of 50,000 pixels in a picture of its size,
// opened again between fills.
void BM_FillRegionOf50000PixelsWarm(benchmark::State& state) {
    picturegen::PictureSpec spec;
    spec.width = 251;
    spec.height = 201;
    spec.outlines = false;
    spec.shapes = {{picturegen::ShapeKind::Rect, 0, 0, 250, 200, 1}};
    const picturegen::Picture picture = *picturegen::Generate(spec);
    CardMaskFill canvas;
    if (!canvas.Load(*ArtRawData::Parse(picture.resultJson), picture.regionMap, FillProgress{})) {
        state.SkipWithError("load");
        return;
    }
    if (!Device()) state.SkipWithError("no headless device");
    canvas.whiteTex->PrepareForDraw();
    const std::set<int> uids = canvas.artData->GetUids();
    std::size_t fillAllocations = 0;
    for (auto _ : state) {
        // Read before the fill and again ahead of the pause, so the allocations made by reopening
        // the region are left out of the count.
        const std::size_t allocationsBefore = bench::AllocationCount();
        QuilletSpace::Point minPoint(4096, 4096), maxPoint(0, 0);
        int count = 0;
        canvas.DoFillAlgorithm(10, 10, minPoint, maxPoint, count);
        canvas.whiteTex->PrepareForDraw();
        fillAllocations += bench::AllocationCount() - allocationsBefore;
        state.PauseTiming();
        canvas.fillEng.PrebuildRegionDict(uids);
        canvas.fillEng.BuildRegionDictByProgress();
        state.ResumeTiming();
    }
    // kAvgIterations divides the sum by the number of iterations, giving allocations per fill with
    // its upload.
    state.counters["allocs_per_fill"] =
        benchmark::Counter(static_cast<double>(fillAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FillRegionOf50000PixelsWarm)->Unit(benchmark::kMicrosecond);

void BM_MemsetRegionBytesPlus256Upload(benchmark::State& state) {
    if (!Device()) state.SkipWithError("no headless device");
    // Four bytes per pixel, 200,000 in all. This buffer is separate from the texture's own pixels,
    // so the memset doesn't alter what is uploaded.
    std::vector<std::uint8_t> buffer(50000 * 4);
    const auto texture = engine::Texture2D::Filled(kSide, kSide, engine::Color32::White());
    texture->PrepareForDraw();
    for (auto _ : state) {
        std::memset(buffer.data(), 0, buffer.size());
        // Nothing reads the buffer, so without this barrier the compiler could drop the memset.
        benchmark::ClobberMemory();
        texture->Apply({512, 512, 256, 256});
        texture->PrepareForDraw();
    }
}
BENCHMARK(BM_MemsetRegionBytesPlus256Upload)->Unit(benchmark::kMicrosecond);

void BM_PeakMemoryOfOneLoadedPicture(benchmark::State& state) {
    const Fixture& fixture = GridPicture();
    // The copies exist before the starting level is read, so neither the PNG nor the JSON text
    // counts towards the picture's memory.
    std::vector<std::uint8_t> png = fixture.regionPng;
    const std::string json = fixture.picture.resultJson;
    double peakMegabytes = 0.0;
    double residentMegabytes = 0.0;
    for (auto _ : state) {
        const std::size_t before = bench::LiveBytes();
        bench::ResetPeakBytes();
        {
            CardMaskFill canvas;
            {
                // The decoded map lives only in this inner block. It adds to the peak while Load
                // runs, but is gone before the resident size is read.
                engine::Result<engine::Image> regionMap = engine::DecodeImage(png);
                if (!canvas.Load(*ArtRawData::Parse(json), *regionMap, FillProgress{}))
                    state.SkipWithError("load");
            }
            residentMegabytes = static_cast<double>(bench::LiveBytes() - before) / (1024.0 * 1024.0);
            benchmark::DoNotOptimize(canvas.whiteTex->GetImage().pixels.data());
        }
        // Reading the peak after the canvas is destroyed is fine, since a high-water mark doesn't
        // fall when memory is freed. Each iteration replaces both figures, so the counters show
        // the last one.
        peakMegabytes = static_cast<double>(bench::PeakBytes() - before) / (1024.0 * 1024.0);
    }
    state.counters["peak_MB"] = peakMegabytes;
    state.counters["loaded_MB"] = residentMegabytes;
    state.counters["goal_MB"] = 80;
}
BENCHMARK(BM_PeakMemoryOfOneLoadedPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
