// The climb-tower page from its real templates: the floating entry (slides, progress, the refused
// show), the detail panel (the achievement figure, closing), and the tower view: its cells and which
// picture sits where, the flags and what a tap does, the tower's and the star's places, the gift.

#include "tests/rewards/ClimbTowerFixture.h"

#include "coloring/page/UIPaintingPanel.h"

#include "rewards/ClimbTowerController.h"
#include "rewards/UIClimbTower.h"
#include "rewards/UIClimbTowerRewardPopup.h"

#include "ui/MiniWidgets.h"

#include "core/CommonUtil.h"

#include "engine/ui/Ui.h"

#include <cmath>

namespace towertest {
namespace {

TEST(ClimbTowerLayout, CellsRowsAndPlacesFollowTheNumberOfPictures) {
    using C = ClimbTowerController;
    EXPECT_EQ(C::CellCount(5), 4);
    EXPECT_EQ(C::CellCount(4), 3);
    EXPECT_EQ(C::CellCount(0), 1);
    EXPECT_EQ(C::CellHeight(5, 0, 800), 400);
    EXPECT_EQ(C::CellHeight(5, 1, 800), 500);
    EXPECT_EQ(C::CellHeight(5, 2, 800), 800);
    EXPECT_EQ(C::CellHeight(4, 1, 800), 800);
    // cardList runs from the last picture to the first: with 5, the top row holds the fifth alone
    // on the left, the bottom row the first (place 4) and the second (place 3).
    EXPECT_EQ(C::RowPictures(5, 1).left, std::optional<std::size_t>(0));
    EXPECT_FALSE(C::RowPictures(5, 1).right);
    EXPECT_EQ(C::RowPictures(5, 3).left, std::optional<std::size_t>(4));
    EXPECT_EQ(C::RowPictures(5, 3).right, std::optional<std::size_t>(3));
    EXPECT_EQ(C::RowPictures(4, 1).left, std::optional<std::size_t>(1));
    EXPECT_EQ(C::RowPictures(4, 1).right, std::optional<std::size_t>(0));
    EXPECT_EQ(C::TowerY(3000, 1200, 2), 1200);
    EXPECT_EQ(C::StarTargetY(3000, 2), -1870);
    EXPECT_EQ(ClimbTowerSuspension::ListSpeed(0.5f, 900.0f), 0.0f) << "within a unit of the top";
    EXPECT_EQ(ClimbTowerSuspension::ListSpeed(3.0f, 900.0f), 900.0f);
}

class ClimbTowerViewTest : public ClimbTowerTest {
protected:
    void SetUp() override {
        ClimbTowerTest::SetUp();
        Cards({"p1", "p2", "p4", "p5"});
        Cards({"p3"}, "th", "2");
        Tower("t", "1,p1,p2|2,p3,p4,p5", "3,5");
        ShowMainMenu();
        Frames(2);
        page = UIPage::TryGetUIPage<UIClimbTower>();
        ASSERT_NE(page, nullptr);
    }
    ClimbTowerController& OpenPanel() {
        ClimbTowerActivityManager::ActiveDetail(true);
        Frames(3);
        ClimbTowerController* view = page->climbTowerInfo.Get()->climbTowerController.Get();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    static ClimbTowerCellView* Row(ClimbTowerController& view, int cell) {
        const auto& cells = view.scroller.Get()->ActiveCellViews();
        return cell < static_cast<int>(cells.size()) ? dynamic_cast<ClimbTowerCellView*>(cells[cell].Get())
                                                     : nullptr;
    }
    static std::string IdOf(const engine::Handle<ClimbTowerCellItem>& item) {
        return item && item.Get()->GetObject()->ActiveSelf() && item.Get()->cardVO ? item.Get()->cardVO->id
                                                                                   : "";
    }
    // The flag a picture shows: "completed", "locked" or "" when hidden.
    static std::string FlagOf(const engine::Handle<ClimbTowerCellItem>& item) {
        engine::UiImage* flag = item.Get()->imgFlag.Get();
        if (!flag->GetObject()->Parent()->ActiveSelf()) return "";
        return flag->GetSprite() == engine::ResolveUiSprite("UI/Common/completed") ? "completed" : "locked";
    }
    ClimbTowerSuspension& Entry() { return *page->climbTowerSuspension.Get(); }

    UIClimbTower* page = nullptr;
};

TEST_F(ClimbTowerViewTest, FivePicturesClimbFromTheBottomLeftWithTheirFlags) {
    sources.completedHistoryIds = {"p4"};  // completed before the tower, in a locked level
    ClimbTowerController& view = OpenPanel();
    EXPECT_EQ(view.scroller.Get()->NumberOfCells(), 4);
    // The list shows its bottom: the rows below the gift.
    const ClimbTowerCellView* bottom = nullptr;
    const ClimbTowerCellView* top = nullptr;
    for (const auto& cell : view.scroller.Get()->ActiveCellViews()) {
        if (auto* row = dynamic_cast<ClimbTowerCellView*>(cell.Get())) {
            if (row->cellIndex == 3) bottom = row;
            if (row->cellIndex == 1) top = row;
        }
    }
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(IdOf(bottom->leftCell), "p1");
    EXPECT_EQ(IdOf(bottom->rightCell), "p2");
    EXPECT_TRUE(bottom->leftCell.Get()->leftTriangle.Get()->ActiveSelf());
    EXPECT_FALSE(bottom->leftCell.Get()->rightTriAngle.Get()->ActiveSelf());
    EXPECT_EQ(FlagOf(bottom->leftCell), "") << "playable";
    EXPECT_EQ(bottom->leftCell.Get()->templateType, ClimbTowerCellView::normalTemplate);
    if (top) {
        EXPECT_EQ(IdOf(top->leftCell), "p5");
        EXPECT_EQ(IdOf(top->rightCell), "");
    }
    // The middle row: the third (a portrait theme picture) on the left, the fourth on the right.
    view.scroller.Get()->SetScrollPosition(0);
    ClimbTowerCellItem* third = ClimbTowerActivityManager::cardCellItemInfo.at("p3").Get();
    ClimbTowerCellItem* fourth = ClimbTowerActivityManager::cardCellItemInfo.at("p4").Get();
    ASSERT_TRUE(third && fourth);
    EXPECT_EQ(third->templateType, ClimbTowerCellView::themeTemplate);
    EXPECT_EQ(FlagOf(engine::Handle<ClimbTowerCellItem>(third)), "locked");
    EXPECT_EQ(FlagOf(engine::Handle<ClimbTowerCellItem>(fourth)), "completed");

    // A tap: a completed picture opens its action popup, a locked one says so, a playable one paints.
    fourth->OnClickCard();
    EXPECT_EQ(library.selections, std::vector<std::string>{"p4"});
    EXPECT_TRUE(ClimbTowerActivityManager::IsEnterPaintFromActivity);
    third->OnClickCard();
    const auto* toast = UIPage::TryGetUIPage("UIToast");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(std::any_cast<int>(toast->data()), 280);
    UIPage::ShowPage<UIPaint>();  // the painting page the tap opens, by its name
    ShowMainMenu();
    ClimbTowerActivityManager::ActiveDetail(true);
    Frames(3);
    ClimbTowerActivityManager::cardCellItemInfo.at("p1").Get()->OnClickCard();
    EXPECT_EQ(ClimbTowerActivityManager::curClimbCellItem.Get(),
              ClimbTowerActivityManager::cardCellItemInfo.at("p1").Get());
    EXPECT_TRUE(UIPage::TryGetUIPage("UIPaint")->isActive());
    EXPECT_FALSE(page->IsDetailActive()) << "the painting page hides the panel";
}

TEST_F(ClimbTowerViewTest, TheTowerAndTheStarStandAtThePicturesWonAndTheStarRisesAfterAWin) {
    ClimbTowerController& view = OpenPanel();
    const float height = view.pageRT.Get()->Height();
    EXPECT_FLOAT_EQ(height, 50 + 400 + 500 + 800 + 800);
    const float window = view.curPageRT.Get()->Height();
    EXPECT_NEAR(view.scroller.Get()->ScrollPosition(), std::max(0.0f, height - window), 0.5f);
    EXPECT_NEAR(view.imgStar.Get()->GetRectTransform().AnchoredPosition().y, -(height - 330), 0.5f);
    EXPECT_FLOAT_EQ(view.imgProgressMask.Get()->GetRectTransform().SizeDelta().y, height - 150);

    // A win: back from painting (here the vector page's back) the star starts a cell lower and
    // rises in 0.5 s, the close button off meanwhile.
    sources.completedHistoryIds.push_back("p1");
    manager->OnCardCompleted("p1");
    ClimbTowerActivityManager::IsEnterPaintFromActivity = true;
    UIPaintingPanel::OnBackClickEvent.Raise("p1");
    Frames(1);
    const float target = -(height - 330 - 400);
    EXPECT_LT(view.imgStar.Get()->GetRectTransform().AnchoredPosition().y, target - 300)
        << "starts a cell lower";
    EXPECT_FALSE(page->climbTowerInfo.Get()->btnClose.Get()->Interactable());
    Seconds(0.6);
    EXPECT_NEAR(view.imgStar.Get()->GetRectTransform().AnchoredPosition().y, target, 0.5f);
    EXPECT_TRUE(page->climbTowerInfo.Get()->btnClose.Get()->Interactable());
    EXPECT_TRUE(ClimbTowerActivityManager::curCompletedClimbCardID.empty());
}

TEST_F(ClimbTowerViewTest, TheGiftOfACompletedTowerHandsTheBonusOutAndClosingThenEndsTheActivity) {
    for (const char* id : {"p1", "p2", "p3", "p4", "p5"}) Complete(id);
    ClimbTowerActivityManager::curCompletedClimbCardID.clear();
    OpenPanel();
    EXPECT_TRUE(Queued().empty());
    Seconds(1.1);
    Frames(2);
    auto* popup = dynamic_cast<UIClimbTowerRewardPopup*>(popups->PopUpUI());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Payload(), "Tips|5");
    EXPECT_EQ(popup->textNumber.Get()->GetText(), "X5");
    EXPECT_EQ(popup->textDescribeProperties.Get()->GetText(), "Top of Sweet Treats!");
    // Before the reward is taken, closing only hides the panel.
    page->climbTowerInfo.Get()->OnClose();
    EXPECT_FALSE(page->IsDetailActive());
    EXPECT_TRUE(library.bannerReloads.empty());
    popup->OnReward();
    ClimbTowerActivityManager::ActiveDetail(true);
    Frames(2);
    page->climbTowerInfo.Get()->OnClose();
    EXPECT_EQ(library.bannerReloads, std::vector<int>{13});
    EXPECT_FALSE(Entry().GetObject()->ActiveSelf());
    ClimbTowerActivityManager::ActiveSuspension(true);
    EXPECT_FALSE(Entry().GetObject()->ActiveSelf()) << "a rewarded tower's entry stays hidden";
}

TEST_F(ClimbTowerViewTest, TheEntrySlidesByTheRemainingShareAndShowsTheProgress) {
    ClimbTowerSuspension& entry = Entry();
    ASSERT_TRUE(entry.GetObject()->ActiveSelf());
    Seconds(0.6);
    EXPECT_EQ(entry.rtf.Get()->AnchoredPosition(), (engine::Vector2{-150, -830}));
    entry.rtf.Get()->SetAnchoredPosition({0, -830});
    EXPECT_FLOAT_EQ(entry.SlideSeconds(entry.hidePos), 0.25f);
    activities.otherRunning = true;
    entry.Active(true);
    EXPECT_EQ(entry.showPos, (engine::Vector2{-150, -1230})) << "one slot lower beside another activity";

    // Two of five won, the second just now: the bar rises from 1/5 to 2/5.
    Complete("p1");
    Complete("p2");
    entry.InitData();
    engine::RectTransform& bar = *entry.progresser.Get()->GetObject()->GetComponent<engine::RectTransform>();
    const float full = bar.ParentRect()->Width();
    Frames(1);
    EXPECT_NEAR(bar.Width() / full, 0.2f, 0.05f);
    Seconds(0.6);
    EXPECT_NEAR(bar.Width() / full, 0.4f, 0.01f);
}

TEST_F(ClimbTowerViewTest, ThePanelShowsTheAchievementAndItsIconOpensTheAchievementPage) {
    helper->SetFruitionProgress("2101", 1);
    OpenPanel();
    DetailClimbTowerInfo& panel = *page->climbTowerInfo.Get();
    EXPECT_EQ(panel.textAcheName.Get()->GetText(), "Sweet Treats");
    EXPECT_EQ(panel.textProgress.Get()->GetText(), "1/3");
    EXPECT_EQ(panel.imgProgressBg.Get()->GetColor(),
              CommonUtil::GetColor(DetailClimbTowerInfo::kProgressBlue));
    helper->SetFruitionProgress("2101", 3);
    panel.InitDetailPanel();
    EXPECT_EQ(panel.imgProgressBg.Get()->GetColor(),
              CommonUtil::GetColor(DetailClimbTowerInfo::kProgressRed));
    panel.OnAchievementIconClick();
    EXPECT_FALSE(page->IsDetailActive());
    EXPECT_EQ(library.achievementPages, std::vector<int>{1});

    // A tower whose achievement is missing cannot open its panel.
    GameDataManager::Instance().FruitionConfig.clear();
    ClimbTowerActivityManager::ActiveDetail(true);
    EXPECT_FALSE(page->IsDetailActive());
    EXPECT_FALSE(Entry().GetObject()->ActiveSelf());
}

}  // namespace
}  // namespace towertest
