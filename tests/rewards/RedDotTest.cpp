// The New category's red dot: the start-up scan, the dots the category bar sets up, the stored dot
// states, and the New click time that the free pictures ask about.

#include "rewards/RedDotManager.h"
#include "rewards/Restriction.h"

#include "tests/rewards/RewardsPageFixture.h"

#include "core/TextTable.h"

namespace {

using rewardstest::RewardsPageTest;

// The category names as the bar shows them: New is text 18.
class CategoryTexts final : public TextTable {
public:
    [[nodiscard]] std::string GetStringById(int textId) override {
        switch (textId) {
            case 18:
                return "New";
            case 42:
                return "Animals";
            default:
                return std::to_string(textId);
        }
    }
};

class RedDotTest : public RewardsPageTest {
protected:
    void SetUp() override {
        RewardsPageTest::SetUp();
        owner.Provide<TextTable>(texts);
        restriction = &world->CreateObject("MManager").AddComponent<Restriction>();
        dots = &world->CreateObject("RedDotManager").AddComponent<RedDotManager>();
        // The built-in layout: New is category 1, Featured 2.
        GameDataManager::Instance().SetCategoryConfig({Category("1", "New", "0", "18"),
                                                       Category("2", "Featured", "1", "41"),
                                                       Category("4", "Animal", "2", "42")});
        RedDotManager::OnNewDotChanged().Subscribe(this, [this](bool shown) { changes.push_back(shown); });
    }
    static CategoryPtr Category(std::string id, std::string key, std::string index, std::string name) {
        auto category = std::make_shared<CategoryVO>();
        category->id = std::move(id);
        category->category = std::move(key);
        category->index = std::stoi(index);
        category->name = std::move(name);
        return category;
    }
    void Pictures(bool anyNew) {
        auto card = std::make_shared<CardVO>();
        card->id = "cats";
        card->isValid = "1";
        card->releaseDate = "03-10-26:08";
        std::vector<CardPtr> cards{card};
        GameDataManager::Instance().CardVOListToDict(std::move(cards));
        GameDataManager::Instance().GetCardVO("cats")->isNew = anyNew;
    }
    [[nodiscard]] std::string Stored(const std::string& key) const { return prefs->GetString(key, "none"); }
    [[nodiscard]] int StoredInt(const std::string& key) const { return prefs->GetInt(key, -1); }

    CategoryTexts texts;
    Restriction* restriction = nullptr;
    RedDotManager* dots = nullptr;
    std::vector<bool> changes;
};

TEST_F(RedDotTest, ANewUnpaintedPictureGivesTheNewCategoryItsDot) {
    Pictures(true);
    restriction->isShowFree = true;
    dots->SaveRedDotState(true);
    EXPECT_TRUE(dots->isInited);
    EXPECT_EQ(dots->newThemes, std::vector<std::string>{"New"});
    EXPECT_TRUE(restriction->isHasFreeCard);
    // The category bar makes its cells.
    EXPECT_TRUE(dots->InitState("New", true));
    EXPECT_TRUE(dots->isRedDotShowing);
    EXPECT_EQ(StoredInt("redDotState_New"), 1);
    EXPECT_FALSE(dots->InitState("Animals", true));
    EXPECT_EQ(StoredInt("redDotState_Animals"), 0);
    EXPECT_TRUE(dots->isRedDotShowing) << "another category's dot changes nothing on screen";
    EXPECT_EQ(changes, std::vector<bool>{true});
    // Opening New takes the dot and records the visit.
    dots->CancelRedDot("New", RedDotCancel::Opened);
    EXPECT_FALSE(dots->isRedDotShowing);
    EXPECT_EQ(Stored("Time_Click_New_"), "03/10/2026 12:00:00");
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(RedDotTest, WithNothingNewTheNewCellComesWithoutADotAndNoVisitIsRecorded) {
    Pictures(false);
    dots->SaveRedDotState(true);
    EXPECT_FALSE(dots->isInited);
    EXPECT_FALSE(dots->InitState("New", true));
    EXPECT_FALSE(dots->isRedDotShowing);
    EXPECT_EQ(StoredInt("redDotState_New"), 0);
    EXPECT_EQ(Stored("Time_Click_New_"), "none") << "a cell built without its dot is no visit";
    // Picking another category is no visit of New either; the activity tab's dot is forced on.
    dots->CancelRedDot("Animals", RedDotCancel::Opened);
    EXPECT_EQ(Stored("Time_Click_New_"), "none");
    EXPECT_TRUE(dots->InitState("Activity", false));
    EXPECT_EQ(StoredInt("redDotState_Activity"), 1);
    EXPECT_FALSE(dots->isRedDotShowing);
}

TEST_F(RedDotTest, AwayFromTheMainMenuTheScanSetsOnlyTheFreePictureFlag) {
    Pictures(true);
    restriction->isShowFree = true;
    UIPage::SetPageType("UIMyWork");
    dots->SaveRedDotState(true);
    EXPECT_TRUE(dots->newThemes.empty());
    EXPECT_FALSE(dots->isInited);
    EXPECT_TRUE(restriction->isHasFreeCard);
    // An open free window (flag false) keeps the badge from waiting.
    dots->SaveRedDotState(false);
    EXPECT_FALSE(restriction->isHasFreeCard);
}

TEST_F(RedDotTest, TheOpenedTodayTestReadsTheClickTimeOfTheStartUpScan) {
    const engine::LocalDateTime today = engine::WallClock::ToLocal(rewardstest::kNow);
    struct Case {
        const char* stored;  // nullptr: nothing stored
        bool openedToday;
    } const cases[] = {
        {nullptr, false},
        {"03/09/2026 23:59:59", false},
        {"03/10/2026 00:00:01", true},
        {"not a date", false},
    };
    for (const Case& c : cases) {
        if (c.stored)
            prefs->SetString("Time_Click_New_", c.stored);
        else
            prefs->DeleteKey("Time_Click_New_");
        dots->isInited = false;
        dots->SaveRedDotState(true);
        EXPECT_EQ(dots->GetClickTime(today), c.openedToday) << (c.stored ? c.stored : "nothing");
    }
    // A visit after the scan is read at the next start.
    dots->CancelRedDot("New", RedDotCancel::Opened);
    EXPECT_FALSE(dots->GetClickTime(today));
}

}  // namespace
