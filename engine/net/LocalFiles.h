#pragma once
// Local files for the places that once named them by a "file:" URL. The HTTP client takes network
// addresses only, so a server-supplied URL can never read the player's files; code that means a
// local file says so with these calls, which read (and decode) on the worker pool.

#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/threads/WorkerPool.h"

#include <cstdint>
#include <filesystem>

namespace engine {

// Larger files are refused before they are read.
constexpr std::uint64_t kMaxLocalFileBytes = 256ull << 20;

// The whole file; an error when it is missing, not a regular file or larger than maxBytes.
[[nodiscard]] Job<io::Bytes> LoadLocalBytes(WorkerPool& pool, std::filesystem::path path,
                                            std::uint64_t maxBytes = kMaxLocalFileBytes);
// The file decoded as a PNG or JPEG, within options.maxPixels.
[[nodiscard]] Job<Image> LoadLocalImage(WorkerPool& pool, std::filesystem::path path,
                                        DecodeOptions options = {});

}  // namespace engine
