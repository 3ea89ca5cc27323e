/*
 * Places box and mesh colliders in a world and checks which ones the 2D queries report, in what
 * order and at what point or distance. The queries take a world point, a free ray or a camera with
 * a screen pixel. Most checks reduce the hits to object names in hit order, so one comparison
 * covers both membership and sorting. Several tests query without a tick in between, to show which
 * changes count at once and which are followed by a sync or a tick first.
 */
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/resources/Template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class RaycastTest : public ::testing::Test {
protected:
    // The position is local, so under a parent the box also takes on the parent's move, turn and
    // scale.
    Object& Box(std::string name, Vector3 position, Vector2 size, Object* parent = nullptr) {
        Object& object = world.CreateObject(std::move(name), parent);
        object.GetTransform().SetLocalPosition(position);
        object.AddComponent<BoxCollider2D>().SetSize(size);
        return object;
    }
    std::vector<std::string> Names(Vector2 point) {
        std::vector<std::string> names;
        for (const RaycastHit2D& hit : Physics2D::RaycastAll(point, world))
            names.push_back(hit.object->Name());
        return names;
    }

    World world;
};

TEST_F(RaycastTest, HitsComeNearestFirstAndEqualDepthsKeepCreationOrder) {
    Box("back", {0, 0, 5}, {10, 10});
    Box("tie-a", {1, 0, 0}, {4, 4});
    Box("front", {0, 0, -100}, {2, 2});
    Box("tie-b", {-1, 0, 0}, {4, 4});
    // This box has the lowest z and would lead the list if depth were looked at without testing
    // the point.
    Box("elsewhere", {50, 50, -200}, {2, 2});
    // Lower z is nearer: -100, then 0 twice, then 5. Both ties cover the origin, tie-a from x = -1
    // to 3 and tie-b from -3 to 1, so creation order decides between them.
    const std::vector<std::string> expected{"front", "tie-a", "tie-b", "back"};
    EXPECT_EQ(Names({0, 0}), expected);
    world.Tick();
    EXPECT_EQ(Names({0, 0}), expected);  // same again after a re-sync
    // x = 4.5 is within the back box, which ends at 5, but past tie-a, which ends at 3.
    EXPECT_EQ(Names({4.5f, 0}), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(Names({20, 20}).empty());
    const std::vector<RaycastHit2D> hits = Physics2D::RaycastAll(Vector2{0.5f, 0.5f}, world);
    ASSERT_EQ(hits.size(), 4u);
    // The hit point takes x and y from the query and z from the collider.
    EXPECT_FLOAT_EQ(hits[0].point.z, -100.0f);
    EXPECT_FLOAT_EQ(hits[0].point.x, 0.5f);
    EXPECT_EQ(hits[3].collider, hits[3].object->GetComponent<BoxCollider2D>());
}

TEST_F(RaycastTest, ColliderRemovedFromAnywhereLeavesTheOthersHit) {
    std::vector<Object*> boxes;
    // The boxes are 10 apart and 2 wide, so a query at a multiple of 10 can meet one box at most.
    for (int i = 0; i < 12; ++i)
        boxes.push_back(&Box("box" + std::to_string(i), {static_cast<float>(i * 10), 0, 0}, {2, 2}));
    EXPECT_EQ(Names({0, 0}), (std::vector<std::string>{"box0"}));
    // First, last and middle ones go, some in the same frame.
    for (int i : {0, 11, 5, 6}) boxes[static_cast<std::size_t>(i)]->SetActive(false);
    // This one is destroyed instead of switched off. Its pointer stays in the vector but must not
    // be used after the tick; the loop below goes by index alone.
    world.Destroy(*boxes[3]);
    world.Tick();
    for (int i = 0; i < 12; ++i) {
        const bool gone = i == 0 || i == 11 || i == 5 || i == 6 || i == 3;
        EXPECT_EQ(Names({static_cast<float>(i * 10), 0}).size(), gone ? 0u : 1u) << "box" << i;
    }
    // No tick follows, so switching an object back on has to count in the very next query.
    boxes[5]->SetActive(true);
    EXPECT_EQ(Names({50, 0}), (std::vector<std::string>{"box5"}));
}

TEST_F(RaycastTest, MeshColliderHitsOnlyItsTrianglesAtTheirDepth) {
    // A right triangle over the unit square's lower-right half, sloping in z.
    Object& block = world.CreateObject("block");
    // The long edge runs from (0, 0) to (1, 1), so local points with y below x are inside. With
    // the block moved to x = 10, (10.8, 0.2) is a hit and (10.2, 0.8) is not.
    block.AddComponent<MeshCollider2D>().SetMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 2}}, {0, 1, 2});
    block.GetTransform().SetLocalPosition({10, 0, 0});
    EXPECT_EQ(Names({10.8f, 0.2f}), (std::vector<std::string>{"block"}));
    EXPECT_TRUE(Names({10.2f, 0.8f}).empty());  // inside the bounds, outside the triangle
    // The slope makes z twice the local y, so y = 0.5 gives a depth of 1.
    const auto hits = Physics2D::RaycastAll(Vector2{10.9f, 0.5f}, world);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.z, 1.0f, 1e-5f);
}

TEST_F(RaycastTest, LargeMeshUsesItsGridAndStillFindsEveryTriangle) {
    // 12 x 12 unit quads with the (5, 5) quad left out.
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;
    for (int y = 0; y <= 12; ++y)
        for (int x = 0; x <= 12; ++x) positions.push_back({static_cast<float>(x), static_cast<float>(y), 0});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            if (x == 5 && y == 5) continue;
            // Twelve quads need 13 vertices per row, so vertex (5, 5) has index 5 * 13 + 5 = 70.
            const auto at = [](int px, int py) { return static_cast<std::uint32_t>(py * 13 + px); };
            indices.insert(indices.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y),
                                           at(x + 1, y + 1), at(x, y + 1)});
        }
    // The grid has 169 vertices, so index 999 points past the end. The count below is 143 quads of
    // two triangles, without this one.
    indices.insert(indices.end(), {0, 1, 999});  // a broken triangle is dropped, not read
    Object& board = world.CreateObject("board");
    auto& collider = board.AddComponent<MeshCollider2D>();
    collider.SetMesh(positions, indices);
    EXPECT_EQ(collider.Shape()->TriangleCount(), 143u * 2u);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool hole = x == 5 && y == 5;
            // The offset (0.3, 0.6) lies above the quad's diagonal and off its edges, so it falls
            // inside the second triangle and the hit does not hang on edge rounding.
            EXPECT_EQ(Names({x + 0.3f, y + 0.6f}).size(), hole ? 0u : 1u) << x << "," << y;
        }
}

TEST_F(RaycastTest, TransformsParentingAndActivityAreFollowed) {
    Object& group = world.CreateObject("group");
    group.GetTransform().SetLocalScale({2, 2, 1});
    group.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // The scale takes local (1, 0) to (2, 0) and the quarter turn takes that to (0, 2). The box
    // grows to 2 x 2 and covers y from 1 to 3, so 2.9 hits, while (2, 0) would hit only if the
    // turn were ignored.
    Object& child = Box("child", {1, 0, 0}, {1, 1}, &group);  // world centre (0, 2)
    EXPECT_EQ(Names({0, 2.9f}), (std::vector<std::string>{"child"}));
    EXPECT_TRUE(Names({2, 0}).empty());

    group.GetTransform().SetLocalPosition({100, 0, 0});
    Physics2D::SyncTransforms(world);  // same frame: read the move now
    EXPECT_EQ(Names({100, 2}), (std::vector<std::string>{"child"}));

    // Switching off the object, and below the collider alone, has to count in the next query with
    // no sync or tick between.
    child.SetActive(false);
    EXPECT_TRUE(Names({100, 2}).empty());
    child.SetActive(true);
    child.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_TRUE(Names({100, 2}).empty());
    child.GetComponent<BoxCollider2D>()->SetEnabled(true);
    world.Tick();
    EXPECT_EQ(Names({100, 2}), (std::vector<std::string>{"child"}));
    world.Destroy(child);
    world.Tick();
    EXPECT_TRUE(Names({100, 2}).empty());
}

TEST_F(RaycastTest, OversizedBackgroundIsHitAnywhereOnIt) {
    Box("background", {0, 0, 10}, {1000, 1000});
    // The small boxes end at x = 297.5, so (300, 300) can meet only the background. At x = 30
    // small10 is nearer, with z = 0 against 10.
    for (int i = 0; i < 100; ++i) Box("small" + std::to_string(i), {i * 3.0f, 0, 0}, {1, 1});
    EXPECT_EQ(Names({300, 300}), (std::vector<std::string>{"background"}));
    EXPECT_EQ(Names({30, 0}), (std::vector<std::string>{"small10", "background"}));
}

TEST_F(RaycastTest, SlantedRayMeetsTheColliderPlane) {
    Box("plate", {0, 0, 10}, {2, 2});
    // From (5, 0, 0) heading to (-0.5, 0, 10) on the plate.
    const Ray ray{{5, 0, 0}, {-0.55f, 0, 1}};
    const auto hits = Physics2D::RaycastAll(ray, world);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.x, -0.5f, 1e-4f);
    // The distance matches the depth covered, not the roughly 11.41 units along the slanted path.
    EXPECT_NEAR(hits[0].distance, 10.0f, 1e-4f);
}

TEST_F(RaycastTest, CameraRayThroughAScreenPointSeesOnlyItsLayers) {
    Object& cameraObject = world.CreateObject("DragCamera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetTargetTexture(RenderTexture::Create(200, 100));  // 20 x 10 world units at size 5
    camera.SetOrthographicSize(5);
    // Clears bit 3 alone, so this camera skips layer 3 and sees the other layers.
    camera.SetCullingMask(~(1u << 3));

    // The renderer's mesh, adapted: a unit square centred on (5, 0).
    auto mesh = Mesh::Create();
    const std::vector<Vector3> vertices{{4.5f, -0.5f, 0}, {5.5f, -0.5f, 0}, {5.5f, 0.5f, 0}, {4.5f, 0.5f, 0}};
    // The two triangles share the diagonal through (5, 0), the very point the ray meets. The
    // collider must still count as one hit.
    const std::vector<std::uint32_t> triangles{0, 1, 2, 0, 2, 3};
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    Object& block = world.CreateObject("block");
    block.AddComponent<MeshCollider2D>().SetMesh(*mesh);
    // Its z of -1 puts it in front of the block, so it would be the first hit if the mask were
    // ignored.
    Object& hidden = Box("hidden", {5, 0, -1}, {1, 1});
    hidden.SetLayer(3);

    // At 10 pixels per unit, pixel 150 is 50 right of the centre, which is x = 5.
    const std::vector<RaycastHit2D> hits = Physics2D::RaycastAll(camera, {150, 50});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, &block);
    EXPECT_NEAR(hits[0].distance, 10.0f, 1e-4f);  // from the camera's plane
    // Pixel 20 maps to x = -8, where there is no collider, and a miss gives null.
    EXPECT_EQ(Physics2D::PickObject(camera, {20, 50}), nullptr);
    EXPECT_EQ(Physics2D::RaycastAll(Vector2{5, 0}, world).size(),
              2u);  // the world point test sees every layer
}

TEST_F(RaycastTest, TemplateBoxColliderIsHit) {
    // The template names its component by a string, so the type has to be registered before Build
    // reads it.
    RegisterPhysics2DTemplateTypes();
    auto built = Templates::Build(world, Json::parse(R"({"name": "canvas", "position": [3, 0, 0],
        "components": [{"type": "BoxCollider2D", "size": [4, 2], "offset": [1, 0]}]})"));
    ASSERT_TRUE(built) << built.GetError().Message();
    // The offset moves the centre to x = 4, so the box covers x from 2 to 6 and y from -1 to 1.
    // Without the offset it would end at 5 and miss this point.
    EXPECT_EQ(Names({5.9f, 0.9f}), (std::vector<std::string>{"canvas"}));
    EXPECT_TRUE(Names({0.9f, 0}).empty());
}

}  // namespace
}  // namespace engine
