/*
 * Finds a file inside a named package folder and reads it on a worker, reporting failures as a
 * status with a message. LoadPackageFile runs the read itself, while FindPackageFile hands back a
 * reader for the caller's own job. Both check the two names before building a path, so a refused
 * name never reaches the disk.
 */
#include "imaging/textures/PicturePackages.h"

#include "imaging/textures/BackgroundWork.h"

#include <memory>

namespace {

PackageFileReader FolderFileReader(std::filesystem::path folder, std::filesystem::path file) {
    // The reader owns its paths, so it can outlive the call that made it. The folder is tested
    // first to tell a missing package from a missing file.
    return [folder = std::move(folder), file = std::move(file)]() -> PackageFile {
        if (!engine::io::IsFolder(folder))
            return {PackageFileStatus::PackageFailed, {}, "no package " + folder.string()};
        if (!engine::io::IsFile(file))
            return {PackageFileStatus::FileMissing, {}, "no file " + file.string()};
        auto length = engine::io::FileLength(file);
        // An unknown length is refused like an excessive one. A result.json of 5 MiB stops here,
        // as its limit is 4 MiB.
        if (!length || *length > MaxPackageFileBytes(file.filename().string()))
            return {PackageFileStatus::FileMissing, {}, "file " + file.string() + " is too large"};
        auto bytes = engine::io::ReadBytes(file);
        if (!bytes) return {PackageFileStatus::FileMissing, {}, bytes.GetError().Message()};
        return {PackageFileStatus::Loaded, std::move(*bytes), {}};
    };
}

PackageFileReader Answer(PackageFile file) {
    // std::function needs a copyable callable, so the file sits behind a shared pointer and copies
    // of the reader share it. The call moves the bytes out, which is why a reader serves one call
    // only.
    return [file = std::make_shared<PackageFile>(std::move(file))] { return std::move(*file); };
}

}  // namespace

engine::Task<PackageFileReader> PicturePackages::FindPackageFile(std::string packageName,
                                                                 std::string fileName) {
    engine::Task<PackageFile> read = LoadPackageFile(std::move(packageName), std::move(fileName));
    // The read has finished by the time the reader exists; calling it only hands over the result.
    co_return Answer(co_await std::move(read));
}

engine::Task<PackageFile> FolderPicturePackages::LoadPackageFile(std::string packageName,
                                                                 std::string fileName) {
    // Both names come from picture ids the server sends: each must stay one name inside its folder.
    auto folder = engine::io::ChildPath(m_root, packageName);
    if (!folder) co_return PackageFile{PackageFileStatus::PackageFailed, {}, folder.GetError().Message()};
    auto file = engine::io::ChildPath(*folder, fileName);
    if (!file) co_return PackageFile{PackageFileStatus::FileMissing, {}, file.GetError().Message()};
    engine::Task<PackageFile> work = ReadPackageFileInBackground(FolderFileReader(*folder, *file));
    co_return co_await std::move(work);
}

engine::Task<PackageFileReader> FolderPicturePackages::FindPackageFile(std::string packageName,
                                                                       std::string fileName) {
    auto folder = engine::io::ChildPath(m_root, packageName);
    if (!folder) co_return Answer({PackageFileStatus::PackageFailed, {}, folder.GetError().Message()});
    auto file = engine::io::ChildPath(*folder, fileName);
    if (!file) co_return Answer({PackageFileStatus::FileMissing, {}, file.GetError().Message()});
    // Nothing is awaited here: whether the folder and file exist is found out only when the reader
    // runs.
    co_return FolderFileReader(*folder, *file);
}
