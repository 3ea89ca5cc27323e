#pragma once
// The number labels of the vector board: one per block that was open when the picture opened,
// showing its colour's number (group id + 1). A label shows while the camera is zoomed in far
// enough for its size (orthographic size below clamp(2 x font size, 0.05, 4.4) + 0.3) and never
// again once its block is filled. Labels are entries of one mesh whose glyph quads come from the
// shared glyph atlas (NumberLabelMesh), so thousands of labels draw in one call.

#include "coloring/parse/SvgParser.h"

#include "paint/canvas/NumberLabelMesh.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel {

// One label: its text, size and visibility.
class ColorNumView {
public:
    void SetColorInfo(const Data::ColorNumInfo& info);
    // Shows or hides the label for the camera's orthographic size; true when that changed it. With
    // the forced-numbers switch on, the zoom only sets the alpha to 1.
    bool OnPinch(float scale);
    bool OnPinch(float scale, bool forceOpenNumber);
    void Hide();

    [[nodiscard]] bool IsShown() const { return m_shown; }
    [[nodiscard]] bool IsFilled() const { return _isFill; }
    [[nodiscard]] const std::string& Text() const { return m_text; }
    [[nodiscard]] float FontSize() const { return m_fontSize; }
    [[nodiscard]] float Alpha() const { return m_alpha; }

    engine::Vector3 localPosition;

private:
    std::string m_text;
    float m_fontSize = 0;
    float m_alpha = 1;
    bool m_shown = false;
    bool _isFill = false;
};

class NumberControl : public engine::Component {
public:
    using ImagePosToBoardPos = std::function<engine::Vector3(engine::Vector3)>;
    // A label of font size f is f times this many picture units tall: a configured number circle's
    // label (font size 0.3 r) is as tall as the circle's radius.
    static constexpr float kPictureUnitsPerFontSize = 10.0f / 3.0f;

    // Called once the blocks are built: one slot per block, by block id. The label data lives in the
    // board's label table, which must outlive this; blocks filled until the labels are made get none.
    void Init(const std::vector<Data::ColorNumInfo>& numInfos, ImagePosToBoardPos imagePosToBoardPos);
    // Hides that block's label, when it has one.
    void FilledBlock(int blockId);
    // The camera's orthographic size; before Init only labels already made react.
    void OnPinch(float scale);

    [[nodiscard]] const std::vector<std::optional<ColorNumView>>& Views() const { return _views; }
    [[nodiscard]] bool IsCreated() const { return m_created; }
    [[nodiscard]] int ShownCount() const;
    // The label mesh as it will draw (rebuilt when labels changed).
    [[nodiscard]] const std::shared_ptr<engine::Mesh>& BuildMesh();

    static inline bool sIsFirst = true;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] engine::Task<> CreateViews(const std::vector<Data::ColorNumInfo>* numInfos);
    [[nodiscard]] ColorNumView CreateNumView(const Data::ColorNumInfo& info) const;
    void Rebuild();

    ImagePosToBoardPos _ImagePosToBoardPos;
    std::vector<std::optional<ColorNumView>> _views;
    float m_layerUnitsPerPictureUnit = 1;
    bool m_created = false;
    bool m_dirty = false;
    std::shared_ptr<engine::Mesh> m_mesh;
    NumberLabelMesh m_labels;
};

}  // namespace Vantrel
