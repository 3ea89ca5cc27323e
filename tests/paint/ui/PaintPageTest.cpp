// The painting page and its palette strip on built-in pictures: the show, the selection rules of
// the strip, the back path with its events and leave-popup gating, the store button, leaving
// during a fill, and the recycling of a long strip.

#include "core/FileHelper.h"
#include "paint/canvas/FillProgress.h"
#include "paint/ui/complete/UIComplete.h"
#include "tests/paint/ui/PaintPageFixture.h"

#include <set>
#include <string>
#include <vector>

namespace paint_testing {
namespace {

// A region description of n colours, one region each, for strips of a chosen shape.
ArtRawData Colours(int n) {
    ArtRawData art;
    for (int id = 1; id <= n; ++id) {
        ArtPalatte entry;
        entry.id = id;
        entry.r = (id * 37) % 256;
        entry.g = (id * 91) % 256;
        entry.b = (id * 53) % 256;
        art.palatte.push_back(entry);
    }
    return art;
}

std::vector<int> RowIds(const PaletteController& strip) {
    std::vector<int> ids;
    for (const ColorCellDataPtr& data : strip.Data()) ids.push_back(data->cellID + 1);
    return ids;
}

TEST_F(PaintPageTest, OpeningShowsThePictureWithItsStripAndTheFirstColourSelected) {
    UIPaint& page = Open("gift");
    PaletteController* strip = page.Palette();
    ASSERT_NE(strip, nullptr);
    CardMaskController* canvas = page.Cmc();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(strip->GetPaletteLength(), static_cast<int>(canvas->fill.artData->palatte.size()));
    EXPECT_EQ(canvas->SelectedColorIndex(), canvas->fill.artData->palatte.front().id);
    // The overlay went once the canvas was ready; the cell of palette id 1 reads "1".
    ASSERT_NE(page.LC(), nullptr);
    EXPECT_FALSE(page.LC()->GetObject()->ActiveSelf());
    ColorCellView* first = strip->GetColorCellByCellId(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cellText->GetText(), "1");
    EXPECT_TRUE(first->selectedImg->GetObject()->ActiveSelf());
    EXPECT_EQ(first->GetObject()->Name(), "Cell 1");
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIPaint);
}

TEST_F(PaintPageTest, TheDefaultSelectionFollowsTheNextHigherThenTheLastColour) {
    UIPaint& page = Open("gift");
    PaletteController& strip = *page.Palette();
    CardMaskController& canvas = *page.Cmc();
    struct Case {
        std::vector<int> finished;  // palette ids at 1
        int selected;               // s
        bool flag;
        int expected;  // palette id selected after
    };
    const Case cases[] = {
        {{}, 3, false, 1},        // the canvas's first selection: the first colour
        {{3}, 3, true, 4},        // the selected colour done: the next higher
        {{3, 4}, 3, true, 5},     // skipping finished ones
        {{}, 2, true, 2},         // the selected colour itself while unfinished
        {{4, 5, 6}, 6, true, 3},  // s > n and s - 1 finished too: the last of the row
        {{5, 6}, 6, true, 4},     // none higher: the last colour
    };
    for (const Case& c : cases) {
        std::map<int, float> progress;
        for (int id = 1; id <= 6; ++id) progress[id] = 0.5f;
        for (int id : c.finished) progress[id] = 1.0f;
        strip.SetPaletteProgress(progress);
        strip.CreatePalette(Colours(6));
        canvas.SetSelectedColorIndex(c.selected);
        strip.SetDefaultSelectedBlock(c.flag);
        EXPECT_EQ(canvas.SelectedColorIndex(), c.expected)
            << "s=" << c.selected << " flag=" << c.flag << " finished=" << c.finished.size();
    }
}

TEST_F(PaintPageTest, ACompletedColourLeavesWithItsAnimationAndTheSelectionMovesOn) {
    UIPaint& page = Open("gift");
    PaletteController& strip = *page.Palette();
    CardMaskController& canvas = *page.Cmc();
    std::map<int, float> progress;
    for (int id = 1; id <= 6; ++id) progress[id] = 0.25f;
    strip.SetPaletteProgress(progress);
    strip.CreatePalette(Colours(6));
    Frames(2);
    strip.SetDefaultSelectedBlock(false);
    canvas.SetSelectedColorIndex(2);
    ColorCellView* cell = strip.GetColorCellByCellId(1);
    ASSERT_NE(cell, nullptr);
    strip.SetProgressOfPalatte(2, 1.0f);
    Frames(2);
    // Mid-way: the cell has left the row's layout and shrinks; the colour is still listed.
    EXPECT_TRUE(cell->IsLeaving());
    EXPECT_LT(cell->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(RowIds(strip), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    Seconds(2.0);
    EXPECT_EQ(RowIds(strip), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(canvas.SelectedColorIndex(), 3);
    // The badge flashed the colour that was selected before and hid itself.
    ColorCellCompletedTip* badge = strip.colorBlockFlag.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->GetObject()->ActiveSelf());

    // Auto-advance off: the selection stays on the finished colour.
    PlayerPrefHelper::GetInstance().SetAutoChangePalette(0);
    canvas.SetSelectedColorIndex(4);
    strip.SetProgressOfPalatte(4, 1.0f);
    Seconds(1.5);
    EXPECT_EQ(RowIds(strip), (std::vector<int>{1, 3, 5, 6}));
    EXPECT_EQ(canvas.SelectedColorIndex(), 4);

    // A finished colour whose cell is not on screen is dropped at once and selected anew.
    strip.cellList.clear();
    canvas.SetSelectedColorIndex(5);
    strip.SetProgressOfPalatte(5, 1.0f);
    EXPECT_EQ(RowIds(strip), (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(canvas.SelectedColorIndex(), 6);
}

TEST_F(PaintPageTest, ReopeningLeavesOutTheColoursAlreadyComplete) {
    // The progress file of a half-painted picture: every region of its first colour filled, one
    // region of its second.
    std::optional<ArtRawData> art;
    {
        UIPaint& page = Open("gift");
        art = *page.Cmc()->fill.artData;
        page.BackToMainMenu();
        Frames(2);
    }
    const ArtPalatte& first = art->palatte[0];
    const auto several = std::find_if(art->palatte.begin() + 1, art->palatte.end(),
                                      [](const ArtPalatte& entry) { return entry.regions.size() >= 2; });
    ASSERT_NE(several, art->palatte.end());
    const ArtPalatte& second = *several;
    FillProgress progress;
    for (int uid : first.regions) progress.AddStep(uid, 0, 0);
    progress.AddStep(second.regions.front(), 0, 0);
    ASSERT_TRUE(SaveOpProgress(FileHelper::OpDataPathForCard("gift"), progress));

    UIPaint& page = Open("gift");
    const std::vector<int> ids = RowIds(*page.Palette());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), first.id), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), second.id), 1);
    EXPECT_EQ(ids.size(), art->palatte.size() - 1);
    EXPECT_EQ(page.Cmc()->SelectedColorIndex(), art->palatte[1].id);
}

TEST_F(PaintPageTest, BackButtonAsksFirstTimersButTheBackKeyLeavesAtOnce) {
    std::vector<PopUpType> pushed;
    PopUpManager::OnExceuteEvent().Subscribe(this,
                                             [&pushed](PopUpType type, bool) { pushed.push_back(type); });
    UIPaint& page = Open("gift");
    page.OnBackClick();
    EXPECT_EQ(pushed, std::vector<PopUpType>{PopUpType::Detainment});
    EXPECT_NE(page.Cmc(), nullptr);  // still painting
    EXPECT_EQ(page.OnBackKey(), BackKeyTarget::Outcome::Stays);
    EXPECT_EQ(page.Cmc(), nullptr);
    EXPECT_EQ(page.viewObject.Get(), nullptr);
    EXPECT_EQ(pushed.size(), 1u);

    // Once the popup was seen, or a picture was completed, the back button leaves too.
    for (int variant = 0; variant < 2; ++variant) {
        PlayerPrefHelper::GetInstance().SetShowDetainment(variant == 0 ? 1 : 0);
        sources.completedIds = variant == 1 ? std::vector<std::string>{"apple"} : std::vector<std::string>{};
        UIPaint& again = Open("gift");
        again.OnBackClick();
        EXPECT_EQ(again.Cmc(), nullptr) << variant;
        EXPECT_EQ(pushed.size(), 1u) << variant;
        Frames(2);
    }
    PopUpManager::OnExceuteEvent().Unsubscribe(this);
}

TEST_F(PaintPageTest, TheBackPathRaisesCloseThenBackThenBackClickAndShowsThePageBelow) {
    std::vector<std::string> order;
    UIPaint::OnCloseEvent.Subscribe(this, [&order] { order.push_back("close"); });
    UIPaint::OnBackEvent.Subscribe(
        this, [&order] { order.push_back(std::string("back:") + UIPage::GetCurrentPageTypeNew()); });
    UIPaint::OnBackClickEvent.Subscribe(this, [&order](std::string id) { order.push_back("click:" + id); });
    UIPaint& page = Open("gift");
    EXPECT_FALSE(UIPage::TryGetUIPage("UIMainMenu")->isActive());
    page.BackToMainMenu();
    EXPECT_EQ(order, (std::vector<std::string>{"close", "back:UIMainMenu", "click:gift"}));
    EXPECT_TRUE(UIPage::TryGetUIPage("UIMainMenu")->isActive());
    Frames(2);
    EXPECT_EQ(CanvasCount(), 0);

    // Completion hides the page through the strip: only the close event, and the canvas stays.
    order.clear();
    UIPaint& again = Open("gift");
    CardMaskController* canvas = again.Cmc();
    PaletteController::FinishFilled(again.curCard());
    EXPECT_EQ(order, std::vector<std::string>{"close"});
    auto* complete = UIPage::TryGetUIPage<UIComplete>();
    ASSERT_NE(complete, nullptr);
    const auto* shown = std::any_cast<CardVO>(&complete->data());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->id, "gift");
    EXPECT_EQ(again.viewObject.Get(), nullptr);
    Frames(2);
    EXPECT_EQ(CanvasCount(), 1);
    EXPECT_EQ(canvas->palette, nullptr);  // the strip went with the view
    UIPaint::OnCloseEvent.Unsubscribe(this);
    UIPaint::OnBackEvent.Unsubscribe(this);
    UIPaint::OnBackClickEvent.Unsubscribe(this);
}

TEST_F(PaintPageTest, BackWithThePaintingPageAloneOnTheStackShowsNothingBelow) {
    UIPage::ClearNodes();
    UIPaint& page = Open("gift");
    ASSERT_EQ(UIPage::currentPageNodes().size(), 1u);
    bool backed = false;
    UIPaint::OnBackEvent.Subscribe(this, [&backed] { backed = true; });
    page.BackToMainMenu();
    EXPECT_TRUE(backed);
    UIPaint::OnBackEvent.Unsubscribe(this);
}

TEST_F(PaintPageTest, ALoadErrorShowsItsToastAndGoesBack) {
    struct Case {
        bool failPackage;
        const char* hidden;
        int text;
    };
    for (const Case& c : {Case{true, "", UIPaint::kNetworkErrorText},
                          Case{false, "result.json", UIPaint::kArtworkErrorText}}) {
        shaped.Reset();
        shaped.failPackage = c.failPackage;
        if (*c.hidden) shaped.hidden.push_back(c.hidden);
        int backs = 0;
        UIPaint::OnBackEvent.Subscribe(this, [&backs] { ++backs; });
        VantrelManager::ShowPaint(CardRecord("gift"));
        ASSERT_TRUE(TickUntil([&backs] { return backs > 0; })) << c.text;
        UIPaint::OnBackEvent.Unsubscribe(this);
        UIPage* toast = UIPage::TryGetUIPage("UIToast");
        ASSERT_NE(toast, nullptr);
        const int* shown = std::any_cast<int>(&toast->data());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(*shown, c.text);
        EXPECT_TRUE(UIPage::TryGetUIPage("UIMainMenu")->isActive());
        Frames(3);
        EXPECT_EQ(CanvasCount(), 0);
    }
}

TEST_F(PaintPageTest, ASlowLoadOffersTheOverlaysBackWhichTheBackKeyHidesBeforeLeaving) {
    shaped.delaySeconds = 30.0;
    VantrelManager::ShowPaint(CardRecord("gift"));
    auto* page = UIPage::TryGetUIPage<UIPaint>();
    ASSERT_NE(page, nullptr);
    LoadingChecker* overlay = page->LC();
    ASSERT_NE(overlay, nullptr);
    engine::Transform& view = overlay->GetObject()->GetTransform();
    EXPECT_FALSE(view.Find("BackButton")->GetObject().ActiveSelf());
    Seconds(page->Cmc()->slowTime + 0.5);
    EXPECT_TRUE(overlay->GetObject()->ActiveSelf());
    EXPECT_TRUE(view.Find("BackButton")->GetObject().ActiveSelf());
    EXPECT_TRUE(view.Find("NetTips")->GetObject().ActiveSelf());
    std::vector<bool> overlayShownAtClose;
    UIPaint::OnCloseEvent.Subscribe(
        this, [&] { overlayShownAtClose.push_back(overlay->GetObject()->ActiveSelf()); });
    EXPECT_EQ(page->OnBackKey(), BackKeyTarget::Outcome::Stays);
    EXPECT_EQ(overlayShownAtClose, std::vector<bool>{false});
    EXPECT_TRUE(UIPage::TryGetUIPage("UIMainMenu")->isActive());
    UIPaint::OnCloseEvent.Unsubscribe(this);
}

TEST_F(PaintPageTest, ShowingThePageOverALiveCanvasOfThePictureTakesItOver) {
    UIPaint& page = Open("gift");
    CardMaskController* canvas = page.Cmc();
    PaletteController::FinishFilled(page.curCard());
    Frames(2);
    const int requests = shaped.requests;
    UIPaint& again = Open("gift");
    EXPECT_EQ(again.Cmc(), canvas);
    EXPECT_EQ(shaped.requests, requests);  // the load did not run again
    EXPECT_EQ(canvas->palette, again.Palette());
    EXPECT_EQ(CanvasCount(), 1);
}

TEST_F(PaintPageTest, TheStoreButtonShowsOnlyWhileEntry31IsOne) {
    struct Case {
        const char* value;  // nullptr: no entry
        bool shown;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"0", false}, Case{"1", true}, Case{"", false}}) {
        catalogue.globalConfig.clear();
        catalogue.globalConfig.push_back({"30", "1"});
        if (c.value) catalogue.globalConfig.push_back({"31", c.value});
        UIPaint& page = Open("gift");
        ASSERT_NE(page.btnStore.Get(), nullptr);
        EXPECT_EQ(page.btnStore->GetObject()->ActiveSelf(), c.shown) << (c.value ? c.value : "none");
        page.BackToMainMenu();
        Frames(2);
    }
}

TEST_F(PaintPageTest, LeavingDuringAFillSavesItAndTheNextPictureOpensOnItsOwnCanvas) {
    UIPaint& page = Open("gift");
    CardMaskController& canvas = *page.Cmc();
    const ArtRegion& region = canvas.fill.artData->regions.front();
    const int uid = region.uid;
    // A tap's fill left between its pixel change and its save step: its reveal is still running.
    canvas.tap.firstClick = true;
    const IntPoint centre = region.ConvertedCenterPoint(canvas.texHeight);
    canvas.SetSelectedColorIndex(region.palatteId);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion(centre), CanvasTap::kFillDone);
    ASSERT_TRUE(canvas.IsFilling());
    int progressShown = 0;
    CanvasTap::OnProgressShow.Subscribe(this, [&](float progress) {
        ++progressShown;
        EXPECT_GE(progress, PictureBook::kMinPaintedProgress);
    });
    page.BackToMainMenu();
    CanvasTap::OnProgressShow.Unsubscribe(this);
    // Saved once by the page's leaving, through the canvas's one save step.
    EXPECT_EQ(progressShown, 1);
    Frames(2);
    EXPECT_EQ(CanvasCount(), 0);

    UIPaint& other = Open("fries");
    EXPECT_EQ(CanvasCount(), 1);
    EXPECT_EQ(other.Cmc()->cardVO.id, "fries");
    EXPECT_TRUE(other.Cmc()->fill.opProgress.filledRegions.empty());
    EXPECT_EQ(other.Palette()->cmc.Get(), other.Cmc());
    other.BackToMainMenu();
    Frames(2);

    UIPaint& back = Open("gift");
    EXPECT_EQ(back.Cmc()->fill.opProgress.filledRegions, std::vector<int>{uid});
    EXPECT_GE(PlayerPrefHelper::GetInstance().GetCardProgress("gift"), PictureBook::kMinPaintedProgress);
}

TEST_F(PaintPageTest, AStripOfFortyColoursKeepsOnlyTheVisibleCellsAndTwoMoreAlive) {
    UIPaint& page = Open("gift");
    PaletteController& strip = *page.Palette();
    strip.SetPaletteProgress({});
    strip.CreatePalette(Colours(40));
    Frames(2);
    engine::Scroller& scroller = *strip.hScroller.Get();
    const int visible = static_cast<int>(scroller.ViewSize() / PaletteController::colorCellSize) + 1;
    ASSERT_GT(scroller.ScrollSize(), 0.0f);
    std::set<int> seen;
    int mostAlive = 0;
    for (float at = 0.0f; at <= scroller.ScrollSize(); at += 37.0f) {
        scroller.SetScrollPosition(at);
        Frames(1);
        // Parked cells are alive too, only out of sight: every copy of the template counts.
        int alive = 0;
        for (ColorCellView* cell : world->FindObjectsOfType<ColorCellView>()) {
            if (cell == strip.cellViewTemplate.Get()) continue;
            ++alive;
            if (cell->thisData && cell->active) seen.insert(cell->thisData->cellID);
        }
        mostAlive = std::max(mostAlive, alive);
    }
    EXPECT_LE(mostAlive, visible + 2);
    EXPECT_EQ(seen.size(), 40u);  // every colour was shown on the way
}

}  // namespace
}  // namespace paint_testing
