#pragma once
// One radial reveal: a quad the size of a filled region's box, textured with the region's shape,
// whose shader value runs from 0 to 1 along a curve while the second UV set, centred on the tapped
// point, lets the colour spread outward from the finger. When it ends, the layer hides itself, frees
// its texture and runs its completion action once. The manager pools these.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Gfx.h"
#include "paint/canvas/ArtRawData.h"

#include <functional>
#include <memory>

class RadialFillManager;

// The radial coordinates of a reveal: the four corners' second UVs for a click inside a box.
struct RadialUvRect {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

class RadialFillLayer : public engine::Component {
public:
    // The built-in gradient and the shader the layer's material uses.
    static constexpr const char* kGradientTexture = "Textures/gradientFilling";
    static constexpr const char* kShaderName = "Paint/RadialReveal";

    engine::AnimationCurve animCurve;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Texture2D> mainTexture;
    std::shared_ptr<engine::Texture2D> radialTex;
    double animationStartTime = 0.0;
    bool fillAnimate = false;
    float duration = 1.0f;
    IntPoint size;
    std::shared_ptr<engine::Material> material;
    std::function<void()> completeAction;
    bool bInit = false;
    float dt = 0.0f;

    RadialFillLayer();

    [[nodiscard]] RadialFillManager* Manager() const { return m_manager; }
    void SetManager(RadialFillManager* manager) { m_manager = manager; }

    void Fill(IntPoint clickPoint, IntPoint boxSize, std::shared_ptr<engine::Texture2D> texture,
              std::function<void()> action);
    void Init();

    // clamp(diagonal² / 1536² × 0.5, 0.2, 0.5) seconds.
    [[nodiscard]] static float DurationFor(IntPoint boxSize);
    // The click at (0.5, 0.5), the farthest corner at distance 0.5 from it.
    [[nodiscard]] static RadialUvRect UvRectFor(IntPoint click, IntPoint boxSize);
    [[nodiscard]] static engine::Vector2 getUvPoint(float x, float y);
    // A unit quad centred on its object, vertices bottom-left, top-right, bottom-right, top-left,
    // both UV sets over the whole quad (the second is set per reveal).
    [[nodiscard]] static std::shared_ptr<engine::Mesh> MakeQuad();
    // One frame of a running reveal; Update runs it.
    void updateAnimationVars();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task<> updateColorsAndAnimate(IntPoint centre);
    void setParameters(IntPoint centre);
    void clearRadialLayer();

    RadialFillManager* m_manager = nullptr;
};
