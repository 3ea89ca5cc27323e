/*
 * Checks how an object's placement in a World follows its parent chain. Each hierarchy test builds
 * its own World, sets local values, and reads back world values or child order worked out by hand.
 * Reparenting is tried both ways: holding the world placement, which rewrites the local values,
 * and holding the local values, which moves the object. The last test needs no World and turns
 * angles into a quaternion and back.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Compares component by component with no angle wrapping, so expected Euler angles must be in the
// form the engine returns: 295 matches, -65 would not.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(TransformTest, WorldPlacementComposesParentTranslationRotationAndScale) {
    World world;
    Object& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    Object& child = world.CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1,0,0) becomes (2,0,0), turns to
    // (0,2,0), and lands at (10,2,0).
    ExpectNear(child.GetTransform().Position(), {10, 2, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    ExpectNear(child.GetTransform().InverseTransformPoint({10, 2, 0}), {0, 0, 0});
    ExpectNear(child.GetTransform().EulerAngles(), {0, 0, 90});
}

TEST(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    World world;
    Object& board = world.CreateObject("board");
    board.GetTransform().SetLocalPosition({5, 5, 0});
    board.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    Object& label = world.CreateObject("label");
    label.GetTransform().SetLocalPosition({6, 7, 0});

    // The new local values undo the board: (6-5)/0.5 = 2, (7-5)/0.5 = 4, and scale 1/0.5 = 2.
    label.SetParent(&board, KeepPlacement::World);
    ExpectNear(label.GetTransform().Position(), {6, 7, 0});
    ExpectNear(label.GetTransform().LocalPosition(), {2, 4, 0});
    ExpectNear(label.GetTransform().LocalScale(), {2, 2, 1});

    Object& other = world.CreateObject("other");
    other.GetTransform().SetLocalPosition({1, 1, 0});
    // Local values stay and the world position moves: 5 + 0.5 * 1 = 5.5.
    other.SetParent(&board, KeepPlacement::Local);
    ExpectNear(other.GetTransform().LocalPosition(), {1, 1, 0});
    ExpectNear(other.GetTransform().Position(), {5.5f, 5.5f, 0});
}

TEST(TransformTest, SetParentKeepsWorldPlacementUnderRotatedScaledAncestors) {
    World world;
    Object& grand = world.CreateObject("grand");
    grand.GetTransform().SetLocalPosition({3, -1, 2});
    grand.GetTransform().SetLocalEulerAngles({0, 0, 45});
    grand.GetTransform().SetLocalScale({2, 2, 2});
    Object& parent = world.CreateObject("parent", &grand);
    parent.GetTransform().SetLocalPosition({1, 2, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 30});
    parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    Object& child = world.CreateObject("child");
    child.GetTransform().SetLocalPosition({4, 5, 1});
    child.GetTransform().SetLocalEulerAngles({0, 0, 10});

    // The ancestors' scales multiply to (1, 1, 2), so the child's local z scale must become 0.5
    // for its world scale to stay 1.
    child.SetParent(&parent, KeepPlacement::World);
    ExpectNear(child.GetTransform().Position(), {4, 5, 1});
    ExpectNear(child.GetTransform().EulerAngles(), {0, 0, 10});
    ExpectNear(child.GetTransform().LossyScale(), {1, 1, 1});
    ExpectNear(child.GetTransform().LocalEulerAngles(), {0, 0, 295});  // 10 - 45 - 30, wrapped

    child.SetParent(nullptr, KeepPlacement::World);
    ExpectNear(child.GetTransform().LocalPosition(), {4, 5, 1});
    ExpectNear(child.GetTransform().LocalScale(), {1, 1, 1});
}

TEST(TransformTest, SiblingOrderAndCyclesRefused) {
    World world;
    Object& parent = world.CreateObject("parent");
    Object& a = world.CreateObject("a", &parent);
    Object& b = world.CreateObject("b", &parent);
    Object& c = world.CreateObject("c", &parent);
    // Children go from a, b, c to b, c, a; moving c to index 0 then gives c, b, a.
    a.GetTransform().SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(0), &b);
    EXPECT_EQ(parent.GetChild(2), &a);
    c.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(a.GetTransform().SiblingIndex(), 2);

    parent.SetParent(&a);  // would make a cycle
    EXPECT_EQ(parent.Parent(), nullptr);
}

TEST(TransformTest, EulerRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 0, 45}, {30, 0, 0}, {0, 120, 0}, {10, 20, 30}, {0, 180, 0}};
    for (Vector3 angles : cases) {
        const Quaternion q = Quaternion::Euler(angles);
        // Compares the effect on a probe vector, not the angles, because different Euler triples
        // can describe one rotation: (0,180,0) equals (180,0,180).
        const Quaternion back = Quaternion::Euler(q.ToEuler());
        const Vector3 probe{0.3f, 0.7f, -0.2f};
        ExpectNear(q.Rotate(probe), back.Rotate(probe));
    }
}

}  // namespace
}  // namespace engine
