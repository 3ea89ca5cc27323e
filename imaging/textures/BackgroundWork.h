#pragma once
// File reads and image decodes for the texture loaders, run on the worker pool so the frame loop
// never waits on a codec. The task side polls the job once per frame; a job that fails publishes
// its error, so a waiting task always ends.

#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/threads/WorkerPool.h"

#include <memory>
#include <string>
#include <utility>

namespace imaging {

// The service owner's pool, or (without one, in tools and tests) a small pool of our own.
[[nodiscard]] engine::WorkerPool& TexturePool();

// Ends with the job's result, in a later frame than it started.
template <typename T>
engine::Task<engine::Result<T>> AwaitJob(engine::Job<T> started) {
    // Kept in the coroutine's frame (pooled), not on the heap: a list starts two per thumbnail.
    engine::Job<T> job = std::move(started);
    const engine::Job<T>* watched = &job;
    auto ready = engine::WaitUntil([watched] { return watched->IsReady(); });
    co_await ready;
    co_return job.Take();
}

// Runs fn on the worker pool and ends with its result, in a later frame than it started even
// when the job is quick, so frame counts do not depend on how fast a worker was.
template <typename F>
engine::Task<engine::Result<engine::detail::JobValue<F>>> RunInBackground(F fn) {
    auto work = AwaitJob(TexturePool().Run(std::move(fn)));
    co_return co_await std::move(work);
}

// Reads and decodes one image file on a worker.
[[nodiscard]] engine::Task<engine::Result<engine::Image>> DecodeFileInBackground(std::string path);
// Decodes bytes already in memory on a worker.
[[nodiscard]] engine::Task<engine::Result<engine::Image>> DecodeBytesInBackground(engine::io::Bytes bytes);

}  // namespace imaging
