// The popup queue: which waiting type shows (priority, ties, page kinds), cover and duplicate
// pushes, closes, the skip rules, a popup that cannot be built, and queue files across a restart.

#include "UiTestSupport.h"

#include "ui/LocalLanguageManager.h"
#include "ui/PopUpManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"

#include "tests/support/TempFolder.h"

namespace ui_test {
namespace {

// Template for rows that name none of their own. It has to hold a popup component, since a
// template without one uses up its trigger and shows nothing.
constexpr std::string_view kNotice = "UI/Popups/UIPopupNotice";

// The scene is a comma-separated list of the page kinds a type may show on, and -1 among them
// matches any page, so "4,-1" shows everywhere. With cover set, a new trigger replaces the one
// already waiting. The show layer stays at 2, as no test here varies it.
PopupConfig Row(PopUpType type, int priority, std::string scene, bool cover = false,
                std::string path = std::string(kNotice)) {
    return {type, priority, std::move(scene), 2, std::move(path), cover};
}

// Changing the flag tells the queue nothing. A test that ends the ad must also call OnAdClosed, as
// the app would when the ad goes away.
class FakeAd final : public AdScreenState {
public:
    [[nodiscard]] bool IsShowAd() const override { return onScreen; }
    bool onScreen = false;
};

class PopUpManagerTest : public PageTest {
protected:
    // The persistent folder must point at the temporary one before Start runs, because the manager
    // keeps one queue file per popup type there. Each test has its own fixture and folder, so
    // triggers do not leak from one test to the next.
    void SetUp() override {
        PageTest::SetUp();
        RegisterPopupTypes();
        RegisterLocalisationTypes();
        engine::Settings::Instance().Set("folders.persistent", folder.Path().string());
        services.Provide<AdScreenState>(ad);
    }
    // A fresh manager over the rows, as a new run would make it.
    PopUpManager& Start(std::vector<PopupConfig> rows) {
        // Only the old manager goes, while its queue files stay in the folder. The new one
        // therefore picks up the waiting triggers, which is how a restart is played. The service
        // has to be replaced too, or the framework would go on using the old manager.
        if (managerObject) world->Destroy(*managerObject);
        managerObject = &world->CreateObject("PopUpManager");
        PopUpManager& made = managerObject->AddComponent<PopUpManager>();
        made.InitData(std::move(rows));
        services.Replace<PopupQueue>(made);
        manager = &made;
        return made;
    }
    // Returns a copy, so a result taken earlier does not change when the queue moves on. The
    // lookup throws for a type without an entry, so ask only about types that have a row.
    [[nodiscard]] std::vector<PopUpTrigger> Queue(PopUpType type) const {
        return manager->popUpDataDict().at(type)._triggerData.triggerList;
    }
    [[nodiscard]] std::size_t Pending(PopUpType type) const { return Queue(type).size(); }

    test_support::TempFolder folder;
    FakeAd ad;
    engine::Object* managerObject = nullptr;
    PopUpManager* manager = nullptr;
};

// Each case pushes its triggers in one frame, then closes popup after popup and notes which type
// each one came from. The expected list leaves out types that must keep waiting, such as Theme
// with scene "0,1" on the settings page.
TEST_F(PopUpManagerTest, TheLowestPriorityNumberAllowedHereShowsFirstAndTheEarlierRowWinsTies) {
    using T = PopUpType;
    struct Case {
        const char* what;
        std::vector<PopupConfig> rows;
        std::string page;           // the page kind the player is on
        std::vector<T> pushed;      // one trigger each, in this order
        std::vector<T> shownOrder;  // the types shown, closing each normally
    };
    const std::vector<Case> cases = {
        {"priority 1 before 3, the second in the same frame as the first closes",
         {Row(T::Theme, 3, "0"), Row(T::Achievement, 1, "0")},
         "UIMainMenu",
         {T::Theme, T::Achievement},
         {T::Achievement, T::Theme}},
        {"a tie goes to the earlier row",
         {Row(T::Email, 2, "-1"), Row(T::Social, 2, "-1")},
         "UIMainMenu",
         {T::Social, T::Email},
         {T::Email, T::Social}},
        {"kinds 0 and 1 never show on the settings page",
         {Row(T::Theme, 1, "0,1"), Row(T::Email, 5, "7")},
         "UISettings",
         {T::Theme, T::Email},
         {T::Email}},
        {"-1 shows anywhere",
         {Row(T::Theme, 1, "0"), Row(T::Social, 9, "4,-1")},
         "UIMyWork",
         {T::Theme, T::Social},
         {T::Social}},
        {"an unconfigured type never shows", {Row(T::Theme, 1, "0")}, "UIMainMenu", {T::Score}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so files of the case before must go first. Without this the
        // Theme trigger left waiting in the fourth case would be loaded by the fifth and shown on
        // the main menu, where nothing is expected.
        for (const PopupConfig& row : c.rows) (void)engine::io::DeleteFile(PopUpManager::QueueFile(row.type));
        PopUpManager& queue = Start(c.rows);
        UIPage::SetPageType(c.page);
        for (T type : c.pushed) queue.PushPopUpData(type, "x");
        // Pushing only queues. The choice is made once the frame runs, with all triggers waiting,
        // so in the first case Achievement (priority 1) shows before Theme (priority 3) although
        // Theme was pushed first.
        Frames(1);
        std::vector<T> shown;
        // The step limit ends the loop if closing should keep bringing up popups, so a broken
        // queue fails the comparison below instead of hanging the run.
        for (std::size_t step = 0; step < 8 && queue.PopUpUI(); ++step) {
            // The shown type is the one whose trigger was consumed.
            for (T type : queue.configOrder()) {
                // An empty queue alone does not prove a type was shown. It may never have been
                // pushed, which waited rules out, or it was shown in an earlier step, which
                // counted rules out.
                const bool waited = std::find(c.pushed.begin(), c.pushed.end(), type) != c.pushed.end();
                const bool counted = std::find(shown.begin(), shown.end(), type) != shown.end();
                if (waited && !counted && Pending(type) == 0) shown.push_back(type);
            }
            queue.PopUpUI()->CloseCallback();  // the next one follows at once
        }
        EXPECT_EQ(shown, c.shownOrder);
        EXPECT_FALSE(queue.IsShowPopupUI());
        Frames(1);
    }
}

// No frame runs here, so the lists are read before anything can be shown and consumed. A trigger
// without a value counts as a value of its own: "7" and nullopt are both kept, each once, while
// the cover type drops "a" when "b" arrives.
TEST_F(PopUpManagerTest, DuplicatesAreKeptOnceAndCoverTypesKeepOnlyTheirLatestTrigger) {
    PopUpManager& queue = Start({Row(PopUpType::Achievement, 1, "5"), Row(PopUpType::Theme, 2, "5", true)});
    queue.PushPopUpData(PopUpType::Achievement, "7");
    queue.PushPopUpData(PopUpType::Achievement, "7");
    queue.PushPopUpData(PopUpType::Achievement, std::nullopt);
    queue.PushPopUpData(PopUpType::Achievement, std::nullopt);
    queue.PushPopUpData(PopUpType::Theme, "a");
    queue.PushPopUpData(PopUpType::Theme, "b");
    EXPECT_EQ(Queue(PopUpType::Achievement), (std::vector<PopUpTrigger>{"7", std::nullopt}));
    EXPECT_EQ(Queue(PopUpType::Theme), (std::vector<PopUpTrigger>{"b"}));
    queue.DeleteData(PopUpType::Achievement, "7");
    EXPECT_EQ(Queue(PopUpType::Achievement), (std::vector<PopUpTrigger>{std::nullopt}));
}

TEST_F(PopUpManagerTest, NothingShowsWhileAnAdOrAnotherPopupIsUp) {
    PopUpManager& queue = Start({Row(PopUpType::Achievement, 1, "-1"), Row(PopUpType::Email, 2, "-1")});
    std::vector<std::pair<PopUpType, bool>> events;
    // The event is reached through the class, not the manager, and the handler refers to a local
    // list. It is therefore unsubscribed at the end of the test, under the same key.
    PopUpManager::OnExceuteEvent().Subscribe(
        this, [&](PopUpType type, bool showing) { events.emplace_back(type, showing); });
    ad.onScreen = true;
    queue.PushPopUpData(PopUpType::Achievement, "1");
    // The evaluation caused by the push comes and goes during these frames. The trigger has to
    // stay queued through it, or there would be nothing left to show when the ad closes.
    Frames(2);
    EXPECT_EQ(queue.PopUpUI(), nullptr);
    ad.onScreen = false;
    queue.OnAdClosed();
    // No frame has run since OnAdClosed, so that call itself must evaluate the queue and build the
    // popup.
    ASSERT_NE(queue.PopUpUI(), nullptr);

    engine::ScopedLogCapture log;
    queue.PushPopUpData(PopUpType::Email, "m");
    Frames(1);
    EXPECT_TRUE(log.Contains("ShowPopup is True !!!"));
    EXPECT_EQ(Pending(PopUpType::Email), 1u);
    // The event is raised even for an evaluation that shows nothing. Its flag is true here because
    // the Achievement popup is still up.
    EXPECT_EQ(events.back(), std::make_pair(PopUpType::Email, true));
    // A jump close leaves the next one for the page show that follows.
    queue.PopUpUI()->JumpCallback();
    EXPECT_EQ(queue.PopUpUI(), nullptr);
    EXPECT_FALSE(queue.IsShowPopupUI());
    // CloseCallback would have shown Email at once. After JumpCallback its trigger is still
    // waiting, since the player is on the way to another page.
    EXPECT_EQ(Pending(PopUpType::Email), 1u);
    queue.JumpUI();  // nothing up: nothing changes
    EXPECT_TRUE(queue.GetIsHasPopupData());
    PopUpManager::OnExceuteEvent().Unsubscribe(this);
}

// Achievement and Email tie at priority 1, so row order puts the two broken types ahead of Social.
// Were a failed build to keep its trigger, the same type would be chosen at every evaluation and
// Social would never get its turn.
TEST_F(PopUpManagerTest, APopupThatCannotBeBuiltDropsItsTriggerAndTheNextOneShows) {
    PopUpManager& queue =
        Start({Row(PopUpType::Achievement, 1, "-1", false, "UI/Popups/Missing"),
               Row(PopUpType::Email, 1, "-1", false, "UI/Prefabs/UIToast"), Row(PopUpType::Social, 2, "-1")});
    queue.PushPopUpData(PopUpType::Achievement, "1");
    queue.PushPopUpData(PopUpType::Email, "2");
    queue.PushPopUpData(PopUpType::Social, "3");
    engine::ScopedLogCapture log;
    Frames(1);
    EXPECT_EQ(queue.PopUpUI(), nullptr);  // the template is missing
    EXPECT_EQ(Pending(PopUpType::Achievement), 0u);
    // A failed build ends its evaluation without trying the next type, so each remaining type
    // needs a call of its own.
    queue.Exceute();  // the toast template has no popup component
    EXPECT_EQ(Pending(PopUpType::Email), 0u);
    queue.Exceute();
    ASSERT_NE(queue.PopUpUI(), nullptr);
    EXPECT_EQ(queue.PopUpUIName(), "UIPopupNotice");
    EXPECT_EQ(Pending(PopUpType::Social), 0u);
    EXPECT_TRUE(log.Contains("show open notice ui"));
}

TEST_F(PopUpManagerTest, QueuedTriggersSurviveARestartAndADamagedFileIsAnEmptyQueue) {
    const std::vector<PopupConfig> rows = {Row(PopUpType::RecommendDaily, 1, "0"),
                                           Row(PopUpType::Email, 2, "0")};
    // Both rows allow kind 0 only, so on the settings page nothing shows and the triggers stay in
    // the queue for the restart.
    UIPage::SetPageType("UISettings");
    Start(rows).PushPopUpData(PopUpType::RecommendDaily, "pic-1");
    manager->PushPopUpData(PopUpType::RecommendDaily, "pic-2");
    Frames(1);
    EXPECT_EQ(manager->PopUpUI(), nullptr);
    ASSERT_TRUE(engine::io::IsFile(folder.Path() / "popupTrigger_9.data"));
    const auto text = engine::io::ReadText(folder.Path() / "popupTrigger_9.data");
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Value().find("TriggerData"), std::string::npos);  // values only
    // Written before the second Start, because a manager reads the queue files when it is set up.
    // The damaged file costs Email its queue, but RecommendDaily's must still load in full and in
    // order.
    ASSERT_TRUE(engine::io::WriteText(folder.Path() / "popupTrigger_17.data", "\x01garbage{"));

    engine::ScopedLogCapture log;
    PopUpManager& next = Start(rows);
    EXPECT_EQ(Queue(PopUpType::RecommendDaily), (std::vector<PopUpTrigger>{"pic-1", "pic-2"}));
    EXPECT_TRUE(Queue(PopUpType::Email).empty());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Warning, "a queue file that this game did not write"));
    UIPage::SetPageType("UIMainMenu");
    // One evaluation takes one trigger: "pic-1" leaves the list and the file is rewritten, while
    // "pic-2" waits for the next turn.
    next.Exceute();
    ASSERT_NE(next.PopUpUI(), nullptr);
    // Consumed once shown, on disk too.
    EXPECT_EQ(TriggerData::Deserialize(engine::io::ReadText(folder.Path() / "popupTrigger_9.data").Value())
                  .triggerList,
              (std::vector<PopUpTrigger>{"pic-2"}));
}

TEST_F(PopUpManagerTest, TheShippedConfigurationLoadsAndTheThemePopupClosesItself) {
    const auto json = engine::Resources::LoadJson(PopUpManager::kConfigAsset);
    ASSERT_TRUE(json);
    const auto rows = ParsePopupConfigList(*json);
    ASSERT_TRUE(rows) << rows.GetError().Message();
    EXPECT_FALSE(rows.Value().empty());
    // The second scene entry is not a number. The whole list is refused rather than the row being
    // dropped or read as "0" alone.
    EXPECT_FALSE(ParsePopupConfigList(engine::Json::parse(
        R"({"popupConfigList":[{"type":1,"priority":1,"scene":"0,x","showLayer":2,"templatePath":"a","isCover":false}]})")));

    PopUpManager& queue = Start(rows.Value());
    UIPage::SetPageType("UIMainMenu");
    queue.PushPopUpData(PopUpType::Theme, "t");
    Frames(1);
    ASSERT_EQ(queue.PopUpUIName(), "UIPopupTheme");
    EXPECT_EQ(queue.PopUpUI()->GetObject()->Parent(), UIRoot::Instance().popupRoot());
    // The test calls no close callback, so the popup can only go by itself. The limit of 400
    // frames keeps a popup that stays up from blocking the run, and the check after the loop then
    // fails.
    for (int i = 0; i < 400 && queue.PopUpUI(); ++i) Frames(1);
    EXPECT_EQ(queue.PopUpUI(), nullptr);
    EXPECT_FALSE(queue.IsShowPopupUI());
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// The queued popups use the game's own component types, which the engine's check of UI/Prefabs
// does not know; they are checked here with the ui folder's types.
TEST(PopupTemplates, UseKnownTypesAndProperties) {
    // There is no fixture here to set up the process. The registry is cleared and filled again so
    // that the result does not depend on which tests ran before.
    engine::ResetProcessState();
    engine::RegisterUiTypes();
    RegisterPopupTypes();
    RegisterLocalisationTypes();
    const std::vector<std::string> paths =
        engine::Resources::List("UI/Popups", engine::ResourceKind::Template);
    // An empty list would let the loop below pass without checking a single template.
    EXPECT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto json = engine::Resources::LoadJson(path);
        ASSERT_TRUE(json);
        // A popup of a folder above ui (its root names a type ui does not know) is checked with
        // every game type by the app's template test.
        bool ours = true;
        // Only the root's components decide whether a template is skipped. An unknown type on a
        // child still reaches the validation and fails it.
        for (const auto& component : json->value("components", engine::Json::array()))
            if (!engine::TypeRegistry::Instance().Find(component.value("type", ""))) ours = false;
        if (!ours) continue;
        const engine::Status valid = engine::Templates::Validate(*json);
        EXPECT_TRUE(valid) << valid.GetError().Message();
    }
}

}  // namespace
}  // namespace ui_test
