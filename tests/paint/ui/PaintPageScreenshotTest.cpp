// The painting page drawn headless over a built-in picture at a small and a large phone size: just
// opened with its palette strip, and with a colour completed while its cell's exit animation is
// half way. With GAME_PAINT_SCREENSHOTS set to a folder, the frames are written there (docs/ keeps
// them).

#include "core/ConstantUtils.h"
#include "core/TextTable.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/UiDraw.h"
#include "paint/canvas/CardNumberManager.h"
#include "tests/paint/ui/PaintPageFixture.h"

#include <cstdlib>
#include <map>

namespace paint_testing {
namespace {

// Serves only the two strings listed here; any other id yields an empty string, so a label asking
// for another row gets no text. The map is built on the first call and then shared.
class EnglishTexts final : public TextTable {
public:
    std::string GetStringById(int textId) override {
        static const std::map<int, std::string> texts = {
            {ConstantUtils::tipStr, "This colour is already complete"},
            {UIPaint::kBombTipText, "Tap the picture to clear a whole area at once"},
        };
        auto it = texts.find(textId);
        return it == texts.end() ? std::string() : it->second;
    }
};

// One parameter of the suite. The instantiation below fills it by position, so the member order
// matters.
struct ScreenSize {
    int width, height;
    double dpi;
};

// Adds a headless device, a UI renderer and English texts to the page fixture, and runs once per
// ScreenSize.
class PaintPageScreenshotTest : public PaintPageTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        const ScreenSize size = GetParam();
        auto created = engine::GraphicsDevice::CreateHeadless(size.width, size.height);
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(created.Value());
        PaintPageTest::SetUp();
        // The base SetUp has just set the screen to 540x960, so the parameter's size must follow
        // it; otherwise the 1080x1920 run would lay out at the small size.
        engine::UiScreen::SetSize(size.width, size.height);
        engine::Settings::Instance().Set("device.dpi", size.dpi);
        services.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        services.Provide<TextTable>(texts);
        // Needs both the device and the world, and the world exists only once the base SetUp has
        // run.
        hooks = engine::InstallRenderHooks(*world, *device);
        ui = std::make_unique<engine::UiRenderer>(*world);
    }
    // Undoes SetUp in reverse: the renderer was built on the world, which the base TearDown
    // destroys, and the device, created first, goes last.
    void TearDown() override {
        ui.reset();
        PaintPageTest::TearDown();
        engine::RenderTexture::SetActive(nullptr);
        device.reset();
    }
    // The main camera over the picture, as the painting camera fits it.
    void FitCamera(const CardMaskController& canvas) {
        engine::Object* camera = world->FindObject("Main Camera");
        const engine::Vector3 at = canvas.GetTransform()->Position();
        camera->GetTransform().SetPosition({at.x, at.y, -10.0f});
        camera->GetComponent<engine::Camera>()->SetOrthographicSize(ScreenUtils::GetGameCameraOrthoSize(
            static_cast<float>(canvas.texWidth), static_cast<float>(canvas.texHeight), 100.0f));
    }
    // Without the environment variable nothing is written and the test still makes its other
    // checks. The size in the name, as in paint-page-540x960.png, keeps the two runs from
    // overwriting each other.
    void Save(const std::string& name) {
        const char* folder = std::getenv("GAME_PAINT_SCREENSHOTS");
        if (!folder) return;
        const ScreenSize size = GetParam();
        EXPECT_TRUE(engine::SaveScreenshot(
            std::filesystem::path(folder) /
            (name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png")));
    }

    std::unique_ptr<engine::GraphicsDevice> device;
    engine::RenderHooks hooks;
    std::unique_ptr<engine::UiRenderer> ui;
    EnglishTexts texts;
};

TEST_P(PaintPageScreenshotTest, OpenedAndAColourCompleting) {
    // Entry 31 at "1" shows the store button, so it is set before the page opens.
    catalogue.globalConfig.push_back({"31", "1"});
    UIPaint& page = Open("gift");
    CardMaskController& canvas = *page.Cmc();
    FitCamera(canvas);
    canvas.NumberManager->UpdateNumberHideStatus(1.0f);
    Frames(3);
    Save("paint-page");
    PaletteController& strip = *page.Palette();
    ASSERT_GE(strip.cellList.size(), 4u);

    // The player fills every region of colour 2 with colour 2 selected: the second cell leaves.
    const ArtPalatte& colour = canvas.fill.artData->palatte[1];
    // Cell ids count from 0 and palette ids from 1: colour 2 is cell 1.
    strip.ChangeSelectedColorBlock(strip._data[1], colour.id - 1);
    // Does by hand what a painted region needs: change the pixels, record the step, hide the
    // number. The strip's progress is set separately below.
    for (int uid : colour.regions) {
        const ArtRegion* region = canvas.fill.artData->GetRegionInfo(uid);
        ASSERT_NE(region, nullptr);
        const IntPoint point = region->ConvertedCenterPoint(canvas.texHeight);
        // The bounds start inverted, minimum above maximum; neither they nor the count is read
        // afterwards.
        QuilletSpace::Point minPoint(4096, 4096), maxPoint(0, 0);
        int count = 0;
        canvas.fill.DoFillAlgorithm(point.x, point.y, minPoint, maxPoint, count);
        canvas.fill.opProgress.AddStep(uid, point.x, point.y);
        canvas.NumberManager->ShowNumberByID(uid, false);
    }
    // At 0.4 the other colours stay unfinished, so only the cell set to 1 starts its exit.
    for (const ArtPalatte& entry : canvas.fill.artData->palatte)
        if (entry.id != colour.id) strip.SetProgressOfPalatte(entry.id, 0.4f);
    strip.SetProgressOfPalatte(colour.id, 1.0f);
    // Virtual time, so the frame catches the same stage of the animation however slow the machine
    // is.
    Seconds(0.3);
    Save("paint-page-colour-done");
    ColorCellView* leaving = nullptr;
    // A handle in the list may be empty, hence the null check before IsLeaving.
    for (const auto& handle : strip.cellList)
        if (ColorCellView* cell = handle.Get(); cell && cell->IsLeaving()) leaving = cell;
    ASSERT_NE(leaving, nullptr);
    // The two bounds pin the shrinking to its middle: near 1 it would have barely begun, below
    // 0.55 it would be too far along.
    EXPECT_LT(leaving->GetTransform()->LocalScale().x, 0.95f);
    EXPECT_GT(leaving->GetTransform()->LocalScale().x, 0.55f);
}

INSTANTIATE_TEST_SUITE_P(Phones, PaintPageScreenshotTest,
                         ::testing::Values(ScreenSize{540, 960, 240.0}, ScreenSize{1080, 1920, 480.0}),
                         [](const auto& screen) {
                             // Names the runs 540x960 and 1080x1920. GoogleTest accepts only
                             // letters, digits and underscores here, and each name must be unique.
                             return std::to_string(screen.param.width) + "x" +
                                    std::to_string(screen.param.height);
                         });

}  // namespace
}  // namespace paint_testing
