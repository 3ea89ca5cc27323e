#include "coloring/board/NumberControl.h"

#include "core/ColorEggPerf.h"
#include "core/Download.h"
#include "paint/canvas/GameShaders.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/gfx/Gfx.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Vantrel {

namespace {

[[maybe_unused]] const bool kFirstReset =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { NumberControl::sIsFirst = true; });

const int kMainTex = engine::Shader::PropertyToID("_MainTex");
constexpr float kLayoutBox = NumberControl::kRasterPixels * 4.0f;

// A number's glyph quads at the raster size, centred on the origin; laid out once per number and
// again after the atlas was cleared (which moves every glyph).
const std::vector<engine::GlyphQuad>& GlyphsOf(const std::string& text) {
    static std::unordered_map<std::string, std::vector<engine::GlyphQuad>> laidOut;
    static std::uint64_t atlasVersionSeen = 0;
    engine::UiTextSystem& system = engine::UiTextSystem::Instance();
    if (system.Atlas().GlyphCount() == 0 && atlasVersionSeen != 0) laidOut.clear();
    if (auto found = laidOut.find(text); found != laidOut.end()) return found->second;
    engine::TextStyle style;
    style.fontSize = static_cast<float>(NumberControl::kRasterPixels);
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.wrap = engine::TextWrap::Overflow;
    style.richText = false;
    std::vector<engine::GlyphQuad> glyphs =
        engine::LayoutText(text, style, {kLayoutBox, kLayoutBox}, system.Fonts(), system.Atlas()).glyphs;
    for (engine::GlyphQuad& glyph : glyphs) {
        glyph.position.x -= kLayoutBox * 0.5f;
        glyph.position.y -= kLayoutBox * 0.5f;
    }
    atlasVersionSeen = system.Atlas().Version();
    return laidOut.emplace(text, std::move(glyphs)).first->second;
}

}  // namespace

// ---- ColorNumView -----------------------------------------------------------------------------

void ColorNumView::SetColorInfo(const Data::ColorNumInfo& info) {
    m_text = std::to_string(info.num);
    m_fontSize = info.r;
    m_alpha = 1;
    m_shown = false;
}

bool ColorNumView::OnPinch(float scale) {
    return OnPinch(scale, Vantrel::ColorEgg::ColorEggPerf::isForceOpenNumber());
}

bool ColorNumView::OnPinch(float scale, bool forceOpenNumber) {
    if (forceOpenNumber) {
        const bool changed = m_alpha != 1;
        m_alpha = 1;
        return changed;
    }
    const float t = std::clamp(2.0f * m_fontSize, 0.05f, 4.4f);
    const float v = Ambermoss::Utils::Common::Normalization1To0(scale, t, t + 0.3f);
    if (v <= 0) {
        if (!m_shown) return false;
        m_shown = false;
        return true;
    }
    if (m_shown || _isFill) return false;
    m_shown = true;
    return true;
}

void ColorNumView::Hide() {
    _isFill = true;
    m_shown = false;
}

// ---- NumberControl ----------------------------------------------------------------------------

void NumberControl::Awake() {
    engine::Object* object = GetObject();
    object->GetOrAddComponent<engine::MeshFilter>();
    auto& renderer = object->GetOrAddComponent<engine::MeshRenderer>();
    // Over the blocks and their outlines.
    renderer.SetSortingOrder(1);
    auto shader = FindGameShader("Paint/NumberLabel");
    if (!shader) shader = engine::Shader::Find("Sprites/Default");
    renderer.SetSharedMaterial(engine::Material::Create(shader));
}

void NumberControl::Init(const std::vector<Data::ColorNumInfo>& numInfos,
                         ImagePosToBoardPos imagePosToBoardPos) {
    _ImagePosToBoardPos = std::move(imagePosToBoardPos);
    const engine::Vector3 origin = _ImagePosToBoardPos({0, 0, 0}), unit = _ImagePosToBoardPos({1, 0, 0});
    m_layerUnitsPerPictureUnit = std::abs(unit.x - origin.x);
    _views.assign(numInfos.size(), std::nullopt);
    m_created = false;
    StartTask(CreateViews(numInfos));
}

engine::Task<> NumberControl::CreateViews(std::vector<Data::ColorNumInfo> numInfos) {
    co_await engine::NextFrame();
    if (sIsFirst) {
        sIsFirst = false;
        // The digits go into the atlas before the first label needs them.
        for (char digit = '0'; digit <= '9'; ++digit) (void)GlyphsOf(std::string(1, digit));
        co_await engine::NextFrame();
        co_await engine::NextFrame();
    }
    // Blocks filled meanwhile (or restored filled) have their label data inactive: no label.
    for (std::size_t i = 0; i < numInfos.size() && i < _views.size(); ++i)
        if (numInfos[i].active) _views[i] = CreateNumView(numInfos[i]);
    m_created = true;
    m_dirty = true;
}

ColorNumView NumberControl::CreateNumView(const Data::ColorNumInfo& info) const {
    const engine::Vector3 p = _ImagePosToBoardPos({info.x, info.y, 0});
    ColorNumView view;
    view.SetColorInfo(info);
    view.localPosition = {p.x, p.y, 0};
    return view;
}

void NumberControl::FilledBlock(int blockId) {
    if (blockId < 0 || static_cast<std::size_t>(blockId) >= _views.size()) return;
    auto& view = _views[static_cast<std::size_t>(blockId)];
    if (!view) return;
    if (view->IsShown()) m_dirty = true;
    view->Hide();
}

void NumberControl::OnPinch(float scale) {
    const bool forced = Vantrel::ColorEgg::ColorEggPerf::isForceOpenNumber();
    for (auto& view : _views)
        if (view && view->OnPinch(scale, forced)) m_dirty = true;
}

int NumberControl::ShownCount() const {
    return static_cast<int>(std::count_if(_views.begin(), _views.end(),
                                          [](const auto& view) { return view && view->IsShown(); }));
}

void NumberControl::LateUpdate() {
    if (m_dirty || (m_mesh && m_atlasVersion != engine::UiTextSystem::Instance().Atlas().Version()))
        Rebuild();
}

void NumberControl::OnDestroy() {
    _views.clear();
    if (m_mesh) m_mesh->Destroy();
    m_mesh.reset();
}

const std::shared_ptr<engine::Mesh>& NumberControl::BuildMesh() {
    if (m_dirty || !m_mesh) Rebuild();
    return m_mesh;
}

void NumberControl::Rebuild() {
    m_dirty = false;
    if (!m_mesh) m_mesh = engine::Mesh::Create();
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Color32> colours;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
    bool beyondFirstPage = false;
    for (const auto& view : _views) {
        if (!view || !view->IsShown()) continue;
        const float scale = view->FontSize() * kPictureUnitsPerFontSize * m_layerUnitsPerPictureUnit /
                            static_cast<float>(kRasterPixels);
        const engine::Color32 colour{0, 0, 0, static_cast<std::uint8_t>(std::lround(view->Alpha() * 255.0f))};
        const engine::Vector3 at = view->localPosition;
        for (const engine::GlyphQuad& glyph : GlyphsOf(view->Text())) {
            // One draw reads one atlas page; digits fit the first by far.
            if (glyph.atlasPage != 0) {
                beyondFirstPage = true;
                continue;
            }
            const engine::Rect& r = glyph.position;
            const engine::Rect& uv = glyph.uv;
            const auto base = static_cast<std::uint32_t>(vertices.size());
            vertices.insert(vertices.end(), {{at.x + r.x * scale, at.y + r.y * scale, 0},
                                             {at.x + r.XMax() * scale, at.y + r.y * scale, 0},
                                             {at.x + r.XMax() * scale, at.y + r.YMax() * scale, 0},
                                             {at.x + r.x * scale, at.y + r.YMax() * scale, 0}});
            uvs.insert(uvs.end(),
                       {{uv.x, uv.y}, {uv.XMax(), uv.y}, {uv.XMax(), uv.YMax()}, {uv.x, uv.YMax()}});
            colours.insert(colours.end(), 4, colour);
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    if (beyondFirstPage)
        engine::Log::Warning("vector labels: glyphs beyond the first atlas page are not drawn");
    m_mesh->Clear();
    m_mesh->SetIndexFormat(engine::IndexFormat::UInt32);
    m_mesh->SetVertices(vertices);
    m_mesh->SetColors32(colours);
    m_mesh->SetUVs(0, uvs);
    m_mesh->SetTriangles(indices);

    const engine::GlyphAtlas& atlas = engine::UiTextSystem::Instance().Atlas();
    if (!atlas.Pages().empty() && (m_atlasVersion != atlas.Version() || !m_atlasTexture)) {
        const engine::Image& page = atlas.Pages().front();
        if (!m_atlasTexture || m_atlasTexture->Width() != page.width) {
            m_atlasTexture = engine::Texture2D::FromImage(page);
            m_atlasTexture->SetName("VectorLabelAtlas");
        } else {
            m_atlasTexture->LoadRawTextureData(page.pixels);
            m_atlasTexture->Apply();
        }
        m_atlasVersion = atlas.Version();
    }
    engine::Object* object = GetObject();
    if (auto* filter = object->GetComponent<engine::MeshFilter>()) filter->SetMesh(m_mesh);
    if (auto* renderer = object->GetComponent<engine::MeshRenderer>();
        renderer && renderer->GetSharedMaterial() && m_atlasTexture)
        renderer->GetSharedMaterial()->SetTexture(kMainTex, m_atlasTexture);
}

}  // namespace Vantrel
