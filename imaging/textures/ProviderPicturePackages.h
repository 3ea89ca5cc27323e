#pragma once
// Picture packages through the asset-package provider (data/AssetProvider): the package is
// requested once the manifest initialisation has finished, and the file is read from it on the
// worker pool. A package the provider cannot give goes to the next source, if any.

#include "imaging/textures/PicturePackages.h"

#include "engine/packages/PackageManager.h"

class ProviderPicturePackages final : public PicturePackages {
public:
    explicit ProviderPicturePackages(PicturePackages* next = nullptr) : m_next(next) {}
    [[nodiscard]] engine::Task<PackageFile> LoadPackageFile(std::string packageName,
                                                            std::string fileName) override;
    [[nodiscard]] engine::Task<PackageFileReader> FindPackageFile(std::string packageName,
                                                                  std::string fileName) override;

private:
    // The provider's package once its manifest is set up; null when it has none. The file load has
    // always waited a frame first, the reader only while the manifest is not ready.
    [[nodiscard]] engine::Task<engine::PackagePtr> FindPackage(std::string packageName, bool waitAFrame);

    PicturePackages* m_next = nullptr;
};
