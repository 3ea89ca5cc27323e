#pragma once
// New textures go up on threads of their own, each in a GL context that shares the device's
// textures: making a large texture (the driver allocates and clears its storage) and filling it
// then cost the frame loop nothing, and a picture's layers go up side by side. Not part of the
// public interface.

#include <GLES3/gl3.h>

#include "engine/image/Image.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::gfx_internal {

// One texture's first upload. The pixels are read on the upload thread until it is done, so the
// texture keeps them and does not change them meanwhile. Without pixels but with a size, it only
// makes the texture's storage, which a later job with the pixels fills.
struct UploadJob {
    const std::uint8_t* pixels = nullptr;
    std::shared_ptr<UploadJob> storage;  // made beforehand for these pixels; its name moves here
    int width = 0;
    int height = 0;
    GLenum internalFormat = 0;
    GLenum format = 0;
    bool alphaOnly = false;  // sampled as (1, 1, 1, a)
    std::uint64_t generation = 0;
    unsigned name = 0;  // 0 when the upload failed; written before done
    std::atomic<bool> done{false};
    PixelBytes released;  // a CPU copy handed back to be freed off the frame loop

    [[nodiscard]] bool IsDone() const { return done.load(std::memory_order_acquire); }
    void Wait() const { done.wait(false, std::memory_order_acquire); }
};

class UploadThread;
// The current device's upload thread, for a worker; null without one.
[[nodiscard]] std::shared_ptr<UploadThread> SharedUploadThread();

class UploadThread {
public:
    // As many threads as a picture has layers.
    static constexpr int kThreads = 3;

    // Shares the EGL context current on this thread, whose GL names are valid under `generation`;
    // null when there is none or it cannot share.
    [[nodiscard]] static std::unique_ptr<UploadThread> Start(std::uint64_t generation);
    // Ends the threads; jobs they have not begun finish as failed.
    ~UploadThread();
    UploadThread(const UploadThread&) = delete;
    UploadThread& operator=(const UploadThread&) = delete;

    // Any thread.
    void Submit(std::shared_ptr<UploadJob> job);
    // Any thread: deletes a texture this thread made that nobody took over.
    void Delete(unsigned name);
    // Frees a texture's CPU copy here: unmapping a picture's pages costs a frame milliseconds.
    void Free(PixelBytes pixels);
    [[nodiscard]] std::uint64_t Generation() const { return m_generation; }

private:
    UploadThread(void* display, std::uint64_t generation) : m_display(display), m_generation(generation) {}
    void Run();
    static unsigned MakeStorage(const UploadJob& job);
    static void Upload(UploadJob& job);

    void* m_display;
    std::uint64_t m_generation;
    std::vector<void*> m_contexts;  // one per thread
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<UploadJob>> m_queue;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

}  // namespace engine::gfx_internal
