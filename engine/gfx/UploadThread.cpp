/*
 * Makes, fills and deletes GL textures and frees pixel memory on worker threads, each with its own
 * EGL context sharing objects with the context that was current in Start. Every request becomes an
 * UploadJob in one queue guarded by a mutex; workers take jobs from the front, and the fields that
 * are set decide what is done. A finished job is published through its done flag, so its name may
 * be read only after that. Shutdown sets the stop flag, joins the workers, destroys the contexts,
 * then wakes whoever waits on jobs still queued.
 */
#include "engine/gfx/UploadThread.h"

#include "engine/gfx/GlInternal.h"

#include <EGL/egl.h>

#include <future>
#include <utility>

namespace engine::gfx_internal {

std::unique_ptr<UploadThread> UploadThread::Start(std::uint64_t generation) {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext shared = eglGetCurrentContext();
    if (display == EGL_NO_DISPLAY || shared == EGL_NO_CONTEXT) return nullptr;
    // The current context's config is found again by its id, so the new contexts are made with the
    // same one and can share with it.
    EGLint configId = 0;
    if (!eglQueryContext(display, shared, EGL_CONFIG_ID, &configId)) return nullptr;
    const EGLint configAttributes[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return nullptr;
    std::unique_ptr<UploadThread> uploads(new UploadThread(display, generation));
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    for (int i = 0; i < kThreads; ++i) {
        EGLContext context = eglCreateContext(display, config, shared, contextAttributes);
        if (context == EGL_NO_CONTEXT) break;
        // Recorded before its thread starts, so the destructor destroys this context even when the
        // thread cannot make it current and is dropped.
        uploads->m_contexts.push_back(context);
        // Made current on the thread itself, without a surface (surfaceless contexts).
        std::promise<bool> current;
        std::future<bool> isCurrent = current.get_future();
        uploads->m_threads.emplace_back([raw = uploads.get(), context, &current] {
            eglBindAPI(EGL_OPENGL_ES_API);
            const bool made = eglMakeCurrent(raw->m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
            current.set_value(made);
            if (made) raw->Run();
            eglMakeCurrent(raw->m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglReleaseThread();
        });
        // Blocks until the thread has reported whether its context is current. A failure ends the
        // loop but keeps earlier threads: if the second one fails, a single worker serves the
        // queue.
        if (!isCurrent.get()) {
            uploads->m_threads.back().join();
            uploads->m_threads.pop_back();
            break;
        }
    }
    if (uploads->m_threads.empty()) return nullptr;
    return uploads;
}

UploadThread::~UploadThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined before the contexts are destroyed, because each worker lets go of its context on its
    // way out. A job already begun is completed first.
    for (std::thread& thread : m_threads) thread.join();
    for (void* context : m_contexts)
        eglDestroyContext(static_cast<EGLDisplay>(m_display), static_cast<EGLContext>(context));
    // These get no GL work, but done must still be set or a waiter would sleep forever. An upload
    // among them keeps name 0, which reads as failed.
    for (const std::shared_ptr<UploadJob>& left : m_queue) {
        left->done.store(true, std::memory_order_release);
        left->done.notify_all();
    }
}

void UploadThread::Submit(std::shared_ptr<UploadJob> job) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void UploadThread::Delete(unsigned name) {
    auto request = std::make_shared<UploadJob>();
    request->name = name;
    Submit(std::move(request));
}

void UploadThread::Free(PixelBytes pixels) {
    auto request = std::make_shared<UploadJob>();
    request->released = std::move(pixels);
    Submit(std::move(request));
}

void UploadThread::Run() {
    for (;;) {
        std::shared_ptr<UploadJob> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) break;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // The order of these tests matters: an upload has a width too, so pixels come first. A
        // request from Free matches none of them and only drops its released bytes below.
        if (job->pixels) {
            Upload(*job);
        } else if (job->width > 0) {
            job->name = MakeStorage(*job);
            // Made on this context before another one fills it.
            glFinish();
        } else if (job->name != 0) {
            glDeleteTextures(1, &job->name);
            glFlush();
        }
        // Swapping with an empty temporary gives the memory back here, before done is set; clear()
        // would keep the capacity.
        PixelBytes().swap(job->released);
        job->done.store(true, std::memory_order_release);
        job->done.notify_all();
    }
}

unsigned UploadThread::MakeStorage(const UploadJob& job) {
    // Leftover errors are drained so that the check at the end speaks only for the calls in
    // between.
    while (glGetError() != GL_NO_ERROR) {
    }
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexStorage2D(GL_TEXTURE_2D, 1, job.internalFormat, job.width, job.height);
    if (job.alphaOnly) SampleRedAsAlpha();
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

void UploadThread::Upload(UploadJob& job) {
    unsigned name = 0;
    if (job.storage) {
        // Queued before this job, so another upload thread has it or has made it.
        job.storage->Wait();
        // The name moves out and leaves 0 behind, so the texture has one owner.
        name = std::exchange(job.storage->name, 0u);
        job.storage.reset();
    }
    // Still 0 when there was no storage job or when it failed; the storage is then made here
    // instead.
    if (name == 0) name = MakeStorage(job);
    if (name == 0) return;
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed. An RGB24 image 5 pixels wide has 15-byte rows, and GL's default
    // alignment of 4 would step 16 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, job.width, job.height, job.format, GL_UNSIGNED_BYTE, job.pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Done on this context before the frame loop's context may sample it.
    glFinish();
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        name = 0;
    }
    job.name = name;
}

}  // namespace engine::gfx_internal
