/*
 * Reads single files out of zipped picture packages under one root folder. Both entry points
 * resolve the package name to a zip: LoadPackageFile reads it in the background, while
 * FindPackageFile returns a reader to be called later. Only a package without a zip here goes on
 * to m_next; a zip that is damaged or lacks the file gives its own failure.
 */
#include "paint/canvas/ZipPicturePackages.h"

#include "data/AssetProvider.h"

#include "engine/io/Io.h"

std::filesystem::path ZipPicturePackages::BuiltInRoot() { return AssetProvider::BuiltInPackages(); }

namespace {

// The reader owns its path and name, so it can outlive the call that made it. It opens the archive
// anew on each call, and only then do a bad zip or a missing file show up.
PackageFileReader ZipFileReader(std::filesystem::path zip, std::string fileName) {
    return [path = std::move(zip), fileName = std::move(fileName)]() -> PackageFile {
        auto archive = engine::io::ZipArchive::Open(path);
        if (!archive) return {PackageFileStatus::PackageFailed, {}, archive.GetError().Message()};
        // A package holds plain files only: a link is no file of it.
        const std::vector<engine::io::ZipEntry>& entries = archive->Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].name == fileName && archive->IsSymlink(i))
                return {PackageFileStatus::FileMissing, {}, fileName + " is a link"};
        }
        // The limit depends on the file name; a failed extraction is reported as FileMissing,
        // unlike an archive that does not open.
        auto bytes = archive->Extract(fileName, MaxPackageFileBytes(fileName));
        if (!bytes) return {PackageFileStatus::FileMissing, {}, bytes.GetError().Message()};
        return {PackageFileStatus::Loaded, std::move(*bytes), {}};
    };
}

}  // namespace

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
    engine::Task<PackageFile> work = ReadPackageFileInBackground(ZipFileReader(*zip, fileName));
    co_return co_await std::move(work);
}

engine::Task<PackageFileReader> ZipPicturePackages::FindPackageFile(std::string packageName,
                                                                    std::string fileName) {
    auto zip = engine::io::ChildPath(m_root, packageName + ".zip");
    // Finding the zip is enough here: whether it holds fileName is not checked until the reader
    // runs.
    if (zip && engine::io::IsFile(*zip)) co_return ZipFileReader(*zip, fileName);
    if (m_next) {
        engine::Task<PackageFileReader> forwarded = m_next->FindPackageFile(packageName, fileName);
        co_return co_await std::move(forwarded);
    }
    // The failure is also handed back as a reader, so the caller always gets something to call and
    // learns of it from the status.
    co_return [why = "no package " + packageName] {
        return PackageFile{PackageFileStatus::PackageFailed, {}, why};
    };
}
