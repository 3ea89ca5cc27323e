/*
 * Exercises the layout groups, the content size fitter and the canvas scaler by comparing the
 * rects they give with hand-computed ones. The tests build a small tree, set the component up, run
 * a frame so that the layout pass can write sizes and positions, and then read the result. Child
 * rects are compared in the parent's space, where y grows upwards and a centred 300 × 500 parent
 * spans -150..150 by -250..250. Several tests then change a setting and run another frame, so the
 * second result starts from what the first pass wrote.
 */
#include "UiTestSupport.h"

namespace engine::test {
namespace {

class LayoutTest : public UiFixture {
protected:
    // The child's rect in its parent's local space.
    static Rect InParent(Object& child) {
        const Rect r = Rt(child).GetRect();
        // The local position is where the pivot sits, and the rect is measured from the pivot, so
        // their sum is the lower-left corner. A 100-wide child with its pivot centred at x = -105
        // gives -105 - 50 = -155.
        const Vector3 p = child.GetTransform().LocalPosition();
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }
    // The layout element states the preferred size apart from the rect, so a group can overwrite
    // the rect without losing the size it should aim for.
    Object& Fixed(const char* name, Object& parent, Vector2 preferred) {
        Object& child = Make(name, &parent, {}, preferred);
        auto& element = child.AddComponent<LayoutElement>();
        element.preferredWidth = preferred.x;
        element.preferredHeight = preferred.y;
        return child;
    }
};

TEST_F(LayoutTest, VerticalGroupWithPaddingSpacingAndControl) {
    Object& column = Make("Column", nullptr, {0, 0}, {300, 500});  // rect -150..150 × -250..250
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the inner width is 300 - 10 - 20 = 270 and the first
    // row starts 50 below the top.
    group.SetPadding({10, 20, 50, 0});
    group.SetSpacing(16);
    // With expansion on, the rows would share the 334 units of height left over and no longer have
    // their preferred heights.
    group.SetChildForceExpandHeight(false);
    Object& a = Fixed("A", column, {100, 40});
    Object& b = Fixed("B", column, {100, 60});
    Frames(1);
    // Width controlled and expanded to the inner width; heights preferred, stacked from the top.
    EXPECT_EQ(InParent(a), (Rect{-140, 250 - 50 - 40, 270, 40}));
    // A rect's y is its lower edge: B covers 84..144 and A 160..200, which leaves the spacing of
    // 16 between them.
    EXPECT_EQ(InParent(b), (Rect{-140, 250 - 50 - 40 - 16 - 60, 270, 60}));

    // Not controlling width: children keep their own width and are aligned.
    group.SetChildControlWidth(false);
    group.SetChildAlignment(TextAnchor::UpperCenter);
    // The first pass left A 270 wide, so its own width has to be put back before the group stops
    // controlling it.
    Rt(a).SetSizeDelta({100, 40});
    Frames(1);
    EXPECT_FLOAT_EQ(InParent(a).width, 100.0f);
    EXPECT_FLOAT_EQ(InParent(a).x, -150 + 10 + (270 - 100) * 0.5f);
}

TEST_F(LayoutTest, HorizontalGroupForceExpandAndAlignment) {
    Object& row = Make("Row", nullptr, {0, 0}, {600, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetSpacing(10);
    Object& a = Fixed("A", row, {100, 50});
    Object& b = Fixed("B", row, {200, 50});
    Frames(1);
    // Expanded: the 290 spare pixels split evenly between the two flexible children.
    EXPECT_FLOAT_EQ(InParent(a).width, 245.0f);
    // Preferred widths and spacing take 100 + 200 + 10 = 310 of 600. Half of the spare 290 goes to
    // each child, so A is 100 + 145 wide and B starts at -45.
    EXPECT_FLOAT_EQ(InParent(b).x, -300 + 245 + 10);

    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    Frames(1);
    // Without expansion the block of 310 is centred as a whole: (600 - 310) / 2 = 145 in from the
    // left edge at -300 gives -155.
    EXPECT_EQ(InParent(a), (Rect{-155, -25, 100, 50}));
    EXPECT_EQ(InParent(b), (Rect{-45, -25, 200, 50}));
}

TEST_F(LayoutTest, GridPlacesCellsInRowsAndFollowsSiblingOrder) {
    Object& grid = Make("Grid", nullptr, {0, 0}, {340, 400});
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.SetCellSize({100, 80});
    layout.SetSpacing({20, 10});
    layout.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout.SetConstraintCount(3);
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Make("Cell", &grid, {}, {10, 10}));
    Frames(1);
    EXPECT_EQ(InParent(*cells[0]), (Rect{-170, 200 - 80, 100, 80}));
    EXPECT_EQ(InParent(*cells[2]), (Rect{-170 + 240, 200 - 80, 100, 80}));
    // Index 4 with three columns is row 1, column 1: x moves by one step of 100 + 20, and the
    // lower edge is 80 + 10 + 80 = 170 below the top.
    EXPECT_EQ(InParent(*cells[4]), (Rect{-170 + 120, 200 - 170, 100, 80}));
    EXPECT_FLOAT_EQ(layout.PreferredSize(1), 170.0f);

    // Reordering siblings reorders the grid at the next layout pass, with no explicit dirtying.
    cells[4]->GetTransform().SetAsFirstSibling();
    Frames(1);
    // The vector keeps creation order, so this is still the fifth cell made, now laid out as the
    // first sibling.
    EXPECT_EQ(InParent(*cells[4]), (Rect{-170, 200 - 80, 100, 80}));
}

TEST_F(LayoutTest, DisabledGroupPositionsNothingAndReenablingLaysOutAtOnce) {
    Object& grid = Make("Grid", nullptr, {0, 0}, {400, 400});
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.SetCellSize({100, 100});
    Object& cell = Make("Cell", &grid, {}, {10, 10});
    Frames(1);
    const Rect placed = InParent(cell);
    layout.SetEnabled(false);
    Rt(cell).SetAnchoredPosition({300, 300});  // a tween moving the card
    Frames(2);
    EXPECT_EQ(Rt(cell).AnchoredPosition(), (Vector2{300, 300}));
    // Only the enabled flag changes here, so enabling has to bring the cell back from (300, 300)
    // by itself.
    layout.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(InParent(cell), placed);
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSizeOfItsGroupAndTexts) {
    Object& content = Make("Content", nullptr, {0, 0}, {300, 10});
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding({0, 0, 5, 5});
    group.SetChildForceExpandHeight(false);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) Fixed("Row", content, {100, 50});
    Frames(1);
    EXPECT_FLOAT_EQ(Rt(content).GetRect().height, 5 + 50 * 3 + 20 + 5);

    // A label sized to its text horizontally; the preferred width is current as soon as it is read.
    Object& label = Make("Label", nullptr, {0, -300}, {10, 10});
    auto& text = label.AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("Hello");
    // Read before a frame has run since the text was set.
    const float hello = text.PreferredWidth();
    EXPECT_GT(hello, 20.0f);  // shaped advances: a few font-size units wide
    label.AddComponent<ContentSizeFitter>().SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Frames(1);
    EXPECT_FLOAT_EQ(Rt(label).GetRect().width, hello);
    // Preferred sizes are computed when read, not at the next layout pass.
    text.SetText("Hello, world");
    const float longer = text.PreferredWidth();
    EXPECT_GT(longer, hello);
    Frames(1);
    EXPECT_FLOAT_EQ(Rt(label).GetRect().width, longer);
}

TEST_F(LayoutTest, ScalerMatchesWidthOrHeightAndSwitchesAtRunTime) {
    auto& scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({500, 500});
    scaler.SetMatchWidthOrHeight(0);
    Frames(1);
    // The screen is 1000 × 2000. Matching width gives 1000 / 500 = 2; matching height below gives
    // 2000 / 500 = 4, which leaves the canvas 250 units wide.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(Rt(*canvasObject).GetRect().width, 500.0f);
    scaler.SetMatchWidthOrHeight(1);
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 4.0f);
    EXPECT_FLOAT_EQ(Rt(*canvasObject).GetRect().height, 500.0f);
    // A full-screen child still covers the screen.
    Object& full = Make("Full", nullptr, {}, {});
    Rt(full).SetAnchorMin({0, 0});
    Rt(full).SetAnchorMax({1, 1});
    Vector3 corners[4];
    Rt(full).GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, 1000.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 2000.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
