/*
 * Runs one reveal from start to end on a reusable quad. Fill prepares the material and the timing,
 * then starts a task that writes the click-centred UVs and switches the animation on. From there
 * Update advances the shader value each frame until the duration has passed, and clearRadialLayer
 * releases the texture, hides the object and runs the completion action. The mesh, material and
 * gradient are set up once by Init and kept for later fills, so whatever belongs to a single
 * reveal has to be reset in Fill.
 */
#include "paint/fill/RadialFillLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "paint/canvas/GameShaders.h"
#include "paint/fill/RadialFillManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Looked up on first use: the id table may not exist yet while statics start.
int FillValueId() {
    static const int id = engine::Shader::PropertyToID("_FillValue");
    return id;
}
int FillTexId() {
    static const int id = engine::Shader::PropertyToID("_FillTex");
    return id;
}
int MainTexId() {
    static const int id = engine::Shader::PropertyToID("_MainTex");
    return id;
}

std::shared_ptr<engine::Shader> RevealShader() {
    // Without the reveal shader the layer falls back to the plain sprite shader, so a fill still
    // gets a material and runs to its completion action.
    auto shader = FindGameShader(RadialFillLayer::kShaderName);
    return shader ? shader : engine::Shader::Find("Sprites/Default");
}

std::shared_ptr<engine::Texture2D> LoadGradient() {
    const std::filesystem::path path =
        engine::Folders::Assets() / (std::string(RadialFillLayer::kGradientTexture) + ".png");
    if (auto bytes = engine::io::ReadBytes(path)) {
        if (auto image = engine::DecodePng(*bytes)) {
            auto texture = engine::Texture2D::FromImage(std::move(*image));
            texture->SetWrapMode(engine::TextureWrapMode::Clamp);
            return texture;
        }
    }
    engine::Log::Warning("gradient {} is missing", path.string());
    return nullptr;
}

// A curve that starts and ends gently, so the spread neither jumps nor stops short.
engine::AnimationCurve DefaultCurve() {
    return engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 1.6f}, {1.0f, 1.0f, 0.6f, 0.0f}});
}

}  // namespace

RadialFillLayer::RadialFillLayer() : animCurve(DefaultCurve()) {}

float RadialFillLayer::DurationFor(IntPoint boxSize) {
    // This is the squared diagonal, so the time grows with the square of the box's size. By the
    // formula in the header, a 300 by 400 box gives 250000 / 2359296 × 0.5, about 0.05, and is
    // raised to 0.2 seconds, while 1024 by 1024 gives about 0.44.
    const float diagonal = static_cast<float>(boxSize.x) * static_cast<float>(boxSize.x) +
                           static_cast<float>(boxSize.y) * static_cast<float>(boxSize.y);
    return std::clamp(diagonal / ColorSpaceConstant::baseDiagonal * ColorSpaceConstant::baseDuration,
                      ColorSpaceConstant::fillMinDuration, ColorSpaceConstant::fillMaxDuration);
}

engine::Vector2 RadialFillLayer::getUvPoint(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    if (length <= 0.0f) return {0.0f, 0.0f};
    return {0.5f * x / length, 0.5f * y / length};
}

// Scales both axes by the distance to the farthest corner, so the spread stays circular in pixels.
// For a click at (10, 20) in a 40 by 60 box, the far sides are 30 and 40 pixels away and the
// corner 50, so u is (0.3, 0.4) and the near sides get 0.1 and 0.2. The result is left 0.4, right
// 0.8, bottom 0.3 and top 0.9, which is 0.01 per pixel both ways.
RadialUvRect RadialFillLayer::UvRectFor(IntPoint c, IntPoint s) {
    const int mx = std::max(c.x, s.x - c.x);
    const int my = std::max(c.y, s.y - c.y);
    const engine::Vector2 u = getUvPoint(static_cast<float>(mx), static_cast<float>(my));
    // A one-pixel box has its click on the far edge on both sides: no nearer edge to scale.
    const float vx = mx > 0 ? static_cast<float>(s.x - mx) / static_cast<float>(mx) * u.x : 0.0f;
    const float vy = my > 0 ? static_cast<float>(s.y - my) / static_cast<float>(my) * u.y : 0.0f;
    RadialUvRect rect;
    if (c.x == mx) {
        rect.left = 0.5f - u.x;
        rect.right = 0.5f + vx;
    } else {
        rect.left = 0.5f - vx;
        rect.right = 0.5f + u.x;
    }
    if (c.y == my) {
        rect.bottom = 0.5f - u.y;
        rect.top = 0.5f + vy;
    } else {
        rect.bottom = 0.5f - vy;
        rect.top = 0.5f + u.y;
    }
    return rect;
}

std::shared_ptr<engine::Mesh> RadialFillLayer::MakeQuad() {
    auto quad = engine::Mesh::Create();
    // setParameters writes the second UV set in this same corner order, so a change here has to be
    // made there too.
    const std::array<engine::Vector3, 4> corners{
        {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}}};
    const std::array<engine::Vector2, 4> uvs{{{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}};
    const std::array<std::uint32_t, 6> triangles{0, 3, 1, 0, 1, 2};
    quad->SetVertices(corners);
    quad->SetUVs(0, uvs);
    quad->SetUVs(1, uvs);
    quad->SetTriangles(triangles);
    return quad;
}

void RadialFillLayer::Init() {
    radialTex = LoadGradient();
    engine::Object* object = GetObject();
    auto& filter = object->GetOrAddComponent<engine::MeshFilter>();
    auto& renderer = object->GetOrAddComponent<engine::MeshRenderer>();
    renderer.SetSortingLayerName("Default");
    renderer.SetSortingOrder(RadialFillManager::kSortingOrder);
    if (!filter.GetMesh()) filter.SetMesh(MakeQuad());
    mesh = filter.GetMesh();
    // The renderer starts with a plain vertex-colour material; the reveal needs its own.
    renderer.SetSharedMaterial(engine::Material::Create(RevealShader()));
    material = renderer.GetMaterial();
    if (radialTex) material->SetTexture(FillTexId(), radialTex);
    bInit = true;
}

void RadialFillLayer::Fill(IntPoint clickPoint, IntPoint boxSize, std::shared_ptr<engine::Texture2D> texture,
                           std::function<void()> action) {
    if (!bInit) Init();
    mainTexture = std::move(texture);
    dt = 0.0f;
    material->SetTexture(MainTexId(), mainTexture);
    // The material still holds 1 from the end of the previous reveal, so it goes back to 0 before
    // the new one shows.
    material->SetFloat(FillValueId(), 0.0f);
    completeAction = std::move(action);
    // Set before the task starts, because setParameters reads it to place the UVs.
    size = boxSize;
    duration = DurationFor(boxSize);
    StartTask(updateColorsAndAnimate(clickPoint));
}

engine::Task<> RadialFillLayer::updateColorsAndAnimate(IntPoint centre) {
    setParameters(centre);
    SetEnabled(true);
    fillAnimate = true;
    co_await engine::NextFrame();
}

void RadialFillLayer::setParameters(IntPoint centre) {
    const RadialUvRect rect = UvRectFor(centre, size);
    const std::array<engine::Vector2, 4> uv2{
        {{rect.left, rect.bottom}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.top}}};
    if (mesh) mesh->SetUVs(1, uv2);
    fillAnimate = true;
    animationStartTime = engine::Time::RealtimeSinceStartup();
}

void RadialFillLayer::Update() {
    if (fillAnimate) updateAnimationVars();
}

void RadialFillLayer::updateAnimationVars() {
    dt += engine::Time::SmoothDeltaTime();
    // A duration of zero would divide by zero, so the curve is read at its end instead.
    const float value = animCurve.Evaluate(duration > 0.0f ? dt / duration : 1.0f);
    // The last frame doesn't write the curve's value: clearRadialLayer sets the shader value to 1
    // itself.
    if (dt >= duration) {
        fillAnimate = false;
        SetEnabled(false);
        clearRadialLayer();
        return;
    }
    if (material) material->SetFloat(FillValueId(), value);
}

void RadialFillLayer::clearRadialLayer() {
    mainTexture.reset();
    if (material) {
        material->SetTexture(MainTexId(), engine::TextureSource());
        material->SetFloat(FillValueId(), 1.0f);
    }
    // An inactive object is what the manager takes as a free layer, so this comes after the
    // texture is released and before the action, which may ask for a layer again.
    if (GetObject()) GetObject()->SetActive(false);
    // Taken first: the action may start the next reveal on this very layer.
    std::function<void()> action = std::move(completeAction);
    completeAction = nullptr;
    if (action) action();
}

void RadialFillLayer::OnDestroy() {
    radialTex.reset();
    mainTexture.reset();
}
