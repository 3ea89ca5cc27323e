#pragma once
// New textures go up on a thread of their own, in a second GL context that shares the device's
// textures: making a large texture (the driver allocates and clears its storage) and filling it
// then cost the frame loop nothing. Not part of the public interface.

#include <GLES3/gl3.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine::gfx_internal {

// One texture's first upload. The pixels are read on the upload thread until it is done, so the
// texture keeps them and does not change them meanwhile.
struct UploadJob {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    GLenum internalFormat = 0;
    GLenum format = 0;
    bool alphaOnly = false;  // sampled as (1, 1, 1, a)
    std::uint64_t generation = 0;
    unsigned name = 0;  // 0 when the upload failed; written before done
    std::atomic<bool> done{false};

    [[nodiscard]] bool IsDone() const { return done.load(std::memory_order_acquire); }
    void Wait() const { done.wait(false, std::memory_order_acquire); }
};

class UploadThread {
public:
    // Shares the EGL context current on this thread; null when there is none or it cannot share.
    [[nodiscard]] static std::unique_ptr<UploadThread> Start();
    // Ends the thread; jobs it has not begun finish as failed.
    ~UploadThread();
    UploadThread(const UploadThread&) = delete;
    UploadThread& operator=(const UploadThread&) = delete;

    void Submit(std::shared_ptr<UploadJob> job);

private:
    UploadThread(void* display, void* context) : m_display(display), m_context(context) {}
    void Run();
    static void Upload(UploadJob& job);

    void* m_display;
    void* m_context;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<UploadJob>> m_queue;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace engine::gfx_internal
