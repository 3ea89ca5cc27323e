/*
 * Turns a world's active renderers into a list of draw items and passes that list to its cameras.
 * CollectFrame walks the hierarchy and asks each enabled renderer's CollectDraw to fill an item or
 * decline; sprite renderers rebuild their quad at that moment if something changed.
 * Camera::RenderAll then draws the one list for the enabled cameras by depth, while Camera::Render
 * does it for a single camera. Items point at materials and meshes that the renderers keep alive,
 * so a list serves one render and is cleared afterwards. Both entry points share the same scratch
 * lists, so one render has to finish before the next starts.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gfx/GlInternal.h"

namespace engine {
namespace {

// Created on first use and then shared by the sprite renderers that keep the default. Changing it
// changes all of those; Renderer::GetMaterial gives a renderer its own copy.
const std::shared_ptr<Material>& DefaultSpriteMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create(Shader::Find("Sprites/Default"));
        m->SetName("Sprites-Default");
        return m;
    }();
    return material;
}

const std::shared_ptr<Material>& DefaultMeshMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create(Shader::Find("Unlit/VertexColor"));
        m->SetName("Default-VertexColor");
        return m;
    }();
    return material;
}

// What one frame's cameras draw, kept from frame to frame so a steady frame allocates nothing
// here. The renderer runs on the main thread only.
struct FrameScratch {
    std::vector<DrawItem> items;
    std::vector<Camera*> cameras;
};
FrameScratch& Scratch() {
    static FrameScratch scratch;
    return scratch;
}

// Active objects depth-first in hierarchy order, as the world's finds see them, without the
// lists they return.
template <typename Visit>
void VisitActiveTree(Object& object, Visit& visit) {
    // An inactive object ends the descent, so its whole subtree is left out.
    if (!object.ActiveInHierarchy()) return;
    visit(object);
    for (Transform* child : object.GetTransform().Children()) VisitActiveTree(child->GetObject(), visit);
}

// The renderers a camera may draw, in hierarchy order (their index is the last sort key), and
// the enabled cameras, in one walk.
void CollectFrame(const World& world, std::vector<DrawItem>& items, std::vector<Camera*>* cameras) {
    items.clear();
    // Null cameras means the caller needs just the renderers, as Camera::Render does.
    if (cameras) cameras->clear();
    std::uint64_t order = 0;
    auto visit = [&](Object& object) {
        for (const auto& component : object.Components()) {
            if (cameras) {
                if (auto* camera = dynamic_cast<Camera*>(component.get())) {
                    if (camera->IsActiveAndEnabled()) cameras->push_back(camera);
                    continue;
                }
            }
            auto* renderer = dynamic_cast<Renderer*>(component.get());
            if (!renderer) continue;
            // Counted before the enabled check and CollectDraw, so a skipped renderer leaves a gap
            // and the others keep their numbers: with the second of three disabled, the items get
            // 1 and 3.
            ++order;
            if (!renderer->IsActiveAndEnabled()) continue;
            DrawItem& item = items.emplace_back();
            if (!renderer->CollectDraw(item)) {
                // The item was added in place to save a copy, so a renderer that declines has it
                // taken back.
                items.pop_back();
                continue;
            }
            item.hierarchyOrder = order;
        }
    };
    // Collecting draws changes no hierarchy, so the live root list is safe to walk.
    for (Object* root : world.RootObjects()) VisitActiveTree(*root, visit);
}

}  // namespace

// Builds one quad in local units with the pivot at the origin. A 200 by 100 pixel rect at 100
// pixels per unit with pivot (0.5, 0.5) spans -1 to 1 in x and -0.5 to 0.5 in y.
void BuildSpriteMesh(Mesh& mesh, const Sprite& sprite, Color colour, bool flipX, bool flipY) {
    const Rect r = sprite.GetRect();
    const float ppu = sprite.PixelsPerUnit();
    float left = -sprite.GetPivot().x * r.width / ppu, right = left + r.width / ppu;
    float bottom = -sprite.GetPivot().y * r.height / ppu, top = bottom + r.height / ppu;
    // Negating the edges mirrors around the pivot, not the quad's centre: edges -0.5 and 1.5
    // become 0.5 and -1.5. A single flip also reverses the triangles' winding.
    if (flipX) left = -left, right = -right;
    if (flipY) bottom = -bottom, top = -top;
    // At least 1, so a texture without a size doesn't cause a division by zero below.
    const float tw = static_cast<float>(std::max(sprite.GetTexture().Width(), 1));
    const float th = static_cast<float>(std::max(sprite.GetTexture().Height(), 1));
    const float u0 = r.x / tw, u1 = r.XMax() / tw, v0 = r.y / th, v1 = r.YMax() / th;
    // A flip mirrors the corners, so the texture follows them.
    const Vector3 vertices[] = {{left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}};
    const Vector2 uvs[] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    const Color32 c = Color32::FromColor(colour);
    const Color32 colours[] = {c, c, c, c};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(vertices);
    mesh.SetUVs(0, uvs);
    mesh.SetColors32(colours);
    mesh.SetTriangles(indices);
}

// --- Renderer ------------------------------------------------------------------------------------

Renderer::Renderer(const Renderer& other)
    : Component(other),
      m_sortingLayerName(other.m_sortingLayerName),
      m_sortingOrder(other.m_sortingOrder),
      m_sharedMaterial(other.m_sharedMaterial) {
    // A copied object gets its own instance, not the original's.
    if (other.m_ownsInstance && other.m_sharedMaterial) {
        m_sharedMaterial = Material::Instantiate(*other.m_sharedMaterial);
        m_ownsInstance = true;
    }
}

// Whatever is passed counts as shared, even if it was another renderer's instance, so the next
// GetMaterial clones it.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_sharedMaterial = std::move(material);
    m_ownsInstance = false;
}

// The first call replaces the shared material with a private clone, so edits through the result
// don't reach other renderers; later calls return the same clone. Use GetSharedMaterial for
// reading alone, as this call costs a new material. Null stays null.
const std::shared_ptr<Material>& Renderer::GetMaterial() {
    if (!m_ownsInstance && m_sharedMaterial) {
        m_sharedMaterial = Material::Instantiate(*m_sharedMaterial);
        m_ownsInstance = true;
    }
    return m_sharedMaterial;
}

// Fills what the renderer kinds have in common; the caller still sets the mesh and, for sprites,
// the texture. The material is a raw pointer, valid while this renderer holds it.
void Renderer::FillCommon(DrawItem& item) {
    Object* object = GetObject();
    item.material = m_sharedMaterial.get();
    item.localToWorld = object->GetTransform().LocalToWorldMatrix();
    item.renderLayer = object->Layer();
    item.sortingLayer = SortingLayers::ValueOf(m_sortingLayerName);
    item.sortingOrder = m_sortingOrder;
}

// --- SpriteRenderer ------------------------------------------------------------------------------

SpriteRenderer::SpriteRenderer() : m_mesh(Mesh::Create()) { SetSharedMaterial(DefaultSpriteMaterial()); }

// The copy gets its own mesh because colour and flips are baked into the vertices; with a shared
// mesh, tinting one renderer would tint the other.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Renderer(other),
      m_sprite(other.m_sprite),
      m_color(other.m_color),
      m_flipX(other.m_flipX),
      m_flipY(other.m_flipY),
      m_mesh(Mesh::Create()) {}

// Compared by pointer, so setting the same sprite again doesn't rebuild the mesh, even if its
// contents have changed.
void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    m_meshDirty = true;
}
// The colour is stored in the vertices, not the material, so a change needs a mesh rebuild but no
// material of its own.
void SpriteRenderer::SetColor(Color colour) {
    if (colour == m_color) return;
    m_color = colour;
    m_meshDirty = true;
}
void SpriteRenderer::SetFlipX(bool flip) {
    if (flip == m_flipX) return;
    m_flipX = flip;
    m_meshDirty = true;
}
void SpriteRenderer::SetFlipY(bool flip) {
    if (flip == m_flipY) return;
    m_flipY = flip;
    m_meshDirty = true;
}

bool SpriteRenderer::CollectDraw(DrawItem& item) {
    if (!m_sprite || !m_sprite->IsAlive() || !GetSharedMaterial()) return false;
    // Setters just mark the mesh, so several changes in a frame cost one rebuild, and a renderer
    // that isn't drawn keeps the mark until it is.
    if (m_meshDirty) {
        BuildSpriteMesh(*m_mesh, *m_sprite, m_color, m_flipX, m_flipY);
        m_meshDirty = false;
    }
    FillCommon(item);
    item.mesh = m_mesh.get();
    item.mainTexture = m_sprite->GetTexture();
    return true;
}

// --- MeshRenderer --------------------------------------------------------------------------------

MeshRenderer::MeshRenderer() { SetSharedMaterial(DefaultMeshMaterial()); }

// The filter is looked up at each collection, so one added, removed or given another mesh takes
// effect at the next render. Nothing is drawn without a live mesh and a material.
bool MeshRenderer::CollectDraw(DrawItem& item) {
    MeshFilter* filter = GetObject()->GetComponent<MeshFilter>();
    if (!filter || !IsAlive(filter->GetMesh()) || !GetSharedMaterial()) return false;
    FillCommon(item);
    item.mesh = filter->GetMesh().get();
    return true;
}

// --- Camera --------------------------------------------------------------------------------------

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    m_view.nearClipPlane = nearPlane;
    m_view.farClipPlane = farPlane;
}

// Works on a copy: the transform's position and rotation replace the stored ones, which remain in
// use when there is no transform.
CameraView Camera::CurrentView() const {
    CameraView view = m_view;
    if (const Transform* transform = GetTransform()) {
        view.position = transform->Position();
        view.rotation = transform->Rotation();
    }
    return view;
}

// Draws this camera at once, whether or not it is enabled and regardless of its depth. Without a
// world it does nothing.
void Camera::Render() {
    World* world = GetWorld();
    if (!world) return;
    std::vector<DrawItem>& items = Scratch().items;
    CollectFrame(*world, items, nullptr);
    RenderCameraItems(CurrentView(), items);
    // The resources stay referenced by their renderers, not by last frame's draw list.
    items.clear();
}

// An enabled camera tagged "MainCamera" wins even when found after others; otherwise the first
// enabled one is returned, or null if there is none.
Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->GetObject()->Tag() == "MainCamera") return camera;
        if (!first) first = camera;
    }
    return first;
}

// Renderers are collected once for all cameras, so sprite meshes are brought up to date before the
// first camera draws.
void Camera::RenderAll(World& world) {
    FrameScratch& scratch = Scratch();
    CollectFrame(world, scratch.items, &scratch.cameras);
    std::vector<Camera*>& cameras = scratch.cameras;
    // By depth, hierarchy order kept among equals; an insertion sort, as std::stable_sort would
    // allocate and there are only a few cameras.
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->Depth() < cameras[j - 1]->Depth(); --j)
            std::swap(cameras[j], cameras[j - 1]);
    for (Camera* camera : cameras) RenderCameraItems(camera->CurrentView(), scratch.items);
    scratch.items.clear();
    cameras.clear();
}

// The callbacks hold the world and the device by reference, so both must outlive the installed
// hooks.
RenderHooks InstallRenderHooks(World& world, GraphicsDevice& device) {
    RenderHooks hooks;
    hooks.render = world.Hooks().Add(FramePhase::Render, [&world] {
        // Reset once before all cameras, so the statistics cover the whole frame and not just the
        // last camera.
        CurrentFrameStats() = {};
        Camera::RenderAll(world);
    });
    hooks.present = world.Hooks().Add(FramePhase::Present, [&world, &device] {
        device.Present();
        // A false result, once the frame has been presented, asks the world to quit.
        if (!device.PollWindowEvents()) world.Quit();
    });
    return hooks;
}

}  // namespace engine
