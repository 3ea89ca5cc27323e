/*
 * Checks camera coordinate conversions, material properties and their JSON form, the shader file
 * format, and mipmapped minification. The first three groups are plain tests that need no graphics
 * device. The mipmap tests use the headless fixture: they render a large ring pattern into a small
 * screen and compare the result with a box average computed on the CPU.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace engine::gfxtest {
namespace {

// A 200 x 400 target without a device: conversions are pure arithmetic.
CameraView TestView() {
    // Half the view height is 5 units, so 400 px show 10 units: 40 px a unit, and 200 px across
    // show 5 units. The view therefore spans x from -1.5 to 3.5 and y from -3 to 7 around (1, 2).
    CameraView view;
    view.targetTexture = RenderTexture::Create(200, 400);
    view.position = {1, 2, -10};
    view.orthographicSize = 5;
    return view;
}

// Screen z is the distance from the camera at z -10, so 10 gives world z 0 and 5 gives world z -5.
TEST(CameraConversions, ScreenPixelsMapToWorldWithOriginBottomLeft) {
    const CameraView view = TestView();
    EXPECT_FLOAT_EQ(view.Aspect(), 0.5f);
    const struct {
        Vector3 screen;
        Vector3 world;
    } cases[] = {
        {{100, 200, 10}, {1, 2, 0}},     // centre
        {{0, 0, 10}, {-1.5f, -3, 0}},    // bottom-left corner
        {{200, 400, 5}, {3.5f, 7, -5}},  // top-right, z is distance in front of the camera
    };
    for (const auto& c : cases) {
        const Vector3 world = view.ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        EXPECT_NEAR(world.z, c.world.z, 1e-4f);
        // Going back must restore the pixel and the distance too, so the two conversions have to
        // stay exact inverses of each other.
        const Vector3 back = view.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-3f);
    }
    // The right edge of the view is x 3.5 and the bottom edge is y -3, which makes (1, 0) in
    // viewport terms.
    const Vector3 viewport = view.WorldToViewportPoint({3.5f, -3, 0});
    EXPECT_NEAR(viewport.x, 1.0f, 1e-5f);
    EXPECT_NEAR(viewport.y, 0.0f, 1e-5f);
}

TEST(CameraConversions, ViewportRectAndRotationAreHonoured) {
    CameraView view = TestView();
    view.viewport = {0.5f, 0.5f, 0.5f, 0.5f};  // top-right quarter: 100 x 200 px at (100, 200)
    EXPECT_EQ(view.PixelRect(), (RectInt{100, 200, 100, 200}));
    // The camera's own position lands in the middle of the viewport rectangle, not of the target:
    // 100 + 100 / 2 = 150 and 200 + 200 / 2 = 300.
    const Vector3 centre = view.WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(centre.x, 150, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    // The full viewport is restored first, so that the rotation is measured around the target's
    // centre at (100, 200).
    view.viewport = {0, 0, 1, 1};
    view.rotation = Quaternion::Euler({0, 0, 90});  // camera rolled left: world +x shows as screen down
    const Vector3 right = view.WorldToScreenPoint({2, 2, 0});
    EXPECT_NEAR(right.x, 100, 1e-3f);
    EXPECT_NEAR(right.y, 200 - 40, 1e-3f);  // one unit = 400 px / 10 units
}

TEST(Materials, PropertiesByIdAndDefaults) {
    const int id = Shader::PropertyToID("_FillValue");
    // Asking twice for one name gives the same id, which lets callers keep ids instead of names.
    EXPECT_EQ(Shader::PropertyToID("_FillValue"), id);
    EXPECT_EQ(Shader::PropertyName(id), "_FillValue");
    auto material = Material::Create(Shader::Find("Sprites/Default"));
    // Having an id for a name does not give a material that property; it appears once a value is
    // set.
    EXPECT_FALSE(material->HasProperty(id));
    EXPECT_EQ(material->GetColor("_Color"), Color::White());
    EXPECT_EQ(material->GetTextureScale(Shader::PropertyToID("_BgTex")), (Vector2{1, 1}));
    material->SetFloat(id, 0.25f);
    // The copy starts from the material's values and then goes its own way: writing 0.75 to it
    // must leave 0.25 in the source.
    auto copy = Material::Instantiate(*material);
    copy->SetFloat(id, 0.75f);
    EXPECT_FLOAT_EQ(material->GetFloat(id), 0.25f);
    EXPECT_FLOAT_EQ(copy->GetFloat(id), 0.75f);
}

TEST(Materials, LoadFromJsonWithTexturesThroughTheLoader) {
    std::vector<std::string> asked;
    // Records the paths it is asked for and fails for one of them, so the test sees both which
    // textures are requested and how a loader's error is passed on.
    auto loader = [&asked](std::string_view path) -> Result<std::shared_ptr<Texture2D>> {
        asked.emplace_back(path);
        if (path == "missing.png") return Error("no such file");
        return Texture2D::Filled(2, 2, Color32::White());
    };
    auto material = Material::FromJson(R"({
        "shader": "Unlit/Texture", "name": "Tiles",
        "properties": {
            "_Color": [1, 0.5, 0],
            "_FillValue": 0.5,
            "_TouchUv": [0.25, 0.75, 0, 0],
            "_BgTex": {"texture": "Textures/bg.png", "scale": [50, 50], "offset": [0.5, 0]}
        }})",
                                       loader);
    ASSERT_TRUE(material) << material.GetError().Message();
    const auto& m = *material.Value();
    EXPECT_EQ(m.GetShader(), Shader::Find("Unlit/Texture"));
    EXPECT_EQ(m.Name(), "Tiles");
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_FillValue"), 0.5f);
    EXPECT_EQ(m.GetVector("_TouchUv"), (Vector4{0.25f, 0.75f, 0, 0}));
    EXPECT_TRUE(m.GetTexture("_BgTex"));
    EXPECT_EQ(m.GetTextureScale(Shader::PropertyToID("_BgTex")), (Vector2{50, 50}));
    EXPECT_EQ(m.GetTextureOffset(Shader::PropertyToID("_BgTex")), (Vector2{0.5f, 0}));
    // Checked before the failure cases below, because they use the same loader and add
    // "missing.png" to the list.
    EXPECT_THAT(asked, ::testing::ElementsAre("Textures/bg.png"));

    // The messages are matched by a part of their text, so the wording around it may change. The
    // last case expects the loader's own error to come through.
    const struct {
        const char* json;
        const char* error;
    } failures[] = {
        {"not json", "not a JSON object"},
        {R"({"properties": {}})", "no \"shader\""},
        {R"({"shader": "Nope/Nothing"})", "unknown shader"},
        {R"({"shader": "Unlit/Texture", "properties": {"_Color": [1]}})", "2 to 4 numbers"},
        {R"({"shader": "Unlit/Texture", "properties": {"_Color": "red"}})", "unsupported"},
        {R"({"shader": "Unlit/Texture", "properties": {"_MainTex": {"texture": "missing.png"}}})",
         "no such file"},
    };
    for (const auto& f : failures) {
        auto failed = Material::FromJson(f.json, loader);
        // GetError is meaningful only for a failed result, so a surprising success stops the test
        // here.
        ASSERT_FALSE(failed) << f.json;
        EXPECT_THAT(failed.GetError().Message(), ::testing::HasSubstr(f.error)) << f.json;
    }
}

// Parsing looks at the sections and directives; no device exists here, so the empty main bodies
// are not compiled.
TEST(Shaders, FileFormatNeedsBothStagesAndAKnownBlend) {
    auto parsed =
        Shader::Parse("Test/Ok", "@blend off\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed.Value()->Blend(), BlendMode::Off);
    // The vertex stage is present, which leaves the absent fragment stage as the reason to fail.
    // The next source has both stages, so there it is the blend word.
    EXPECT_FALSE(Shader::Parse("Test/NoFragment", "@common-vertex\n"));
    EXPECT_FALSE(
        Shader::Parse("Test/BadBlend", "@blend sometimes\n@common-vertex\n@fragment\nvoid main() {}\n"));
}

// A 2048 x 2048 picture seen 16x smaller must average its detail, not alias it.
class MipmapTest : public HeadlessTest {
protected:
    // Rings that get finer away from the centre. The phase 0.0009 * r * r advances by about 0.0018
    // * r a pixel: 2.6 radians at a corner (r = 1448), still under half a period, so the full-size
    // picture is sound. At one sample every 16 pixels the same limit is passed from about r = 109,
    // so most of the picture aliases unless it is averaged.
    static std::shared_ptr<Texture2D> ZonePlate(Mipmaps mipmaps) {
        constexpr int kSize = 2048;
        auto texture = Texture2D::Create(kSize, kSize, TextureFormat::RGBA32, mipmaps);
        auto raw = texture->GetRawTextureData();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = static_cast<float>(x - kSize / 2), dy = static_cast<float>(y - kSize / 2);
                const float v = 0.5f + 0.5f * std::cos((dx * dx + dy * dy) * 0.0009f);
                // Four bytes a pixel, row by row: x 1, y 1 starts at byte (2048 + 1) * 4 = 8196.
                std::uint8_t* p = &raw[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
                p[3] = 255;
            }
        texture->Apply();
        return texture;
    }
    // Box average of 16 x 16 blocks: what the eye sees from afar.
    static Image Downscaled(const Texture2D& texture) {
        // 128 * 16 = 2048, so the blocks cover the texture exactly. Red alone is summed because
        // the pattern is grey.
        Image out = Image::Create(128, 128, PixelFormat::RGBA32);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                int sum = 0;
                for (int j = 0; j < 16; ++j)
                    for (int i = 0; i < 16; ++i) sum += texture.GetImage().PixelAt(x * 16 + i, y * 16 + j)[0];
                std::uint8_t* p = out.PixelAt(x, y);
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(sum / 256);
                p[3] = 255;
            }
        return out;
    }
    // Mean difference in grey levels between the screen and the box average. The arrays are walked
    // index by index, so the fixture's screen must stay 128 x 128 like the reference.
    double MeanDifferenceOfRender(Mipmaps mipmaps) {
        auto texture = ZonePlate(mipmaps);
        m_renderer->SetSprite(Sprite::Create(texture, {0, 0, 2048, 2048}, {0.5f, 0.5f}));
        Frame();
        const Image screen = device->ReadScreen();
        const Image reference = Downscaled(*texture);
        double total = 0;
        for (size_t i = 0; i < screen.pixels.size(); i += 4)
            total += std::abs(screen.pixels[i] - reference.pixels[i]);
        return total / (128.0 * 128.0);
    }
    void SetUp() override {
        // The base creates the world, which the camera and the renderer below are added to.
        HeadlessTest::SetUp();
        AddCamera(10.24f);  // 20.48 units (2048 px at 100 per unit) onto 128 px
        m_renderer = &world->CreateObject("picture").AddComponent<SpriteRenderer>();
    }
    SpriteRenderer* m_renderer = nullptr;
};

// Both renders go through one renderer, the second sprite replacing the first. If smooth came to
// 5, aliased would have to exceed 15.
TEST_F(MipmapTest, ZoomedOutPictureIsSmoothWithMipmapsAndAliasedWithout) {
    const double smooth = MeanDifferenceOfRender(Mipmaps::Yes);
    const double aliased = MeanDifferenceOfRender(Mipmaps::No);
    EXPECT_LT(smooth, 6.0);
    EXPECT_GT(aliased, 3 * smooth);  // the comparison can tell the two apart
}

}  // namespace
}  // namespace engine::gfxtest
