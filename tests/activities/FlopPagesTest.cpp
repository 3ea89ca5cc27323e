// The card-flop pages on the virtual clock, built from the game's templates: the cards dealt,
// turned, shuffled and flipped with the theme protection, the reward popup's layouts and close
// codes, the free flip of a rookie level, flip-all for the items not won yet, the floating entry
// and the panel's step bar.

#include "ActivitiesFixture.h"

#include "activities/Poker.h"
#include "activities/UIFlop.h"

#include "rewards/Warehouse.h"

#include "services/ads/AdManager.h"

#include "ui/Dialogs.h"
#include "ui/Effects.h"
#include "ui/Module.h"
#include "ui/PopUpManager.h"
#include "ui/UIRoot.h"

#include "core/CommonUtil.h"

#include "engine/scroller/Scroller.h"

namespace activitytest {
namespace {

// Texts as "t<id>", with their arguments where they take some: "t161[2]".
class ArgumentTexts final : public TextTable {
public:
    // The placeholders stay in the text for the caller to fill, so an expected text shows both the
    // id and the arguments passed. An id that takes arguments has to be in the list for its count;
    // otherwise it reads as plain "t<id>" and its arguments stay invisible.
    std::string GetStringById(int id) override {
        if (id == 219) return "Spend {0} tokens?";
        static constexpr int kOne[] = {160, 161, 234, 235};
        static constexpr int kTwo[] = {236};
        static constexpr int kThree[] = {155};
        std::string text = "t" + std::to_string(id);
        if (std::ranges::find(kOne, id) != std::end(kOne)) text += "[{0}]";
        if (std::ranges::find(kTwo, id) != std::end(kTwo)) text += "[{0},{1}]";
        if (std::ranges::find(kThree, id) != std::end(kThree)) text += "[{0},{1},{2}]";
        return text;
    }
};

// Runs the flop pages in a test world whose clock moves only when a test ticks it. A test sets a
// day or rookie configuration, shows the main menu, opens the panel and then raises the same
// events and handlers that the pages use, waiting out each animation with Seconds().
class FlopPagesTest : public ActivitiesTest {
protected:
    // The order matters: the base fixture provides the world and services, the component types are
    // registered before objects are built, and the popup queue is provided before its data is
    // initialised.
    void SetUp() override {
        ActivitiesTest::SetUp();
        services.Replace<TextTable>(argumentTexts);
        engine::UiScreen::SetSize(540, 960);
        engine::RegisterScrollerTypes();
        if (UiModule().registerTypes) UiModule().registerTypes();
        ActivitiesModule().registerTypes();
        // Called for its effect of bringing the root into being; the result is discarded on
        // purpose.
        static_cast<void>(UIRoot::Instance());
        popups = &world->CreateObject("PopUpManager").AddComponent<PopUpManager>();
        services.Provide<PopupQueue>(*popups);
        popups->InitData();
        TrackingManager::Create();
        // A fixed seed makes shuffles and substitute draws repeat from run to run, which the
        // golden logs need. An extra random draw anywhere before a noted step can change them.
        CommonUtil::SetRandomSeed(7);
        // Pictures "n" without a theme, "t" of a theme ("w" a rectangular one).
        Catalogue({{"n1", "4", ""}, {"n2", "4", ""}, {"t1", "4", "th"}, {"t2", "4", "th"}, {"w1", "4", "th"}},
                  {{"4", "Animal"}, {"30", "Activity"}});
        if (const CardPtr wide = Hub().GetCardVO("w1")) wide->shape = "2";
    }

    // Today's row: two theme pictures, two others, hints and tokens; thresholds 1, 2, 3.
    void Day(std::string items = "1,t1|1,n1|3,2|1,t2|1,n2|5,30", std::string price = "12") {
        // Row 7 covers the test's day and row 8 starts at the moment row 7 ends, so one row is
        // current and one is still to come. The price goes into tokenCount as text, so that "" can
        // stand for no price.
        Json row = FlopRow("7", "G", "2027-01-04", "2027-01-05", std::move(items), "1,2,3");
        row["tokenCount"] = std::move(price);
        Hub().FlopActivityConfig = FlopRows({row, FlopRow("8", "G", "2027-01-05", "2027-01-06", "1,n1")});
        Centre();
    }
    void MainMenu() {
        Show<UIMainMenu>();
        Frames(2);
    }
    // Ticks whole frames until the time is reached. The 1e-6 taken off keeps rounding in the
    // summed frame times from costing one extra frame.
    void Seconds(double seconds) {
        const double end = world->Time().time + seconds - 1e-6;
        while (world->Time().time < end) world->Tick();
    }
    static UIFlop& Page() {
        UIFlop* page = UIPage::TryGetUIPage<UIFlop>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Entry() and Detail() look the page up at each call, so they also find the new page after
    // DestroyPage(). A reference kept from before that call must not be used again.
    static FlopActivitySuspension& Entry() { return *Page().suspension.Get(); }
    static FlopActivityDetail& Detail() { return *Page().detail.Get(); }
    void OpenDetail() {
        FlopActivity::ActiveDetail(true, std::nullopt);
        Frames(1);
    }
    const FlopData& Row() { return *Detail().ShownRow(); }
    // Lists the contents in the order of Pokers(), separated by spaces, for example "2 n2". Both
    // the place and the presence of a card show in the text.
    static std::string Cards() {
        std::string text;
        for (const Poker* card : Detail().Pokers())
            text += (text.empty() ? "" : " ") + card->bonusItem.itemContent;
        return text;
    }
    // Start, turned down and shuffled: pickable.
    void Start() {
        Detail().OnStartFlopButtonClick();
        // Waits 0.5 + 0.5 + 1.4 + 0.1 = 2.5 s. The five steps of 0.1 s fit the gaps between six
        // cards; smaller deals use the same wait and are simply ready earlier.
        Seconds(0.1 * 5 + 0.5 + 0.7 * 2 + 0.1);
        ASSERT_TRUE(Detail().IsCanPick());
    }
    // Finds a card by its content, which works because the deals used here hold no content twice.
    // When none matches, the failure is recorded and the first card returned, since the function
    // must return a reference.
    Poker& CardWith(const std::string& content) {
        for (Poker* card : Detail().Pokers())
            if (card->bonusItem.itemContent == content) return *card;
        ADD_FAILURE() << "no card " << content;
        return *Detail().Pokers().front();
    }
    // Gives null while the window does not exist or is not active, so a test can check that the
    // popup has not come up yet.
    static UIFlopActivityPopup* Popup() {
        UIFlopWindow* page = UIPage::TryGetUIPage<UIFlopWindow>();
        return page && page->isActive() ? page->Popup() : nullptr;
    }
    // The token purchase above the confirm line asks first: yes.
    static void Confirm() {
        // Does nothing when no dialog is up, so callers need not know whether the price was high
        // enough to be asked about.
        if (auto* dialog = UIPage::TryGetUIPage<UITwoButtonWindow>(); dialog && dialog->isActive())
            dialog->OnYesBtClick();
    }
    static void Click(engine::Object* object) {
        // Invokes the button's handler directly, without pointer input. It therefore does not
        // prove that the button is visible or can be reached.
        ASSERT_NE(object, nullptr);
        object->GetComponent<engine::Button>()->onClick.Invoke();
    }

    ArgumentTexts argumentTexts;
    PopUpManager* popups = nullptr;
};

TEST_F(FlopPagesTest, GetMagicPokerKeepsTheFirstFlipsOfADayOffTheThemePictures) {
    Day();
    PaintSteps(3);
    MainMenu();
    OpenDetail();
    struct Case {
        const char* what;
        const char* tapped;
        int flips;                      // this flip included
        std::vector<std::string> pool;  // the cards left in the panel
        bool turnsTapped;
    };
    const Case cases[] = {
        {"a theme picture on the first flip", "t1", 1, {"t1", "n1", "2", "t2", "n2", "30"}, false},
        {"a theme picture on the second flip", "t2", 2, {"t1", "n1", "2", "t2", "n2", "30"}, false},
        {"the third flip is not protected", "t1", 3, {"t1", "n1", "2", "t2", "n2", "30"}, true},
        {"a picture without theme is turned", "n1", 1, {"t1", "n1", "2", "t2", "n2", "30"}, true},
        {"an item is turned", "2", 1, {"t1", "n1", "2", "t2", "n2", "30"}, true},
        // n2 is won after dealing (below): an owned picture does not qualify.
        {"only theme pictures and an owned one left", "t1", 1, {"t1", "t2", "n2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deals all six cards afresh for each case; the cards outside the case's pool are then
        // removed.
        Detail().InitPokerPanel(Row());
        for (Poker* card : Detail().Pokers())
            if (std::ranges::find(c.pool, card->bonusItem.itemContent) == c.pool.end())
                card->GetObject()->GetWorld().DestroyImmediate(*card->GetObject());
        ASSERT_EQ(Detail().Pokers().size(), c.pool.size());
        // Only the last case has three cards. The picture is won after dealing because an owned
        // picture would not be dealt at all, and the case stands last because n2 stays owned
        // afterwards.
        if (c.pool.size() == 3) Warehouse::GetAssets("n2", AssetsType::Card);
        Row().SetFlopNumberToday(c.flips);
        Poker& tapped = CardWith(c.tapped);
        // The substitute is drawn at random, so the question is asked five times; one draw could
        // pass by luck.
        for (int draw = 0; draw < 5; ++draw) {
            const Poker* turned = Detail().GetMagicPoker(tapped);
            if (c.turnsTapped) {
                EXPECT_EQ(turned, &tapped);
                continue;
            }
            const CardPtr picture = Hub().GetCardVO(turned->bonusItem.itemContent);
            // A substitute may be any item that is no picture, or a picture without a theme. The
            // kind is tested first, so an item such as "30" passes without a catalogue entry.
            EXPECT_TRUE(turned->bonusItem.itemType != ItemType::Card || (picture && !picture->IsThemeCard()))
                << turned->bonusItem.itemContent;
        }
    }
    // Global configuration 10 at 0: no flip is protected.
    Hub().SetGlobalConfig({{"10", "0"}});
    Page().DestroyPage();
    MainMenu();
    OpenDetail();
    // This is a first flip, and n1 is still unowned and could stand in for t1. Getting t1 back is
    // therefore due to the configuration and not to a lack of substitutes.
    Row().SetFlopNumberToday(1);
    Poker& theme = CardWith("t1");
    EXPECT_EQ(Detail().GetMagicPoker(theme), &theme);
}

TEST_F(FlopPagesTest, ThresholdLabelsReadThousandsWithUpToThreeDecimals) {
    struct Label {
        int step;
        const char* text;
    };
    // Below 1000 the number stands as it is; from 1000 it is divided by 1000 and loses its
    // trailing zeros, so 2500 reads "2.5k" and 12345 keeps all three decimals.
    for (const Label& label : {Label{999, "999"}, Label{2000, "2k"}, Label{2500, "2.5k"}, Label{1000, "1k"},
                               Label{12345, "12.345k"}, Label{7, "7"}})
        EXPECT_EQ(FlopActivityDetail::StepFormat(label.step), label.text) << label.step;
}

TEST_F(FlopPagesTest, GoldenADayDealtStartedPickedWithTheProtectionAndBoughtWhole) {
    Day();
    PaintSteps(3);  // three chances
    MainMenu();
    EventLog log;
    OpenDetail();
    log.Note(fmt::format("dealt face up: {}", Cards()));
    log.Note(fmt::format("bar markers: {}", Detail().View("FunctionPanel/Progress/StepRoot")->ChildCount()));
    Start();
    log.Note(fmt::format("pickable, {}", Detail().TextOf("PokerTips")));
    Poker& theme = CardWith("t1");
    // Noted before the tap, because the protection puts another card at this place. Pokers() is
    // then indexed with it to find the card that really turned.
    const int tappedPlace = theme.GetObject()->GetTransform().SiblingIndex();
    Poker::OnBackClickEvent.Raise(theme);
    Poker* turned = Detail().Pokers()[static_cast<std::size_t>(tappedPlace)];
    log.Note(fmt::format("turned at the tapped place: {}", turned->bonusItem.itemContent));
    EXPECT_NE(turned, &theme);
    // Half of the 0.5 s turn, where the angles of both sides are noted.
    Seconds(0.25);
    log.Note(fmt::format("half-way: front at {}, back at {}",
                         turned->Front()->GetTransform().LocalEulerAngles().y,
                         turned->Back()->GetTransform().LocalEulerAngles().y));
    // The rest of the turn plus 0.6 s is still short of the 0.7 s delay; the next 0.15 s brings it
    // to 0.75 s, just past it.
    Seconds(0.25 + 0.6);
    EXPECT_EQ(Popup(), nullptr) << "the popup waits 0.7 s after the turn";
    Seconds(0.15);
    ASSERT_NE(Popup(), nullptr);
    Click(Popup()->View("Panel/BtnSmallContinue"));  // code 0
    Frames(1);
    log.Note(fmt::format("after close 0: {}; pickable {}", Cards(), Detail().IsCanPick()));

    Poker::OnBackClickEvent.Raise(*Detail().Pokers().front());
    Seconds(0.5 + 0.75);
    ASSERT_NE(Popup(), nullptr);
    // Copied before the click, since closing the popup may take its item away while the kind is
    // still needed for the log below.
    const BonusItem second = Popup()->Item();
    // Which prize came up depends on the draw. A picture is closed through its go button with code
    // 1, any other item through continue with code 0.
    Click(Popup()->View(second.itemType == ItemType::Card ? "Panel/SmallBG2/BtnSmallGo"
                                                          : "Panel/BtnSmallContinue"));
    Frames(1);
    log.Note(fmt::format("after close {}: panel shown {}", second.itemType == ItemType::Card ? 1 : 0,
                         Detail().IsShown()));

    // The last chance: the others are shown before the popup; closing it deals again.
    OpenDetail();
    Start();
    Poker::OnBackClickEvent.Raise(*Detail().Pokers().back());
    // The turn, 0.1 s for each of the three other cards, their own 0.5 s turn, then the popup
    // delay with its margin. Two of the six cards were won before, so four are on the table.
    Seconds(0.5 + 0.1 * 3 + 0.5 + 0.75);
    ASSERT_NE(Popup(), nullptr);
    log.Note(fmt::format("card tips shown: {}", Detail().Shows("PokerTips")));
    log.Note(fmt::format(
        "others face up: {}",
        std::ranges::count_if(Detail().Pokers(), [](const Poker* card) { return card->IsFaceUp(); })));
    // Raises the reward event directly, in place of a video watched to its end.
    AdManager::GetReward.Raise(AdsScene::Reward_Video_FlopFreeLuck);  // code 2
    Frames(1);
    log.Note(fmt::format("dealt again: {}", Cards()));

    // Flip-all: the items not won yet, at their share of the price.
    Warehouse::AddToken(20);
    log.Note(fmt::format("flip-all price: {}", Detail().TextOf("FunctionPanel/AllFlopButton/Text")));
    Detail().OnAllFlopButtonClick();
    Confirm();
    // The purchase clears the cards with an animation, so the result panel and the empty table are
    // noted only after 1.1 s.
    Seconds(0.5 + 0.5 + 0.1);
    log.Note(fmt::format("after the fly-off: cards {}, result shown {}, tokens {}", Detail().Pokers().size(),
                         Detail().Shows("ResultPanel"), Warehouse::Token()));
    log.ExpectGolden("flop-day");
}

TEST_F(FlopPagesTest, GoldenARookieLevelFreeFlipAfterTheVideo) {
    Rookie();
    Hub().RookiePlanDataConfig = Plans({Plan("1", "2", "R", "3", "-1", "0")});
    Hub().FlopActivityConfig = FlopRows(RookieFlopLevels("l", "1,n1|3,1|4,2|1,t1", "1,n2"));
    // The plan and levels are set before Centre(), and the three completions come after it, so
    // they are counted for the level that is now current.
    RookiePlan::SetFirstGift(0);
    Centre();
    for (const char* done : {"a", "b", "c"}) Complete(done);
    MainMenu();
    EventLog log;
    OpenDetail();
    log.Note(fmt::format("level {}: {}, start {}", Row().RookieLevel(), Cards(),
                         Detail().TextOf("FunctionPanel/StartFlopButton/Text")));
    log.Note(fmt::format("entry: dot {}, bar {}", Entry().RedDot()->GetObject()->ActiveSelf(),
                         Entry().ProgresserPanel()->ActiveSelf()));
    Start();
    Poker::OnBackClickEvent.Raise(*Detail().Pokers().front());
    Seconds(0.5 + 0.75);
    ASSERT_NE(Popup(), nullptr);
    // The free-luck button exists once in the small layout and once in the large one. Either
    // counts, as the card's shape decides which layout is used.
    log.Note(
        fmt::format("completions left {}, free-luck shown {}", Row().CompletedAct(),
                    Popup()->Shows("Panel/SmallBG2/BtnSmallFree") || Popup()->Shows("Panel/BtnLargeFree")));
    AdManager::GetReward.Raise(AdsScene::Reward_Video_FlopFreeLuck);
    Frames(1);
    log.Note(fmt::format("after the video: free {}, {}", Detail().IsAdFlop(), Detail().TextOf("PokerTips")));
    Poker::OnBackClickEvent.Raise(*Detail().Pokers().front());
    // One of the four cards is already won, so two others are left to turn after this one, at 0.1
    // s each.
    Seconds(0.5 + 0.1 * 2 + 0.5 + 0.75);
    ASSERT_NE(Popup(), nullptr);
    // The completions are noted again so that the golden log shows what a free flip does to the
    // count, next to the value after the paid flip.
    log.Note(fmt::format(
        "free flip: completions {}, others face up {}", Row().CompletedAct(),
        std::ranges::count_if(Detail().Pokers(), [](const Poker* card) { return card->IsFaceUp(); })));
    Click(Popup()->View("BtnMask"));
    Frames(1);
    log.Note(fmt::format("dealt again: {}", Cards()));
    log.ExpectGolden("flop-rookie-free-flip");
}

TEST_F(FlopPagesTest, ThePopupLaysOutPicturesLargeOrSmallAndItemsWithTheirCount) {
    Day();
    MainMenu();
    struct Layout {
        const char* data;
        bool large, go, free, close;
    };
    // The two flags after the content switch the go and free buttons: "n1,1,1" shows both,
    // "t1,0,0" neither. The rectangular w1 gets the large layout, and the item layout is the one
    // without a close button.
    for (const Layout& layout :
         {Layout{"1|Card|w1,1,0", true, true, false, true}, Layout{"1|Card|n1,1,1", false, true, true, true},
          Layout{"1|Card|t1,0,0", false, false, false, true},
          Layout{"3|Tips|2,1,0", false, true, false, false}}) {
        SCOPED_TRACE(layout.data);
        UIPage::ShowPage<UIFlopWindow>(UIPage::PageData(std::string(layout.data)));
        Frames(1);
        UIFlopActivityPopup& popup = *Popup();
        EXPECT_EQ(popup.Shows("Panel/LargeIcon"), layout.large);
        EXPECT_EQ(popup.Shows("Panel/SmallBG1"), !layout.large);
        EXPECT_EQ(popup.Shows(layout.large ? "Panel/BtnLargeGo" : "Panel/SmallBG2/BtnSmallGo"), layout.go);
        EXPECT_EQ(popup.Shows(layout.large ? "Panel/BtnLargeFree" : "Panel/SmallBG2/BtnSmallFree"),
                  layout.free);
        EXPECT_EQ(popup.Shows("Panel/BtnClose"), layout.close);
        if (!layout.large && layout.go)
            EXPECT_FLOAT_EQ(engine::GetRectTransform(*popup.View("Panel/SmallBG2/BtnSmallGo")).Width(),
                            layout.free ? 475.0f : 743.0f);
        if (std::string(layout.data).starts_with("3|")) {
            EXPECT_EQ(popup.View("Panel/SmallBG1/TextNumber")->GetComponent<engine::Text>()->GetText(),
                      "x 2");
            EXPECT_EQ(popup.View("Panel/SmallBG2/BtnSmallGo/Text")->GetComponent<engine::Text>()->GetText(),
                      "t213");
        }
        // Starts at -1 so that a close event that never came is not mistaken for code 0.
        int code = -1;
        FlopActivityDetail::OnPopCloseEvent.Subscribe(
            this, [&code](const BonusItem&, int closed) { code = closed; });
        UIPage::TryGetUIPage<UIFlopWindow>()->OnBackKey();
        EXPECT_EQ(code, 0);
        // The handler holds a reference to the local code, so it must be removed before this round
        // of the loop ends.
        FlopActivityDetail::OnPopCloseEvent.Unsubscribe(this);
        Frames(1);
    }
}

TEST_F(FlopPagesTest, FlipAllBuysOnlyTheItemsNotWonAtTheirShareOfThePrice) {
    // A theme group is not dealt and a row is won without it.
    Day("1,n1|3,2|1,n2|2,group", "10");
    Warehouse::GetAssets("n1", AssetsType::Card);
    MainMenu();
    OpenDetail();
    // n1 is already owned and the theme group is never dealt, which leaves two of the four
    // configured items.
    EXPECT_EQ(Cards(), "2 n2");
    const FlopActivityDetail::AllFlopOffer offer = FlopActivityDetail::AllFlopPrice(Row());
    EXPECT_EQ(offer.items.size(), 2u);
    // The group does not count in the total either: the share is 2 of 3, and 10 x 2 / 3 = 6.67
    // becomes 7.
    EXPECT_EQ(offer.price, 7) << "two of three items: 10 x 2 / 3, rounded up";
    EXPECT_EQ(Detail().TextOf("FunctionPanel/AllFlopButton/Text"), "7 t158");
    // Exactly the price, so the balance of 0 below shows that the reduced price was taken and not
    // the full 10.
    Warehouse::AddToken(7);
    const int hints = PlayerPrefHelper::GetInstance().CurTipCount();
    Detail().OnAllFlopButtonClick();
    Confirm();
    EXPECT_EQ(Warehouse::Token(), 0);
    EXPECT_EQ(PlayerPrefHelper::GetInstance().CurTipCount(), hints + 2);
    EXPECT_TRUE(IsGotAll(Row()));
    Seconds(1.1);
    EXPECT_TRUE(Detail().Shows("ResultPanel"));
    EXPECT_FALSE(Detail().Shows("FunctionPanel"));
    EXPECT_EQ(Detail().Pokers().size(), 0u);
    // A price of 0 pays nothing and grants; no price does nothing.
    Day("1,t1", "0");
    // "0" is a real price and gives 0, while an empty text gives -1, so callers can tell free from
    // not for sale.
    EXPECT_EQ(FlopActivityDetail::AllFlopPrice(Hub().FlopActivityConfig[0]).price, 0);
    Day("1,t1", "");
    EXPECT_EQ(FlopActivityDetail::AllFlopPrice(Hub().FlopActivityConfig[0]).price, -1);
}

TEST_F(FlopPagesTest, TheEntryShowsTheFlipsTheNextFlipsShareAndTheEndOfEveryPrize) {
    Day("1,n1|1,n2");
    PaintSteps(1);
    MainMenu();
    // Called again after each change, so that the entry is brought up to date before it is
    // checked.
    FlopActivity::ActiveSuspension(true);
    EXPECT_TRUE(Entry().RedDot()->GetObject()->ActiveSelf());
    EXPECT_TRUE(Entry().ProgresserPanel()->ActiveSelf());
    EXPECT_TRUE(Entry().TipsAnimation()->GetComponent<Rotate>()->Enabled());
    PaintSteps(2);  // every threshold reached: no bar, the dot still counts
    FlopActivity::ActiveSuspension(true);
    EXPECT_FALSE(Entry().ProgresserPanel()->ActiveSelf());
    // The dot counts flips earned, not prizes: three thresholds are reached although only two
    // pictures can be won.
    EXPECT_EQ(Entry().RedDot()->GetObject()->GetComponentInChildren<engine::Text>()->GetText(), "3");
    // With both pictures owned, the dot and the turning animation go off even though flips are
    // left over.
    for (const char* won : {"n1", "n2"}) Warehouse::GetAssets(won, AssetsType::Card);
    FlopActivity::ActiveSuspension(true);
    EXPECT_FALSE(Entry().RedDot()->GetObject()->ActiveSelf());
    EXPECT_FALSE(Entry().TipsAnimation()->GetComponent<Rotate>()->Enabled());

    // A rookie level with 5 completions and a task of 2: dot 2, bar at 0.5.
    Rookie();
    Hub().RookiePlanDataConfig = Plans({Plan("1", "2", "R", "3", "-1", "0")});
    Json level = FlopRow("l1", "R", "", "", "1,n1|1,t1");
    level["isRookie"] = "1";
    level["lid"] = "1";
    level["taskVar"] = "2";
    Hub().FlopActivityConfig = FlopRows({level});
    RookiePlan::SetFirstGift(0);
    Flop().InitData(RookiePlan::GetCurrentPlan(), false);
    // With a task of 2, five completions make 5 / 2 = 2 whole flips for the dot, and the remaining
    // 1 of 2 fills half the bar.
    Hub().FlopActivityConfig[0].SetCompletedAct(5);
    FlopActivity::ActiveSuspension(true);
    EXPECT_EQ(Entry().RedDot()->GetObject()->GetComponentInChildren<engine::Text>()->GetText(), "2");
    EXPECT_NEAR(engine::GetRectTransform(*Entry().Progresser()->GetObject()).Width() /
                    engine::GetRectTransform(*Entry().ProgresserPanel()).Width(),
                0.5f, 1e-3f);
}

TEST_F(FlopPagesTest, ThePanelPlacesItsButtonsByConfigurationAndClosesForThePaintingPage) {
    Day();
    MainMenu();
    OpenDetail();
    const auto anchored = [](engine::Object* object) {
        return engine::GetRectTransform(*object).AnchoredPosition();
    };
    EXPECT_TRUE(Detail().Shows("FunctionPanel/AllFlopButton"));
    EXPECT_FLOAT_EQ(anchored(Detail().View("FunctionPanel/StartFlopButton")).x, -250.0f);
    EXPECT_EQ(Detail().TextOf("FunctionPanel/TimerPanel/TimerTips"), "t156");
    // No step is painted yet and the first threshold is 1, hence 0/1.
    EXPECT_EQ(Detail().TextOf("FunctionPanel/Progress/Tips2"), "t160[0/1]");
    EXPECT_EQ(Detail().View("FunctionPanel/Progress/StepRoot")->ChildCount(), 3u);
    ScrollToggleController& strip = *Detail().Toggles();
    // One toggle of 204 for each of the two rows, today's and tomorrow's, plus 10 and 20: 438 in
    // all.
    EXPECT_FLOAT_EQ(engine::GetRectTransform(*strip.GetObject()).Width(), 2 * 204 + 10 + 20);
    Show<UIPaint>();
    EXPECT_FALSE(Detail().IsShown()) << "the painting page closes the panel";

    // Global configuration 11 at "1": no flip-all, the start button centred.
    Hub().SetGlobalConfig({{"11", "1"}});
    // The page is destroyed and built again so that the buttons are placed under the new
    // configuration.
    Page().DestroyPage();
    MainMenu();
    OpenDetail();
    EXPECT_FALSE(Detail().Shows("FunctionPanel/AllFlopButton"));
    EXPECT_FLOAT_EQ(anchored(Detail().View("FunctionPanel/StartFlopButton")).x, 0.0f);
    // No chance: the start button says so and spends nothing.
    Detail().OnStartFlopButtonClick();
    EXPECT_TRUE(Detail().Shows("FunctionPanel"));
    EXPECT_FALSE(Detail().IsCanPick());
}

}  // namespace
}  // namespace activitytest
