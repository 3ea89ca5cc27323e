// The card-flop entry and panel of a rookie level drawn headless on a phone screen, from the
// game's templates: the offline game never runs a rookie plan, so these frames come from here.
// GAME_DOCS_SCREENSHOT_DIR=<folder> writes them there (docs/activities/flop-rookie-*.png are made
// this way); otherwise they go to the temp folder and are removed.

#include "ActivitiesFixture.h"

#include "tests/support/UiScreenshotRig.h"

#include "activities/UIFlop.h"

#include "ui/Module.h"
#include "ui/PopUpManager.h"
#include "ui/UIRoot.h"

#include "engine/scroller/Scroller.h"

#include <map>

namespace activitytest {
namespace {

// The English of the texts these frames show.
class EnglishTexts final : public TextTable {
public:
    std::string GetStringById(int id) override {
        static const std::map<int, std::string> kTexts = {
            {154, "Flip & Win"},      {156, "Ends in"},
            {158, "tokens"},          {161, "Flips left: {0}"},
            {171, "All rewards won"}, {235, "Every {0} pictures completed earn a flip"},
            {236, "Flip ({0}/{1})"}};
        const auto found = kTexts.find(id);
        return found == kTexts.end() ? std::to_string(id) : found->second;
    }
};

class FlopScreenshotTest : public ActivitiesTest {
protected:
    void MakeWorld() override {
        const std::string failed = rig.Open(540, 960);
        ASSERT_TRUE(failed.empty()) << failed;
        world = std::move(rig.world);
        tweens = std::move(rig.tweens);
    }
    void SetUp() override {
        ActivitiesTest::SetUp();
        engine::Settings::Instance().Set("device.dpi", 220.0);
        services.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        services.Replace<TextTable>(english);
        engine::RegisterScrollerTypes();
        if (UiModule().registerTypes) UiModule().registerTypes();
        ActivitiesModule().registerTypes();
        static_cast<void>(UIRoot::Instance());
        popups = &world->CreateObject("PopUpManager").AddComponent<PopUpManager>();
        services.Provide<PopupQueue>(*popups);
        popups->InitData();
        Catalogue({{"n1", "4", ""}, {"t1", "4", "th"}}, {{"4", "Animal"}, {"30", "Activity"}});
    }
    void TearDown() override {
        rig.ui.reset();
        ActivitiesTest::TearDown();
        engine::RenderTexture::SetActive(nullptr);
        rig.device.reset();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }

    test_support::UiScreenshotRig rig;
    EnglishTexts english;
    PopUpManager* popups = nullptr;
};

TEST_F(FlopScreenshotTest, ARookieLevelWithFiveCompletionsAndATaskOfTwo) {
    Rookie();
    Hub().RookiePlanDataConfig = Plans({Plan("1", "2", "R", "3", "-1", "0")});
    Hub().FlopActivityConfig = FlopRows(RookieFlopLevels("91020", "1,n1|3,1|5,10|4,1", "1,t1"));
    RookiePlan::SetFirstGift(0);
    Centre();
    Hub().FlopActivityConfig[0].SetCompletedAct(5);
    Show<UIMainMenu>();
    Frames(2);
    UIFlop* page = UIPage::TryGetUIPage<UIFlop>();
    ASSERT_NE(page, nullptr);
    // A first rookie plan opens the panel at once: closed, the entry comes first here.
    page->detail.Get()->OnCloseButtonClick();
    FlopActivity::ActiveSuspension(true);
    Frames(30);
    FlopActivitySuspension& entry = *page->suspension.Get();
    EXPECT_EQ(entry.RedDot()->GetObject()->GetComponentInChildren<engine::Text>()->GetText(), "2");
    EXPECT_NEAR(engine::GetRectTransform(*entry.Progresser()->GetObject()).Width() /
                    engine::GetRectTransform(*entry.ProgresserPanel()).Width(),
                0.5f, 1e-3f);
    const engine::Image shown = rig.Shoot("flop-rookie-entry.png");
    const engine::Vector2 dot = test_support::UiScreenshotRig::CentreOnScreen(*entry.RedDot()->GetObject());
    EXPECT_GT(test_support::UiScreenshotRig::PixelAt(shown, dot.x, dot.y).r, 200) << "the red dot is drawn";
    FlopActivity::ActiveDetail(true, std::nullopt);
    Frames(30);
    EXPECT_TRUE(page->detail.Get()->Shows("FunctionPanel/RookieTips"));
    rig.Shoot("flop-rookie-panel.png");
}

}  // namespace
}  // namespace activitytest
