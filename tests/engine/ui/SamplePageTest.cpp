// The sample page, built from its template and drawn headless. GAME_DOCS_SCREENSHOT=<file.png>
// writes the frame there (docs/ui-sample-page.png is made this way).

#include "UiTestSupport.h"

#include "tests/engine/gfx/GfxTestSupport.h"

#include "engine/core/EngineServices.h"
#include "engine/gfx/Gfx.h"
#include "engine/resources/Template.h"
#include "engine/ui/UiDraw.h"

#include <cstdlib>
#include <filesystem>

namespace engine::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class SamplePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto created = GraphicsDevice::CreateHeadless(kWidth, kHeight);
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(created.Value());
        world = std::make_unique<World>();
        tweens = std::make_unique<TweenManager>(*world);
        input.Attach(*world);
        UiScreen::SetSize(kWidth, kHeight);
        RegisterUiTypes();
        services.Create<UiSpriteLoader>(UiSpriteLoader{LoadUiSprite});
        InstallRenderHooks(*world, *device);
        Object& cameraObject = world->CreateObject("UICamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::Black());
        ui = std::make_unique<UiRenderer>(*world);

        root = &world->CreateObject("UIRoot");
        root->SetLayer(5);
        root->AddComponent<Canvas>();
        auto& scaler = root->AddComponent<CanvasScaler>();
        scaler.SetReferenceResolution({1080, 1920});
        scaler.SetMatchWidthOrHeight(0);
        root->AddComponent<GraphicRaycaster>();
        world->CreateObject("EventSystem", root).AddComponent<EventSystem>();
    }
    void TearDown() override {
        services.Clear();
        ui.reset();
        input.Detach();
        tweens.reset();
        world.reset();
        RenderTexture::SetActive(nullptr);
        device.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick();
    }
    void Tap(Vector2 at) {
        input.QueueTouchDown(0, at);
        Frames(1);
        input.QueueTouchUp(0);
        Frames(1);
    }
    // Screen centre of an object's rect.
    static Vector2 CentreOf(Object& object) {
        Vector3 corners[4];
        object.GetComponent<RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<World> world;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<UiRenderer> ui;
    Input input;
    EngineServices services;
    Object* root = nullptr;
};

TEST_F(SamplePageTest, BuildsFromItsTemplateLaysOutAndRenders) {
    Object* page = Templates::Instantiate(*world, "UI/Prefabs/UISample", root);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Name(), "UISample(Clone)");
    Frames(2);

    // The sliced button keeps its 16-pixel corners at half scale.
    auto* button = page->FindChild("PlayButton")->GetComponent<UiImage>();
    ASSERT_NE(button->GetSprite(), nullptr);
    EXPECT_EQ(button->GetType(), UiImage::Type::Sliced);
    EXPECT_EQ(button->Mesh().CurrentVertCount(), 9 * 4);

    // Thirty rows stacked by the vertical group; the content fits them.
    Object* content = page->FindChild("ScrollView/Viewport/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->ChildCount(), 30u);
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->GetRect().height, 8 + 30 * 90 + 29 * 8 + 8);

    // Three columns of 130 with gaps of 20, centred in a 470-wide grid.
    Object* grid = page->FindChild("Grid");
    const Vector3 first = grid->GetChild(0)->GetTransform().LocalPosition();
    const Vector3 second = grid->GetChild(1)->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(second.x - first.x, 150.0f);
    EXPECT_FLOAT_EQ(first.x, -235 + (470 - 430) * 0.5f + 65);

    // The toggle group switches with a tap; the button takes a click.
    auto* toggle0 = page->FindChild("Toggles/Toggle 0")->GetComponent<Toggle>();
    auto* toggle2 = page->FindChild("Toggles/Toggle 2")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle0->IsOn());
    Tap(CentreOf(*toggle2->GetObject()));
    EXPECT_TRUE(toggle2->IsOn());
    EXPECT_FALSE(toggle0->IsOn());
    int clicks = 0;
    page->FindChild("PlayButton")->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    Tap(CentreOf(*button->GetObject()));
    EXPECT_EQ(clicks, 1);

    // Scroll the list a little so the clipping shows, then draw.
    auto* scroll = page->FindChild("ScrollView")->GetComponent<ScrollRect>();
    scroll->SetVerticalNormalizedPosition(0.9f);
    Frames(2);
    EXPECT_GT(ui->LastItemCount(), 60);
    EXPECT_LT(ui->LastDrawCount(), ui->LastItemCount());

    Image screen = device->ReadScreen();
    ASSERT_EQ(screen.width, kWidth);
    const auto pixel = [&screen](Vector2 at) {
        const std::size_t i =
            (static_cast<std::size_t>(at.y) * screen.width + static_cast<std::size_t>(at.x)) * 4;
        return Color32{screen.pixels[i], screen.pixels[i + 1], screen.pixels[i + 2], screen.pixels[i + 3]};
    };
    // The button is blue (rows are bottom-up, as the screen's y).
    const Color32 blue = pixel(CentreOf(*button->GetObject()) + Vector2{60, 0});
    EXPECT_LT(blue.r, 80);
    EXPECT_GT(blue.b, 200);
    // Above the viewport the scrolled rows are clipped: the scroll view's grey shows.
    const Vector2 viewTop = CentreOf(*page->FindChild("ScrollView")) + Vector2{0, 1100 * 0.25f - 3};
    EXPECT_EQ(pixel(viewTop), (Color32{0xBD, 0xBD, 0xBD, 0xFF}));
    // Exact: however the draws are grouped, the page looks the same.
    EXPECT_TRUE(gfxtest::MatchesGolden(screen, "ui-sample-page", 0));

    const char* docs = std::getenv("GAME_DOCS_SCREENSHOT");
    const std::filesystem::path out =
        docs ? std::filesystem::path(docs)
             : std::filesystem::temp_directory_path() / ("ui-sample-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(SaveScreenshot(out));
    EXPECT_TRUE(std::filesystem::exists(out));
    if (!docs) std::filesystem::remove(out);
}

// Two textures, four widgets each time. Apart, the alike ones share a draw across the other
// texture; stacked, each must wait for the one below it, so order and pixels stay as drawn one
// by one.
TEST_F(SamplePageTest, AlikeWidgetsShareDrawsOnlyWhereNothingBetweenThemOverlaps) {
    const auto red = MakeUiTexture(Texture2D::Filled(4, 4, {255, 0, 0, 255}));
    const auto blue = MakeUiTexture(Texture2D::Filled(4, 4, {0, 0, 255, 255}));
    const struct {
        float step;  // canvas units between the widgets' centres; they are 200 wide
        int drawCalls;
    } cases[] = {{300, 2}, {60, 4}};
    for (const auto& c : cases) {
        Object& group = CreateUiObject(*world, "Group", root);
        for (int i = 0; i < 4; ++i) {
            Object& widget = CreateUiObject(*world, "Widget", &group);
            auto& rect = *widget.GetComponent<RectTransform>();
            rect.SetSizeDelta({200, 200});
            rect.SetAnchoredPosition({(static_cast<float>(i) - 1.5f) * c.step, 0});
            widget.AddComponent<RawImage>().SetTexture(i % 2 == 0 ? red : blue);
        }
        Frames(1);
        EXPECT_EQ(ui->LastItemCount(), 4);
        EXPECT_EQ(ui->LastDrawCount(), c.drawCalls) << "step " << c.step;
        // The last widget (blue) is on top where it covers the third (red): right of the centre.
        const Image screen = device->ReadScreen();
        const std::uint8_t* top =
            screen.PixelAt(kWidth / 2 + static_cast<int>(c.step * 0.5f * 1.5f) - 20, kHeight / 2);
        EXPECT_EQ(top[2], 255) << "step " << c.step;
        EXPECT_EQ(top[0], 0) << "step " << c.step;
        world->DestroyImmediate(group);
    }
}

}  // namespace
}  // namespace engine::test
