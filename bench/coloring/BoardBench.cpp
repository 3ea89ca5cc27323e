// The vector board of a 5,000-block picture (100 rows of 50 curved blobs in 50 colours, each with
// a black outline), parsed once through the game's parse, on a headless 540 x 960 screen.
//
// Ratios compare medians of the rounds (the machine may be shared).
// BM_BoardBuild: the build as the game runs it, 500 blocks a frame, each frame drawn: its longest
//   frame against an idle painting frame of the built board (goal: within 3x); and the build's own
//   work (every slice, the outlines, the first upload of what it made) against building and
//   uploading the same meshes (blocks, outlines, decoration) in a plain loop, one buffer each
//   (goal: within 1.5x).
// BM_PaintingFrame: a frame of the open picture with 50 blocks animating and every open block's
//   label shown, against raw GL drawing the same triangles from one buffer (goal: within 1.5x).
// BM_ProgressSave: a fill saved into a record of 5,000 fills, against writing the same JSON text
//   to the store directly (goal: within 2x).
// BM_TapHitTest: the tap's hit test (the tap and nine rings of 36 rays through the world's collider
//   grid) near random ready blocks, one colour of 50 ready, against the same rays without the grid
//   (every block's bounds, then its triangles, at each point) (goal: at least 20x faster, ratio at
//   most 0.05).
// BM_Tap: a tap on the open picture as the page runs it (the hit test, the fill's start with its
//   scatter animation, the record of the picture's fills saved) against an idle painting frame of
//   the same board, each drawn (goal: within 2x).
// BM_OpenCachedPicture: a later opening of the picture to ready, as the page runs it (the loader
//   reading the geometry cache the first opening wrote, the blocks classified and grouped, the
//   empty fill record replayed, the board built and what its first frame draws uploaded), against
//   reading the same cache file, decoding it with protobuf and uploading each geometry's vertices
//   in a plain loop, one buffer each (goal: within 1.5x).
// BM_OpenPictureMemory: the process growth of the built and drawn board, GPU copies included, and
//   the picture's geometry beside it.

#include "coloring/DebugSvgInfo.h"
#include "coloring/board/MeshFactory.h"
#include "coloring/board/TouchArea.h"
#include "coloring/cache/SvgConvertUtil.h"
#include "coloring/data/ColoringProgressData.h"
#include "coloring/data/PaintInfo.h"

#include "core/PathConstant.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Component.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/io/Io.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/threads/WorkerPool.h"

#include "bench/support/Allocations.h"
#include "bench/support/Clocks.h"
#include "bench/support/Measures.h"
#include "bench/support/RawGl.h"
#include "bench/support/SideBySide.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 100;
constexpr int kColours = 50;
constexpr int kAnimating = 50;

std::string Document() {
    std::mt19937 random(49);
    std::uniform_real_distribution<float> wobble(0.75f, 1.0f);
    std::string svg = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" )"
                                  R"(viewBox="0 0 {0} {1}"><g id="art">)",
                                  kColumns * 20, kRows * 17);
    for (int i = 0; i < kColumns * kRows; ++i) {
        const float cx = static_cast<float>(i % kColumns) * 20 + 10,
                    cy = static_cast<float>(i / kColumns) * 17 + 8.5f;
        // Four cubic quarters around the centre, each radius a little different.
        float r[4];
        for (float& radius : r) radius = 8 * wobble(random);
        const float k = 0.55f;
        svg += fmt::format(
            R"(<path fill="#{:06x}" stroke="#000" stroke-width="0.8" d="M{} {} C{} {} {} {} {} {} C{} {} {} {} {} {} )"
            R"(C{} {} {} {} {} {} C{} {} {} {} {} {} Z"/>)",
            (0x102030 + (i % kColours) * 0x030507) & 0xffffff, cx + r[0], cy, cx + r[0], cy + k * r[1],
            cx + k * r[0], cy + r[1], cx, cy + r[1], cx - k * r[2], cy + r[1], cx - r[2], cy + k * r[1],
            cx - r[2], cy, cx - r[2], cy - k * r[3], cx - k * r[2], cy - r[3], cx, cy - r[3], cx + k * r[0],
            cy - r[3], cx + r[0], cy - k * r[3], cx + r[0], cy);
    }
    return svg + "</g></svg>";
}

class Host : public engine::Component {};

// The picture as the colouring loads it, once per process; data folders and services stay up for
// the benches' lifetime.
struct Game {
    Game() {
        engine::Log::SetEngineLogEnabled(false);
        engine::ResetProcessState();
        std::filesystem::remove_all(root);
        auto& settings = engine::Settings::Instance();
        settings.Set("folders.persistent", (root / "data").string());
        settings.Set("folders.appData", (root / "app").string());
        services.Provide(pool);
        // As the coloring module's start makes it.
        services.Provide(parseWorker);
        prefs = engine::PreferenceStore::Open(root / "data" / "bench-preferences.sqlite");
        Vantrel::Data::SvgInfo info{"49", "49", Document(), 0};
        engine::TaskHandle load = host.StartTask(material.load(info, nullptr));
        while (load.IsRunning()) world.Tick();
    }
    Vantrel::PaintInfo& Picture() { return material.getPaintInfo(); }

    std::filesystem::path root = std::filesystem::temp_directory_path() / "coloring-board-bench";
    engine::WorkerPool pool;
    Vantrel::Data::SvgParseWorker parseWorker;
    engine::EngineServices services;
    std::unique_ptr<engine::PreferenceStore> prefs;
    engine::World world{engine::ClockMode::Virtual};
    Host& host = world.CreateObject("Host").AddComponent<Host>();
    Vantrel::Data::MaterialData material;
};
Game& TheGame() {
    static Game game;
    return game;
}

bool g_deviceMade = false;
std::unique_ptr<engine::GraphicsDevice>& Device() {
    static std::unique_ptr<engine::GraphicsDevice> device = [] {
        g_deviceMade = true;
        auto made = engine::GraphicsDevice::CreateHeadless(540, 960);
        if (!made) {
            std::fprintf(stderr, "%s\n", made.GetError().Message().c_str());
            std::abort();
        }
        return std::move(made.Value());
    }();
    return device;
}

// A world with the main camera at the board's start zoom, drawing when asked.
struct Screen {
    explicit Screen(bool drawEachFrame) {
        if (drawEachFrame) engine::InstallRenderHooks(world, *Device());
        engine::Object& object = world.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0, 0, -10});
        camera = &object.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5);
        camera->SetBackgroundColor({0.93f, 0.93f, 0.93f, 1});
    }
    ~Screen() { world.DestroyAllObjects(); }

    // Starts the build; done() tells when it finished.
    void StartBuild(Vantrel::PaintInfo& picture) {
        control.init({}, nullptr);
        board = &world.CreateObject("ImageBoard").AddComponent<Vantrel::ImageBorad>();
        board->Init(&picture, &control, nullptr, [this] { built = true; });
    }
    void Build(Vantrel::PaintInfo& picture = TheGame().Picture()) {
        StartBuild(picture);
        while (!built) world.Tick();
    }
    // What the first frame would upload, without drawing it.
    void UploadDrawnMeshes() {
        const auto visit = [](engine::Object& object, const auto& self) -> void {
            auto* renderer = object.GetComponent<engine::MeshRenderer>();
            auto* filter = object.GetComponent<engine::MeshFilter>();
            if (object.ActiveInHierarchy() && renderer && renderer->Enabled() && filter && filter->GetMesh())
                filter->GetMesh()->PrepareForDraw();
            for (engine::Transform* child : object.GetTransform().Children()) self(child->GetObject(), self);
        };
        for (engine::Object* root : world.RootObjects()) visit(*root, visit);
    }
    // The labels made, and shown as after the first tap's zoom.
    void ShowLabels(float zoom) {
        while (!board->numberControl().IsCreated()) world.Tick();
        board->OnPinch(zoom);
    }

    engine::World world{engine::ClockMode::Virtual};
    engine::Camera* camera = nullptr;
    Vantrel::Control::BlocksStatusControl control;
    Vantrel::ImageBorad* board = nullptr;
    bool built = false;
};

// ---- the plain baselines ----------------------------------------------------------------------

// Each block's, outline's and decoration's vertices placed in the picture as the board places
// them, one buffer each.
std::vector<bench::RawVertexArray> UploadMeshesPlainly(const Vantrel::PaintInfo& picture) {
    std::vector<bench::RawVertexArray> buffers;
    std::vector<bench::RawVertex> vertices;
    std::vector<std::uint16_t> indices;
    const float height = picture._rect.height;
    const auto upload = [&](const Vantrel::Data::TessellatedGeometry& g) {
        vertices.clear();
        for (std::size_t i = 0; i < g.vertices.size(); ++i) {
            const auto p = g.worldTransform.Apply(g.vertices[i]);
            vertices.push_back(
                {{p.x, height - p.y, 0},
                 {static_cast<std::uint8_t>(g.color.r * 255), static_cast<std::uint8_t>(g.color.g * 255),
                  static_cast<std::uint8_t>(g.color.b * 255), 255},
                 {g.uvs[i].x, g.uvs[i].y}});
        }
        indices.assign(g.indices.begin(), g.indices.end());
        buffers.emplace_back().Upload(vertices, indices);
    };
    for (const auto& group : picture._blocksGroup)
        for (const auto& block : group) upload(block.block.geomery);
    for (const auto& g : picture._lines) upload(g);
    for (const auto& g : picture._withoutBlocks) upload(g);
    return buffers;
}

// The cache file decoded and every geometry of it placed as the board places it, one buffer each.
std::vector<bench::RawVertexArray> DecodeAndUploadPlainly(const engine::io::Bytes& cache) {
    SvgConvert::SvgConvert record;
    if (!record.ParseFromArray(cache.data(), static_cast<int>(cache.size()))) return {};
    const float height = record.sceneviewport_size() == 4 ? record.sceneviewport(3) : 0;
    std::vector<bench::RawVertexArray> buffers;
    std::vector<bench::RawVertex> vertices;
    std::vector<std::uint16_t> indices;
    for (const SvgConvert::Geometry& geometry : record.data())
        for (const SvgConvert::Geo& geo : geometry.geolist()) {
            const auto& m = geo.worldtransform();
            if (m.size() != 6 || geo.color_size() != 3) continue;
            const std::array<std::uint8_t, 4> colour{static_cast<std::uint8_t>(geo.color(0)),
                                                     static_cast<std::uint8_t>(geo.color(1)),
                                                     static_cast<std::uint8_t>(geo.color(2)), 255};
            vertices.clear();
            for (int i = 0; i + 1 < geo.vertices_size(); i += 2) {
                const float x = geo.vertices(i), y = geo.vertices(i + 1);
                const float u = i + 1 < geo.uvs_size() ? geo.uvs(i) : 0,
                            v = i + 1 < geo.uvs_size() ? geo.uvs(i + 1) : 0;
                vertices.push_back({{m[0] * x + m[2] * y + m[4], height - (m[1] * x + m[3] * y + m[5]), 0},
                                    {colour[0], colour[1], colour[2], colour[3]},
                                    {u, v}});
            }
            indices.assign(geo.indices().begin(), geo.indices().end());
            buffers.emplace_back().Upload(vertices, indices);
        }
    return buffers;
}

// Every triangle the engine drew in its last frame, moved into world space, in one buffer drawn with
// one call through a vertex-colour shader with the depth test, into a target like the screen's.
class RawBoardFrame {
public:
    explicit RawBoardFrame(engine::World& world, const engine::Camera& camera) {
        std::vector<bench::RawVertex> vertices;
        std::vector<std::uint32_t> indices;
        const auto visit = [&](engine::Object& object, const auto& self) -> void {
            if (!object.ActiveInHierarchy()) return;
            auto* renderer = object.GetComponent<engine::MeshRenderer>();
            auto* filter = object.GetComponent<engine::MeshFilter>();
            if (renderer && renderer->Enabled() && filter && filter->GetMesh()) {
                const engine::Mesh& mesh = *filter->GetMesh();
                const engine::Matrix4x4& toWorld = object.GetTransform().LocalToWorldMatrix();
                const auto base = static_cast<std::uint32_t>(vertices.size());
                for (int i = 0; i < mesh.VertexCount(); ++i) {
                    const engine::Vector3 p =
                        toWorld.MultiplyPoint(mesh.Vertices()[static_cast<std::size_t>(i)]);
                    const engine::Color32 c = static_cast<std::size_t>(i) < mesh.Colors32().size()
                                                  ? mesh.Colors32()[static_cast<std::size_t>(i)]
                                                  : engine::Color32::White();
                    vertices.push_back({{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {0, 0}});
                }
                for (const std::uint32_t index : mesh.Triangles()) indices.push_back(base + index);
            }
            for (engine::Transform* child : object.GetTransform().Children()) self(child->GetObject(), self);
        };
        for (engine::Object* root : world.RootObjects()) visit(*root, visit);
        m_indexCount = static_cast<GLsizei>(indices.size());
        m_triangles = indices.size() / 3;

        glGenTextures(1, &m_colour);
        glBindTexture(GL_TEXTURE_2D, m_colour);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 540, 960);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 540, 960);
        glGenFramebuffers(1, &m_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        m_mesh.Upload(vertices, indices);
        m_program = bench::LinkProgram(R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_mvp;
out vec4 v_color;
void main() { gl_Position = u_mvp * vec4(a_position, 1.0); v_color = a_color; }
)",
                                       R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color; }
)");
        const engine::Matrix4x4 mvp = camera.CurrentView().ViewProjection();
        glUniformMatrix4fv(glGetUniformLocation(m_program, "u_mvp"), 1, GL_FALSE, mvp.m);
    }
    ~RawBoardFrame() {
        glDeleteProgram(m_program);
        m_mesh.Delete();
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteTextures(1, &m_colour);
        glDeleteRenderbuffers(1, &m_depth);
    }
    RawBoardFrame(const RawBoardFrame&) = delete;
    RawBoardFrame& operator=(const RawBoardFrame&) = delete;

    void Draw() const {
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glViewport(0, 0, 540, 960);
        glClearColor(0.93f, 0.93f, 0.93f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m_program);
        glBindVertexArray(m_mesh.vao);
        glDrawElements(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glDisable(GL_DEPTH_TEST);
    }
    [[nodiscard]] unsigned Framebuffer() const { return m_fbo; }
    [[nodiscard]] std::size_t Triangles() const { return m_triangles; }

private:
    GLuint m_fbo = 0, m_colour = 0, m_depth = 0, m_program = 0;
    bench::RawVertexArray m_mesh;
    GLsizei m_indexCount = 0;
    std::size_t m_triangles = 0;
};

// ---- the benches --------------------------------------------------------------------------------

struct BoardMemory {
    double builtMegabytes = 0;  // built, nothing drawn yet
    double growthMegabytes = 0;
    double heapMegabytes = 0;
    double batchMegabytes = 0;
};

std::size_t GeometryBytes(const Vantrel::Data::TessellatedGeometry& g) {
    return g.vertices.size() * sizeof(g.vertices[0]) + g.uvs.size() * sizeof(g.uvs[0]) +
           g.indices.size() * sizeof(g.indices[0]) + sizeof(g);
}

void BM_OpenPictureMemory(benchmark::State& state) {
    Vantrel::PaintInfo& picture = TheGame().Picture();
    // The board is measured in a child, with the only device it makes: the picture itself is
    // already in memory there, so its geometry is counted beside.
    if (g_deviceMade) {
        state.SkipWithError("runs before the benches that open the device");
        return;
    }
    BoardMemory memory;
    for (auto _ : state)
        memory = bench::MeasureInChild<BoardMemory>([&picture] {
            // The driver's and the text system's start-up (shader compiles, the glyph atlas) are
            // not the picture's: a one-block board first.
            Vantrel::PaintInfo warm;
            warm._rect = picture._rect;
            warm._blocksGroup = {{picture._blocksGroup[0][0]}};
            warm._blocksGroup[0][0].blockID = 0;
            warm._blocksCount = 1;
            warm._lines = {picture._lines[0]};
            {
                Screen screen(true);
                screen.Build(warm);
                screen.ShowLabels(0.01f);
                screen.world.Tick();
            }
            Device()->Finish();
            malloc_trim(0);
            const double before = bench::ResidentMegabytes();
            const std::size_t heapBefore = bench::LiveBytes();
            BoardMemory measured;
            {
                Screen screen(false);
                screen.Build();
                screen.ShowLabels(4.5f);
                screen.world.Tick();
                malloc_trim(0);
                measured.builtMegabytes = bench::ResidentMegabytes() - before;
                engine::Camera::RenderAll(screen.world);
                Device()->Finish();
                malloc_trim(0);
                measured.growthMegabytes = bench::ResidentMegabytes() - before;
                measured.heapMegabytes =
                    static_cast<double>(bench::LiveBytes() - heapBefore) / (1024.0 * 1024.0);
                measured.batchMegabytes =
                    static_cast<double>(screen.board->meshFactory().Batches()->BatchBytes()) /
                    (1024.0 * 1024.0);
            }
            return measured;
        });
    std::size_t geometry = 0;
    for (const auto& g : picture._lines) geometry += GeometryBytes(g);
    for (const auto& g : picture._withoutBlocks) geometry += GeometryBytes(g);
    for (const auto& group : picture._blocksGroup)
        for (const auto& block : group) geometry += GeometryBytes(block.block.geomery) + sizeof(block);
    if (memory.growthMegabytes <= 0) state.SkipWithError("the measuring child failed");
    state.counters["board_growth_MB"] = memory.growthMegabytes;
    state.counters["built_undrawn_MB"] = memory.builtMegabytes;
    state.counters["heap_growth_MB"] = memory.heapMegabytes;
    state.counters["batch_meshes_MB"] = memory.batchMegabytes;
    state.counters["picture_geometry_MB"] = static_cast<double>(geometry) / (1024.0 * 1024.0);
    state.counters["total_MB"] = memory.growthMegabytes + static_cast<double>(geometry) / (1024.0 * 1024.0);
    state.counters["blocks"] = picture._blocksCount;
}
BENCHMARK(BM_OpenPictureMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenCachedPicture(benchmark::State& state) {
    Game& game = TheGame();
    Device();
    // The first opening (the Game's) wrote the cache once it had published.
    const std::string cachePath = PathConstant::GetSvgConvertPath("49");
    while (!engine::io::IsFile(cachePath)) game.world.Tick();
    const std::string document = Document();
    std::vector<double> opens, loads, plains;
    std::size_t blocks = 0;
    for (auto _ : state) {
        {
            // The previous opening's picture and board are gone before the next (its page was left).
            Device()->Finish();
            const double start = bench::WallSeconds();
            auto material = std::make_unique<Vantrel::Data::MaterialData>();
            engine::TaskHandle load =
                game.host.StartTask(material->load(Vantrel::Data::SvgInfo{"49", "49", document, 0}, nullptr));
            while (load.IsRunning()) game.world.Tick();
            loads.push_back(bench::WallSeconds() - start);
            Vantrel::Data::ColoringProgressData progress;
            progress.init("49", &material->getPaintInfo());
            Screen screen(false);
            screen.Build(material->getPaintInfo());
            screen.UploadDrawnMeshes();
            Device()->Finish();
            opens.push_back(bench::WallSeconds() - start);
            blocks = static_cast<std::size_t>(material->getPaintInfo()._blocksCount);
            if (!material->getPaintInfo().IsLoaded()) state.SkipWithError("the cached picture did not load");
        }
        const double plain = bench::WallSeconds();
        std::vector<bench::RawVertexArray> buffers;
        if (engine::Result<engine::io::Bytes> bytes = engine::io::ReadBytes(cachePath))
            buffers = DecodeAndUploadPlainly(*bytes);
        Device()->Finish();
        plains.push_back(bench::WallSeconds() - plain);
        if (buffers.empty()) state.SkipWithError("the cache file did not decode");
        for (auto& buffer : buffers) buffer.Delete();
        state.SetIterationTime(opens.back());
    }
    const double open = bench::Median(opens), plain = bench::Median(plains);
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["open_ms"] = open * 1e3;
    // The part of the opening before the board's build: the cache read, decoded and classified.
    state.counters["load_ms"] = bench::Median(loads) * 1e3;
    state.counters["plain_ms"] = plain * 1e3;
    state.counters["ratio"] = open / plain;
    state.counters["goal_ratio"] = 1.5;
}
BENCHMARK(BM_OpenCachedPicture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_BoardBuild(benchmark::State& state) {
    Game& game = TheGame();
    Device();
    std::vector<double> worstSlices, idleFrames, builds, plains;
    int slices = 0;
    for (auto _ : state) {
        // As the game runs it: every frame drawn.
        {
            Screen screen(true);
            double worst = 0;
            double start = bench::WallSeconds();
            screen.StartBuild(game.Picture());
            slices = 0;
            while (!screen.built) {
                screen.world.Tick();
                worst = std::max(worst, bench::WallSeconds() - start);
                start = bench::WallSeconds();
                ++slices;
            }
            worstSlices.push_back(worst);
            std::vector<double> idle;
            for (int i = 0; i < 5; ++i) {
                const double frame = bench::WallSeconds();
                screen.world.Tick();
                idle.push_back(bench::WallSeconds() - frame);
            }
            idleFrames.push_back(bench::Median(idle));
        }
        // The build's own work: its slices and the first upload of what it made.
        {
            Screen screen(false);
            Device()->Finish();
            const double start = bench::WallSeconds();
            screen.Build();
            screen.UploadDrawnMeshes();
            Device()->Finish();
            builds.push_back(bench::WallSeconds() - start);
        }
        // The same meshes built and uploaded in a plain loop.
        const double plain = bench::WallSeconds();
        std::vector<bench::RawVertexArray> buffers = UploadMeshesPlainly(game.Picture());
        Device()->Finish();
        plains.push_back(bench::WallSeconds() - plain);
        for (auto& buffer : buffers) buffer.Delete();
        state.SetIterationTime(builds.back());
    }
    const double worst = bench::Median(worstSlices), idle = bench::Median(idleFrames);
    const double build = bench::Median(builds), plain = bench::Median(plains);
    state.counters["blocks"] = game.Picture()._blocksCount;
    state.counters["frames"] = slices;
    state.counters["worst_slice_ms"] = worst * 1e3;
    state.counters["idle_frame_ms"] = idle * 1e3;
    state.counters["slice_ratio"] = worst / idle;
    state.counters["slice_goal_ratio"] = 3.0;
    state.counters["build_ms"] = build * 1e3;
    state.counters["fillmesh_ms"] = static_cast<double>(DebugSvgInfo::debug_submakeTime_1_sub_fillmesh);
    state.counters["block_other_ms"] = static_cast<double>(DebugSvgInfo::debug_submakeTime_1_sub_other);
    state.counters["outlines_ms"] = static_cast<double>(DebugSvgInfo::debug_submakeTime_2);
    state.counters["plain_ms"] = plain * 1e3;
    state.counters["ratio"] = build / plain;
    state.counters["goal_ratio"] = 1.5;
}
BENCHMARK(BM_BoardBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PaintingFrame(benchmark::State& state) {
    TheGame();
    Device();
    Screen screen(true);
    screen.Build();
    // Colour 0 selected; 50 of its blocks tapped and held mid-animation (the clock stands still).
    screen.control.selectBlockReadyFill(0);
    engine::Physics2D::SyncTransforms(screen.world);
    int animating = 0;
    for (const auto& handle : screen.board->meshFactory().blockObjStatus()) {
        Vantrel::Control::BlockStatus& block = *handle.Get();
        if (animating == kAnimating || block.status() != Vantrel::Control::BlockStatus::Status::readyfill)
            continue;
        block.SetTouchPoint(
            block.GetTransform()->TransformPoint({block.MeshRect().x, block.MeshRect().y, 0}));
        block.ShowFillScatterAnim();
        block.onClick(false);
        ++animating;
    }
    screen.ShowLabels(0.01f);  // every open block's label
    screen.world.SetTimeScale(0);
    for (int warm = 0; warm < 3; ++warm) screen.world.Tick();
    RawBoardFrame raw(screen.world, *screen.camera);
    bench::PresentTarget present(540, 960);
    for (int warm = 0; warm < 3; ++warm) {
        raw.Draw();
        present.BlitFrom(raw.Framebuffer());
    }
    Device()->Finish();

    bench::SideBySide timing;
    int drawCalls = 0;
    for (auto _ : state) {
        timing.StartEngine();
        screen.world.Tick();
        present.BlitFrom(Device()->ScreenFramebuffer());
        Device()->Finish();
        drawCalls = engine::CurrentFrameStats().drawCalls;
        timing.StartBaseline();
        raw.Draw();
        present.BlitFrom(raw.Framebuffer());
        Device()->Finish();
        timing.EndIteration(state);
    }
    timing.ReportMedians(state, 1.5);
    state.counters["drawCalls"] = drawCalls;
    state.counters["raw_drawCalls"] = 1;
    state.counters["triangles"] = static_cast<double>(raw.Triangles());
    state.counters["animating"] = animating;
    state.counters["labels"] = screen.board->numberControl().ShownCount();
}
BENCHMARK(BM_PaintingFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_ProgressSave(benchmark::State& state) {
    Game& game = TheGame();
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // A picture of 6,000 blocks of one colour whose record holds 5,000 fills.
    Vantrel::PaintInfo picture;
    picture._blocksGroup.resize(1);
    for (int block = 0; block < 6000; ++block) picture._blocksGroup[0].push_back({0, block, {}});
    picture._blocksCount = 6000;
    Vantrel::Data::Perf::VantrelPerf::FilledInfo record;
    for (int block = 0; block < 5000; ++block) record._fillBlockIds.push_back({0, block});
    prefs.SetVectorFillRecord("50", Vantrel::Data::Perf::VantrelPerf::Encode(record));
    Vantrel::Data::ColoringProgressData progress;
    progress.init("50", &picture);
    progress.addChange([](int) {}, [](int, int) {}, [] {});
    engine::PreferenceStore& store = *game.prefs;

    bench::SideBySide timing;
    int next = 5000;
    for (auto _ : state) {
        timing.StartEngine();
        progress.filledBlock(0, next++);
        // The text the save wrote, for the baseline to write (read on the engine's clock).
        const std::string text = prefs.VectorFillRecord("50");
        timing.StartBaseline();
        store.SetString("50", text);
        (void)store.Save();
        timing.EndIteration(state);
    }
    timing.ReportMedians(state, 2.0);
    state.counters["record_kb"] = static_cast<double>(prefs.VectorFillRecord("50").size()) / 1024;
}
BENCHMARK(BM_ProgressSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void BM_TapHitTest(benchmark::State& state) {
    TheGame();
    Device();
    Screen screen(true);
    screen.Build();
    screen.control.selectBlockReadyFill(7);
    engine::Physics2D::SyncTransforms(screen.world);
    // The baseline: the same rays without the grid, every block's bounds and then its triangles
    // tested at each point (as a collider list without an index would), the nearest ready hit.
    struct WorldBlock {
        Vantrel::Control::BlockStatus* block;
        std::vector<engine::Vector3> triangles;
        float z;
        float minX, minY, maxX, maxY;
    };
    std::vector<WorldBlock> blocks;
    for (const auto& handle : screen.board->meshFactory().blockObjStatus()) {
        Vantrel::Control::BlockStatus* block = handle.Get();
        engine::Transform& transform = block->GetObject()->GetTransform();
        WorldBlock taken{block, {}, transform.TransformPoint({0, 0, 0}).z, 1e30f, 1e30f, -1e30f, -1e30f};
        const auto& vertices = block->Mesh()->Vertices();
        for (const std::uint32_t index : block->Mesh()->Triangles()) {
            const engine::Vector3 p = transform.TransformPoint(vertices[index]);
            taken.triangles.push_back(p);
            taken.minX = std::min(taken.minX, p.x), taken.maxX = std::max(taken.maxX, p.x);
            taken.minY = std::min(taken.minY, p.y), taken.maxY = std::max(taken.maxY, p.y);
        }
        blocks.push_back(std::move(taken));
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    const auto inside = [](engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) {
        const auto side = [&](engine::Vector3 u, engine::Vector3 v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    };
    std::vector<const WorldBlock*> hit;
    const auto bruteForce = [&](engine::Vector2 screenPoint) -> Vantrel::Control::BlockStatus* {
        for (const engine::Vector2 point : Vantrel::Control::TouchPoints(screenPoint, 1)) {
            const engine::Vector3 at = screen.camera->ScreenToWorldPoint({point.x, point.y, 0});
            hit.clear();
            for (const WorldBlock& candidate : blocks) {
                if (at.x < candidate.minX || at.x > candidate.maxX || at.y < candidate.minY ||
                    at.y > candidate.maxY)
                    continue;
                const auto& t = candidate.triangles;
                for (std::size_t i = 0; i + 2 < t.size(); i += 3)
                    if (inside(at, t[i], t[i + 1], t[i + 2])) {
                        hit.push_back(&candidate);
                        break;
                    }
            }
            for (const WorldBlock* candidate : hit)
                if (candidate->block->status() == Vantrel::Control::BlockStatus::Status::readyfill)
                    return candidate->block;
        }
        return nullptr;
    };
    // Taps near the ready blocks, as a player aims: within 30 pixels of one's corner point.
    std::vector<engine::Vector2> aims;
    for (const WorldBlock& candidate : blocks)
        if (candidate.block->status() == Vantrel::Control::BlockStatus::Status::readyfill) {
            const engine::Vector3 at = screen.camera->WorldToScreenPoint(candidate.triangles.front());
            aims.push_back({at.x, at.y});
        }
    std::mt19937 random(20);
    std::uniform_real_distribution<float> jitter(-30, 30);
    bench::SideBySide timing;
    int found = 0, agreed = 0;
    for (auto _ : state) {
        const engine::Vector2 aim = aims[random() % aims.size()];
        const engine::Vector2 tap{aim.x + jitter(random), aim.y + jitter(random)};
        timing.StartEngine();
        Vantrel::Control::BlockStatus* grid =
            Vantrel::Control::FindTappedBlock(screen.world, *screen.camera, tap, 1);
        benchmark::DoNotOptimize(grid);
        timing.StartBaseline();
        Vantrel::Control::BlockStatus* every = bruteForce(tap);
        benchmark::DoNotOptimize(every);
        timing.EndIteration(state);
        found += grid ? 1 : 0;
        agreed += grid == every ? 1 : 0;
    }
    timing.ReportMedians(state, 0.05);
    state.counters["blocks"] = static_cast<double>(blocks.size());
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["agreed_share"] = static_cast<double>(agreed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TapHitTest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void BM_Tap(benchmark::State& state) {
    TheGame();
    Device();
    Screen screen(true);
    screen.Build();
    screen.control.selectBlockReadyFill(3);
    screen.ShowLabels(0.01f);
    // The picture's record, saved after each fill as the colouring saves it.
    Vantrel::Data::ColoringProgressData progress;
    progress.init("49", &TheGame().Picture());
    progress.addChange([](int) {}, [](int, int) {}, [] {});
    std::vector<engine::Vector2> aims;
    for (const auto& handle : screen.board->meshFactory().blockObjStatus())
        if (handle->status() == Vantrel::Control::BlockStatus::Status::readyfill) {
            const engine::Rect rect = handle->MeshRect();
            const engine::Vector3 at =
                screen.camera->WorldToScreenPoint(handle->GetTransform()->TransformPoint(
                    {rect.x + rect.width / 2, rect.y + rect.height / 2, 0}));
            aims.push_back({at.x, at.y});
        }
    for (int warm = 0; warm < 3; ++warm) screen.world.Tick();
    Device()->Finish();
    bench::SideBySide timing;
    std::size_t next = 0;
    int filled = 0;
    for (auto _ : state) {
        timing.StartEngine();
        engine::Physics2D::SyncTransforms(screen.world);
        const engine::Vector2 tap = aims[next++ % aims.size()];
        if (Vantrel::Control::BlockStatus* block =
                Vantrel::Control::FindTappedBlock(screen.world, *screen.camera, tap, 1)) {
            block->SetTouchPoint(screen.camera->ScreenToWorldPoint({tap.x, tap.y, 10}));
            block->ShowFillScatterAnim();
            block->onClick(false);
            progress.filledBlock(block->groupID(), block->blockID());
            ++filled;
        }
        screen.world.Tick();
        Device()->Finish();
        timing.StartBaseline();
        screen.world.Tick();
        Device()->Finish();
        timing.EndIteration(state);
    }
    // The tap's own work is the difference: the tap's frame draws what the idle one draws too.
    timing.ReportMedians(state, 2.0);
    state.counters["filled"] = filled;
}
BENCHMARK(BM_Tap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

}  // namespace
