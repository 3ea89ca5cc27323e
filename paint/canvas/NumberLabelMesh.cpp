/*
 * Builds one mesh that draws many number labels from the text system's glyph atlas. Clear starts a
 * batch, Add appends four vertices and two triangles per glyph, and Apply hands the arrays to the
 * mesh and brings the atlas texture up to date. Apply has to follow the Adds, because laying out a
 * new number can change the atlas.
 */
#include "paint/canvas/NumberLabelMesh.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"

#include <unordered_map>

namespace {

constexpr float kLayoutBox = NumberLabelMesh::kRasterPixels * 4.0f;

// Numbers laid out since the atlas was last cleared.
struct LaidOutNumbers {
    std::unordered_map<std::string, std::vector<engine::GlyphQuad>> glyphs;
    std::uint64_t atlasClears = 0;
};

LaidOutNumbers& LaidOut() {
    static LaidOutNumbers laidOut;
    return laidOut;
}

[[maybe_unused]] const bool kLaidOutReset =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { LaidOut() = {}; });

// A number's glyph quads at the raster size, centred on the origin; laid out once per number and
// again after the atlas was cleared (which moves every glyph), even when other text has filled it
// again since.
const std::vector<engine::GlyphQuad>& GlyphsOf(const std::string& text) {
    engine::UiTextSystem& system = engine::UiTextSystem::Instance();
    LaidOutNumbers& numbers = LaidOut();
    // Compares the clear count and not the atlas version, so glyphs that are merely added do not
    // throw the cached layouts away.
    if (numbers.atlasClears != system.Atlas().ClearCount()) {
        numbers.glyphs.clear();
        numbers.atlasClears = system.Atlas().ClearCount();
    }
    auto& laidOut = numbers.glyphs;
    if (auto found = laidOut.find(text); found != laidOut.end()) return found->second;
    engine::TextStyle style;
    style.fontSize = static_cast<float>(NumberLabelMesh::kRasterPixels);
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.wrap = engine::TextWrap::Overflow;
    style.richText = false;
    std::vector<engine::GlyphQuad> glyphs =
        engine::LayoutText(text, style, {kLayoutBox, kLayoutBox}, system.Fonts(), system.Atlas()).glyphs;
    for (engine::GlyphQuad& glyph : glyphs) {
        // The text is centred in the layout box, so taking off half the box puts its middle at the
        // origin.
        glyph.position.x -= kLayoutBox * 0.5f;
        glyph.position.y -= kLayoutBox * 0.5f;
    }
    // References into an unordered_map survive later inserts; this one holds until the map is
    // cleared.
    return laidOut.emplace(text, std::move(glyphs)).first->second;
}

}  // namespace

void NumberLabelMesh::Clear() {
    m_vertices.clear();
    m_colours.clear();
    m_uvs.clear();
    m_indices.clear();
    // The atlas texture and its version are kept, so a new batch need not upload an unchanged
    // page.
    m_beyondFirstPage = false;
}

void NumberLabelMesh::Add(const std::string& text, engine::Vector3 at, float unitsPerPixel,
                          engine::Color32 colour) {
    for (const engine::GlyphQuad& glyph : GlyphsOf(text)) {
        // One draw reads one atlas page.
        if (glyph.atlasPage != 0) {
            m_beyondFirstPage = true;
            continue;
        }
        const engine::Rect& r = glyph.position;
        const engine::Rect& uv = glyph.uv;
        // Scales the centred quad about the label's position: with at.x 10 and 0.5 units per
        // pixel, a glyph from -8 to 8 spans 6 to 14.
        const float x0 = at.x + r.x * unitsPerPixel, x1 = at.x + r.XMax() * unitsPerPixel;
        const float y0 = at.y + r.y * unitsPerPixel, y1 = at.y + r.YMax() * unitsPerPixel;
        // Taken before the insert, so the indices point at this glyph's own corners: base 4 gives
        // 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(m_vertices.size());
        m_vertices.insert(m_vertices.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
        m_uvs.insert(m_uvs.end(),
                     {{uv.x, uv.y}, {uv.XMax(), uv.y}, {uv.XMax(), uv.YMax()}, {uv.x, uv.YMax()}});
        m_colours.insert(m_colours.end(), 4, colour);
        m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void NumberLabelMesh::Apply(engine::Mesh& mesh) {
    if (m_beyondFirstPage)
        engine::Log::Warning("number labels: glyphs beyond the first atlas page are not drawn");
    mesh.Clear();
    // At four vertices a glyph, 16-bit indices would run out after 16384 glyphs.
    mesh.SetIndexFormat(engine::IndexFormat::UInt32);
    mesh.SetVertices(m_vertices);
    mesh.SetColors32(m_colours);
    mesh.SetUVs(0, m_uvs);
    mesh.SetTriangles(m_indices);

    const engine::GlyphAtlas& atlas = engine::UiTextSystem::Instance().Atlas();
    if (atlas.Pages().empty() || (m_atlasVersion == atlas.Version() && m_atlasTexture)) return;
    const engine::Image& page = atlas.Pages().front();
    // Pixels can be reloaded in place only while the width matches; otherwise a new texture is
    // made.
    if (!m_atlasTexture || m_atlasTexture->Width() != page.width) {
        m_atlasTexture = engine::Texture2D::FromImage(page);
        m_atlasTexture->SetName("NumberLabelAtlas");
    } else {
        m_atlasTexture->LoadRawTextureData(page.pixels);
        m_atlasTexture->Apply();
    }
    m_atlasVersion = atlas.Version();
}

// Compares with the version last uploaded by Apply.
bool NumberLabelMesh::AtlasChanged() const {
    return m_atlasVersion != engine::UiTextSystem::Instance().Atlas().Version();
}
