// The UI's draw bridge to the renderer.

#include "engine/ui/UiDraw.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <iterator>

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

void UiRenderer::Render() {
    const std::vector<UiDrawItem> items = CollectUiDraw(m_world);
    m_lastDraws = 0;
    if (items.empty() || !m_material) return;
    if (m_meshes.size() < items.size()) m_meshes.resize(items.size());

    // Runs of items through one view: each camera canvas through its camera, overlays in pixels.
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
        std::vector<DrawItem> draws;
        draws.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            const UiDrawItem& item = items[i];
            std::shared_ptr<Mesh>& mesh = m_meshes[i];
            if (!mesh) {
                mesh = Mesh::Create();
                mesh->SetIndexFormat(IndexFormat::UInt32);
            }
            std::vector<Vector3> positions;
            std::vector<Color32> colours;
            std::vector<Vector2> uvs;
            positions.reserve(item.vertices.size());
            colours.reserve(item.vertices.size());
            uvs.reserve(item.vertices.size());
            for (const UIVertex& v : item.vertices) {
                positions.push_back(v.position);
                colours.push_back(v.color);
                uvs.push_back(v.uv0);
            }
            std::vector<std::uint32_t> indices(item.indices.begin(), item.indices.end());
            mesh->Clear();
            mesh->SetVertices(positions);
            mesh->SetColors32(colours);
            mesh->SetUVs(0, uvs);
            mesh->SetTriangles(indices);
            DrawItem draw;
            draw.mesh = mesh.get();
            draw.material = m_material.get();
            draw.sortingOrder = item.sortingOrder;
            draw.hierarchyOrder = i;
            if (item.clip) {
                draw.useClipRect = true;
                draw.clipRect = {item.clip->x, item.clip->y, item.clip->XMax(), item.clip->YMax()};
            }
            std::shared_ptr<Texture2D> texture = item.texture ? TextureOf(*item.texture) : nullptr;
            draw.mainTexture = texture ? TextureSource(texture) : TextureSource(Texture2D::White());
            draws.push_back(draw);
        }
        m_lastDraws += static_cast<int>(draws.size());
        RenderCameraView(view, std::move(draws));
        begin = end;
    }
}

}  // namespace engine
