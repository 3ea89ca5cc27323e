/*
 * Checks the geometry, colours and sizes that UI widgets produce, and that the stored UI templates
 * validate. A widget test builds its object under the fixture's canvas, changes properties, ticks
 * the world with Frames and then reads the widget's own mesh or the draw list collected from the
 * whole world. Mesh reads come after a tick, while text measurements, effective font sizes and the
 * safe-area corners are read straight after the change. Mesh positions are relative to the widget
 * and draw-list positions are in world space. The template test at the end uses no world, only the
 * type registry and the resource folder.
 */
#include "UiTestSupport.h"

#include "engine/core/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"

#include <cmath>

namespace engine::test {
namespace {

class WidgetTest : public UiFixture {
protected:
    // The sprite covers its whole texture, so a uv is simply pixels divided by size. Only
    // dimensions are set, no pixel data, which is enough for tests that look at geometry.
    static SpriteRef MakeSprite(float w, float h, Vector4 border = {}) {
        auto sprite = std::make_shared<UiSprite>();
        sprite->texture.width = static_cast<int>(w);
        sprite->texture.height = static_cast<int>(h);
        sprite->rect = {0, 0, w, h};
        sprite->border = border;
        return sprite;
    }
    // Sums half the absolute cross product of each index triple, so winding does not matter.
    // Overlapping triangles count twice, which means a match with the expected area also speaks
    // against overlaps. An empty mesh gives 0.
    static float Area(const VertexHelper& mesh) {
        float area = 0;
        const auto& v = mesh.Vertices();
        const auto& i = mesh.Indices();
        for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
            const Vector3 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
};

TEST_F(WidgetTest, ImageWithoutSpriteIsAPlainRectangleAndRawImageWithoutTextureIsWhite) {
    Object& object = Make("Image", nullptr, {0, 0}, {100, 50});
    auto& image = object.AddComponent<UiImage>();
    image.SetColor({1, 0, 0, 1});
    Frames(1);
    const VertexHelper& mesh = image.Mesh();
    // Fatal on purpose: the lines below index four vertices, so a shorter mesh has to stop the
    // test here.
    ASSERT_EQ(mesh.CurrentVertCount(), 4);
    // BL, TL, TR, BR.
    EXPECT_EQ(mesh.Vertices()[0].position, (Vector3{-50, -25, 0}));
    EXPECT_EQ(mesh.Vertices()[1].position, (Vector3{-50, 25, 0}));
    EXPECT_EQ(mesh.Vertices()[2].position, (Vector3{50, 25, 0}));
    EXPECT_EQ(mesh.Vertices()[3].position, (Vector3{50, -25, 0}));
    EXPECT_EQ(mesh.Vertices()[0].color, (Color32{255, 0, 0, 255}));

    Object& rawObject = Make("Raw", nullptr, {0, 0}, {10, 10});
    auto& raw = rawObject.AddComponent<RawImage>();
    Frames(1);
    ASSERT_EQ(raw.Mesh().CurrentVertCount(), 4);
    EXPECT_EQ(raw.Mesh().Vertices()[2].color, Color32::White());
    EXPECT_EQ(raw.MainTexture(), nullptr);
    // Both reach the draw list.
    EXPECT_EQ(CollectUiDraw(world).size(), 2u);
}

TEST_F(WidgetTest, SlicedKeepsBordersAndFilledCoversTheFillAmount) {
    Object& object = Make("Sliced", nullptr, {0, 0}, {300, 120});
    auto& image = object.AddComponent<UiImage>();
    image.SetSprite(MakeSprite(64, 64, {16, 16, 16, 16}));
    image.SetType(UiImage::Type::Sliced);
    Frames(1);
    // Two cuts each way make nine quads, and the quads share no vertices.
    ASSERT_EQ(image.Mesh().CurrentVertCount(), 9 * 4);
    // The bottom-left corner piece keeps its 16-pixel size and the sprite's corner uvs.
    const UIVertex* corner = &image.Mesh().Vertices()[0];
    // The rectangle's bottom-left is (-150, -60), and vertex 2 of a quad is its top-right, hence
    // 16 units in on both axes. The uv is 16 / 64 = 0.25.
    EXPECT_EQ(corner[2].position, (Vector3{-150 + 16, -60 + 16, 0}));
    EXPECT_EQ(corner[2].uv0, (Vector2{0.25f, 0.25f}));
    EXPECT_NEAR(Area(image.Mesh()), 300.0f * 120.0f, 0.5f);
    image.SetFillCenter(false);
    Frames(1);
    // Dropping the centre leaves the eight border quads.
    EXPECT_EQ(image.Mesh().CurrentVertCount(), 8 * 4);

    image.SetType(UiImage::Type::Filled);
    const struct {
        UiImage::FillMethod method;
        float amount;
    } fills[] = {{UiImage::FillMethod::Horizontal, 0.5f}, {UiImage::FillMethod::Vertical, 0.25f},
                 {UiImage::FillMethod::Radial360, 0.25f}, {UiImage::FillMethod::Radial360, 0.5f},
                 {UiImage::FillMethod::Radial180, 0.5f},  {UiImage::FillMethod::Radial90, 1.0f}};
    // Whatever the method, the covered area must be the same share of the 300 × 120 rectangle:
    // 0.25 gives 9000 of 36000, for a vertical strip and for a radial sweep alike.
    for (const auto& fill : fills) {
        SCOPED_TRACE(static_cast<int>(fill.method) * 10 + fill.amount);
        image.SetFillMethod(fill.method);
        image.SetFillAmount(fill.amount);
        Frames(1);
        EXPECT_NEAR(Area(image.Mesh()), 300.0f * 120.0f * fill.amount, 1.0f);
    }
    image.SetFillAmount(0);
    Frames(1);
    // A zero fill must yield no vertices at all, not quads of zero area.
    EXPECT_EQ(image.Mesh().CurrentVertCount(), 0);
}

TEST_F(WidgetTest, GroupAlphaAndTintReachTheDrawListAndTheSafeAreaFollowsSettings) {
    Object& panel = Make("Panel", nullptr, {0, 0}, {100, 100});
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Object& child = Make("Child", &panel, {0, 0}, {50, 50});
    auto& image = child.AddComponent<UiImage>();
    image.SetColor({1, 1, 1, 0.5f});
    image.SetTintColor({0.5f, 0.5f, 0.5f, 1.0f});
    Frames(1);
    const auto items = CollectUiDraw(world);
    // The panel carries a group but no graphic, so only the child is drawn.
    ASSERT_EQ(items.size(), 1u);
    // Colour is 1 × 0.5 tint, or 127.5, rounded to 128. Alpha is 0.5 of the image × 1 of the tint
    // × 0.5 of the parent's group = 0.25, or 63.75, rounded to 64.
    EXPECT_EQ(items[0].vertices[0].color, (Color32{128, 128, 128, 64}));
    // World space: the overlay canvas puts its centre mid-screen.
    EXPECT_EQ(items[0].vertices[0].position, (Vector3{475, 975, 0}));
    // Unsnapped, the corner would lie at (475.3, 974.6). Pixel-perfect mode rounds it to the same
    // whole pixels as before the move.
    Rt(child).SetAnchoredPosition({0.3f, -0.4f});
    canvas->SetPixelPerfect(true);
    Frames(1);
    EXPECT_EQ(CollectUiDraw(world)[0].vertices[0].position, (Vector3{475, 975, 0}));

    Settings::Instance().Set("device.safeArea.top", 100);
    Settings::Instance().Set("device.safeArea.bottom", 50);
    Object& page = Make("Page", nullptr, {0, 0}, {10, 10});
    page.AddComponent<SafeAreaFitter>();
    // Settings are shared by the whole process, so the insets are removed before the checks. The
    // corners still show them because the fitter has already laid the page out when it was added,
    // and no tick runs in between.
    Settings::Instance().Remove("device.safeArea.top");
    Settings::Instance().Remove("device.safeArea.bottom");
    Vector3 corners[4];
    Rt(page).GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].y, 50.0f, 1e-3f);
    // The top inset is taken from the screen height: 2000 - 100 = 1900.
    EXPECT_NEAR(corners[2].y, 1900.0f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1000.0f, 1e-3f);
    EXPECT_EQ(SafeAreaFitter::SafeArea(), (Rect{0, 0, 1000, 2000}));
}

class RedToBlue final : public MeshModifier {
public:
    void ModifyMesh(VertexHelper& vertices) override {
        ++calls;
        // Recolouring comes before the additions, so the extra triangle stays green. The count
        // taken next is also the index of the first added vertex.
        for (UIVertex& v : vertices.Vertices()) v.color = {0, 0, 255, 255};
        // Adds a triangle of its own, as a gradient or outline effect would.
        const int n = vertices.CurrentVertCount();
        vertices.AddVert({0, 0, 0}, {0, 255, 0, 255}, {});
        vertices.AddVert({0, 1, 0}, {0, 255, 0, 255}, {});
        vertices.AddVert({1, 0, 0}, {0, 255, 0, 255}, {});
        vertices.AddTriangle(n, n + 1, n + 2);
    }
    int calls = 0;
};

TEST_F(WidgetTest, EnabledModifiersRewriteTheMeshOnEveryRebuild) {
    Object& object = Make("Image", nullptr, {0, 0}, {100, 50});
    auto& image = object.AddComponent<UiImage>();
    image.SetColor({1, 0, 0, 1});
    auto& modifier = object.AddComponent<RedToBlue>();
    Frames(1);
    EXPECT_EQ(image.Mesh().Vertices()[0].color, (Color32{0, 0, 255, 255}));
    EXPECT_EQ(image.Mesh().CurrentVertCount(), 7);
    // Counting from here keeps the test independent of how many builds the first tick needed.
    const int calls = modifier.calls;
    image.SetColor({0, 1, 0, 1});
    Frames(1);
    EXPECT_EQ(modifier.calls, calls + 1);
    Frames(3);  // nothing changed: no rebuild
    EXPECT_EQ(modifier.calls, calls + 1);
    // Nothing else changes before the tick, so switching the modifier off must itself cause a
    // rebuild, back to the plain four green vertices.
    modifier.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(image.Mesh().Vertices()[0].color, (Color32{0, 255, 0, 255}));
    EXPECT_EQ(image.Mesh().CurrentVertCount(), 4);
}

TEST_F(WidgetTest, TextBestFitShrinksIntoItsRect) {
    Object& object = Make("Label", nullptr, {0, 0}, {100, 40});
    auto& text = object.AddComponent<Text>();
    text.SetText("0123456789");
    text.SetFontSize(30);
    EXPECT_EQ(text.EffectiveFontSize(), 30);
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(10);
    text.SetResizeTextMaxSize(30);
    // The largest whole size whose shaped width fits 100 wide.
    const int size = text.EffectiveFontSize();
    // Being strictly below the maximum matters for the last check: size + 1 is then still an
    // allowed size, and its failure to fit proves that size is the largest.
    EXPECT_LT(size, 30);
    EXPECT_GE(size, 10);
    EXPECT_LE(Text::Measure("0123456789", static_cast<float>(size)).x, 100.0f);
    EXPECT_GT(Text::Measure("0123456789", static_cast<float>(size + 1)).x, 100.0f);
    Frames(1);
    EXPECT_EQ(text.Mesh().CurrentVertCount(), 10 * 4);
}

// Sizes and meshes are kept between layouts; each change they depend on lays the text out again.
TEST_F(WidgetTest, KeptTextLayoutsFollowTheTextItsSizeRectAndColour) {
    Object& object = Make("Label", nullptr, {0, 0}, {100, 40});
    auto& text = object.AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("12");
    // Reading the size after each setter matters, because it gives a kept value the chance to go
    // stale before the next change.
    EXPECT_EQ(text.PreferredSize(), Text::Measure("12", 20));
    text.SetText("1234");
    EXPECT_EQ(text.PreferredSize(), Text::Measure("1234", 20));
    text.SetFontSize(10);
    EXPECT_EQ(text.PreferredSize(), Text::Measure("1234", 10));
    Frames(1);
    EXPECT_EQ(text.Mesh().CurrentVertCount(), 4 * 4);
    text.SetText("123");
    Frames(1);
    EXPECT_EQ(text.Mesh().CurrentVertCount(), 3 * 4);
    text.SetColor({1, 0, 0, 1});
    Frames(1);
    EXPECT_EQ(text.Mesh().Vertices()[0].color, (Color32{255, 0, 0, 255}));

    text.SetText("0123456789");
    text.SetFontSize(30);
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(10);
    text.SetResizeTextMaxSize(30);
    const int narrow = text.EffectiveFontSize();
    // Only the width changes here, so a larger result shows that the fitted size is worked out
    // again for the new rectangle.
    GetRectTransform(object).SetSizeDelta({400, 40});
    EXPECT_GT(text.EffectiveFontSize(), narrow);
    text.SetResizeTextMaxSize(12);
    EXPECT_LE(text.EffectiveFontSize(), 12);
}

TEST_F(WidgetTest, WidgetTweensAnimateAndEndWithTheirWidget) {
    Object& object = Make("Image", nullptr, {0, 0}, {100, 50});
    auto& image = object.AddComponent<UiImage>();
    image.SetType(UiImage::Type::Filled);
    DoFade(image, 0.0f, 0.2f);
    DoFillAmount(image, 0.5f, 0.2f);
    DoSizeDelta(Rt(object), {200, 100}, 0.2f);
    // Twelve ticks have to cover the 0.2 seconds of all three tweens, which run side by side on
    // different properties.
    Frames(12);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
    EXPECT_EQ(Rt(object).SizeDelta(), (Vector2{200, 100}));
    DoAnchorPosY(Rt(object), 300.0f, 1.0f);
    Frames(2);
    // The one-second tween has had only two ticks, so it loses its target midway. The count of
    // zero below also covers the three finished tweens.
    world.Destroy(object);
    Frames(40);  // the tween ends silently with its target
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Whether every component of the tree is of a type registered here.
bool UsesOnlyKnownTypes(const Json& node) {
    // A component whose type is absent or not a string does not count as unknown, so such a
    // template still goes on to validation.
    if (node.contains("components"))
        for (const Json& component : node["components"])
            if (component.contains("type") && component["type"].is_string() &&
                !TypeRegistry::Instance().Find(component["type"].get<std::string>()))
                return false;
    if (node.contains("children"))
        for (const Json& child : node["children"])
            if (!UsesOnlyKnownTypes(child)) return false;
    return true;
}

TEST(UiTemplates, EveryUiTemplateUsesKnownTypesAndProperties) {
    // Must come before the loop, since templates with types the registry cannot find are skipped.
    RegisterUiTypes();
    const std::vector<std::string> paths = Resources::List("UI/Prefabs", ResourceKind::Template);
    EXPECT_FALSE(paths.empty());
    int checked = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto json = Resources::LoadJson(path);
        ASSERT_TRUE(json);
        // A page with the game's own components is checked with every module's types in tests/app.
        if (!UsesOnlyKnownTypes(*json)) continue;
        const Status valid = Templates::Validate(*json);
        EXPECT_TRUE(valid) << valid.GetError().Message();
        ++checked;
    }
    // Without this the test would pass even if every template had been skipped.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace engine::test
