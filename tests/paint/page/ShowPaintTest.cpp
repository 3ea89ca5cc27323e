// Opening a picture goes through the page framework and the UI root: the painting page of the
// picture's engine is shown with the record as its data and joins the back stack.

#include "paint/page/LoadingChecker.h"

#include "tests/ui/UiTestSupport.h"

#include <any>

namespace {

// The painting pages register their classes under these names; views come with them later.
class StandInPage : public UIPage {
public:
    explicit StandInPage(std::string_view name) : UIPage(name) { uiPath.clear(); }
    void Refresh() override {
        UIPage::Refresh();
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
    auto bitmapPage = std::make_unique<UIPaint>();
    UIPaint* bitmap = bitmapPage.get();
    UIPage::ShowPage("UIPaint", std::move(bitmapPage), nullptr, {}, false);
    bitmap->Hide();
    auto vectorPage = std::make_unique<UIPaintingPanel>();
    UIPaintingPanel* vector = vectorPage.get();
    UIPage::ShowPage("UIPaintingPanel", std::move(vectorPage), nullptr, {}, false);
    vector->Hide();
    UIPage::ClearNodes();

    VantrelManager::ShowPaint({"apple", "food", "", "0"});
    Frames(1);
    EXPECT_TRUE(bitmap->isActive());
    EXPECT_EQ(bitmap->refreshes, 2);
    const auto* record = std::any_cast<VantrelManager::PictureToPaint>(&bitmap->data());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, "apple");
    EXPECT_EQ(record->categoryId, "food");
    EXPECT_EQ(UIPage::GetCurrentPageTypeNew(), "UIPaint");
    EXPECT_EQ(UIPage::GetCurrentPageType(), EUIPageType::UIPaint);

    VantrelManager::ShowPaint({"rose", "flowers", "1", "0"});
    Frames(1);
    EXPECT_TRUE(vector->isActive());
    EXPECT_FALSE(bitmap->isActive()) << "a HideOther page hides the one below";
    EXPECT_EQ(UIPage::GetCurrentPageTypeNew(), "UIPaintingPanel");
    EXPECT_EQ(std::any_cast<VantrelManager::PictureToPaint>(vector->data()).id, "rose");
}

}  // namespace
