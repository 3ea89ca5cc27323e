// The library card from its real template: flags, badges and tints by record and page, the
// cleaning of the painted-new list, the tap routing, the tap guard and the drag filters.

#include "LibraryPages.h"

#include "library/NewPageController.h"
#include "library/UIPictureSelection.h"

#include "ui/ScrollViews.h"

#include "paint/page/LoadingChecker.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"

#include "engine/input/Input.h"

#include <fmt/format.h>

#include <cmath>

namespace librarytest {
namespace {

// Binds library cards to catalogue records and checks what they show and which page a tap opens. A
// test opens a page, sets ownership and achievements on the access object and fills the catalogue
// before it calls InitData; it then reads the card's flags or taps it. The helpers here write the
// completed and painted-new id lists that the bind consults. Table-driven tests rebuild the
// fixture for each row, and the route table runs without a world because it calls RouteOfTap
// directly.
class PictureCardTest : public LibraryPageTest {
protected:
    NormalContentPicture& Bound(const Picture& picture, NormalContentPicture& card) {
        Catalogue({picture});
        card.typeStr = "New";
        card.InitData(picture.id, EContentType::MainMenu);
        return card;
    }
    void Completed(const std::string& id) { AddToList(ConstantUtils::CompletedPictureID, id); }
    void PaintedNew(const std::string& id) { AddToList(ConstantUtils::PaintedNewPictureID, id); }
    [[nodiscard]] bool InPaintedNew(const std::string& id) const {
        return InList(ConstantUtils::PaintedNewPictureID, id);
    }
    // Rounds each channel instead of cutting it off: 224 / 255 is about 0.8784, and if the float
    // product lands just under 224 a plain cast would give df instead of e0. Alpha is left out, so
    // two tints that differ only in alpha read the same.
    static std::string Hex(engine::Color c) {
        return fmt::format("#{:02x}{:02x}{:02x}", static_cast<int>(std::lround(c.r * 255)),
                           static_cast<int>(std::lround(c.g * 255)),
                           static_cast<int>(std::lround(c.b * 255)));
    }
};

TEST_F(PictureCardTest, FlagsBadgesAndTintsFollowTheRecordAndThePage) {
    enum class Page { Main, New, MyWork };
    const struct {
        const char* what;
        Page page;
        Picture picture;
        // Inputs that aren't part of Picture. The picture is owned unless a row says otherwise, so
        // only the unwon achievement reward has to turn that off.
        bool isNew = false, daily = false, restriction = false, showFree = false, paintedNew = false,
             finished = false, owned = true, achievementPending = false;
        std::string tag;
        // The expected results start here. Their defaults stand for no flag, no badge and a white
        // tint, and all four are checked for every row, so a row that names none of them asserts
        // that nothing extra shows.
        std::string flag;
        bool free = false;
        std::string badge;
        std::string tint = "#ffffff";
    } cases[] = {
        {.what = "new and unpainted",
         .page = Page::Main,
         .picture = {.id = "p"},
         .isNew = true,
         .flag = "NEW"},
        {.what = "new, painted already",
         .page = Page::Main,
         .picture = {.id = "p"},
         .isNew = true,
         .paintedNew = true},
        {.what = "daily replaces new",
         .page = Page::New,
         .picture = {.id = "p"},
         .isNew = true,
         .daily = true,
         .flag = "DAILY"},
        {.what = "special hides new and daily",
         .page = Page::Main,
         .picture = {.id = "p"},
         .isNew = true,
         .daily = true,
         .tag = "1",
         .flag = "SPECIAL"},
        {.what = "christmas tag",
         .page = Page::Main,
         .picture = {.id = "p"},
         .isNew = true,
         .tag = "2",
         .flag = "XMAS"},
        {.what = "free while free pictures show",
         .page = Page::Main,
         .picture = {.id = "p", .purchaseType = "3"},
         .isNew = true,
         .restriction = true,
         .showFree = true,
         .free = true,
         .tint = "#ffe083"},
        {.what = "free picture, free ones not shown: no tint",
         .page = Page::Main,
         .picture = {.id = "p", .purchaseType = "3"},
         .isNew = true,
         .restriction = true,
         .flag = "NEW"},
        {.what = "gold", .page = Page::Main, .picture = {.id = "p", .purchaseType = "3"}, .tint = "#ffe083"},
        {.what = "pink", .page = Page::Main, .picture = {.id = "p", .purchaseType = "2"}, .tint = "#ffc6d3"},
        {.what = "no purchase type reads as white",
         .page = Page::Main,
         .picture = {.id = "p", .purchaseType = "x"}},
        {.what = "my work: no corner flag", .page = Page::MyWork, .picture = {.id = "p"}, .isNew = true},
        {.what = "my work: finished badge",
         .page = Page::MyWork,
         .picture = {.id = "p"},
         .finished = true,
         .badge = "UI/Common/completed"},
        {.what = "my work: achievement reward gets no badge",
         .page = Page::MyWork,
         .picture = {.id = "p", .purchaseType = "6"},
         .finished = true},
        {.what = "achievement reward not won",
         .page = Page::Main,
         .picture = {.id = "p", .purchaseType = "6"},
         .owned = false,
         .achievementPending = true,
         .badge = "UI/Common/AcheFlag"},
    };
    for (const auto& c : cases) {
        engine::ResetProcessState();
        // Lists, ownership and open pages would carry over from the row before, so the fixture is
        // rebuilt inside the loop.
        LibraryPageTest::TearDown();
        LibraryPageTest::SetUp();
        if (c.page == Page::Main) OnPage<UIMainMenu>();
        if (c.page == Page::New) OnPage<UINew>();
        if (c.page == Page::MyWork) OnPage<UIMyWork>();
        access.showFree = c.showFree;
        if (c.owned) access.owned.insert("p");
        if (c.achievementPending) access.achievements["p"] = {.id = "a1", .progress = 0.5f};
        if (c.paintedNew) PaintedNew("p");
        if (c.finished) Completed("p");
        Catalogue({c.picture});
        // The new, daily, restriction and tag values are set on the catalogue's record. That has
        // to happen after Catalogue has made the record and before InitData works out the flags
        // from it.
        CardPtr card = Card("p");
        card->isNew = c.isNew;
        card->isDaily = c.daily;
        card->isRestriction = c.restriction;
        card->tag = c.tag;
        MainMenuPicture& view = MakeCard();
        view.typeStr = "Main";
        view.InitData("p", EContentType::MainMenu);
        EXPECT_EQ(view.CornerFlag(), c.flag) << c.what;
        EXPECT_EQ(view.FreeFlagShown(), c.free) << c.what;
        EXPECT_EQ(view.BadgeSprite(), c.badge) << c.what;
        EXPECT_EQ(Hex(view.Tint()), c.tint) << c.what;
    }
}

// Binding a card also tidies the painted-new list: an id whose record is no longer new is dropped,
// while one that is still new stays.
TEST_F(PictureCardTest, APictureNoLongerNewLeavesThePaintedNewList) {
    OnPage<UIMainMenu>();
    PaintedNew("old");
    PaintedNew("fresh");
    Catalogue({{.id = "old"}, {.id = "fresh"}});
    Card("fresh")->isNew = true;
    MainMenuPicture& card = MakeCard();
    // The same card is bound twice. The first bind must remove "old", and the second must keep
    // "fresh" and show no corner flag, since that picture is new but already painted.
    card.InitData("old", EContentType::MainMenu);
    card.InitData("fresh", EContentType::MainMenu);
    EXPECT_FALSE(InPaintedNew("old"));
    EXPECT_TRUE(InPaintedNew("fresh"));
    EXPECT_EQ(card.CornerFlag(), "");
}

// Flags a row doesn't name are false. The rows also fix the precedence: my work wins over an
// achievement reward, and so does ownership, which leads to painting. The achievement look needs
// the reward, its entry and the pending state together; with any of the last two absent the tap
// leads nowhere.
TEST(PictureRouteTest, EveryCombinationLeadsWhereThePlayerMayGo) {
    using R = PictureRoute;
    const struct {
        PictureRouteInput in;
        R route;
    } cases[] = {
        {{.onMyWork = true}, R::ActionPopup},
        {{.finished = true, .owned = true}, R::ActionPopup},
        {{.onMyWork = true, .achievementReward = true}, R::ActionPopup},
        {{.freeToday = true}, R::Paint},
        {{.owned = true}, R::Paint},
        {{.owned = true, .achievementReward = true}, R::Paint},
        {{.achievementReward = true, .achievementEntry = true, .achievementPending = true},
         R::AchievementLook},
        {{.achievementReward = true, .achievementEntry = true}, R::None},  // reached and claimed
        {{.achievementReward = true}, R::None},                            // no entry
        {{}, R::None},  // neither owned nor free today: not opened for painting
    };
    for (const auto& c : cases) EXPECT_EQ(RouteOfTap(c.in), c.route);
}

TEST_F(PictureCardTest, ATapOpensThePageOfItsRoute) {
    const struct {
        const char* what;
        Picture picture;
        bool onMyWork = false, finished = false, owned = false, freeToday = false, pending = false;
        const char* page;  // the page that opens; nullptr for none
        // Whether the tap must be recorded as a look at the achievement, which happens without any
        // of the three pages opening.
        bool looked = false;
    } cases[] = {
        {.what = "finished: action popup",
         .picture = {.id = "p"},
         .finished = true,
         .owned = true,
         .page = "UIPictureSelection"},
        {.what = "my work: action popup",
         .picture = {.id = "p"},
         .onMyWork = true,
         .page = "UIPictureSelection"},
        {.what = "owned bitmap", .picture = {.id = "p"}, .owned = true, .page = "UIPaint"},
        {.what = "free vector", .picture = {.id = "p"}, .freeToday = true, .page = "UIPaintingPanel"},
        {.what = "reward not won",
         .picture = {.id = "p", .purchaseType = "6"},
         .pending = true,
         .page = nullptr,
         .looked = true},
        {.what = "locked", .picture = {.id = "p", .purchaseType = "5"}, .page = nullptr},
    };
    for (const auto& c : cases) {
        LibraryPageTest::TearDown();
        LibraryPageTest::SetUp();
        if (c.onMyWork)
            OnPage<UIMyWork>();
        else
            OnPage<UIMainMenu>();
        if (c.owned) access.owned.insert("p");
        if (c.freeToday) access.freeToday.insert("p");
        // Full progress with the reward not yet collected still counts as pending, so this tap
        // must lead to the achievement look and not to painting.
        if (c.pending) access.achievements["p"] = {.id = "ach", .progress = 1.0f, .isGetReward = false};
        if (c.finished) Completed("p");
        Catalogue({c.picture});
        // This row is picked out by its text, so renaming it in the table would leave the record a
        // bitmap and open UIPaint instead of UIPaintingPanel.
        if (std::string_view(c.what) == "free vector") Card("p")->isColoring = "1";
        MainMenuPicture& card = MakeCard();
        card.InitData("p", EContentType::MainMenu);
        Frames(4);  // the thumbnail task ends (nothing to find): the loading indicator stays
        // A card still showing its loading indicator turns taps down, so the indicator is hidden
        // by hand before the tap.
        if (engine::Object* loading = card.imgLoading.Get()) loading->SetActive(false);
        card.OnClick();
        // All three pages are looked up for each row, so a tap that opens a second page besides
        // the right one fails too. The null test comes first because a string_view must not be
        // built from a null pointer.
        for (const char* page : {"UIPictureSelection", "UIPaint", "UIPaintingPanel"}) {
            const bool opened = UIPage::TryGetUIPage(page) != nullptr;
            EXPECT_EQ(opened, c.page && std::string_view(page) == c.page) << c.what << ": " << page;
        }
        EXPECT_EQ(!access.looked.empty(), c.looked) << c.what;
    }
}

TEST_F(PictureCardTest, TheTapGuardWaitsForTheThumbnailAndASecondBetweenTaps) {
    OnPage<UIMainMenu>();
    access.owned.insert("p");
    Catalogue({{.id = "p"}});
    MainMenuPicture& card = MakeCard();
    card.InitData("p", EContentType::MainMenu);
    EXPECT_FALSE(card.ItemBtnClick());  // loading
    Frames(4);                          // no thumbnail anywhere: the indicator stays until hidden here
    card.imgLoading.Get()->SetActive(false);
    EXPECT_TRUE(card.ItemBtnClick());
    EXPECT_NE(UIPage::TryGetUIPage("UIPaint"), nullptr);
    // No frame has run since the accepted tap, so the one-second wait must refuse this one.
    EXPECT_FALSE(card.ItemBtnClick());
    // The wait is measured from after the refused tap, so at least a full second separates the
    // next tap from both earlier ones.
    const double start = world->Time().realtimeSinceStartup;
    while (world->Time().realtimeSinceStartup - start < 1.0) Frames(1);
    EXPECT_TRUE(card.ItemBtnClick());
    // A new bind forgets the last tap.
    card.InitData("p", EContentType::MainMenu);
    // With the indicator hidden again and no time passed since the last accepted tap, only the new
    // bind can explain why the next tap is let through.
    card.imgLoading.Get()->SetActive(false);
    EXPECT_TRUE(card.ItemBtnClick());
}

TEST_F(PictureCardTest, TapsThatEndADragOpenNothing) {
    OnPage<UIMainMenu>();
    access.owned.insert("p");
    Catalogue({{.id = "p"}});
    engine::Object& pager = world->CreateObject("Pager");
    // The scroll that blocks the tap sits several levels above the card, so the card has to look
    // up through row, content and list to find it.
    auto& pagerScroll = pager.AddComponent<ScrollRectReEx>();
    engine::Object& list = world->CreateObject("List", &pager);
    engine::Object& content = world->CreateObject("Content", &list);
    engine::Object& row = world->CreateObject("Row", &content);
    MainMenuPicture& card = MakeCard(&row);
    card.InitData("p", EContentType::MainMenu);
    card.imgLoading.Get()->SetActive(false);
    pagerScroll.SetIsParentEvent(true);
    card.OnClick();
    EXPECT_EQ(UIPage::TryGetUIPage("UIPaint"), nullptr);
    // No frames run between the two taps, so the blocked one must leave nothing behind that holds
    // up the next.
    pagerScroll.SetIsParentEvent(false);
    card.OnClick();
    EXPECT_NE(UIPage::TryGetUIPage("UIPaint"), nullptr);

    UIPage::ClosePage("UIPaint");
    UIPage::RemovePage("UIPaint");
    OnPage<UIMyWork>();
    engine::Object& workList = world->CreateObject("WorkList");
    // The second filter concerns the my work list's own scroll: a tap between its drag's begin and
    // end is dropped.
    auto& workScroll = workList.AddComponent<BaseScrollRect>();
    engine::Object& workContent = world->CreateObject("Content", &workList);
    engine::Object& workRow = world->CreateObject("Row", &workContent);
    auto& workCard = MakeCard<MyWorkPicture>(&workRow);
    workCard.InitData("p", EContentType::MyArtWork);
    engine::PointerEventData drag;
    drag.pointerId = 3;
    workScroll.OnBeginDrag(drag);
    workCard.OnClick();
    // On my work a tap leads to the action popup even for an owned picture, so the selection page
    // is the one to look for.
    EXPECT_EQ(UIPage::TryGetUIPage("UIPictureSelection"), nullptr);
    workScroll.OnEndDrag(drag);
    workCard.OnClick();
    EXPECT_NE(UIPage::TryGetUIPage("UIPictureSelection"), nullptr);
}

TEST_F(PictureCardTest, ACardWithoutARecordShowsAndOpensNothing) {
    OnPage<UIMainMenu>();
    Catalogue({});
    MainMenuPicture& card = MakeCard();
    card.InitData("ghost", EContentType::MainMenu);
    EXPECT_EQ(card.cardVO, nullptr);
    // The route is asked for directly as well, because a page that stays closed could have another
    // cause, such as the loading indicator still showing.
    EXPECT_EQ(card.Route(), PictureRoute::None);
    card.OnClick();
    EXPECT_EQ(UIPage::TryGetUIPage("UIPaint"), nullptr);
}

}  // namespace
}  // namespace librarytest

namespace librarytest {
namespace {

// The stand-alone New list: the free cell leads it only while a time-limited free picture runs.
TEST_F(LibraryPageTest, TheNewListLeadsWithTheFreeCellWhileAFreePictureRuns) {
    engine::Object& object = world->CreateObject("NewList");
    engine::Scroller& scroller = object.AddComponent<engine::Scroller>();
    NewPageController& list = object.AddComponent<NewPageController>();
    auto data = std::make_shared<TypePageViewData>();
    data->typeContent = "New";
    // Five cards at two a row take three rows, the last one half full; the free cell's own row
    // makes it four.
    data->picList = {"a", "b", "c", "d", "e"};
    // The running case comes first on the same list, so the second SetData must also take the free
    // row away again.
    for (const bool running : {true, false}) {
        // Set before SetData, which decides on the leading row.
        access.showFree = running;
        list.SetData(data);
        EXPECT_EQ(list.Leading(), running ? LeadingRow::TimeLimitFree : LeadingRow::None);
        // Phone width: two cards a row, the free cell a row of its own.
        EXPECT_EQ(list.GetNumberOfCells(scroller), running ? 4 : 3);
        EXPECT_FLOAT_EQ(list.GetCellViewSize(scroller, 0),
                        running ? kTimeLimitFreeRowHeight : kNormalCardCellWidth);
    }
    // The data is shared with the list through a pointer, so a marker written into it would show
    // up here as a sixth entry.
    EXPECT_EQ(data->picList.size(), 5u) << "the marker goes into the list's copy only";
}

}  // namespace
}  // namespace librarytest
