#include "library/ThumbnailPackages.h"

#include "engine/io/Io.h"

#include <string_view>

namespace {
constexpr std::string_view kThumbnailSuffix = "_thu";
}

std::string ThumbnailPackages::BuiltInPackageOf(const std::string& packageName) const {
    if (!packageName.ends_with(kThumbnailSuffix)) return {};
    const std::string_view picture(packageName.data(), packageName.size() - kThumbnailSuffix.size());
    // The name comes from a picture id the server sends: it must stay one name in the folder. The
    // path is put together in a buffer kept for it, as every thumbnail load of a list asks this.
    thread_local std::string name, zip;
    name.assign(picture).append(".zip");
    if (engine::io::ChildNameRefusal(name)) return {};
    zip.assign(m_root.native()).append("/").append(name);
    return engine::io::IsFileAt(zip) ? std::string(picture) : std::string();
}

engine::Task<PackageFile> ThumbnailPackages::LoadPackageFile(std::string packageName, std::string fileName) {
    std::string builtIn = BuiltInPackageOf(packageName);
    engine::Task<PackageFile> loading = m_next.LoadPackageFile(
        builtIn.empty() ? std::move(packageName) : std::move(builtIn), std::move(fileName));
    co_return co_await std::move(loading);
}

engine::Task<PackageFileReader> ThumbnailPackages::FindPackageFile(std::string packageName,
                                                                   std::string fileName) {
    std::string builtIn = BuiltInPackageOf(packageName);
    engine::Task<PackageFileReader> finding = m_next.FindPackageFile(
        builtIn.empty() ? std::move(packageName) : std::move(builtIn), std::move(fileName));
    co_return co_await std::move(finding);
}
