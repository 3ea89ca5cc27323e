// The text effects and small widgets drawn headless on a phone screen: a title with the two-colour
// gradient, one with the element-to-colour gradient, one with the centre highlight, a countdown
// label and a progress bar. GAME_DOCS_SCREENSHOT_DIR=<folder> writes the frame there (the docs/
// screenshot is made this way); otherwise it goes to the temp folder and is removed.

#include "tests/support/UiScreenshotRig.h"

#include "ui/Effects.h"
#include "ui/MiniWidgets.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace ui_test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class WidgetScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        const std::string failed = rig.Open(kWidth, kHeight);
        ASSERT_TRUE(failed.empty()) << failed;
        canvasObject = &world->CreateObject("Canvas");
        canvasObject->SetLayer(5);
        canvasObject->AddComponent<engine::Canvas>();
        engine::Object& background = Make("Background", {0, 0}, {kWidth, kHeight});
        background.AddComponent<engine::UiImage>().SetColor({0.13f, 0.12f, 0.2f, 1});
    }
    void TearDown() override {
        engine::ResetProcessState();
        services.Clear();
        rig.Close();
    }
    engine::Object& Make(const char* name, engine::Vector2 position, engine::Vector2 size,
                         engine::Object* parent = nullptr) {
        engine::Object& object = engine::CreateUiObject(*world, name, parent ? parent : canvasObject);
        auto& rect = *object.GetComponent<engine::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object;
    }
    engine::Text& Title(const char* name, float y, const char* text) {
        auto& label = Make(name, {0, y}, {500, 110}).AddComponent<engine::Text>();
        label.SetText(text);
        label.SetFontSize(84);
        label.SetAlignment(engine::TextAnchor::MiddleCenter);
        return label;
    }
    // Mean colour of the pixels in a screen band (y from the bottom) that differ from the background.
    engine::Color BandColour(const engine::Image& screen, int y0, int y1) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = screen.PixelAt(x, y);
                if (p[0] + p[1] + p[2] < 200) continue;  // the dark background
                r += p[0], g += p[1], b += p[2];
                ++n;
            }
        if (n == 0) return engine::Color::Clear();
        return {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255),
                static_cast<float>(b / n / 255), 1};
    }

    test_support::UiScreenshotRig rig;
    std::unique_ptr<engine::World>& world = rig.world;
    engine::EngineServices services;
    engine::Object* canvasObject = nullptr;
};

TEST_F(WidgetScreenshotTest, GradientTextsTimerAndBar) {
    // Yellow at the top to pink at the bottom, whatever the text's own colour.
    engine::Text& twoColour = Title("Gradient", 300, "Colour");
    auto& gradient = twoColour.GetObject()->AddComponent<Gradient>();
    gradient.topColor = {255, 214, 64, 255};
    gradient.bottomColor = {255, 64, 160, 255};

    // From the element's white on the left to sky blue on the right.
    engine::Text& toColour = Title("ColorGradient", 150, "Number");
    auto& across = toColour.GetObject()->AddComponent<ColorGradient>();
    across.isMid = false;
    across.mDirection = ColorGradient::Direction::Horizontal;
    across.color = {0.3f, 0.75f, 1.0f, 1.0f};

    // White glyph edges with a mint centre line.
    engine::Text& middle = Title("Highlight", 0, "Paint");
    middle.GetObject()->AddComponent<ColorGradient>().color = {0.4f, 1.0f, 0.7f, 1.0f};

    engine::Object& timerObject = Make("Timer", {0, -170}, {500, 90});
    auto& timerLabel = Make("Label", {0, 0}, {500, 90}, &timerObject).AddComponent<engine::Text>();
    timerLabel.SetFontSize(60);
    timerLabel.SetAlignment(engine::TextAnchor::MiddleCenter);
    timerObject.AddComponent<MiniTimer>().Show(694800, "{0} left");

    engine::Object& track = Make("Track", {0, -300}, {400, 36});
    track.AddComponent<engine::UiImage>().SetColor({0.3f, 0.3f, 0.4f, 1});
    engine::Object& barObject = Make("Bar", {0, 0}, {400, 36}, &track);
    auto& barRect = *barObject.GetComponent<engine::RectTransform>();
    barRect.SetAnchorMin({0, 0.5f});
    barRect.SetAnchorMax({0, 0.5f});
    barRect.SetPivot({0, 0.5f});
    barRect.SetAnchoredPosition({0, 0});
    barObject.AddComponent<engine::UiImage>().SetColor({0.49f, 0.36f, 1.0f, 1});
    barObject.AddComponent<MiniProgresser>().Show(0.65f);

    world->Tick();
    world->Tick();
    const engine::Image screen = rig.Shoot("text-effects-540x960.png");

    EXPECT_EQ(timerLabel.GetText(), "193:00:00 left");
    // The two-colour title (screen y 780 around its centre, 1 pixel per unit): its upper glyph
    // pixels are yellower, its lower ones pinker.
    const engine::Color upper = BandColour(screen, 790, 820);
    const engine::Color lower = BandColour(screen, 740, 770);
    EXPECT_GT(upper.g, lower.g + 0.15f);
    EXPECT_GT(lower.b, upper.b + 0.15f);
}

}  // namespace
}  // namespace ui_test
