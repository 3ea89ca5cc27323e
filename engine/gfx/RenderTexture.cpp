/*
 * Manages off-screen render targets, reads pixels back from them or from the screen, and lets a
 * material sample a texture or a render target through one TextureSource. A target's GL objects
 * are created on first use and again after a context change. With multisampling, drawing goes to a
 * separate framebuffer, and BeginDraw marks the sampled texture stale; the next request for the
 * resolved texture or framebuffer copies the samples over. Without it, drawing goes straight into
 * the texture and no copy is made. The active target is shared state that ReadPixels uses to pick
 * its source.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/gfx/GlInternal.h"

namespace engine {
namespace {

// Null means the screen. The shared pointer keeps the active target alive even if its other owners
// let go.
std::shared_ptr<RenderTexture>& ActiveTarget() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}

// A fresh process draws to the screen.
[[maybe_unused]] const bool kActiveTargetReset =
    RegisterProcessReset(ResetStage::Objects, [] { ActiveTarget().reset(); });

}  // namespace

// Records the settings without any GL call, so a target can be made before a context exists. Sizes
// and sample count are raised to at least 1, so 0x0 becomes 1x1.
std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits,
                                                     RenderTextureFormat, int antiAliasing) {
    std::shared_ptr<RenderTexture> target(new RenderTexture());
    target->m_width = std::max(width, 1);
    target->m_height = std::max(height, 1);
    target->m_depthBits = depthBits;
    target->m_samples = std::max(antiAliasing, 1);
    return target;
}

RenderTexture::~RenderTexture() { ReleaseGl(); }

// m_resolveFbo stands for the whole set, since Create makes it every time. The multisample and
// depth objects are optional and are tested one by one.
void RenderTexture::ReleaseGl() {
    if (gfx_internal::GlNameValid(m_resolveFbo, m_glGeneration)) {
        glDeleteFramebuffers(1, &m_resolveFbo);
        glDeleteTextures(1, &m_resolveTexture);
        if (m_msFbo) glDeleteFramebuffers(1, &m_msFbo);
        if (m_msColor) glDeleteRenderbuffers(1, &m_msColor);
        if (m_msDepth) glDeleteRenderbuffers(1, &m_msDepth);
    }
    m_msFbo = m_msColor = m_msDepth = m_resolveFbo = m_resolveTexture = 0;
}

// Permanent: Create fails afterwards, so the GL objects are never rebuilt.
void RenderTexture::Release() {
    if (m_released) return;
    ReleaseGl();
    m_released = true;
    // Stays last: the active slot may hold the final reference, in which case the reset destroys
    // this object and no member may be touched after it.
    if (ActiveTarget().get() == this) ActiveTarget().reset();
}

// Cheap to call before every use, as valid objects return at once. After a context change it
// starts anew, and the earlier contents are gone.
bool RenderTexture::Create() {
    if (m_released || !gfx_internal::HasContext()) return false;
    if (gfx_internal::GlNameValid(m_resolveFbo, m_glGeneration)) return true;
    // Names left from an old context mean nothing in this one, so they are dropped without being
    // deleted.
    m_msFbo = m_msColor = m_msDepth = m_resolveFbo = m_resolveTexture = 0;
    m_glGeneration = GraphicsDevice::ContextGeneration();

    glGenTextures(1, &m_resolveTexture);
    glBindTexture(GL_TEXTURE_2D, m_resolveTexture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, m_width, m_height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at one edge from blending in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &m_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_resolveTexture, 0);

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 8 samples on a device that allows 4 uses 4. A result of 1 skips the
    // multisample framebuffer altogether.
    const int samples = std::min(m_samples, static_cast<int>(maxSamples));
    if (samples > 1) {
        glGenRenderbuffers(1, &m_msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, m_width, m_height);
        glGenFramebuffers(1, &m_msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msColor);
    }
    // Depth is attached to whichever framebuffer is bound: the multisampled one if it was just
    // made, otherwise the resolve one. Either way that is the one BeginDraw returns. Any positive
    // depthBits gives 24-bit depth with 8-bit stencil.
    if (m_depthBits > 0) {
        glGenRenderbuffers(1, &m_msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_msDepth);
        // The depth buffer needs the same sample count as the colour buffer, or the framebuffer is
        // incomplete.
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, m_width,
                                             m_height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_msDepth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
        Log::EngineError("gfx: render texture '{}' {}x{} is incomplete", m_name, m_width, m_height);
    gfx_internal::CheckGl("render texture create");
    return complete;
}

// Returns the framebuffer to draw into, or 0 on failure, and leaves binding it to the caller.
unsigned RenderTexture::BeginDraw() {
    if (!Create()) return 0;
    m_resolveStale = true;
    return m_msFbo ? m_msFbo : m_resolveFbo;
}

void RenderTexture::Resolve() {
    // Without a multisample framebuffer the drawing already went into the texture, so clearing the
    // flag is enough.
    if (!m_resolveStale || !m_msFbo) {
        m_resolveStale = false;
        return;
    }
    // A resolve can happen mid-pass, when another camera's draw samples this texture: the pass's
    // framebuffer must stay bound afterwards.
    GLint drawBinding = 0, readBinding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
    // The scissor test also clips blits, so a pass's clip rectangle would leave the area outside
    // it with old pixels. It is turned off for the copy and then put back.
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Resolving samples requires equal source and destination rectangles. Only colour is copied;
    // depth stays in the multisampled framebuffer.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
    m_resolveStale = false;
    gfx_internal::CheckGl("render texture resolve");
}

// The name to sample from, brought up to date first; TextureSource::PrepareForDraw gets it here.
unsigned RenderTexture::ResolvedTexture() {
    if (!Create()) return 0;
    Resolve();
    return m_resolveTexture;
}

unsigned RenderTexture::ResolvedFramebuffer() {
    if (!Create()) return 0;
    Resolve();
    return m_resolveFbo;
}

std::shared_ptr<RenderTexture> RenderTexture::Active() { return ActiveTarget(); }
// Changes only the shared slot; no framebuffer is bound here.
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) { ActiveTarget() = std::move(target); }

// Copies a rectangle of the active target, or of the screen if none is active, into the texture at
// (destX, destY). Rows count from the bottom, as in GL. An empty rectangle or a missing device
// returns quietly.
void ReadPixels(Texture2D& texture, RectInt source, int destX, int destY) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device || !texture.IsAlive() || source.IsEmpty()) return;
    auto active = RenderTexture::Active();
    unsigned fbo = device->ScreenFramebuffer();
    int width = device->ScreenWidth(), height = device->ScreenHeight();
    if (active) {
        // glReadPixels cannot read a multisampled framebuffer, so the resolved one is used.
        fbo = active->ResolvedFramebuffer();
        width = active->Width();
        height = active->Height();
    }
    // Only what lies inside both the source and the destination is copied.
    const int left = std::max(source.x, 0), bottom = std::max(source.y, 0);
    // Takes the nearest of three limits. For source x 10 and width 100, a 64-wide target, a
    // 32-wide texture and destX 8, that is min(110, 64, 34) = 34, so 24 columns are copied and
    // fill the texture from column 8 to its edge.
    const int right = std::min({source.x + source.width, width, left + texture.Width() - destX});
    const int top = std::min({source.y + source.height, height, bottom + texture.Height() - destY});
    if (!fbo || right <= left || top <= bottom || destX < 0 || destY < 0) return;
    const int w = right - left, h = top - bottom;
    std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows are written without padding, matching the w * h vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left, bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gfx_internal::CheckGl("read pixels");
    texture.SetPixels32(destX, destY, w, h, pixels);
}

// --- TextureSource and Sprite ------------------------------------------------------------------

bool TextureSource::IsAlive() const {
    // At least one of the two must be present and alive; an empty source is not alive.
    return (m_texture && m_texture->IsAlive()) || (m_target && m_target->IsAlive());
}
// The texture takes precedence over the target. An empty source reports 0, which Material::Bind
// raises to 1 before dividing.
int TextureSource::Width() const { return m_texture ? m_texture->Width() : m_target ? m_target->Width() : 0; }
int TextureSource::Height() const {
    return m_texture ? m_texture->Height() : m_target ? m_target->Height() : 0;
}
// A result of 0 means there is nothing to sample, and Material::Bind then uses white. For a render
// target this call may trigger the resolve.
unsigned TextureSource::PrepareForDraw() const {
    if (m_texture) return m_texture->PrepareForDraw();
    if (m_target && m_target->IsAlive()) return m_target->ResolvedTexture();
    return 0;
}

std::shared_ptr<Sprite> Sprite::Create(TextureSource texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->m_texture = std::move(texture);
    sprite->m_rect = rect;
    sprite->m_pivot = pivot;
    // Zero, negative and NaN values all fail the comparison and become 100, so a later division by
    // it cannot hit zero.
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return sprite;
}

}  // namespace engine
