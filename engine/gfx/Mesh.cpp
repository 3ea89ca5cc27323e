/*
 * Holds mesh data in CPU arrays and copies it to GL buffers when the mesh is drawn. Setters change
 * the arrays and raise m_gpuStale; PrepareForDraw sees the flag, packs the arrays into interleaved
 * vertices, filters the indices and uploads both. GL names are tied to the context generation they
 * were made in, so after a context change the buffers are rebuilt from the arrays. PackVertex and
 * SetPackedVertexLayout must agree on PackedVertex, since one writes the bytes that the other
 * describes to GL.
 */
#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/gfx/GlInternal.h"

namespace engine {
namespace {

using gfx_internal::PackedVertex;

// Upload staging, reused by every mesh so a re-upload allocates nothing once warmed up. Meshes
// upload on the main thread only, inside the draw.
struct Staging {
    // Resized to the vertex count on each upload and overwritten in full.
    std::vector<PackedVertex> packed;
    // The indices that survive the range check.
    std::vector<std::uint32_t> safe;
    // 16-bit copy of the surviving indices, filled only for UInt16 meshes.
    std::vector<std::uint16_t> narrow;
};
// The vectors keep the capacity of the largest mesh uploaded so far. Their contents matter only
// during one upload, as the next one overwrites them.
Staging& UploadStaging() {
    static Staging staging;
    return staging;
}

}  // namespace

namespace gfx_internal {

// The vertex array and its vertex buffer must both be bound first, because glVertexAttribPointer
// records the buffer bound at the time of the call. With 4-byte floats the stride is 40 bytes and
// the fields start at 0, 12, 16, 24 and 32. Locations 0 to 4 have to match the inputs the shaders
// declare.
void SetPackedVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    // With an array buffer bound, GL reads the pointer argument as a byte offset into it.
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(PackedVertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, uv2)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, uv3)));
}

// Colour and UV arrays may be shorter than the vertex array: a missing colour becomes white and a
// missing UV becomes (0, 0). The position is a parameter so that a caller can pass a transformed
// one.
void PackVertex(const Mesh& mesh, std::size_t i, Vector3 position, PackedVertex& out) {
    out.position[0] = position.x, out.position[1] = position.y, out.position[2] = position.z;
    const std::vector<Color32>& colours = mesh.Colors32();
    const Color32 c = i < colours.size() ? colours[i] : Color32::White();
    out.colour[0] = c.r, out.colour[1] = c.g, out.colour[2] = c.b, out.colour[3] = c.a;
    float* targets[3] = {out.uv, out.uv2, out.uv3};
    for (int channel = 0; channel < 3; ++channel) {
        const std::vector<Vector2>& uvs = mesh.UVs(channel);
        const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{};
        targets[channel][0] = uv.x, targets[channel][1] = uv.y;
    }
}

}  // namespace gfx_internal

Mesh::~Mesh() { ReleaseGl(); }

// The three names are generated together, so a valid m_vao vouches for all of them. Names from an
// earlier context are just forgotten, because the same numbers may belong to other objects in the
// current one.
void Mesh::ReleaseGl() {
    if (gfx_internal::GlNameValid(m_vao, m_glGeneration)) {
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
    }
    m_vao = m_vbo = m_ibo = 0;
}

// Final, unlike Clear: PrepareForDraw refuses the mesh from here on. A second call does nothing.
void Mesh::Destroy() {
    if (m_destroyed) return;
    Clear();
    ReleaseGl();
    m_destroyed = true;
}

// The vectors keep their capacity, so refilling a cleared mesh with a similar amount of data need
// not allocate. The index format is kept as well.
void Mesh::Clear() {
    m_vertices.clear();
    m_colours.clear();
    for (auto& uvs : m_uvs) uvs.clear();
    m_indices.clear();
    m_bounds = {};
    m_gpuStale = true;
}

// Reserves the first UV channel only; the other channels grow when they are set.
void Mesh::Reserve(std::size_t vertices, std::size_t indices) {
    m_vertices.reserve(vertices);
    m_colours.reserve(vertices);
    m_uvs[0].reserve(vertices);
    m_indices.reserve(indices);
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    m_vertices.assign(vertices.begin(), vertices.end());
    RecalculateBounds();
    m_gpuStale = true;
}

void Mesh::SetColors(std::span<const Color> colours) {
    m_colours.clear();
    m_colours.reserve(colours.size());
    for (const Color& c : colours) m_colours.push_back(Color32::FromColor(c));
    m_gpuStale = true;
}

void Mesh::SetColors32(std::span<const Color32> colours) {
    m_colours.assign(colours.begin(), colours.end());
    m_gpuStale = true;
}

void Mesh::SetUVs(int channel, std::span<const Vector2> uvs) {
    m_uvs[Channel(channel)].assign(uvs.begin(), uvs.end());
    m_gpuStale = true;
}

// A UInt16 mesh can address vertices 0 to 65535. One larger index, say 70000, rejects the whole
// list and leaves the previous triangles in place. An empty list passes, since max_element then
// returns end().
void Mesh::SetTriangles(std::span<const std::uint32_t> indices) {
    if (m_indexFormat == IndexFormat::UInt16) {
        const auto largest = std::max_element(indices.begin(), indices.end());
        if (largest != indices.end() && *largest > 0xFFFFu) {
            Log::EngineError("gfx: mesh '{}' has 16-bit indices but got index {}", m_name, *largest);
            return;
        }
    }
    m_indices.assign(indices.begin(), indices.end());
    m_gpuStale = true;
}

// The CPU side stores 32-bit indices in either format, so a switch needs a new upload but no
// conversion here.
void Mesh::SetIndexFormat(IndexFormat format) {
    if (format == m_indexFormat) return;
    m_indexFormat = format;
    m_gpuStale = true;
}

// Stores centre and half-size: corners (0, 0, 0) and (2, 4, 0) give centre (1, 2, 0) and half-size
// (1, 2, 0).
void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    Vector3 low = m_vertices.front(), high = m_vertices.front();
    for (const Vector3& v : m_vertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    m_bounds = {(low + high) * 0.5f, (high - low) * 0.5f};
}

// On true, the mesh's vertex array is left bound for the draw call. Without a context, or with no
// vertices or no indices, it returns false before any GL call.
bool Mesh::PrepareForDraw() {
    if (m_destroyed || m_vertices.empty() || m_indices.empty() || !gfx_internal::HasContext()) return false;
    if (!gfx_internal::GlNameValid(m_vao, m_glGeneration)) {
        m_vao = m_vbo = m_ibo = 0;
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        m_glGeneration = GraphicsDevice::ContextGeneration();
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        // The element buffer binding is stored in the vertex array, so this has to follow
        // glBindVertexArray. Later uploads then find m_ibo bound again through m_vao.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
        gfx_internal::SetPackedVertexLayout();
        // The new buffers are empty, so upload even if the arrays have not changed.
        m_gpuStale = true;
    } else {
        glBindVertexArray(m_vao);
    }
    if (!m_gpuStale) return true;

    const size_t count = m_vertices.size();
    Staging& staging = UploadStaging();
    std::vector<PackedVertex>& packed = staging.packed;
    packed.resize(count);
    for (size_t i = 0; i < count; ++i) gfx_internal::PackVertex(*this, i, m_vertices[i], packed[i]);
    // Unlike the element buffer, the array buffer binding is not part of the vertex array and must
    // be restored before uploading.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(PackedVertex)), packed.data(),
                 GL_STATIC_DRAW);
    // Indices past the vertex count would read outside the buffer: drop those triangles.
    std::vector<std::uint32_t>& safe = staging.safe;
    safe.clear();
    // With 4 vertices, indices 0 1 2 2 3 4 keep the first triangle and lose the second. One or two
    // indices left over at the end form no triangle and are dropped too.
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        if (m_indices[i] < count && m_indices[i + 1] < count && m_indices[i + 2] < count)
            safe.insert(safe.end(), {m_indices[i], m_indices[i + 1], m_indices[i + 2]});
    }
    if (safe.size() != m_indices.size())
        Log::EngineWarning("gfx: mesh '{}' dropped triangles with indices past {} vertices", m_name, count);
    // The draw must use this count, not m_indices.size(), as the buffer holds just the surviving
    // indices.
    m_drawIndexCount = static_cast<int>(safe.size());
    if (m_indexFormat == IndexFormat::UInt16) {
        std::vector<std::uint16_t>& narrow = staging.narrow;
        narrow.assign(safe.begin(), safe.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * 2), narrow.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(safe.size() * 4), safe.data(),
                     GL_STATIC_DRAW);
    }
    m_gpuStale = false;
    gfx_internal::CheckGl("mesh upload");
    // False when no triangle survived the range check.
    return m_drawIndexCount > 0;
}

}  // namespace engine
