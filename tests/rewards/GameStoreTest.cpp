// The token store on its real templates: the store items and their contents, the section sizes, the
// sections the page lists, and the purchase with its confirm line, payment and grants.

#include "rewards/UIGameStore.h"
#include "rewards/Warehouse.h"

#include "tests/rewards/RewardsPageFixture.h"

#include "core/TextTable.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace {

using rewardstest::RewardsPageTest;

// Every value is text, as the reader treats a member of another JSON type as absent. The defaults
// describe an item that can be bought again and is paid for with tokens; an empty type reads as
// Grid and an empty ownStyle as Hide.
nlohmann::json Row(std::string id, std::string items, std::string type, std::string price,
                   std::string consumable = "1", std::string ownStyle = "", std::string purchaseType = "2") {
    return {{"id", std::move(id)},
            {"items", std::move(items)},
            {"isConsumable", std::move(consumable)},
            {"type", std::move(type)},
            {"purchaseType", purchaseType},
            {"purchasePara", std::move(price)},
            {"description", "1102"},
            {"icon", "store_hints"},
            {"flag", "1"},
            {"ownStyle", std::move(ownStyle)}};
}

// Reads single rows without a page or a world. Contents keep the order in which their ids first
// appear, so "3,5|3,2" gives one entry for id 3 holding 5 + 2 = 7.
TEST(GameStoreItemDataTest, ContentsAndDefaultsReadFromTheRow) {
    // This is a plain TEST with no fixture, so it has to reset the process state itself.
    engine::ResetProcessState();
    struct Case {
        const char* items;
        std::vector<std::pair<int, int>> contents;
    } const cases[] = {
        {"3,5|5,2", {{3, 5}, {5, 2}}},
        {"4,10", {{4, 10}}},
        {"3,5|3,2", {{3, 7}}},                // one content id twice counts once, summed
        {"3,x|,4|5|5,-1|5,0|4,3", {{4, 3}}},  // entries that do not read, or give nothing, are skipped
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto item = GameStoreItemData::Read({{"id", "7"}, {"items", c.items}});
        ASSERT_TRUE(item);
        EXPECT_EQ(item->itemDic, c.contents) << c.items;
    }
    // The type is the number 3, not the text "3". As text it would select Bar, so reading Grid
    // shows that the number is not converted. A null price likewise gives -1, which stays distinct
    // from a price of 0.
    const auto empty = GameStoreItemData::Read({{"id", "7"}, {"type", 3}, {"purchasePara", nullptr}});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Type(), GSItemType::Grid) << "a member that is no text reads as absent";
    EXPECT_EQ(empty->PurchaseType(), GSItemPurchaseType::Token);
    EXPECT_EQ(empty->TokenCount(), -1);
    EXPECT_EQ(empty->Flag(), GSItemFlag::None);
    EXPECT_EQ(empty->OwnStyle(), GSItemOwnStyle::Hide);
    EXPECT_FALSE(empty->IsConsumable());
    EXPECT_FALSE(GameStoreItemData::Read({{"items", "3,1"}})) << "no id";
}

class GameStoreTest : public RewardsPageTest {
protected:
    // The base set-up runs first because it begins by resetting the process state. The counter
    // sees each balance notification, including those from a test's own SetToken, so tests zero it
    // just before the purchases they measure.
    void SetUp() override {
        RewardsPageTest::SetUp();
        Warehouse::OnTokenChange().Subscribe(this, [this] { ++tokenWrites; });
    }
    // Replaces the whole set of rows. A page that is already open has to run LoadData again to
    // list the new ones.
    void Catalogue(std::vector<nlohmann::json> rows) {
        GameDataManager::Instance().GameStoreItemDataConfig = std::move(rows);
    }
    // Uses EXPECT because gtest's ASSERT macros only work in functions returning void. The two
    // frames run before any test looks for item views in the list.
    UIGameStore& Open() {
        UIPage::ShowPage<UIGameStore>();
        auto* page = UIPage::TryGetUIPage<UIGameStore>();
        EXPECT_NE(page, nullptr);
        Frames(2);
        return *page;
    }
    static std::vector<GSItemType> SectionTypes(const UIGameStore& page) {
        std::vector<GSItemType> types;
        for (const StoreCellData& section : page.Controller()->Sections()) types.push_back(section.type);
        return types;
    }
    // The item views the list shows now, by item id.
    StoreItemView* ItemView(const UIGameStore& page, const std::string& id) {
        // Searches the live cells under the list's content and skips children that have no section
        // view. The result is null when no section shows the id. Look the view up again after a
        // purchase, since the list may have been rebuilt.
        engine::Object* content = page.viewObject.Get()->FindChild("ContentPanel/Viewport/Content");
        for (engine::Transform* cell : content->GetTransform().Children())
            if (auto* section = cell->GetObject().GetComponent<StoreSectionView>())
                for (StoreItemView* item : section->Items())
                    if (item->Data().id == id) return item;
        return nullptr;
    }
    // The click runs the button's handler directly, so its effects can be checked without further
    // frames. A failed ASSERT here leaves only this helper, and the calling test carries on.
    void Buy(const UIGameStore& page, const std::string& id) {
        StoreItemView* item = ItemView(page, id);
        ASSERT_NE(item, nullptr) << id;
        Click(*item->GetObject(), "buyButton");
    }
    // A window that exists but is inactive counts as no question, so null means that the player is
    // not being asked anything now.
    static UITwoButtonWindow* Question() {
        auto* window = UIPage::TryGetUIPage<UITwoButtonWindow>();
        return window && window->isActive() ? window : nullptr;
    }

    int tokenWrites = 0;
};

// Grid puts two items in a row, so 3 and 4 items both need 2 rows and give 1350. Bar puts one in
// each row: 2 x 300 + 40 + 110 = 750, times 1.2 on a wide screen = 900.
TEST_F(GameStoreTest, SectionHeightsFollowRowsTitleAndScreen) {
    struct Case {
        GSItemType type;
        std::size_t items;
        bool wide;
        float height;
    } const cases[] = {
        {GSItemType::Grid, 3, false, 1350.0f},  // 2 x 600 + 40 + 100 + 10
        {GSItemType::Grid, 4, false, 1350.0f},
        {GSItemType::Promotion, 1, false, 810.0f},
        {GSItemType::Bar, 2, true, 1.2f * (2 * 300 + 40 + 110)},  // 900 on a tablet
        {static_cast<GSItemType>(4), 2, false, 0.0f},             // no such section
    };
    for (const Case& c : cases) {
        // Set before InitData, which works out the height for the current screen kind.
        UIRoot::Instance().SetWideScreen(c.wide);
        StoreCellData section;
        // Default-made items are enough, as the height depends on their number and not on their
        // contents.
        section.InitData(c.type, std::vector<GameStoreItemData>(c.items));
        EXPECT_FLOAT_EQ(section.cellSize, c.height) << static_cast<int>(c.type) << " x" << c.items;
    }
    // The root is shared, so it is left narrow whatever the last table row used.
    UIRoot::Instance().SetWideScreen(false);
}

// The rows are given out of display order on purpose: bar, grid, promo must come out as Promotion,
// Grid, Bar.
TEST_F(GameStoreTest, SectionsComeInTheirOrderAndOwnedItemsLeaveOrStayMarked) {
    Catalogue({Row("bar", "3,1", "3", "9"), Row("grid", "3,1", "", "9"),
               Row("promo", "3,1", "1", "9", "0", "1"), Row("gone", "3,1", "2", "9", "0"),
               Row("iap", "3,1", "2", "9", "1", "", "1"), Row("odd", "3,1", "4", "9")});
    // Ownership is recorded before the page opens, so the first list already reflects it. Both
    // items are non-consumable; only "promo" has the own style that keeps it listed.
    Warehouse::GetAssets("promo", AssetsType::GSItem);
    Warehouse::GetAssets("gone", AssetsType::GSItem);
    UIGameStore& page = Open();
    EXPECT_EQ(SectionTypes(page),
              (std::vector<GSItemType>{GSItemType::Promotion, GSItemType::Grid, GSItemType::Bar}));
    const std::vector<StoreCellData>& sections = page.Controller()->Sections();
    EXPECT_EQ(sections[0].title, "") << "a promotion has no title";
    EXPECT_EQ(sections[1].dataList.size(), 1u)
        << "the owned item of style Hide left; the other kinds are not sold";
    StoreItemView* promo = ItemView(page, "promo");
    ASSERT_NE(promo, nullptr);
    EXPECT_TRUE(promo->GetObject()->FindChild("ownImg")->ActiveSelf());
    EXPECT_FALSE(promo->GetObject()->FindChild("buyButton")->ActiveSelf());
    StoreItemView* grid = ItemView(page, "grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetObject()->FindChild("buyButton/tokenText")->GetComponent<engine::Text>()->GetText(),
              "9");

    // Only the promotion is left: one section, the others are left out.
    Catalogue({Row("promo", "3,1", "1", "9")});
    // "promo" is still owned here, but its new row is consumable, so it stays listed even with the
    // default Hide style.
    page.Controller()->LoadData();
    EXPECT_EQ(SectionTypes(page), std::vector<GSItemType>{GSItemType::Promotion});
}

TEST_F(GameStoreTest, APurchaseAtTheConfirmLinePaysAtOnceAndAboveItAsksFirst) {
    // The line is 5 without configuration "19".
    Catalogue({Row("five", "3,5|5,2", "2", "5"), Row("six", "4,10", "2", "6")});
    Warehouse::SetToken(11);
    PlayerPrefHelper& counts = PlayerPrefHelper::GetInstance();
    counts.SetCurTipCount(1);
    counts.SetCurBombCount(3);
    UIGameStore& page = Open();
    // Drops the notifications from the set-up, so the counts below belong to the two purchases.
    tokenWrites = 0;

    // Price 5 is exactly on the line and is paid without a question: 11 - 5 = 6. Its contents hold
    // no tokens, so the balance is written once.
    Buy(page, "five");
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Warehouse::Token(), 6);
    EXPECT_EQ(counts.CurTipCount(), 6) << "content 3 is hints";
    EXPECT_EQ(counts.curBombCount(), 5) << "content 5 is bombs";
    EXPECT_TRUE(Warehouse::HaveAssets("five", AssetsType::GSItem));
    EXPECT_EQ(ToastShown(), 13);
    EXPECT_EQ(tokenWrites, 1);

    // A balance equal to the price: asked first, then the balance is 0 and the item's tokens come in.
    Buy(page, "six");
    UITwoButtonWindow* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(Warehouse::Token(), 6) << "nothing is paid before the player says yes";
    ASSERT_TRUE(question->OnYesButtonClick);
    // Answers yes through the window's own handler, which completes the payment and the grant
    // before it returns.
    question->OnYesBtClick();
    EXPECT_EQ(Warehouse::Token(), 10) << "6 - 6, then the item's 10 tokens";
    EXPECT_EQ(tokenWrites, 3) << "the payment and the grant each write the balance";
    EXPECT_FALSE(page.Controller()->Sections().empty()) << "the list was rebuilt and still sells both";
}

// Buy fails if an item has no view, so this also shows that all three rows are listed although
// none can be bought.
TEST_F(GameStoreTest, TooFewTokensOrNoValidPriceBuysNothing) {
    Catalogue({Row("dear", "3,5", "2", "6"), Row("free", "3,5", "2", "0"), Row("none", "3,5", "2", "")});
    Warehouse::SetToken(5);
    // The fixture sets no hint count, so the starting value is read and compared later.
    const int hints = PlayerPrefHelper::GetInstance().CurTipCount();
    UIGameStore& page = Open();
    tokenWrites = 0;

    // Price 6 is above the confirm line and would normally ask, but the balance of 5 is checked
    // first.
    Buy(page, "dear");
    EXPECT_EQ(Question(), nullptr) << "no question that can only end in too few";
    EXPECT_EQ(ToastShown(), GameStoreController::kTooFewTokensText);
    {
        // The capture covers this one click, so the logged error must come from buying "free".
        engine::ScopedLogCapture capture;
        Buy(page, "free");
        EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Error, "a token price of 0 is a data error"));
    }
    Buy(page, "none");
    EXPECT_EQ(Warehouse::Token(), 5);
    EXPECT_EQ(PlayerPrefHelper::GetInstance().CurTipCount(), hints);
    EXPECT_EQ(tokenWrites, 0);
    EXPECT_FALSE(Warehouse::HaveAssets("dear", AssetsType::GSItem));
    EXPECT_FALSE(Warehouse::HaveAssets("free", AssetsType::GSItem));
}

// Both prices are below the confirm line, so each click pays at once: 20 - 3 = 17, then 17 - 2 - 2
// = 13.
TEST_F(GameStoreTest, AnItemOwnedOnceLeavesTheListAndTheBarShowsEachBalance) {
    Catalogue({Row("once", "3,12", "3", "3", "0"), Row("again", "3,1", "3", "2")});
    Warehouse::SetToken(20);
    UIGameStore& page = Open();
    // The same text object is read after each purchase, so the bar has to update in place while
    // the list changes.
    const engine::Text* balance =
        page.viewObject.Get()->FindChild("TokenBar/Text")->GetComponent<engine::Text>();
    EXPECT_EQ(balance->GetText(), "20");
    Buy(page, "once");
    EXPECT_EQ(balance->GetText(), "17");
    EXPECT_EQ(ItemView(page, "once"), nullptr);
    Buy(page, "again");
    Buy(page, "again");
    EXPECT_EQ(balance->GetText(), "13");
    EXPECT_NE(ItemView(page, "again"), nullptr) << "a consumable stays buyable";
    page.CloseUI();
    EXPECT_EQ(UIPage::TryGetUIPage<UIGameStore>(), nullptr);
}

}  // namespace
