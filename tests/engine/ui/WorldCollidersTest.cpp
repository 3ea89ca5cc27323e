// The UI event system falls through to world colliders when no UI element is under the pointer.

#include "UiTestSupport.h"

#include "engine/physics2d/Physics2D.h"

#include <string>

namespace engine::test {
namespace {

class Board final : public Component,
                    public PointerDownHandler,
                    public PointerUpHandler,
                    public PointerClickHandler {
public:
    void OnPointerDown(const PointerEventData& data) override {
        log += "down ";
        where = data.worldPosition;
    }
    void OnPointerUp(const PointerEventData&) override { log += "up "; }
    void OnPointerClick(const PointerEventData&) override { log += "click "; }
    std::string log;
    Vector3 where;
};

class WorldCollidersTest : public UiFixture {};

TEST_F(WorldCollidersTest, CollidersGetThePointerWhenNoUiElementIsHit) {
    // Without a camera the dispatcher takes screen points as world points.
    WorldPointerDispatcher colliders(world);
    events->SetWorldRaycaster(
        [&colliders](Vector2 screen, Vector3& hit) { return colliders.HitObject(screen, &hit); });
    Object& boardObject = world.CreateObject("Board");
    boardObject.GetTransform().SetPosition({500, 1000, 0});
    boardObject.AddComponent<BoxCollider2D>().SetSize({400, 400});
    auto& board = boardObject.AddComponent<Board>();
    Frames(1);

    Drag({520, 1010}, {560, 1030}, 3);
    EXPECT_EQ(board.log, "down up click ");
    EXPECT_NEAR(board.where.x, 520.0f, 1e-3f);
    EXPECT_FALSE(events->IsPointerOverUi());

    // A UI element over the board takes the pointer first.
    board.log.clear();
    Make("Panel", nullptr, {0, 0}, {100, 100}).AddComponent<UiImage>();
    Frames(1);
    Drag({500, 1000}, {500, 1000}, 1);
    EXPECT_EQ(board.log, "");
}

}  // namespace
}  // namespace engine::test
