/*
 * Keeps one optional label per block and draws the visible ones as a single mesh. Init stores the
 * coordinate mapping and starts a task that makes the views in a later frame. From then on zooming
 * and filling only change flags on the views and mark the mesh dirty. LateUpdate, or BuildMesh on
 * demand, then turns the shown views into geometry, so several changes in one frame cost one
 * rebuild.
 */
#include "coloring/board/NumberControl.h"

#include "core/ColorEggPerf.h"
#include "core/Download.h"
#include "paint/canvas/GameShaders.h"
#include "paint/canvas/NumberLabelMesh.h"

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/gfx/Gfx.h"

#include <algorithm>
#include <cmath>

namespace Vantrel {

namespace {

// The variable exists only for its initializer, which registers the reset; after one, the next
// CreateViews loads the digits again.
[[maybe_unused]] const bool kFirstReset =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { NumberControl::sIsFirst = true; });

const int kMainTex = engine::Shader::PropertyToID("_MainTex");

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
    // A font size of 1.5 gives t = 3, so the label shows below an orthographic size of 3.3; a font
    // size of 3 is capped at 4.4 and shows below 4.7.
    const float t = std::clamp(2.0f * m_fontSize, 0.05f, 4.4f);
    const float v = Ambermoss::Utils::Common::Normalization1To0(scale, t, t + 0.3f);
    if (v <= 0) {
        if (!m_shown) return false;
        m_shown = false;
        return true;
    }
    // A label already shown reports no change, which spares a rebuild, and a filled one stays
    // hidden at any zoom.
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
    // Each control has a material of its own, because Rebuild writes the atlas texture into it.
    renderer.SetSharedMaterial(engine::Material::Create(shader));
}

void NumberControl::Init(const std::vector<Data::ColorNumInfo>& numInfos,
                         ImagePosToBoardPos imagePosToBoardPos) {
    _ImagePosToBoardPos = std::move(imagePosToBoardPos);
    // Mapping two points one unit apart cancels the offset: x = 0 to -4.5 and x = 1 to -4.49 give
    // a scale of 0.01. This relies on a linear mapping with equal scale on both axes.
    const engine::Vector3 origin = _ImagePosToBoardPos({0, 0, 0}), unit = _ImagePosToBoardPos({1, 0, 0});
    m_layerUnitsPerPictureUnit = std::abs(unit.x - origin.x);
    // Slots stay empty until the task fills them, so FilledBlock and OnPinch find nothing to
    // change before that.
    _views.assign(numInfos.size(), std::nullopt);
    m_created = false;
    StartTask(CreateViews(&numInfos));
}

engine::Task<> NumberControl::CreateViews(const std::vector<Data::ColorNumInfo>* numInfos) {
    co_await engine::NextFrame();
    if (sIsFirst) {
        // Cleared before the waits, so another board starting during them does not load the digits
        // too.
        sIsFirst = false;
        // The digits go into the atlas before the first label needs them.
        NumberLabelMesh digits;
        for (char digit = '0'; digit <= '9'; ++digit) digits.Add(std::string(1, digit), {}, 1, {});
        co_await engine::NextFrame();
        co_await engine::NextFrame();
    }
    // Blocks filled meanwhile (or restored filled) have their label data inactive: no label.
    for (std::size_t i = 0; i < numInfos->size() && i < _views.size(); ++i)
        if ((*numInfos)[i].active) _views[i] = CreateNumView((*numInfos)[i]);
    m_created = true;
    // New views start hidden, so labels appear only after an OnPinch that follows this point.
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
    // Must come before Hide, which clears the shown flag tested here.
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
    if (m_dirty || (m_mesh && m_labels.AtlasChanged())) Rebuild();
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
    m_labels.Clear();
    for (const auto& view : _views) {
        if (!view || !view->IsShown()) continue;
        // Font size 1.5 is 5 picture units tall; at 0.01 layer units each that is 0.05, spread
        // over the raster height in pixels.
        const float unitsPerPixel = view->FontSize() * kPictureUnitsPerFontSize * m_layerUnitsPerPictureUnit /
                                    static_cast<float>(NumberLabelMesh::kRasterPixels);
        m_labels.Add(view->Text(), view->localPosition, unitsPerPixel,
                     {0, 0, 0, static_cast<std::uint8_t>(std::lround(view->Alpha() * 255.0f))});
    }
    m_labels.Apply(*m_mesh);
    engine::Object* object = GetObject();
    if (auto* filter = object->GetComponent<engine::MeshFilter>()) filter->SetMesh(m_mesh);
    if (auto* renderer = object->GetComponent<engine::MeshRenderer>();
        renderer && renderer->GetSharedMaterial() && m_labels.AtlasTexture())
        renderer->GetSharedMaterial()->SetTexture(kMainTex, m_labels.AtlasTexture());
}

}  // namespace Vantrel
