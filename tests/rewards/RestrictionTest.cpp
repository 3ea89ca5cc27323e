// The time-limited free pictures: the countdown to local midnight, pictures that stay free once
// finished, the free window of configuration 12/13, the countdown badge and its pending flag, and
// the new days a run meets at midnight.

#include "rewards/RedDotManager.h"
#include "rewards/Restriction.h"

#include "tests/rewards/RewardsPageFixture.h"

#include "ui/MiniWidgets.h"

#include "core/TextTable.h"

#include "engine/resources/Template.h"

#include "core/CommonUtil.h"
#include "core/Player.h"

#include <algorithm>

namespace {

using rewardstest::RewardsPageTest;

class RestrictionTest : public RewardsPageTest {
protected:
    void SetUp() override {
        RewardsPageTest::SetUp();
        engine::Object& host = world->CreateObject("MManager");
        restriction = &host.AddComponent<Restriction>();
        dots = &world->CreateObject("RedDotManager").AddComponent<RedDotManager>();
        // The library's New-list order marks today's free pictures and raises the flag; this one
        // does the same with the hub's own order.
        GameDataManager::Instance().newListOrder = [](std::vector<std::string>& ids) {
            const double now = Player::Instance().GetTimeStamp();
            for (const std::string& id : ids) {
                const CardPtr card = GameDataManager::Instance().GetCardVO(id);
                const auto release =
                    static_cast<double>(CommonUtil::StringToDateTime(card->releaseDate).ToUtcMilliseconds());
                card->isRestriction = card->IsResCard() && release <= now && now < release + 86'400'000.0;
                if (card->isRestriction) Restriction::Instance()->isShowFree = true;
            }
        };
        Restriction::OnNewDay().Subscribe(this, [this] { ++newDays; });
    }

    // A free picture released at that local time, in the catalogue's stored date form.
    static CardPtr FreePicture(std::string id, const std::string& release) {
        auto card = std::make_shared<CardVO>();
        card->id = std::move(id);
        card->uid = "1";
        card->isValid = "1";
        card->isFree = "1";
        card->categoryId = "4";
        card->releaseDate = CommonUtil::DateFormat(release);
        return card;
    }
    [[nodiscard]] bool BadgeUnder(const engine::Object& place) const {
        const engine::Object* badge = restriction->Badge();
        return badge && badge->Parent() == &place;
    }
    // The splash opened the main menu: the window, then the red dots' scan.
    void OpenMainMenu() {
        restriction->GetFreeTime();
        dots->SaveRedDotState(!restriction->isStartRes());
    }

    Restriction* restriction = nullptr;
    RedDotManager* dots = nullptr;
    int newDays = 0;
};

TEST(RestrictionTimer, SecondsToTheNextLocalMidnight) {
    ASSERT_TRUE(engine::WallClock::SetTimeZone("Europe/Berlin"));
    struct Case {
        engine::LocalDateTime at;
        int seconds;
    };
    const Case cases[] = {
        {{2026, 3, 10, 23, 59, 59, 500}, 0}, {{2026, 3, 10, 0, 0, 0, 0}, 86400},
        {{2026, 3, 10, 12, 0, 0, 0}, 43200}, {{2026, 12, 31, 23, 0, 0, 0}, 3600},  // into the next year
        {{2026, 3, 29, 0, 0, 0, 0}, 82800},  // the clocks go forward that night
    };
    for (const Case& c : cases) {
        engine::WallClock::SetFixedUtcMilliseconds(engine::WallClock::FromLocal(c.at));
        EXPECT_EQ(Restriction::GetTimer(), c.seconds) << c.at.month << "-" << c.at.day << " " << c.at.hour;
    }
    engine::ResetProcessState();
    static_cast<void>(engine::WallClock::SetTimeZone(""));
}

TEST_F(RestrictionTest, APictureFinishedWhileFreeStaysFreeForGood) {
    CardVO free;
    free.id = "puppy";
    free.isRestriction = true;
    CardVO other;
    other.id = "cats";
    EXPECT_TRUE(Restriction::IsCardTimeFree(free));
    EXPECT_FALSE(Restriction::IsCardTimeFree(other));
    // Finished today: the completion records it; the next day the library no longer marks it.
    helper->SetCompletedTimeFreeCardStrs("puppy");
    free.isRestriction = false;
    EXPECT_TRUE(Restriction::IsCardTimeFree(free));
    EXPECT_FALSE(Restriction::IsCardTimeFree(other));
}

TEST_F(RestrictionTest, TheFreeWindowIsOpenFromItsStartUntilItsEnd) {
    // Now: 2026-03-10 12:00 local.
    struct Case {
        const char* start;
        const char* end;
        bool open;
    } const cases[] = {
        {nullptr, nullptr, false},  // no entries: the earliest date twice, closed
        {"2026-03-01 00:00:00", "2026-03-20 00:00:00", true},
        {"2026-03-10 12:00:00", "2026-03-11 00:00:00", true},   // from its first instant
        {"2026-03-01 00:00:00", "2026-03-10 12:00:00", false},  // not at its end
        {"2026-03-20 00:00:00", "2026-03-01 00:00:00", false},  // start after end: never
        {"2026-03-11 00:00:00", "2026-03-20 00:00:00", false},
        {"not a date", "2026-03-20 00:00:00", true},  // an unreadable start is the earliest date
    };
    for (const Case& c : cases) {
        GameDataManager::Instance().GlobalConfig.clear();
        if (c.start) Config("12", c.start);
        if (c.end) Config("13", c.end);
        restriction->GetFreeTime();
        EXPECT_EQ(restriction->isStartRes(), c.open)
            << (c.start ? c.start : "none") << " .. " << (c.end ? c.end : "");
    }
    // A missing entry keeps what was read before.
    GameDataManager::Instance().GlobalConfig.clear();
    Config("13", "2026-03-20 00:00:00");
    restriction->GetFreeTime();
    EXPECT_TRUE(restriction->isStartRes()) << "the unreadable start stays the earliest date";
}

TEST_F(RestrictionTest, AnOpenWindowLeavesNoBadgePending) {
    restriction->isShowFree = true;
    Config("12", "2026-03-01 00:00:00");
    Config("13", "2026-03-20 00:00:00");
    OpenMainMenu();
    EXPECT_FALSE(restriction->isHasFreeCard);

    // Closed again (a window of last week): the free picture's badge waits.
    GameDataManager::Instance().GlobalConfig.clear();
    Config("12", "2026-03-01 00:00:00");
    Config("13", "2026-03-08 00:00:00");
    OpenMainMenu();
    EXPECT_TRUE(restriction->isHasFreeCard);
}

TEST_F(RestrictionTest, TheBadgeStaysPendingUntilTheNewCategoryIsOpened) {
    restriction->isShowFree = true;
    OpenMainMenu();
    ASSERT_TRUE(restriction->isHasFreeCard);
    engine::Object& newTab = engine::CreateUiObject(*world, "ResIcon", UIRoot::Instance().GetObject());

    // Main-menu refreshes, the bar placing it, the cell recycled: still pending.
    for (int refresh = 0; refresh < 3; ++refresh) {
        restriction->InitTimeCountDown();
        ASSERT_NE(restriction->Badge(), nullptr);
        restriction->ShowRes(newTab);
        EXPECT_TRUE(BadgeUnder(newTab));
        Seconds(1.5);
        restriction->HideResOnce();
        EXPECT_FALSE(BadgeUnder(newTab));
        EXPECT_TRUE(restriction->isHasFreeCard);
    }
    const engine::Object* badge = restriction->Badge();
    const MiniTimer* timer = badge->GetComponent<MiniTimer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_TRUE(badge->GetComponentInChildren<engine::Text>()->GetText().starts_with("11:59:5"))
        << "twelve hours less a few seconds to midnight";

    restriction->ShowRes(newTab);
    restriction->HideRes();
    EXPECT_FALSE(restriction->isHasFreeCard);
    EXPECT_FALSE(BadgeUnder(newTab));
    EXPECT_EQ(prefs->GetString("Time_Click_New_", ""), "03/10/2026 12:00:04");
    // The same day, a refresh and the bar do not bring it back.
    restriction->InitTimeCountDown();
    restriction->ShowRes(newTab);
    EXPECT_FALSE(BadgeUnder(newTab));
    EXPECT_EQ(restriction->Badge(), badge) << "made once";
}

TEST_F(RestrictionTest, EachMidnightOfARunStartsANewDay) {
    // Day 1 ends in two seconds; a picture is free on day 2 and another on day 3.
    SetClock(Local(2026, 3, 10, 23, 59, 58));
    GameDataManager::Instance().CardVOListToDict(
        {FreePicture("day2", "2026-03-11 00:00:00"), FreePicture("day3", "2026-03-12 00:00:00")});
    OpenMainMenu();
    EXPECT_FALSE(restriction->isHasFreeCard) << "nothing free on day 1";
    restriction->InitTimeCountDown();

    Seconds(3.5);
    EXPECT_EQ(newDays, 1);
    EXPECT_FALSE(restriction->IsTimeOver());
    EXPECT_TRUE(restriction->isShowFree);
    EXPECT_TRUE(restriction->isHasFreeCard) << "day 2's picture waits";
    const CardPtr day2 = GameDataManager::Instance().GetCardVO("day2");
    EXPECT_TRUE(day2->isRestriction);
    Frames(2);
    const MiniTimer* timer = restriction->Badge()->GetComponent<MiniTimer>();
    EXPECT_TRUE(timer->IsRunning()) << "the countdown to the next midnight runs";

    // The player opens New on day 2; late that evening the main menu refreshes.
    restriction->HideRes();
    SetClock(Local(2026, 3, 11, 23, 59, 58));
    restriction->InitTimeCountDown();
    Seconds(3.5);
    EXPECT_EQ(newDays, 2) << "the second midnight starts a new day too";
    EXPECT_TRUE(GameDataManager::Instance().GetCardVO("day3")->isRestriction);
    EXPECT_FALSE(day2->isRestriction);
    // The opened-today test reads the click time as the start-up scan read it (none then).
    EXPECT_TRUE(restriction->isHasFreeCard) << "day 3's picture waits";
}

// Texts by id with a countdown slot in the free cell's.
class TestTexts final : public TextTable {
public:
    [[nodiscard]] std::string GetStringById(int textId) override {
        return textId == RestrictionCellView::kExplanationText ? "Free today, {0} left"
                                                               : "text " + std::to_string(textId);
    }
};

TEST_F(RestrictionTest, TheFreeCellCountsDownAndExplainsTheOffer) {
    TestTexts texts;
    owner.Provide<TextTable>(texts);
    engine::Object* made =
        engine::Templates::Instantiate(*world, "UI/Prefabs/RestrictionCell", UIRoot::Instance().GetObject());
    ASSERT_NE(made, nullptr);
    auto& cell = made->AddComponent<RestrictionCellView>();
    cell.InitData();
    Frames(1);
    const engine::Text* line = made->FindChild("Text")->GetComponent<engine::Text>();
    EXPECT_EQ(line->GetText(), "Free today, 12:00:00 left");
    Seconds(2.0);
    EXPECT_EQ(line->GetText(), "Free today, 11:59:58 left");

    Click(*made, "");
    auto* page = UIPage::TryGetUIPage<UITimeFree>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isActive());
    engine::Object& view = *page->viewObject.Get();
    EXPECT_EQ(view.FindChild("Window/Title")->GetComponent<engine::Text>()->GetText(), "text 186");
    EXPECT_EQ(view.FindChild("Window/textDescribe")->GetComponent<engine::Text>()->GetText(), "text 187");
    EXPECT_EQ(view.FindChild("Window/CertainButton/text")->GetComponent<engine::Text>()->GetText(), "text 9");
    Click(view, "Window/CertainButton");
    EXPECT_FALSE(page->isActive());
}

}  // namespace
