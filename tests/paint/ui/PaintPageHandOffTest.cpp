// The painting page's hand-offs on a made grid picture in place of a built-in one: to the
// completion page once the picture is complete (the replay's skip button, the device back key),
// and back through the leave popup.

#include "engine/resources/Template.h"
#include "imaging/Module.h"
#include "paint/ui/complete/UIComplete.h"
#include "paint/ui/complete/UIDetainmentPopup.h"
#include "tests/paint/ui/PaintPageFixture.h"

namespace paint_testing {
namespace {

constexpr int kSide = 128;
constexpr int kCells = 2;

class PaintPageHandOffTest : public PaintPageTest {
protected:
    void SetUp() override {
        PaintPageTest::SetUp();
        ImagingModule().registerTypes();  // the leave popup's thumbnail loader
        auto picture =
            picturegen::Generate(picturegen::GridSpec("gift", kSide, kSide, kCells, kCells, kCells));
        ASSERT_TRUE(picture) << picture.GetError().Message();
        shaped.ReplaceWith("gift", *picture);
    }

    // Every cell filled through the canvas's tap path; the last save runs the completion.
    CardMaskController& OpenAndComplete(UIPaint& page) {
        CardMaskController& canvas = *page.Cmc();
        canvas.tap.firstClick = true;  // taps fill at once, without the first tap's zoom
        const int cell = kSide / kCells;
        for (int row = 0; row < kCells; ++row) {
            for (int column = 0; column < kCells; ++column) {
                const IntPoint centre{column * cell + cell / 2, row * cell + cell / 2};
                canvas.SetSelectedColorIndex(canvas.tap.PalatteIndexAtPoint(centre.x, centre.y));
                EXPECT_EQ(canvas.tap.FillBestMatchRegion(centre), CanvasTap::kFillDone);
                EXPECT_TRUE(TickUntil([&] { return !canvas.IsFilling(); }));
            }
        }
        EXPECT_TRUE(canvas.completion.isCompleted);
        return canvas;
    }
    // The real completion page, not only a page of its name.
    static bool CompletionPageShows(std::string_view id) {
        auto* complete = UIPage::TryGetUIPage<UIComplete>();
        const auto* shown = complete ? std::any_cast<CardVO>(&complete->data()) : nullptr;
        return complete && complete->isActive() && shown && shown->id == id;
    }
};

TEST_F(PaintPageHandOffTest, SkippingTheReplayOpensTheCompletionPageAndDisablesTheSkipButton) {
    UIPaint& page = Open("gift");
    CardMaskController& canvas = OpenAndComplete(page);
    // The replay starts after the sweep and its lead-in.
    ASSERT_TRUE(TickUntil([&] { return canvas.completion.repeatInvoking; }, 600));
    engine::Button* skip = page.skipBtn.Get();
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(skip->Interactable());
    page.OnSkipClick();
    EXPECT_FALSE(canvas.completion.repeatInvoking);
    EXPECT_TRUE(canvas.completion._isFinish);
    EXPECT_FALSE(skip->Interactable());
    EXPECT_TRUE(CompletionPageShows("gift"));
    EXPECT_FALSE(page.isActive());
}

TEST_F(PaintPageHandOffTest, TheBackKeyOnACompletePictureGoesStraightToTheCompletionPage) {
    int backs = 0;
    UIPaint::OnBackEvent.Subscribe(this, [&backs] { ++backs; });
    UIPaint& page = Open("gift");
    CardMaskController& canvas = OpenAndComplete(page);
    EXPECT_EQ(page.OnBackKey(), BackKeyTarget::Outcome::Stays);
    EXPECT_TRUE(canvas.completion._isFinish);
    EXPECT_TRUE(CompletionPageShows("gift"));
    EXPECT_EQ(backs, 0) << "the completion page is no way back";
    Frames(2);
    EXPECT_EQ(CanvasCount(), 1) << "the canvas stays for the completion page";
    UIPaint::OnBackEvent.Unsubscribe(this);
}

TEST_F(PaintPageHandOffTest, TheLeavePopupLeavesAsTheBackButtonDoes) {
    int backs = 0;
    UIPaint::OnBackEvent.Subscribe(this, [&backs] { ++backs; });
    UIPaint& page = Open("gift");
    engine::Object* shown = engine::Templates::Instantiate(*world, "Prefabs/Popups/UIDetainmentPopup",
                                                           UIRoot::Instance().popupRoot());
    ASSERT_NE(shown, nullptr);
    auto* popup = shown->GetComponent<UIDetainmentPopup>();
    ASSERT_NE(popup, nullptr);
    popup->SetPopupUI(std::nullopt);
    popup->OnClickLeave();
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(page.isActive());
    EXPECT_TRUE(UIPage::TryGetUIPage("UIMainMenu")->isActive());
    Frames(2);
    EXPECT_EQ(CanvasCount(), 0);

    // With the painting page hidden, a leave popup leaves nothing of it again.
    shown = engine::Templates::Instantiate(*world, "Prefabs/Popups/UIDetainmentPopup",
                                           UIRoot::Instance().popupRoot());
    ASSERT_NE(shown, nullptr);
    shown->GetComponent<UIDetainmentPopup>()->OnClickLeave();
    EXPECT_EQ(backs, 1);
    UIPaint::OnBackEvent.Unsubscribe(this);
}

}  // namespace
}  // namespace paint_testing
