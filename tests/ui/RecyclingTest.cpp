/*
 * Checks two widgets that show long content with few objects: a grid that keeps only the lines in
 * its window live, and a pager that binds page views to page data. The grid tests set the
 * content's position, run a frame and compare the live indices and cell positions with values
 * worked out by hand. Items that leave the window go to a pool and come back under new indices.
 * The pager tests load page data first and create the pages after, then change page by jump, by
 * call, by a raised drag event and by scripted pointer input. Both fixtures build their widgets in
 * code, and one test builds the grid from a template instead.
 */
#include "WidgetTestSupport.h"

#include "ui/HorPageController.h"
#include "ui/UIWarpContent.h"
#include "ui/WidgetTypes.h"

#include "engine/resources/Template.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace ui_test {
namespace {

using Vantrel::UI::Arrangement;
using Vantrel::UI::UIWarpContent;
using Vantrel::UI::UIWarpContentItem;

// A 400 × 400 scroll view with a grid of 100 × 100 cells, gaps 10 and margins 5 (left/right 7).
class WarpContentTest : public WidgetTest {
protected:
    // Returns the grid ready but without calling Init, so a test can still change or clear a
    // reference first. maxPerLine counts the cells across the scroll direction and viewCount the
    // lines kept live, so 3 and 5 give 15 live items. One line takes up 110 units, a cell of 100
    // and a gap of 10.
    UIWarpContent& MakeGrid(Arrangement arrangement, int maxPerLine, int viewCount) {
        engine::Object& view = Make("Grid", nullptr, {0, 0}, {400, 400});
        view.AddComponent<engine::UiImage>();
        auto& scroll = view.AddComponent<engine::ScrollRect>();
        engine::Object& content = Make("Content", &view, {0, 0}, {400, 400}, true);
        scroll.SetContent(&Rt(content));
        scroll.SetHorizontal(arrangement == Arrangement::Horizontal);
        scroll.SetVertical(arrangement == Arrangement::Vertical);
        engine::Object& itemTemplate = Make("Template", nullptr, {0, 0}, {100, 100}, true);
        // The template is only the pattern for the items and is kept inactive so that it does not
        // appear as a cell itself.
        itemTemplate.SetActive(false);
        auto& grid = view.AddComponent<UIWarpContent>();
        grid.arrangement = arrangement;
        grid.maxPerLine = maxPerLine;
        grid.viewCount = viewCount;
        grid.cellWidth = grid.cellHeight = 100;
        grid.cellWidthSpace = grid.cellHeightSpace = 10;
        grid.cellVerticalEdgeSpace = 5;
        grid.cellHorizontalEdgeSpace = 7;
        grid.scrollRect = engine::Handle<engine::ScrollRect>(&scroll);
        grid.content = engine::Handle<engine::RectTransform>(&Rt(content));
        grid.goItemTemplate = engine::Handle<engine::Object>(&itemTemplate);
        // Records every index the grid asks to have filled, in call order. A reused item is
        // reported again under its new index.
        grid.onInitializeItem = [this](engine::Object&, int index) { initialized.push_back(index); };
        return grid;
    }
    // A set leaves the order of listItem out of the comparison. It also hides an index that is
    // live twice, so a test that cares checks the size of the list as well.
    static std::set<int> LiveIndexes(const UIWarpContent& grid) {
        std::set<int> indexes;
        for (const auto& item : grid.listItem) indexes.insert(item.Get()->Index());
        return indexes;
    }
    // Both ends are included: Range(0, 14) holds 15 values.
    static std::set<int> Range(int first, int last) {
        std::set<int> values;
        for (int i = first; i <= last; ++i) values.insert(i);
        return values;
    }
    std::vector<int> initialized;
};

TEST_F(WarpContentTest, TheVerticalWindowFollowsTheScrollLineByLine) {
    UIWarpContent& grid = MakeGrid(Arrangement::Vertical, 3, 5);
    grid.Init(60);
    // Three cells in each of five lines make 15 live items for 60 data items.
    EXPECT_EQ(LiveIndexes(grid), Range(0, 14));
    // 20 lines: margins, cells and the gaps between them.
    EXPECT_EQ(grid.content.Get()->Height(), 5 + 20 * 100 + 19 * 10 + 5);

    // Scroll to line 2 (the position stays inside the list): indices 6 to 20.
    grid.content.Get()->SetAnchoredPosition({0, 2 * 110 + 5});
    Frames(1);
    // The content has moved 2 * 110 + 5 = 225 units, which is two full lines and the top margin.
    // The window then starts at index 2 * 3 = 6 and ends at 6 + 15 - 1 = 20.
    EXPECT_EQ(grid.CurScrollPerLineIndex(), 2);
    EXPECT_EQ(LiveIndexes(grid), Range(6, 20));
    EXPECT_EQ(grid.listItem.size(), 15u);
    EXPECT_EQ(grid.PooledCount(), 0u);  // the six released items took 15 to 20

    // Each line is one cell and one gap below the last, starting after the top margin.
    UIWarpContentItem* item = grid.GetItemByIndex(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetObject()->Name(), "Item7");
    EXPECT_EQ(item->GetObject()->GetTransform().LocalPosition(), (engine::Vector3{5 + 110, -5 - 2 * 110, 0}));
    EXPECT_EQ(grid.GetLocalPositionByIndex(3), (engine::Vector3{5, -5 - 110, 0}));
    // A reused item must be handed to the callback again, or it would show the content of the
    // index it had before.
    EXPECT_TRUE(std::ranges::find(initialized, 20) != initialized.end());
}

// Sixty items make a content 2200 high in a view of 400, so 1800 is as far as the list really
// scrolls. A position of 5000 would stand for lines that have no data, so the window keeps its
// last lines instead of following it.
TEST_F(WarpContentTest, TheEndsOfTheListDoNotMoveTheWindow) {
    UIWarpContent& grid = MakeGrid(Arrangement::Vertical, 3, 5);
    grid.Init(60);
    grid.content.Get()->SetAnchoredPosition({0, 5000});  // overshoot past the end
    Frames(1);
    EXPECT_EQ(grid.CurScrollPerLineIndex(), 0);
    EXPECT_EQ(LiveIndexes(grid), Range(0, 14));
}

// In this arrangement a line is a column, so maxPerLine is the number of cells stacked in it.
// Three live columns of two cells give the indices 0 to 5.
TEST_F(WarpContentTest, TheHorizontalGridLaysOutColumnsAlongX) {
    UIWarpContent& grid = MakeGrid(Arrangement::Horizontal, 2, 3);
    grid.Init(20);
    // Ten columns of two cells.
    EXPECT_EQ(grid.content.Get()->Width(), 7 + 10 * 100 + 9 * 10 + 7);
    EXPECT_EQ(LiveIndexes(grid), Range(0, 5));
    // Index 3 is column 1, row 1, because 3 = 1 * 2 + 1. Indices run down a column before moving
    // on to the next one.
    EXPECT_EQ(grid.GetLocalPositionByIndex(3), (engine::Vector3{7 + 110, -5 - 110, 0}));
    // Scrolling right moves the content left, hence the negative x. At 445 units the first live
    // column is 4, so the window covers 4 * 2 = 8 to 13.
    grid.content.Get()->SetAnchoredPosition({-(4 * 110 + 5), 0});
    Frames(1);
    EXPECT_EQ(grid.CurScrollPerLineIndex(), 4);
    EXPECT_EQ(LiveIndexes(grid), Range(8, 13));
}

TEST_F(WarpContentTest, CountsBelowOneOrOutOfRangeIndicesChangeNothing) {
    UIWarpContent& grid = MakeGrid(Arrangement::Vertical, 3, 5);
    grid.Init(0);
    // An index of -1 means that no window has been laid out. Init(0) also leaves the scroll view
    // without a listener, so scrolling cannot start one.
    EXPECT_EQ(grid.CurScrollPerLineIndex(), -1);
    EXPECT_EQ(grid.scrollRect.Get()->onValueChanged.ListenerCount(), 0u);

    grid.Init(10);
    // With ten items the valid places to insert are 0 to 10 and the valid ones to delete are 0 to
    // 9. Both 12 here and 10 in the next call lie just outside and leave the count alone.
    grid.AddItem(12);
    grid.DelItem(10);
    EXPECT_EQ(grid.DataCount(), 10);
    grid.AddItem(10);  // appends
    EXPECT_EQ(grid.DataCount(), 11);
    // Eleven items are fewer than the 15 the window can hold, so the appended one is live at once.
    EXPECT_EQ(LiveIndexes(grid), Range(0, 10));

    grid.Refresh(0);
    // Refreshing to zero empties the window without destroying anything. All eleven items wait in
    // the pool for a later refill.
    EXPECT_TRUE(grid.listItem.empty());
    EXPECT_EQ(grid.PooledCount(), 11u);
}

TEST_F(WarpContentTest, ADeletedItemGoesToThePoolWhileNotEveryItemIsLive) {
    UIWarpContent& grid = MakeGrid(Arrangement::Vertical, 3, 5);
    grid.Init(60);
    // The object is remembered before the delete, because afterwards index 4 belongs to another
    // one: the later live items each move down by one and are renamed.
    engine::Object* deleted = grid.GetItemByIndex(4)->GetObject();
    grid.DelItem(4);
    EXPECT_EQ(grid.DataCount(), 59);
    EXPECT_EQ(LiveIndexes(grid), Range(0, 14));  // the window refilled from the pool
    EXPECT_EQ(grid.GetItemByIndex(4)->GetObject()->Name(), "Item4");
    // The old item 5 now stands at index 4. That leaves index 14 free, and the pooled object is
    // used to fill it.
    EXPECT_NE(grid.GetItemByIndex(4)->GetObject(), deleted);
    EXPECT_EQ(deleted->Name(), "Item14");  // the pooled item came back as the window's last

    // With every data item live the deleted one is destroyed.
    UIWarpContent& small = MakeGrid(Arrangement::Vertical, 3, 5);
    small.Init(4);
    engine::Object* gone = small.GetItemByIndex(1)->GetObject();
    // Four items leave no hidden data that could need a spare object, so this one is not pooled.
    small.DelItem(1);
    // Destruction is only pending until the frame ends. The pointer can still be read here because
    // no frame has run since the delete.
    EXPECT_TRUE(gone->IsDestroyPending());
    EXPECT_EQ(LiveIndexes(small), Range(0, 2));
    EXPECT_EQ(small.GetItemByIndex(1)->GetObject()->Name(), "Item1");
}

TEST_F(WarpContentTest, MissingReferencesAreLoggedAndNothingHappens) {
    UIWarpContent& grid = MakeGrid(Arrangement::Vertical, 3, 5);
    grid.goItemTemplate = {};
    engine::ScopedLogCapture log;
    // Init has to check its references before it takes over the count, which is why DataCount is
    // still 0 afterwards.
    grid.Init(10);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "UIWarpContent on 'Grid'"));
    EXPECT_EQ(grid.DataCount(), 0);
}

TEST_F(WarpContentTest, ATemplateSetsTheGridAndItsReferences) {
    // Validation and building both look component types up by name, so the widget types must be
    // registered before either is called.
    RegisterWidgetTypes();
    const engine::Json node = engine::Json::parse(R"({
        "name": "Grid", "components": [
            {"type": "ScrollRect"},
            {"type": "UIWarpContent", "arrangement": 1, "maxPerLine": 3, "cellHeight": 150,
             "viewCount": 4, "scrollRect": "", "content": "Content", "goItemTemplate": "Item"}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform"}]},
                     {"name": "Item", "active": false}]})");
    ASSERT_TRUE(engine::Templates::Validate(node));
    auto built = engine::Templates::Build(*world, node, canvasObject);
    ASSERT_TRUE(built);
    auto* grid = (*built)->GetComponent<UIWarpContent>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->arrangement, Arrangement::Vertical);
    EXPECT_EQ(grid->maxPerLine, 3);
    EXPECT_EQ(grid->viewCount, 4);
    EXPECT_EQ(grid->scrollRect.Get(), (*built)->GetComponent<engine::ScrollRect>());
    ASSERT_NE(grid->content.Get(), nullptr);
    // The references are written as child names. The same kind of text gives a RectTransform for
    // content and an object for goItemTemplate, depending on the property.
    EXPECT_EQ(grid->content.Get()->GetObject()->Name(), "Content");
    EXPECT_EQ(grid->goItemTemplate.Get()->Name(), "Item");
    engine::ScopedLogCapture log;
    // Arrangement 1 is Vertical and 2 names no arrangement. The build must fail as a whole rather
    // than return a grid with a default value.
    EXPECT_FALSE(engine::Templates::Build(
        *world, engine::Json::parse(R"({"components": [{"type": "UIWarpContent", "arrangement": 2}]})"),
        canvasObject));
}

// A page view that records what it is bound to.
class RecordingPageView : public TypePageView {
public:
    // The base call must stay, since the tests compare the current view's thisData with the
    // pager's current data.
    void SetData(std::shared_ptr<TypePageViewData> data) override {
        TypePageView::SetData(std::move(data));
        ++binds;
    }
    void RecyclePageView() override { ++recycles; }
    int binds = 0;
    int recycles = 0;
};

class PagerTest : public WidgetTest {
protected:
    // The pager is not handed the scroll view or the scroller. It works with the ones on its own
    // object, so all three components have to be added to the same view.
    void SetUp() override {
        WidgetTest::SetUp();
        engine::Object& view = Make("Pager", nullptr, {0, 0}, {1000, 800});
        view.AddComponent<engine::UiImage>();
        page = &view.AddComponent<ScrollRectPage>();
        engine::Object& content = Make("Container", &view, {0, 0}, {1000, 800}, true);
        page->SetContent(&Rt(content));
        scroller = &view.AddComponent<engine::Scroller>();
        scroller->SetScrollDirection(engine::ScrollDirection::Horizontal);
        pager = &view.AddComponent<HorPageController>();
        engine::Object& templateObject = Make("PageTemplate", nullptr, {0, 0}, {1000, 800}, true);
        Make("Container", &templateObject, {0, 0}, {1000, 800}, true);
        templateView = &templateObject.AddComponent<RecordingPageView>();
        templateView->cellIdentifier = "page";
        templateObject.SetActive(false);
        Frames(1);
    }
    // A page's id is its place in this list, counted from 0. Type "a" gets the entries "a1" and
    // "a2", and all pages share one template view.
    std::vector<HorPageData> Pages(std::vector<std::string> types) {
        std::vector<HorPageData> pages;
        for (std::string& type : types) pages.push_back({type, {type + "1", type + "2"}, templateView});
        return pages;
    }
    ScrollRectPage* page = nullptr;
    engine::Scroller* scroller = nullptr;
    HorPageController* pager = nullptr;
    RecordingPageView* templateView = nullptr;
};

TEST_F(PagerTest, PagesAreBoundOneReferenceWidthEachAndJumpedTo) {
    pager->InitData(Pages({"a", "b", "c"}), true);
    pager->CreateTypePage();
    EXPECT_EQ(scroller->NumberOfCells(), 3);
    ASSERT_FALSE(pager->CellList().empty());
    EXPECT_EQ(pager->CellList().front().Get()->GetObject()->Name(), "Page_a");
    EXPECT_EQ(pager->CurTypeData()->typeContent, "a");
    EXPECT_EQ(pager->CurType()->thisData, pager->CurTypeData());

    pager->JumpToPage(2);
    EXPECT_EQ(pager->CurTypeData()->id, 2);
    EXPECT_EQ(page->curTypeId, 2);
    EXPECT_EQ(page->typeCount, 3);
    EXPECT_EQ(pager->curIndex, 0);  // only an animated change sets it
    // Each page is as wide as the 1000 units of the view, so page 2 starts at 2000.
    EXPECT_NEAR(scroller->ScrollPosition(), 2 * 1000.0f, 0.5f);

    bool ran = false;
    // Three pages allow the indices 0 to 2. For -1 the callback must not run, and jumping to 3
    // leaves page 2 current.
    pager->ChangePageByTypeBarOrDrag(-1, [&ran] { ran = true; });
    pager->JumpToPage(3);
    EXPECT_FALSE(ran);
    EXPECT_EQ(pager->CurTypeData()->id, 2);

    pager->ChangePageByTypeBarOrDrag(1, [&ran] { ran = true; });
    // The callback has run before any frame passes, so it does not wait for the scroll animation.
    EXPECT_TRUE(ran);
    Frames(2);
    EXPECT_EQ(pager->curIndex, 1);
}

TEST_F(PagerTest, TheOffsetOfEachTypeOutlivesInitData) {
    pager->InitData(Pages({"a", "b"}), true);
    pager->GetPageViewDataByID(1)->SetScrollOffset(300);
    // With true, the offset of 300 is carried over to the newly made page data. The call with
    // false further down starts every page at 0 again.
    pager->InitData(Pages({"a", "b"}), true);
    EXPECT_EQ(pager->GetPageViewDataByID(1)->YOffset, 300.0f);
    EXPECT_EQ(pager->GetPageViewDataByID(0)->YOffset, 0.0f);
    pager->InitData(Pages({"a", "b"}), false);
    EXPECT_EQ(pager->GetPageViewDataByID(1)->YOffset, 0.0f);

    engine::ScopedLogCapture log;
    pager->InitData({}, true);
    EXPECT_TRUE(log.Contains("[HorPageController] pageDataList is null"));
    // An empty list is logged and refused, so the two pages loaded before stay in use.
    EXPECT_EQ(pager->PageCount(), 2);
    EXPECT_EQ(pager->GetPageViewDataByID(2), nullptr);
}

TEST_F(PagerTest, ADragEndAnswersWhetherThePageExistsAndMovesThePager) {
    pager->InitData(Pages({"a", "b"}), true);
    pager->CreateTypePage();
    std::vector<int> changes;
    pager->OnChangePageEvent.Subscribe(&changes, [&changes](int index) { changes.push_back(index); });
    std::vector<bool> answers;
    // The scroll view asks through the event and gets its answer through the callback during
    // Raise. With two pages, index 2 is answered with false and changes nothing, while index 1 is
    // answered with true and moves the pager.
    page->endDragEvent.Raise(2, [&answers](bool exists) { answers.push_back(exists); });
    page->endDragEvent.Raise(1, [&answers](bool exists) { answers.push_back(exists); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(page->curTypeId, 1);
}

TEST_F(PagerTest, AScriptedDragPagesAndAShortOneSpringsBackToTheSamePage) {
    pager->hScrollerTweenTime = 0.2f;
    pager->InitData(Pages({"a", "b", "c"}), true);
    pager->CreateTypePage();
    std::vector<int> changes;
    pager->OnChangePageEvent.Subscribe(&changes, [&changes](int index) { changes.push_back(index); });
    Frames(1);
    // The pointer goes from 700 to 390, which is 310 to the left and enough for the next page. The
    // drag further down covers only 110 and falls back.
    Run("down 0 700 1000\nwait frames 1\nmove 0 690 1000\nwait frames 1\nmove 0 390 1000\nwait frames 1\nup "
        "0\n");
    Frames(15);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(pager->curIndex, 1);
    EXPECT_EQ(page->curTypeId, 1);
    EXPECT_NEAR(scroller->ScrollPosition(), 1000.0f, 0.5f);
    EXPECT_FALSE(page->IsDragging());

    Run("down 0 700 1000\nwait frames 1\nmove 0 690 1000\nwait frames 1\nmove 0 590 1000\nwait frames 1\nup "
        "0\n");
    Frames(15);
    // Springing back reports a change as well, with the index of the page it stayed on. Listeners
    // must therefore expect the same index twice in a row.
    EXPECT_EQ(changes, (std::vector<int>{1, 1}));
    EXPECT_NEAR(scroller->ScrollPosition(), 1000.0f, 0.5f);
}

}  // namespace
}  // namespace ui_test
