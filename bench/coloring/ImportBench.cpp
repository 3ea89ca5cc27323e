// The vector picture parse of a 5,000-shape document (100 groups of 50 filled paths of cubic
// curves and arcs, about 1 MB), as the game runs it: on the parse's own worker thread, the frame
// loop polling once per frame.
//
// Ratios compare medians of the rounds (the machine may be shared).
// BM_ImportOnTheWorker: import and tessellate, against (a) the XML parse alone plus (b) GLU
//   tessellating the same flattened contours in a plain loop, in the same iteration (goal: within
//   1.5x of a + b); the longest frame while the worker runs against the longest of as many idle
//   frames, in the main thread's CPU time (goal: within 2x; wall times beside it); the whole parse of a first
//   opening (record, classification, cache file) beside it.
// BM_CacheDecodeAndClassify: a later opening, from the cache file, against the first opening's
//   import (goal: within 0.1x) and against a bare protobuf parse of the same bytes (goal: within 2x).

#include "coloring/cache/SvgConvertUtil.h"
#include "coloring/parse/SvgParser.h"

#include "core/PathConstant.h"

#include "engine/core/Component.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/io/Io.h"
#include "engine/threads/WorkerPool.h"

#include "bench/support/Clocks.h"
#include "bench/support/Measures.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <random>

namespace {

std::string Document() {
    std::mt19937 random(48);
    std::uniform_real_distribution<float> unit(0, 1);
    const auto at = [&](float base, float span) { return fmt::format("{:.1f}", base + unit(random) * span); };
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000" viewBox="0 0 2000 2000">)";
    svg += "\n";
    for (int group = 0; group < 100; ++group) {
        const int gx = (group % 10) * 200, gy = (group / 10) * 200;
        svg += fmt::format(R"svg(<g id="g{}" transform="translate({} {})">)svg", group, gx, gy);
        svg += "\n";
        for (int path = 0; path < 50; ++path) {
            const float x = static_cast<float>((path % 7) * 25), y = static_cast<float>((path / 7) * 25);
            const auto px = [&] { return at(x, 40); };
            const auto py = [&] { return at(y, 40); };
            svg += fmt::format(
                R"(  <path id="p{}_{}" fill="#{:06x}" d="M{} {} C{} {} {} {} {} {} C{} {} {} {} {} {} )"
                R"(C{} {} {} {} {} {} A{} {} {} 0 1 {} {} C{} {} {} {} {} {} C{} {} {} {} {} {} Z"/>)",
                group, path, static_cast<unsigned>(random() & 0xffffff), px(), py(), px(), py(), px(), py(),
                px(), py(), px(), py(), px(), py(), px(), py(), px(), py(), px(), py(), px(), py(), at(5, 12),
                at(5, 12), at(0, 90), px(), py(), px(), py(), px(), py(), px(), py(), px(), py(), px(), py(),
                px(), py());
            svg += "\n";
        }
        svg += "</g>\n";
    }
    svg += "</svg>\n";
    return svg;
}

const std::string& TheDocument() {
    static const std::string document = Document();
    return document;
}

class Host : public engine::Component {};

// The game's services for a parse: data folders, the worker pool, a frame loop.
struct Game {
    Game() {
        engine::ResetProcessState();
        std::filesystem::remove_all(root);
        engine::Settings::Instance().Set("folders.persistent", (root / "data").string());
        engine::Settings::Instance().Set("folders.appData", (root / "app").string());
        services.Provide(pool);
        // As the coloring module's start makes it.
        services.Provide(parseWorker);
    }
    ~Game() {
        services.Clear();
        std::filesystem::remove_all(root);
        engine::ResetProcessState();
    }

    // Runs the parse, ticking frames as fast as they come; returns the longest frame in seconds.
    double Parse(const std::string& id, std::shared_ptr<Vantrel::Data::AbsSvgParser>& parser) {
        Vantrel::Data::SvgInfo info;
        info._id = id;
        info._svgAsset = TheDocument();
        parser = Vantrel::Data::SvgParserFactory::Parser(info);
        engine::TaskHandle task = host.StartTask(parser->Parse(info));
        double longest = 0;
        while (task.IsRunning()) longest = std::max(longest, Frame());
        return longest;
    }
    // The frame's own work on the main thread, in CPU seconds: on a shared machine the wall time
    // of a frame also holds whatever time the thread was not scheduled.
    double Frame() {
        const double start = bench::ThreadCpuSeconds();
        const double wall = bench::WallSeconds();
        world.Tick();
        lastFrameWall = bench::WallSeconds() - wall;
        return bench::ThreadCpuSeconds() - start;
    }
    double lastFrameWall = 0;

    std::filesystem::path root = std::filesystem::temp_directory_path() / "coloring-bench";
    engine::WorkerPool pool;
    Vantrel::Data::SvgParseWorker parseWorker;
    engine::EngineServices services;
    engine::World world{engine::ClockMode::Virtual};
    Host& host = world.CreateObject("Host").AddComponent<Host>();
};

// ---- the plain baselines -----------------------------------------------------------------

struct PlainTess {
    std::vector<std::array<double, 3>> coords;
    std::deque<std::array<double, 3>> extra;
    std::vector<std::uint32_t> triangles;
};
extern "C" {
void PlainBegin(GLenum, void*) {}
void PlainEdge(GLboolean, void*) {}
void PlainVertex(void* vertex, void* data) {
    static_cast<PlainTess*>(data)->triangles.push_back(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(vertex)));
}
void PlainCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    auto* tess = static_cast<PlainTess*>(data);
    tess->extra.push_back({coords[0], coords[1], 0});
    *out = reinterpret_cast<void*>(static_cast<std::uintptr_t>(tess->coords.size() + tess->extra.size()));
}
}

std::size_t PlainGlu(GLUtesselator* tess,
                     const std::vector<std::vector<std::vector<engine::svg::Point>>>& shapes) {
    std::size_t triangles = 0;
    for (const auto& shape : shapes) {
        PlainTess run;
        std::size_t total = 0;
        for (const auto& polygon : shape) total += polygon.size();
        run.coords.reserve(total);
        gluTessBeginPolygon(tess, &run);
        for (const auto& polygon : shape) {
            gluTessBeginContour(tess);
            for (const auto& p : polygon) {
                run.coords.push_back({p.x, p.y, 0});
                gluTessVertex(tess, run.coords.back().data(),
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(run.coords.size())));
            }
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
        triangles += run.triangles.size() / 3;
    }
    return triangles;
}

// Every shape's flattened contours, exactly as the tessellator flattens them.
std::vector<std::vector<std::vector<engine::svg::Point>>> Flattened(
    const engine::svg::TessellationOptions& options) {
    auto info = engine::svg::Import(TheDocument());
    std::vector<std::vector<std::vector<engine::svg::Point>>> shapes;
    std::function<void(const engine::svg::SceneNode&, const engine::svg::Transform2D&)> visit =
        [&](const engine::svg::SceneNode& node, const engine::svg::Transform2D& parent) {
            const engine::svg::Transform2D world = parent * node.transform;
            for (const auto& shape : node.shapes)
                shapes.push_back(engine::svg::FlattenOutline(shape, world, options));
            for (const auto& child : node.children) visit(*child, world);
        };
    if (info) visit(*info->root, {});
    return shapes;
}

engine::svg::TessellationOptions Options() {
    engine::svg::TessellationOptions options;
    options.maxTanAngleDeviation = 2000 / 20.0f;
    return options;
}

void BM_ImportOnTheWorker(benchmark::State& state) {
    Game game;
    const auto shapes = Flattened(Options());
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<void (*)()>(&PlainBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<void (*)()>(&PlainEdge));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void (*)()>(&PlainVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void (*)()>(&PlainCombine));
    gluTessNormal(tess, 0, 0, 1);
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);

    std::vector<double> engineSeconds, xmlSeconds, gluSeconds, parseSeconds;
    double busyFrame = 0, idleFrame = 0, busyWall = 0, idleWall = 0;
    std::size_t engineTriangles = 0, plainTriangles = 0;
    for (auto _ : state) {
        // The engine: import and tessellate as one job on the pool, the frame loop polling.
        const double start = bench::WallSeconds();
        auto job = game.pool.Run([] {
            std::size_t triangles = 0;
            auto info = engine::svg::Import(TheDocument());
            if (info)
                for (const auto& child : info->root->children)
                    for (const auto& geometry : engine::svg::Tessellate(*child, Options()))
                        triangles += geometry.indices.size() / 3;
            return triangles;
        });
        int frames = 0;
        while (!job.IsReady()) {
            busyFrame = std::max(busyFrame, game.Frame());
            busyWall = std::max(busyWall, game.lastFrameWall);
            ++frames;
        }
        const double engineNow = bench::WallSeconds() - start;
        engineSeconds.push_back(engineNow);
        auto taken = job.Take();
        engineTriangles = taken ? *taken : 0;
        for (int i = 0; i < std::max(frames, 1); ++i) {
            idleFrame = std::max(idleFrame, game.Frame());
            idleWall = std::max(idleWall, game.lastFrameWall);
        }

        // (a) The XML parse alone.
        const double xml = bench::WallSeconds();
        {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(TheDocument().data(), TheDocument().size()));
        }
        xmlSeconds.push_back(bench::WallSeconds() - xml);
        // (b) GLU over the same flattened contours.
        const double glu = bench::WallSeconds();
        plainTriangles = PlainGlu(tess, shapes);
        gluSeconds.push_back(bench::WallSeconds() - glu);

        // The whole first opening: import, record, classification (and the cache file after).
        const std::string cache = PathConstant::GetSvgConvertPath("48");
        std::filesystem::remove(cache);
        std::shared_ptr<Vantrel::Data::AbsSvgParser> parser;
        const double parse = bench::WallSeconds();
        game.Parse("48", parser);
        parseSeconds.push_back(bench::WallSeconds() - parse);
        // The cache file is written after the parse ends; let it land before the next round.
        while (!engine::io::IsFile(cache)) game.Frame();
        if (parser->outcome != Vantrel::Data::AbsSvgParser::Outcome::Parsed)
            state.SkipWithError("parse failed");
        state.SetIterationTime(engineNow);
    }
    gluDeleteTess(tess);
    state.counters["document_kb"] = static_cast<double>(TheDocument().size()) / 1024;
    state.counters["triangles"] = static_cast<double>(engineTriangles);
    state.counters["plain_triangles"] = static_cast<double>(plainTriangles);
    const double engine = bench::Median(engineSeconds), xml = bench::Median(xmlSeconds),
                 glu = bench::Median(gluSeconds);
    state.counters["engine_ms"] = engine * 1e3;
    state.counters["xml_ms"] = xml * 1e3;
    state.counters["glu_ms"] = glu * 1e3;
    state.counters["ratio"] = engine / (xml + glu);
    state.counters["goal_ratio"] = 1.5;
    state.counters["first_opening_ms"] = bench::Median(parseSeconds) * 1e3;
    state.counters["busy_frame_cpu_us"] = busyFrame * 1e6;
    state.counters["idle_frame_cpu_us"] = idleFrame * 1e6;
    state.counters["busy_frame_wall_us"] = busyWall * 1e6;
    state.counters["idle_frame_wall_us"] = idleWall * 1e6;
    state.counters["frame_ratio"] = busyFrame / idleFrame;
    state.counters["frame_goal_ratio"] = 2.0;
}
BENCHMARK(BM_ImportOnTheWorker)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_CacheDecodeAndClassify(benchmark::State& state) {
    Game game;
    std::shared_ptr<Vantrel::Data::AbsSvgParser> parser;
    const double importStart = bench::WallSeconds();
    game.Parse("48", parser);
    const double importSeconds = bench::WallSeconds() - importStart;
    const std::string cache = PathConstant::GetSvgConvertPath("48");
    while (!engine::io::IsFile(cache)) game.Frame();
    const auto bytes = engine::io::ReadBytes(cache);
    if (!bytes) {
        state.SkipWithError("no cache file");
        return;
    }
    std::vector<double> cachedSeconds, protobufSeconds;
    for (auto _ : state) {
        // The previous picture is gone before the next opens (its page was left).
        parser.reset();
        const double start = bench::WallSeconds();
        game.Parse("48", parser);
        const double cached = bench::WallSeconds() - start;
        cachedSeconds.push_back(cached);
        if (!parser->fromCache) state.SkipWithError("the cache was not used");
        const double bare = bench::WallSeconds();
        {
            SvgConvert::SvgConvert record;
            benchmark::DoNotOptimize(record.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
        }
        protobufSeconds.push_back(bench::WallSeconds() - bare);
        state.SetIterationTime(cached);
    }
    const double cached = bench::Median(cachedSeconds), bare = bench::Median(protobufSeconds);
    state.counters["cache_kb"] = static_cast<double>(bytes->size()) / 1024;
    state.counters["blocks"] = static_cast<double>(parser->_blockGeoms.size());
    state.counters["cached_ms"] = cached * 1e3;
    state.counters["import_ms"] = importSeconds * 1e3;
    state.counters["protobuf_ms"] = bare * 1e3;
    state.counters["import_ratio"] = cached / importSeconds;
    state.counters["import_goal_ratio"] = 0.1;
    state.counters["ratio"] = cached / bare;
    state.counters["goal_ratio"] = 2.0;
}
BENCHMARK(BM_CacheDecodeAndClassify)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
