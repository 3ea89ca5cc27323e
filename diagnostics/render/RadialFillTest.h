#pragma once
// The radial fill animation on a textured quad. When first enabled the component makes its quad
// and material (the "Diagnostics/RadialFill" shader, which clears the texture inside a circle of
// radius (1 - "_FillValue") / 2 in the second texture coordinates) and shows a 1536 x 1536 texture
// tiled from "Textures/tile_128". doTest starts the fill at a centre in pixels: the second texture
// coordinates put the centre at (0.5, 0.5) and the farthest corner 0.5 away, and "_FillValue" runs
// from 1 to 0 over `duration` seconds, so the clearing spreads from the centre. When it ends, the
// component disables itself, clears the shown texture to transparent and sets "_FillValue" back
// to 1.

#include "paint/fill/RadialFillLayer.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class RadialFillTest final : public engine::Component {
public:
    static constexpr const char* kTileTexture = "Textures/tile_128";
    static constexpr const char* kShaderName = "Diagnostics/RadialFill";
    [[nodiscard]] static int FILL_VALUE_ID();

    static void RegisterType();

    IntPoint size{1536, 1536};
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Texture2D> textureFront;
    std::vector<engine::Color32> whiteCols;
    float duration = 1.6f;
    bool fillAnimate = false;
    double animationStartTime = 0.0;

    // The second texture coordinates of the quad's vertices (bottom-left, top-right, bottom-right,
    // top-left) for a fill centred at (cx, cy) pixels.
    [[nodiscard]] static std::array<engine::Vector2, 4> FillUvs(IntPoint centre, IntPoint size);

    void doTest(int x, int y, std::span<const engine::Color32> colors);
    void applyColors(std::span<const engine::Color32> colors, bool radialAnimate, int centerX, int centerY);
    [[nodiscard]] const std::vector<engine::Color32>& FilledColors() const { return whiteCols; }
    void FrontColors(std::span<const engine::Color32> pixels);
    void ToOpque();
    void clearRadialLayer();
    void ResetFillValue();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Task<> updateColorsAndAnimate(IntPoint centre);
    void setParameters(IntPoint centre);
    void updateAnimationVars();
};
