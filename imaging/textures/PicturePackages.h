#pragma once
// Where a picture package's files come from, by package name. The asset-package provider answers
// for this interface once it lands; until then a folder of unpacked packages stands in
// (<root>/<package name>/<file name>), read on the worker pool.

#include "imaging/textures/BackgroundWork.h"

#include "engine/core/Task.h"
#include "engine/io/Io.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

enum class PackageFileStatus {
    Loaded,
    PackageFailed,  // the package could not be had (download, cache or a refused name)
    FileMissing,    // the package came, without that file
};

// The largest image a picture package holds: a 4096 x 4096 RGBA PNG stored without compression
// (the canvas takes no larger picture), with room for the PNG's own framing.
inline constexpr std::uint64_t kMaxPackageFileBytes = std::uint64_t{72} << 20;
// The region description of the largest picture is well under a megabyte.
inline constexpr std::uint64_t kMaxResultJsonBytes = std::uint64_t{4} << 20;

// What a source reads of one package file at most; a larger file is refused before it is read.
[[nodiscard]] inline std::uint64_t MaxPackageFileBytes(std::string_view fileName) {
    return fileName == "result.json" ? kMaxResultJsonBytes : kMaxPackageFileBytes;
}

struct PackageFile {
    PackageFileStatus status = PackageFileStatus::PackageFailed;
    engine::io::Bytes bytes;
    std::string error;  // empty when loaded
};

// Reads one package file; safe on any thread, called once.
using PackageFileReader = std::function<PackageFile()>;

// Runs a package source's read on the worker pool; a read that could not run is a failed package.
// The read goes to the pool as it is, not wrapped in a std::function first (a heap block for each
// thumbnail a list loads).
template <typename Read>
[[nodiscard]] engine::Task<PackageFile> ReadPackageFileInBackground(Read read) {
    auto work = imaging::RunInBackground(std::move(read));
    engine::Result<PackageFile> result = co_await std::move(work);
    if (!result) co_return PackageFile{PackageFileStatus::PackageFailed, {}, result.GetError().Message()};
    co_return std::move(*result);
}

// answered by library/: PicturePackages
class PicturePackages {
public:
    virtual ~PicturePackages() = default;
    // Multi-frame; answers once and never throws.
    [[nodiscard]] virtual engine::Task<PackageFile> LoadPackageFile(std::string packageName,
                                                                    std::string fileName) = 0;
    // The file's reader, for a worker job that reads and decodes it in one go. A source whose
    // package is at hand answers without waiting a frame; by default the file is read through
    // LoadPackageFile and the reader hands it over. Never throws.
    [[nodiscard]] virtual engine::Task<PackageFileReader> FindPackageFile(std::string packageName,
                                                                          std::string fileName);
};

class FolderPicturePackages final : public PicturePackages {
public:
    explicit FolderPicturePackages(std::filesystem::path root) : m_root(std::move(root)) {}
    [[nodiscard]] engine::Task<PackageFile> LoadPackageFile(std::string packageName,
                                                            std::string fileName) override;
    [[nodiscard]] engine::Task<PackageFileReader> FindPackageFile(std::string packageName,
                                                                  std::string fileName) override;

private:
    std::filesystem::path m_root;
};
