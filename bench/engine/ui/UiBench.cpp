// Layout and draw cost of a page with a 60-cell picture grid (each cell a picture, a frame and a
// label), per frame.

#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace engine {
namespace {

struct Page {
    explicit Page(bool withDevice) {
        UiScreen::SetSize(1080, 1920);
        if (withDevice) {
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
        contentRect.SetAnchorMin({0, 1});
        contentRect.SetAnchorMax({1, 1});
        contentRect.SetPivot({0.5f, 1});
        grid = &content.AddComponent<GridLayoutGroup>();
        grid->SetCellSize({320, 400});
        grid->SetSpacing({20, 20});
        grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(3);
        grid->SetChildAlignment(TextAnchor::UpperCenter);
        content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll.SetContent(&contentRect);
        scroll.SetViewport(viewport.GetComponent<RectTransform>());
        scroll.SetHorizontal(false);

        std::shared_ptr<Texture2D> picture;
        if (device) picture = Texture2D::Filled(256, 256, Color32{200, 120, 80, 255});
        for (int i = 0; i < 60; ++i) {
            Object& cell = CreateUiObject(*world, "Cell", &content);
            auto& frame = cell.AddComponent<UiImage>();
            frame.SetColor({1, 1, 1, 1});
            Object& image = CreateUiObject(*world, "Picture", &cell);
            auto& pictureRect = *image.GetComponent<RectTransform>();
            pictureRect.SetAnchorMin({0, 0});
            pictureRect.SetAnchorMax({1, 1});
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
        world->Tick();
    }
    ~Page() {
        ui.reset();
        world.reset();
        device.reset();
    }

    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<World> world;
    std::unique_ptr<UiRenderer> ui;
    Canvas* canvas = nullptr;
    GridLayoutGroup* grid = nullptr;
};

// A relayout of the whole page (the grid's spacing changes every frame), meshes rebuilt as their
// rects change.
void BM_LayoutPage60(benchmark::State& state) {
    Page page(false);
    float spacing = 20;
    for (auto _ : state) {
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
        benchmark::DoNotOptimize(page.device->ReadScreen());
    }
}
BENCHMARK(BM_LayoutAndDrawPage60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
