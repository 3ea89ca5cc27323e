/*
 * Brings up an OpenGL ES 3.0 context, headless through EGL or in an SDL window, and owns the
 * offscreen framebuffer that serves as the screen. Both creation paths end in the same order:
 * InitCommon registers the device as current and starts uploads, then CreateScreenTarget builds
 * the framebuffer in that context. Cameras draw into it, Present passes the frame on, and
 * PollWindowEvents keeps its size in step with the window's drawable. The destructor releases GL
 * objects while the context is still current and bumps the generation, which tells holders of GL
 * names that theirs are stale.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Sanitizers.h"
#include "engine/gfx/GlInternal.h"
#include "engine/gfx/UploadThread.h"

namespace engine {
namespace {

// Set by InitCommon and cleared by the destructor; while it is set, both creation functions refuse
// a second device. It is read and written without a lock.
GraphicsDevice* g_current = nullptr;
// Starts at 1 because resources store generation 0 until they own GL names, so a fresh resource
// does not match the first context.
std::uint64_t g_generation = 1;
// The device's upload thread as workers see it: they may begin uploads while it lives.
std::mutex g_uploadsMutex;
std::shared_ptr<gfx_internal::UploadThread> g_uploads;

}  // namespace

namespace gfx_internal {
// Returns a copy made under the lock, so a worker that got the thread keeps the object alive even
// if the device drops its own reference right afterwards.
std::shared_ptr<UploadThread> SharedUploadThread() {
    std::lock_guard lock(g_uploadsMutex);
    return g_uploads;
}

// GL can hold several error flags, and each glGetError call returns and clears one, so the loop
// runs until none is left. An error may stem from any GL call since the previous check, not just
// from the place named.
void CheckGl(const char* where) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        Log::EngineError("gfx: GL error 0x{:x} at {}", static_cast<unsigned>(error), where);
}
}  // namespace gfx_internal

GraphicsDevice* GraphicsDevice::Current() { return g_current; }
std::uint64_t GraphicsDevice::ContextGeneration() { return g_generation; }

Result<std::unique_ptr<GraphicsDevice>> GraphicsDevice::CreateHeadless(int width, int height) {
    if (g_current) return Error("gfx: a graphics device already exists");
    if (width <= 0 || height <= 0) return Error("gfx: screen size must be positive");
    // The function belongs to an EGL extension, so it is looked up at run time instead of being
    // linked.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return Error("gfx: EGL has no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return Error("gfx: no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return Error("gfx: eglInitialize failed");
    // The bound API decides which kind of context eglCreateContext makes. From here on, each
    // failure must undo the earlier steps by hand, since no device object owns them yet.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        eglTerminate(display);
        return Error("gfx: EGL cannot bind OpenGL ES");
    }
    // The surface type must be given as 0: left out, it defaults to requiring window support,
    // which a surfaceless display need not offer.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be tested as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        eglTerminate(display);
        return Error("gfx: no EGL config for OpenGL ES 3");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        return Error("gfx: cannot create an OpenGL ES 3.0 context");
    }
    // Without surfaces there is no default framebuffer to draw into; the screen target made below
    // takes its place.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        return Error("gfx: cannot make the surfaceless context current");
    }
    // The constructor is private, so make_unique cannot reach it. Once the handles are stored, the
    // device owns them, and an early return releases the context through the destructor.
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    device->m_kind = DeviceKind::Headless;
    device->m_eglDisplay = display;
    device->m_eglContext = context;
    if (Status status = device->InitCommon(); !status) return status.GetError();
    device->CreateScreenTarget(width, height);
    Log::EngineInfo("gfx: headless {}x{} on {}", width, height, device->RendererName());
    return device;
}

Result<std::unique_ptr<GraphicsDevice>> GraphicsDevice::CreateWindow(const WindowSettings& settings) {
    if (g_current) return Error("gfx: a graphics device already exists");
    // Must come before SDL loads its GL library, which is when it picks between EGL and GLX on
    // X11.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error(std::string("gfx: SDL video: ") + SDL_GetError());
    // One extra hold on the GL library: destroying the last window would otherwise unload the
    // driver, which leaks its process-wide state each time and reloads it for the next window.
    static const bool libraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    // The static runs its load once per process, so the first result also answers for later calls.
    if (!libraryHeld) return Error(std::string("gfx: SDL cannot load GL: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window needs no depth buffer, because cameras draw into the screen target, which has its
    // own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window) {
        // The message is copied before the clean-up, whose SDL calls could replace the stored
        // error.
        std::string message = std::string("gfx: cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error(message);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string message = std::string("gfx: no OpenGL ES 3 context for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error(message);
    }
    // Pacing is ours (WaitForNextFrame); vsync would fight it.
    SDL_GL_SetSwapInterval(0);
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    device->m_kind = DeviceKind::Window;
    device->m_sdlWindow = window;
    device->m_sdlContext = context;
    if (Status status = device->InitCommon(); !status) return status.GetError();
    int drawableWidth = 0, drawableHeight = 0;
    // The target is sized in pixels, not logical units: a 540 x 960 window on a display scaled by
    // 2 has a 1080 x 1920 drawable.
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    device->CreateScreenTarget(drawableWidth, drawableHeight);
    Log::EngineInfo("gfx: window {}x{} on {}", drawableWidth, drawableHeight, device->RendererName());
    return device;
}

Status GraphicsDevice::InitCommon() {
    // Registered before anything can fail, so that the destructor of a half-made device takes the
    // branch for the current device and clears the pointer again.
    g_current = this;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return Error("gfx: the context answers no GL version");
    // Rows are tightly packed. With GL's default alignment of 4, an RGB24 row of 3 pixels (9
    // bytes) would be read as 12, shifting the rows after it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The thread is tied to this context's generation. A null result is not an error: textures
    // then upload on the frame loop.
    m_uploads = gfx_internal::UploadThread::Start(g_generation);
    if (!m_uploads) Log::EngineInfo("gfx: no shared context; new textures go up on the frame loop");
    std::lock_guard lock(g_uploadsMutex);
    g_uploads = m_uploads;
    return {};
}

// The order matters: first workers can no longer fetch the upload thread, then GL objects go while
// their context is current, then the generation changes, and the context goes before its window.
GraphicsDevice::~GraphicsDevice() {
    {
        std::lock_guard lock(g_uploadsMutex);
        if (g_uploads == m_uploads) g_uploads.reset();
    }
    m_uploads.reset();
    if (g_current == this) {
        for (void* fence : m_frameFences)
            if (fence) glDeleteSync(static_cast<GLsync>(fence));
        DestroyScreenTarget();
        if (RenderTexture::Active()) RenderTexture::SetActive(nullptr);
    }
    // Every GL name made under this context dies with it.
    ++g_generation;
    if (g_current == this) g_current = nullptr;
    if (m_eglContext) {
        auto display = static_cast<EGLDisplay>(m_eglDisplay);
        // A context that is still current would only be marked for deletion, so it is released
        // first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(m_eglContext));
        // The display stays initialised: terminating it unloads the driver, and the next device
        // of the process (tests make many) would pay to load it again.
    }
    if (m_sdlContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_sdlContext));
    // SDL video stays up for the process: quitting it unloads the GL driver, as with EGL above.
    if (m_sdlWindow) SDL_DestroyWindow(static_cast<SDL_Window*>(m_sdlWindow));
}

std::string GraphicsDevice::RendererName() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

// Leaves the new framebuffer bound and the old contents lost. It replaces the texture rather than
// resizing it, because glTexStorage2D storage cannot change size.
void GraphicsDevice::CreateScreenTarget(int width, int height) {
    DestroyScreenTarget();
    m_screenWidth = width;
    m_screenHeight = height;
    glGenTextures(1, &m_screenColor);
    glBindTexture(GL_TEXTURE_2D, m_screenColor);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &m_screenDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_screenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &m_screenFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_screenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_screenColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_screenDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::EngineError("gfx: screen framebuffer incomplete ({}x{})", width, height);
    // New storage has undefined contents; clearing makes a read before the first camera pass give
    // opaque black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gfx_internal::CheckGl("screen target");
}

void GraphicsDevice::DestroyScreenTarget() {
    if (m_screenFbo) glDeleteFramebuffers(1, &m_screenFbo);
    if (m_screenColor) glDeleteTextures(1, &m_screenColor);
    if (m_screenDepth) glDeleteRenderbuffers(1, &m_screenDepth);
    // Zeroed names make a second call do nothing, which CreateScreenTarget relies on when it runs
    // for the first time.
    m_screenFbo = m_screenColor = m_screenDepth = 0;
}

// Cheap to call on each poll, since an unchanged size returns early. A drawable of zero size keeps
// the last target instead of making an invalid one.
void GraphicsDevice::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == m_screenWidth && height == m_screenHeight)) return;
    CreateScreenTarget(width, height);
}

bool GraphicsDevice::PollWindowEvents() {
    if (m_kind != DeviceKind::Window) return true;
    bool open = true;
    SDL_Event event;
    // Input handling lives elsewhere; only window life and size are ours. Other events stay queued.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
    }
    // Only peeks, so the quit event stays queued for other readers, and later polls also return
    // false until someone removes it.
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) open = false;
    int drawableWidth = 0, drawableHeight = 0;
    // The size is queried on each poll rather than taken from resize events, so a drawable change
    // is picked up whatever caused it.
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_sdlWindow), &drawableWidth, &drawableHeight);
    SetScreenSize(drawableWidth, drawableHeight);
    return open;
}

void GraphicsDevice::Present() {
    if (m_kind == DeviceKind::Headless) {
        // Nothing else holds the frame loop back: a loop that outran the rasterizer would queue
        // its frames, and the memory that draws them, in the driver.
        void*& oldest = m_frameFences[m_nextFence];
        // The slots form a ring. With two of them, frames 0 and 1 find empty slots, and frame 2
        // waits for frame 0's fence, then stores its own in that slot.
        if (oldest) {
            glClientWaitSync(static_cast<GLsync>(oldest), 0, GL_TIMEOUT_IGNORED);
            glDeleteSync(static_cast<GLsync>(oldest));
        }
        oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        m_nextFence = (m_nextFence + 1) % kFramesInFlight;
        // Sends the fence to the GPU now; this is why the wait above can pass no flush flag.
        glFlush();
        return;
    }
    auto* window = static_cast<SDL_Window*>(m_sdlWindow);
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The sizes can differ if the window changed after the last poll; the blit then scales the
    // picture to fit for that frame.
    glBlitFramebuffer(0, 0, m_screenWidth, m_screenHeight, 0, 0, drawableWidth, drawableHeight,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window);
    gfx_internal::CheckGl("present");
}

void GraphicsDevice::Finish() { glFinish(); }

Image GraphicsDevice::ReadScreen() {
    // The pixels may start uninitialised because the read below overwrites the whole image at 4
    // bytes a pixel.
    Image image = Image::CreateUninitialised(m_screenWidth, m_screenHeight, PixelFormat::RGBA32);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screenFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows start at the bottom, as the image's do.
    glReadPixels(0, 0, m_screenWidth, m_screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    gfx_internal::CheckGl("read screen");
    return image;
}

}  // namespace engine

#if defined(GAME_ADDRESS_SANITIZER)
// Mesa's drivers keep allocations for the life of the process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its C name. It drops a leak report when a frame of the
    // allocation's stack matches one of these patterns.
    return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libglapi\n"
           "leak:libSDL2\nleak:libX11\nleak:libxcb\nleak:libdbus\n";
}
#endif
