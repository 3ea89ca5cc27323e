// Headless costs of the painting screen, each beside the baseline it is judged against:
//   one painting-screen frame (three 2048 x 2048 layers and 1,000 sprites at 540 x 960, the final
//   blit included)  vs  a plain OpenGL ES 3 program drawing the same            (goal: within 1.5x)
//   a loaded 2048 x 2048 picture with its mask uploaded: process memory growth  (goal: under 90 MB)
// and what a dirty-rectangle upload saves.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/Measures.h"
#include "bench/support/RawGl.h"
#include "bench/support/SideBySide.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"

namespace engine {
namespace {

constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
constexpr int kPictureSide = 2048;
constexpr int kSprites = 1000;
constexpr float kOrthographicSize = 4.8f;
// 2048 px at 100 px a unit is 20.48 units; scaled to the 5.4-unit screen width.
constexpr float kLayerScale = 5.4f / 20.48f;

std::unique_ptr<GraphicsDevice> MakeDevice(int width, int height) {
    Log::SetEngineLogEnabled(false);
    auto device = GraphicsDevice::CreateHeadless(width, height);
    if (!device) {
        std::fprintf(stderr, "%s\n", device.GetError().Message().c_str());
        std::abort();
    }
    return std::move(device.Value());
}

Image PicturePixels(PixelFormat format, std::uint8_t seed) {
    Image image = Image::Create(kPictureSide, kPictureSide, format);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF);
    return image;
}

using bench::RawVertex;

// The three picture layers: final image, white mask, line art, as the painting screen loads them.
struct LayerSpec {
    PixelFormat format;
    Mipmaps mipmaps;
    std::uint8_t seed;
};
constexpr LayerSpec kLayers[] = {
    {PixelFormat::RGB24, Mipmaps::Yes, 1},
    {PixelFormat::RGBA32, Mipmaps::No, 2},
    {PixelFormat::RGBA32, Mipmaps::Yes, 3},
};

// The painting frame written against OpenGL ES 3 directly: the same render target (RGBA8 colour
// texture, depth-stencil renderbuffer), the same textures and samplers, the same sprite shader and
// blending, the layers one draw each and the sprites, which never move, from one static buffer.
class RawPaintingFrame {
public:
    RawPaintingFrame(const Image* layers[3], const Image& spritePixels,
                     const std::vector<Vector2>& positions) {
        glGenTextures(1, &m_screenColour);
        glBindTexture(GL_TEXTURE_2D, m_screenColour);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kScreenWidth, kScreenHeight);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenRenderbuffers(1, &m_screenDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_screenDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kScreenWidth, kScreenHeight);
        glGenFramebuffers(1, &m_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_screenColour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_screenDepth);

        for (int i = 0; i < 3; ++i) m_layers[i] = Upload(*layers[i], kLayers[i].mipmaps == Mipmaps::Yes);
        m_spriteTexture = Upload(spritePixels, false);
        BuildProgram();

        std::vector<RawVertex> vertices;
        std::vector<std::uint16_t> indices;
        const float half = 2.7f;
        for (int i = 0; i < 3; ++i) AddQuad(vertices, indices, 0, 0, half, half, 0, 0, 1, 1);
        for (const Vector2& p : positions) AddQuad(vertices, indices, p.x, p.y, 0.32f, 0.32f, 0, 0, 1, 1);
        m_mesh.Upload(vertices, indices);
        m_spriteIndexCount = static_cast<GLsizei>(positions.size() * 6);
    }
    ~RawPaintingFrame() {
        glDeleteProgram(m_program);
        m_mesh.Delete();
        glDeleteTextures(3, m_layers);
        glDeleteTextures(1, &m_spriteTexture);
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteTextures(1, &m_screenColour);
        glDeleteRenderbuffers(1, &m_screenDepth);
    }
    RawPaintingFrame(const RawPaintingFrame&) = delete;
    RawPaintingFrame& operator=(const RawPaintingFrame&) = delete;

    [[nodiscard]] unsigned Framebuffer() const { return m_fbo; }
    static constexpr int kDrawCalls = 4;

    void Draw() const {
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glViewport(0, 0, kScreenWidth, kScreenHeight);
        glScissor(0, 0, kScreenWidth, kScreenHeight);
        glEnable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0.19f, 0.30f, 0.47f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(m_program);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(m_mesh.vao);
        glActiveTexture(GL_TEXTURE0);
        for (int i = 0; i < 3; ++i) {
            glBindTexture(GL_TEXTURE_2D, m_layers[i]);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(i * 6 * 2));
        }
        glBindTexture(GL_TEXTURE_2D, m_spriteTexture);
        glDrawElements(GL_TRIANGLES, m_spriteIndexCount, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(3 * 6 * 2));
        glBindVertexArray(0);
        glDisable(GL_SCISSOR_TEST);
    }

private:
    static void AddQuad(std::vector<RawVertex>& vertices, std::vector<std::uint16_t>& indices, float x,
                        float y, float halfWidth, float halfHeight, float u0, float v0, float u1, float v1) {
        const auto base = static_cast<std::uint16_t>(vertices.size());
        const float left = x - halfWidth, right = x + halfWidth, bottom = y - halfHeight,
                    top = y + halfHeight;
        vertices.push_back({{left, bottom, 0}, {255, 255, 255, 255}, {u0, v0}});
        vertices.push_back({{left, top, 0}, {255, 255, 255, 255}, {u0, v1}});
        vertices.push_back({{right, top, 0}, {255, 255, 255, 255}, {u1, v1}});
        vertices.push_back({{right, bottom, 0}, {255, 255, 255, 255}, {u1, v0}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(base + i));
    }

    static GLuint Upload(const Image& image, bool mipmaps) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        const bool rgb = image.format == PixelFormat::RGB24;
        int levels = 1;
        for (int size = std::max(image.width, image.height); mipmaps && size > 1; size /= 2) ++levels;
        glTexStorage2D(GL_TEXTURE_2D, levels, rgb ? GL_RGB8 : GL_RGBA8, image.width, image.height);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, rgb ? GL_RGB : GL_RGBA,
                        GL_UNSIGNED_BYTE, image.pixels.data());
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return name;
    }

    void BuildProgram() {
        const char* vertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
out vec4 v_color;
out vec2 v_uv;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";
        const char* fragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_color;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(u_texture, v_uv) * v_color * u_color; }
)";
        m_program = bench::LinkProgram(vertex, fragment);
        // Orthographic: x in +-2.7, y in +-4.8.
        const float mvp[16] = {1 / 2.7f, 0, 0, 0, 0, 1 / kOrthographicSize, 0, 0, 0, 0, -0.02f,
                               0,        0, 0, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(m_program, "u_mvp"), 1, GL_FALSE, mvp);
        glUniform4f(glGetUniformLocation(m_program, "u_color"), 1, 1, 1, 1);
        glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
    }

    GLuint m_fbo = 0, m_screenColour = 0, m_screenDepth = 0;
    GLuint m_layers[3] = {};
    GLuint m_spriteTexture = 0;
    GLuint m_program = 0;
    bench::RawVertexArray m_mesh;
    GLsizei m_spriteIndexCount = 0;
};

struct PictureMemory {
    double beforeUpload = 0.0;
    double afterUpload = 0.0;
};

// Loads one picture's layers into a fresh device and measures the process growth. Runs in a child
// process (bench::MeasureInChild), so the first device's start-up is not counted against the
// picture either.
PictureMemory MeasurePictureLoad(bool drawnLayersReadable) {
    auto device = MakeDevice(kScreenWidth, kScreenHeight);
    {
        // The driver's own start-up (shader compiles, first framebuffer) is not the picture's.
        World world(ClockMode::Virtual);
        InstallRenderHooks(world, *device);
        world.CreateObject("Main Camera").AddComponent<Camera>();
        auto small = Texture2D::Filled(64, 64, {200, 120, 40, 255}, TextureFormat::RGB24);
        world.CreateObject("warm").AddComponent<SpriteRenderer>().SetSprite(
            Sprite::Create(small, {0, 0, 64, 64}, {0.5f, 0.5f}));
        world.Tick();
        device->Finish();
    }
    PictureMemory memory;
    malloc_trim(0);
    const double before = bench::ResidentMegabytes();
    World world(ClockMode::Virtual);
    InstallRenderHooks(world, *device);
    Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().SetOrthographicSize(kOrthographicSize);
    for (int i = 0; i < 3; ++i) {
        // The white mask (layer 1) is read and written by the fill: it stays readable.
        const bool readable = drawnLayersReadable || i == 1;
        auto texture = Texture2D::FromImage(PicturePixels(kLayers[i].format, kLayers[i].seed),
                                            kLayers[i].mipmaps, readable ? Readable::Yes : Readable::No);
        Object& object = world.CreateObject("layer");
        object.GetTransform().SetLocalScale({kLayerScale, kLayerScale, 1});
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(Sprite::Create(texture, {0, 0, kPictureSide, kPictureSide}, {0.5f, 0.5f}));
        renderer.SetSortingOrder(i);
    }
    memory.beforeUpload = bench::ResidentMegabytes() - before;
    world.Tick();
    device->Finish();
    malloc_trim(0);
    memory.afterUpload = bench::ResidentMegabytes() - before;
    return memory;
}

// The painting screen's textures of one 2048 x 2048 picture, uploaded and drawn once: the final
// image and line art (drawn, never read) and the white mask (read and written by the fill). The
// argument 1 keeps every CPU copy, as before textures could be made without one.
void BM_MemoryOfOneLoadedPicture(benchmark::State& state) {
    const bool everyLayerReadable = state.range(0) != 0;
    PictureMemory memory;
    for (auto _ : state)
        memory = bench::MeasureInChild<PictureMemory>([&] { return MeasurePictureLoad(everyLayerReadable); });
    if (memory.afterUpload <= 0.0) state.SkipWithError("the measuring child failed");
    state.counters["growth_MB"] = memory.afterUpload;
    state.counters["before_upload_MB"] = memory.beforeUpload;
    state.counters["goal_MB"] = 90;
    state.SetLabel(everyLayerReadable ? "every layer keeps its CPU copy" : "drawn layers without CPU copies");
}
BENCHMARK(BM_MemoryOfOneLoadedPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// One engine frame and one raw frame per iteration, alternating, so both run in the same cache
// and machine state. The reported time is the engine's; the raw frame's and the ratio are counters.
void BM_PaintingFrame540x960(benchmark::State& state) {
    auto device = MakeDevice(kScreenWidth, kScreenHeight);
    {
        Image layerPixels[3];
        for (int i = 0; i < 3; ++i) layerPixels[i] = PicturePixels(kLayers[i].format, kLayers[i].seed);
        const Image spritePixels = Texture2D::Filled(64, 64, {200, 120, 40, 255})->GetImage();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-2.7f, 2.7f), y(-4.8f, 4.8f);
        std::vector<Vector2> positions;
        for (int i = 0; i < kSprites; ++i) {
            const float px = x(random);
            positions.push_back({px, y(random)});
        }

        World world(ClockMode::Virtual);
        std::size_t renderAllocations = 0;
        std::size_t allocationsAtRender = 0;
        // Hooks of one phase run in the order added: these two bracket the engine's render pass.
        world.Hooks().Add(FramePhase::Render, [&] { allocationsAtRender = bench::AllocationCount(); });
        InstallRenderHooks(world, *device);
        world.Hooks().Add(FramePhase::Render,
                          [&] { renderAllocations += bench::AllocationCount() - allocationsAtRender; });
        Object& cameraObject = world.CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().SetOrthographicSize(kOrthographicSize);
        for (int i = 0; i < 3; ++i) {
            auto texture = Texture2D::FromImage(layerPixels[i], kLayers[i].mipmaps,
                                                i == 1 ? Readable::Yes : Readable::No);
            Object& object = world.CreateObject("layer");
            object.GetTransform().SetLocalScale({kLayerScale, kLayerScale, 1});
            auto& renderer = object.AddComponent<SpriteRenderer>();
            renderer.SetSprite(Sprite::Create(texture, {0, 0, kPictureSide, kPictureSide}, {0.5f, 0.5f}));
            renderer.SetSortingOrder(i);
        }
        auto sprite = Sprite::Create(Texture2D::FromImage(spritePixels), {0, 0, 64, 64}, {0.5f, 0.5f});
        for (const Vector2& p : positions) {
            Object& object = world.CreateObject("label");
            object.GetTransform().SetPosition({p.x, p.y, 0});
            auto& renderer = object.AddComponent<SpriteRenderer>();
            renderer.SetSprite(sprite);
            renderer.SetSortingOrder(3);
        }
        const Image* rawLayers[3] = {&layerPixels[0], &layerPixels[1], &layerPixels[2]};
        RawPaintingFrame raw(rawLayers, spritePixels, positions);
        bench::PresentTarget present(kScreenWidth, kScreenHeight);

        // First uploads and buffer growth happen here, outside the timing.
        for (int warm = 0; warm < 3; ++warm) {
            world.Tick();
            present.BlitFrom(device->ScreenFramebuffer());
            raw.Draw();
            present.BlitFrom(raw.Framebuffer());
        }
        device->Finish();
        renderAllocations = 0;

        bench::SideBySide timing;
        int engineDrawCalls = 0;
        for (auto _ : state) {
            timing.StartEngine();
            world.Tick();
            present.BlitFrom(device->ScreenFramebuffer());
            device->Finish();
            timing.StartBaseline();
            engineDrawCalls = CurrentFrameStats().drawCalls;
            raw.Draw();
            present.BlitFrom(raw.Framebuffer());
            device->Finish();
            timing.EndIteration(state);
        }
        const double n = static_cast<double>(state.iterations());
        timing.Report(state, 1.5);
        state.counters["drawCalls"] = engineDrawCalls;
        state.counters["raw_drawCalls"] = RawPaintingFrame::kDrawCalls;
        state.counters["allocs_per_frame"] = static_cast<double>(renderAllocations) / n;
    }
}
BENCHMARK(BM_PaintingFrame540x960)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// One Apply and the upload before the next draw: whole 2048 x 2048 RGBA texture, or a 256 x 256
// dirty rectangle of it.
void BM_TextureUpload(benchmark::State& state) {
    const bool dirtyOnly = state.range(0) != 0;
    auto device = MakeDevice(64, 64);
    {
        auto texture = Texture2D::FromImage(PicturePixels(PixelFormat::RGBA32, 5));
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
