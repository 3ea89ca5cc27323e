// The rendering and input test components: the radial fill's texture coordinates for a centre in
// each quarter and its end state, the drag's accumulated camera movement, and the colour count of
// a small sprite, and the sprite loaded from a built-in picture package.

#include "tests/diagnostics/SceneFixture.h"

#include "diagnostics/render/DragTest.h"
#include "diagnostics/render/RadialFillTest.h"
#include "diagnostics/render/SVGTest.h"
#include "diagnostics/render/UniqueColors.h"

#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/ui/UiDraw.h"

#include <cmath>

namespace diagnostics_test {
namespace {

using engine::Vector2;

// The second texture coordinates at a pixel of the quad: they are affine across it, from the
// bottom-left vertex (0) to the top-right one (1).
Vector2 UvAt(const std::array<Vector2, 4>& uvs, float x, float y, float side) {
    // Each axis is interpolated on its own from the two opposite corners. With x = 384, side =
    // 1536 and corners 0.38215 and 0.85355, this gives 0.38215 + 0.4714 / 4 = 0.5.
    return {uvs[0].x + (uvs[1].x - uvs[0].x) * x / side, uvs[0].y + (uvs[1].y - uvs[0].y) * y / side};
}

// Measured in texture coordinates, not pixels, so 0.5 is the radius of the circle that just
// touches the edges of the texture.
float DistanceFromMiddle(Vector2 uv) { return std::hypot(uv.x - 0.5f, uv.y - 0.5f); }

TEST(RadialFillTestUvs, EachQuarterPutsItsCentreMidwayAndTheFarthestCornerHalfAway) {
    // Must equal the size given to FillUvs below, since UvAt divides by it.
    constexpr float kSide = 1536.0f;
    const struct Case {
        IntPoint centre;
        Vector2 farthest;  // the corner opposite the centre's quarter
    } cases[] = {
        {{384, 384}, {kSide, kSide}}, {{1152, 384}, {0, kSide}}, {{1152, 1152}, {0, 0}},
        {{384, 1152}, {kSide, 0}},    {{300, 1200}, {kSide, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y);
        const auto uvs = RadialFillTest::FillUvs(c.centre, {1536, 1536});
        // Vertex order bottom-left, top-right, bottom-right, top-left: the quad is axis-aligned.
        EXPECT_FLOAT_EQ(uvs[2].x, uvs[1].x);
        EXPECT_FLOAT_EQ(uvs[2].y, uvs[0].y);
        EXPECT_FLOAT_EQ(uvs[3].x, uvs[0].x);
        EXPECT_FLOAT_EQ(uvs[3].y, uvs[1].y);
        const Vector2 middle =
            UvAt(uvs, static_cast<float>(c.centre.x), static_cast<float>(c.centre.y), kSide);
        EXPECT_NEAR(middle.x, 0.5f, 1e-5f);
        EXPECT_NEAR(middle.y, 0.5f, 1e-5f);
        // For the centre (384, 384) the far corner lies at 0.85355 on both axes, 0.35355 from the
        // middle, and the hypotenuse of the two is 0.5.
        EXPECT_NEAR(DistanceFromMiddle(UvAt(uvs, c.farthest.x, c.farthest.y, kSide)), 0.5f, 1e-5f);
        for (const Vector2 corner :
             {Vector2{0, 0}, Vector2{kSide, 0}, Vector2{0, kSide}, Vector2{kSide, kSide}}) {
            // Exact comparison works because both corners are built from the same constants, with
            // no arithmetic between. The corner left out is the one that lies at 0.5 itself.
            if (corner.x == c.farthest.x && corner.y == c.farthest.y) continue;
            EXPECT_LT(DistanceFromMiddle(UvAt(uvs, corner.x, corner.y, kSide)), 0.5f);
        }
    }
    // The bottom-left quarter's figures themselves.
    const auto uvs = RadialFillTest::FillUvs({384, 384}, {1536, 1536});
    // The far corner is 1152 pixels away on each axis, about 1629.17 along the diagonal, which
    // must measure 0.5. The 384 pixels to the near edge are then 0.11785, and 0.5 - 0.11785 =
    // 0.38215; the 1152 to the other edge are 0.35355, which gives 0.85355.
    EXPECT_NEAR(uvs[0].x, 0.38215f, 1e-5f);
    EXPECT_NEAR(uvs[1].x, 0.85355f, 1e-5f);
}

class RenderComponentsTest : public SceneTest {};

TEST_F(RenderComponentsTest, TheFillRunsFromOneToZeroThenClearsTheTextureAndResets) {
    // The tick after this comes before any check, as the texture and material are looked at only
    // once the component has had a frame.
    auto& fill = world->CreateObject("Quad").AddComponent<RadialFillTest>();
    world->Tick();
    ASSERT_TRUE(fill.textureFront);
    ASSERT_EQ(fill.textureFront->Width(), 1536);
    EXPECT_FLOAT_EQ(fill.material->GetFloat(RadialFillTest::FILL_VALUE_ID()), 1.0f);

    fill.doTest(1152, 1152, {});
    EXPECT_TRUE(fill.fillAnimate);
    // The centre's coordinates must be on the mesh as soon as doTest returns. This corner tells
    // centres apart: it is about 0.14645 for (1152, 1152) and 0.38215 for (384, 384).
    EXPECT_EQ(fill.mesh->UVs(1)[0].x, RadialFillTest::FillUvs({1152, 1152}, {1536, 1536})[0].x);
    TickSeconds(0.8);
    const float midway = fill.material->GetFloat(RadialFillTest::FILL_VALUE_ID());
    // Loose bounds, since only a value well under way matters at 0.8 seconds. The 0.9 more make
    // 1.7 in all, by when the run must be over.
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 0.7f);
    TickSeconds(0.9);

    EXPECT_FALSE(fill.fillAnimate);
    EXPECT_FALSE(fill.Enabled());
    // The value is back at its starting 1, not left at the 0 the run ends on.
    EXPECT_FLOAT_EQ(fill.material->GetFloat(RadialFillTest::FILL_VALUE_ID()), 1.0f);
    const std::vector<engine::Color32> pixels = fill.textureFront->GetPixels32();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](engine::Color32 p) { return p.a == 0; }));
    // The tile's colours stay under the cleared alpha, so making it opaque shows the tile again.
    fill.ToOpque();
    EXPECT_EQ(fill.textureFront->GetPixel32(0, 0).a, 255);
    EXPECT_NE(fill.textureFront->GetPixel32(0, 0).r, 0);
}

TEST_F(RenderComponentsTest, TheDragAccumulatesSoTheCameraSpeedsUp) {
    engine::Input input;
    input.Attach(*world);
    engine::Object& object = world->CreateObject("Camera");
    auto& drag = object.AddComponent<DragTest>();
    drag.touchModifier = 2.0f;
    ASSERT_TRUE(drag.camera);
    // The touch goes down in a frame of its own, so the first move has a position to be measured
    // from.
    input.QueueTouchDown(0, {100, 100});
    world->Tick();
    EXPECT_TRUE(drag.isSwipe);
    // The expected figures rest on this one frame time, so the later ticks must take equally long.
    const float frame = world->Time().deltaTime;
    std::vector<float> positions;
    for (int step = 1; step <= 3; ++step) {
        // The finger goes to 110, 120 and 130, the same 10 to the right each time, so any growth
        // in the camera's steps comes from the accumulated translation.
        input.QueueTouchMove(0, {100.0f + 10.0f * step, 100});
        world->Tick();
        positions.push_back(object.GetTransform().Position().x);
    }
    // Each move takes 10 / 2 x frame off the translation, which the camera then adds: 1, 1 + 2, 1 + 2 + 3.
    const float unit = 10.0f / 2.0f * frame;
    EXPECT_NEAR(positions[0], -1 * unit, 1e-5f);
    EXPECT_NEAR(positions[1], -3 * unit, 1e-5f);
    EXPECT_NEAR(positions[2], -6 * unit, 1e-5f);
    EXPECT_NEAR(drag.translate.x, -3 * unit, 1e-5f);
    // A still finger moves nothing more.
    world->Tick();
    // The translation still holds -3 units; were it added again without a move, the camera would
    // stand at -9.
    EXPECT_NEAR(object.GetTransform().Position().x, -6 * unit, 1e-5f);
}

TEST_F(RenderComponentsTest, TheColourCountListsEachDistinctColourOnceInFirstSeenOrder) {
    // Rows bottom-up: red, red / blue, red; then a clear pixel and green on top.
    auto texture = engine::Texture2D::Create(2, 3);
    const engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, clear{0, 0, 0, 0};
    const std::vector<engine::Color32> pixels{red, red, blue, red, clear, green};
    texture->SetPixels32(pixels);
    engine::Object& swatch = world->CreateObject("Swatch");
    // Kept inactive while it is put together, so the counting component starts with the sprite
    // already in place.
    swatch.SetActive(false);
    swatch.AddComponent<engine::UiImage>().SetSprite(engine::MakeUiSprite(texture));
    swatch.AddComponent<UniqueColors>();
    swatch.SetActive(true);
    world->Tick();
    // Six pixels hold four colours, and the fully clear one counts as a colour. Channels are
    // printed from 0 to 1, so 255 reads 1.000. The whole log is compared, so any further line
    // would fail the test.
    EXPECT_EQ(
        DiagnosticsConsole::RecentLines(),
        (std::vector<std::string>{"Unique colors count:4", "RGBA(1.000, 0.000, 0.000, 1.000)",
                                  "RGBA(0.000, 0.000, 1.000, 1.000)", "RGBA(0.000, 0.000, 0.000, 0.000)",
                                  "RGBA(0.000, 1.000, 0.000, 1.000)"}));
}

TEST_F(RenderComponentsTest, LoadSpriteShowsTheLineArtOfTheBuiltInPackage) {
    BuildScene();
    Press("Canvas/Tabs/Render");
    EXPECT_FALSE(Shown("Canvas/Panels/Render/Sprite"));
    Press("Canvas/Panels/Render/SpriteBt");
    // The sprite may take several ticks to arrive, so the test waits for the logged line before it
    // looks at the image.
    ASSERT_TRUE(TickUntil([] { return Logged("success!"); })) << DiagnosticsConsole::ScreenText();
    const auto* image = Node("Canvas/Panels/Render/Sprite").GetComponent<engine::UiImage>();
    ASSERT_NE(image, nullptr);
    // An image without a sprite gives a null texture here, so the assertion below reports it
    // before anything is read.
    const std::shared_ptr<engine::Texture2D> texture =
        image->GetSprite() ? engine::TextureOf(image->GetSprite()->texture) : nullptr;
    ASSERT_NE(texture, nullptr);
    // The butterfly's line art: 512 pixels square, black outlines over transparency.
    EXPECT_EQ(texture->Width(), 512);
    EXPECT_EQ(texture->Height(), 512);
    const std::vector<engine::Color32> pixels = texture->GetPixels32();
    // Counts only opaque, nearly black pixels, so half-transparent edges of the lines are left
    // out.
    const auto outline = std::count_if(pixels.begin(), pixels.end(), [](engine::Color32 p) {
        return p.a == 255 && p.r < 40 && p.g < 40 && p.b < 40;
    });
    const auto clear =
        std::count_if(pixels.begin(), pixels.end(), [](engine::Color32 p) { return p.a == 0; });
    EXPECT_GT(outline, 1000);
    // Of 512 x 512 = 262144 pixels, more than 100000 must be clear, which a picture with a filled
    // background would not reach.
    EXPECT_GT(clear, 100000);
}

TEST_F(RenderComponentsTest, AMissingPackageOrSpriteIsLoggedAndShowsNothing) {
    // The first case fails at the package, the second finds its package but not the sprite in it,
    // so each has its own message.
    const struct Case {
        const char* package;
        const char* sprite;
        const char* logged;
    } cases[] = {{"nosuch", "nosuch_la", "SVGTest: no package nosuch"},
                 {"000butterfly1", "000butterfly1_nosuch", "SVGTest: no sprite 000butterfly1_nosuch"}};
    for (const Case& c : cases) {
        engine::Object& node = world->CreateObject(c.sprite);
        // The component must not start before package and sprite are set below; activating the
        // node afterwards lets it read the names of this case.
        node.SetActive(false);
        auto& image = node.AddComponent<engine::UiImage>();
        auto& test = node.AddComponent<SVGTest>();
        test.package = c.package;
        test.sprite = c.sprite;
        node.SetActive(true);
        EXPECT_TRUE(TickUntil([&] { return Logged(c.logged); })) << DiagnosticsConsole::ScreenText();
        // Checked after the failure has been logged, so the attempt is known to be over and the
        // empty image is its result, not a load still running.
        EXPECT_FALSE(Logged("success!"));
        EXPECT_EQ(image.GetSprite(), nullptr);
    }
}

}  // namespace
}  // namespace diagnostics_test
