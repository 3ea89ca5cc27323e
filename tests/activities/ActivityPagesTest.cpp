// The accumulation pages on the virtual clock, built from the game's templates: the floating entry
// and its slides, the toggle strip, the detail panel's bar replay, cards, tips and go-paint states,
// the two tips banners from the game's popup configuration, and the back key on the host page.

#include "ActivitiesFixture.h"

#include "activities/ActivityTipsPopups.h"
#include "activities/UIAccumulation.h"

#include "rewards/Warehouse.h"

#include "services/ads/AdManager.h"

#include "ui/Dialogs.h"
#include "ui/Launcher.h"
#include "ui/Module.h"
#include "ui/PopUpManager.h"
#include "ui/UIRoot.h"

#include "engine/scroller/Scroller.h"

namespace activitytest {
namespace {

// Texts as "t<id>", with their argument where they take one: "t114[2]".
class ArgumentTexts final : public TextTable {
public:
    // Returns the id itself as the text, with a {0} for ids that take an argument, so a check
    // reads "t114[2]" without depending on any real wording. An id missing from the list would
    // lose its argument, and the test could not see the number.
    std::string GetStringById(int id) override {
        static constexpr int kWithArgument[] = {114, 115, 121, 167, 168, 202, 211, 234};
        const bool argument = std::ranges::find(kWithArgument, id) != std::end(kWithArgument);
        return "t" + std::to_string(id) + (argument ? "[{0}]" : "");
    }
};

// Fixture that sets up real pages, popups and scrollers on the virtual clock. A typical test loads
// rows with ThreeDays(), shows the entry with MainMenu(), opens the panel with OpenDetail() and
// then lets Seconds() run the animations; the page accessors work only once the main menu has
// created the page.
class ActivityPagesTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        // The replacement comes before any page is built, so no label can pick up a text from the
        // table used before.
        services.Replace<TextTable>(argumentTexts);
        engine::UiScreen::SetSize(540, 960);
        engine::RegisterScrollerTypes();
        // The UI module's hook may be unset, hence the test before the call. Types have to be
        // registered before objects are built from templates that name them.
        if (UiModule().registerTypes) UiModule().registerTypes();
        ActivitiesModule().registerTypes();
        // Called for its effect: the root has to exist before pages are shown, and the cast marks
        // the unused result as intended.
        static_cast<void>(UIRoot::Instance());
        popups = &world->CreateObject("PopUpManager").AddComponent<PopUpManager>();
        services.Provide<PopupQueue>(*popups);
        popups->InitData();  // the game's rows
        Catalogue({{"a1", "4", ""},
                   {"a2", "4", ""},
                   {"a3", "4", ""},
                   {"p1", "4", ""},
                   {"p2", "4", ""},
                   {"p3", "4", ""},
                   {"n1", "5", ""},
                   {"n2", "5", ""},
                   {"n3", "5", ""},
                   {"x1", "4", ""},
                   {"x2", "4", ""},
                   {"x3", "4", ""}},
                  {{"4", "Animal"}, {"5", "People"}, {"30", "Activity"}});
    }

    // Yesterday, today (thresholds 2, 4, 6) and tomorrow of a normal activity.
    void ThreeDays() {
        // Yesterday's row covers the three price cases: 3 for the first picture, 0 for the third,
        // and no price set for the second.
        Json past = AccRow("d0", "G", "2027-01-03", "2027-01-04", {"a1", "a2", "a3"});
        past["tokenCount1"] = "3";
        past["tokenCount3"] = "0";
        Hub().AccumulationActivityConfig =
            AccRows({past, AccRow("d1", "G", "2027-01-04", "2027-01-05", {"p1", "p2", "p3"}, {2, 4, 6}),
                     AccRow("d2", "G", "2027-01-05", "2027-01-06", {"n1", "n2", "n3"})});
        Centre();
    }
    // The main menu shows: the managers show their floating entries.
    void MainMenu() {
        // The two frames after the show give the entry and its first layout time to appear before
        // a test reads them.
        Show<UIMainMenu>();
        Frames(2);
    }
    // Ticks until the virtual time is reached. The small amount taken off keeps a rounding error
    // in the summed frame times from costing an extra frame; the end may still be passed by part
    // of a frame.
    void Seconds(double seconds) {
        const double end = world->Time().time + seconds - 1e-6;
        while (world->Time().time < end) world->Tick();
    }
    // EXPECT_NE reports a missing page but does not stop, and the pointer is then dereferenced, so
    // MainMenu() has to come before any accessor.
    static UIAccumulation& Page() {
        UIAccumulation* page = UIPage::TryGetUIPage<UIAccumulation>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static AccActivitySuspension& Entry() { return *Page().suspension.Get(); }
    static AccActivityDetail& Detail() { return *Page().detail.Get(); }
    // Without a picture the panel opens on today's row, with one on the row that rewards it: "a1"
    // opens yesterday's. The frame that follows lets the panel build itself before it is read.
    void OpenDetail(const std::optional<std::string>& cardId = std::nullopt) {
        AccumulationActivity::ActiveDetail(true, cardId);
        Frames(1);
    }
    // The bar's height as a share of its parent's, which stands for the last threshold: a count of
    // 1 with thresholds 2, 4 and 6 gives 1/6.
    static float BarFraction() {
        engine::RectTransform& bar = engine::GetRectTransform(*Detail().Bar()->GetObject());
        return bar.Height() / bar.ParentRect()->Height();
    }
    // Presses through the button's own event, so the wiring is tested too. The ASSERT leaves this
    // helper alone, and the calling test goes on after a missing object.
    static void Click(engine::Object* object) {
        ASSERT_NE(object, nullptr);
        object->GetComponent<engine::Button>()->onClick.Invoke();
    }

    ArgumentTexts argumentTexts;
    PopUpManager* popups = nullptr;
};

TEST_F(ActivityPagesTest, TheEntrySlidesAsideOnAFastListAndBackInTheTimeLeftOfItsWay) {
    ThreeDays();
    MainMenu();
    AccActivitySuspension& entry = Entry();
    engine::RectTransform& box = *entry.rtf();
    // Lets the slide that began with the menu finish, as a full way takes half a second; the box
    // must be at rest before the cases place it.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(box.AnchoredPosition().x, entry._showPos.x);

    struct Slide {
        const char* what;
        float startX;
        bool show;
        float seconds;
    };
    // The shown place is x = -150 and 0 is half-way, so the hidden place is 150 and the whole way
    // is 300 units in 0.5 s. From 0 there are 150 units left, 0.25 s; from -90 there are 60, 0.1
    // s; from -150 a hide takes the full 0.5 s.
    for (const Slide& slide : {Slide{"a show from half-way", 0.0f, true, 0.25f},
                               Slide{"a show reversing a hide that went 60 units", -90.0f, true, 0.1f},
                               Slide{"a hide from the shown place", -150.0f, false, 0.5f}}) {
        SCOPED_TRACE(slide.what);
        // The box is placed before the call because the duration is worked out from where it
        // stands at that moment.
        box.SetAnchoredPosition({slide.startX, entry._showPos.y});
        slide.show ? entry.ShowByTween() : entry.HideByTween();
        EXPECT_FLOAT_EQ(entry.Slide().Duration(), slide.seconds);
        Seconds(slide.seconds + 0.02);
        EXPECT_NEAR(box.AnchoredPosition().x, slide.show ? entry._showPos.x : entry._hidePos.x, 0.01f);
    }

    // The library's list drives it each frame.
    struct Motion {
        float position, velocity;
        bool hidden;
    };
    // A speed of 101 hides the entry and exactly 100 does not; the sign is ignored, as -2500
    // shows. Near the list's start, at 0.5, even 5000 leaves it shown. Hidden and shown alternate,
    // so the box has to travel in every case.
    for (const Motion& motion : {Motion{400, 101, true}, Motion{400, 100, false}, Motion{400, -2500, true},
                                 Motion{0.5f, 5000, false}}) {
        SCOPED_TRACE(motion.velocity);
        library.list = CategoryListMotion{motion.position, motion.velocity};
        // Longer than the 0.5 s of a full slide, so the box has arrived when it is read.
        Seconds(0.55);
        EXPECT_FLOAT_EQ(box.AnchoredPosition().x, motion.hidden ? entry._hidePos.x : entry._showPos.x);
    }
}

TEST_F(ActivityPagesTest, TheEntryCountsDownTheDayAndDotsTheWonPicturesNotPaintedYet) {
    ThreeDays();
    // Three pictures are won and one of them is painted below, so the dot has to say 3 - 1 = 2.
    for (const char* won : {"p1", "p2", "p3"}) Warehouse::GetAssets(won, AssetsType::Card);
    account->completedIdsList.push_back("p1");
    MainMenu();
    MiniTimer& timer = *Entry().Timer();
    EXPECT_TRUE(timer.IsRunning());
    // It is noon on the 4th and the row ends at midnight, which leaves twelve hours.
    EXPECT_EQ(
        timer.GetObject()->GetComponentInChildren<engine::Text>(engine::IncludeInactive::Yes)->GetText(),
        "12:00:00");
    engine::Object& dot = *Entry().RedDot()->GetObject();
    EXPECT_TRUE(dot.ActiveSelf());
    EXPECT_EQ(dot.GetComponentInChildren<engine::Text>(engine::IncludeInactive::Yes)->GetText(), "2");
    account->completedIdsList.insert(account->completedIdsList.end(), {"p2", "p3"});
    // The dot is counted again when the menu shows, so painting the last two pictures does not
    // appear before this line.
    MainMenu();
    EXPECT_FALSE(dot.ActiveSelf());
}

TEST_F(ActivityPagesTest, TheStripHasACellADayAndOpensOnlyTheDaysThatBegan) {
    ThreeDays();
    MainMenu();
    OpenDetail();
    ScrollToggleController& strip = *Detail().Toggles();
    ASSERT_EQ(strip.Data().size(), 3u);
    // Three cells of 204, two gaps of 10 and 20 more for the edges make 652.
    EXPECT_FLOAT_EQ(engine::GetRectTransform(*strip.GetObject()).Width(), 3 * 204 + 2 * 10 + 20);
    // Returns a copy of the cell's data, so the state has to be fetched again after a click; a
    // kept copy would still show the old one.
    const auto cell = [&strip](int i) { return dynamic_cast<ActivityToggleCellData&>(*strip.Data()[i]); };
    EXPECT_EQ(ActivityToggleCellView::Label(cell(0)), "1.3");
    EXPECT_EQ(cell(0).type, ActivityToggleType::Open_Normal);
    EXPECT_TRUE(cell(1).isOn && cell(1).isActive);
    EXPECT_EQ(cell(2).type, ActivityToggleType::NotOpen);
    EXPECT_EQ(strip.CurrentData(), strip.Data()[1]);

    int selections = 0;
    // Counts the selections that get through. The handler refers to a local, so it is unsubscribed
    // before the strip is used with other tables.
    strip.OnToggleSelected.Subscribe(this, [&selections](const ToggleDataPtr&) { ++selections; });
    const std::vector<engine::Handle<engine::CellView>>& views = strip.scroller()->ActiveCellViews();
    ASSERT_EQ(views.size(), 3u);
    const auto view = [&views](int i) { return dynamic_cast<ActivityToggleCellView*>(views[i].Get()); };
    // Neither click may raise an event: this day is already selected, and the next cell has not
    // begun. The panel therefore stays on d1.
    view(1)->OnClick();  // the selected day again
    view(2)->OnClick();  // tomorrow
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(Detail().ShownRow()->id, "d1");
    view(0)->OnClick();
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(Detail().ShownRow()->id, "d0");
    EXPECT_FALSE(cell(1).isOn);
    EXPECT_TRUE(cell(0).isOn);
    strip.OnToggleSelected.Unsubscribe(this);

    // Six days show four cells at a time; one day shows no strip.
    std::vector<Json> six;
    // The days run from the 2nd to the 7th, with today as the third. The single digit in the date
    // text is enough as long as the last end, the 8th, stays below 10.
    for (int day = 0; day < 6; ++day)
        six.push_back(AccRow("s" + std::to_string(day), "S", fmt::format("2027-01-0{}", day + 2),
                             fmt::format("2027-01-0{}", day + 3), {"x1", "x2", "x3"}));
    Hub().AccumulationActivityConfig = AccRows(six);
    // The panel has already selected rows from the old table; the flag makes the next opening read
    // the new one.
    Hub().SetRefreshUI(RefreshType::AccActivity, true);
    OpenDetail();
    // Four cells, three gaps and the edges: 4 * 204 + 3 * 10 + 20 = 866. The two remaining days
    // are reached by scrolling.
    EXPECT_FLOAT_EQ(engine::GetRectTransform(*strip.GetObject()).Width(), 866.0f);
    Hub().AccumulationActivityConfig =
        AccRows({AccRow("o", "O", "2027-01-04", "2027-01-05", {"x1", "x2", "x3"})});
    Hub().SetRefreshUI(RefreshType::AccActivity, true);
    OpenDetail();
    EXPECT_FALSE(strip.GetObject()->ActiveSelf());
}

TEST_F(ActivityPagesTest, TwoCompletionsCrossingTheFirstThresholdReplayTheBarThresholdByThreshold) {
    ThreeDays();
    MainMenu();
    // x1 is a reward of no row here, yet painting it counts, since the activity counts finished
    // pictures and not its own rewards.
    Complete("x1");
    OpenDetail();
    Seconds(0.4);
    EXPECT_NEAR(BarFraction(), 1.0f / 6.0f, 1e-4f);
    // Opening and closing at a count of 1 is what fixes the start of the replay: the next opening
    // moves on from the 1/6 shown last.
    Detail().OnCloseButtonClick();

    Complete("x2");
    Complete("x3");  // the count is 3: the first reward (at 2) is won
    ASSERT_TRUE(Warehouse::HaveCard("p1"));
    OpenDetail();
    engine::Object* marker = Detail().LevelReached(0);
    EXPECT_FALSE(marker->ActiveSelf()) << "the marker waits for the bar";
    // The bar is on its way from 1/6 to the first threshold at 2/6 and must be strictly between
    // them, which rules out a jump.
    Seconds(0.15);
    EXPECT_GT(BarFraction(), 1.0f / 6.0f);
    EXPECT_LT(BarFraction(), 2.0f / 6.0f);
    Seconds(0.17);
    // About 0.32 s after opening, the bar has passed 2/6. Only then does the marker appear and the
    // lock go, so the reward is seen to be reached by the bar.
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_FALSE(Detail().LevelLocked(0)->ActiveSelf());
    EXPECT_GT(marker->GetTransform().LocalScale().x, 1.5f) << "marker 1 pops from scale 2";
    EXPECT_GT(BarFraction(), 2.0f / 6.0f - 1e-3f) << "and the bar goes on at once";
    // The second stretch, from 2/6 to 3/6, ends here. The next threshold is 4, so the marker for
    // it must stay hidden.
    Seconds(0.35);
    EXPECT_NEAR(BarFraction(), 3.0f / 6.0f, 1e-4f);
    EXPECT_FALSE(Detail().LevelReached(1)->ActiveSelf());
    Seconds(0.3);
    EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(Detail().CardItem(0)->TipsText(), "t117");
    // The key holds picture, group and row, so the unlock animation is remembered for this reward
    // on this day and is not played again at the next opening.
    EXPECT_EQ(prefs->GetString("AccDetailCardItem_Unlock_Ani_p1_G_d1", ""), "1");

    // Shown again with nothing new: everything in place at once.
    Detail().OnCloseButtonClick();
    OpenDetail();
    EXPECT_NEAR(BarFraction(), 0.5f, 1e-4f);
    EXPECT_TRUE(Detail().LevelReached(0)->ActiveSelf());
    EXPECT_FLOAT_EQ(Detail().LevelReached(0)->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(Detail().CardItem(0)->LockShown());
    EXPECT_EQ(Detail().CardItem(0)->GetObject()->FindChild("Card")->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ActivityPagesTest, TheTipsLineTheButtonAndTheCardsFollowTheDay) {
    ThreeDays();
    MainMenu();
    Complete("x1");
    OpenDetail();
    EXPECT_TRUE(Detail().GoPaintShown());
    // One picture is finished and the first threshold is 2, so both lines carry 2 - 1 = 1.
    EXPECT_EQ(Detail().TipsText(), "t114[1]");
    EXPECT_EQ(Detail().CardItem(0)->TipsText(), "t115[1]");
    EXPECT_FALSE(Detail().CardItem(0)->BuyShown()) << "today's rewards are won, not bought";

    // Yesterday: a price of 3 and of 0 sell; no price shows the lock line; a won card never sells.
    Warehouse::GetAssets("a2", AssetsType::Card);
    // Opened by picture, the panel goes to yesterday's row, where painting no longer helps and the
    // sale takes its place.
    OpenDetail("a1");
    EXPECT_EQ(Detail().ShownRow()->id, "d0");
    EXPECT_FALSE(Detail().GoPaintShown());
    EXPECT_EQ(Detail().TipsText(), "t204");
    EXPECT_EQ(Detail().TimerText(), "t204");
    EXPECT_TRUE(Detail().CardItem(0)->BuyShown());
    EXPECT_EQ(Detail()
                  .CardItem(0)
                  ->GetObject()
                  ->FindChild("BuyButton/Text")
                  ->GetComponent<engine::Text>()
                  ->GetText(),
              "3 t74");
    EXPECT_FALSE(Detail().CardItem(1)->BuyShown());
    // A price of 0 is still a price: the third picture shows the button, so zero must not be read
    // as "not for sale".
    EXPECT_TRUE(Detail().CardItem(2)->BuyShown());

    // Today all won, a day still to come: the countdown to it.
    for (const char* won : {"p1", "p2", "p3"}) Warehouse::GetAssets(won, AssetsType::Card);
    OpenDetail();
    // Painting stays on offer with all of today's rewards won because d2 is still to come; the
    // timer then counts the twelve hours to its start at midnight.
    EXPECT_TRUE(Detail().GoPaintShown());
    EXPECT_EQ(Detail().TipsText(), "t210");
    EXPECT_EQ(Detail().TimerText(), "t211[12:00:00]");

    // The last day with every reward won: nothing more to paint for.
    for (const char* won : {"n1", "n2", "n3"}) Warehouse::GetAssets(won, AssetsType::Card);
    // Moves on to the last day, whose three rewards are already won. The flag is needed because d1
    // is still the selected row.
    SetNow(At(2027, 1, 5, 9));
    Hub().SetRefreshUI(RefreshType::AccActivity, true);
    OpenDetail();
    EXPECT_EQ(Detail().ShownRow()->id, "d2");
    EXPECT_FALSE(Detail().GoPaintShown());
    EXPECT_EQ(Detail().TipsText(), "t204");
    EXPECT_EQ(Detail().TimerText(), "t204");
}

TEST_F(ActivityPagesTest, ALaterRookieLevelCanBeLookedAtButNotPlayed) {
    Rookie();
    Hub().RookiePlanDataConfig = Plans({Plan("1", "1", "R", "3", "-1", "0")});
    std::vector<Json> levels;
    // Both levels have the same dates, the whole of January, so only the lid can tell the current
    // level from the later one.
    for (int level = 1; level <= 2; ++level) {
        Json row = AccRow("l" + std::to_string(level), "R", "2027-01-01", "2027-02-01",
                          {level == 1 ? "p1" : "n1", level == 1 ? "p2" : "n2", level == 1 ? "p3" : "n3"});
        row["isRookie"] = "1";
        row["lid"] = std::to_string(level);
        levels.push_back(row);
    }
    Hub().AccumulationActivityConfig = AccRows(levels);
    RookiePlan::SetFirstGift(0);
    Centre();
    MainMenu();
    OpenDetail();
    ScrollToggleController& strip = *Detail().Toggles();
    const auto& later = dynamic_cast<ActivityToggleCellData&>(*strip.Data()[1]);
    EXPECT_EQ(ActivityToggleCellView::Label(later), "Lv.2");
    EXPECT_EQ(later.type, ActivityToggleType::NotOpen);
    // Unlike tomorrow's cell in a normal activity, a later level's cell answers the click although
    // it is NotOpen: the panel shows l2, without the paint button.
    dynamic_cast<ActivityToggleCellView*>(strip.scroller()->ActiveCellViews()[1].Get())->OnClick();
    EXPECT_EQ(Detail().ShownRow()->id, "l2");
    EXPECT_FALSE(Detail().GoPaintShown());
    EXPECT_EQ(Detail().TipsText(), "t234[1]");
    EXPECT_FALSE(Detail().CardItem(0)->BuyShown()) << "rookie rewards are not sold";
}

TEST_F(ActivityPagesTest, TheAccumulationBannerGoesAfterFiveSecondsAndATapOpensThePanelOnThePicturesDay) {
    ThreeDays();
    MainMenu();
    // The data is picture, count and threshold. "p1,1,2" gives the progress text 1/2 and the
    // remaining 2 - 1 = 1 in the tips line.
    popups->PushPopUpData(PopUpType::AccumulateLess, "p1,1,2");
    Frames(2);
    auto* pop = dynamic_cast<AccActivityTipsPop*>(popups->PopUpUI());
    ASSERT_NE(pop, nullptr);
    AccActivityTips& tips = *pop->Tips();
    EXPECT_TRUE(tips.ProgressShown());
    EXPECT_EQ(tips.TipsText(), "t121[1]");
    EXPECT_EQ(tips.ProgressText(), "1/2");
    // Half a second for the banner to come in and 4.9 s of its five; the next 0.2 s cross the
    // limit, and the flight must then have begun to shrink it.
    Seconds(0.5 + 4.9);
    EXPECT_EQ(popups->PopUpUI(), pop) << "shown for five seconds";
    Seconds(0.2);
    EXPECT_LT(tips.GetObject()->GetTransform().LocalScale().x, 1.0f) << "flying into the floating entry";
    Seconds(0.5);
    EXPECT_EQ(popups->PopUpUI(), nullptr);

    // n2 is a reward of tomorrow, so the tap has to bring the panel to d2, a day whose cell in the
    // strip could not be clicked.
    popups->PushPopUpData(PopUpType::AccumulateLess, "n2,0,2");
    Frames(2);
    pop = dynamic_cast<AccActivityTipsPop*>(popups->PopUpUI());
    ASSERT_NE(pop, nullptr);
    Click(pop->GetObject()->FindChild("AccActivityTips/EnterButton"));
    Frames(1);
    EXPECT_EQ(popups->PopUpUI(), nullptr);
    EXPECT_TRUE(Detail().IsShown());
    EXPECT_EQ(Detail().ShownRow()->id, "d2");

    // Count and threshold are equal, so the reward is reached: the banner shows the won state and
    // a line without a number.
    popups->PushPopUpData(PopUpType::AccumulateLess, "p2,4,4");
    Frames(2);
    pop = dynamic_cast<AccActivityTipsPop*>(popups->PopUpUI());
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->Tips()->GotShown());
    EXPECT_EQ(pop->Tips()->TipsText(), "t120");
}

TEST_F(ActivityPagesTest, TheCardFlopVideoTipGrantsItsStepsOnItsOwnRewardOnly) {
    ThreeDays();
    MainMenu();
    // Starts at -1, a number no grant in this test uses, so that "not called" can be told from a
    // grant.
    int granted = -1;
    FlopActivity::OnTipsAdClickEvent.Subscribe(this, [&granted](int steps) { granted = steps; });
    // The second number is the steps. The first picks the form: 2 shows the video button, and 0,
    // used further down, gives a plain notice that closes by itself.
    popups->PushPopUpData(PopUpType::FlopActivityTips, "2,3");
    Frames(2);
    auto* pop = dynamic_cast<UIFlopActivityTipsPop*>(popups->PopUpUI());
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->AdsShown());
    EXPECT_EQ(pop->Description(), "t202[3]");
    // A reward from another video scene reaches the same event. It must neither grant the steps
    // nor close the tip, or one video would pay twice.
    AdManager::GetReward.Raise(AdsScene::Reward_Video_level);
    EXPECT_EQ(granted, -1);
    EXPECT_EQ(popups->PopUpUI(), pop);
    AdManager::GetReward.Raise(AdsScene::Reward_Video_FlopTips_level);
    EXPECT_EQ(granted, 3);
    EXPECT_EQ(popups->PopUpUI(), nullptr);
    FlopActivity::OnTipsAdClickEvent.Unsubscribe(this);

    popups->PushPopUpData(PopUpType::FlopActivityTips, "0,5");
    Frames(2);
    pop = dynamic_cast<UIFlopActivityTipsPop*>(popups->PopUpUI());
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->AdsShown());
    EXPECT_EQ(pop->Description(), "t167[5]");
    Seconds(6.1);
    EXPECT_EQ(popups->PopUpUI(), nullptr) << "it slides down and closes by itself";
}

TEST_F(ActivityPagesTest, TheBackKeyClosesThePanelAsksToLeaveOnTheEntryAndPassesOnElsewhere) {
    ThreeDays();
    // The back key is routed by the launcher, so one has to exist in the world before the first
    // press.
    world->CreateObject("Launcher").AddComponent<Launcher>();
    MainMenu();
    OpenDetail();
    // The first press closes the panel and nothing more; had it gone on to the entry as well, the
    // leave question would already be there.
    Launcher::RouteBackKey();
    EXPECT_FALSE(Detail().IsShown());
    EXPECT_EQ(UIPage::TryGetUIPage<UIGameExit>(), nullptr);
    Launcher::RouteBackKey();
    EXPECT_NE(UIPage::TryGetUIPage<UIGameExit>(), nullptr) << "the entry shows, as on the main menu";
    Show<UIPaint>();
    EXPECT_FALSE(Entry().GetObject()->ActiveSelf());
    // The page is asked directly and not through the launcher, so the answer is its own: with the
    // entry hidden it leaves the key to whatever lies below.
    EXPECT_EQ(Page().OnBackKey(), BackKeyTarget::Outcome::PassDown);
}

}  // namespace
}  // namespace activitytest
