// The dialogs from their real shared template: which buttons each shows, what each button does,
// and the ones that destroy themselves. Also the no-space page as core reaches it, the back key on
// pages of later folders, the notification receiver and the asynchronous show.

#include "UiTestSupport.h"

#include "ui/Dialogs.h"
#include "ui/Launcher.h"
#include "ui/Module.h"

#include "core/ConstantUtils.h"
#include "core/NoneSpaceTipPage.h"

#include "engine/core/Module.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace ui_test {
namespace {

// Drives each dialog as a player would: UIPage::ShowPage opens it, TryGetUIPage fetches the live
// page, and a button's onClick is invoked directly. The tests then check the page lookup, the
// popup root and the page list. A closed dialog leaves the lookup at once, but its objects get a
// couple of frames to go, hence the Frames calls. The back-key tests need a Launcher in the world
// first, and small local page classes stand in for the pages that the dialogs and the back key
// call.
bool Shown(const engine::Handle<engine::Object>& button) {
    const engine::Object* object = button.Get();
    return object && object->ActiveSelf();
}

// ASSERT_TRUE returns only from this helper, so the calling test goes on after a failure. The
// handle may belong to a dialog that destroys itself inside Invoke, so nothing touches it
// afterwards. A hidden button can be clicked too, because only the handle is checked.
void Click(const engine::Handle<engine::Object>& button) {
    ASSERT_TRUE(button);
    button.Get()->GetComponent<engine::Button>()->onClick.Invoke();
}

class DialogsTest : public PageTest {};

TEST_F(DialogsTest, EachDialogShowsItsButtons) {
    const struct {
        const char* what;
        std::function<BasePopWindow*()> show;
        bool yes, no, single;
    } cases[] = {
        {"exit",
         [] {
             UIPage::ShowPage<UIGameExit>(3);
             return UIPage::TryGetUIPage<UIGameExit>();
         },
         true, true, false},
        {"no space",
         [] {
             UIPage::ShowPage<UINoneSpaceTip>(132);
             return UIPage::TryGetUIPage<UINoneSpaceTip>();
         },
         false, false, true},
        {"forced update",
         [] {
             UIPage::ShowPage<UIVersionCheck>(1);
             return UIPage::TryGetUIPage<UIVersionCheck>();
         },
         false, false, true},
        {"optional update",
         [] {
             UIPage::ShowPage<UIVersionCheck>(0);
             return UIPage::TryGetUIPage<UIVersionCheck>();
         },
         true, true, false},
    };
    for (const auto& c : cases) {
        // Nothing closes a dialog between rows, so the last row also covers UIVersionCheck going
        // from its single button to the yes and no pair.
        BasePopWindow* dialog = c.show();
        ASSERT_NE(dialog, nullptr) << c.what;
        EXPECT_EQ(Shown(dialog->yesBtTransform), c.yes) << c.what;
        EXPECT_EQ(Shown(dialog->noBtTransform), c.no) << c.what;
        EXPECT_EQ(Shown(dialog->singleBtTransform), c.single) << c.what;
        EXPECT_EQ(dialog->viewObject.Get()->Parent(), UIRoot::Instance().popupRoot()) << c.what;
    }
    // Four shows later the node list is still empty: dialogs hang under the popup root and do not
    // count as current pages.
    EXPECT_TRUE(UIPage::currentPageNodes().empty());
}

TEST_F(DialogsTest, TheNoSpaceTipHidesEveryButtonForTheExitTextAndDestroysItselfOnClose) {
    UIPage::ShowPage<UINoneSpaceTip>(297);
    auto* tip = UIPage::TryGetUIPage<UINoneSpaceTip>();
    EXPECT_TRUE(tip->isExitGame);
    EXPECT_FALSE(Shown(tip->singleBtTransform) || Shown(tip->yesBtTransform) || Shown(tip->noBtTransform));
    // Showing the page again with another text id must bring the single button back, and the tip
    // pointer from the first show stays in use.
    UIPage::ShowPage<UINoneSpaceTip>(132);
    Click(tip->singleBtTransform);
    EXPECT_EQ(UIPage::TryGetUIPage("UINoneSpaceTip"), nullptr);
    // The lookup forgets the page during the click, while the object under the popup root needs
    // frames to be removed.
    Frames(2);
    EXPECT_TRUE(UIRoot::Instance().popupRoot()->ChildCount() == 0);
}

TEST_F(DialogsTest, CoreReachesTheNoSpacePageThroughTheUiModule) {
    // The module has to be started before the call below, which goes through core's interface and
    // names no ui class.
    engine::StartModules(std::array{&UiModule()}, services);
    NoneSpaceTipPage::Get().ShowNoneSpaceTip(132);
    auto* tip = UIPage::TryGetUIPage<UINoneSpaceTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->content.Get()->GetText(), LocalText(132));
}

TEST_F(DialogsTest, TheTwoButtonWindowRunsItsActionOnlyOnYesAndStartsFreshEachTime) {
    int runs = 0;
    UIPage::ShowPage<UITwoButtonWindow>(std::string("Spend 20 tokens?"));
    auto* window = UIPage::TryGetUIPage<UITwoButtonWindow>();
    EXPECT_EQ(window->content.Get()->GetText(), "Spend 20 tokens?");
    // The action is attached after the show, because a newly shown window starts with none.
    window->OnYesButtonClick = [&runs] { ++runs; };
    Click(window->noBtTransform);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(UIPage::TryGetUIPage("UITwoButtonWindow"), nullptr);
    Frames(2);
    UIPage::ShowPage<UITwoButtonWindow>(std::string("Spend 20 tokens?"));
    window = UIPage::TryGetUIPage<UITwoButtonWindow>();
    // The action declined with No must be gone. If it survived, a later Yes could run something
    // the player had refused.
    EXPECT_FALSE(window->OnYesButtonClick);
    window->OnYesButtonClick = [&runs] { ++runs; };
    Click(window->yesBtTransform);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(UIPage::TryGetUIPage("UITwoButtonWindow"), nullptr);
}

TEST_F(DialogsTest, TheForcedUpdateCannotBeDismissed) {
    UIPage::ShowPage<UIVersionCheck>(1);
    auto* check = UIPage::TryGetUIPage<UIVersionCheck>();
    Click(check->singleBtTransform);
    // One frame gives a delayed close the chance to happen before the page is checked.
    Frames(1);
    EXPECT_TRUE(check->isActive());
    EXPECT_TRUE(check->viewObject.Get()->ActiveSelf());
}

// The restart and delete confirmations call back into the picture action popup.
class UIPictureSelection final : public UIPage, public PictureActionPopup {
public:
    UIPictureSelection() : UIPage("UIPictureSelection") { uiPath.clear(); }
    void ResatrtPicture(std::function<void()> done) override {
        ++restarts;
        // The callback is kept and not run, so the test decides when the picture action counts as
        // finished.
        pending = std::move(done);
    }
    void DeletePicture(std::function<void()> done) override {
        ++deletes;
        pending = std::move(done);
    }
    int restarts = 0, deletes = 0;
    std::function<void()> pending;
};

TEST_F(DialogsTest, TheConfirmWindowWaitsForThePictureActionPopup) {
    // No action popup: Yes does nothing and the dialog stays.
    UIPage::ShowPage<UIConfirmWindow>(ConstantUtils::restartPictureStr);
    Click(UIPage::TryGetUIPage<UIConfirmWindow>()->yesBtTransform);
    ASSERT_NE(UIPage::TryGetUIPage("UIConfirmWindow"), nullptr);
    // Calls the handler directly to close the dialog, so that the second half starts without a
    // confirm window.
    UIPage::TryGetUIPage<UIConfirmWindow>()->OnNoBtClick();
    EXPECT_EQ(UIPage::TryGetUIPage("UIConfirmWindow"), nullptr);

    UIPage::ShowPage<UIPictureSelection>();
    auto* popup = UIPage::TryGetUIPage<UIPictureSelection>();
    // The popup is already open here, and the text passed in selects the action: the delete text
    // must reach DeletePicture and leave restarts at 0.
    UIPage::ShowPage<UIConfirmWindow>(ConstantUtils::deletePictureStr);
    Click(UIPage::TryGetUIPage<UIConfirmWindow>()->yesBtTransform);
    EXPECT_EQ(popup->deletes, 1);
    EXPECT_EQ(popup->restarts, 0);
    ASSERT_NE(UIPage::TryGetUIPage("UIConfirmWindow"), nullptr);  // open until the popup calls back
    popup->pending();
    EXPECT_EQ(UIPage::TryGetUIPage("UIConfirmWindow"), nullptr);
}

TEST_F(DialogsTest, TheLoadingOfferKeepsItsTextForAMissingIdAndTakesNoBackKey) {
    world->CreateObject("Launcher").AddComponent<Launcher>();
    UIPage::ShowPage<UILoadingOffer>(12);
    auto* offer = UIPage::TryGetUIPage<UILoadingOffer>();
    // This pointer is read again after the second show, which works because that show reuses the
    // same view.
    engine::Text* text = offer->viewObject.Get()->FindChild("Text")->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), LocalText(12));
    UIPage::ShowPage<UILoadingOffer>(-1);  // an id without a text
    EXPECT_EQ(text->GetText(), LocalText(12));
    PressBack();
    EXPECT_TRUE(offer->isActive());
    EXPECT_EQ(UIPage::pageList().back(), offer);
}

TEST_F(DialogsTest, TheLoadingMaskFadesForHalfItsShowTimeAndCloses) {
    UIPage::ShowPage<UILoadingMask>();
    const double shown = Now();
    while (UIPage::TryGetUIPage("UILoadingMask") && Now() - shown < 5.0) Frames(1);
    // Closing is seen only between frames, so the measured time may be off by one frame period,
    // and 1e-6 absorbs rounding. The loop's limit of 5 seconds turns a mask that never closes into
    // a failure here instead of a hang.
    EXPECT_NEAR(Now() - shown, 1.5, world->FramePeriod() + 1e-6);
}

// A page of a later folder answers the back key itself once it is built.
class UIComplete final : public UIPage, public BackKeyTarget {
public:
    UIComplete() : UIPage("UIComplete") { uiPath.clear(); }
    // Only counts and reports; it closes nothing itself. Whatever happens to the page list
    // afterwards is done by the caller, following the outcome.
    Outcome OnBackKey() override {
        ++backs;
        return outcome;
    }
    int backs = 0;
    Outcome outcome = Outcome::Removed;
};

TEST_F(DialogsTest, BackKeyOnPagesThatHandleItThemselves) {
    world->CreateObject("Launcher").AddComponent<Launcher>();
    UIPage::ShowPage<UIComplete>();
    auto* complete = UIPage::TryGetUIPage<UIComplete>();
    complete->outcome = BackKeyTarget::Outcome::Stays;
    PressBack();
    EXPECT_EQ(complete->backs, 1);
    EXPECT_EQ(UIPage::pageList().back(), complete);
    complete->outcome = BackKeyTarget::Outcome::Removed;
    PressBack();
    EXPECT_EQ(complete->backs, 2);
    EXPECT_TRUE(UIPage::pageList().empty());
    PressBack();  // an empty list: nothing happens
    // The count stays at 2, so a page that has left the list gets no further key. Reading it
    // relies on the page object outliving its place in the list.
    EXPECT_EQ(complete->backs, 2);
}

// A fixed-layer page that only carries an activity's row passes the key to the page beneath.
class UIFlop final : public UIPage, public BackKeyTarget {
public:
    UIFlop() : UIPage("UIFlop") { uiPath.clear(); }
    Outcome OnBackKey() override { return Outcome::PassDown; }
};

TEST_F(DialogsTest, APageThatPassesTheBackKeyDownLeavesItToThePageBelow) {
    world->CreateObject("Launcher").AddComponent<Launcher>();
    UIPage::ShowPage<UIComplete>();
    // UIFlop is shown last and so lies on top. It gets the key first, passes it down, and must
    // still be on top afterwards.
    UIPage::ShowPage<UIFlop>();
    auto* complete = UIPage::TryGetUIPage<UIComplete>();
    complete->outcome = BackKeyTarget::Outcome::Stays;
    PressBack();
    EXPECT_EQ(complete->backs, 1);
    EXPECT_EQ(UIPage::pageList().back(), UIPage::TryGetUIPage<UIFlop>());
}

TEST_F(DialogsTest, AnAsynchronousShowWaitsForItsLoaderAndGivesUpAfterTenSeconds) {
    std::function<void(std::optional<engine::Json>)> finish;
    UIPage::SetAsyncLoader(
        [&finish](std::string_view, std::function<void(std::optional<engine::Json>)> done) {
            // Holding on to the loader's callback keeps the load pending until the test calls
            // finish.
            finish = std::move(done);
        });
    (void)UIRoot::Instance();
    int shown = 0;
    UIPage::ShowPage<UILoadingOffer>([&shown] { ++shown; }, 12);
    Frames(3);
    auto* offer = UIPage::TryGetUIPage<UILoadingOffer>();
    // The page is already registered while its template loads, but it has no view and the shown
    // callback has not run.
    EXPECT_FALSE(offer->viewObject);
    EXPECT_EQ(shown, 0);
    // Answers the pending load with the real template, as a loader would on success.
    finish(engine::Resources::LoadJson("UI/Prefabs/UILoadingOffer"));
    Frames(2);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(offer->isAsyncUI);
    EXPECT_TRUE(offer->isActive());

    // A loader that never answers: the show ends after ten seconds of real time, nothing shown.
    finish = nullptr;
    UIPage::ShowPage<UILoadingMask>([&shown] { ++shown; }, {});
    auto* mask = UIPage::TryGetUIPage<UILoadingMask>();
    while (world->Time().realtimeSinceStartup < 11.0) Frames(30);
    // Still the 1 from the first show: giving up must not run the mask's callback. The loop runs
    // to 11 seconds because the second show began a few frames after the start, so its ten seconds
    // end slightly later than 10.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(mask->viewObject);
    EXPECT_FALSE(mask->isActive());
}

TEST_F(DialogsTest, TheErrorOverlayStopsTimeUntilClosed) {
    // Registers the ui component types, so that the template below can name UIErrorCapturer.
    engine::RegisterModuleTypes(std::array{&UiModule()});
    // The fields errorText and btnClose hold the names of child nodes. Building turns them into
    // references, which the assertion on the capturer checks before they are used.
    const engine::Json node = engine::Json::parse(R"({
        "name": "ErrorCapturer",
        "components": [{"type": "RectTransform"},
                       {"type": "UIErrorCapturer", "errorText": "Text", "btnClose": "Close"}],
        "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                     {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                      {"type": "Button"}]}]})");
    engine::Result<engine::Object*> built = engine::Templates::Build(*world, node);
    ASSERT_TRUE(built) << built.GetError().Message();
    auto* capturer = built.Value()->GetComponent<UIErrorCapturer>();
    ASSERT_TRUE(capturer && capturer->errorText && capturer->btnClose);
    capturer->ShowError("boom");
    EXPECT_EQ(capturer->errorText.Get()->GetText(), "boom");
    EXPECT_EQ(world->Time().timeScale, 0.0f);
    capturer->btnClose.Get()->onClick.Invoke();
    // The scale must return to 1, or the game would stay frozen after the overlay closes.
    EXPECT_EQ(world->Time().timeScale, 1.0f);
    EXPECT_EQ(capturer->errorText.Get()->GetText(), "");
    // Closing only deactivates the overlay; the object still exists, which is why it can be read
    // here.
    EXPECT_FALSE(built.Value()->ActiveSelf());
}

}  // namespace
}  // namespace ui_test
