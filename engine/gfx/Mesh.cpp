#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/gfx/GlInternal.h"

namespace engine {
namespace {

// Interleaved vertex as the GPU reads it.
struct PackedVertex {
    float position[3];
    std::uint8_t colour[4];
    float uv[2];
    float uv2[2];
    float uv3[2];
};

}  // namespace

Mesh::~Mesh() { ReleaseGl(); }

void Mesh::ReleaseGl() {
    if (gfx_internal::GlNameValid(m_vao, m_glGeneration)) {
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
    }
    m_vao = m_vbo = m_ibo = 0;
}

void Mesh::Destroy() {
    if (m_destroyed) return;
    Clear();
    ReleaseGl();
    m_destroyed = true;
}

void Mesh::Clear() {
    m_vertices.clear();
    m_colours.clear();
    for (auto& uvs : m_uvs) uvs.clear();
    m_indices.clear();
    m_bounds = {};
    m_gpuStale = true;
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

void Mesh::SetIndexFormat(IndexFormat format) {
    if (format == m_indexFormat) return;
    m_indexFormat = format;
    m_gpuStale = true;
}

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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
        const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
        const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(PackedVertex, colour)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, uv2)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, uv3)));
        m_gpuStale = true;
    } else {
        glBindVertexArray(m_vao);
    }
    if (!m_gpuStale) return true;

    const size_t count = m_vertices.size();
    std::vector<PackedVertex> packed(count);
    for (size_t i = 0; i < count; ++i) {
        PackedVertex& p = packed[i];
        p.position[0] = m_vertices[i].x, p.position[1] = m_vertices[i].y, p.position[2] = m_vertices[i].z;
        const Color32 c = i < m_colours.size() ? m_colours[i] : Color32::White();
        p.colour[0] = c.r, p.colour[1] = c.g, p.colour[2] = c.b, p.colour[3] = c.a;
        float* targets[3] = {p.uv, p.uv2, p.uv3};
        for (int channel = 0; channel < 3; ++channel) {
            const auto& uvs = m_uvs[channel];
            const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{};
            targets[channel][0] = uv.x, targets[channel][1] = uv.y;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    // Indices past the vertex count would read outside the buffer: drop those triangles.
    std::vector<std::uint32_t> safe;
    safe.reserve(m_indices.size());
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        if (m_indices[i] < count && m_indices[i + 1] < count && m_indices[i + 2] < count)
            safe.insert(safe.end(), {m_indices[i], m_indices[i + 1], m_indices[i + 2]});
    }
    if (safe.size() != m_indices.size())
        Log::EngineWarning("gfx: mesh '{}' dropped triangles with indices past {} vertices", m_name, count);
    m_drawIndexCount = static_cast<int>(safe.size());
    if (m_indexFormat == IndexFormat::UInt16) {
        std::vector<std::uint16_t> narrow(safe.begin(), safe.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * 2), narrow.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(safe.size() * 4), safe.data(),
                     GL_STATIC_DRAW);
    }
    m_gpuStale = false;
    gfx_internal::CheckGl("mesh upload");
    return m_drawIndexCount > 0;
}

}  // namespace engine
