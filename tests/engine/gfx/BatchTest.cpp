#include <gmock/gmock.h>

#include <random>

#include "tests/engine/gfx/GfxTestSupport.h"

namespace engine::gfxtest {
namespace {

class BatchTest : public HeadlessTest {
protected:
    int ScreenWidth() const override { return 160; }
    int ScreenHeight() const override { return 240; }

    SpriteRenderer& AddSprite(const std::shared_ptr<Sprite>& sprite, Vector3 position, int order) {
        Object& object = world->CreateObject("sprite");
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(sprite);
        renderer.SetSortingOrder(order);
        return renderer;
    }
};

// Overlapping sprites of two textures, turned, scaled, flipped and tinted, in runs that share a
// texture and runs broken by the other texture, a mesh of another material and a nearer sprite:
// drawn in batches they must look exactly as drawn one by one, and cost fewer draw calls.
TEST_F(BatchTest, RunsOfOneTextureDrawTogetherWithoutChangingAPixel) {
    AddCamera(1.2f, {0.1f, 0.1f, 0.15f, 1});
    auto quadrants = QuadrantTexture(32, 32);
    auto smooth = Texture2D::Filled(16, 16, {255, 255, 255, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            smooth->SetPixel32(x, y,
                               {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 200,
                                static_cast<std::uint8_t>(128 + x * 8)});
    smooth->Apply();
    const auto a = Sprite::Create(quadrants, {0, 0, 32, 32}, {0.5f, 0.5f}, 80.0f);
    const auto b = Sprite::Create(smooth, {0, 0, 16, 16}, {0.3f, 0.6f}, 40.0f);
    const auto part = Sprite::Create(quadrants, {8, 4, 16, 20}, {0.5f, 0.5f}, 50.0f);

    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-0.7f, 0.7f), y(-1.1f, 1.1f), angle(0.0f, 360.0f),
        scale(0.6f, 1.6f), tint(0.3f, 1.0f);
    for (int i = 0; i < 48; ++i) {
        // Runs of six of one sprite, then six of the next; the order climbs every twelve.
        const auto& sprite = (i / 6) % 3 == 0 ? a : (i / 6) % 3 == 1 ? b : part;
        SpriteRenderer& renderer = AddSprite(sprite, {x(random), y(random), 0}, i / 12);
        Transform& transform = renderer.GetObject()->GetTransform();
        transform.SetLocalEulerAngles({0, 0, angle(random)});
        transform.SetLocalScale({scale(random), scale(random), 1});
        renderer.SetFlipX(i % 5 == 0);
        renderer.SetFlipY(i % 7 == 0);
        renderer.SetColor({tint(random), tint(random), tint(random), tint(random)});
    }
    // A nearer sprite of the first run sorts after the farther ones of its order.
    AddSprite(a, {0.2f, 0.2f, -1.0f}, 0).SetColor({1, 1, 1, 0.8f});
    // A vertex-coloured mesh (another material) between the orders.
    auto mesh = Mesh::Create();
    const Vector3 vertices[] = {{-0.6f, -0.2f, 0}, {-0.6f, 0.2f, 0}, {0.6f, 0.2f, 0}, {0.6f, -0.2f, 0}};
    const Color colours[] = {{1, 0, 0, 0.6f}, {0, 1, 0, 0.6f}, {0, 0, 1, 0.6f}, {1, 1, 0, 0.6f}};
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(vertices);
    mesh->SetColors(colours);
    mesh->SetTriangles(indices);
    Object& strip = world->CreateObject("strip");
    strip.AddComponent<MeshFilter>().SetMesh(mesh);
    strip.AddComponent<MeshRenderer>().SetSortingOrder(1);

    Frame();
    EXPECT_TRUE(MatchesGolden(device->ReadScreen(), "batching", 0));
    // Seven calls: a | b | the nearer a, then order 1's part and a (one texture: a change of order
    // alone does not split a batch) | the strip | b | part, then order 3's a | b.
    const FrameStats stats = CurrentFrameStats();
    EXPECT_EQ(stats.drawItems, 50);
    EXPECT_EQ(stats.drawCalls, 7);
}

// A vertex stage of its own may read object-space positions, so its draws are never merged: each
// sprite here is red left of its own pivot and green right of it.
TEST_F(BatchTest, ShadersWithTheirOwnVertexStageDrawOneItemACall) {
    AddCamera(1.2f);
    auto shader = Shader::Create("Test/ObjectSpace", R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
out float v_localX;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_localX = a_position.x;
}
)",
                                 R"(#version 300 es
precision mediump float;
in float v_localX;
out vec4 fragColor;
void main() { fragColor = v_localX < 0.0 ? vec4(1, 0, 0, 1) : vec4(0, 1, 0, 1); }
)");
    ASSERT_FALSE(shader->IsBatchable());
    auto material = Material::Create(shader);
    const auto sprite = Sprite::Create(Texture2D::White(), {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f / 0.6f);
    for (const float x : {-0.5f, 0.5f}) AddSprite(sprite, {x, 0, 0}, 0).SetSharedMaterial(material);
    Frame();
    EXPECT_EQ(CurrentFrameStats().drawCalls, 2);
    const Image screen = device->ReadScreen();
    // 100 px a unit, x from -0.8: x = -0.65, -0.35, 0.35, 0.65.
    const int row = 120;
    EXPECT_EQ(screen.PixelAt(15, row)[0], 255);
    EXPECT_EQ(screen.PixelAt(45, row)[1], 255);
    EXPECT_EQ(screen.PixelAt(115, row)[0], 255);
    EXPECT_EQ(screen.PixelAt(145, row)[1], 255);
}

}  // namespace
}  // namespace engine::gfxtest
