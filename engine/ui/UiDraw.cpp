// The UI's draw bridge to the renderer.

#include "engine/ui/UiDraw.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <iterator>
#include <limits>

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

// Items that can share one mesh and one draw call: the same texture, clip and sorting order, and
// next to each other in draw order, so merging changes no pixel.
bool MergesWith(const UiDrawItem& a, const UiDrawItem& b) {
    const void* textureA = a.texture ? a.texture->native.get() : nullptr;
    const void* textureB = b.texture ? b.texture->native.get() : nullptr;
    return textureA == textureB && a.clip == b.clip && a.sortingOrder == b.sortingOrder;
}

}  // namespace

void UiRenderer::Render() {
    const std::vector<UiDrawItem> items = CollectUiDraw(m_world);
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
        // One mesh and one draw per run of items that share a texture: the vertices are in world
        // space already, so they only need appending.
        for (std::size_t runBegin = begin; runBegin < end;) {
            std::size_t runEnd = runBegin + 1;
            while (runEnd < end && MergesWith(items[runBegin], items[runEnd])) ++runEnd;
            if (meshesUsed == m_meshes.size()) {
                m_meshes.push_back(Mesh::Create());
                m_meshes.back()->SetIndexFormat(IndexFormat::UInt32);
            }
            Mesh& mesh = *m_meshes[meshesUsed++];
            m_positions.clear();
            m_colours.clear();
            m_uvs.clear();
            m_indices.clear();
            for (std::size_t i = runBegin; i < runEnd; ++i) {
                const auto base = static_cast<std::uint32_t>(m_positions.size());
                const auto count = static_cast<int>(items[i].vertices.size());
                for (const UIVertex& v : items[i].vertices) {
                    m_positions.push_back(v.position);
                    m_colours.push_back(v.color);
                    m_uvs.push_back(v.uv0);
                }
                // An index outside the widget's own vertices must not reach a neighbour's: it goes
                // past the end, where the upload drops its triangle, as it would drawn alone.
                for (int index : items[i].indices)
                    m_indices.push_back(index < 0 || index >= count
                                            ? std::numeric_limits<std::uint32_t>::max()
                                            : base + static_cast<std::uint32_t>(index));
            }
            mesh.Clear();
            mesh.SetVertices(m_positions);
            mesh.SetColors32(m_colours);
            mesh.SetUVs(0, m_uvs);
            mesh.SetTriangles(m_indices);
            const UiDrawItem& first = items[runBegin];
            DrawItem& draw = m_draws.emplace_back();
            draw.mesh = &mesh;
            draw.material = m_material.get();
            draw.sortingOrder = first.sortingOrder;
            draw.hierarchyOrder = runBegin;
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
