#pragma once
// Where a picture package's files come from, by package name. The asset-package provider answers
// for this interface once it lands; until then a folder of unpacked packages stands in
// (<root>/<package name>/<file name>), read on the worker pool.

#include "engine/core/Task.h"
#include "engine/io/Io.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

enum class PackageFileStatus {
    Loaded,
    PackageFailed,  // the package could not be had (download, cache or a refused name)
    FileMissing,    // the package came, without that file
};

// The largest file a picture package holds: an 8192 x 8192 RGBA PNG stored without compression.
inline constexpr std::uint64_t kMaxPackageFileBytes = std::uint64_t{300} << 20;

struct PackageFile {
    PackageFileStatus status = PackageFileStatus::PackageFailed;
    engine::io::Bytes bytes;
    std::string error;  // empty when loaded
};

// Runs a package source's read on the worker pool; a read that could not run is a failed package.
[[nodiscard]] engine::Task<PackageFile> ReadPackageFileInBackground(std::function<PackageFile()> read);

class PicturePackages {
public:
    virtual ~PicturePackages() = default;
    // Multi-frame; answers once and never throws.
    [[nodiscard]] virtual engine::Task<PackageFile> LoadPackageFile(std::string packageName,
                                                                    std::string fileName) = 0;
};

class FolderPicturePackages final : public PicturePackages {
public:
    explicit FolderPicturePackages(std::filesystem::path root) : m_root(std::move(root)) {}
    [[nodiscard]] engine::Task<PackageFile> LoadPackageFile(std::string packageName,
                                                            std::string fileName) override;

private:
    std::filesystem::path m_root;
};
