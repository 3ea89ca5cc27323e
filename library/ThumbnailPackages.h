#pragma once
// The library's thumbnails come from a picture's thumbnail package, "<id>_thu". A built-in picture
// keeps its thumbnail in its own package, "<id>": a request for the thumbnail package of a picture
// that is built in goes there; every other request goes on unchanged.

#include "imaging/textures/PicturePackages.h"

#include <filesystem>

class ThumbnailPackages final : public PicturePackages {
public:
    ThumbnailPackages(std::filesystem::path builtInRoot, PicturePackages& next)
        : m_root(std::move(builtInRoot)), m_next(next) {}

    [[nodiscard]] engine::Task<PackageFile> LoadPackageFile(std::string packageName,
                                                            std::string fileName) override;
    [[nodiscard]] engine::Task<PackageFileReader> FindPackageFile(std::string packageName,
                                                                  std::string fileName) override;

    // The built-in package holding this package's files; empty when there is none.
    [[nodiscard]] std::string BuiltInPackageOf(const std::string& packageName) const;

private:
    std::filesystem::path m_root;
    PicturePackages& m_next;
};
