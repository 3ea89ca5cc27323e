// A fixture picture opened, replayed and painted to the end through the board, the way the
// painting page drives it: the colour table grouped, a stored record replayed (its bad entries
// dropped), the first colour selected, every block filled by a tap at its label, the order of the
// block handler, the group handler, the save and the completion, and the record as stored.

#include "tests/coloring/BoardFixture.h"

#include "coloring/data/VantrelPerf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using coloringtest::BoardTest;
using coloringtest::RowOfSquares;
using Vantrel::Control::BlockStatus;
using Status = Vantrel::Control::BlockStatus::Status;

// A, B, A, C, B
const std::vector<std::string> kColours = {"#e04040", "#40e040", "#e04040", "#4040e0", "#40e040"};

class BoardScenarioTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        OpenScreen();
    }
    // Ticks until no block animates.
    void FinishAnimations() {
        ASSERT_TRUE(RunUntil([&] {
            for (const auto& block : board->meshFactory().blockObjStatus())
                if (block->IsFilling()) return false;
            return true;
        }));
    }
    [[nodiscard]] std::vector<Status> States() const {
        std::vector<Status> states;
        for (int id = 0; id < coloring->getPaintInfo()._blocksCount; ++id)
            states.push_back(Block(id)->status());
        return states;
    }
};

TEST_F(BoardScenarioTest, AStoredRecordIsReplayedAndEveryBlockIsFilledThroughTheBoard) {
    // Block 0 of group 0 was filled; the record also names a group the picture lacks and block 0
    // again.
    StoreRecord("7", R"({"_complete":false,"_fillBlockIds":[{"_groupID":0,"_blockID":0},)"
                     R"({"_groupID":9,"_blockID":1},{"_groupID":0,"_blockID":0}]})");
    // The start-up subscribes before the load; a handler added after it is not called.
    int completions = 0, lateCompletions = 0, colourEnds = 0;
    int dummy = 0;
    coloring =
        ApplicationState::SystemManagerContex::Instance().AddSystemManager<Vantrel::Control::Coloring>();
    coloring->PaintSuccessed.Subscribe(this, [&] {
        ++completions;
        events.push_back(Record("7").starts_with(R"({"_complete":true)") ? "complete (saved)" : "complete");
    });
    coloring->groupFilled.Subscribe(this, [&] {
        ++colourEnds;
        events.emplace_back("colour done");
    });
    ASSERT_TRUE(Load("7", RowOfSquares(kColours))) << loadError;
    coloring->PaintSuccessed.Subscribe(&dummy, [&] { ++lateCompletions; });

    // Grouped A, B, A, C, B; the replay kept block 0 only; the palette follows it.
    auto& palette = coloring->MeterialList();
    ASSERT_EQ(palette.size(), 3u);
    EXPECT_FLOAT_EQ(palette[0].progressValue, 0.5f);
    EXPECT_FALSE(palette[0].isCompleted);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 0", "progress 1", "progress 2", "strip"}));
    EXPECT_EQ(coloring->colorBarControl().FirstSelected(), 0);
    EXPECT_EQ(coloring->getColoringProgressData().getFilledBlocksIDs(), (std::vector<int>{0}));

    Build();
    // Colour 0 selected: its open block is ready, the restored one filled, the rest unfilled.
    EXPECT_EQ(States(), (std::vector<Status>{Status::filled, Status::unfill, Status::readyfill,
                                             Status::unfill, Status::unfill}));
    EXPECT_TRUE(palette[0].isSelected);
    EXPECT_EQ(coloring->getBlocksStatusControl().GetFirstReadyFillBlock(), Block(2));
    EXPECT_FALSE(board->numberControl().Views()[0].has_value()) << "a restored block gets no label";
    EXPECT_TRUE(board->numberControl().Views()[2].has_value());

    // A tap on a block of another colour fills nothing.
    EXPECT_EQ(Tap(1), nullptr);
    events.clear();
    for (int group = 0; group >= 0;) {
        while (BlockStatus* next = coloring->getBlocksStatusControl().GetFirstReadyFillBlock())
            ASSERT_EQ(Tap(next->blockID()), next);
        FinishAnimations();
        // The strip's finished-colour animation ends in RemoveItem; its removal task selects the next.
        coloring->colorBarControl().RemoveItem(palette[static_cast<std::size_t>(group)]);
        group = coloring->colorBarControl().FindNextItem(group);
        if (group >= 0) coloring->colorBarControl().select(group);
    }
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  // block 2 finishes colour 0
                  "progress 0", "completed 0", "colour done", "label 2", "delete 0", "unselect 0", "select 1",
                  "progress 1", "label 1",
                  // block 4 finishes colour 1
                  "progress 1", "completed 1", "colour done", "label 4", "delete 1", "unselect 1", "select 2",
                  // the last block: its handlers, then the save, then the completion
                  "progress 2", "completed 2", "colour done", "complete (saved)", "label 3", "delete 2"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(lateCompletions, 0);
    EXPECT_EQ(colourEnds, 3);
    EXPECT_EQ(Record("7"), R"({"_complete":true,"_fillBlockIds":[{"_groupID":0,"_blockID":0},)"
                           R"({"_groupID":0,"_blockID":2},{"_groupID":1,"_blockID":1},)"
                           R"({"_groupID":1,"_blockID":4},{"_groupID":2,"_blockID":3}]})");
    EXPECT_EQ(States(), std::vector<Status>(5, Status::filled));
    EXPECT_FLOAT_EQ(coloring->getColoringProgressData().getPercent(), 1.0f);
    EXPECT_EQ(board->numberControl().ShownCount(), 0);
    for (const auto& entry : palette) EXPECT_TRUE(entry.isCompleted);
}

TEST_F(BoardScenarioTest, ACompleteRecordOpensWithEverythingFilledAndNothingSelected) {
    StoreRecord("7",
                Vantrel::Data::Perf::VantrelPerf::Encode({true, {{0, 0}, {0, 2}, {1, 1}, {1, 4}, {2, 3}}}));
    ASSERT_TRUE(Load("7", RowOfSquares(kColours)));
    EXPECT_EQ(coloring->colorBarControl().FirstSelected(), -1);
    Build();
    EXPECT_EQ(coloring->colorBarControl().LastIndex(), -1);
    EXPECT_EQ(States(), std::vector<Status>(5, Status::filled));
    EXPECT_EQ(coloring->getBlocksStatusControl().GetFirstReadyFillBlock(), nullptr);
    for (const auto& view : board->numberControl().Views()) EXPECT_FALSE(view.has_value());
    // Selecting a finished colour readies nothing.
    coloring->colorBarControl().select(1);
    EXPECT_EQ(coloring->getBlocksStatusControl().GetFirstReadyFillBlock(), nullptr);
}

TEST_F(BoardScenarioTest, BadRecordsOpenThePictureWithoutACrash) {
    const struct {
        const char* name;
        const char* record;
        std::vector<int> filled;
    } cases[] = {
        {"not JSON", "{{{", {}},
        {"unknown group and duplicates",
         R"({"_fillBlockIds":[{"_groupID":7,"_blockID":0},)"
         R"({"_groupID":1,"_blockID":4},{"_groupID":1,"_blockID":4}]})",
         {4}},
        {"ids out of range",
         R"({"_fillBlockIds":[{"_groupID":0,"_blockID":50},{"_groupID":0,"_blockID":-3}]})",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRecord("7", c.record);
        ASSERT_TRUE(Load("7", RowOfSquares(kColours)));
        EXPECT_EQ(coloring->getColoringProgressData().getFilledBlocksIDs(), c.filled);
        Build();
        EXPECT_EQ(coloring->colorBarControl().LastIndex(), 0);
        ASSERT_NE(Tap(0), nullptr);
        world.DestroyAllObjects();
        ApplicationState::SystemManagerContex::Instance().Clear();
        AddCamera();
    }
}

// The first colour and the next colour, over saved records of five one-block colours.
TEST_F(BoardScenarioTest, FirstColourAndNextColour) {
    const std::vector<std::string> five = {"#100000", "#200000", "#300000", "#400000", "#500000"};
    const struct {
        std::vector<int> complete;
        int finished;  // FindNextItem's argument
        int next;
        int first;
    } cases[] = {
        {{0, 1, 2, 3, 4}, 1, -1, -1},  // nothing left
        {{3, 4}, 3, 2, 0},             // after the last open, the nearest before
        {{2, 3, 4}, 3, 1, 0},
        {{1, 2, 3, 4}, 3, 0, 0},
        {{0, 3}, 3, 4, 1},  // the nearest after comes first
        {{0, 4}, 4, 3, 1},  // the last colour finished: the nearest before it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.complete));
        Vantrel::Data::Perf::VantrelPerf::FilledInfo record;
        for (const int group : c.complete) record._fillBlockIds.push_back({group, group});
        StoreRecord("8", Vantrel::Data::Perf::VantrelPerf::Encode(record));
        ASSERT_TRUE(Load("8", RowOfSquares(five)));
        EXPECT_EQ(coloring->colorBarControl().FindNextItem(c.finished), c.next);
        EXPECT_EQ(coloring->colorBarControl().FirstSelected(), c.first);
        for (const int group : c.complete)
            EXPECT_TRUE(coloring->MeterialList()[static_cast<std::size_t>(group)].isCompleted);
        ApplicationState::SystemManagerContex::Instance().Clear();
    }
}

TEST_F(BoardScenarioTest, SelectingMovesTheOneSelectedColourAndWithoutTheControlNothingHappens) {
    ASSERT_TRUE(Load("7", RowOfSquares(kColours)));
    Build();
    auto& bar = coloring->colorBarControl();
    auto& palette = coloring->MeterialList();
    events.clear();
    bar.select(2);
    bar.select(2);
    EXPECT_EQ(events, (std::vector<std::string>{"unselect 0", "select 2", "select 2"}));
    EXPECT_EQ(std::count_if(palette.begin(), palette.end(), [](const auto& e) { return e.isSelected; }), 1);
    EXPECT_EQ(bar.GetCurrentMaterialInfo(), &palette[2]);
    EXPECT_EQ(States(), (std::vector<Status>{Status::unfill, Status::unfill, Status::unfill,
                                             Status::readyfill, Status::unfill}));
    // Before a thumbnail render the selected colour shows unfilled.
    coloring->getBlocksStatusControl().SetCustomUnFill(2);
    EXPECT_EQ(Block(3)->status(), Status::unfill);
    // Torn down: the colour bar no longer acts.
    ApplicationState::SystemManagerContex::Instance().Clear();
    bar.select(1);
    EXPECT_EQ(Block(1)->status(), Status::unfill);
}

TEST_F(BoardScenarioTest, ADocumentThatCannotBePaintedReportsWhyInsteadOfLoading) {
    EXPECT_FALSE(Load("7", std::nullopt));
    EXPECT_THAT(loadError, ::testing::HasSubstr("missing"));
    ApplicationState::SystemManagerContex::Instance().Clear();
    EXPECT_FALSE(Load("9", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"/>)")));
    EXPECT_THAT(loadError, ::testing::HasSubstr("nothing to paint"));
    EXPECT_FALSE(coloring->IsLoaded());
}

}  // namespace
