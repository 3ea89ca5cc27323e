/*
 * Composes one scene from sprites, a mesh and a render texture, and compares the screen with a
 * golden image. Three procedural textures are stacked as picture layers by sorting order, and a
 * palette mesh runs along the bottom. A second camera draws the picture layers alone into a
 * texture, which a tilted sprite then shows in the same frame. When an environment variable names
 * a path, the screen is also saved there.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>

#include "tests/engine/gfx/GfxTestSupport.h"

namespace engine::gfxtest {
namespace {

// The picture screen in small: final image, white mask with filled regions cut out, line art,
// a vertex-coloured palette strip, and a thumbnail camera's render texture shown as a sprite.
class DocsScene : public HeadlessTest {
protected:
    // With the main camera's 4.8 units of height, 480 px make 100 px a unit, so a texel of the
    // picture layers covers one screen pixel.
    int ScreenWidth() const override { return 270; }
    int ScreenHeight() const override { return 480; }
};

// Calls pixel with u and v from -0.5 up to just under 0.5, (0, 0) being the middle. It takes a
// plain function pointer, so the lambdas passed in cannot capture anything.
std::shared_ptr<Texture2D> Layer(int size, Color32 (*pixel)(float, float)) {
    auto texture = Texture2D::Create(size, size, TextureFormat::RGBA32, Mipmaps::Yes);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texture->SetPixel32(
                x, y, pixel(static_cast<float>(x) / size - 0.5f, static_cast<float>(y) / size - 0.5f));
    texture->Apply();
    return texture;
}

// Number of the ring around the centre, rounded down: (0.25, 0) gives 2, and the corners reach 7.
int Ring(float u, float v) { return static_cast<int>(std::sqrt(u * u + v * v) * 10.0f); }

TEST_F(DocsScene, PictureLayersPaletteAndThumbnail) {
    Camera& main = AddCamera(2.4f, {0.93f, 0.93f, 0.9f, 1});
    auto final = Layer(256, [](float u, float v) {
        const int ring = Ring(u, v);
        const float a = std::atan2(v, u);
        return Color32::FromColor(
            {0.5f + 0.5f * std::cos(a + ring), 0.5f + 0.5f * std::sin(a * 2 + ring), 0.4f + 0.1f * ring, 1});
    });
    auto white = Layer(256, [](float u, float v) {
        const int ring = Ring(u, v);
        // Alpha 0 lets the final image show through. Even rings are open, and odd ones only where
        // u and v are both positive: (0.1, 0.1) is in ring 1 and open, (-0.1, 0.1) stays white.
        const bool filled = ring % 2 == 0 || (u > 0 && v > 0);  // some regions already painted
        return filled ? Color32{255, 255, 255, 0} : Color32{255, 255, 255, 255};
    });
    auto lineArt = Layer(256, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v) * 10.0f;
        // Lines run where r is close to a whole number, along the ring borders, about 1.5 texels
        // to either side. The axes are 3 texels wide, since 1 / 256 is just under 0.004.
        const bool line = std::abs(r - std::round(r)) < 0.06f || std::abs(u) < 0.004f || std::abs(v) < 0.004f;
        return line ? Color32{30, 30, 30, 255} : Color32{0, 0, 0, 0};
    });
    int order = 0;
    for (const auto& texture : {final, white, lineArt}) {
        Object& object = world->CreateObject("layer");
        object.GetTransform().SetPosition({0, 0.5f, 0});
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(Sprite::Create(texture, {0, 0, 256, 256}, {0.5f, 0.5f}, 100.0f));
        renderer.SetSortingOrder(order++);
        // The thumbnail camera's culling mask selects this layer.
        object.SetLayer(8);
    }
    // Palette strip: a row of vertex-coloured quads along the bottom.
    auto palette = Mesh::Create();
    std::vector<Vector3> vertices;
    std::vector<Color> colours;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < 6; ++i) {
        const float x0 = -1.3f + i * 0.44f, x1 = x0 + 0.38f;
        const Color c{0.5f + 0.5f * std::cos(i * 1.0f), 0.5f + 0.5f * std::sin(i * 1.3f),
                      0.5f + 0.4f * std::cos(i * 2.1f), 1};
        // Taken before the vertices are added, so it is the index of this quad's first corner: the
        // second quad starts at 4 and uses 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{x0, -2.2f, 0}, {x0, -1.84f, 0}, {x1, -1.84f, 0}, {x1, -2.2f, 0}});
        colours.insert(colours.end(), {c, c, c * 0.8f, c * 0.8f});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    palette->SetVertices(vertices);
    palette->SetColors(colours);
    palette->SetTriangles(indices);
    Object& strip = world->CreateObject("palette");
    strip.AddComponent<MeshFilter>().SetMesh(palette);
    strip.AddComponent<MeshRenderer>();
    // Thumbnail: a second camera sees only the picture layers, into a render texture shown top-right.
    auto thumbnail = RenderTexture::Create(128, 128, 0, RenderTextureFormat::ARGB32, 4);
    Camera& thumbCamera = AddCamera(1.3f, {1, 1, 1, 1}, "thumbnail");
    // Moved up to the picture's centre: the view is 2.6 units high and the picture 2.56, so it
    // nearly fills the thumbnail.
    thumbCamera.GetObject()->GetTransform().SetPosition({0, 0.5f, -10});
    thumbCamera.SetCullingMask(1u << 8);
    thumbCamera.SetTargetTexture(thumbnail);
    // Cameras draw in order of depth; this one goes first so that the badge shows this frame's
    // thumbnail.
    thumbCamera.SetDepth(-1);
    // Left off layer 8, so the thumbnail camera does not draw the badge into the very texture it
    // displays.
    Object& badge = world->CreateObject("badge");
    badge.GetTransform().SetPosition({0.95f, 1.95f, 0});
    badge.GetTransform().SetLocalEulerAngles({0, 0, -8});
    auto& badgeRenderer = badge.AddComponent<SpriteRenderer>();
    badgeRenderer.SetSprite(Sprite::Create(thumbnail, {0, 0, 128, 128}, {0.5f, 0.5f}, 200.0f));
    badgeRenderer.SetSortingOrder(10);
    main.SetCullingMask(~0u);
    Frame();
    EXPECT_TRUE(MatchesGolden(device->ReadScreen(), "docs-scene"));
    if (const char* path = std::getenv("GAME_DOCS_SCREENSHOT")) {
        EXPECT_TRUE(SaveScreenshot(path));
    }
}

}  // namespace
}  // namespace engine::gfxtest
