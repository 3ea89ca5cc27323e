/*
 * Fetches one file out of a named asset package, either read right away in the background or
 * handed back as a reader the caller runs later. Both public methods first ask FindPackage, which
 * waits for the provider's manifest and gives null when there is no package. A null package passes
 * the same request to m_next, or ends as PackageFailed when there is none. FileOf does the reading
 * for both, so a file missing from a found package is reported as FileMissing and is not offered
 * to m_next.
 */
#include "imaging/textures/ProviderPicturePackages.h"

#include "data/AssetProvider.h"

namespace {

// The file read from the package, on whichever thread calls it.
auto FileOf(engine::PackagePtr package, std::string fileName) {
    // The reader owns the package pointer and the name, because it may run after the coroutine
    // that made it has ended.
    return [package = std::move(package), fileName = std::move(fileName)]() -> PackageFile {
        auto bytes = package->ReadFile(fileName, MaxPackageFileBytes(fileName));
        if (!bytes) return {PackageFileStatus::FileMissing, {}, bytes.GetError().Message()};
        return {PackageFileStatus::Loaded, std::move(*bytes), {}};
    };
}

}  // namespace

engine::Task<engine::PackagePtr> ProviderPicturePackages::FindPackage(std::string packageName,
                                                                      bool waitAFrame) {
    if (!AssetProvider::Instance()) co_return nullptr;
    // Looks the provider up at each poll instead of keeping a pointer across frames. A provider
    // that has gone counts as finished, otherwise the wait would not end.
    auto finished = [] {
        const AssetProvider* live = AssetProvider::Instance();
        return !live || live->InitFinished;
    };
    if (waitAFrame || !finished()) co_await engine::WaitUntil(finished);
    AssetProvider* provider = AssetProvider::Instance();
    if (!provider) co_return nullptr;
    engine::Task<engine::PackagePtr> request = provider->GetBundleAsync(packageName);
    co_return co_await std::move(request);
}

engine::Task<PackageFile> ProviderPicturePackages::LoadPackageFile(std::string packageName,
                                                                   std::string fileName) {
    engine::Task<engine::PackagePtr> find = FindPackage(packageName, true);
    engine::PackagePtr package = co_await std::move(find);
    if (!package) {
        if (m_next) {
            engine::Task<PackageFile> forwarded = m_next->LoadPackageFile(packageName, fileName);
            co_return co_await std::move(forwarded);
        }
        co_return PackageFile{PackageFileStatus::PackageFailed, {}, "no package " + packageName};
    }
    engine::Task<PackageFile> work =
        ReadPackageFileInBackground(FileOf(std::move(package), std::move(fileName)));
    co_return co_await std::move(work);
}

engine::Task<PackageFileReader> ProviderPicturePackages::FindPackageFile(std::string packageName,
                                                                         std::string fileName) {
    // Waits only while the manifest is still being set up: a package at hand costs no frame.
    engine::Task<engine::PackagePtr> find = FindPackage(packageName, false);
    engine::PackagePtr package = co_await std::move(find);
    if (!package) {
        if (m_next) {
            engine::Task<PackageFileReader> forwarded = m_next->FindPackageFile(packageName, fileName);
            co_return co_await std::move(forwarded);
        }
        // The failure is also delivered as a reader, so the caller gets something to call either
        // way and learns the reason from its result.
        co_return [why = "no package " + packageName] {
            return PackageFile{PackageFileStatus::PackageFailed, {}, why};
        };
    }
    co_return FileOf(std::move(package), std::move(fileName));
}
