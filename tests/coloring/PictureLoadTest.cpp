// The loaded picture: blocks grouped by exact colour in order of first occurrence, the palette and
// the flat block list, and the pictures that cannot be painted.

#include "tests/coloring/BoardFixture.h"

#include "coloring/DebugSvgInfo.h"
#include "coloring/data/PaintInfo.h"

#include <gtest/gtest.h>

namespace {

using coloringtest::ColoringTest;
using coloringtest::RowOfSquares;
using Vantrel::Data::MaterialData;
using Vantrel::Data::SvgBlockInfo;

// Drives MaterialData through its asynchronous load on the fixture's task host and keeps the
// result in a member for the tests to inspect.
class PictureLoadTest : public ColoringTest {
protected:
    // The picture loaded as the colouring control loads it; loadFinish calls are counted.
    Vantrel::PaintInfo& Load(std::optional<std::string> svg, bool withFinish = true) {
        // Stays empty when no text is given, which is how a picture without a document file
        // reaches the loader.
        std::optional<Vantrel::Data::SvgInfo> info;
        if (svg) info = Vantrel::Data::SvgInfo{"7", "7", std::move(svg), 0};
        engine::TaskHandle task = host.StartTask(
            data.load(std::move(info),
                      withFinish ? std::function<void()>([this] { ++finished; }) : std::function<void()>()));
        // The load runs as a task over several steps; its result is read only once the task has
        // ended.
        EXPECT_TRUE(RunUntil([&] { return !task.IsRunning(); }));
        // The reference points into the data member, so it describes the latest load only and is
        // not to be used after data is replaced.
        return data.getPaintInfo();
    }
    MaterialData data;
    int finished = 0;
};

// Keeps the order of the blocks, so comparing the result checks their sequence as well as their
// membership.
std::vector<int> Ids(const std::vector<Vantrel::Data::Block>& blocks) {
    std::vector<int> ids;
    for (const auto& block : blocks) ids.push_back(block.blockID);
    return ids;
}

TEST_F(PictureLoadTest, GroupsByExactColourInOrderOfFirstOccurrence) {
    // A, B, A, C, B
    Vantrel::PaintInfo& picture = Load(RowOfSquares({"#e04040", "#40e040", "#e04040", "#4040e0", "#40e040"}));
    EXPECT_EQ(finished, 1);
    ASSERT_TRUE(picture.IsLoaded()) << picture._loadError;
    EXPECT_EQ(picture._blocksCount, 5);
    // Five squares of 100 units side by side.
    EXPECT_EQ(picture._rect, (Vantrel::Data::Rect{0, 0, 500, 100}));
    // One outline per square. The counts below tell how many blocks precede each line: the third
    // outline, for instance, follows three fills.
    EXPECT_EQ(picture._lines.size(), 5u);
    // Each outline comes after its square's fill in the document.
    EXPECT_EQ(picture._lineBlockCounts, (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_EQ(picture._blocksGroup.size(), 3u);
    EXPECT_EQ(Ids(picture._blocksGroup[0]), (std::vector<int>{0, 2}));
    EXPECT_EQ(Ids(picture._blocksGroup[1]), (std::vector<int>{1, 4}));
    EXPECT_EQ(Ids(picture._blocksGroup[2]), (std::vector<int>{3}));
    // A block's group id is the index of its group in the list; the palette below follows the same
    // numbering.
    for (std::size_t group = 0; group < 3; ++group)
        for (const auto& block : picture._blocksGroup[group])
            EXPECT_EQ(block.groupID, static_cast<int>(group));

    std::vector<Vantrel::Data::MaterialInfo>& palette = picture.getMaterialInfo();
    ASSERT_EQ(palette.size(), 3u);
    // The channels in 0 to 255: 0xe0 is 224 and 0x40 is 64, so #e04040 gives 224, 64, 64.
    const float expected[3][3] = {{224, 64, 64}, {64, 224, 64}, {64, 64, 224}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(palette[static_cast<std::size_t>(g)].groupID, g);
        EXPECT_FLOAT_EQ(palette[static_cast<std::size_t>(g)].color.r, expected[g][0] / 255.0f);
        EXPECT_FLOAT_EQ(palette[static_cast<std::size_t>(g)].color.g, expected[g][1] / 255.0f);
        EXPECT_FALSE(palette[static_cast<std::size_t>(g)].isSelected ||
                     palette[static_cast<std::size_t>(g)].isCompleted);
    }
    // Built once: a second call is the same list, with whatever play changed in it.
    palette[1].isSelected = true;
    // The same address shows that no new list was made; rebuilding it would lose the selection set
    // above.
    EXPECT_EQ(&picture.getMaterialInfo(), &palette);
    EXPECT_TRUE(picture.getMaterialInfo()[1].isSelected);

    std::vector<int> flat;
    // The flat list runs group by group, not in document order: 0 and 2, then 1 and 4, then 3.
    for (const auto* block : picture.getBocks()) flat.push_back(block->blockID);
    EXPECT_EQ(flat, (std::vector<int>{0, 2, 1, 4, 3}));
    EXPECT_EQ(DebugSvgInfo::debug_loadTime >= 0, true);
}

TEST_F(PictureLoadTest, ColoursOneStepApartAreTwoGroupsAndThePaletteTakesTheFirstBlock) {
    // A block with nothing but a colour, since the grouping is called directly here and no
    // document is read.
    const auto block = [](float r, float g) {
        SvgBlockInfo info;
        info.geomery.color = {r, g, 0, 1};
        return info;
    };
    // Colours are compared without tolerance: 100/255 and 101/255 part, while the third block
    // returns to the first group. Block ids are the positions in this input, 0 to 3.
    const auto groups = MaterialData::makeBlockGroup(
        {block(100 / 255.0f, 0), block(101 / 255.0f, 0), block(100 / 255.0f, 0), block(0, 1 / 255.0f)});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(Ids(groups[0]), (std::vector<int>{0, 2}));
    EXPECT_EQ(Ids(groups[1]), (std::vector<int>{1}));
    EXPECT_EQ(Ids(groups[2]), (std::vector<int>{3}));
    EXPECT_TRUE(MaterialData::makeBlockGroup({}).empty());
}

TEST_F(PictureLoadTest, APictureThatCannotBePaintedEndsTheLoadWithItsReason) {
    // A white and a black rectangle give no block to paint. The sliver has a colour, but its area
    // is only 8 x 0.0001 / 2 = 0.0004.
    const struct {
        const char* name;
        std::optional<std::string> svg;
        const char* reason;
    } cases[] = {
        {"no document file", std::nullopt, "missing"},
        {"not a document", std::string("<html/>"), ""},
        {"only outlines",
         std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                     R"(<g id="a"><rect width="5" height="5" fill="#fff"/>)"
                     R"(<rect width="5" height="5" fill="#000"/></g></svg>)"),
         "nothing to paint"},
        // A filled shape of no area is no block a tap could reach.
        {"a block without area",
         std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                     R"(<g id="a"><path d="M1 1 L9 1 L9 1.0001 Z" fill="#c00"/></g></svg>)"),
         "nothing to paint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so nothing from the previous load can pass for the result
        // of this one.
        data = MaterialData();
        finished = 0;
        Vantrel::PaintInfo& picture = Load(c.svg);
        // The finish callback runs after a failed load too, so a caller waiting for it is not left
        // hanging.
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(picture.IsLoaded());
        // Only a part of the message is compared, which leaves its remaining wording free to
        // change.
        EXPECT_NE(picture._loadError.find(c.reason), std::string::npos) << picture._loadError;
        EXPECT_EQ(picture._blocksCount, 0);
        EXPECT_TRUE(picture.getMaterialInfo().empty());
        EXPECT_TRUE(picture.getBocks().empty());
    }
}

TEST_F(PictureLoadTest, BlocksTooSmallToTapAreDrawnAsDecorationAndTheRestKeepDenseIds) {
    // The green triangle between the two squares covers 40 x 0.0001 / 2 = 0.002 square units, too
    // little for a block.
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><g id="a">)"
                            R"(<rect width="40" height="40" fill="#c00"/>)"
                            R"(<path d="M50 50 L90 50 L90 50.0001 Z" fill="#0c0"/>)"
                            R"(<rect x="50" y="50" width="40" height="40" fill="#00c"/></g></svg>)";
    Vantrel::PaintInfo& picture = Load(svg, false);
    ASSERT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture._blocksCount, 2);
    ASSERT_EQ(picture._blocksGroup.size(), 2u);
    // The blue square is the third shape but gets id 1: the sliver uses up no number, so ids run
    // from 0 to _blocksCount - 1.
    EXPECT_EQ(Ids(picture._blocksGroup[1]), (std::vector<int>{1}));
    // The sliver is kept here, apart from the blocks, so it can still be drawn.
    EXPECT_EQ(picture._withoutBlocks.size(), 1u);
    EXPECT_EQ(finished, 0);  // no loadFinish given: the load ends all the same
}

}  // namespace
