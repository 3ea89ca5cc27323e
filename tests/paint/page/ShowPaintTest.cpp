// Opening a picture goes through the page framework and the UI root: the painting page of the
// picture's engine is shown with the record as its data and joins the back stack.

#include "paint/page/LoadingChecker.h"

#include "core/CatalogueSource.h"

#include "tests/ui/UiTestSupport.h"

#include <any>

namespace {

// The painting pages register their classes under these names; views come with them later.
class StandInPage : public UIPage {
public:
    explicit StandInPage(std::string_view name) : UIPage(name) { uiPath.clear(); }
    void Refresh() override {
        UIPage::Refresh();
        // The first test expects 2 here: one refresh from the ShowPage call that registers the
        // page and one from ShowPaint.
        ++refreshes;
    }
    int refreshes = 0;
};
class UIPaint final : public StandInPage {
public:
    UIPaint() : StandInPage("UIPaint") {}
};
class UIPaintingPanel final : public StandInPage {
public:
    UIPaintingPanel() : StandInPage("UIPaintingPanel") {}
};

class ShowPaintTest : public ui_test::PageTest {};

TEST_F(ShowPaintTest, EachPictureOpensItsEnginesPageWithItsRecord) {
    (void)UIRoot::Instance();
    // ShowPage takes ownership of the page, so the raw pointer has to be taken before the move.
    // The checks further down read the page through it.
    auto bitmapPage = std::make_unique<UIPaint>();
    UIPaint* bitmap = bitmapPage.get();
    UIPage::ShowPage("UIPaint", std::move(bitmapPage), nullptr, {}, false);
    // Registering also shows the page, so it is hidden again; otherwise the isActive check below
    // would hold without ShowPaint.
    bitmap->Hide();
    auto vectorPage = std::make_unique<UIPaintingPanel>();
    UIPaintingPanel* vector = vectorPage.get();
    UIPage::ShowPage("UIPaintingPanel", std::move(vectorPage), nullptr, {}, false);
    vector->Hide();
    // The nodes left by registering both pages are dropped, so the current page read later comes
    // from ShowPaint.
    UIPage::ClearNodes();

    CardVO apple;
    apple.id = "apple";
    apple.categoryId = "food";
    apple.uid = "2001";
    VantrelManager::ShowPaint(apple);
    Frames(1);
    EXPECT_TRUE(bitmap->isActive());
    EXPECT_EQ(bitmap->refreshes, 2);
    // The card's whole record travels as one request, not copied into loose fields.
    const auto* request = std::any_cast<PaintRequest>(&bitmap->data());
    // The pointer form of any_cast gives null when the page holds another type, so this stops the
    // test before the dereferences below.
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->picture.id, "apple");
    EXPECT_EQ(request->picture.categoryId, "food");
    EXPECT_EQ(request->picture.uid, "2001");
    EXPECT_EQ(UIPage::GetCurrentPageTypeNew(), "UIPaint");
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIPaint);

    CardVO rose;
    rose.id = "rose";
    rose.categoryId = "flowers";
    // This field alone steers the record to the vector page; the apple left it at its default and
    // got the bitmap page.
    rose.isColoring = "1";
    VantrelManager::ShowPaint(rose);
    Frames(1);
    EXPECT_TRUE(vector->isActive());
    EXPECT_FALSE(bitmap->isActive()) << "a HideOther page hides the one below";
    EXPECT_EQ(UIPage::GetCurrentPageTypeNew(), "UIPaintingPanel");
    EXPECT_EQ(std::any_cast<PaintRequest>(vector->data()).picture.id, "rose");
}

TEST_F(ShowPaintTest, ByIdTheCataloguesRecordIsSentOrOneOfTheIdAlone) {
    (void)UIRoot::Instance();
    auto bitmapPage = std::make_unique<UIPaint>();
    UIPaint* bitmap = bitmapPage.get();
    UIPage::ShowPage("UIPaint", std::move(bitmapPage), nullptr, {}, false);
    auto vectorPage = std::make_unique<UIPaintingPanel>();
    UIPaintingPanel* vector = vectorPage.get();
    UIPage::ShowPage("UIPaintingPanel", std::move(vectorPage), nullptr, {}, false);
    UIPage::ClearNodes();
    InMemoryCatalogue catalogue;
    auto rose = std::make_shared<CardVO>();
    rose->id = "rose";
    rose->uid = "3003";
    rose->isColoring = "1";
    catalogue.cards.push_back(rose);
    // The catalogue has to be provided before the first ShowPaintById, which is given an id and
    // looks the rest up.
    services.Provide<CatalogueSource>(catalogue);

    VantrelManager::ShowPaintById("rose");
    Frames(1);
    ASSERT_TRUE(vector->isActive()) << "the catalogue's record names the vector engine";
    // Only the id "rose" was passed in, so a uid of 3003 proves that the catalogue's record
    // reached the page.
    EXPECT_EQ(std::any_cast<PaintRequest>(vector->data()).picture.uid, "3003");

    // No card has this id, so the request carries a record with just the id filled in. Its
    // isColoring keeps the default, which leads to the bitmap page.
    VantrelManager::ShowPaintById("tulip");
    Frames(1);
    ASSERT_TRUE(bitmap->isActive());
    const PaintRequest& bare = std::any_cast<const PaintRequest&>(bitmap->data());
    EXPECT_EQ(bare.picture.id, "tulip");
    EXPECT_TRUE(bare.picture.uid.empty());
}

}  // namespace
