// The UI's draw bridge to the renderer.

#include "engine/ui/UiDraw.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace engine {

UiTexture MakeUiTexture(const std::shared_ptr<Texture2D>& texture) {
    UiTexture ui;
    if (!texture) return ui;
    ui.width = texture->Width();
    ui.height = texture->Height();
    ui.native = texture;
    return ui;
}

std::shared_ptr<Texture2D> TextureOf(const UiTexture& texture) {
    return std::const_pointer_cast<Texture2D>(std::static_pointer_cast<const Texture2D>(texture.native));
}

SpriteRef MakeUiSprite(const std::shared_ptr<Texture2D>& texture, Vector4 border, float pixelsPerUnit,
                       std::string name) {
    auto sprite = std::make_shared<UiSprite>();
    sprite->name = std::move(name);
    sprite->texture = MakeUiTexture(texture);
    sprite->rect = {0, 0, static_cast<float>(sprite->texture.width),
                    static_cast<float>(sprite->texture.height)};
    sprite->border = border;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return sprite;
}

SpriteRef LoadUiSprite(std::string_view path) {
    const std::optional<std::filesystem::path> file = Resources::Locate(path, ResourceKind::Image);
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::shared_ptr<Texture2D> texture = Texture2D::Create(1, 1);
    if (!texture->LoadImage(bytes)) {
        Log::EngineError("sprite \"{}\" does not decode", path);
        return nullptr;
    }
    texture->SetName(std::string(path));
    Vector4 border;
    float pixelsPerUnit = 100.0f;
    if (Resources::Exists(std::string(path) + ".sprite", ResourceKind::Template)) {
        if (auto meta = Resources::LoadJson(std::string(path) + ".sprite"); meta && meta->is_object()) {
            const auto& b = (*meta)["border"];
            if (b.is_array() && b.size() == 4 && b[0].is_number() && b[1].is_number() && b[2].is_number() &&
                b[3].is_number())
                border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
            if (meta->contains("pixelsPerUnit") && (*meta)["pixelsPerUnit"].is_number())
                pixelsPerUnit = (*meta)["pixelsPerUnit"].get<float>();
        }
    }
    return MakeUiSprite(texture, border, pixelsPerUnit, std::string(path));
}

UiSpriteLoader KeepingUiSpriteLoader() {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const noexcept {
            return std::hash<std::string_view>{}(path);
        }
    };
    auto kept = std::make_shared<std::unordered_map<std::string, SpriteRef, Hash, std::equal_to<>>>();
    return UiSpriteLoader{[kept](std::string_view path) -> SpriteRef {
        if (auto found = kept->find(path); found != kept->end()) return found->second;
        SpriteRef sprite = LoadUiSprite(path);
        if (sprite) kept->emplace(std::string(path), sprite);
        return sprite;
    }};
}

UiRenderer::UiRenderer(World& world) : m_world(world) {
    m_material = Material::Create(Shader::Find("UI/Default"));
    m_hook = world.Hooks().Add(FramePhase::Render, [this] { Render(); });
    UiTextSystem::Instance().SetPageTextureProvider(
        [this](const GlyphAtlas& atlas, int page) -> const UiTexture* {
            if (page < 0 || static_cast<size_t>(page) >= atlas.Pages().size()) return nullptr;
            if (!m_glyphTexture || m_glyphVersion != atlas.Version()) {
                // Alpha8 samples as white with the glyph's coverage, so vertex colours tint the text.
                const Image& pixels = atlas.Pages()[static_cast<size_t>(page)];
                if (!m_glyphTexture || m_glyphTexture->Width() != pixels.width) {
                    m_glyphTexture = Texture2D::FromImage(pixels);
                    m_glyphTexture->SetName("GlyphAtlas");
                } else {
                    m_glyphTexture->LoadRawTextureData(pixels.pixels);
                    m_glyphTexture->Apply();
                }
                m_glyphUiTexture = MakeUiTexture(m_glyphTexture);
                m_glyphVersion = atlas.Version();
            }
            return &m_glyphUiTexture;
        });
}

UiRenderer::~UiRenderer() {
    UiTextSystem::Instance().SetPageTextureProvider(nullptr);
    m_world.Hooks().Remove(m_hook);
}

namespace {

// Items that can share one mesh and one draw call: the same texture, clip and sorting order.
bool MergesWith(const UiDrawItem& a, const UiDrawItem& b) {
    const void* textureA = a.texture ? a.texture->native.get() : nullptr;
    const void* textureB = b.texture ? b.texture->native.get() : nullptr;
    return textureA == textureB && a.clip == b.clip && a.sortingOrder == b.sortingOrder;
}

UiRenderer::Bounds BoundsOf(const UiDrawItem& item) {
    if (item.vertices.empty()) return {0, 0, 0, 0};
    UiRenderer::Bounds b{item.vertices.front().position.x, item.vertices.front().position.y,
                         item.vertices.front().position.x, item.vertices.front().position.y};
    for (const UIVertex& v : item.vertices) {
        b.x0 = std::min(b.x0, v.position.x), b.y0 = std::min(b.y0, v.position.y);
        b.x1 = std::max(b.x1, v.position.x), b.y1 = std::max(b.y1, v.position.y);
    }
    return b;
}

// Touching counts: the test only has to be sure that items it calls apart share no pixel.
bool Overlap(const UiRenderer::Bounds& a, const UiRenderer::Bounds& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

}  // namespace

void UiRenderer::OrderForBatching(std::size_t begin, std::size_t end, bool reorder) {
    // Blending makes order matter only where items cover the same pixels. Each item gets a level:
    // above every earlier item it overlaps, or level with one that draws alike. Drawing level by
    // level, alike items together, keeps every overlapping pair in its order, so no pixel changes,
    // while a list's backgrounds and labels become one draw each instead of one per row.
    const std::vector<UiDrawItem>& items = m_items;
    m_bounds.clear();
    m_levels.clear();
    m_kinds.clear();
    m_order.clear();
    if (!reorder) {
        for (std::size_t i = begin; i < end; ++i) m_order.push_back(static_cast<std::uint32_t>(i));
        return;
    }
    for (std::size_t i = begin; i < end; ++i) {
        const Bounds bounds = BoundsOf(items[i]);
        int level = 0;
        int kind = -1;
        for (std::size_t j = begin; j < i; ++j) {
            const std::size_t k = j - begin;
            const bool alike = MergesWith(items[j], items[i]);
            if (alike && kind < 0) kind = m_kinds[k];
            if (items[j].sortingOrder != items[i].sortingOrder) {
                // A lower sorting order always draws first: it is a floor, not a neighbour.
                level = std::max(level, m_levels[k] + 1);
                continue;
            }
            if (Overlap(m_bounds[k], bounds)) level = std::max(level, m_levels[k] + (alike ? 0 : 1));
        }
        if (kind < 0) kind = static_cast<int>(i - begin);
        m_bounds.push_back(bounds);
        m_levels.push_back(level);
        m_kinds.push_back(kind);
        m_order.push_back(static_cast<std::uint32_t>(i));
    }
    std::sort(m_order.begin(), m_order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::size_t ka = a - begin, kb = b - begin;
        if (m_levels[ka] != m_levels[kb]) return m_levels[ka] < m_levels[kb];
        if (m_kinds[ka] != m_kinds[kb]) return m_kinds[ka] < m_kinds[kb];
        return a < b;
    });
}

void UiRenderer::Render() {
    CollectUiDraw(m_world, m_items);
    const std::vector<UiDrawItem>& items = m_items;
    m_lastDraws = 0;
    m_lastItems = static_cast<int>(items.size());
    if (items.empty() || !m_material) return;

    // Runs of items through one view: each camera canvas through its camera, overlays in pixels.
    std::size_t meshesUsed = 0;
    std::size_t begin = 0;
    while (begin < items.size()) {
        std::size_t end = begin;
        while (end < items.size() && items[end].cameraDepth == items[begin].cameraDepth &&
               items[end].camera == items[begin].camera)
            ++end;
        CameraView view;
        const Object* cameraObject = items[begin].camera.Get();
        const Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
        if (camera) {
            view = camera->CurrentView();
        } else {
            const Vector2 screen = UiScreen::Size();
            view.position = {screen.x * 0.5f, screen.y * 0.5f, -100.0f};
            view.orthographicSize = screen.y * 0.5f;
            view.nearClipPlane = -1000.0f;
            view.farClipPlane = 1000.0f;
        }
        view.clearFlags = CameraClearFlags::Nothing;
        m_draws.clear();
        // Apart in x and y is apart on screen only when the view looks straight down z.
        const Vector3 forward = view.rotation.Rotate({0, 0, 1});
        OrderForBatching(begin, end, std::fabs(forward.x) < 1e-6f && std::fabs(forward.y) < 1e-6f);
        // One mesh and one draw per run of items that share a texture: the vertices are in world
        // space already, so they only need appending.
        const std::size_t count = end - begin;
        for (std::size_t runBegin = 0; runBegin < count;) {
            std::size_t runEnd = runBegin + 1;
            while (runEnd < count && MergesWith(items[m_order[runBegin]], items[m_order[runEnd]])) ++runEnd;
            if (meshesUsed == m_meshes.size()) {
                m_meshes.push_back(Mesh::Create());
                m_meshes.back()->SetIndexFormat(IndexFormat::UInt32);
            }
            Mesh& mesh = *m_meshes[meshesUsed++];
            m_positions.clear();
            m_colours.clear();
            m_uvs.clear();
            m_indices.clear();
            for (std::size_t r = runBegin; r < runEnd; ++r) {
                const UiDrawItem& item = items[m_order[r]];
                const auto base = static_cast<std::uint32_t>(m_positions.size());
                const auto vertexCount = static_cast<int>(item.vertices.size());
                for (const UIVertex& v : item.vertices) {
                    m_positions.push_back(v.position);
                    m_colours.push_back(v.color);
                    m_uvs.push_back(v.uv0);
                }
                // An index outside the widget's own vertices must not reach a neighbour's: it goes
                // past the end, where the upload drops its triangle, as it would drawn alone.
                for (int index : item.indices)
                    m_indices.push_back(index < 0 || index >= vertexCount
                                            ? std::numeric_limits<std::uint32_t>::max()
                                            : base + static_cast<std::uint32_t>(index));
            }
            mesh.Clear();
            // Each mesh takes whichever run falls to it, so its fill changes from frame to frame:
            // it grows by half again rather than to the exact size, and a mesh that has to grow a
            // second time takes room for the largest run yet, so a list that moves soon stops
            // growing its meshes.
            m_largestRun = {std::max(m_largestRun.first, m_positions.size()),
                            std::max(m_largestRun.second, m_indices.size())};
            if (mesh.VertexCapacity() < m_positions.size() || mesh.IndexCapacity() < m_indices.size()) {
                const bool grownBefore = mesh.VertexCapacity() > 0;
                const std::size_t vertices = grownBefore ? m_largestRun.first : m_positions.size();
                const std::size_t indices = grownBefore ? m_largestRun.second : m_indices.size();
                mesh.Reserve(vertices * 3 / 2, indices * 3 / 2);
            }
            mesh.SetVertices(m_positions);
            mesh.SetColors32(m_colours);
            mesh.SetUVs(0, m_uvs);
            mesh.SetTriangles(m_indices);
            const UiDrawItem& first = items[m_order[runBegin]];
            DrawItem& draw = m_draws.emplace_back();
            draw.mesh = &mesh;
            draw.material = m_material.get();
            draw.sortingOrder = first.sortingOrder;
            draw.hierarchyOrder = runBegin;
            // The camera's culling mask sees the widget's layer, as it sees any renderer's.
            if (const Graphic* graphic = first.graphic.Get(); graphic && graphic->GetObject())
                draw.renderLayer = graphic->GetObject()->Layer();
            if (first.clip) {
                draw.useClipRect = true;
                draw.clipRect = {first.clip->x, first.clip->y, first.clip->XMax(), first.clip->YMax()};
            }
            std::shared_ptr<Texture2D> texture = first.texture ? TextureOf(*first.texture) : nullptr;
            draw.mainTexture = texture ? TextureSource(texture) : TextureSource(Texture2D::White());
            runBegin = runEnd;
        }
        m_lastDraws += static_cast<int>(m_draws.size());
        RenderCameraItems(view, m_draws);
        begin = end;
    }
    // The textures stay referenced by the widgets, not by last frame's draw list.
    m_draws.clear();
}

}  // namespace engine
