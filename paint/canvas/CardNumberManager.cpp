/*
 * Keeps labels for unfilled regions and draws them through a single mesh. InitNumbers creates them
 * fully transparent, UpdateNumberHideStatus gives them an alpha from the zoom, and ShowNumberByID
 * drops a label once its region is filled. These methods change m_cardNumDict and raise m_dirty;
 * Rebuild makes the mesh later, from LateUpdate or BuildMesh, so many changes can share one
 * rebuild.
 */
#include "paint/canvas/CardNumberManager.h"

#include "engine/core/Object.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/FillProgress.h"
#include "paint/canvas/GameShaders.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

float CardNumberManager::FontSizeForDiameter(float unitsPerPixel, int diameter) {
    // At 0.01 units a pixel a diameter of 10 gives 1.2, while 4 gives 0.48 and is raised to 0.5,
    // and 40 gives 4.8 and is cut to 4.
    return std::clamp(unitsPerPixel * static_cast<float>(diameter) * 12.0f, kMinFontSize, kMaxFontSize);
}

void CardNumberManager::Awake() {
    engine::Object* object = GetObject();
    object->GetOrAddComponent<engine::MeshFilter>();
    auto& renderer = object->GetOrAddComponent<engine::MeshRenderer>();
    renderer.SetSortingLayerName("Default");
    renderer.SetSortingOrder(3);
    // The renderer's default material ignores textures; labels need the glyph coverage.
    auto shader = FindGameShader("Paint/NumberLabel");
    if (!shader) shader = engine::Shader::Find("Sprites/Default");
    renderer.SetSharedMaterial(engine::Material::Create(shader));
}

// Adds to the labels already there: a uid that has one keeps it, so another picture needs Reset
// first.
void CardNumberManager::InitNumbers(const ArtRawData& metaInfo, float unitsPerPixel,
                                    const FillProgress& progress, int width, int height) {
    pixelToUnit = unitsPerPixel;
    texWidth = width;
    texHeight = height;
    const std::unordered_set<int> filled(progress.filledRegions.begin(), progress.filledRegions.end());
    for (const ArtRegion& region : metaInfo.regions) {
        if (filled.contains(region.uid)) continue;
        m_cardNumDict.try_emplace(region.uid, SpawnCardNumber(region));
    }
    m_dirty = true;
}

CardNumberManager::Label CardNumberManager::SpawnCardNumber(const ArtRegion& region) const {
    Label label;
    // Rows from the top turned into rows from the bottom, in 64-bit so no stored value overflows.
    const auto row = static_cast<std::int64_t>(texHeight) - region.centerY - 1;
    // In a picture 100 high, centerY 0 becomes row 99 and centerY 99 becomes row 0.
    label.position = {pixelToUnit * static_cast<float>(region.centerX), pixelToUnit * static_cast<float>(row),
                      -5.0f};
    label.fontSize = FontSizeForDiameter(pixelToUnit, region.diameter);
    label.alpha = 0.0f;
    label.text = std::to_string(region.palatteId);
    return label;
}

// The flag is not read: either value erases the label, and only InitNumbers can bring it back.
void CardNumberManager::ShowNumberByID(int uid, bool /*show*/) {
    if (m_cardNumDict.erase(uid) > 0) m_dirty = true;
}

float CardNumberManager::ScreenHeight(const Label& label, float screenPixelsPerUnit) const {
    const engine::Object* object = GetObject();
    const float objectScale = object ? std::abs(object->GetTransform().LossyScale().y) : 1.0f;
    return label.fontSize * kUnitsPerFontSize * objectScale * screenPixelsPerUnit;
}

void CardNumberManager::UpdateNumberHideStatus(float scale, float screenPixelsPerUnit) {
    for (auto& [uid, label] : m_cardNumDict) {
        // Large labels appear sooner: size 4 is opaque from scale 0.25 on, while size 0.5 never
        // gets beyond 0.5. The legibility factor then multiplies this, so a number 8 pixels high
        // keeps (8 - 7) / (9 - 7) = half of it.
        float alpha = std::clamp(label.fontSize * scale, 0.0f, 1.0f);
        if (screenPixelsPerUnit > 0.0f) {
            const float height = ScreenHeight(label, screenPixelsPerUnit);
            alpha *= std::clamp((height - kLegiblePixels) / (kClearPixels - kLegiblePixels), 0.0f, 1.0f);
        }
        // An unchanged alpha leaves m_dirty alone, so a zoom step that alters no label builds no
        // mesh.
        if (alpha != label.alpha) {
            label.alpha = alpha;
            m_dirty = true;
        }
    }
}

void CardNumberManager::Reset() {
    m_cardNumDict.clear();
    m_dirty = true;
}

void CardNumberManager::OnDestroy() {
    m_cardNumDict.clear();
    if (m_mesh) m_mesh->Destroy();
    m_mesh.reset();
}

void CardNumberManager::LateUpdate() {
    if (m_dirty || m_labels.AtlasChanged()) Rebuild();
}

const std::shared_ptr<engine::Mesh>& CardNumberManager::BuildMesh() {
    if (m_dirty || !m_mesh) Rebuild();
    return m_mesh;
}

void CardNumberManager::Rebuild() {
    m_dirty = false;
    if (!m_mesh) m_mesh = engine::Mesh::Create();
    m_labels.Clear();
    for (const auto& [uid, label] : m_cardNumDict) {
        // Hidden labels add no quads; the others pass their alpha as a byte, 0.5 becoming 128.
        if (label.alpha <= 0.0f) continue;
        const float scale = label.fontSize * kUnitsPerFontSize / static_cast<float>(kRasterPixels);
        m_labels.Add(label.text, label.position, scale,
                     {0, 0, 0, static_cast<std::uint8_t>(std::lround(label.alpha * 255.0f))});
    }
    m_labels.Apply(*m_mesh);
    if (engine::Object* object = GetObject()) {
        if (auto* filter = object->GetComponent<engine::MeshFilter>()) filter->SetMesh(m_mesh);
        if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) {
            if (renderer->GetSharedMaterial() && m_labels.AtlasTexture())
                renderer->GetSharedMaterial()->SetTexture(engine::Shader::PropertyToID("_MainTex"),
                                                          m_labels.AtlasTexture());
        }
    }
}
