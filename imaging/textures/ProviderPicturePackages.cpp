#include "imaging/textures/ProviderPicturePackages.h"

#include "data/AssetProvider.h"

engine::Task<PackageFile> ProviderPicturePackages::LoadPackageFile(std::string packageName,
                                                                   std::string fileName) {
    AssetProvider* provider = AssetProvider::Instance();
    engine::PackagePtr package;
    if (provider) {
        auto finished = [] {
            const AssetProvider* live = AssetProvider::Instance();
            return !live || live->InitFinished;
        };
        co_await engine::WaitUntil(finished);
        if ((provider = AssetProvider::Instance())) {
            engine::Task<engine::PackagePtr> request = provider->GetBundleAsync(packageName);
            package = co_await std::move(request);
        }
    }
    if (!package) {
        if (m_next) {
            engine::Task<PackageFile> forwarded = m_next->LoadPackageFile(packageName, fileName);
            co_return co_await std::move(forwarded);
        }
        co_return PackageFile{PackageFileStatus::PackageFailed, {}, "no package " + packageName};
    }
    auto read = [package, fileName = std::move(fileName)]() -> PackageFile {
        auto bytes = package->ReadFile(fileName, MaxPackageFileBytes(fileName));
        if (!bytes) return {PackageFileStatus::FileMissing, {}, bytes.GetError().Message()};
        return {PackageFileStatus::Loaded, std::move(*bytes), {}};
    };
    engine::Task<PackageFile> work = ReadPackageFileInBackground(std::move(read));
    co_return co_await std::move(work);
}

engine::Task<PackageFileReader> ProviderPicturePackages::FindPackageFile(std::string packageName,
                                                                         std::string fileName) {
    AssetProvider* provider = AssetProvider::Instance();
    engine::PackagePtr package;
    if (provider) {
        // Waits only while the manifest is still being set up: a package at hand costs no frame.
        auto finished = [] {
            const AssetProvider* live = AssetProvider::Instance();
            return !live || live->InitFinished;
        };
        if (!finished()) co_await engine::WaitUntil(finished);
        if ((provider = AssetProvider::Instance())) {
            engine::Task<engine::PackagePtr> request = provider->GetBundleAsync(packageName);
            package = co_await std::move(request);
        }
    }
    if (!package) {
        if (m_next) {
            engine::Task<PackageFileReader> forwarded = m_next->FindPackageFile(packageName, fileName);
            co_return co_await std::move(forwarded);
        }
        co_return [why = "no package " + packageName] {
            return PackageFile{PackageFileStatus::PackageFailed, {}, why};
        };
    }
    co_return [package, fileName]() -> PackageFile {
        auto bytes = package->ReadFile(fileName, MaxPackageFileBytes(fileName));
        if (!bytes) return {PackageFileStatus::FileMissing, {}, bytes.GetError().Message()};
        return {PackageFileStatus::Loaded, std::move(*bytes), {}};
    };
}
