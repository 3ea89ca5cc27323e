/*
 * Runs a scrolling list over a data source with two row heights and checks which cells exist,
 * where they sit and when they are reused. The fixture builds the list by hand; its data source
 * asks the scroller for a cell from one of two templates, and a listener counts recycled cells.
 * The list tests set the count, spacing or loop mode, call ReloadData, then move the list and read
 * back positions and active cells. A final test builds a similar hierarchy from JSON instead.
 */
#include "engine/scroller/Scroller.h"

#include "UiTestSupport.h"

#include "engine/resources/Template.h"

#include <set>

namespace engine::test {
namespace {

// Counts its refreshes, so a test can tell that one refresh call reached a cell exactly once.
class RowCell final : public CellView {
public:
    void RefreshCellView() override { ++refreshes; }
    int refreshes = 0;
};

// 10,000 rows from two templates: even rows 100 high, odd rows 150 high.
class Rows final : public ScrollerDataSource {
public:
    Rows(RowCell& small, RowCell& large) : m_small(small), m_large(large) {}
    int GetNumberOfCells(Scroller&) override { return count; }
    float GetCellViewSize(Scroller&, int dataIndex) override { return dataIndex % 2 == 0 ? 100.0f : 150.0f; }
    // Picks the template by the same even/odd rule as GetCellViewSize, so a cell matches the
    // height reserved for it. The set stores each instance id once: a reused cell adds nothing,
    // and the size of the set is the number of distinct objects handed out.
    CellView* GetCellView(Scroller& scroller, int dataIndex, int) override {
        CellView* cell = scroller.GetCellView(dataIndex % 2 == 0 ? m_small : m_large);
        made.insert(cell->GetObject()->InstanceId());
        return cell;
    }
    int count = 10000;
    std::set<int> made;

private:
    RowCell& m_small;
    RowCell& m_large;
};

class ScrollerTest : public UiFixture {
protected:
    ScrollerTest() {
        Object& view = Make("List", nullptr, {0, 0}, {400, 800});
        view.AddComponent<UiImage>();
        scroll = &view.AddComponent<ScrollRect>();
        Object& viewport = Make("Viewport", &view, {}, {});
        Rt(viewport).SetAnchorMin({0, 0});
        Rt(viewport).SetAnchorMax({1, 1});
        // Anchors at 0 and 1 with no size delta stretch the viewport over its 400 by 800 parent.
        // That 800 is what the tests subtract from the content height.
        Rt(viewport).SetSizeDelta({});
        viewport.AddComponent<RectMask2D>();
        Object& content = Make("Content", &viewport, {}, {400, 0});
        scroll->SetContent(&Rt(content));
        scroll->SetViewport(&Rt(viewport));
        scroller = &view.AddComponent<Scroller>();

        Object& templates = Make("Templates", nullptr, {5000, 0}, {10, 10});
        templates.SetActive(false);
        small = &Make("Small", &templates, {}, {400, 100}).AddComponent<RowCell>();
        large = &Make("Large", &templates, {}, {400, 150}).AddComponent<RowCell>();
        rows = std::make_unique<Rows>(*small, *large);
        // The scroller gets a plain pointer; the fixture keeps ownership of the data source, which
        // in turn holds references to both templates.
        scroller->SetDelegate(rows.get());
        scroller->cellViewWillRecycle.AddListener([this](CellView&) { ++recycled; });
        Frames(1);
    }

    [[nodiscard]] int LiveCells() const {
        int live = 0;
        // The templates are left out by name, so the count holds whether or not the search returns
        // objects under the inactive parent. It relies on clones not being named exactly like
        // their template.
        for (RowCell* cell : world.FindObjectsOfType<RowCell>())
            live += cell->GetObject()->Name() != "Small" && cell->GetObject()->Name() != "Large";
        return live;
    }

    ScrollRect* scroll = nullptr;
    Scroller* scroller = nullptr;
    RowCell* small = nullptr;
    RowCell* large = nullptr;
    std::unique_ptr<Rows> rows;
    int recycled = 0;
};

TEST_F(ScrollerTest, TenThousandRowsKeepOnlyTheVisibleCellsPlusTwoPerTemplate) {
    scroller->ReloadData();
    // With no spacing, 5000 pairs of 250 make 1,250,000; less the 800 in view, 1,249,200 can be
    // scrolled.
    EXPECT_FLOAT_EQ(scroller->ScrollSize(), 5000 * 100 + 5000 * 150 - 800);
    ASSERT_NE(scroller->RecycledCellsHolder(), nullptr);
    EXPECT_EQ(scroller->RecycledCellsHolder()->Name(), "Recycled Cells");
    // High-water mark of cells in view. The limits below add 4 to it: two spare cells for each of
    // the two templates.
    std::size_t mostVisible = 0;
    // End to end, in uneven steps, then a fling back.
    for (float position = 0; position < scroller->ScrollSize(); position += 337.0f) {
        // Steps of 337 do not divide evenly into the 250 of a row pair, so the top edge falls at
        // changing places inside rows. They are shorter than the view, so neighbouring positions
        // overlap.
        scroller->SetScrollPosition(position);
        Frames(1);
        mostVisible = std::max(mostVisible, scroller->ActiveCellViews().size());
        // The live cells are exactly the rows in view, in order, at their places.
        const auto& active = scroller->ActiveCellViews();
        ASSERT_FALSE(active.empty());
        // The first active cell must start at or above the top edge, and the indices after it must
        // follow one by one, so there are no gaps or repeats.
        EXPECT_LE(scroller->CellOffset(active.front()->cellIndex), position);
        for (std::size_t i = 1; i < active.size(); ++i)
            EXPECT_EQ(active[i]->cellIndex, active[i - 1]->cellIndex + 1);
        EXPECT_LE(LiveCells(), static_cast<int>(mostVisible) + 4);
    }
    scroll->SetVelocity({0, -40000});
    Frames(120);
    // The set covers the whole run, so this bounds the objects ever handed out, while LiveCells
    // sees just those that exist now.
    EXPECT_LE(rows->made.size(), mostVisible + 4);
    EXPECT_LE(LiveCells(), static_cast<int>(mostVisible) + 4);
    EXPECT_GT(recycled, 1000);
    // Parked cells stay active.
    for (const Handle<CellView>& cell : scroller->ActiveCellViews())
        EXPECT_TRUE(cell->GetObject()->ActiveInHierarchy());
    EXPECT_TRUE(scroller->RecycledCellsHolder()->ActiveInHierarchy());
}

TEST_F(ScrollerTest, ReloadRefreshJumpAndScrolledEvent) {
    scroller->SetSpacing(10);
    rows->count = 20;
    scroller->ReloadData();
    std::vector<float> positions;
    scroller->scrollerScrolled.AddListener(
        [&positions](Scroller&, Vector2, float p) { positions.push_back(p); });

    // Row 5 starts at 100+150+100+150+100 plus five gaps of 10; centring it puts its middle mid-view.
    scroller->JumpToDataIndex(5, 0.5f, 0.5f, false);
    // 650 is the row's start, 75 half its height and 400 half the view, giving 325.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 650.0f + 75.0f - 400.0f);
    EXPECT_FALSE(positions.empty());
    // With spacing the gap before the cell counts as part of it.
    scroller->JumpToDataIndex(5, 0.0f, 0.0f, true);
    // The row starts at 650, and counting the gap of 10 above it gives 640.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 640.0f);

    // Refresh reaches every live cell.
    scroller->RefreshActiveCellViews();
    for (const Handle<CellView>& cell : scroller->ActiveCellViews())
        EXPECT_EQ(static_cast<RowCell*>(cell.Get())->refreshes, 1);

    // Reload keeping the position recycles every live cell first.
    const int before = recycled;
    // Read before the reload, which replaces the active cells.
    const std::size_t live = scroller->ActiveCellViews().size();
    scroller->ReloadDataKeepingPosition();
    EXPECT_EQ(recycled, before + static_cast<int>(live));
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 640.0f);
    scroller->ReloadData();
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 0.0f);

    // A tweened jump arrives and calls back.
    bool done = false;
    // Row 19 starts at 2540, or 2530 with its gap, but the content is 2690 high and can scroll
    // just 1890. The jump therefore ends at ScrollSize, not at the row's own offset.
    scroller->JumpToDataIndex(19, 0, 0, true, 0.3f, Ease::InOutSine, [&done] { done = true; });
    // The frame counts bracket the 0.3 second tween: 3 frames must fall short of it and 23 in all
    // must pass it.
    Frames(3);
    EXPECT_FALSE(done);
    Frames(20);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), scroller->ScrollSize());
}

TEST_F(ScrollerTest, LoopModeGoesTheClosestWayRound) {
    scroller->SetLoop(true);
    rows->count = 6;  // 750 per lap
    scroller->ReloadData();
    // Cell indices run on through the laps while data indices repeat: cell 6 shows row 0 again,
    // one lap below cell 0.
    const float lap = scroller->CellOffset(6) - scroller->CellOffset(0);
    EXPECT_FLOAT_EQ(lap, 750.0f);
    scroller->JumpToDataIndex(5);
    const float atLast = scroller->ScrollPosition();
    // One past the end is the first row of the next lap, just below.
    scroller->JumpToDataIndex(6);
    // Row 5 is 150 high, so the next lap's row 0 is 150 further down; going back to the row 0 of
    // the same lap would be a move of 600.
    EXPECT_NEAR(scroller->ScrollPosition() - atLast, 150.0f, 0.01f);
    EXPECT_EQ(scroller->ActiveCellViews().front()->dataIndex, 0);
    // Scrolling far keeps wrapping without running out of list.
    for (int i = 0; i < 40; ++i) {
        // 40 steps of 200 cover 8000, more than ten laps of 750, so the position has to wrap to
        // stay inside the limits checked below.
        scroller->SetScrollPosition(scroller->ScrollPosition() + 200.0f);
        Frames(1);
    }
    EXPECT_GT(scroller->ScrollPosition(), 0.0f);
    EXPECT_LT(scroller->ScrollPosition(), scroller->ScrollSize());
    EXPECT_FALSE(scroller->ActiveCellViews().empty());
}

TEST_F(UiFixture, ScrollerFromATemplate) {
    RegisterUiTypes();
    RegisterScrollerTypes();
    // The ScrollRect names its content and viewport by path, and those children are declared
    // further down in the same node.
    const Json node = Json::parse(R"({
        "name": "Tabs",
        "components": [
            {"type": "RectTransform", "sizeDelta": [600, 100]},
            {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport"},
            {"type": "Scroller", "scrollDirection": "Horizontal", "spacing": 5, "padding": [10, 10]}
        ],
        "children": [{"name": "Viewport",
                      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                      "sizeDelta": [0, 0]}, {"type": "RectMask2D"}],
                      "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]}]
    })");
    Result<Object*> built = Templates::Build(world, node, canvasObject);
    ASSERT_TRUE(built) << built.GetError().Message();
    auto* scroller = (*built)->GetComponent<Scroller>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->GetScrollDirection(), ScrollDirection::Horizontal);
    EXPECT_FLOAT_EQ(scroller->Spacing(), 5.0f);
    // The JSON gives the ScrollRect no axis flags; they are expected to agree with the Scroller's
    // direction.
    EXPECT_TRUE(scroller->GetScrollRect()->Horizontal());
    EXPECT_FALSE(scroller->GetScrollRect()->Vertical());
    // A horizontal list measures its view by width: the viewport stretches to the 600 of its
    // parent, and the padding is not taken off.
    EXPECT_FLOAT_EQ(scroller->ViewSize(), 600.0f);
    EXPECT_NE(scroller->RecycledCellsHolder(), nullptr);
}

}  // namespace
}  // namespace engine::test
