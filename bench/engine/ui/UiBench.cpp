// Layout and draw cost of a page with a 60-cell picture grid (each cell a picture, a frame and a
// label), per frame; and the sample page's draw (layout excluded) beside a plain OpenGL ES 3
// program drawing the same quads in one batch (goal: within 1.5x).

#include "bench/support/Allocations.h"
#include "bench/support/RawGl.h"
#include "bench/support/SideBySide.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

namespace engine {
namespace {

// Measures a generated 60-cell page on the CPU and through the headless renderer, then compares a
// template page's draw with hand-written GL. Page and SamplePage each own a world with its device
// and renderer, and finish their first layout in the constructor, so the loops start from a
// settled page. RawQuads takes the draw list collected from the sample page and replays it as one
// mesh. The last benchmark alternates the two drawing paths and closes each with a Finish, so GPU
// work is charged to the path that issued it.
struct Page {
    explicit Page(bool withDevice) {
        UiScreen::SetSize(1080, 1920);
        if (withDevice) {
            // A failed creation leaves device and ui null; the page is still built, and the
            // benchmark that draws checks device first.
            auto created = GraphicsDevice::CreateHeadless(1080, 1920);
            if (created) device = std::move(created.Value());
        }
        world = std::make_unique<World>();
        if (device) ui = std::make_unique<UiRenderer>(*world);
        Object& root = world->CreateObject("UIRoot");
        canvas = &root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>().SetReferenceResolution({1080, 1920});
        Object& view = CreateUiObject(*world, "ScrollView", &root);
        auto& viewRect = *view.GetComponent<RectTransform>();
        viewRect.SetAnchorMin({0, 0});
        viewRect.SetAnchorMax({1, 1});
        // The anchors span the whole parent, so the delta is added to its size: 1920 - 200 leaves
        // a view 1720 high.
        viewRect.SetSizeDelta({0, -200});
        view.AddComponent<UiImage>().SetColor({0.9f, 0.9f, 0.9f, 1});
        auto& scroll = view.AddComponent<ScrollRect>();
        Object& viewport = CreateUiObject(*world, "Viewport", &view);
        viewport.GetComponent<RectTransform>()->SetAnchorMin({0, 0});
        viewport.GetComponent<RectTransform>()->SetAnchorMax({1, 1});
        viewport.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        viewport.AddComponent<RectMask2D>();
        Object& content = CreateUiObject(*world, "Content", &viewport);
        auto& contentRect = *content.GetComponent<RectTransform>();
        // Anchors and pivot on the top edge make the content grow downwards when the fitter
        // changes its height.
        contentRect.SetAnchorMin({0, 1});
        contentRect.SetAnchorMax({1, 1});
        contentRect.SetPivot({0.5f, 1});
        grid = &content.AddComponent<GridLayoutGroup>();
        grid->SetCellSize({320, 400});
        grid->SetSpacing({20, 20});
        grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        // Three columns need 3 * 320 + 2 * 20 = 1000 of the 1080 units across; 60 cells make 20
        // rows, 20 * 400 + 19 * 20 = 8380 high, far more than the viewport shows.
        grid->SetConstraintCount(3);
        grid->SetChildAlignment(TextAnchor::UpperCenter);
        content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll.SetContent(&contentRect);
        scroll.SetViewport(viewport.GetComponent<RectTransform>());
        scroll.SetHorizontal(false);

        std::shared_ptr<Texture2D> picture;
        // One texture serves all 60 cells; without a device the pictures stay untextured.
        if (device) picture = Texture2D::Filled(256, 256, Color32{200, 120, 80, 255});
        for (int i = 0; i < 60; ++i) {
            Object& cell = CreateUiObject(*world, "Cell", &content);
            auto& frame = cell.AddComponent<UiImage>();
            frame.SetColor({1, 1, 1, 1});
            Object& image = CreateUiObject(*world, "Picture", &cell);
            auto& pictureRect = *image.GetComponent<RectTransform>();
            pictureRect.SetAnchorMin({0, 0});
            pictureRect.SetAnchorMax({1, 1});
            // In a 320 x 400 cell this leaves a 300 x 320 picture, and the offset of 30 raises it
            // clear of the 60-unit label strip at the bottom.
            pictureRect.SetSizeDelta({-20, -80});
            pictureRect.SetAnchoredPosition({0, 30});
            auto& raw = image.AddComponent<RawImage>();
            if (picture) raw.SetTexture(MakeUiTexture(picture));
            Object& label = CreateUiObject(*world, "Label", &cell);
            auto& labelRect = *label.GetComponent<RectTransform>();
            labelRect.SetAnchorMin({0, 0});
            labelRect.SetAnchorMax({1, 0});
            labelRect.SetPivot({0.5f, 0});
            labelRect.SetSizeDelta({0, 60});
            auto& text = label.AddComponent<Text>();
            text.SetText("Picture " + std::to_string(i + 1));
            text.SetFontSize(36);
            text.SetAlignment(TextAnchor::MiddleCenter);
            text.SetRaycastTarget(false);
        }
        // Runs the first layout here, so that building the page stays out of the timed loops.
        world->Tick();
    }
    ~Page() {
        // The renderer refers to the world, and the world's pictures hold a texture made with the
        // device, so they go in that order.
        ui.reset();
        world.reset();
        device.reset();
    }

    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<World> world;
    std::unique_ptr<UiRenderer> ui;
    // Both point at components the world owns and are valid only as long as it lives.
    Canvas* canvas = nullptr;
    GridLayoutGroup* grid = nullptr;
};

// A relayout of the whole page (the grid's spacing changes every frame), meshes rebuilt as their
// rects change.
void BM_LayoutPage60(benchmark::State& state) {
    Page page(false);
    float spacing = 20;
    for (auto _ : state) {
        // Flips between 20 and 21, starting with 21 because the page was built with 20, so each
        // pass sets a value that differs from the current one and there is a layout to do.
        spacing = spacing == 20 ? 21 : 20;
        page.grid->SetSpacing({spacing, spacing});
        page.canvas->RunLayout();
    }
}
BENCHMARK(BM_LayoutPage60)->Unit(benchmark::kMillisecond);

// A frame with nothing dirty: the layout pass only checks the groups.
void BM_IdleFramePage60(benchmark::State& state) {
    Page page(false);
    for (auto _ : state) page.world->Tick();
}
BENCHMARK(BM_IdleFramePage60)->Unit(benchmark::kMillisecond);

// Collecting the draw list: world-space vertices, clip rects and alphas for every widget.
void BM_CollectDrawPage60(benchmark::State& state) {
    Page page(false);
    for (auto _ : state) benchmark::DoNotOptimize(CollectUiDraw(*page.world));
}
BENCHMARK(BM_CollectDrawPage60)->Unit(benchmark::kMillisecond);

// Layout and draw on the headless device, waited for by reading one pixel row back.
void BM_LayoutAndDrawPage60(benchmark::State& state) {
    Page page(true);
    if (!page.device) {
        state.SkipWithError("no headless device");
        return;
    }
    float spacing = 20;
    for (auto _ : state) {
        spacing = spacing == 20 ? 21 : 20;
        page.grid->SetSpacing({spacing, spacing});
        page.canvas->RunLayout();
        page.ui->Render();
        // The read-back makes the CPU wait for the GPU, so the reported time holds the drawing and
        // the copy, not just the submission of commands.
        benchmark::DoNotOptimize(page.device->ReadScreen());
    }
}
BENCHMARK(BM_LayoutAndDrawPage60)->Unit(benchmark::kMillisecond);

using bench::RawVertex;

// The sample page of the UI tests at 540 x 960, built from its template and laid out.
struct SamplePage {
    SamplePage() {
        Log::SetEngineLogEnabled(false);
        auto created = GraphicsDevice::CreateHeadless(540, 960);
        // Leaves device and page null, which the benchmark tests before it uses anything else.
        if (!created) return;
        device = std::move(created.Value());
        world = std::make_unique<World>();
        tweens = std::make_unique<TweenManager>(*world);
        UiScreen::SetSize(540, 960);
        RegisterUiTypes();
        // The types and the sprite loader have to be in place before the template is instantiated
        // below.
        services.Create<UiSpriteLoader>(UiSpriteLoader{LoadUiSprite});
        InstallRenderHooks(*world, *device);
        Object& cameraObject = world->CreateObject("UICamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::Black());
        ui = std::make_unique<UiRenderer>(*world);
        Object& root = world->CreateObject("UIRoot");
        root.SetLayer(5);
        root.AddComponent<Canvas>();
        auto& scaler = root.AddComponent<CanvasScaler>();
        // The screen is exactly half the reference on both axes (540 / 1080 = 960 / 1920), so the
        // page keeps its proportions at scale 0.5.
        scaler.SetReferenceResolution({1080, 1920});
        scaler.SetMatchWidthOrHeight(0);
        page = Templates::Instantiate(*world, "UI/Prefabs/UISample", &root);
        for (int i = 0; i < 3; ++i) world->Tick();
    }
    ~SamplePage() {
        ui.reset();
        tweens.reset();
        world.reset();
        device.reset();
    }

    // Declared first and so destroyed last, after the world whose images use it.
    EngineServices services;  // the sprite loader the page's images find
    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<World> world;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<UiRenderer> ui;
    Object* page = nullptr;
};

// The page's quads written against OpenGL ES 3 directly: the same vertices, the UI shader's
// sampling, tint and clip test, into the same screen target, from one static buffer in one draw
// call with one texture. That is the least a page of these quads can cost.
class RawQuads {
public:
    // Needs a current GL context, so the device must exist before this object and outlive it.
    explicit RawQuads(const std::vector<UiDrawItem>& items) {
        std::vector<RawVertex> vertices;
        std::vector<std::uint32_t> indices;
        for (const UiDrawItem& item : items) {
            // Indices in an item count from its own first vertex; in the merged buffer they are
            // shifted by the vertices already there. If the first item has 4 vertices, index 0 of
            // the second becomes 4.
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (const UIVertex& v : item.vertices)
                vertices.push_back({{v.position.x, v.position.y, v.position.z},
                                    {v.color.r, v.color.g, v.color.b, v.color.a},
                                    {v.uv0.x, v.uv0.y}});
            for (int index : item.indices) indices.push_back(base + static_cast<std::uint32_t>(index));
        }
        m_indexCount = static_cast<GLsizei>(indices.size());
        m_mesh.Upload(vertices, indices);

        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 256, 256);
        // Opaque white leaves the vertex colour unchanged when multiplied, while each fragment
        // still pays for a texture fetch.
        const std::vector<std::uint8_t> white(256 * 256 * 4, 255);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        const char* vertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_world;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_color = a_color;
    v_uv = a_uv;
    v_world = a_position.xy;
}
)";
        const char* fragment = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
uniform vec4 u_clip;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_world;
out vec4 fragColor;
void main() {
    vec4 colour = texture(u_texture, v_uv) * v_color;
    vec2 inside = step(u_clip.xy, v_world) * step(v_world, u_clip.zw);
    colour.a *= inside.x * inside.y;
    if (colour.a <= 0.0) discard;
    fragColor = colour;
}
)";
        m_program = bench::LinkProgram(vertex, fragment);
        // The overlay view: screen pixels, origin bottom-left.
        const float mvp[16] = {2.0f / 540, 0, 0, 0, 0, 2.0f / 960, 0, 0, 0, 0, -0.001f, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(m_program, "u_mvp"), 1, GL_FALSE, mvp);
        // The bounds lie far outside the page, so both step tests give 1 and nothing is cut, yet
        // the shader still does the clip arithmetic. Uniform values stay with the program, so Draw
        // does not set them again.
        glUniform4f(glGetUniformLocation(m_program, "u_clip"), -1e6f, -1e6f, 1e6f, 1e6f);
        glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
    }
    ~RawQuads() {
        glDeleteProgram(m_program);
        m_mesh.Delete();
        glDeleteTextures(1, &m_texture);
    }
    // A copy would delete the same GL objects a second time.
    RawQuads(const RawQuads&) = delete;
    RawQuads& operator=(const RawQuads&) = delete;

    // Sets the state it depends on at each call, because the UI renderer draws in between on the
    // same context. It does not clear the target, so the quads blend over what is already there.
    void Draw(unsigned fbo) const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, 540, 960);
        glScissor(0, 0, 540, 960);
        glEnable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(m_program);
        glEnable(GL_BLEND);
        // Alpha has its own source factor of one so that coverage adds up: 0.5 over 0.5 gives 0.5
        // + 0.5 * 0.5 = 0.75, where the colour factor would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBindVertexArray(m_mesh.vao);
        // With the vertex array's index buffer bound, the null pointer means offset 0 in that
        // buffer.
        glDrawElements(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glDisable(GL_SCISSOR_TEST);
    }

private:
    GLuint m_program = 0, m_texture = 0;
    bench::RawVertexArray m_mesh;
    GLsizei m_indexCount = 0;
};

// The sample page's draw with its layout done: the UI renderer's pass alone, then the raw quads,
// alternating in one loop so both see the same machine state. The reported time is the engine's.
void BM_DrawSamplePage(benchmark::State& state) {
    SamplePage page;
    if (!page.device || !page.page) {
        state.SkipWithError("no headless device or no sample page template");
        return;
    }
    // Collected once, before timing: the raw side replays this snapshot, while the engine's Render
    // runs in full each time.
    const std::vector<UiDrawItem> items = CollectUiDraw(*page.world);
    RawQuads raw(items);
    // Runs both paths untimed so that first-use costs stay out of the samples; the Finish after
    // the loop keeps leftover GPU work out of the first one.
    for (int warm = 0; warm < 3; ++warm) {
        page.ui->Render();
        raw.Draw(page.device->ScreenFramebuffer());
    }
    page.device->Finish();
    bench::SideBySide timing;
    std::size_t allocations = 0;
    for (auto _ : state) {
        timing.StartEngine();
        // The count brackets Render alone, leaving out allocations made by Finish, the raw draw or
        // the timing code.
        const std::size_t allocationsBefore = bench::AllocationCount();
        page.ui->Render();
        allocations += bench::AllocationCount() - allocationsBefore;
        // Without this wait, the engine's unfinished GPU work would run on into the baseline's
        // time.
        page.device->Finish();
        timing.StartBaseline();
        raw.Draw(page.device->ScreenFramebuffer());
        page.device->Finish();
        timing.EndIteration(state);
    }
    const double n = static_cast<double>(state.iterations());
    timing.Report(state, 1.5);
    state.counters["widgets"] = page.ui->LastItemCount();
    state.counters["drawCalls"] = page.ui->LastDrawCount();
    state.counters["raw_drawCalls"] = 1;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}
// Manual time is needed because the loop body also contains the raw draw, which ordinary timing
// would add to the engine's figure.
BENCHMARK(BM_DrawSamplePage)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
}  // namespace engine
