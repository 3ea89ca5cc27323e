#pragma once
// Picture packages as the built-in library ships them: "<root>/<package name>.zip" with its files
// at the archive root (docs/packages.md). A name the zips do not have goes to the next source (the
// downloaded packages), so built-in and downloaded pictures open the same way.

#include "imaging/textures/PicturePackages.h"

#include <filesystem>
#include <string>

class ZipPicturePackages final : public PicturePackages {
public:
    // next may be null: then a package without a zip here is a failed package.
    ZipPicturePackages(std::filesystem::path root, PicturePackages* next)
        : m_root(std::move(root)), m_next(next) {}
    [[nodiscard]] engine::Task<PackageFile> LoadPackageFile(std::string packageName,
                                                            std::string fileName) override;
    [[nodiscard]] engine::Task<PackageFileReader> FindPackageFile(std::string packageName,
                                                                  std::string fileName) override;

    // The files of the built-in pictures, for the game's own tools and tests.
    [[nodiscard]] static std::filesystem::path BuiltInRoot();

private:
    std::filesystem::path m_root;
    PicturePackages* m_next = nullptr;
};
