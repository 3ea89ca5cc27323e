/*
 * Checks the arithmetic between anchors, pivot, size delta and anchored position on one side and
 * the local rect and position on the other. The first tests set the rect values and read the
 * resulting geometry straight away, without running a frame. The later ones go the other way: the
 * transform is moved by a reparent, a tween or a direct local position, and the anchored position
 * has to agree with it. Reparenting is tested with the world placement kept and with the local
 * values kept, because the two preserve different numbers.
 */
#include "UiTestSupport.h"

namespace engine::test {
namespace {

class RectTransformTest : public UiFixture {};

// The cases are filled by position and five neighbouring fields share one type, so swapping two
// values still compiles and only shows up as a wrong result.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect rect;      // expected local rect
    Vector2 local;  // expected local position in a 400 × 200 parent with a centred pivot
};

TEST_F(RectTransformTest, AnchorsPivotsAndSizeDeltasGiveTheRects) {
    Object& parent = Make("Parent", nullptr, {0, 0}, {400, 200});
    // Size is the anchor span times the parent size plus the size delta, and the rect starts at
    // minus pivot times size. The local position is the pivot's point within the anchor span plus
    // the anchored position. For the top strip: width 400 + 0, height 0 + 30, rect y = -30 since
    // the pivot is at the top, and local y = 100 - 10 = 90.
    const RectCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {5, 5}, {0, 0, 100, 50}, {-195, -95}},
        {"top-right, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {80, 40},
         {0, 0},
         {-80, -40, 80, 40},
         {200, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {-190, -80, 380, 160},
         {0, 0}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, -10}, {-200, -30, 400, 30}, {0, 90}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object& child = Make(c.name, &parent, {}, {});
        RectTransform& rect = Rt(child);
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchored);
        EXPECT_EQ(rect.GetRect(), c.rect);
        EXPECT_EQ(child.GetTransform().LocalPosition().XY(), c.local);
    }
}

TEST_F(RectTransformTest, OffsetsAndParentResizeKeepAnchoredPlacement) {
    Object& parent = Make("Parent", nullptr, {0, 0}, {400, 200});
    Object& child = Make("Child", &parent, {}, {});
    RectTransform& rect = Rt(child);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    // Offsets run from the anchor corners to the matching rect corners, so a positive minimum and
    // a negative maximum both shrink the rect: 400 - 10 - 30 = 360 by 200 - 20 - 40 = 140.
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    EXPECT_EQ(rect.GetRect().width, 360.0f);
    EXPECT_EQ(rect.GetRect().height, 140.0f);
    EXPECT_EQ(rect.OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rect.OffsetMax(), (Vector2{-30, -40}));

    // A corner-anchored grandchild follows when the parent grows.
    Object& badge = Make("Badge", &child, {-5, -5}, {20, 20});
    Rt(badge).SetAnchorMin({1, 1});
    Rt(badge).SetAnchorMax({1, 1});
    // Set once the anchors are at the top-right corner, so that (-5, -5) means 5 in from that
    // corner.
    Rt(badge).SetAnchoredPosition({-5, -5});
    Rt(parent).SetSizeDelta({600, 300});
    EXPECT_EQ(rect.GetRect().width, 560.0f);
    EXPECT_EQ(Rt(badge).AnchoredPosition(), (Vector2{-5, -5}));
    const Rect grown = rect.GetRect();
    // The grown child is 560 × 240 around its pivot, so the badge lands at (280 - 5, 120 - 5)
    // while its anchored position stays the same.
    EXPECT_EQ(badge.GetTransform().LocalPosition().XY(), (Vector2{grown.XMax() - 5, grown.YMax() - 5}));
}

TEST_F(RectTransformTest, MovesFromOutsideReadBackAsAnchoredPosition) {
    Object& left = Make("Left", nullptr, {-200, 0}, {300, 300});
    Object& right = Make("Right", nullptr, {200, 100}, {200, 200});
    right.GetTransform().SetLocalScale({2, 2, 1});
    Object& item = Make("Item", &left, {50, 40}, {60, 60});
    Rt(item).SetAnchorMin({0, 0});
    Rt(item).SetAnchorMax({0, 0});
    Rt(item).SetAnchoredPosition({50, 40});
    const Vector3 placed = item.GetTransform().Position();

    // Kept world placement: the scaled parent halves the local values.
    item.SetParent(&right, KeepPlacement::World);
    const Vector3 after = item.GetTransform().Position();
    EXPECT_NEAR(after.x, placed.x, 1e-3f);
    EXPECT_NEAR(after.y, placed.y, 1e-3f);
    EXPECT_NEAR(item.GetTransform().LocalScale().x, 0.5f, 1e-5f);
    const Rect parentRect = Rt(right).GetRect();
    // Dividing the world difference by the parent's scale of 2 gives its local space. Subtracting
    // the parent's lower-left corner then measures from the item's (0, 0) anchor: (-500, -210) *
    // 0.5 - (-100, -100) = (-150, -5).
    const Vector2 expected =
        (placed.XY() - right.GetTransform().Position().XY()) * 0.5f - Vector2{parentRect.x, parentRect.y};
    EXPECT_NEAR(Rt(item).AnchoredPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(Rt(item).AnchoredPosition().y, expected.y, 1e-3f);

    // Kept local values: the anchored position stays and the place follows the new parent.
    Rt(item).SetAnchoredPosition({10, 10});
    item.SetParent(&left, KeepPlacement::Local);
    EXPECT_EQ(Rt(item).AnchoredPosition(), (Vector2{10, 10}));
    // The 300 × 300 parent has its lower-left corner at (-150, -150), and the anchored position
    // counts from there.
    EXPECT_EQ(item.GetTransform().LocalPosition().XY(), (Vector2{-150 + 10, -150 + 10}));

    // A transform tween is read back.
    DoLocalMoveX(item.GetTransform(), -100.0f, 0.1f);
    Frames(10);
    // The tween ends at local x = -100, which is 50 to the right of the corner at -150.
    EXPECT_NEAR(Rt(item).AnchoredPosition().x, 50.0f, 1e-3f);
}

TEST_F(RectTransformTest, PageAnchoringAroundAReparentRestoresThePlacement) {
    // A page view made off-layer, then moved under a scaled layer keeping world placement, its
    // placement saved before and restored after, then put at local zero.
    Object& layer = Make("NormalRoot", nullptr, {30, -40}, {});
    Rt(layer).SetAnchorMin({0, 0});
    Rt(layer).SetAnchorMax({1, 1});
    Rt(layer).SetSizeDelta({0, 0});
    layer.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    Object& view = Make("UISettings(Clone)", nullptr, {123, 45}, {});
    Rt(view).SetAnchorMin({0, 0});
    Rt(view).SetAnchorMax({1, 1});
    Rt(view).SetSizeDelta({-20, -20});
    view.GetTransform().SetLocalScale({1, 1, 1});
    // Saved before the reparent, because keeping the world placement rewrites local values: the
    // scale turns from 1 into 2 to cancel the layer's 0.5.
    const Vector2 anchored = Rt(view).AnchoredPosition();
    const Vector2 size = Rt(view).SizeDelta();
    const Vector3 scale = view.GetTransform().LocalScale();
    view.SetParent(&layer, KeepPlacement::World);
    EXPECT_NEAR(view.GetTransform().LocalScale().x, 2.0f, 1e-5f);  // world scale kept
    Rt(view).SetAnchoredPosition(anchored);
    Rt(view).SetSizeDelta(size);
    view.GetTransform().SetLocalScale(scale);
    // This comes last on purpose: it replaces the restored anchored position of (123, 45). With
    // anchors spread over the whole layer and a centred pivot, local zero is also anchored zero.
    view.GetTransform().SetLocalPosition({0, 0, 0});
    // Stretched over the layer, 10 in from each side, centred on it.
    EXPECT_EQ(Rt(view).GetRect(), (Rect{-490, -990, 980, 1980}));
    EXPECT_EQ(Rt(view).AnchoredPosition(), (Vector2{0, 0}));
    Vector3 corners[4];
    Rt(view).GetWorldCorners(corners);
    const Vector3 centre = layer.GetTransform().Position();
    // The view's half extents of 490 and 990 are in layer units, and the layer's scale of 0.5
    // halves them in world space.
    EXPECT_NEAR(corners[0].x, centre.x - 490 * 0.5f, 1e-3f);
    EXPECT_NEAR(corners[2].y, centre.y + 990 * 0.5f, 1e-3f);
}

TEST_F(RectTransformTest, AViewBuiltDetachedPlacesItsAnchoredChildrenOnceParented) {
    // A page template is built with no parent (a zero rect), then put under its layer.
    Object& layer = Make("NormalRoot", nullptr, {0, 0}, {400, 200});
    // Created straight in the world with no parent, so the stretched anchors set next have nothing
    // to span yet.
    Object& view = world.CreateObject("UIMainMenu(Clone)");
    (void)GetRectTransform(view);
    Rt(view).SetAnchorMin({0, 0});
    Rt(view).SetAnchorMax({1, 1});
    Rt(view).SetSizeDelta({0, 0});
    Object& title = world.CreateObject("Title", &view);
    (void)GetRectTransform(title);
    Rt(title).SetAnchorMin({0.5f, 1});
    Rt(title).SetAnchorMax({0.5f, 1});
    Rt(title).SetPivot({0.5f, 1});
    Rt(title).SetSizeDelta({100, 20});
    Rt(title).SetAnchoredPosition({0, -30});
    Object& bar = world.CreateObject("TabBar", &view);
    (void)GetRectTransform(bar);
    Rt(bar).SetAnchorMin({0, 0});
    Rt(bar).SetAnchorMax({1, 0});
    Rt(bar).SetPivot({0.5f, 0});
    // The anchors span the full width, so a size delta of 0 in x follows the view's width while
    // the height is a fixed 40.
    Rt(bar).SetSizeDelta({0, 40});
    // As the page framework does it: keep the world placement, then put the saved values back.
    view.SetParent(&layer, KeepPlacement::World);
    // Only the view gets its values back. The title and the bar are not touched after the
    // reparent, so their positions have to follow from their anchors and the view's new 400 × 200
    // rect: 100 - 30 = 70 for the title.
    Rt(view).SetAnchoredPosition({0, 0});
    Rt(view).SetSizeDelta({0, 0});
    view.GetTransform().SetLocalPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Rt(view).GetRect(), (Rect{-200, -100, 400, 200}));
    EXPECT_EQ(title.GetTransform().LocalPosition().XY(), (Vector2{0, 70})) << "30 below the top edge";
    EXPECT_EQ(bar.GetTransform().LocalPosition().XY(), (Vector2{0, -100})) << "on the bottom edge";
}

}  // namespace
}  // namespace engine::test
