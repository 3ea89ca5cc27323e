/*
 * Turns camera settings into matrices and pixel rectangles, and draws lists of items through them.
 * RenderCameraItems filters and sorts the items into reused scratch buffers, then cuts the sorted
 * list into runs. A run of several small, alike meshes goes through UploadBatch and becomes one
 * draw call; a run of one draws from its mesh's own buffers. The material is bound before the pass
 * uniforms are set, because uniforms go to the program in use. Sorting layers supply the first
 * sort key, and the frame statistics count what was drawn.
 */
#include <algorithm>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/gfx/GlInternal.h"

namespace engine {
namespace {

// A function-local static is built at first use, so code running during static initialisation can
// call this in any order.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}

// The variable exists only for its initialiser, which registers the reset at start-up.
[[maybe_unused]] const bool kLayerNamesReset =
    RegisterProcessReset(ResetStage::Values, [] { LayerNames() = {"Default"}; });

FrameStats g_stats;

// The names become ids once, at start-up, so setting uniforms for a draw looks up integers instead
// of strings.
const int kMvp = Shader::PropertyToID("u_mvp");
const int kModel = Shader::PropertyToID("u_model");
const int kClipRect = Shader::PropertyToID("_ClipRect");
const int kUseClipRect = Shader::PropertyToID("_UseClipRect");

// Camera space looks along +z; GL's clip space along -z.
Matrix4x4 FlipZ() {
    Matrix4x4 m;
    // Only the z scale changes, so a point 10 units in front of the camera goes from z = 10 to z =
    // -10 while x and y stay.
    m.At(2, 2) = -1.0f;
    return m;
}

}  // namespace

FrameStats& CurrentFrameStats() { return g_stats; }

// "Default" goes to the back when missing: {"Back", "Front"} becomes {"Default", "Back", "Front"}.
// When the caller lists it, it keeps the caller's position. ValueOf depends on its being present.
void SortingLayers::Set(std::vector<std::string> namesBackToFront) {
    if (std::find(namesBackToFront.begin(), namesBackToFront.end(), "Default") == namesBackToFront.end())
        namesBackToFront.insert(namesBackToFront.begin(), "Default");
    LayerNames() = std::move(namesBackToFront);
}

// With {"Default", "Back", "Front"}, "Front" gives 2 and an unknown name gives 0. The second
// search succeeds because Set and the reset both keep "Default" in the list. Values computed
// earlier are not updated when Set replaces the list.
int SortingLayers::ValueOf(std::string_view name) {
    const auto& names = LayerNames();
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) found = std::find(names.begin(), names.end(), "Default");
    return static_cast<int>(found - names.begin());
}

const std::vector<std::string>& SortingLayers::Names() { return LayerNames(); }

// --- CameraView ----------------------------------------------------------------------------------

int CameraView::TargetWidth() const {
    if (targetTexture) return targetTexture->Width();
    GraphicsDevice* device = GraphicsDevice::Current();
    return device ? device->ScreenWidth() : 1;
}

int CameraView::TargetHeight() const {
    if (targetTexture) return targetTexture->Height();
    GraphicsDevice* device = GraphicsDevice::Current();
    return device ? device->ScreenHeight() : 1;
}

// Rounds the two edges rather than the width, so adjoining viewports share an edge without gap or
// overlap. On a target 101 pixels wide, the left half ends at 50.5, rounded to 51, and is 51 wide;
// the right half starts at 51 and is 50 wide. The minimum of 1 keeps the divisions in Aspect and
// ScreenToWorldPoint away from zero.
RectInt CameraView::PixelRect() const {
    const float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    const float x0 = std::clamp(viewport.x, 0.0f, 1.0f) * w, y0 = std::clamp(viewport.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(viewport.XMax(), 0.0f, 1.0f) * w,
                y1 = std::clamp(viewport.YMax(), 0.0f, 1.0f) * h;
    const int left = static_cast<int>(std::lround(x0)), bottom = static_cast<int>(std::lround(y0));
    return {left, bottom, std::max(static_cast<int>(std::lround(x1)) - left, 1),
            std::max(static_cast<int>(std::lround(y1)) - bottom, 1)};
}

float CameraView::Aspect() const {
    if (aspect > 0.0f) return aspect;
    const RectInt r = PixelRect();
    return static_cast<float>(r.width) / static_cast<float>(r.height);
}

// The camera's scale is fixed at one, so distances in camera space are world distances.
Matrix4x4 CameraView::WorldToCamera() const {
    return Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
}

// orthographicSize is half the visible height; the width follows from the aspect. The flip is the
// right-hand factor, so it acts on camera space before the orthographic matrix does.
Matrix4x4 CameraView::Projection() const {
    const float halfHeight = orthographicSize, halfWidth = orthographicSize * Aspect();
    return Matrix4x4::Orthographic(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane,
                                   farClipPlane) *
           FlipZ();
}

// Maps the clip range -1..1 to 0..1. With size 5, aspect 0.5 and an unrotated camera at the
// origin, world x = 2.5 gives 1 and y = 0 gives 0.5. The z returned is the camera-space distance,
// not clip depth, so ViewportToWorldPoint can restore the point.
Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
    const Vector3 cameraSpace = WorldToCamera().MultiplyPoint(world);
    const Vector3 ndc = Projection().MultiplyPoint(cameraSpace);
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, cameraSpace.z};
}

// Inverts WorldToViewportPoint without inverting a matrix: it scales back by the half sizes, then
// applies the camera's own transform.
Vector3 CameraView::ViewportToWorldPoint(Vector3 point) const {
    const float halfHeight = orthographicSize, halfWidth = orthographicSize * Aspect();
    const Vector3 cameraSpace{(point.x * 2.0f - 1.0f) * halfWidth, (point.y * 2.0f - 1.0f) * halfHeight,
                              point.z};
    return Matrix4x4::TRS(position, rotation, Vector3::One()).MultiplyPoint(cameraSpace);
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const RectInt r = PixelRect();
    return {static_cast<float>(r.x) + v.x * static_cast<float>(r.width),
            static_cast<float>(r.y) + v.y * static_cast<float>(r.height), v.z};
}

// Removes the viewport's offset first: with a rectangle starting at x = 100 and 200 wide, screen x
// = 150 becomes 0.25. Points outside the rectangle give values outside 0..1 and are not clamped.
Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
    const RectInt r = PixelRect();
    return ViewportToWorldPoint({(screen.x - static_cast<float>(r.x)) / static_cast<float>(r.width),
                                 (screen.y - static_cast<float>(r.y)) / static_cast<float>(r.height),
                                 screen.z});
}

// --- Drawing -------------------------------------------------------------------------------------

namespace gfx_internal {

// Alpha mode gives the alpha channel a source factor of one: a half-transparent layer on clear
// alpha 0 leaves 0.5, and a second one leaves 0.5 + 0.5 * 0.5 = 0.75. Additive mode adds colour
// weighted by source alpha and leaves the target's alpha as it was.
void ApplyBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Off:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha accumulates as coverage so off-screen renders read back with usable alpha.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

void ApplyDepth(DepthMode mode) {
    if (mode == DepthMode::Off) {
        // With the test disabled GL writes no depth either, so the mask needs no change here.
        glDisable(GL_DEPTH_TEST);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}

// The shader's program must already be in use, as glUniform acts on the current program. A uniform
// the program lacks has location -1 and is skipped.
void SetPassUniforms(Shader& shader, const PassUniforms& uniforms) {
    const Matrix4x4 mvp = uniforms.viewProjection * uniforms.model;
    if (int location = shader.UniformLocation(kMvp); location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, mvp.m);
    if (int location = shader.UniformLocation(kModel); location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, uniforms.model.m);
    if (int location = shader.UniformLocation(kClipRect); location >= 0) {
        const Vector4& c = uniforms.clipRect;
        glUniform4f(location, c.x, c.y, c.z, c.w);
    }
    if (int location = shader.UniformLocation(kUseClipRect); location >= 0)
        glUniform1f(location, uniforms.useClipRect ? 1.0f : 0.0f);
}

}  // namespace gfx_internal

namespace {

// Meshes up to this size are moved into world space on the CPU and drawn with their neighbours:
// sprites, labels and small UI pieces. Larger ones cost more to move than a draw call saves.
constexpr int kMaxBatchedMeshVertices = 256;
// Batches index with 16 bits.
constexpr std::size_t kMaxBatchVertices = 65535;

struct SortEntry {
    int sortingLayer = 0;
    int sortingOrder = 0;
    float distance = 0.0f;
    std::uint64_t hierarchyOrder = 0;
    std::uint32_t index = 0;  // position in the caller's list: equal keys keep their order
};

// Buffers of the camera pass, kept from frame to frame so a steady frame allocates nothing. The
// renderer runs on the main thread only.
struct PassScratch {
    std::vector<SortEntry> order;
    std::vector<gfx_internal::PackedVertex> vertices;
    std::vector<std::uint16_t> indices;
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    std::uint64_t generation = 0;
};
PassScratch& Scratch() {
    static PassScratch scratch;
    return scratch;
}

// Expects non-null mesh and material, which the collecting loop in RenderCameraItems ensures. A
// mesh that fails here is not dropped; it is drawn in a run of its own.
bool CanBatch(const DrawItem& item) {
    const Shader* shader = item.material->GetShader().get();
    const Mesh& mesh = *item.mesh;
    return shader && shader->IsBatchable() && mesh.IsAlive() && mesh.VertexCount() > 0 &&
           mesh.VertexCount() <= kMaxBatchedMeshVertices && !mesh.Triangles().empty();
}

// Items that may share one draw call: everything the draw sets besides the model matrix is equal.
bool DrawsAlike(const DrawItem& a, const DrawItem& b) {
    // Materials are compared by address, so two with equal properties still break a run. Clip
    // rectangles count only when clipping is on.
    return a.material == b.material && a.mainTexture == b.mainTexture && a.useClipRect == b.useClipRect &&
           (!a.useClipRect || a.clipRect == b.clipRect);
}

// Moves the run's meshes into world space, into one buffer, and binds it. Returns the index count.
int UploadBatch(PassScratch& scratch, std::span<const SortEntry> run, std::span<const DrawItem> items) {
    scratch.vertices.clear();
    scratch.indices.clear();
    for (const SortEntry& entry : run) {
        const DrawItem& item = items[entry.index];
        const Mesh& mesh = *item.mesh;
        const std::vector<Vector3>& positions = mesh.Vertices();
        const std::size_t count = positions.size();
        const std::size_t base = scratch.vertices.size();
        scratch.vertices.resize(base + count);
        for (std::size_t i = 0; i < count; ++i)
            gfx_internal::PackVertex(mesh, i, item.localToWorld.MultiplyPoint(positions[i]),
                                     scratch.vertices[base + i]);
        // As for a mesh of its own: triangles with indices past the vertex count are dropped.
        const std::vector<std::uint32_t>& triangles = mesh.Triangles();
        // Indices are local to their mesh, so each is shifted by the vertices placed before it:
        // for the third quad of a run, base is 8 and triangle (0, 1, 2) becomes (8, 9, 10). The
        // cast to 16 bits holds because the caller caps the run's vertex count.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            if (triangles[i] >= count || triangles[i + 1] >= count || triangles[i + 2] >= count) continue;
            for (std::size_t corner = 0; corner < 3; ++corner)
                scratch.indices.push_back(static_cast<std::uint16_t>(base + triangles[i + corner]));
        }
    }
    // True at first use and after the device was replaced, when the stored names belong to a
    // context that is gone.
    if (!gfx_internal::GlNameValid(scratch.vao, scratch.generation)) {
        glGenVertexArrays(1, &scratch.vao);
        glGenBuffers(1, &scratch.vbo);
        glGenBuffers(1, &scratch.ibo);
        scratch.generation = GraphicsDevice::ContextGeneration();
        // The vertex array records the index buffer binding and, in the layout call, the vertex
        // buffer bound at that moment, so both must be bound before the layout is set.
        glBindVertexArray(scratch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, scratch.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scratch.ibo);
        gfx_internal::SetPackedVertexLayout();
    } else {
        glBindVertexArray(scratch.vao);
        // The array buffer binding is not part of the vertex array's state, so it must be restored
        // for the upload below; the index buffer comes back with the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, scratch.vbo);
    }
    // Respecifying the whole store lets the driver supply fresh memory instead of waiting for
    // earlier draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(scratch.vertices.size() * sizeof(gfx_internal::PackedVertex)),
                 scratch.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.indices.size() * 2),
                 scratch.indices.data(), GL_STREAM_DRAW);
    return static_cast<int>(scratch.indices.size());
}

}  // namespace

void RenderCameraView(const CameraView& view, std::vector<DrawItem> items) { RenderCameraItems(view, items); }

void RenderCameraItems(const CameraView& view, std::span<const DrawItem> items) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device) return;
    // For a render texture this also marks its resolved copy stale, so the next sampling sees this
    // pass.
    const unsigned fbo = view.targetTexture ? view.targetTexture->BeginDraw() : device->ScreenFramebuffer();
    if (!fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const RectInt pixels = view.PixelRect();
    glViewport(pixels.x, pixels.y, pixels.width, pixels.height);
    // glClear ignores the viewport but obeys the scissor, so a camera covering part of the target
    // clears only its part.
    glScissor(pixels.x, pixels.y, pixels.width, pixels.height);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (view.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = view.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (view.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    PassScratch& scratch = Scratch();
    std::vector<SortEntry>& order = scratch.order;
    order.clear();
    const Matrix4x4 worldToCamera = view.WorldToCamera();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        // The layer range is tested before the shift, since shifting a 32-bit value by 32 or more
        // is undefined. Layer 3 tests mask bit 8.
        if (!item.mesh || !item.material || item.renderLayer < 0 || item.renderLayer > 31 ||
            (view.cullingMask & (1u << static_cast<unsigned>(item.renderLayer))) == 0)
            continue;
        // Elements 12 to 14 hold the translation of the column-major matrix, so items sort by
        // their origin, not by their nearest vertex.
        const Vector3 origin{item.localToWorld.m[12], item.localToWorld.m[13], item.localToWorld.m[14]};
        order.push_back({item.sortingLayer, item.sortingOrder, worldToCamera.MultiplyPoint(origin).z,
                         item.hierarchyOrder, static_cast<std::uint32_t>(i)});
    }
    // The list position is the last key, so this sort is as stable as a stable sort, without
    // the buffer std::stable_sort allocates.
    std::sort(order.begin(), order.end(), [](const SortEntry& a, const SortEntry& b) {
        // Earlier keys win outright: order 5 in layer 0 draws before order 0 in layer 1. Within
        // one layer and order, an item at distance 10 draws before one at distance 2, so nearer
        // items cover it.
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a.hierarchyOrder != b.hierarchyOrder) return a.hierarchyOrder < b.hierarchyOrder;
        return a.index < b.index;
    });

    gfx_internal::PassUniforms uniforms;
    uniforms.viewProjection = view.ViewProjection();
    // Binding sets every property of the material, so the same material with the same texture
    // needs binding once for a row of draws.
    const DrawItem* bound = nullptr;
    // Only neighbours in the sorted list are merged, so batching cannot change the drawing order.
    for (std::size_t k = 0; k < order.size();) {
        const DrawItem& first = items[order[k].index];
        std::size_t end = k + 1;
        if (CanBatch(first)) {
            std::size_t vertices = static_cast<std::size_t>(first.mesh->VertexCount());
            for (; end < order.size(); ++end) {
                const DrawItem& next = items[order[end].index];
                if (!DrawsAlike(first, next) || !CanBatch(next)) break;
                vertices += static_cast<std::size_t>(next.mesh->VertexCount());
                // The item that would overflow is left for the next run, since end has not moved
                // past it. With meshes of 256 vertices, 255 of them make 65280, and one more would
                // reach 65536.
                if (vertices > kMaxBatchVertices) break;
            }
        }
        const std::span<const SortEntry> run(order.data() + k, end - k);
        k = end;
        if (!bound || bound->material != first.material || !(bound->mainTexture == first.mainTexture)) {
            // Forgotten before the attempt, so after a failed bind the next run tries again
            // instead of assuming a bound material. The failed run is skipped whole, as k has
            // already moved on.
            bound = nullptr;
            if (!first.material->Bind(&first.mainTexture)) continue;
            bound = &first;
        }
        uniforms.clipRect = first.clipRect;
        uniforms.useClipRect = first.useClipRect;
        if (run.size() > 1) {
            const int indexCount = UploadBatch(scratch, run, items);
            // Happens when each triangle in the run had an index out of range; nothing is drawn or
            // counted.
            if (indexCount == 0) continue;
            // The vertices are already in world space, so applying a model matrix again would move
            // them twice.
            uniforms.model = Matrix4x4::Identity();
            gfx_internal::SetPassUniforms(*first.material->GetShader(), uniforms);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        } else {
            // Also binds the mesh's vertex array, which the draw call below reads its indices
            // from.
            if (!first.mesh->PrepareForDraw()) continue;
            uniforms.model = first.localToWorld;
            gfx_internal::SetPassUniforms(*first.material->GetShader(), uniforms);
            const GLenum type =
                first.mesh->GetIndexFormat() == IndexFormat::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
            glDrawElements(GL_TRIANGLES, first.mesh->DrawIndexCount(), type, nullptr);
        }
        ++g_stats.drawCalls;
        g_stats.drawItems += static_cast<int>(run.size());
    }
    // Unbinding keeps later index buffer bindings from altering the last vertex array used.
    glBindVertexArray(0);
    // The scissor also limits blits and clears, so left on it would crop the copy that Present
    // makes to the window.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    gfx_internal::CheckGl("camera pass");
}

}  // namespace engine
