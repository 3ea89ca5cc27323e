#include "paint/canvas/CardNumberManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/FillProgress.h"
#include "paint/canvas/GameShaders.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Digits laid out once per text at the raster size; the quads are centred on the label point.
const engine::TextLayoutResult& LayoutOf(const std::string& text) {
    static std::unordered_map<std::string, engine::TextLayoutResult> cache;
    static std::uint64_t cachedFor = 0;
    engine::UiTextSystem& system = engine::UiTextSystem::Instance();
    // A cleared atlas moves every glyph: lay out again.
    if (system.Atlas().GlyphCount() == 0 && cachedFor != 0) cache.clear();
    auto found = cache.find(text);
    if (found != cache.end()) return found->second;
    engine::TextStyle style;
    style.fontSize = static_cast<float>(CardNumberManager::kRasterPixels);
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.wrap = engine::TextWrap::Overflow;
    style.richText = false;
    const float box = static_cast<float>(CardNumberManager::kRasterPixels) * 4.0f;
    engine::TextLayoutResult laid =
        engine::LayoutText(text, style, {box, box}, system.Fonts(), system.Atlas());
    for (engine::GlyphQuad& glyph : laid.glyphs) {
        glyph.position.x -= box * 0.5f;
        glyph.position.y -= box * 0.5f;
    }
    cachedFor = system.Atlas().Version();
    return cache.emplace(text, std::move(laid)).first->second;
}

}  // namespace

float CardNumberManager::FontSizeForDiameter(float unitsPerPixel, int diameter) {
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
    label.position = {pixelToUnit * static_cast<float>(region.centerX), pixelToUnit * static_cast<float>(row),
                      -5.0f};
    label.fontSize = FontSizeForDiameter(pixelToUnit, region.diameter);
    label.alpha = 0.0f;
    label.text = std::to_string(region.palatteId);
    return label;
}

void CardNumberManager::ShowNumberByID(int uid, bool /*show*/) {
    if (m_cardNumDict.erase(uid) > 0) m_dirty = true;
}

void CardNumberManager::UpdateNumberHideStatus(float scale) {
    for (auto& [uid, label] : m_cardNumDict) {
        const float alpha = std::clamp(label.fontSize * scale, 0.0f, 1.0f);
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
    if (m_dirty || m_atlasVersion != engine::UiTextSystem::Instance().Atlas().Version()) Rebuild();
}

const std::shared_ptr<engine::Mesh>& CardNumberManager::BuildMesh() {
    if (m_dirty || !m_mesh) Rebuild();
    return m_mesh;
}

void CardNumberManager::Rebuild() {
    m_dirty = false;
    if (!m_mesh) m_mesh = engine::Mesh::Create();
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Color32> colours;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
    vertices.reserve(m_cardNumDict.size() * 8);
    bool skippedPage = false;
    for (const auto& [uid, label] : m_cardNumDict) {
        if (label.alpha <= 0.0f) continue;
        const engine::TextLayoutResult& laid = LayoutOf(label.text);
        const float scale = label.fontSize * kUnitsPerFontSize / static_cast<float>(kRasterPixels);
        const engine::Color32 colour{0, 0, 0, static_cast<std::uint8_t>(std::lround(label.alpha * 255.0f))};
        for (const engine::GlyphQuad& glyph : laid.glyphs) {
            // One draw holds one atlas page; digits fit the first page by far.
            if (glyph.atlasPage != 0) {
                skippedPage = true;
                continue;
            }
            const auto base = static_cast<std::uint32_t>(vertices.size());
            const float x0 = label.position.x + glyph.position.x * scale;
            const float y0 = label.position.y + glyph.position.y * scale;
            const float x1 = x0 + glyph.position.width * scale;
            const float y1 = y0 + glyph.position.height * scale;
            vertices.push_back({x0, y0, 0.0f});
            vertices.push_back({x1, y0, 0.0f});
            vertices.push_back({x1, y1, 0.0f});
            vertices.push_back({x0, y1, 0.0f});
            uvs.push_back({glyph.uv.x, glyph.uv.y});
            uvs.push_back({glyph.uv.x + glyph.uv.width, glyph.uv.y});
            uvs.push_back({glyph.uv.x + glyph.uv.width, glyph.uv.y + glyph.uv.height});
            uvs.push_back({glyph.uv.x, glyph.uv.y + glyph.uv.height});
            for (int i = 0; i < 4; ++i) colours.push_back(colour);
            for (const std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + corner);
        }
    }
    if (skippedPage) engine::Log::Warning("number labels: glyphs beyond the first atlas page are not drawn");
    m_mesh->Clear();
    m_mesh->SetIndexFormat(engine::IndexFormat::UInt32);
    m_mesh->SetVertices(vertices);
    m_mesh->SetColors32(colours);
    m_mesh->SetUVs(0, uvs);
    m_mesh->SetTriangles(indices);
    m_mesh->RecalculateBounds();

    engine::GlyphAtlas& atlas = engine::UiTextSystem::Instance().Atlas();
    if (!atlas.Pages().empty() && (m_atlasVersion != atlas.Version() || !m_atlasTexture)) {
        const engine::Image& page = atlas.Pages().front();
        if (!m_atlasTexture || m_atlasTexture->Width() != page.width) {
            m_atlasTexture = engine::Texture2D::FromImage(page);
            m_atlasTexture->SetName("NumberLabelAtlas");
        } else {
            m_atlasTexture->LoadRawTextureData(page.pixels);
            m_atlasTexture->Apply();
        }
        m_atlasVersion = atlas.Version();
    }
    if (engine::Object* object = GetObject()) {
        if (auto* filter = object->GetComponent<engine::MeshFilter>()) filter->SetMesh(m_mesh);
        if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) {
            if (renderer->GetSharedMaterial() && m_atlasTexture)
                renderer->GetSharedMaterial()->SetTexture(engine::Shader::PropertyToID("_MainTex"),
                                                          m_atlasTexture);
        }
    }
}
