// The social popup from its template through the popup queue: what each trigger shows, which
// buttons close it and when the account starts again; and My Work's player cell.

#include "tests/ui/UiTestSupport.h"

#include "data/account/UIPlayerInfoCellView.h"

#include "ui/UISocialPopup.h"

#include "core/Player.h"
#include "ui/Dialogs.h"
#include "ui/LocalLanguageManager.h"
#include "ui/PopUpManager.h"

#include "engine/core/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"
#include "tests/support/TempFolder.h"

namespace account_test {
namespace {

class SocialPopupTest : public ui_test::PageTest {
protected:
    // The base set-up comes first because world and services are used here. The popup types are
    // registered before the queue is configured, and both services are replaced before a test
    // shows a popup.
    void SetUp() override {
        PageTest::SetUp();
        RegisterPopupTypes();
        RegisterLocalisationTypes();
        engine::Settings::Instance().Set("folders.persistent", folder.Path().string());
        prefs = engine::PreferenceStore::Open(folder.Path() / "preferences.sqlite");
        // Values the tests set through prefs are what the popup and the cell read, so each test
        // chooses its own stored account.
        services.Replace<engine::PreferenceStore>(*prefs);
        engine::Object& object = world->CreateObject("PopUpManager");
        queue = &object.AddComponent<PopUpManager>();
        queue->InitData({PopupConfig{PopUpType::Social, 1, "-1", 2, "UI/Popups/UISocialPopup", false}});
        services.Replace<PopupQueue>(*queue);
    }
    // The trigger travels as text through the queue, and two frames pass before the popup is
    // looked up. The cast gives null both when nothing is shown and when another kind of popup is.
    UISocialPopup& Show(const std::string& trigger) {
        queue->PushPopUpData(PopUpType::Social, trigger);
        Frames(2);
        auto* popup = dynamic_cast<UISocialPopup*>(queue->PopUpUI());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // A handle that leads nowhere gives a readable text, so the comparison fails with a message
    // instead of reading through null.
    static std::string TextOf(const engine::Handle<engine::Text>& text) {
        return text.Get() ? text.Get()->GetText() : "<missing>";
    }

    test_support::TempFolder folder;
    std::unique_ptr<engine::PreferenceStore> prefs;
    PopUpManager* queue = nullptr;
};

TEST_F(SocialPopupTest, TheConflictOffersToSignInAgainAndToLeave) {
    UISocialPopup& popup = Show("1");
    ASSERT_NE(popup.btnExit.Get(), nullptr);
    EXPECT_TRUE(popup.btnExit.Get()->ActiveSelf());
    EXPECT_EQ(TextOf(popup.content), LocalText(UISocialPopup::kConflictTextId));
    EXPECT_EQ(TextOf(popup.funcText), LocalText(UISocialPopup::kSignInAgainTextId));
    EXPECT_EQ(TextOf(popup.hintText), LocalText(UISocialPopup::kHintTextId));

    // No social id stored: the button only closes the popup.
    std::vector<std::string> started;
    // The hook is static and this lambda refers to the local list, so it must be cleared before
    // the test ends; a later click would otherwise write to a list that is gone.
    UISocialPopup::startAccount = [&](const std::string& id) { started.push_back(id); };
    popup.OnFuncClick();
    Frames(1);
    EXPECT_EQ(queue->PopUpUI(), nullptr);
    // Closing also uses up the queued trigger, so the Show below starts from an empty list.
    EXPECT_TRUE(queue->popUpDataDict().at(PopUpType::Social)._triggerData.triggerList.empty());
    EXPECT_TRUE(started.empty());

    // With one, the account starts again with it.
    prefs->SetString("SocialID", "g-7");
    Show("1").OnFuncClick();
    // Checked without a frame in between: the click itself calls the hook, once, with the stored
    // id.
    EXPECT_EQ(started, std::vector<std::string>{"g-7"});
    UISocialPopup::startAccount = nullptr;
}

TEST_F(SocialPopupTest, TheSwitchNamesBothAccountsAndOnlyConfirms) {
    // The earlier name comes from the preferences and the present one from the player; they fill
    // {0} and {1} in that order.
    prefs->SetString("SocialPrvUserName", "Maple Fox");
    Player::Instance().socialUserName = "River Otter";
    UISocialPopup& popup = Show("2");
    EXPECT_FALSE(popup.btnExit.Get()->ActiveSelf());
    // With the exit button hidden, the line has a position of its own for this trigger.
    EXPECT_EQ(engine::GetRectTransform(*popup.lineRT.Get()).AnchoredPosition().y,
              UISocialPopup::kSwitchedLineY);
    EXPECT_EQ(TextOf(popup.content),
              FillPlaceholders(LocalText(UISocialPopup::kSwitchedTextId), {"Maple Fox", "River Otter"}));
    EXPECT_EQ(TextOf(popup.funcText), LocalText(5));
    popup.OnFuncClick();
    Frames(1);
    EXPECT_EQ(queue->PopUpUI(), nullptr);
}

TEST_F(SocialPopupTest, ThePlayerCellSaysWhetherAnAccountIsBound) {
    UIPlayerInfoCellView* cell = UIPlayerInfoCellView::Make(*world);
    ASSERT_NE(cell, nullptr);
    engine::Text& text = *cell->stateText.Get();

    prefs->SetString("SocialUserName", "Maple Fox");
    cell->InitData();
    // Best fit is on for the text without an account and off again once a name is shown, so both
    // states are checked on the same text object.
    EXPECT_TRUE(text.ResizeTextForBestFit());
    EXPECT_EQ(text.GetText(), LocalText(UIPlayerInfoCellView::kNoAccountTextId))
        << "a name alone binds nothing";

    prefs->SetString("SocialID", "g-1");
    cell->InitData();
    EXPECT_FALSE(text.ResizeTextForBestFit());
    EXPECT_EQ(text.GetText(), FillPlaceholders(LocalText(UIPlayerInfoCellView::kBoundTextId), {"Maple Fox"}));

    // InitData is not called again: raising the event alone must refresh the cell. The player's
    // name now wins over Maple Fox, which is still in the preferences.
    Player::Instance().socialUserName = "River Otter";
    UIPlayerInfoCellView::UserInfoChanged().Raise();
    EXPECT_EQ(text.GetText(),
              FillPlaceholders(LocalText(UIPlayerInfoCellView::kBoundTextId), {"River Otter"}));
}

TEST(FillPlaceholders, ReplacesEveryNumberedPlaceholder) {
    // {1} takes the second value, b, and both {0} take the first, a, so the order in the text need
    // not follow the order of the values.
    EXPECT_EQ(FillPlaceholders("{1} after {0}, {0} again", {"a", "b"}), "b after a, a again");
    EXPECT_EQ(FillPlaceholders("{0}", {"{0}"}), "{0}") << "a value is not read again";
    EXPECT_EQ(FillPlaceholders("none", {}), "none");
}

}  // namespace
}  // namespace account_test
