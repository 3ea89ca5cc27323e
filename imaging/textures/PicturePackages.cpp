#include "imaging/textures/PicturePackages.h"

#include "imaging/textures/BackgroundWork.h"

engine::Task<PackageFile> FolderPicturePackages::LoadPackageFile(std::string packageName,
                                                                 std::string fileName) {
    // Both names come from picture ids the server sends: each must stay one name inside its folder.
    auto folder = engine::io::ChildPath(m_root, packageName);
    if (!folder) co_return PackageFile{PackageFileStatus::PackageFailed, {}, folder.GetError().Message()};
    auto file = engine::io::ChildPath(*folder, fileName);
    if (!file) co_return PackageFile{PackageFileStatus::FileMissing, {}, file.GetError().Message()};

    auto read = [folder = *folder, file = *file]() -> PackageFile {
        if (!engine::io::IsFolder(folder))
            return {PackageFileStatus::PackageFailed, {}, "no package " + folder.string()};
        if (!engine::io::IsFile(file))
            return {PackageFileStatus::FileMissing, {}, "no file " + file.string()};
        auto length = engine::io::FileLength(file);
        if (!length || *length > MaxPackageFileBytes(file.filename().string()))
            return {PackageFileStatus::FileMissing, {}, "file " + file.string() + " is too large"};
        auto bytes = engine::io::ReadBytes(file);
        if (!bytes) return {PackageFileStatus::FileMissing, {}, bytes.GetError().Message()};
        return {PackageFileStatus::Loaded, std::move(*bytes), {}};
    };
    engine::Task<PackageFile> work = ReadPackageFileInBackground(std::move(read));
    co_return co_await std::move(work);
}
