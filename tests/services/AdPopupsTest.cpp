// The paint-progress gift popup through the real popup queue and the more-hints page, drawn
// headless from their templates with the shipped language table. GAME_DOCS_SCREENSHOT_DIR=<folder>
// writes the frames there (the docs/ screenshots are made this way); otherwise they go to the temp
// folder and are removed.

#include "tests/support/TempFolder.h"
#include "tests/support/UiScreenshotRig.h"

#include "services/Module.h"
#include "services/ads/ui/PaintRewardHost.h"
#include "services/ads/ui/UIOfferwall.h"
#include "services/ads/ui/UIProgressRewardPopup.h"

#include "core/CameraLock.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"
#include "ui/Dialogs.h"
#include "ui/LocalLanguageManager.h"
#include "ui/Module.h"
#include "ui/PopUpManager.h"
#include "ui/UIPage.h"
#include "ui/UIRoot.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The bitmap painting page as the gift popup and the more-hints page see it.
class UIPaint final : public UIPage, public PaintRewardHost {
public:
    UIPaint() : UIPage("UIPaint") { uiPath.clear(); }
    void OnRewardProgress() override { ++rewardProgressCalls; }
    [[nodiscard]] bool IsRewardADReady() const override { return ready; }
    void UpdateRewardTipUI(bool) override {}
    void OnAddRewardVideoCallBack() override {}
    int rewardProgressCalls = 0;
    // Stays false in the tests below, so a click on the more-hints video button has no video to
    // play.
    bool ready = false;
};

// The painting camera's switches as the popups leave them.
class RecordingCameraLock final : public CameraLock {
public:
    void SetCameraSwitches(bool zoomRunning, bool canDrag) override {
        zoom = zoomRunning;
        drag = canDrag;
    }
    // Both switches start as true, the unlocked state, so a false in a test can only come from a
    // popup that locked the camera.
    bool zoom = true;
    bool drag = true;
};

class AdPopupsTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        engine::ResetProcessState();
        // Open gives an empty text on success and otherwise the reason, which the assertion
        // prints. A fatal failure here skips the test body, but TearDown still runs.
        const std::string failed = rig.Open(kWidth, kHeight);
        ASSERT_TRUE(failed.empty()) << failed;
        auto& settings = engine::Settings::Instance();
        // Saved data and preferences go under the temp folder, so no run sees what an earlier one
        // stored. English is fixed because the tests compare whole sentences.
        settings.Set("folders.persistent", (m_folder.Path() / "data").string());
        settings.Set("device.language", "English");
        settings.Set("device.dpi", 220.0);
        prefs = &services.Adopt(engine::PreferenceStore::Open(m_folder.Path() / "prefs.json"));
        input.Attach(*world);
        UiModule().registerTypes();
        ServicesModule().registerTypes();
        services.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        services.Provide<TextTable>(services.Create<LocalLanguageManager>());
        services.Provide<CameraLock>(camera);
        engine::Object& queue = world->CreateObject("PopUpManager");
        popups = &queue.AddComponent<PopUpManager>();
        services.Provide<PopupQueue>(*popups);
    }
    void TearDown() override {
        // The order matters: the process-wide state, which includes the shown pages, goes first
        // while the world still exists, then the services, then the input's tie to the world, and
        // only then does the rig close.
        engine::ResetProcessState();
        services.Clear();
        input.Detach();
        rig.Close();
    }
    void Frames(int count) { rig.Frames(count); }
    void Shoot(const std::string& name) {
        (void)rig.Shoot(name + "-" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ".png");
    }
    [[nodiscard]] static std::string TextAt(engine::Object& root, std::string_view path) {
        engine::Object* found = root.FindChild(path);
        const engine::Text* text = found ? found->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    [[nodiscard]] static engine::Button* ButtonAt(engine::Object& root, std::string_view path) {
        engine::Object* found = root.FindChild(path);
        return found ? found->GetComponent<engine::Button>() : nullptr;
    }
    // Gives the text id that the toast page was shown with, not its wording. It is -1 when there
    // is no toast page, or when its data is not an int, since the pointer form of any_cast then
    // gives null.
    [[nodiscard]] static int ToastText() {
        UIPage* toast = UIPage::TryGetUIPage("UIToast");
        const int* id = toast ? std::any_cast<int>(&toast->data()) : nullptr;
        return id ? *id : -1;
    }

    // Members are destroyed in reverse order, so the folder outlives everything that may hold
    // files in it, and the camera outlives the services it was provided to.
    test_support::TempFolder m_folder;
    test_support::UiScreenshotRig rig;
    RecordingCameraLock camera;
    engine::EngineServices services;
    engine::PreferenceStore* prefs = nullptr;
    // Bound to the rig's pointer itself and not to a world, so it follows whatever world Open
    // creates. The rig has to be declared before it.
    std::unique_ptr<engine::World>& world = rig.world;
    engine::Input input;
    PopUpManager* popups = nullptr;
};

TEST_F(AdPopupsTest, TheGiftPopupShowsHalfAsFiftyPercentAndWaitsForItsScaleIn) {
    UIPage::ShowPage<UIPaint>();
    auto* paint = UIPage::TryGetUIPage<UIPaint>();
    ASSERT_NE(paint, nullptr);
    popups->InitData();
    popups->PushPopUpData(PopUpType::PaintProgressReward, "0.5");
    Frames(2);
    // The cast gives null both when no popup is on show and when another kind is, so the one
    // assertion after it covers both.
    auto* popup = dynamic_cast<UIProgressRewardPopup*>(popups->PopUpUI());
    ASSERT_NE(popup, nullptr);
    engine::Object& view = *popup->GetObject();
    EXPECT_FLOAT_EQ(popup->Progress(), 0.5f);
    EXPECT_EQ(TextAt(view, "content/textDescribe"),
              "You have painted 50% of this picture! Watch a video to get 3 hints.");
    EXPECT_EQ(TextAt(view, "content/btnReward/Text"), "Claim");
    EXPECT_FALSE(camera.drag);
    engine::Button* reward = ButtonAt(view, "content/btnReward");
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->Interactable());  // still scaling in
    // Eighteen frames for 0.6 s means 30 frames a second. The buttons are expected to be locked
    // after 2 frames and free after 20.
    Frames(18);                            // 0.6 s
    EXPECT_TRUE(reward->Interactable());
    EXPECT_TRUE(ButtonAt(view, "content/btnClose")->Interactable());
    Shoot("gift-popup");

    reward->onClick.Invoke();
    // The page is told and the camera unlocked within the click itself, as no frame runs in
    // between. The queue gives up the popup only in the frames that follow, and popup, view and
    // reward are not used after that.
    EXPECT_EQ(paint->rewardProgressCalls, 1);
    EXPECT_TRUE(camera.drag);
    Frames(2);
    EXPECT_EQ(popups->PopUpUI(), nullptr);

    // The back key closes the next one through the queue: the camera is unlocked all the same.
    popups->PushPopUpData(PopUpType::PaintProgressReward, "0.75");
    Frames(2);
    ASSERT_NE(dynamic_cast<UIProgressRewardPopup*>(popups->PopUpUI()), nullptr);
    EXPECT_FALSE(camera.drag);
    popups->CloseByBackKey();
    Frames(2);
    EXPECT_EQ(popups->PopUpUI(), nullptr);
    EXPECT_TRUE(camera.drag);
}

TEST_F(AdPopupsTest, AGiftPayloadOutsideZeroToOneFillsNothing) {
    struct Case {
        PopUpTrigger payload;
        bool valid;
    };
    // The valid range includes 0 and excludes 1: "0.999" passes, "1" does not. The whole text has
    // to be a number, so "0.5x" fails. "nan" needs care, since every comparison with it is false:
    // a check that only rejects values below 0 or from 1 upwards would let it through.
    for (const Case& c :
         {Case{"0", true}, Case{"0.999", true}, Case{"1", false}, Case{"-0.1", false}, Case{"abc", false},
          Case{"0.5x", false}, Case{std::nullopt, false}, Case{"nan", false}})
        EXPECT_EQ(UIProgressRewardPopup::ParseProgress(c.payload).has_value(), c.valid)
            << c.payload.value_or("null");
    // The percentage is cut, not rounded: 0.257 is 25.7 percent and shows as 25, where rounding
    // would show 26.
    EXPECT_EQ(UIProgressRewardPopup::DescribeText("Painted {0}!", 0.257f), "Painted 25%!");

    // Shown anyway, with its template's contents and working buttons.
    UIPage::ShowPage<UIPaint>();
    popups->InitData();
    popups->PushPopUpData(PopUpType::PaintProgressReward, "1.5");
    Frames(2);
    auto* popup = dynamic_cast<UIProgressRewardPopup*>(popups->PopUpUI());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextAt(*popup->GetObject(), "content/textDescribe"), "");
    // Unlike a valid payload, which has the camera locked after the same two frames, this one
    // leaves dragging allowed.
    EXPECT_TRUE(camera.drag);
    // Invoke runs the handlers directly, without a pointer press, so the click does not have to
    // wait for the scale-in.
    ButtonAt(*popup->GetObject(), "content/btnClose")->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(popups->PopUpUI(), nullptr);
}

TEST_F(AdPopupsTest, TheMoreHintsPageCountsTodaysVideosAndRefusesPastTheLimit) {
    // The limit is a static, set here so that the counts do not depend on its default. With 3
    // videos used, 10 - 3 leaves the 7 expected below.
    ConstantUtils::doubleTipsLimit = 10;
    PlayerPrefHelper::GetInstance().SetDoubleTipsToday(3);
    UIPage::ShowPage<UIPaint>();
    UIPage::ShowPage<UIOfferwall>();
    Frames(3);
    auto* page = UIPage::TryGetUIPage<UIOfferwall>();
    // The page and its view are checked together, because everything after this reads through
    // both.
    ASSERT_TRUE(page && page->viewObject);
    engine::Object& view = *page->viewObject.Get();
    EXPECT_EQ(page->VideoNumText(), "7");
    EXPECT_EQ(TextAt(view, "content/textTitle"), "More hints");
    EXPECT_EQ(TextAt(view, "content/btnAd/Text"), "Get 2 hints");
    EXPECT_EQ(TextAt(view, "content/btnOfferwall/Text"), "More offers");
    Shoot("more-hints-page");

    // No video ready: toast 96, the page stays.
    ButtonAt(view, "content/btnAd")->onClick.Invoke();
    EXPECT_EQ(ToastText(), 96);
    EXPECT_TRUE(page->isActive());

    // Twelve uses against a limit of ten: the count shows 0 and the button gives toast 216.
    PlayerPrefHelper::GetInstance().SetDoubleTipsToday(12);
    // Showing the page again is what refreshes the count. The page and view found at the first
    // showing are used further, so the test relies on ShowPage keeping the same instance.
    UIPage::ShowPage<UIOfferwall>();
    Frames(1);
    EXPECT_EQ(page->VideoNumText(), "0");
    ButtonAt(view, "content/btnAd")->onClick.Invoke();
    // There is still no video ready, yet the toast is 216 and not 96: the limit has to be checked
    // before the readiness of a video.
    EXPECT_EQ(ToastText(), 216);
    EXPECT_TRUE(page->isActive());

    ButtonAt(view, "content/btnCloseBg/btnClose")->onClick.Invoke();
    EXPECT_FALSE(page->isActive());
}

}  // namespace
