// The progress record: its exact stored form, what the reader accepts, the replay that keeps only
// fills of the picture, and the order of a fill's handlers and its save.

#include "tests/coloring/ColoringFixture.h"

#include "coloring/data/ColoringProgressData.h"
#include "coloring/data/VantrelPerf.h"

#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Vantrel::Data::ColoringProgressData;
using Vantrel::Data::Perf::VantrelPerf;
using FillBlock = VantrelPerf::FillBlock;

// A picture whose blocks have these group ids, by block id.
Vantrel::PaintInfo Picture(const std::vector<int>& groupOfBlock) {
    Vantrel::PaintInfo picture;
    for (std::size_t block = 0; block < groupOfBlock.size(); ++block) {
        const auto group = static_cast<std::size_t>(groupOfBlock[block]);
        // Group ids may come in any order, so the list grows to the highest seen; a number left
        // out would remain as an empty group. {0, 1, 0, 1, 1} gives group 0 the blocks 0 and 2,
        // and group 1 the blocks 1, 3 and 4.
        if (picture._blocksGroup.size() <= group) picture._blocksGroup.resize(group + 1);
        picture._blocksGroup[group].push_back({static_cast<int>(group), static_cast<int>(block), {}});
    }
    // No load runs here, so the total is set by hand; the percentage is measured against it.
    picture._blocksCount = static_cast<int>(groupOfBlock.size());
    return picture;
}

class ProgressRecordTest : public coretest::CoreFilesTest {
protected:
    // The preferences are one shared instance, which the code under test also writes to, so the
    // tests read saved records back through it.
    static PlayerPrefHelper& Prefs() { return PlayerPrefHelper::GetInstance(); }
};

TEST_F(ProgressRecordTest, TheWriterEmitsTheStoredFormExactly) {
    // The text is compared to the character: no spaces, fixed field order, and the empty list
    // written out.
    EXPECT_EQ(VantrelPerf::Encode({}), R"({"_complete":false,"_fillBlockIds":[]})");
    EXPECT_EQ(
        VantrelPerf::Encode({true, {{0, 2}, {1, 12}}}),
        R"({"_complete":true,"_fillBlockIds":[{"_groupID":0,"_blockID":2},{"_groupID":1,"_blockID":12}]})");
}

TEST_F(ProgressRecordTest, TheReaderTakesAnySpacingAndOrderAndSkipsWhatItDoesNotName) {
    // No fills at all (nullopt) means the record is refused; an empty list means it is accepted
    // without any. A faulty entry costs only itself: of the five in the third case just {0, 4}
    // survives. A top-level field of the wrong type costs the whole record.
    const struct {
        const char* text;
        std::optional<std::vector<FillBlock>> fills;
        bool complete;
    } cases[] = {
        {R"( { "_fillBlockIds" : [ { "_blockID" : 3 , "_groupID" : 1 , "x" : 2 } ] ,
              "_complete" : true , "extra" : [1] } )",
         std::vector<FillBlock>{{1, 3}}, true},
        {R"({"_complete":false})", std::vector<FillBlock>{}, false},
        {R"({"_fillBlockIds":[{"_groupID":1},{"_groupID":"1","_blockID":2},{"_groupID":1.5,"_blockID":2},)"
         R"({"_groupID":0,"_blockID":4},7]})",
         std::vector<FillBlock>{{0, 4}}, false},
        {"not json", std::nullopt, false},
        {"[]", std::nullopt, false},
        {R"({"_complete":"yes"})", std::nullopt, false},
        {R"({"_fillBlockIds":{}})", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto decoded = VantrelPerf::Decode(c.text);
        // Has to stop the test on a mismatch, because the values are dereferenced below.
        ASSERT_EQ(decoded.has_value(), c.fills.has_value()) << c.text;
        if (!decoded) continue;
        EXPECT_EQ(decoded->_fillBlockIds, *c.fills) << c.text;
        EXPECT_EQ(decoded->_complete, c.complete) << c.text;
    }
}

TEST_F(ProgressRecordTest, ReplayRestoresTheCountsAndRaisesNothing) {
    Vantrel::PaintInfo picture = Picture({0, 1, 0, 1, 1});
    // The record must be in place before init, which is where it is read and replayed.
    Prefs().SetVectorFillRecord("7", VantrelPerf::Encode({false, {{1, 4}, {0, 0}, {0, 2}}}));
    ColoringProgressData progress;
    // Before init there is no picture: the total is -1 and the percentage 0.
    EXPECT_EQ(progress.GetTotalBlocksCount(), -1);
    EXPECT_EQ(progress.getPercent(), 0.0f);
    progress.init("7", &picture);
    // Fills keep the order of the record, not that of the block ids.
    EXPECT_EQ(progress.getFilledBlocksIDs(), (std::vector<int>{4, 0, 2}));
    // Lists completed groups only: group 0 has both its blocks, group 1 just one of three.
    EXPECT_EQ(progress.getFilledBlockGroupsIds(), (std::vector<int>{0}));
    EXPECT_TRUE(progress.isCompeteGroup(0));
    EXPECT_FALSE(progress.isCompeteGroup(1));
    // 3 of 5 blocks are filled.
    EXPECT_FLOAT_EQ(progress.getPercent(), 0.6f);
    EXPECT_FLOAT_EQ(progress.getGroupPercent(1), 1.0f / 3.0f);
    // A group the picture does not have yields 0 for its percentage, and likewise for its amount
    // below.
    EXPECT_EQ(progress.getGroupPercent(5), 0.0f);
    EXPECT_EQ(progress.GetGroupBlockAmount(1), 3);
    EXPECT_EQ(progress.GetGroupBlockAmount(9), 0);
    EXPECT_EQ(progress.GetGroupBlockPaintCount(0), 2);
    EXPECT_EQ(progress.GetTotalBlocksCount(), 5);

    // The next fill appends to the same record.
    progress.filledBlock(1, 1);
    // The replayed fills come first, in their old order, and the new one goes last.
    EXPECT_EQ(
        Prefs().VectorFillRecord("7"),
        R"({"_complete":false,"_fillBlockIds":[{"_groupID":1,"_blockID":4},{"_groupID":0,"_blockID":0},)"
        R"({"_groupID":0,"_blockID":2},{"_groupID":1,"_blockID":1}]})");
}

TEST_F(ProgressRecordTest, ReplayDropsFillsThatAreNotOfThePicture) {
    // Every case runs on the same picture, with blocks 0 and 2 in group 0 and blocks 1 and 3 in
    // group 1. So {0, 1} names an existing block under the wrong group, and the second {0, 0}
    // repeats a fill already taken.
    const struct {
        const char* name;
        std::vector<FillBlock> record;
        std::vector<int> kept;  // filled block ids
    } cases[] = {
        {"unknown group", {{0, 0}, {5, 1}, {-1, 1}}, {0}},
        {"block out of range", {{1, 7}, {1, -1}, {1, 1}}, {1}},
        {"block of another group", {{0, 1}, {1, 3}}, {3}},
        {"a block twice", {{0, 0}, {0, 0}, {0, 2}}, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vantrel::PaintInfo picture = Picture({0, 1, 0, 1});
        Prefs().SetVectorFillRecord("7", VantrelPerf::Encode({false, c.record}));
        engine::ScopedLogCapture log;
        ColoringProgressData progress;
        progress.init("7", &picture);
        EXPECT_EQ(progress.getFilledBlocksIDs(), c.kept);
        // Quarters are exact in a float, so plain equality is enough here.
        EXPECT_EQ(progress.getPercent(), static_cast<float>(c.kept.size()) / 4.0f);
        EXPECT_TRUE(log.Contains("dropped"));
        // Group 0 completes only with both its blocks, whatever the record said.
        EXPECT_EQ(progress.isCompeteGroup(0), c.kept == std::vector<int>({0, 2}));
        // The next save writes the kept fills only.
        progress.filledBlock(1, c.kept == std::vector<int>({1}) ? 3 : 1);
        // The fill just made uses block 1, or block 3 where 1 was kept, so it is always one not
        // yet filled.
        const auto saved = VantrelPerf::Decode(Prefs().VectorFillRecord("7"));
        ASSERT_TRUE(saved);
        // In the first case one kept fill and the new one make 2; had the dropped ones been
        // written back, there would be 4.
        EXPECT_EQ(saved->_fillBlockIds.size(), c.kept.size() + 1);
    }
}

TEST_F(ProgressRecordTest, ARecordThatIsNotJsonOpensThePictureUnpaintedAndSaysSo) {
    Vantrel::PaintInfo picture = Picture({0, 0});
    // A record cut off in the middle of a value.
    Prefs().SetVectorFillRecord("7", "{\"_complete\":tr");
    engine::ScopedLogCapture log;
    ColoringProgressData progress;
    progress.init("7", &picture);
    EXPECT_TRUE(progress.getFilledBlocksIDs().empty());
    EXPECT_TRUE(log.Contains("not a progress record"));
    // The arguments are the group, then the block. This save replaces the unreadable text
    // entirely, as the comparison below shows.
    progress.filledBlock(0, 1);
    EXPECT_EQ(Prefs().VectorFillRecord("7"),
              R"({"_complete":false,"_fillBlockIds":[{"_groupID":0,"_blockID":1}]})");
}

TEST_F(ProgressRecordTest, AOneBlockPictureRaisesBlockThenGroupThenSavesThenCompletes) {
    // With a single block, one fill completes the block, its group and the picture at once.
    Vantrel::PaintInfo picture = Picture({0});
    ColoringProgressData progress;
    progress.init("7", &picture);
    // Opening a picture writes no record, which lets the saved() probe below take any text as
    // proof of a save.
    EXPECT_TRUE(Prefs().VectorFillRecord("7").empty());
    std::vector<std::string> order;
    const auto saved = [] { return !PlayerPrefHelper::GetInstance().VectorFillRecord("7").empty(); };
    // The group handler is passed first, yet the block handler is called first.
    progress.addChange(
        [&](int group) { order.push_back("group " + std::to_string(group) + (saved() ? " saved" : "")); },
        [&](int block, int group) {
            order.push_back("block " + std::to_string(block) + "/" + std::to_string(group) +
                            (saved() ? " saved" : ""));
        },
        [&] {
            order.push_back(std::string("complete") + (saved() ? " saved" : ""));
            EXPECT_THAT(PlayerPrefHelper::GetInstance().VectorFillRecord("7"),
                        ::testing::StartsWith(R"({"_complete":true)"));
        });
    progress.filledBlock(0, 0);
    // Only the last entry carries "saved": the record is written after the block and group
    // handlers and before the completion handler, which already finds _complete true in it.
    EXPECT_EQ(order, (std::vector<std::string>{"block 0/0", "group 0", "complete saved"}));
    EXPECT_EQ(Prefs().VectorFillRecord("7"),
              R"({"_complete":true,"_fillBlockIds":[{"_groupID":0,"_blockID":0}]})");

    // A block filled again is refused: the board fills each ready block once.
    engine::ScopedLogCapture log;
    progress.filledBlock(0, 0);
    // Still three entries, so the refused fill called no handler.
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(progress.getFilledBlocksIDs().size(), 1u);
}

TEST_F(ProgressRecordTest, ThePictureNumberNamesTheRecordWhateverZerosLeadIt) {
    // One shared instance serves all pictures, so each call names the picture whose record it
    // means.
    VantrelPerf& perf = VantrelPerf::Instance();
    (void)perf.getFilledIds("007");
    perf.saveFilled("007", 0, 3, false);
    // Saved as "007" and found as "7": leading zeros are dropped before the record is named.
    EXPECT_EQ(Prefs().VectorFillRecord("7"),
              R"({"_complete":false,"_fillBlockIds":[{"_groupID":0,"_blockID":3}]})");
    EXPECT_EQ(perf.getFilledIds("7")._fillBlockIds, (std::vector<FillBlock>{{0, 3}}));
    // The library's restart deletes the same record.
    Prefs().DeleteVectorFillRecord("0007");
    // "0007" leads to that record as well, so deleting it under this name empties "7".
    EXPECT_TRUE(Prefs().VectorFillRecord("7").empty());
}

}  // namespace
