#pragma once
// The number labels of a bitmap picture: one per unfilled region at its label point, sized by the
// region's diameter and faded in with the zoom. Labels are entries of one mesh whose glyph quads
// come from the shared glyph atlas (NumberLabelMesh), so hundreds of labels draw in one call
// instead of one object and one draw each.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Gfx.h"
#include "paint/canvas/NumberLabelMesh.h"

#include <map>
#include <memory>
#include <string>

class ArtRawData;
struct ArtRegion;
class FillProgress;

class CardNumberManager : public engine::Component {
public:
    struct Label {
        engine::Vector3 position;  // the label point in the manager's space, world units
        float fontSize = 0.0f;     // clamp(0.12 x diameter, 0.5, 4); also what the zoom fades by
        float alpha = 0.0f;
        std::string text;
    };

    static constexpr float kMinFontSize = 0.5f;
    static constexpr float kMaxFontSize = 4.0f;
    // Glyph height in world units of font size 1: a 10-pixel region (size 1.2) gets a 6-pixel number.
    static constexpr float kUnitsPerFontSize = 0.05f;
    static constexpr int kRasterPixels = NumberLabelMesh::kRasterPixels;

    float pixelToUnit = 0.01f;
    int texWidth = 0;
    int texHeight = 0;

    void InitNumbers(const ArtRawData& metaInfo, float unitsPerPixel, const FillProgress& progress, int width,
                     int height);
    [[nodiscard]] Label SpawnCardNumber(const ArtRegion& region) const;
    // Removes the region's label; nothing happens for a uid without one.
    void ShowNumberByID(int uid, bool show);
    // Fades the labels by the zoom's reveal factor `scale` (0..1). With the camera's screen pixels
    // per world unit, a label whose number would stand under kLegiblePixels on screen is also
    // hidden, fading in up to kClearPixels: a few-pixel number is a blur, not a hint.
    void UpdateNumberHideStatus(float scale, float screenPixelsPerUnit = 0.0f);
    static constexpr float kLegiblePixels = 7.0f;
    static constexpr float kClearPixels = 9.0f;
    // The number's height on screen, in pixels, at that many screen pixels per world unit.
    [[nodiscard]] float ScreenHeight(const Label& label, float screenPixelsPerUnit) const;
    void Reset();

    [[nodiscard]] const std::map<int, Label>& Labels() const { return m_cardNumDict; }
    [[nodiscard]] static float FontSizeForDiameter(float unitsPerPixel, int diameter);
    // The mesh as it will draw (rebuilt when labels changed); for tests and tools.
    [[nodiscard]] const std::shared_ptr<engine::Mesh>& BuildMesh();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Rebuild();

    std::map<int, Label> m_cardNumDict;
    std::shared_ptr<engine::Mesh> m_mesh;
    NumberLabelMesh m_labels;
    bool m_dirty = false;
};
