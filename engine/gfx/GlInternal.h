#pragma once
// GL plumbing shared by the renderer's sources; not part of the public interface.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

#include "engine/gfx/Gfx.h"

namespace engine::gfx_internal {

// True when a device is current and a name made under `generation` is still valid.
[[nodiscard]] inline bool GlNameValid(unsigned name, std::uint64_t generation) {
    return name != 0 && GraphicsDevice::Current() != nullptr &&
           generation == GraphicsDevice::ContextGeneration();
}
[[nodiscard]] inline bool HasContext() { return GraphicsDevice::Current() != nullptr; }

// The bound texture, of one channel, samples as (1, 1, 1, a): how an Alpha8 texture reads.
inline void SampleRedAsAlpha() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

// Logs GL errors raised since the last call, tagged with where they were noticed.
void CheckGl(const char* where);

// Draw-time state the material binding needs from the camera pass.
struct PassUniforms {
    Matrix4x4 viewProjection;
    Matrix4x4 model;
    Vector4 clipRect;
    bool useClipRect = false;
};
void SetPassUniforms(Shader& shader, const PassUniforms& uniforms);

// Interleaved vertex as the GPU reads it, for meshes and batches alike.
struct PackedVertex {
    float position[3];
    std::uint8_t colour[4];
    float uv[2];
    float uv2[2];
    float uv3[2];
};
// Points the bound vertex array's attributes at PackedVertex fields of the bound array buffer.
void SetPackedVertexLayout();
// Packs vertex i of a mesh, with its position already placed.
void PackVertex(const Mesh& mesh, std::size_t i, Vector3 position, PackedVertex& out);
void ApplyBlend(BlendMode mode);
void ApplyDepth(DepthMode mode);
void BindFramebufferForDraw(unsigned fbo);

}  // namespace engine::gfx_internal
