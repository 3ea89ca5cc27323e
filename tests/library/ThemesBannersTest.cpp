// The banner carousel in virtual time (the repeats, the 5 s advance, the filters, an end that passes
// during the run), what a tap on each kind of banner does, the theme records, the token purchases
// of a theme and of a picture against the confirm line, and the theme recommendation with the real
// activity centre.

#include "LibraryPages.h"

#include "library/RemoteTextures.h"
#include "library/RewardAnswers.h"
#include "library/ThemePages.h"
#include "library/ThemeRecommend.h"
#include "library/TopBanner.h"
#include "library/UIPictureSelection.h"

#include "activities/ActivityCenter.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "rewards/UIGameStore.h"
#include "rewards/Warehouse.h"

#include "data/ActivityRows.h"
#include "data/CatalogueServices.h"

#include "ui/Dialogs.h"
#include "ui/LocalLanguageManager.h"
#include "ui/Module.h"

#include "core/ActivityCardSource.h"
#include "core/ConstantUtils.h"
#include "core/Player.h"

#include "engine/core/Setting.h"
#include "engine/device/Device.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>

namespace themetest {

using librarytest::kDay;
using librarytest::kHour;
using librarytest::kNow;

// The activity centre's answers the carousel and the theme lists read, set by each test.
class FakeActivityCards final : public ActivityCardSource {
public:
    [[nodiscard]] bool IsActivityCard(std::string_view) override { return false; }
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view) override { return false; }
    // Both rookie questions answer from the one `rookie` flag, so a test cannot put the player in
    // the rookie phase for one of them and outside it for the other.
    [[nodiscard]] bool IsRookieUser() override { return rookie; }
    void AddLockTheme(std::string_view) override {}
    [[nodiscard]] bool IsRookieDuration() override { return rookie; }
    bool rookie = false;
};

// Answers the ownership, free picture and tower questions from plain members that a test may
// change between calls. The calls it does not model return false or nothing.
class TowerAccess final : public PictureAccess {
public:
    [[nodiscard]] bool HaveCard(const CardVO& card) override { return owned.contains(card.id); }
    [[nodiscard]] bool IsCardTimeFree(const CardVO&) override { return false; }
    [[nodiscard]] bool IsShowFree() override { return showFree; }
    void SetShowFree(bool show) override { showFree = show; }
    [[nodiscard]] std::optional<RewardAchievement> AchievementOfReward(std::string_view) override {
        return std::nullopt;
    }
    void ShowAchievementLook(const RewardAchievement&) override {}
    [[nodiscard]] bool IsCurrentClimbTowerCard(std::string_view) override { return false; }
    // Counts requests to show the detail. A call with `show` false leaves the count alone, so
    // hiding cannot pass for a second opening.
    void ActiveClimbTowerDetail(bool show) override { towerDetails += show ? 1 : 0; }
    [[nodiscard]] std::optional<ClimbTowerState> CurrentClimbTower() override { return tower; }

    std::set<std::string> owned;
    bool showFree = false;
    // Empty means that no tower is running, which the carousel must treat differently from a tower
    // whose state is known.
    std::optional<ClimbTowerState> tower;
    int towerDetails = 0;
};

// Most ids come back as "text " plus the number, so 1221 gives "text 1221" and a test can tell a
// table lookup from text taken straight from the server. Ids 219 and 165 keep their numbered
// places for the caller to fill in.
class Texts final : public TextTable {
public:
    std::string GetStringById(int id) override {
        if (id == 219) return "Spend {0} tokens?";
        if (id == 165) return "Event {0} - {1}";
        return "text " + std::to_string(id);
    }
};

// Builds a banner that is running at `kNow`: it began a day earlier and by default ends 30 days
// later. Both text lists hold the same numeric ids until a test overwrites one of them.
TopBannerCellViewData Banner(int kind, std::vector<std::string> pics = {"art"},
                             std::vector<std::string> cards = {},
                             std::optional<std::int64_t> end = kNow + 30 * kDay) {
    TopBannerCellViewData banner;
    banner.BannerType = kind;
    banner.pics = std::move(pics);
    banner.cardIDs = std::move(cards);
    banner.textes = {"1221", "81"};
    banner.serverTextes = {"1221", "81"};
    banner.startDT = kNow - kDay;
    banner.endDT = end;
    return banner;
}

class ThemesBannersTest : public librarytest::LibraryPageTest {
protected:
    // The base set-up has to come first, because the replacements below act on services already
    // present in `owner`.
    void SetUp() override {
        LibraryPageTest::SetUp();
        UiModule().registerTypes();
        owner.Provide<ActivityCardSource>(activityCards);
        // The warehouse and the configuration read the hub, as in the game.
        owner.Provide<CatalogueSource>(hubCatalogue);
        // From here on, what a test writes to `tower` decides ownership and the tower state for
        // the code under test.
        owner.Replace<PictureAccess>(tower);
        owner.Replace<TextTable>(themeTexts);
        // The link test compares the whole list of opened addresses, so requests recorded earlier
        // must not remain in it.
        engine::Device::ClearRecordedRequests();
    }

    // A carousel on an object of its own, with the cell templates of every kind.
    TopBannerController& Carousel() {
        // Each call makes a new place and a new template holder. The holder is switched off so
        // that the cell templates under it do not count as visible banners, and the caller still
        // has to run `LoadData` before the list has content.
        engine::Object& place = engine::CreateUiObject(*world, "TopBanner", nullptr);
        engine::GetRectTransform(place).SetSizeDelta({1242, 330});
        engine::Object& holder = engine::CreateUiObject(*world, "Templates", nullptr);
        holder.SetActive(false);
        return MakeTopBanner(place, holder);
    }
    // Instantiates the named banner prefab and lets `AddBannerCell` choose the cell class from
    // `kind`. `Cell` must be that class or a base of it, since the cast result is used as a
    // reference; a test that needs only the common interface leaves it at the default.
    template <typename Cell = TopBannerCellView>
    Cell& BannerCell(int kind, std::string_view templateName) {
        engine::Object* object =
            engine::Templates::Instantiate(*world, "UI/Prefabs/Banner/" + std::string(templateName), nullptr);
        EXPECT_NE(object, nullptr);
        TopBannerCellView* cell = AddBannerCell(*object, kind);
        return *dynamic_cast<Cell*>(cell);
    }
    // Converts seconds to whole frames at 30 a second, rounding to the nearest: 4.9 becomes 147
    // frames and 0.2 becomes 6.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 30.0 + 0.5)); }

    // Replaces the whole theme configuration, so rows from an earlier call do not stay behind.
    static void Themes(const std::vector<nlohmann::json>& rows) {
        GameDataManager::Instance().ThemeConfig = rows;
    }
    // `cards` is a comma-separated list of picture ids. The defaults make a common theme of
    // purchase kind 5, the kind the token tests buy, released before the test day of 10 March 2026
    // and ending after it.
    static nlohmann::json ThemeRow(std::string id, std::string cards, std::string kind = "5",
                                   std::string type = "1") {
        return {{"id", id},
                {"cardIDs", cards},
                {"purchaseTypeB", kind},
                {"themeType", type},
                {"releaseDate", "2026-03-01"},
                {"startDate", "2026-03-01"},
                {"endDate", "2026-04-01"}};
    }
    // Takes pairs of picture id and token price, where an empty price means unpriced. The
    // catalogue is built first because `Card(id)` can only change a card that already exists.
    // Every picture is put in theme "t" until a test says otherwise.
    void PricedCatalogue(const std::vector<std::pair<std::string, std::string>>& prices) {
        std::vector<librarytest::Picture> pictures;
        for (const auto& [id, price] : prices) pictures.push_back({.id = id});
        Catalogue(pictures);
        for (const auto& [id, price] : prices) {
            Card(id)->tokenCount = price;
            Card(id)->theme = "t";
        }
    }

    FakeActivityCards activityCards;
    HubCatalogue hubCatalogue;
    TowerAccess tower;
    Texts themeTexts;
};

// ---- The carousel ----

TEST_F(ThemesBannersTest, OneBannerRepeatsThriceAndAdvancesEveryFiveSeconds) {
    GameDataManager::Instance().topBanners = {Banner(0)};
    TopBannerController& carousel = Carousel();
    carousel.LoadData();
    // The comparisons below are between shared pointers: the list holds the same banner object
    // three times, not three equal copies.
    ASSERT_EQ(carousel.Banners().size(), 3u);
    EXPECT_EQ(carousel.Banners()[0], carousel.Banners()[1]);
    EXPECT_EQ(carousel.Banners()[1], carousel.Banners()[2]);
    // 147 frames stop just short of the 150 that make 5 s, and the next 6 cross that line. The run
    // is then 0.1 s past an advance, so each later step of 5 s also ends just after one.
    Seconds(4.9);
    EXPECT_EQ(carousel.CurIndex(), 0);
    Seconds(0.2);
    EXPECT_EQ(carousel.CurIndex(), 1);
    Seconds(5.0);
    EXPECT_EQ(carousel.CurIndex(), 2);
    // Past the last banner the first shows again.
    Seconds(5.0);
    EXPECT_EQ(carousel.CurIndex(), 0);
}

TEST_F(ThemesBannersTest, AnEmptyCarouselWaitsWithoutLoggingAndAdvancesOnceBannersCome) {
    GameDataManager::Instance().topBanners = {};
    TopBannerController& carousel = Carousel();
    carousel.LoadData();
    ASSERT_TRUE(carousel.Banners().empty());
    {
        engine::ScopedLogCapture log;
        // 11 s covers the advances due at 5 s and at 10 s, so a message tied to either would be
        // captured.
        Seconds(11.0);
        EXPECT_FALSE(log.Contains("TopBanner :: ")) << "the index error, every frame or every advance";
    }
    EXPECT_EQ(carousel.CurIndex(), 0);
    // A later rebuild brings banners: the carousel advances as usual.
    GameDataManager::Instance().topBanners = {Banner(0)};
    carousel.LoadData();
    // Just over one full interval, so exactly one advance is expected from the new list.
    Seconds(5.1);
    EXPECT_EQ(carousel.CurIndex(), 1);
}

TEST_F(ThemesBannersTest, TwoBannersRepeatAsPairsAndThreeStay) {
    std::vector<BannerPtr> two{std::make_shared<TopBannerCellViewData>(Banner(0)),
                               std::make_shared<TopBannerCellViewData>(Banner(3))};
    // The pair is repeated as a whole, A B A B, which keeps the two alternating when the carousel
    // wraps round.
    TopBannerController::SuppleBanner(two);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[2], two[0]);
    EXPECT_EQ(two[3], two[1]);
    // Three is already enough, so the list must come back unchanged even though its entries are
    // all the same object.
    std::vector<BannerPtr> three(3, std::make_shared<TopBannerCellViewData>(Banner(0)));
    TopBannerController::SuppleBanner(three);
    EXPECT_EQ(three.size(), 3u);
}

TEST_F(ThemesBannersTest, TheFiltersLeaveOutWhatThePlayerMayNotSee) {
    // One banner kind with the player state around it. An empty `tower` means no tower is running,
    // and `shown` tells whether the banner survives the filters.
    struct Case {
        const char* name;
        int kind;
        bool rookie, showFree;
        std::optional<PictureAccess::ClimbTowerState> tower;
        std::optional<std::int64_t> end;
        bool shown;
    };
    const Case cases[] = {
        {"an activity banner outside the rookie phase", 9, false, false, {}, kNow + kDay, true},
        {"an activity banner in the rookie phase", 9, true, false, {}, kNow + kDay, false},
        {"a notice in the rookie phase", 10, true, false, {}, kNow + kDay, false},
        {"a link in the rookie phase", 11, true, false, {}, kNow + kDay, true},
        {"free pictures while none is shown", 12, false, false, {}, kNow + kDay, false},
        {"free pictures while they are shown", 12, false, true, {}, kNow + kDay, true},
        {"a tower whose rewards were handed out", 13, false, false, {{true, false}}, kNow + kDay, false},
        {"a tower still running", 13, false, false, {{false, false}}, kNow + kDay, true},
        {"a banner that ended an hour ago", 3, false, false, {}, kNow - kHour, false},
        {"a kind without a cell", 6, false, false, {}, kNow + kDay, false},
        {"a kind outside the table", 42, false, false, {}, kNow + kDay, false},
    };
    // Every field the filters read is set again for each case, so the state of one row cannot leak
    // into the next.
    for (const Case& c : cases) {
        activityCards.rookie = c.rookie;
        tower.showFree = c.showFree;
        tower.tower = c.tower;
        GameDataManager::Instance().topBanners = {Banner(c.kind, {"art"}, {"9001"}, c.end)};
        // `ReloadData` returns the filtered list before any repeats are added: a banner that
        // passes counts once here, where a carousel would hold it three times.
        EXPECT_EQ(TopBannerController::ReloadData().size(), c.shown ? 1u : 0u) << c.name;
    }
}

TEST_F(ThemesBannersTest, ABannerThatEndsDuringTheRunLeavesAtTheEndCheckOnce) {
    // The server's time came once, at the start; the player clock runs on from it with the frames.
    Player::Instance().serverTimeStamp = static_cast<double>(kNow);
    // The player clock takes the server's time plus the time passed since this moment, so the two
    // values have to be set together.
    Player::Instance().initServerTimeStamp = Player::RealTimeSinceStartup();
    // Times are in milliseconds, so the second banner ends 10 s into the run. It passes the filter
    // at the first load and goes stale only while the carousel is turning.
    GameDataManager::Instance().topBanners = {Banner(0), Banner(11, {"art"}, {}, kNow + 10'000)};
    TopBannerController& carousel = Carousel();
    carousel.LoadData();
    // Two banners are running at first, and a pair is repeated to four entries.
    ASSERT_EQ(carousel.Banners().size(), 4u);
    // The check at 30 s finds it ended; the next advance rebuilds the list without it.
    Seconds(36.0);
    // One banner is left and is repeated to three. The wait of 36 s covers the check at 30 s and
    // the advance at 35 s that follows it.
    EXPECT_EQ(carousel.Banners().size(), 3u);
    for (const BannerPtr& banner : carousel.Banners()) EXPECT_EQ(banner->BannerType, 0);
    // Later checks find nothing more to drop: the list stays as it is.
    Seconds(30.0);
    EXPECT_EQ(carousel.Banners().size(), 3u);
}

TEST_F(ThemesBannersTest, RemovingTheShownKindRestartsAtTheFirstBanner) {
    GameDataManager::Instance().topBanners = {Banner(0), Banner(3), Banner(11)};
    TopBannerController& carousel = Carousel();
    carousel.LoadData();
    // Three banners need no repeats, so index 1 is the banner of kind 3, the one removed next.
    carousel.ChangeDataAndView(1, nullptr);
    carousel.RemoveBanner(3);
    EXPECT_EQ(carousel.CurIndex(), 0);
    // Another kind: the next advance rebuilds and moves to the second banner.
    carousel.RemoveBanner(11);
    // Removing a kind that is not on screen only raises this static flag, and the list is rebuilt
    // at the next advance, which clears it again.
    EXPECT_TRUE(TopBannerController::needReloadData);
    Seconds(5.1);
    EXPECT_FALSE(TopBannerController::needReloadData);
    EXPECT_EQ(carousel.CurIndex(), 1);
}

// ---- Taps on the kinds ----

TEST_F(ThemesBannersTest, TapsOnTheKindsOfBanner) {
    // The blocks below share the catalogue, the clock and the player's state. The picture must be
    // opened while unfinished before the second block marks it as completed.
    Catalogue({{.id = "sunflowers"}});
    {
        SCOPED_TRACE("a single picture not finished opens it for painting from the banner");
        // Reset first, so that the value checked after the tap can only come from the tap.
        ConstantUtils::enterType = 0;
        auto& cell = BannerCell(3, "BannerFeatureSinglePic");
        cell.SetData(std::make_shared<TopBannerCellViewData>(Banner(3, {"x", "art"}, {"sunflowers"})));
        cell.OnClick();
        EXPECT_EQ(ConstantUtils::enterType, static_cast<int>(BI_ENTER_PAGETYPE::Banner));
        EXPECT_EQ(UIPage::TryGetUIPage<UIPictureSelection>(), nullptr);
    }
    {
        SCOPED_TRACE("a finished picture opens its action popup, once within a second");
        AddToList(ConstantUtils::CompletedPictureID, "sunflowers");
        // 40 frames are 1.33 s, longer than the second in which a repeated tap is dropped, so the
        // tap of the block above cannot swallow the next one.
        Frames(40);
        auto& cell = BannerCell(4, "BannerFeatureSinglePic");
        cell.SetData(std::make_shared<TopBannerCellViewData>(Banner(4, {"x", "art"}, {"sunflowers"})));
        cell.OnClick();
        UIPictureSelection* popup = UIPage::TryGetUIPage<UIPictureSelection>();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isActive());
        popup->Hide();
        // No frame has passed since the first tap, so this one falls within the second and must
        // not bring the popup back. The page object still exists after `Hide`, which is why its
        // active state is checked and not its presence.
        cell.OnClick();
        EXPECT_FALSE(popup->isActive());
    }
    {
        SCOPED_TRACE("the link banner opens an https page of an allowed host only");
        auto& cell = BannerCell(11, "BannerLink");
        cell.SetData(std::make_shared<TopBannerCellViewData>(Banner(11)));
        GameDataManager::Instance().SetGlobalConfig({{"7", "https://www.oakfable.com/events"}});
        cell.OnClick();
        // Each address breaks a different rule: a scheme without encryption, another host, a
        // script scheme, the allowed name placed before an @ where it is only the user part, and
        // an explicit port.
        for (const char* refused :
             {"http://www.oakfable.com/events", "https://evil.example/", "javascript:alert(1)",
              "https://www.oakfable.com@evil.example/", "https://www.oakfable.com:8443/x"}) {
            GameDataManager::Instance().SetGlobalConfig({{"7", refused}});
            cell.OnClick();
        }
        // The list must hold the one accepted address and nothing else, which shows both that the
        // first tap worked and that none of the refused ones reached the device.
        EXPECT_EQ(engine::Device::RecordedRequests().openedUrls,
                  std::vector<std::string>{"https://www.oakfable.com/events"});
    }
    {
        SCOPED_TRACE("the activity banner shows its countdown until its start plus the configured days");
        // Entry "3" gives the length in days. With 2 days and a start one day ago, the countdown
        // still has a day to run, so the timer is up and the button is not.
        GameDataManager::Instance().SetGlobalConfig({{"3", "2"}});
        auto& cell = BannerCell(9, "BannerActivity");
        TopBannerCellViewData early = Banner(9, {"art"}, {"9001"});
        early.startDT = kNow - kDay;
        cell.SetData(std::make_shared<TopBannerCellViewData>(early));
        EXPECT_TRUE(cell.GetObject()->FindChild("Timer")->ActiveSelf());
        EXPECT_FALSE(cell.GetObject()->FindChild("Button")->ActiveSelf());
        // A start three days ago plus 2 days lies a day in the past, so the timer gives way to the
        // button although the banner itself has not ended.
        early.startDT = kNow - 3 * kDay;
        cell.SetData(std::make_shared<TopBannerCellViewData>(early));
        EXPECT_FALSE(cell.GetObject()->FindChild("Timer")->ActiveSelf());
        EXPECT_TRUE(cell.GetObject()->FindChild("Button")->ActiveSelf());
    }
    {
        SCOPED_TRACE("a tower banner without its tower shows the button, and a tap opens the tower");
        auto& cell = BannerCell(13, "BannerClimbTower");
        // `tower.tower` was never set in this test, so the cell has no state to count down from
        // and must still offer a way in.
        cell.SetData(std::make_shared<TopBannerCellViewData>(Banner(13)));
        EXPECT_TRUE(cell.GetObject()->FindChild("Button")->ActiveSelf());
        cell.OnClick();
        EXPECT_EQ(tower.towerDetails, 1);
    }
}

// A server's texture name becomes a cache file name: only a plain name is loaded.
TEST_F(ThemesBannersTest, RemoteTextureNamesOutsideTheCacheLoadNothing) {
    // The refused names step out of the folder, start at the root, contain a separator or are
    // empty. Each case gets a new image, so a helper left by an accepted name cannot affect the
    // next check.
    for (const auto& [name, loads] :
         {std::pair{"banner_houses", true}, std::pair{"../../prefs", false}, std::pair{"/etc/passwd", false},
          std::pair{"a/b", false}, std::pair{"", false}}) {
        engine::Object& object = engine::CreateUiObject(*world, "Picture", nullptr);
        auto& image = object.AddComponent<engine::UiImage>();
        EXPECT_EQ(LoadRemoteTexture(image, name, false), loads) << name;
        // A refusal must leave the object untouched: the texture helper is attached only when a
        // load really starts.
        EXPECT_EQ(object.GetComponent<TextureAssetHelper>() != nullptr, loads) << name;
    }
}

TEST_F(ThemesBannersTest, ServerTextsShowAsTheyAreAndIdsThroughTheTable) {
    auto& cell = BannerCell(10, "BannerTrailNotice");
    TopBannerCellViewData ids = Banner(10);
    // "-1" marks a line without text and has to show as empty, not as the table's answer for that
    // number.
    ids.textes = {"1221", "-1"};
    ids.serverTextes = {"1221", "-1"};
    cell.SetData(std::make_shared<TopBannerCellViewData>(ids));
    EXPECT_EQ(cell.TextOf(0), "text 1221");
    EXPECT_EQ(cell.TextOf(1), "");
    TopBannerCellViewData ready = Banner(10);
    // `textes` still holds the ids 1221 and 81 here, so the words checked below can only come from
    // `serverTextes`.
    ready.serverTextes = {"Big sale", "Today only"};
    cell.SetData(std::make_shared<TopBannerCellViewData>(ready));
    EXPECT_EQ(cell.TextOf(0), "Big sale");
    EXPECT_EQ(cell.TextOf(1), "Today only");
}

// ---- Theme records ----

TEST_F(ThemesBannersTest, ThemeRecordsReadTheirTextsAndPriceWhatIsMissing) {
    // Picture a costs 3, b is already owned and c has no price. The cost therefore counts a alone
    // and gives 3, and c is reported as missing without a price. The comma at the end of the card
    // list yields a fourth, empty id that `CardIds` keeps.
    PricedCatalogue({{"a", "3"}, {"b", "2"}, {"c", ""}});
    tower.owned = {"b"};
    const auto theme = ThemeGeneralCellViewData::FromJson(ThemeRow("t", "a,b,c,", "5", "2"));
    EXPECT_EQ(theme.CardPurchaseType(), 5);
    EXPECT_EQ(theme.CurThemeType(), ThemeType::ActivityTheme);
    EXPECT_EQ(theme.CardIds(), (std::vector<std::string>{"a", "b", "c", ""}));
    EXPECT_EQ(theme.GetTokenCost(), 3);
    EXPECT_EQ(theme.UnpricedMissingPictures(), std::vector<std::string>{"c"});
    EXPECT_FALSE(theme.IsGotAll());
    // The empty id from the trailing comma is listed as owned as well, so every id that `CardIds`
    // returns is covered.
    tower.owned = {"a", "b", "c", ""};
    EXPECT_EQ(theme.GetTokenCost(), 0);
    EXPECT_TRUE(theme.IsGotAll());

    // An empty purchase kind does not fail to parse but falls back to 3.
    EXPECT_EQ(ThemeGeneralCellViewData::FromJson({{"purchaseTypeB", ""}}).CardPurchaseType(), 3);
    EXPECT_EQ(ThemeGeneralCellViewData::FromJson({{"themeType", "1"}}).CurThemeType(),
              ThemeType::CommonTheme);
    // The poster's payload keeps every field, absent ones as null.
    const nlohmann::json json = theme.ToJson();
    EXPECT_EQ(json.size(), 20u);
    EXPECT_TRUE(json["itemPicture"].is_null());
    // Reading the written form back and writing it again must give the same object, so absent
    // fields survive as null and do not turn into empty text.
    EXPECT_EQ(ThemeGeneralCellViewData::FromJson(json).ToJson(), json);
}

TEST_F(ThemesBannersTest, ThePaintedShareRoundsToTwoDecimals) {
    struct Case {
        double sum;
        std::size_t pieces;
        float fill;
        int percent;
        bool finished;
    };
    // A sum of 0.016 over 4 pieces is 0.004, yet it shows as 0.01 and 1 percent, so a begun theme
    // never reads as 0. A sum of 3.98 gives 0.995: the bar keeps that value, while the percentage
    // becomes 100 and the theme counts as finished. With no pieces the result is zero and no
    // division by zero takes place.
    for (const Case& c :
         {Case{0.0, 4, 0.0f, 0, false}, Case{0.016, 4, 0.01f, 1, false}, Case{1.0, 4, 0.25f, 25, false},
          Case{3.98, 4, 0.995f, 100, true}, Case{4.0, 4, 1.0f, 100, true}, Case{0.0, 0, 0.0f, 0, false}}) {
        const PaintedShare share = PaintedShareOf(c.sum, c.pieces);
        EXPECT_FLOAT_EQ(share.fill, c.fill) << c.sum;
        EXPECT_EQ(share.percent, c.percent) << c.sum;
        EXPECT_EQ(share.finished, c.finished) << c.sum;
    }
}

TEST_F(ThemesBannersTest, TheThemeListKeepsReleasedOpenThemesNewestFirst) {
    // The rows are all common themes, and these stay listed during the rookie phase.
    activityCards.rookie = true;
    nlohmann::json future = ThemeRow("future", "a");
    // Later than the test day, so this theme is not out yet.
    future["releaseDate"] = "2026-04-01";
    nlohmann::json shielded = ThemeRow("shielded", "a");
    shielded["isShield"] = "1";
    nlohmann::json older = ThemeRow("older", "a");
    older["releaseDate"] = "2026-02-01";
    nlohmann::json unreadable = ThemeRow("unreadable", "a");
    unreadable["releaseDate"] = "soon";
    nlohmann::json kept = ThemeRow("kept", "a");
    kept["isShield"] = "0";
    // "kept" is entered twice and must be listed once. The rows are also out of date order, so the
    // order checked below comes from sorting and not from the configuration.
    Themes({older, future, shielded, kept, unreadable, kept});
    std::vector<std::string> ids;
    for (const ThemePtr& theme : ListedThemes()) ids.push_back(theme->Id());
    // A release date that does not read is the earliest date: released, and last.
    EXPECT_EQ(ids, (std::vector<std::string>{"kept", "older", "unreadable"}));
}

TEST_F(ThemesBannersTest, TheThemeListTitleReadsTheDeviceLanguage) {
    // The real language table takes the place of `themeTexts`, whose numbered answers do not
    // depend on a language.
    LocalLanguageManager table;
    owner.Replace<TextTable>(table);
    engine::TypeRegistry::Instance().Register<TokenBar>("TokenBar");
    Themes({ThemeRow("cakes", "cake", "1")});
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"English", "Themes"}, {"Japanese", "テーマ"}, {"French", "Thèmes"}};
    for (const auto& [language, title] : cases) {
        SCOPED_TRACE(language);
        engine::Settings::Instance().Set("device.language", language);
        UITheme::Open(0);
        Frames(2);
        UITheme* page = UIPage::TryGetUIPage<UITheme>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->viewObject->FindChild<engine::Text>("Header/Title")->GetText(), title);
        // Destroying the page makes the next round build it anew, so its title is read again in
        // the new language and not left over from the last one.
        page->DestroyPage();
        Frames(2);
    }
    // `table` is a local object and ends with this test, so it has to be taken out of `owner`
    // before then.
    owner.Withdraw<TextTable>(table);
}

// ---- Token purchases ----

class ThemePurchaseTest : public ThemesBannersTest {
protected:
    // Runs after the base set-up, which installs `tower`. Once that is replaced, `tower.owned` no
    // longer decides what the player has.
    void SetUp() override {
        ThemesBannersTest::SetUp();
        owner.Replace<PictureAccess>(warehouse);
    }
    static bool Asking() { return UIPage::TryGetUIPage<UITwoButtonWindow>() != nullptr; }
    // Call this only while `Asking()` is true, because the window is used without a check.
    static void SayYes() { UIPage::TryGetUIPage<UITwoButtonWindow>()->OnYesBtClick(); }
    // Gives the text id carried by the current toast, or nothing when there is no toast or its
    // data is not an `int`. The pointer form of `any_cast` returns null on another type and does
    // not throw.
    static std::optional<int> Toast() {
        const UIToast* toast = UIPage::TryGetUIPage<UIToast>();
        if (!toast) return std::nullopt;
        const int* text = std::any_cast<int>(&toast->data());
        return text ? std::optional(*text) : std::nullopt;
    }
    RewardPictureAccess warehouse;
};

TEST_F(ThemePurchaseTest, ThemePricesAgainstTheConfirmLineAndTheBalance) {
    struct Case {
        const char* name;
        std::string price;
        int balance;
        bool asks, bought;
        int left;
        std::optional<int> toast;
    };
    // The confirm line is inclusive: 5 is paid without a question and 6 is the first price that
    // asks. The balance is checked before asking, so with 5 tokens against a price of 6 no window
    // opens and only the toast appears.
    const Case cases[] = {
        {"price 5 at confirm line 5 is paid at once", "5", 9, false, true, 4, 13},
        {"price 6 asks first, then pays", "6", 9, true, true, 3, 13},
        {"a balance equal to the price leaves 0", "6", 6, true, true, 0, 13},
        {"one token less buys nothing and says so", "6", 5, false, false, 5,
         GameStoreController::kTooFewTokensText},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case its own theme and picture: the warehouse keeps what earlier cases bought.
        const std::string theme = "t" + std::to_string(n), picture = "p" + std::to_string(n++);
        PricedCatalogue({{picture, c.price}});
        Card(picture)->theme = theme;
        Themes({ThemeRow(theme, picture)});
        // Clears the toast of the case before, so that `Toast()` can only report what this
        // purchase says.
        if (UIToast* toast = UIPage::TryGetUIPage<UIToast>()) toast->DestroyPage();
        Warehouse::SetToken(c.balance);
        UIThemePage::PurchaseThemeByToken(FindTheme(theme));
        // Checked before the answer is given, since saying yes completes the purchase. The last
        // case expects no window, so those answered earlier must be gone by then.
        EXPECT_EQ(Asking(), c.asks);
        if (c.asks) SayYes();
        EXPECT_EQ(Warehouse::HaveTheme(theme), c.bought);
        EXPECT_EQ(Warehouse::HaveCard(picture), c.bought);
        EXPECT_EQ(Warehouse::Token(), c.left);
        EXPECT_EQ(Toast(), c.toast);
        Frames(2);
    }
}

TEST_F(ThemePurchaseTest, TheConfirmedPriceIsThePriceOfTheMoment) {
    PricedCatalogue({{"a", "4"}, {"b", "4"}});
    Themes({ThemeRow("t", "a,b")});
    Warehouse::SetToken(20);
    // Two pictures at 4 tokens make 8, which is over the confirm line, so the question opens and
    // leaves time for the change below.
    UIThemePage::PurchaseThemeByToken(FindTheme("t"));
    ASSERT_TRUE(Asking());
    // One picture became the player's while the question was open.
    Warehouse::GetAssets("a", AssetsType::Card);
    SayYes();
    // Only b is still missing when yes is pressed, so 4 tokens are taken and 16 remain. Charging
    // the 8 first asked for would leave 12.
    EXPECT_EQ(Warehouse::Token(), 16);
    EXPECT_TRUE(Warehouse::HaveCard("b"));
}

TEST_F(ThemePurchaseTest, ATokenThemeWithAnUnpricedPictureIsNotSold) {
    // Adding up only the known prices would give 3, which is below the confirm line and would sell
    // both pictures at once for the price of one.
    PricedCatalogue({{"a", "3"}, {"b", ""}});
    Themes({ThemeRow("t", "a,b")});
    Warehouse::SetToken(20);
    UIThemePage::PurchaseThemeByToken(FindTheme("t"));
    EXPECT_FALSE(Asking());
    EXPECT_FALSE(Warehouse::HaveTheme("t"));
    EXPECT_EQ(Warehouse::Token(), 20);
    // Nor is its token button shown.
    engine::Object& button = world->CreateObject("TokenButton");
    UIThemePage::ButtonShowHandler(*FindTheme("t"), &button, nullptr);
    EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(ThemePurchaseTest, OnePictureForItsOwnPrice) {
    PricedCatalogue({{"a", "3"}});
    Warehouse::SetToken(3);
    UIThemePage::PurchaseCardByToken(3, "a");
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(Warehouse::HaveCard("a"));
    EXPECT_EQ(Warehouse::Token(), 0);
    // A negative price must be refused: subtracting -1 would raise the balance from 0 to 1.
    UIThemePage::PurchaseCardByToken(-1, "a");
    EXPECT_EQ(Warehouse::Token(), 0);
}

TEST_F(ThemesBannersTest, TheTokenBarCapsAtThreeDigits) {
    EXPECT_EQ(TokenBar::CountText(0), "0");
    EXPECT_EQ(TokenBar::CountText(999), "999");
    // 999 is the last count shown in full, and anything above it keeps the same width with a plus
    // sign.
    EXPECT_EQ(TokenBar::CountText(1000), "999+");
}

// ---- The recommendation ----

class RecommendationTest : public ThemesBannersTest {
protected:
    void SetUp() override {
        ThemesBannersTest::SetUp();
        Catalogue({{.id = "truck"}, {.id = "cake"}, {.id = "bike"}});
        // The activity runs from 9 to 12 March and so includes the test day, 10 March. The picture
        // "truck" named in `bonusGroupNew` is the one that the themes "road" and "road2" contain
        // in the test below.
        auto flop = FlopDataFromServer({{"id", "1"},
                                        {"gid", "9002"},
                                        {"time_s", "2026-03-09 00:00:00"},
                                        {"time_e", "2026-03-12 00:00:00"},
                                        {"taskVar", "10,20,30"},
                                        {"bonusGroup", ""},
                                        {"bonusGroupNew", "1,truck|3,1"},
                                        {"achievementId", "1"},
                                        {"tipsVar", "0.5,0.8"},
                                        {"adVar", "3,3,3"}});
        // A fatal failure here ends the set-up and keeps the test body from running, so the result
        // is not dereferenced when the row could not be read.
        ASSERT_TRUE(flop) << flop.GetError().Message();
        GameDataManager::Instance().FlopActivityConfig = {*flop};
        // Created after the configuration is in place, so the centre never starts without the
        // activity.
        centre = &world->CreateObject("MManager").AddComponent<ActivityCenter>();
        ::UIMainMenu menu;
        // Makes the main menu the current page and tells the listeners so, without building its
        // view. `menu` lives only until the end of this function, so it is good for the duration
        // of the call alone.
        UIPage::SetPageType(menu.Name());
        UIPage::showPageEvent().Raise(menu);
    }
    ActivityCenter* centre = nullptr;
};

TEST_F(RecommendationTest, TheFirstThemeOfTheRunningCardFlopIsRecommendedButNotToARookie) {
    Themes({ThemeRow("cakes", "cake", "1"), ThemeRow("road", "truck,bike", "1", "2"),
            ThemeRow("road2", "truck", "1", "2")});
    // Both "road" and "road2" contain the picture, and the earlier row wins. "cakes" comes first
    // in the configuration but has neither the picture nor the activity type.
    const auto found = ThemeRecommendManager::GetThemeData(ThemeConfig());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first->Id(), "road");
    EXPECT_EQ(found->second, VTLActivity::Flop);
    // The rows and the running activity are unchanged, so the rookie flag alone takes the
    // recommendation away.
    activityCards.rookie = true;
    EXPECT_FALSE(ThemeRecommendManager::GetThemeData(ThemeConfig()));
}

TEST_F(RecommendationTest, ThePosterIsNamedByTheSystemLanguage) {
    // An empty name stays empty and gets no language suffix, so it cannot turn into a name that
    // looks loadable.
    EXPECT_EQ(ThemeRecommendPop::GetNameByLanguage(""), "");
    engine::Settings::Instance().Set("device.language", "zh_TW");
    EXPECT_EQ(ThemeRecommendPop::GetNameByLanguage("poster"), "poster_Chinese");
    // A language without a poster of its own falls back to the English one.
    engine::Settings::Instance().Set("device.language", "fr");
    EXPECT_EQ(ThemeRecommendPop::GetNameByLanguage("poster"), "poster_English");
}

TEST_F(RecommendationTest, TheDayOfTheLastShowIsStoredInOneForm) {
    EXPECT_TRUE(ThemeRecommendManager::IsDailyFirstShow());
    ThemeRecommendManager::SaveDailyFirstShow();
    // The day is kept as year, month and day with leading zeros. The check that follows compares
    // against this text, so both sides must write the date in the same way or the recommendation
    // would show again on the same day.
    EXPECT_EQ(PlayerPrefHelper::GetInstance().DailyFirstShowThemeRecommend(), "2026-03-10");
    EXPECT_FALSE(ThemeRecommendManager::IsDailyFirstShow());
}

}  // namespace themetest
