/*
 * Plays a timed circular clearing of a tiled texture. Start prepares the mesh, material, texture
 * and a pixel copy; doTest then starts a task that sets the centre and start time and waits.
 * Update lowers the fill value from the clock and drops fillAnimate at the end, which lets the
 * task go on to clean up. That flag is the link between the two, so the component has to be
 * enabled while a fill runs.
 */
#include "diagnostics/render/RadialFillTest.h"

#include "diagnostics/DiagnosticsConsole.h"
#include "diagnostics/TestAction.h"

#include "imaging/textures/TextureUtils.h"
#include "paint/canvas/GameShaders.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

#include <fmt/format.h>

namespace {

int MainTexId() {
    static const int id = engine::Shader::PropertyToID("_MainTex");
    return id;
}

// The 1 x 1 texture is just a target for LoadImage. A file that is not found, cannot be read or
// cannot be decoded ends in the same error and a null result.
std::shared_ptr<engine::Texture2D> LoadTile() {
    const auto file = engine::Resources::Locate(RadialFillTest::kTileTexture, engine::ResourceKind::Image);
    std::shared_ptr<engine::Texture2D> tile = engine::Texture2D::Create(1, 1);
    if (file) {
        if (auto bytes = engine::io::ReadBytes(*file); bytes && tile->LoadImage(*bytes)) return tile;
    }
    engine::Log::Error("RadialFillTest: the tile {} is missing", RadialFillTest::kTileTexture);
    return nullptr;
}

}  // namespace

int RadialFillTest::FILL_VALUE_ID() {
    static const int id = engine::Shader::PropertyToID("_FillValue");
    return id;
}

void RadialFillTest::RegisterType() {
    engine::TypeRegistry::Instance().Register<RadialFillTest>("RadialFillTest");
    // args: the centre in pixels.
    TestAction::Register("RadialFillTest.doTest", [](engine::Object& node, const engine::Json& args) {
        auto* test = node.GetComponent<RadialFillTest>();
        // Exactly two integers are accepted: [768, 768] passes, while [768.5, 768] is refused.
        if (!test || args.size() != 2 || !args[0].is_number_integer() || !args[1].is_number_integer()) {
            engine::Log::Error("RadialFillTest.doTest takes a centre [x, y] on a RadialFillTest node");
            return;
        }
        test->doTest(args[0].get<int>(), args[1].get<int>(), {});
    });
    TestAction::Register("RadialFillTest", "ToOpque", &RadialFillTest::ToOpque);
    TestAction::Register("RadialFillTest", "clearRadialLayer", &RadialFillTest::clearRadialLayer);
}

void RadialFillTest::Start() {
    size = {1536, 1536};
    engine::Object& object = *GetObject();
    auto& filter = object.GetOrAddComponent<engine::MeshFilter>();
    auto& renderer = object.GetOrAddComponent<engine::MeshRenderer>();
    // A mesh already on the object is kept, but its second texture coordinates are overwritten
    // below.
    if (!filter.GetMesh()) filter.SetMesh(RadialFillLayer::MakeQuad());
    mesh = filter.GetMesh();
    // The state an ended fill leaves: centred, all shown.
    mesh->SetUVs(1, FillUvs({size.x / 2, size.y / 2}, size));
    std::shared_ptr<engine::Shader> shader = FindGameShader(kShaderName);
    // The fallback shader still gives the quad a material when the game shader is not found.
    renderer.SetSharedMaterial(
        engine::Material::Create(shader ? shader : engine::Shader::Find("Unlit/Texture")));
    material = renderer.GetMaterial();
    const std::shared_ptr<engine::Texture2D> tile = LoadTile();
    // Without a tile textureFront stays null and whiteCols empty; the pixel methods below accept
    // both and do nothing.
    if (!tile) return;
    textureFront = TextureUtils::CreateTileSquareTextureByTexture(tile.get(), size.x, size.y);
    material->SetTexture(MainTexId(), textureFront);
    // A separate copy of the shown pixels, 1536 x 1536 = 2,359,296 entries, which clearRadialLayer
    // changes and sends to the texture.
    whiteCols = TextureUtils::CreateTileSquareTextureByTexture(tile.get(), size.x, size.y)->GetPixels32();
    ResetFillValue();
}

std::array<engine::Vector2, 4> RadialFillTest::FillUvs(IntPoint centre, IntPoint area) {
    const RadialUvRect rect = RadialFillLayer::UvRectFor(centre, area);
    // The corners go in diagonal pairs, not around the edge. The order has to match the quad's
    // vertices, or the circle would be distorted.
    return {
        {{rect.left, rect.bottom}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.top}}};
}

void RadialFillTest::doTest(int x, int y, std::span<const engine::Color32> colors) {
    applyColors(colors, true, x, y);
}

void RadialFillTest::applyColors(std::span<const engine::Color32>, bool, int centerX, int centerY) {
    DiagnosticsConsole::Write(engine::LogLevel::Info,
                              fmt::format("RadialFillTest at ({}, {})", centerX, centerY));
    StartTask(updateColorsAndAnimate({centerX, centerY}));
}

// Update advances the fill while this task waits frame by frame. No await separates the last three
// steps, so the pixels are already transparent when the fill value goes back to 1 and uncovers the
// whole texture.
engine::Task<> RadialFillTest::updateColorsAndAnimate(IntPoint centre) {
    setParameters(centre);
    while (fillAnimate) co_await engine::NextFrame();
    SetEnabled(false);
    clearRadialLayer();
    ResetFillValue();
}

void RadialFillTest::setParameters(IntPoint centre) {
    if (mesh) {
        const std::array<engine::Vector2, 4> uv2 = FillUvs(centre, size);
        mesh->SetUVs(1, uv2);
    }
    fillAnimate = true;
    animationStartTime = engine::Time::RealtimeSinceStartup();
    // An earlier fill ends by disabling the component, so it must be enabled again for Update to
    // advance this one.
    SetEnabled(true);
}

void RadialFillTest::Update() {
    if (fillAnimate) updateAnimationVars();
}

void RadialFillTest::updateAnimationVars() {
    // Progress follows real time, not a frame count. With a duration of 1.6, 0.4 s gives a = 0.25
    // and a fill value of 0.75, a circle of radius 0.125.
    const double a = (engine::Time::RealtimeSinceStartup() - animationStartTime) / duration;
    const float value = static_cast<float>(1.0 - a);
    // The last frame usually overshoots: at 1.7 s the value would be -0.0625, so exactly 0 is
    // written instead.
    if (value <= 0.0f) {
        fillAnimate = false;
        if (material) material->SetFloat(FILL_VALUE_ID(), 0.0f);
        return;
    }
    if (material) material->SetFloat(FILL_VALUE_ID(), value);
}

// ToOpque and clearRadialLayer both change the shown texture through here, so the null check
// covers a tile that failed to load.
void RadialFillTest::FrontColors(std::span<const engine::Color32> pixels) {
    if (!textureFront) return;
    textureFront->SetPixels32(pixels);
    textureFront->Apply();
}

void RadialFillTest::ToOpque() {
    if (!textureFront) return;
    // Works on the texture's current pixels and leaves whiteCols alone. As a clear removes just
    // the alpha, this brings the tile's colours back after a fill.
    std::vector<engine::Color32> pixels = textureFront->GetPixels32();
    for (engine::Color32& pixel : pixels) pixel.a = 255;
    FrontColors(pixels);
}

void RadialFillTest::clearRadialLayer() {
    // Both sides are widened before multiplying, so the product is not computed in int.
    const std::size_t count = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    // Colours are kept and only alpha becomes 0. The second bound covers a whiteCols that is empty
    // or shorter than the area.
    for (std::size_t i = 0; i < count && i < whiteCols.size(); ++i) whiteCols[i].a = 0;
    FrontColors(whiteCols);
}

void RadialFillTest::ResetFillValue() {
    // At 1 the circle has radius (1 - 1) / 2 = 0, so nothing of the texture is cut away.
    if (material) material->SetFloat(FILL_VALUE_ID(), 1.0f);
}
