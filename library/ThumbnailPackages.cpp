#include "library/ThumbnailPackages.h"

#include "engine/io/Io.h"

#include <string_view>

namespace {
constexpr std::string_view kThumbnailSuffix = "_thu";
}

std::string ThumbnailPackages::BuiltInPackageOf(const std::string& packageName) const {
    if (!packageName.ends_with(kThumbnailSuffix)) return {};
    std::string picture = packageName.substr(0, packageName.size() - kThumbnailSuffix.size());
    // The name comes from a picture id the server sends: it must stay one name in the folder.
    const auto zip = engine::io::ChildPath(m_root, picture + ".zip");
    return zip && engine::io::IsFile(*zip) ? picture : std::string();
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
