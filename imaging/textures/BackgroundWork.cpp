/*
 * Hands image decoding to worker threads; each job owns its path or bytes by move, so the caller's
 * copy may go away while the decode runs.
 */
#include "imaging/textures/BackgroundWork.h"

#include "engine/net/LocalFiles.h"

#include "engine/core/EngineServices.h"

namespace imaging {

engine::WorkerPool& TexturePool() {
    // Looked up on each call, so a service registered later takes over from the local pool.
    if (engine::WorkerPool* pool = engine::FindService<engine::WorkerPool>()) return *pool;
    static engine::WorkerPool own(2);
    return own;
}

engine::Task<engine::Result<engine::Image>> DecodeFileInBackground(std::string path) {
    auto work = AwaitJob(engine::LoadLocalImage(TexturePool(), std::move(path)));
    co_return co_await std::move(work);
}

engine::Task<engine::Result<engine::Image>> DecodeBytesInBackground(engine::io::Bytes bytes) {
    auto decode = [bytes = std::move(bytes)]() -> engine::Result<engine::Image> {
        return engine::DecodeImage(bytes);
    };
    auto work = RunInBackground(std::move(decode));
    co_return co_await std::move(work);
}

}  // namespace imaging
