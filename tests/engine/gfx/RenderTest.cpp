#include <gmock/gmock.h>

#include "tests/engine/gfx/GfxTestSupport.h"

namespace engine::gfxtest {
namespace {

class RenderTest : public HeadlessTest {};

TEST_F(RenderTest, SpriteDrawsAtItsPivotWithTintAndFlip) {
    AddCamera(0.64f);  // 128 px screen = 1.28 units
    auto texture = QuadrantTexture(64, 64);
    Object& a = world->CreateObject("a");
    auto& left = a.AddComponent<SpriteRenderer>();
    left.SetSprite(Sprite::Create(texture, {0, 0, 64, 64}, {0, 0}));  // bottom-left pivot
    a.GetTransform().SetPosition({-0.64f, -0.64f, 0});
    Object& b = world->CreateObject("b");
    auto& right = b.AddComponent<SpriteRenderer>();
    right.SetSprite(Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}));
    right.SetFlipX(true);
    right.SetColor({1, 1, 1, 0.5f});
    b.GetTransform().SetPosition({0.32f, 0.32f, 0});
    Frame();
    EXPECT_TRUE(MatchesGolden(device->ReadScreen(), "sprite"));
}

}  // namespace
}  // namespace engine::gfxtest
