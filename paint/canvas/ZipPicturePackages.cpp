#include "paint/canvas/ZipPicturePackages.h"

#include "data/AssetProvider.h"

#include "engine/io/Io.h"

std::filesystem::path ZipPicturePackages::BuiltInRoot() { return AssetProvider::BuiltInPackages(); }

engine::Task<PackageFile> ZipPicturePackages::LoadPackageFile(std::string packageName, std::string fileName) {
    // The package name comes from a picture id the server sends: it must stay one name in the folder.
    auto zip = engine::io::ChildPath(m_root, packageName + ".zip");
    const bool here = zip && engine::io::IsFile(*zip);
    if (!here) {
        if (m_next) {
            engine::Task<PackageFile> forwarded = m_next->LoadPackageFile(packageName, fileName);
            co_return co_await std::move(forwarded);
        }
        co_return PackageFile{PackageFileStatus::PackageFailed, {}, "no package " + packageName};
    }
    auto read = [path = *zip, fileName]() -> PackageFile {
        auto archive = engine::io::ZipArchive::Open(path);
        if (!archive) return {PackageFileStatus::PackageFailed, {}, archive.GetError().Message()};
        auto bytes = archive->Extract(fileName, kMaxPackageFileBytes);
        if (!bytes) return {PackageFileStatus::FileMissing, {}, bytes.GetError().Message()};
        return {PackageFileStatus::Loaded, std::move(*bytes), {}};
    };
    engine::Task<PackageFile> work = ReadPackageFileInBackground(std::move(read));
    co_return co_await std::move(work);
}
