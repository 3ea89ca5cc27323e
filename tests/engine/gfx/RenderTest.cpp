/*
 * Renders small scenes headlessly and checks single pixels, golden images or both. The scenes
 * cover sprites, meshes, sorting, camera culling and viewports, render textures, material copies,
 * broken shaders, depth and the pacing of frames. Most tests add a camera and objects through the
 * fixture's helpers, run Frame and read the screen. With a camera size of 1 on the 128 px screen,
 * a world position p maps to pixel (p + 1) * 64, which is where the sampled coordinates come from.
 */
#include <GLES3/gl3.h>
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace engine::gfxtest {
namespace {

// Adds helpers for flat-coloured sprites and simple meshes. Sorting layers are global rather than
// part of the world, so TearDown puts back the single default layer; otherwise a test that sets
// its own list would affect the next.
class RenderTest : public HeadlessTest {
protected:
    void TearDown() override {
        SortingLayers::Set({"Default"});
        HeadlessTest::TearDown();
    }
    SpriteRenderer& AddSprite(const char* name, Color colour, Vector3 position, float sizeUnits,
                              const std::string& layer = "Default", int order = 0) {
        Object& object = world->CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        auto white = Texture2D::Filled(4, 4, Color32::White());
        // Pixels per unit are chosen so that the 4-pixel texture comes out sizeUnits wide: for 0.5
        // units, 4 / 0.5 = 8 pixels a unit.
        renderer.SetSprite(Sprite::Create(white, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f / sizeUnits));
        renderer.SetColor(colour);
        renderer.SetSortingLayerName(layer);
        renderer.SetSortingOrder(order);
        return renderer;
    }
    // A quad BL, TR, BR, TL with uv (and uv2 when given) running 0..1.
    static std::shared_ptr<Mesh> Quad(float half, bool withUv2) {
        auto mesh = Mesh::Create();
        const Vector3 vertices[] = {{-half, -half, 0}, {half, half, 0}, {half, -half, 0}, {-half, half, 0}};
        const Vector2 uvs[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
        // The corners are stored out of ring order, so the indices restore it: BL, TL, TR and BL,
        // TR, BR. Both triangles then turn the same way.
        const std::uint32_t indices[] = {0, 3, 1, 0, 1, 2};
        mesh->SetVertices(vertices);
        mesh->SetUVs(0, uvs);
        if (withUv2) mesh->SetUVs(1, uvs);
        mesh->SetTriangles(indices);
        return mesh;
    }
    // Leaves the material unset; callers that need a particular one set it on the returned
    // renderer. The mesh is shared, so one may serve many objects.
    MeshRenderer& AddMesh(const char* name, std::shared_ptr<Mesh> mesh, Vector3 position) {
        Object& object = world->CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<MeshFilter>().SetMesh(std::move(mesh));
        return object.AddComponent<MeshRenderer>();
    }
};

TEST_F(RenderTest, SpriteDrawsAtItsPivotWithTintAndFlip) {
    AddCamera(0.64f);  // 128 px screen = 1.28 units
    auto texture = QuadrantTexture(64, 64);
    Object& a = world->CreateObject("a");
    auto& left = a.AddComponent<SpriteRenderer>();
    left.SetSprite(Sprite::Create(texture, {0, 0, 64, 64}, {0, 0}));  // bottom-left pivot
    // The pivot is the sprite's corner, so placing it at the screen's corner makes its 0.64 units
    // fill the bottom-left quarter. The other sprite is pivoted at its middle and fills the
    // top-right quarter from (0.32, 0.32).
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

TEST_F(RenderTest, VertexColouredMeshWith32BitIndices) {
    AddCamera(1.0f, {0.1f, 0.1f, 0.1f, 1});
    auto mesh = Mesh::Create();
    mesh->SetIndexFormat(IndexFormat::UInt32);
    const Vector3 vertices[] = {{-0.9f, -0.8f, 0}, {0.9f, -0.8f, 0}, {0.0f, 0.9f, 0}, {0.5f, 0.5f, 0}};
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // The fourth vertex is in the mesh but in no triangle, so its white must not show.
    const std::uint32_t indices[] = {0, 1, 2};
    mesh->SetVertices(vertices);
    mesh->SetColors(colours);
    mesh->SetTriangles(indices);
    // The y range is -0.8 to 0.9, with its middle at 0.05; the x range is 1.8 wide. The unused
    // vertex lies inside and changes neither.
    EXPECT_NEAR(mesh->GetBounds().center.y, 0.05f, 1e-6f);
    EXPECT_NEAR(mesh->GetBounds().Size().x, 1.8f, 1e-6f);
    AddMesh("triangle", mesh, {});
    Frame();
    EXPECT_TRUE(MatchesGolden(device->ReadScreen(), "mesh-vertex-colour"));
}

TEST_F(RenderTest, TexturedMeshRevealsThroughItsSecondUvSet) {
    ASSERT_TRUE(Shader::LoadFolder(DataDir() / "shaders"));
    auto shader = Shader::Find("Test/Uv2Reveal");
    ASSERT_TRUE(shader);
    AddCamera(1.0f);
    // uv scaled 2x: the texture repeats twice across while uv2 still spans the quad once.
    auto texture = QuadrantTexture(16, 16);
    // The scaled uv runs up to 2, so the texture has to wrap; clamping would stretch its edge
    // texels over the rest of the quad.
    texture->SetWrapMode(TextureWrapMode::Repeat);
    auto material = Material::Create(shader);
    material->SetTexture("_MainTex", texture);
    material->SetTextureScale("_MainTex", {2, 2});
    material->SetFloat("_FillValue", 0.4f);
    AddMesh("reveal", Quad(0.9f, true), {}).SetSharedMaterial(material);
    Frame();
    EXPECT_TRUE(MatchesGolden(device->ReadScreen(), "mesh-uv2-reveal"));
}

TEST_F(RenderTest, SortingLayerThenOrderThenDistanceThenHierarchy) {
    // The list runs from back to front. A name's place in it outweighs sorting order and distance.
    SortingLayers::Set({"Background", "Default", "UI"});
    AddCamera(1.0f);
    // Each pair overlaps; the later-listed colour must win in each column.
    AddSprite("ui-low-order", {1, 0, 0, 1}, {-0.6f, 0.5f, 0}, 0.7f, "UI", -5);  // wins over Default 100
    AddSprite("default-high-order", {0, 1, 0, 1}, {-0.4f, 0.3f, 0}, 0.7f, "Default", 100);
    AddSprite("order-2", {0, 0, 1, 1}, {0.6f, 0.5f, 0}, 0.7f, "Default", 2);  // wins over order 1
    AddSprite("order-1", {1, 1, 0, 1}, {0.4f, 0.3f, 0}, 0.7f, "Default", 1);
    AddSprite("near", {1, 0, 1, 1}, {-0.6f, -0.5f, -1}, 0.7f);  // nearer wins
    AddSprite("far", {0, 1, 1, 1}, {-0.4f, -0.7f, 2}, 0.7f);
    AddSprite("first", {1, 1, 1, 1}, {0.4f, -0.7f, 0}, 0.7f);  // later in hierarchy wins
    AddSprite("second", {1, 0.5f, 0, 1}, {0.6f, -0.5f, 0}, 0.7f);
    // Has the highest order and is the nearest to the camera, yet its layer puts it behind
    // everything. It shows at (0, 0), in the gap between the columns.
    AddSprite("background", {0.3f, 0.3f, 0.3f, 1}, {0, 0, -5}, 1.9f, "Background", 999);
    Frame();
    const Image screen = device->ReadScreen();
    // Maps world to screen pixels: (-0.5, 0.4) reads pixel (32, 89), where both sprites of the
    // upper left pair lie.
    const auto at = [&](float x, float y) {
        const std::uint8_t* p =
            screen.PixelAt(static_cast<int>((x + 1) * 64), static_cast<int>((y + 1) * 64));
        return Color32{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(-0.5f, 0.4f), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(at(0.5f, 0.4f), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(at(-0.5f, -0.6f), (Color32{255, 0, 255, 255}));
    EXPECT_EQ(at(0.5f, -0.6f), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(at(0.0f, 0.0f), (Color32{77, 77, 77, 255}));
    EXPECT_TRUE(MatchesGolden(screen, "sorting"));
}

TEST_F(RenderTest, CamerasCullByLayerAndDrawByDepthIntoTheirViewports) {
    // Drawn second (depth 1): only layer 5, into the right half, keeping what the first drew.
    Camera& overlay = AddCamera(1.0f, Color::Black(), "overlay");
    overlay.SetDepth(1);
    overlay.SetCullingMask(1u << 5);
    overlay.SetClearFlags(CameraClearFlags::Depth);
    overlay.SetViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    Camera& main = AddCamera(1.0f, {0, 0, 0.5f, 1}, "main");
    // The two masks are complements, so a sprite is drawn by exactly one of the cameras.
    main.SetCullingMask(~(1u << 5));
    AddSprite("everyone", {1, 1, 1, 1}, {-0.5f, 0, 0}, 0.5f);
    SpriteRenderer& layered = AddSprite("layer5", {1, 0.5f, 0, 1}, {0, 0, 0}, 0.5f);
    layered.GetObject()->SetLayer(5);
    Frame();
    const Image screen = device->ReadScreen();
    EXPECT_EQ(screen.PixelAt(32, 64)[0], 255);      // main camera: layer 0 sprite
    // Pixel 60 is x -0.06, inside the layer 5 sprite's -0.25 to 0.25. The blue there proves that
    // the main camera left it out.
    EXPECT_EQ(screen.PixelAt(64 - 4, 64)[2], 128);  // main camera skipped layer 5: its blue background
    // The overlay's half-width viewport stretches x: the sprite at 0 lands at its centre (x 96).
    EXPECT_EQ(screen.PixelAt(96, 64)[1], 128);
    EXPECT_TRUE(MatchesGolden(screen, "culling"));
}

TEST_F(RenderTest, MultisampledRenderTextureReadsBackWithAlphaAndSmoothEdges) {
    auto target = RenderTexture::Create(768, 768, 24, RenderTextureFormat::ARGB32, 4);
    Camera& camera = AddCamera(1.0f, Color::Clear(), "thumbnail");
    camera.SetTargetTexture(target);
    Camera& screenCamera = AddCamera(1.0f, {0, 0.5f, 0, 1}, "screen");
    // A mask of 0 draws no objects, so this camera only fills the screen with its background. Red
    // at the centre would mean that the thumbnail camera had drawn there.
    screenCamera.SetCullingMask(0);
    SpriteRenderer& sprite = AddSprite("diamond", {1, 0, 0, 0.5f}, {}, 1.2f);
    // The tilt makes the edges cross pixels at varying offsets, which is what produces partly
    // covered pixels.
    sprite.GetObject()->GetTransform().SetLocalEulerAngles({0, 0, 30});
    Frame();
    // The target camera never drew to the screen.
    const Image screen = device->ReadScreen();
    EXPECT_EQ(screen.PixelAt(64, 64)[0], 0);
    EXPECT_EQ(screen.PixelAt(64, 64)[1], 128);

    camera.Render();
    // ReadPixels takes its pixels from the active render texture, so the target must be made
    // active first.
    RenderTexture::SetActive(target);
    auto readBack = Texture2D::Create(768, 768);
    ReadPixels(*readBack, {0, 0, 768, 768}, 0, 0);
    EXPECT_EQ(RenderTexture::Active(), target);  // the read-back leaves it switched
    const Color32 centre = readBack->GetPixel32(384, 384);
    // Over a clear target: colour weighted by alpha, alpha as coverage (0.5, not 0.25).
    EXPECT_NEAR(centre.r, 128, 1);
    EXPECT_NEAR(centre.a, 128, 1);
    EXPECT_EQ(readBack->GetPixel32(5, 5).a, 0);
    int partial = 0;  // 4x samples give edge pixels between empty and full; one sample gives none
    // Full coverage gives alpha 128 here, and one to three of four samples give about 32, 64 and
    // 96. The limits 10 and 118 keep those and drop both ends. The four edges are some 460 px long
    // each, so 1000 leaves a wide margin.
    for (const Color32& c : readBack->GetPixels32()) partial += c.a > 10 && c.a < 118;
    EXPECT_GE(partial, 1000);
    EXPECT_TRUE(MatchesGolden(readBack->GetImage(), "render-texture-768"));
}

TEST_F(RenderTest, RenderTextureIsMultisampledOnlyWhenAsked) {
    auto target = RenderTexture::Create(256, 256);
    // Leaving out the sample count means one sample a pixel.
    EXPECT_EQ(target->AntiAliasing(), 1);
    Camera& camera = AddCamera(1.0f, Color::Clear(), "thumbnail");
    camera.SetTargetTexture(target);
    SpriteRenderer& sprite = AddSprite("diamond", {1, 0, 0, 1}, {}, 1.2f);
    sprite.GetObject()->GetTransform().SetLocalEulerAngles({0, 0, 30});
    Frame();
    RenderTexture::SetActive(target);
    auto readBack = Texture2D::Create(256, 256);
    ReadPixels(*readBack, {0, 0, 256, 256}, 0, 0);
    int partial = 0;
    // The sprite is opaque, so an alpha other than 0 or 255 could only come from an edge mixed out
    // of several samples.
    for (const Color32& c : readBack->GetPixels32()) partial += c.a > 0 && c.a < 255;
    EXPECT_EQ(partial, 0);  // one sample a pixel: every pixel is in or out
    EXPECT_EQ(readBack->GetPixel32(128, 128), (Color32{255, 0, 0, 255}));
}

TEST_F(RenderTest, MaterialChangeThroughOneRendererLeavesTheOthersAlone) {
    AddCamera(1.0f);
    auto shared = Material::Create(Shader::Find("Unlit/VertexColor"));
    shared->SetColor("_Color", {0, 0, 1, 1});
    MeshRenderer& a = AddMesh("a", Quad(0.4f, false), {-0.5f, 0, 0});
    MeshRenderer& b = AddMesh("b", Quad(0.4f, false), {0.5f, 0, 0});
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    EXPECT_EQ(a.GetSharedMaterial(), b.GetSharedMaterial());
    // GetMaterial gives the renderer a copy of its own and makes that its shared material, so the
    // change stays out of b and of the original. Code that means to change all users must go
    // through the shared one.
    a.GetMaterial()->SetColor("_Color", {1, 0.5f, 0, 1});
    EXPECT_NE(a.GetSharedMaterial(), shared);
    EXPECT_EQ(shared->GetColor("_Color"), (Color{0, 0, 1, 1}));
    EXPECT_EQ(a.GetMaterial(), a.GetSharedMaterial());  // instantiated once
    Frame();
    const Image screen = device->ReadScreen();
    EXPECT_EQ(screen.PixelAt(32, 64)[1], 128);
    EXPECT_EQ(screen.PixelAt(96, 64)[2], 255);
    EXPECT_TRUE(MatchesGolden(screen, "material-instance"));
}

TEST_F(RenderTest, BrokenShaderIsLoggedOnceAndSkipped) {
    // Starts before the shaders are loaded, so messages from loading, compiling and drawing are
    // all seen.
    ScopedLogCapture log;
    EXPECT_TRUE(Shader::LoadFolder(DataDir() / "shaders"));  // Broken.glsl parses; it fails to compile
    auto broken = Shader::Find("Broken");
    ASSERT_TRUE(broken);
    AddCamera(1.0f, {0, 0, 0, 1});
    AddMesh("m", Quad(0.5f, false), {}).SetSharedMaterial(Material::Create(broken));
    Frame();
    // The second frame meets the same broken shader again; the failure has to be remembered for
    // the count below to stay at 1.
    Frame();
    int errors = 0;
    for (const LogLine& line : log.Lines()) errors += line.text.find("shader Broken") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(device->ReadScreen().PixelAt(64, 64)[0], 0);
}

// Opaque pieces that overlap: with depth on, the nearer shows whatever order they are drawn in.
TEST_F(RenderTest, DepthOnShowsTheNearerPieceWhateverTheDrawOrder) {
    // Shared by both passes of the loop, so the shaders differ in the depth directive alone.
    const std::string stages =
        "@common-vertex\n@fragment\nprecision mediump float;\nuniform vec4 _Color;\nout vec4 fragColor;\n"
        "void main() { fragColor = _Color; }\n";
    for (const bool depth : {true, false}) {
        auto shader = Shader::Parse(
            "Test/Depth", std::string("@blend off\n@depth ") + (depth ? "on" : "off") + "\n" + stages);
        ASSERT_TRUE(shader);
        EXPECT_EQ(shader.Value()->Depth(), depth ? DepthMode::TestAndWrite : DepthMode::Off);
        // A camera is needed in each pass, because DestroyAllObjects at the end removes the
        // previous one with the meshes.
        AddCamera(1.0f, {0, 0, 0, 1});
        auto red = Material::Create(shader.Value());
        red->SetColor("_Color", {1, 0, 0, 1});
        auto blue = Material::Create(shader.Value());
        blue->SetColor("_Color", {0, 0, 1, 1});
        // The far piece is drawn last: its sorting order is higher.
        AddMesh("near", Quad(0.5f, false), {0, 0, -1}).SetSharedMaterial(red);
        MeshRenderer& far = AddMesh("far", Quad(0.8f, false), {0, 0, 1});
        far.SetSharedMaterial(blue);
        // With depth on, the far quad's pixels fail the test behind the near one and red stays.
        // With depth off, the later draw simply covers it and the centre turns blue.
        far.SetSortingOrder(1);
        Frame();
        const Image screen = device->ReadScreen();
        EXPECT_EQ(screen.PixelAt(64, 64)[0], depth ? 255 : 0) << depth;
        EXPECT_EQ(screen.PixelAt(64, 64)[2], depth ? 0 : 255) << depth;
        // Pixel 112 is y 0.75, beyond the near quad's 0.5 and within the far one's 0.8. Blue there
        // in both passes proves that the far quad was drawn at all.
        EXPECT_EQ(screen.PixelAt(64, 64 + 48)[2], 255) << "outside the near piece";
        world->DestroyAllObjects();
    }
    EXPECT_FALSE(
        Shader::Parse("Test/BadDepth", "@depth sometimes\n@common-vertex\n@fragment\nvoid main() {}\n"));
}

// A screen the rasterizer takes longer to draw than the frame loop takes to send.
class HeavyFramesTest : public RenderTest {
protected:
    [[nodiscard]] int ScreenWidth() const override { return 512; }
    [[nodiscard]] int ScreenHeight() const override { return 512; }
};

// Checks that the frame loop cannot run ahead without limit: once frame i has been presented,
// frame i - 3 must be finished, for example frame 2 after frame 5.
TEST_F(HeavyFramesTest, APresentWaitsWhileTwoFramesBeforeItAreStillBeingDrawn) {
    AddCamera(1.0f);
    std::shared_ptr<Mesh> quad = Quad(1.0f, false);
    // Each quad fills the 512 x 512 screen, so 150 of them cost about 39 million pixels a frame.
    for (int i = 0; i < 150; ++i) AddMesh("layer", quad, {0, 0, 0}).SetSortingOrder(i);
    // A fence after each frame: fences are passed in order, and the frame loop sends these
    // frames faster than the rasterizer draws them.
    std::vector<GLsync> after;
    for (int i = 0; i < 12; ++i) {
        Frame();
        after.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        // Sends the fence on its way; the wait below passes no flush flag, so it would not do so
        // itself.
        glFlush();
        if (i >= 3) {
            // A timeout of 0 only asks for the state and does not block. Waiting here would slow
            // the loop down and hide a missing wait in the present.
            const GLenum drawn = glClientWaitSync(after[static_cast<size_t>(i - 3)], 0, 0);
            // Both values mean that the fence has been passed. A failure does not end the loop, so
            // the fences below are still deleted.
            EXPECT_TRUE(drawn == GL_ALREADY_SIGNALED || drawn == GL_CONDITION_SATISFIED)
                << "frame " << i - 3 << " is still queued after frame " << i;
        }
    }
    // Lets the queued frames complete. The fences are then deleted while the device still exists,
    // since TearDown destroys it.
    device->Finish();
    for (GLsync fence : after) glDeleteSync(fence);
}

}  // namespace
}  // namespace engine::gfxtest
