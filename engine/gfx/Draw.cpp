#include <algorithm>

#include "engine/core/Log.h"
#include "engine/gfx/GlInternal.h"

namespace engine {
namespace {

std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}

FrameStats g_stats;

const int kMvp = Shader::PropertyToID("u_mvp");
const int kModel = Shader::PropertyToID("u_model");
const int kClipRect = Shader::PropertyToID("_ClipRect");
const int kUseClipRect = Shader::PropertyToID("_UseClipRect");

// Camera space looks along +z; GL's clip space along -z.
Matrix4x4 FlipZ() {
    Matrix4x4 m;
    m.At(2, 2) = -1.0f;
    return m;
}

}  // namespace

FrameStats& CurrentFrameStats() { return g_stats; }

void SortingLayers::Set(std::vector<std::string> namesBackToFront) {
    if (std::find(namesBackToFront.begin(), namesBackToFront.end(), "Default") == namesBackToFront.end())
        namesBackToFront.insert(namesBackToFront.begin(), "Default");
    LayerNames() = std::move(namesBackToFront);
}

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

Matrix4x4 CameraView::WorldToCamera() const {
    return Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
}

Matrix4x4 CameraView::Projection() const {
    const float halfHeight = orthographicSize, halfWidth = orthographicSize * Aspect();
    return Matrix4x4::Orthographic(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane,
                                   farClipPlane) *
           FlipZ();
}

Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
    const Vector3 cameraSpace = WorldToCamera().MultiplyPoint(world);
    const Vector3 ndc = Projection().MultiplyPoint(cameraSpace);
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, cameraSpace.z};
}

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

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
    const RectInt r = PixelRect();
    return ViewportToWorldPoint({(screen.x - static_cast<float>(r.x)) / static_cast<float>(r.width),
                                 (screen.y - static_cast<float>(r.y)) / static_cast<float>(r.height),
                                 screen.z});
}

// --- Drawing -------------------------------------------------------------------------------------

namespace gfx_internal {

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

void RenderCameraView(const CameraView& view, std::vector<DrawItem> items) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device) return;
    const unsigned fbo = view.targetTexture ? view.targetTexture->BeginDraw() : device->ScreenFramebuffer();
    if (!fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const RectInt pixels = view.PixelRect();
    glViewport(pixels.x, pixels.y, pixels.width, pixels.height);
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

    const Matrix4x4 worldToCamera = view.WorldToCamera();
    std::erase_if(items, [&](const DrawItem& item) {
        return !item.mesh || !item.material || item.renderLayer < 0 || item.renderLayer > 31 ||
               (view.cullingMask & (1u << static_cast<unsigned>(item.renderLayer))) == 0;
    });
    for (DrawItem& item : items) {
        const Vector3 origin{item.localToWorld.m[12], item.localToWorld.m[13], item.localToWorld.m[14]};
        item.distance = worldToCamera.MultiplyPoint(origin).z;
    }
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.hierarchyOrder < b.hierarchyOrder;
    });

    gfx_internal::PassUniforms uniforms;
    uniforms.viewProjection = view.ViewProjection();
    for (const DrawItem& item : items) {
        if (!item.material->Bind(&item.mainTexture)) continue;
        if (!item.mesh->PrepareForDraw()) continue;
        uniforms.model = item.localToWorld;
        uniforms.clipRect = item.clipRect;
        uniforms.useClipRect = item.useClipRect;
        gfx_internal::SetPassUniforms(*item.material->GetShader(), uniforms);
        const GLenum type =
            item.mesh->GetIndexFormat() == IndexFormat::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        glDrawElements(GL_TRIANGLES, item.mesh->DrawIndexCount(), type, nullptr);
        ++g_stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    gfx_internal::CheckGl("camera pass");
}

}  // namespace engine
