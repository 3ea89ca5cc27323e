// The dialog pages drawn headless from their real templates over a page, at a small and a large
// phone size. GAME_DOCS_SCREENSHOT_DIR=<folder> writes the frames there (the docs/ screenshots are
// made this way); otherwise they go to the temp folder and are removed.

#include "UiTestSupport.h"

#include "tests/support/UiScreenshotRig.h"

#include "ui/Dialogs.h"

#include "core/ConstantUtils.h"
#include "core/TextTable.h"

#include "engine/core/Settings.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/UiDraw.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace ui_test {
namespace {

class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") {}
};

// The English texts of the ids these pages show, as the language table would give them.
class EnglishTexts final : public TextTable {
public:
    std::string GetStringById(int textId) override {
        static const std::map<int, std::string> texts = {
            {ConstantUtils::exitGameStr, "Leave the game? Your pictures are saved."},
            {ConstantUtils::confirmStr, "OK"},
            {ConstantUtils::cancelStr, "Cancel"},
            {183, "Sign-in failed. Check your connection and try again."},
            {132, "Your phone is out of space. Free some room so your paintings can be saved."},
            {12, "Getting your reward ready…"},
        };
        auto it = texts.find(textId);
        return it == texts.end() ? std::string() : it->second;
    }
};

// A phone's pixels and density: without a density the larger one would measure as a tablet.
struct ScreenSize {
    int width, height;
    double dpi;
};

class DialogScreenshotTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        const ScreenSize size = GetParam();
        const std::string failed = rig.Open(size.width, size.height);
        ASSERT_TRUE(failed.empty()) << failed;
        engine::Settings::Instance().Set("device.dpi", size.dpi);
        input.Attach(*world);
        services.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        services.Provide<TextTable>(texts);
    }
    void TearDown() override {
        engine::ResetProcessState();
        services.Clear();
        input.Detach();
        rig.Close();
    }
    void Frames(int count) { rig.Frames(count); }
    // Saves the frame for the docs (or a temp file) and hands it back.
    engine::Image Shoot(const std::string& name) {
        const ScreenSize size = GetParam();
        return rig.Shoot(name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                         ".png");
    }
    [[nodiscard]] static engine::Color32 PixelAt(const engine::Image& image, float x, float y) {
        return test_support::UiScreenshotRig::PixelAt(image, x, y);
    }
    [[nodiscard]] static engine::Vector2 CentreOnScreen(engine::Object& object) {
        return test_support::UiScreenshotRig::CentreOnScreen(object);
    }

    test_support::UiScreenshotRig rig;
    std::unique_ptr<engine::World>& world = rig.world;
    engine::Input input;
    EnglishTexts texts;
    engine::EngineServices services;
};

TEST_P(DialogScreenshotTest, ConfirmDialogOverAPage) {
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UIGameExit>(ConstantUtils::exitGameStr);
    Frames(3);
    auto* exit = UIPage::TryGetUIPage<UIGameExit>();
    ASSERT_TRUE(exit && exit->viewObject && exit->yesBtTransform && exit->noBtTransform);
    EXPECT_FALSE(UIRoot::Instance().WideScreen());
    const engine::Image screen = Shoot("confirm-dialog");

    // The dialog's Yes button is the primary violet, its panel white, and the page behind it is
    // dimmed by the scrim.
    const engine::Color32 yes = PixelAt(screen, CentreOnScreen(*exit->yesBtTransform.Get()).x - 40,
                                        CentreOnScreen(*exit->yesBtTransform.Get()).y);
    EXPECT_NEAR(yes.r, 0x7C, 6);
    EXPECT_NEAR(yes.b, 0xFF, 6);
    const engine::Object* single = exit->singleBtTransform.Get();
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->ActiveSelf());
    const engine::Color32 corner = PixelAt(screen, 4, 4);
    EXPECT_LT(corner.r, 200);  // the page's light background, dimmed
    // The confirm labels came from the text table.
    EXPECT_EQ(exit->content.Get()->GetText(), "Leave the game? Your pictures are saved.");
}

TEST_P(DialogScreenshotTest, ToastOverAPage) {
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UIToast>(183);
    Frames(10);
    const engine::Image screen = Shoot("toast");
    // Below the middle of the screen: the toast's dark panel.
    const engine::Object* bg = UIRoot::Instance().popupRoot()->FindChild("UIToast(Clone)/Bg");
    ASSERT_NE(bg, nullptr);
    const engine::Color32 inside = PixelAt(screen, static_cast<float>(GetParam().width) * 0.5f,
                                           CentreOnScreen(*const_cast<engine::Object*>(bg)).y + 2);
    EXPECT_LT(inside.r, 80);
}

TEST_P(DialogScreenshotTest, SingleButtonDialogAndLoadingOverlay) {
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UINoneSpaceTip>(132);
    Frames(3);
    auto* tip = UIPage::TryGetUIPage<UINoneSpaceTip>();
    ASSERT_TRUE(tip && tip->singleBtTransform);
    const engine::Image screen = Shoot("single-button-dialog");
    const engine::Vector2 single = CentreOnScreen(*tip->singleBtTransform.Get());
    EXPECT_NEAR(single.x, static_cast<float>(GetParam().width) * 0.5f, 1.0f);
    EXPECT_NEAR(PixelAt(screen, single.x - 60, single.y).r, 0x7C, 6);
    tip->OnSingleBtClick();
    UIPage::ShowPage<UILoadingOffer>(12);
    Frames(3);
    (void)Shoot("loading-offer");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, DialogScreenshotTest,
                         ::testing::Values(ScreenSize{540, 960, 220}, ScreenSize{1080, 1920, 440}),
                         [](const ::testing::TestParamInfo<ScreenSize>& screen) {
                             return std::to_string(screen.param.width) + "x" +
                                    std::to_string(screen.param.height);
                         });

}  // namespace
}  // namespace ui_test
