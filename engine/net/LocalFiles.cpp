/*
 * Reads local files on the worker pool, as raw bytes or as a decoded image. Both jobs go through
 * ReadLimited, and failures come back as error results.
 */
#include "engine/net/LocalFiles.h"

#include <fmt/format.h>

namespace engine {
namespace {

Result<io::Bytes> ReadLimited(const std::filesystem::path& path, std::uint64_t maxBytes) {
    if (!io::IsFile(path)) return Error("no file at " + path.string());
    auto length = io::FileLength(path);
    if (!length) return length.GetError();
    // The limit is inclusive: a file of exactly maxBytes is still read.
    if (*length > maxBytes) return Error(fmt::format("{} is larger than {} bytes", path.string(), maxBytes));
    return io::ReadBytes(path);
}

}  // namespace

Job<io::Bytes> LoadLocalBytes(WorkerPool& pool, std::filesystem::path path, std::uint64_t maxBytes) {
    // The path moves into the lambda because the job can run after this call has returned.
    return pool.Run([path = std::move(path), maxBytes] { return ReadLimited(path, maxBytes); });
}

Job<Image> LoadLocalImage(WorkerPool& pool, std::filesystem::path path, DecodeOptions options) {
    return pool.Run([path = std::move(path), options]() -> Result<Image> {
        auto bytes = ReadLimited(path, kMaxLocalFileBytes);
        if (!bytes) return bytes.GetError();
        auto decoded = DecodeImage(*bytes, options);
        if (!decoded) return Error("cannot decode " + path.string() + ": " + decoded.GetError().Message());
        return decoded;
    });
}

}  // namespace engine
