// The list page's rows, the category bar's widths and My Work's order, on the catalogue fixture.

#include "LibraryFixture.h"

#include "library/LibraryListPage.h"
#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/TypeBarController.h"

#include "core/ConstantUtils.h"

#include <gtest/gtest.h>

#include <set>

namespace librarytest {
namespace {

TEST(PictureRowsTest, RowCountsAndHeightsFollowTheLeadingRowAndTheLayout) {
    struct Case {
        std::size_t ids;
        int perRow;
        LeadingRow leading;
        int rows;
    };
    // With a leading row the marker is one of the ids.
    const Case cases[] = {{5, 2, LeadingRow::None, 3},          {6, 2, LeadingRow::TimeLimitFree, 4},
                          {1, 2, LeadingRow::TimeLimitFree, 1}, {0, 2, LeadingRow::None, 0},
                          {7, 3, LeadingRow::FeatureTheme, 3},  {2000, 2, LeadingRow::None, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(PictureRowCount(c.ids, c.perRow, c.leading), c.rows) << c.ids << " ids, " << c.perRow;

    EXPECT_EQ(PictureRowHeight("New", 0, LeadingRow::TimeLimitFree, false), 71.0f);
    EXPECT_EQ(PictureRowHeight("New", 1, LeadingRow::TimeLimitFree, false), 600.0f);
    EXPECT_EQ(PictureRowHeight("Featured", 0, LeadingRow::FeatureTheme, true), 588.0f * 1.3f);
    EXPECT_EQ(PictureRowHeight("MyWork_Rectangle", 2, LeadingRow::None, false), 1220.0f);
    EXPECT_EQ(PictureRowHeight("MyWork_Rectangle", 2, LeadingRow::None, true), 1361.0f);
    EXPECT_EQ(PictureRowHeight("Animals", 4, LeadingRow::None, true), 669.0f);
}

TEST(PictureRowsTest, MarkersStayOutOfTheCataloguesList) {
    const std::vector<std::string> live{"a", "b", "c"};
    const std::vector<std::string> rows = PageRowIds(live, LeadingRow::TimeLimitFree);
    EXPECT_EQ(rows, (std::vector<std::string>{std::string(ConstantUtils::TimeLimitFree), "a", "b", "c"}));
    EXPECT_EQ(live.size(), 3u);
    // A marker already in a list (an older build's) is not shown as a picture, nor twice.
    EXPECT_EQ(PageRowIds({std::string(ConstantUtils::MMFeatureThemeTag), "a"}, LeadingRow::None),
              (std::vector<std::string>{"a"}));
    EXPECT_EQ(PageRowIds({std::string(ConstantUtils::TimeLimitFree), "a"}, LeadingRow::TimeLimitFree).size(),
              2u);
}

TEST(CategoryBarTest, TabWidthsCountCharactersNotBytes) {
    struct Case {
        std::string name;
        float unit;
        float width;
    };
    const Case cases[] = {
        {"New", 43.0f, 200.0f},
        {"Animals", 43.0f, 301.0f},
        {"最新", 107.5f, 215.0f},
        {"Créations", 43.0f, 387.0f},
        {"Животные", 43.0f, 344.0f},
        {"", 43.0f, 200.0f},
        // Wide characters take the Chinese unit in any language, so a Japanese name stays on one line.
        {"おすすめ", 43.0f, 430.0f},
        {"인물", 43.0f, 215.0f},
        {"New 新", 43.0f, 279.5f},
    };
    for (const Case& c : cases) EXPECT_EQ(TabWidth(c.name, c.unit, 200.0f), c.width) << c.name;
    EXPECT_EQ(Utf8Length("\x80\x80"), 0u);
}

class CompletedLists final : public PlayerPictureLists {
public:
    bool Contains(std::string_view listName, std::string_view cardId) override {
        return listName == "CompletedPictureID" && completed.contains(std::string(cardId));
    }
    void RemovePictureData(std::string_view, std::string_view, bool) override {}
    std::set<std::string> completed;
};

class MyWorkOrderTest : public LibraryTest {};

TEST_F(MyWorkOrderTest, UnfinishedFirstAndTheAccountsListKeepsItsOrder) {
    Catalogue({{"P1"}, {"P2"}, {"P3"}, {"R1"}});
    Card("R1")->shape = "2";
    CompletedLists lists;
    lists.completed = {"P2"};
    owner.Provide<PlayerPictureLists>(lists);
    painted.paintedIds = {"P3", "P2", "gone", "R1", "P1"};

    std::vector<std::string> square, rectangle;
    UIMyWork::LoadPic(square, rectangle);
    EXPECT_EQ(square, (std::vector<std::string>{"P3", "P1", "P2"}));
    EXPECT_EQ(rectangle, (std::vector<std::string>{"R1"}));
    // Most recent first, as the account keeps it for every other reader.
    EXPECT_EQ(painted.paintedIds, (std::vector<std::string>{"P3", "P2", "gone", "R1", "P1"}));
}

}  // namespace
}  // namespace librarytest
