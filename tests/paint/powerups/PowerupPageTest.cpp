// The painting page's power-ups on the real page: rewards by placement, the paint-progress gifts,
// the bomb button and the bomb shop with its token and video packs.

#include "core/ConstantUtils.h"
#include "paint/camera/CameraDrag.h"
#include "paint/powerups/BombPurchase.h"
#include "paint/powerups/RewardTip.h"
#include "services/ads/AdManager.h"
#include "services/ads/ui/UIProgressRewardPopup.h"
#include "tests/paint/ui/PaintPageFixture.h"

namespace {

using paint_testing::PaintPageTest;

// The balance the shop pays from, kept by the test (the game's is the warehouse's).
class TestTokenBalance final : public TokenBalance {
public:
    explicit TestTokenBalance(int start) : m_token(start) {}
    [[nodiscard]] int Token() const override { return m_token; }
    [[nodiscard]] bool SpendToken(int price) override {
        // A price of zero or less is refused, and so is one above the balance, with nothing
        // deducted. Paying the exact balance is allowed: 30 of 30 leaves 0, which the shop test
        // relies on.
        if (price <= 0 || m_token < price) return false;
        m_token -= price;
        return true;
    }

private:
    int m_token;
};

class PowerupPageTest : public PaintPageTest {
protected:
    void SetUp() override {
        PaintPageTest::SetUp();
        // The wallet is registered after the base set-up and before a test opens its page, so the
        // shop finds this balance when it sells a pack.
        services.Provide<TokenBalance>(wallet);
        // Counts the pushes of the progress gift popup and passes over the other popup types, so
        // the gift test can tell one push from two.
        PopUpManager::OnExceuteEvent().Subscribe(this, [this](PopUpType type, bool) {
            if (type == PopUpType::PaintProgressReward) ++giftPopups;
        });
    }
    // A missing text yields "?", which matches none of the expected badges, so the comparison
    // fails instead of dereferencing null.
    std::string TipText(UIPaint& page) { return page.tipNumberText ? page.tipNumberText->GetText() : "?"; }
    TestTokenBalance wallet{30};
    int giftPopups = 0;
};

TEST_F(PowerupPageTest, EachPlacementPaysItsHintsOnceAndOtherPlacementsAreIgnored) {
    UIPaint& page = Open("gift");
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetCurTipCount(0);
    page.SetTipNumber(0, false);
    EXPECT_EQ(TipText(page), "AD");

    struct Case {
        AdsScene scene;
        int hints;
    };
    const Case cases[] = {{AdsScene::Reward_Level, 1},
                          {AdsScene::Double_Reward_Video_level, 2},
                          {AdsScene::Reward_PaintProgress, 3}};
    int owned = 0;
    for (const Case& c : cases) {
        // Subscribes afresh in each round, because a paid reward ends the subscription. Without
        // this call the second and third placements would pay nothing.
        page.OnAddRewardVideoCallBack();
        // The foreign placement must neither pay nor end the subscription: the matching raise two
        // lines below still has to pay.
        AdManager::GetReward.Raise(AdsScene::Bomb);  // another page's placement
        EXPECT_EQ(prefs.CurTipCount(), owned);
        AdManager::GetReward.Raise(c.scene);
        // The total runs 0, 1, 3, 6 over the three rounds, so a reward paid twice or with another
        // placement's amount shows at once.
        owned += c.hints;
        EXPECT_EQ(prefs.CurTipCount(), owned) << static_cast<int>(c.scene);
        EXPECT_EQ(prefs.RewardVideoTipFoot, 1);
        EXPECT_EQ(TipText(page), std::to_string(owned));
        // Paid once: the page let go of its subscription.
        AdManager::GetReward.Raise(c.scene);
        EXPECT_EQ(prefs.CurTipCount(), owned);
    }
    // Three rewards were paid but the daily count of double hints is 1, so the single hint and the
    // progress gift do not add to it.
    EXPECT_EQ(prefs.DoubleTipsToday(), 1);
}

TEST_F(PowerupPageTest, AFillCrossingTwoGiftsPushesTwoPopupsAndEachPaysItsOwnGift) {
    ConstantUtils::eyeProtectionType = 2;
    ConstantUtils::eye_tips_type2_open = 0;
    UIPaint& page = Open("gift");
    // The list after the bar holds the thresholds. InitGift reads it again, since the page was
    // opened before the value was set.
    page.cVO.inGameVar = "2|0.1,0.2";
    page.InitGift();
    ASSERT_EQ(page.GiftThresholds(), (std::vector<float>{0.1f, 0.2f}));
    ASSERT_TRUE(page.btnGiftlist[0] && page.btnGiftlist[1]);
    EXPECT_TRUE(page.btnGiftlist[0]->GetObject()->ActiveSelf());
    // Two thresholds use the first two buttons; the third has no gift and stays hidden.
    EXPECT_FALSE(page.btnGiftlist[2]->GetObject()->ActiveSelf());

    // One jump to 0.25 passes both 0.1 and 0.2, so both popups are pushed in the same call. The
    // order then holds the zero-based index of the later gift, 1.
    page.UpdateProgressShow(0.25f, true);
    EXPECT_EQ(giftPopups, 2);
    EXPECT_EQ(ConstantUtils::curRewardProgressOrder, 1);
    EXPECT_EQ(page.textPro->GetText(), "25%");
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    EXPECT_TRUE(prefs.GetIsCardProgressPopup("gift", 0.1f));
    EXPECT_TRUE(prefs.GetIsCardProgressPopup("gift", 0.2f));

    // The first popup's button: its own threshold is paid, not the later one the order points at.
    engine::Object& holder = world->CreateObject("UIProgressRewardPopup");
    auto& popup = holder.AddComponent<UIProgressRewardPopup>();
    popup.SetPopupUI(std::string("0.1"));
    // This call makes the page wait for the reward, so it must come before the raise. Only the 0.1
    // gift is then marked as paid and loses its button; 0.2 stays open for its own popup.
    page.OnRewardProgress();
    AdManager::GetReward.Raise(AdsScene::Reward_PaintProgress);
    EXPECT_TRUE(prefs.GetIsCardRewardInProgress("gift", 0.1f));
    EXPECT_FALSE(prefs.GetIsCardRewardInProgress("gift", 0.2f));
    EXPECT_FALSE(page.btnGiftlist[0]->GetObject()->ActiveSelf());
    EXPECT_TRUE(page.btnGiftlist[1]->GetObject()->ActiveSelf());

    // A shown popup is not pushed again; at 100 % the bar goes.
    page.UpdateProgressShow(0.5f, true);
    // The count stays at 2 because both thresholds were recorded as shown during the jump to 0.25.
    EXPECT_EQ(giftPopups, 2);
    page.UpdateProgressShow(1.0f, true);
    EXPECT_FALSE(page.paintProgessBGTrafs->ActiveSelf());
}

TEST_F(PowerupPageTest, BombButtonArmsAndWithoutBombsDisarmsBeforeOpeningTheShop) {
    UIPaint& page = Open("gift");
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetCurBombCount(1);
    page.RefreshBombShow();
    EXPECT_EQ(page.textBombNum->GetText(), "1");
    page.OnClickBomb();
    EXPECT_TRUE(page.Cmc()->powerups.isUsedBomb);
    EXPECT_TRUE(page.btnCloseBomb->ActiveSelf());
    // The bombs run out while one is armed. The next click therefore only disarms, and the shop
    // opens on the click after that, when nothing is armed and the count is 0.
    prefs.SetCurBombCount(0);
    page.OnClickBomb();
    EXPECT_FALSE(page.Cmc()->powerups.isUsedBomb);
    EXPECT_EQ(UIPage::TryGetUIPage<UIBombPurchase>(), nullptr);
    page.OnClickBomb();
    EXPECT_NE(UIPage::TryGetUIPage<UIBombPurchase>(), nullptr);
}

TEST_F(PowerupPageTest, TheShopSellsATokenPackForTheWholeBalanceAndVideoPacksUpToTheDailyCap) {
    // Semicolons part the packs. The second one costs 30 tokens and gives 3 bombs, the third costs
    // 80 and gives 10; the first has price 0 and is paid by a video. Entry 20 below sets the daily
    // cap of videos to 3.
    catalogue.globalConfig.push_back({"18", "1,4,0,1,0,bomb1;2,1,30,3,1,bomb3;3,1,80,10,0,bomb10"});
    catalogue.globalConfig.push_back({"20", "3"});
    UIPaint& page = Open("gift");
    // The scene's drag camera, which this world lacks.
    page.Cmc()->dragComp =
        engine::Handle<CameraDrag>(&world->CreateObject("DragCamera").AddComponent<CameraDrag>());
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetCurBombCount(0);
    // Two of the three daily videos are used up, which leaves the 1 expected on the video cell's
    // badge.
    BombVideoCount::SetToday(2);
    UIPage::ShowPage<UIBombPurchase>();
    Frames(2);
    auto* shop = UIPage::TryGetUIPage<UIBombPurchase>();
    ASSERT_NE(shop, nullptr);
    // The lines below index cells 0 to 2 unchecked, so a wrong count has to end the test here.
    ASSERT_EQ(shop->controller().cells().size(), 3u);
    // The canvas camera must not be dragged while the shop lies over it; hiding the shop switches
    // the component on again, as checked near the end.
    EXPECT_FALSE(page.Cmc()->dragComp->Enabled());
    BombPurchaseCellView& video = *shop->controller().cells()[0];
    BombPurchaseCellView& three = *shop->controller().cells()[1];
    BombPurchaseCellView& ten = *shop->controller().cells()[2];
    engine::Object* left = video.GetObject()->FindChild("imgAdsNum");
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_EQ(left->FindChild("textAdsNum")->GetComponent<engine::Text>()->GetText(), "1");

    ten.OnClickMonryPurcahse();  // 80 of 30: nothing changes
    EXPECT_EQ(wallet.Token(), 30);
    EXPECT_EQ(prefs.curBombCount(), 0);
    // The price equals the whole balance, so the purchase goes through and leaves 0. The painting
    // page's own badge has to follow the new count as well.
    three.OnClickMonryPurcahse();
    EXPECT_EQ(wallet.Token(), 0);
    EXPECT_EQ(prefs.curBombCount(), 3);
    EXPECT_EQ(page.textBombNum->GetText(), "3");

    video.OnClickAdPurchase();
    // The reward is credited to the cell clicked just before: bombs go from 3 to 4 and today's
    // videos from 2 to 3. That reaches the cap, so the badge with the remaining videos disappears.
    AdManager::GetReward.Raise(AdsScene::Bomb);
    EXPECT_EQ(prefs.curBombCount(), 4);
    EXPECT_EQ(BombVideoCount::Today(), 3);
    EXPECT_FALSE(left->ActiveSelf());
    // At the cap the click plays nothing and a late reward after closing pays nothing.
    video.OnClickAdPurchase();
    // The capped click leaves the video pack as the current cell, and the bomb count must still
    // stay at 4 when a reward arrives after closing.
    EXPECT_EQ(BombPurchaseController::curBombPurchaseCellView.Get(), &video);
    shop->Hide();
    EXPECT_TRUE(page.Cmc()->dragComp->Enabled());
    AdManager::GetReward.Raise(AdsScene::Bomb);
    EXPECT_EQ(prefs.curBombCount(), 4);
}

TEST_F(PowerupPageTest, TheDoubleHintOfferStaysOrGoesAfterItsShowTime) {
    UIPaint& page = Open("gift");
    // The first two arguments become the "3/10" text, and the flag picks the coloured background
    // over the grey one.
    page.OnDTState(3, 10, true);
    EXPECT_EQ(page.progressText->GetText(), "3/10");
    EXPECT_TRUE(page.bgColor->ActiveSelf());
    EXPECT_FALSE(page.bgGray->ActiveSelf());

    // The offer takes the place of the add button for two seconds, then the two swap back. The
    // wait of 2.2 seconds leaves room for whole frames.
    ConstantUtils::doubleTipUIShowTime = 2;
    page.UpdateRewardTipUI(true);
    EXPECT_TRUE(page.doubleRewardBtn->ActiveSelf());
    EXPECT_FALSE(page.addButton->GetObject()->ActiveSelf());
    Seconds(2.2);
    EXPECT_FALSE(page.doubleRewardBtn->ActiveSelf());
    EXPECT_TRUE(page.addButton->GetObject()->ActiveSelf());
    EXPECT_FALSE(page.doubleRewardTip->canBeNext);  // let pass: the offer rests

    // With -1 the offer has no end time, so it is still up after five seconds. The flag set next
    // lifts the rest that began when the first offer ran out.
    ConstantUtils::doubleTipUIShowTime = -1;
    page.doubleRewardTip->SetCanBeNext(true);
    page.UpdateRewardTipUI(true);
    Seconds(5.0);
    EXPECT_TRUE(page.doubleRewardBtn->ActiveSelf());
}

}  // namespace
