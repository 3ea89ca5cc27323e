// The picture action popup from its real template: its buttons by the picture's state and the page
// under it, the effect layers, the like badge, save and share, and restart and delete through the
// confirm dialog in a temporary data folder, removing exactly the picture's own files and keys.

#include "LibraryPages.h"

#include "library/UIPictureSelection.h"

#include "ui/Dialogs.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/PathConstant.h"

#include "engine/io/Io.h"

#include <map>
#include <set>

namespace librarytest {
namespace {

// Drives the picture action popup by clicks and then reads what it left behind. A test opens a
// page, fills the catalogue, shows the popup over that page and clicks a button; restart and
// delete wait for an answer in the confirm dialog. Progress writes a picture's whole trace, and
// Files and KeysOf read it back, so a removal is judged both by what is gone and by what stays.
// Sharing, badges and effects are read from recorded calls.
class PictureSelectionTest : public LibraryPageTest {
protected:
    UIPictureSelection& Show(const std::string& id) {
        UIPage::ShowPage<UIPictureSelection>(Card(id));
        auto* popup = UIPage::TryGetUIPage<UIPictureSelection>();
        EXPECT_TRUE(popup && popup->viewObject);
        return *popup;
    }
    static bool Shown(const engine::Handle<engine::Object>& object) {
        return object && object.Get()->ActiveSelf();
    }
    // Runs the listeners directly, without pointer input. The assertion returns only from this
    // helper, so a missing button fails the test but the test body goes on.
    static void Click(const engine::Handle<engine::Object>& button) {
        ASSERT_TRUE(button);
        button.Get()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    // Restart and delete change nothing until this answer, so it must follow the click that opened
    // the dialog.
    void ConfirmYes() {
        auto* dialog = UIPage::TryGetUIPage<UIConfirmWindow>();
        ASSERT_NE(dialog, nullptr);
        Click(dialog->yesBtTransform);
    }
    void Completed(const std::string& id) { AddToList(ConstantUtils::CompletedPictureID, id); }
    void Painted(const std::string& id) { AddToList(ConstantUtils::PaintedPictureID, id); }

    // The picture's files and keys, and those of a neighbour that must survive.
    void Progress(const std::string& id) {
        // The picture must be in the catalogue already, because Uid writes a number into its card.
        // Afterwards KeysOf finds seven entries for it.
        const std::string p = PathConstant::PersistentDataPath();
        ASSERT_TRUE(engine::io::WriteText(p + "/" + id + ".op", "ops"));
        ASSERT_TRUE(engine::io::WriteText(p + "/" + id + "_colthu.png", "png"));
        // This file is there to be spared: a restart or delete of a bitmap picture removes the .op
        // and _colthu.png files but not this one.
        ASSERT_TRUE(engine::io::WriteText(p + "/" + id + "_thu.png", "kept"));
        helper->SetCardProgress(id, 0.7f);
        helper->SetIsCardRewardInProgress(id, 0.5f, 1);
        helper->SetIsCardProgressPopup(id, 0.5f, 1);
        helper->SetVectorFillRecord(Uid(id), "fills");
        Painted(id);
        Completed(id);
        AddToList(ConstantUtils::PaintedNewPictureID, id);
        // The step has to match the 0.5 used above, since it is part of the key names:
        // IsCardRewardInProgress_p0.5 for picture p.
        sources.rewardSteps.push_back({id, {0.5f}});
    }
    [[nodiscard]] static std::set<std::string> Files() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(PathConstant::PersistentDataPath()))
            if (entry.is_regular_file()) names.insert(entry.path().filename().string());
        return names;
    }
    // A picture number of its own for each picture, as vector pictures have.
    std::string Uid(const std::string& id) {
        // The number is worked out before the insert, so the first picture gets 101 and the second
        // 102. A known id keeps its entry, and the card is written only on the first call, so a
        // uid that a test sets later is not overwritten.
        auto [entry, added] = uids.try_emplace(id, std::to_string(101 + uids.size()));
        if (added) Card(id)->uid = entry->second;
        return entry->second;
    }
    // Gives names for just the entries that exist, so one comparison of sets shows both what was
    // removed and what was kept.
    [[nodiscard]] std::set<std::string> KeysOf(const std::string& id) {
        std::set<std::string> keys;
        for (const std::string& key : {"CARD_PROGRESS" + id, "IsCardRewardInProgress_" + id + "0.5",
                                       "IsCardProgressPopup_" + id + "0.5"})
            if (prefs->HasKey(key)) keys.insert(key);
        if (prefs->HasKey(PlayerPrefHelper::VectorFillRecordKey(Uid(id)))) keys.insert("fillRecord");
        if (InList(ConstantUtils::PaintedPictureID, id)) keys.insert("painted");
        if (InList(ConstantUtils::CompletedPictureID, id)) keys.insert("completed");
        if (InList(ConstantUtils::PaintedNewPictureID, id)) keys.insert("paintedNew");
        return keys;
    }
    std::map<std::string, std::string> uids;
};

TEST_F(PictureSelectionTest, ButtonsFollowTheFinishedStateAndThePageUnderThePopup) {
    enum class Under { MainMenu, New, Theme, MyWork, Achievement };
    // Finishing a picture swaps continue for restart, save and share and turns its effects on. My
    // Work adds delete, and lets an unfinished picture be restarted as well. Achievement stands
    // for a page without a rule of its own, where continue, restart and delete stay visible.
    const struct {
        const char* what;
        Under under;
        bool finished;
        bool cont, restart, del, save, share;
        bool effects;
    } cases[] = {
        {"finished over the main menu", Under::MainMenu, true, false, true, false, true, true, true},
        {"finished over the New page", Under::New, true, false, true, false, true, true, true},
        {"finished over a theme page", Under::Theme, true, false, true, false, true, true, true},
        {"unfinished over My Work", Under::MyWork, false, true, true, true, false, false, false},
        {"finished over My Work", Under::MyWork, true, false, true, true, true, true, true},
        {"unfinished over the main menu", Under::MainMenu, false, true, false, false, false, false, false},
        {"another page leaves them as they are", Under::Achievement, false, true, true, true, false, false,
         false},
    };
    for (const auto& c : cases) {
        // Pages and picture lists would carry over from the row before, and a finished mark for p
        // would spoil the unfinished rows.
        LibraryPageTest::TearDown();
        LibraryPageTest::SetUp();
        // The page has to be open before the popup is shown, as the popup chooses its buttons by
        // what lies under it.
        switch (c.under) {
            case Under::MainMenu:
                OnPage<UIMainMenu>();
                break;
            case Under::New:
                OnPage<UINew>();
                break;
            case Under::Theme:
                OnPage<UIThemePage>();
                break;
            case Under::MyWork:
                OnPage<UIMyWork>();
                break;
            case Under::Achievement:
                OnPage<UIAchievement>();
                break;
        }
        Catalogue({{.id = "p"}});
        Card("p")->effects = "sparkle,rain";
        if (c.finished) Completed("p");
        UIPictureSelection& popup = Show("p");
        EXPECT_EQ(Shown(popup.bottomBg), c.cont) << c.what;
        EXPECT_EQ(Shown(popup.restartBtTrans), c.restart) << c.what;
        EXPECT_EQ(Shown(popup.deleteBtTrans), c.del) << c.what;
        EXPECT_EQ(Shown(popup.saveBtTrans), c.save) << c.what;
        EXPECT_EQ(Shown(popup.shareBtTrans), c.share) << c.what;
        // The effects text is passed on whole, not split at the comma, and not at all for an
        // unfinished picture.
        EXPECT_EQ(decorations.effects,
                  c.effects ? std::vector<std::string>{"sparkle,rain"} : std::vector<std::string>{})
            << c.what;
    }
}

TEST_F(PictureSelectionTest, DeleteHiddenOverTheMainMenuIsBackOnTheNextShowFromMyWork) {
    OnPage<UIMainMenu>();
    Catalogue({{.id = "p"}});
    UIPictureSelection& popup = Show("p");
    // The popup object is reused, and the same reference is read again after the second show. A
    // button hidden by one show therefore stays hidden unless a later show turns it on.
    EXPECT_FALSE(Shown(popup.deleteBtTrans));
    Click(engine::Handle<engine::Object>(popup.viewObject.Get()->FindChild("NewPanel")));
    EXPECT_FALSE(popup.viewObject.Get()->ActiveSelf());
    OnPage<UIMyWork>();
    Show("p");
    EXPECT_TRUE(Shown(popup.deleteBtTrans));
}

TEST_F(PictureSelectionTest, TheLikeBadgeSitsByTheShapeOfThePictureAndIsMadeAfreshEachShow) {
    OnPage<UIMainMenu>();
    Catalogue({{.id = "plain"}, {.id = "square"}, {.id = "tall"}});
    Card("square")->theme = "t1";
    Card("square")->shape = "1";
    Card("tall")->theme = "t1";
    Card("tall")->shape = "2";
    // Without theme and shape the badge sits at (458, -438); with a theme, shape 1 puts it at
    // (415, -295) and shape 2 at (380, -480).
    const struct {
        const char* id;
        engine::Vector3 at;
    } cases[] = {{"plain", {458, -438, 0}}, {"square", {415, -295, 0}}, {"tall", {380, -480, 0}}};
    engine::Object* previous = nullptr;
    for (const auto& c : cases) {
        UIPictureSelection& popup = Show(c.id);
        ASSERT_FALSE(decorations.badges.empty());
        EXPECT_EQ(decorations.badges.back().id, c.id);
        EXPECT_EQ(decorations.badges.back().position, c.at) << c.id;
        if (previous) {
            // The old badge is only marked for destruction at this point, so the raw pointer can
            // still be asked.
            EXPECT_TRUE(previous->IsDestroyPending());
        }
        previous = popup._uiLikeInfo.Get();
        popup.Hide();
    }
}

TEST_F(PictureSelectionTest, SaveAndShareGoThroughTheSharingOfTheirEngine) {
    OnPage<UIMainMenu>();
    Catalogue({{.id = "bitmap"}, {.id = "vector"}});
    Card("vector")->isColoring = "1";
    Completed("bitmap");
    Completed("vector");
    UIPictureSelection& popup = Show("bitmap");
    Click(popup.saveBtTrans);
    // The popup is still open from the first picture and must take over the second, or the share
    // call would name the wrong one.
    Show("vector");
    Click(popup.shareBtTrans);
    using Call = RecordingSharing::Call;
    EXPECT_EQ(sharing.calls, (std::vector<Call>{{"bitmap", "bitmap", ShareSaveType::Share_Local},
                                                {"vector", "vector", ShareSaveType::Share_Social}}));
    EXPECT_TRUE(popup.viewObject.Get()->ActiveSelf());  // the popup stays open
}

TEST_F(PictureSelectionTest, ContinueOpensThePaintingOrTheClimbTowerForItsRewardPicture) {
    OnPage<UIMyWork>();
    Catalogue({{.id = "mine"}, {.id = "tower"}});
    access.owned.insert("mine");
    access.climbTower.insert("tower");
    UIPictureSelection& popup = Show("tower");
    // A climb tower picture opens the tower's detail and no painting. It goes first, because the
    // check for no UIPaint page could fail once the owned picture had opened one.
    Click(popup.continueBtTrans);
    EXPECT_EQ(access.towerDetail, 1);
    EXPECT_EQ(UIPage::TryGetUIPage("UIPaint"), nullptr);
    EXPECT_FALSE(popup.viewObject.Get()->ActiveSelf());
    Show("mine");
    Click(popup.continueBtTrans);
    EXPECT_NE(UIPage::TryGetUIPage("UIPaint"), nullptr);
    EXPECT_EQ(ConstantUtils::enterType, 0);  // entered from My Work
    EXPECT_FALSE(popup.viewObject.Get()->ActiveSelf());
}

TEST_F(PictureSelectionTest, RestartOfABitmapPictureRemovesExactlyItsProgressAndOpensItEmpty) {
    OnPage<UIMyWork>();
    Catalogue({{.id = "p"}, {.id = "other"}});
    Progress("p");
    Progress("other");
    const std::set<std::string> before = Files();
    UIPictureSelection& popup = Show("p");
    Click(popup.restartBtTrans);
    ConfirmYes();
    std::set<std::string> removed;
    // set_difference needs sorted input, which std::set gives. It lists the names that vanished
    // and ignores new ones, so files written by the painting page do not matter, while a lost file
    // of "other" would show.
    std::ranges::set_difference(before, Files(), std::inserter(removed, removed.end()));
    EXPECT_EQ(removed, (std::set<std::string>{"p.op", "p_colthu.png"}));
    // The progress value is stored as 0; the painted-new entry stays; the fill record of a bitmap
    // picture is not its to touch.
    EXPECT_EQ(KeysOf("p"), (std::set<std::string>{"CARD_PROGRESSp", "fillRecord", "paintedNew"}));
    EXPECT_EQ(helper->GetCardProgress("p"), 0.0f);
    EXPECT_EQ(KeysOf("other").size(), 7u);
    EXPECT_EQ(UIPage::TryGetUIPage("UIConfirmWindow"), nullptr);
    EXPECT_FALSE(popup.viewObject.Get()->ActiveSelf());
    ASSERT_NE(UIPage::TryGetUIPage("UIPaint"), nullptr);
}

TEST_F(PictureSelectionTest, RestartOfAVectorPictureDeletesTheFillRecordOfItsNumberOnly) {
    OnPage<UIMainMenu>();
    Catalogue({{.id = "v"}, {.id = "w"}});
    Card("v")->isColoring = "1";
    Progress("v");
    Progress("w");
    // The colouring writes the record under the picture's number, "42" for the uid "0042".
    Card("v")->uid = "0042";
    // Progress left its record under 101, the number from Uid. With the new uid the restart has to
    // look under 42, without the leading zeros.
    prefs->SetString("42", "fills");
    // An unrelated setting, which must survive because only a number can name a fill record.
    prefs->SetString("lastCheckRecommendPictureTime", "2026-03-10");
    UIPictureSelection& popup = Show("v");
    Click(popup.restartBtTrans);
    ConfirmYes();
    EXPECT_FALSE(prefs->HasKey("42"));
    EXPECT_TRUE(prefs->HasKey("lastCheckRecommendPictureTime"));
    EXPECT_EQ(KeysOf("w").size(), 7u);
    EXPECT_TRUE(
        std::filesystem::exists(PathConstant::PersistentDataPath() + "/v.op"));  // not the vector engine's
    EXPECT_FALSE(std::filesystem::exists(PathConstant::PersistentDataPath() + "/v_colthu.png"));
    EXPECT_NE(UIPage::TryGetUIPage("UIPaintingPanel"), nullptr);
    EXPECT_FALSE(InList(ConstantUtils::CompletedPictureID, "v"));
}

TEST(VectorFillRecordKey, IsThePictureNumberInDecimal) {
    // The whole text must be a number that fits in 32 signed bits: 2147483647 passes and
    // 2147483648 gives no key. Leading zeros go, a minus sign stays, and a space or letter spoils
    // the text. A name like CompletedPictureID must give no key, or deleting a fill record could
    // wipe that list.
    const struct {
        const char* uid;
        const char* key;
    } cases[] = {{"42", "42"}, {"0042", "42"}, {"-7", "-7"}, {"2147483647", "2147483647"}, {"2147483648", ""},
                 {"", ""},     {"4a", ""},     {" 4", ""},   {"CompletedPictureID", ""}};
    for (const auto& c : cases) EXPECT_EQ(PlayerPrefHelper::VectorFillRecordKey(c.uid), c.key) << c.uid;
}

TEST_F(PictureSelectionTest, DeleteRemovesThePicturesWorkAndRefreshesMyWork) {
    OnPage<UIMyWork>();
    auto* myWork = UIPage::TryGetUIPage<UIMyWork>();
    ASSERT_NE(myWork, nullptr);
    // Opening the page may already have counted refreshes, so the test looks for one more than
    // before and not for a fixed number.
    const int refreshesBefore = myWork->refreshes;
    Catalogue({{.id = "p"}, {.id = "other"}});
    Progress("p");
    Progress("other");
    // The cached texture has to go along with the files, or the pool would still hand out a
    // picture of the deleted work.
    auto texture = engine::Texture2D::FromImage(engine::Image::Create(4, 4, engine::PixelFormat::RGBA32));
    ASSERT_EQ(TextureCachePoolManager::GetInsatnce().AddTextureToPool("p", texture), PoolAdd::Stored);
    const std::set<std::string> before = Files();
    UIPictureSelection& popup = Show("p");
    ASSERT_TRUE(Shown(popup.deleteBtTrans));
    Click(popup.deleteBtTrans);
    ConfirmYes();
    std::set<std::string> removed;
    std::ranges::set_difference(before, Files(), std::inserter(removed, removed.end()));
    EXPECT_EQ(removed, (std::set<std::string>{"p.op", "p_colthu.png"}));
    EXPECT_EQ(KeysOf("p"), (std::set<std::string>{"CARD_PROGRESSp", "fillRecord", "paintedNew"}));
    EXPECT_EQ(KeysOf("other").size(), 7u);
    EXPECT_EQ(TextureCachePoolManager::GetInsatnce().GetTextureFromPool("p"), nullptr);
    EXPECT_EQ(myWork->refreshes, refreshesBefore + 1);
    EXPECT_EQ(UIPage::TryGetUIPage("UIConfirmWindow"), nullptr);
    EXPECT_FALSE(popup.viewObject.Get()->ActiveSelf());
}

TEST_F(PictureSelectionTest, AnIdThatIsNoPlainNameRemovesNothing) {
    OnPage<UIMyWork>();
    Catalogue({{.id = ".."}, {.id = "x/../../y"}});
    const std::string parent = (temp.Path() / ".op").string();
    ASSERT_TRUE(engine::io::WriteText(parent, "outside"));
    // File names are built from the id, as in p.op, so an id with path steps in it must not be
    // used for a removal. Both ids go through the dialog to Yes, and the file written above must
    // still be there.
    for (const char* id : {"..", "x/../../y"}) {
        UIPictureSelection& popup = Show(id);
        Click(popup.deleteBtTrans);
        ConfirmYes();
    }
    EXPECT_TRUE(std::filesystem::exists(parent));
}

TEST_F(PictureSelectionTest, NoInTheConfirmDialogChangesNothing) {
    OnPage<UIMyWork>();
    Catalogue({{.id = "p"}});
    Progress("p");
    const std::set<std::string> before = Files();
    UIPictureSelection& popup = Show("p");
    Click(popup.restartBtTrans);
    auto* dialog = UIPage::TryGetUIPage<UIConfirmWindow>();
    ASSERT_NE(dialog, nullptr);
    // No leaves files and keys alone and keeps the popup open for another choice, whereas Yes
    // closes it.
    Click(dialog->noBtTransform);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(KeysOf("p").size(), 7u);
    EXPECT_TRUE(popup.viewObject.Get()->ActiveSelf());
    EXPECT_EQ(UIPage::TryGetUIPage("UIPaint"), nullptr);
}

}  // namespace
}  // namespace librarytest
