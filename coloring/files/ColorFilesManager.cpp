/*
 * Finds a picture's files on the device and downloads them when asked. CheckFilesStatus looks in
 * the unpacked package folder, then for single downloaded files, then in the shipped assets, and
 * records the paths and flags. Download takes the package route when there is a zip link,
 * otherwise it fetches the document and then its configuration. Both routes run as tasks and
 * repeat CheckFilesStatus before reporting success. That check looks up the picture given to Init,
 * so the id passed to a download must be of the same picture.
 */
#include "coloring/files/ColorFilesManager.h"

#include "coloring/files/ZipUtils.h"

#include "core/Download.h"
#include "core/FileUtils.h"
#include "core/PathConstant.h"

#include "engine/device/Device.h"
#include "engine/io/Io.h"

#include <fmt/format.h>

using Ambermoss::Utils::Download;
using Ambermoss::Utils::SDebug;

namespace {

constexpr std::string_view kDownloadTag = "DownLoad";

// Outcome of one download; stays unset when the download ended without calling back.
struct Fetched {
    bool called = false;
    bool ok = false;
    std::string error;
};

// fetched is written through a reference from the callback, so it must outlive the download;
// callers keep it in their own coroutine frame and await this task.
engine::Task<> Fetch(std::string url, std::string path, Fetched& fetched) {
    auto record = [&fetched](bool ok, const std::string& error) {
        fetched.called = true;
        fetched.ok = ok;
        fetched.error = error;
    };
    auto download = Download::downloadFile(std::move(url), std::move(path), record);
    co_await std::move(download);
}

}  // namespace

void ColorFilesManager::Init(Details details) {
    _svgDetail = std::move(details);
    CheckFilesStatus();
}

void ColorFilesManager::CheckFilesStatus() {
    const std::string n = _svgDetail.ToString();
    const std::string folder = PathConstant::GetUnZipDir(n);
    // An existing package folder settles the matter: even without a document in it, the later
    // places are not searched.
    if (!folder.empty() && engine::io::IsFolder(folder)) {
        _isNewPath = true;
        const std::string svg = PathConstant::GetNewSvgPath(n);
        _isExistsSvg = engine::io::IsFile(svg);
        if (_isExistsSvg) {
            _svgPath = svg;
            _svgConfigPath = PathConstant::GetNewSvgConfigPath(n);
            _isExistsSvgConfig = engine::io::IsFile(_svgConfigPath);
            // The path is set whether or not the file exists; the flag after it tells which.
            _svgTexturePath = PathConstant::GetSvgTexturePath(n);
            _isExistsSvgTexture = engine::io::IsFile(_svgTexturePath);
        }
        return;
    }
    // Cleared before the search, so it stays false when the shipped package is not found either.
    _isNewPath = false;
    const std::string svg = PathConstant::GetSvgPath(n);
    _isExistsSvg = !svg.empty() && engine::io::IsFile(svg);
    if (_isExistsSvg) {
        _svgPath = svg;
        _svgConfigPath = PathConstant::GetSvgConfigPath(n);
        _isExistsSvgConfig = engine::io::IsFile(_svgConfigPath);
        return;
    }
    // A picture of the built-in library ships in the package layout under the assets.
    const std::filesystem::path shipped = engine::Folders::Assets() / "vector" / n;
    // For picture 12 this is vector/12/12_svgfile.svg under the assets, the same file name that
    // PackageFiles gives.
    if (engine::io::IsFile(shipped / (n + "_svgfile.svg"))) {
        _isNewPath = true;
        _isExistsSvg = true;
        _svgPath = (shipped / (n + "_svgfile.svg")).string();
        _svgConfigPath = (shipped / (n + "_config.json")).string();
        _isExistsSvgConfig = engine::io::IsFile(_svgConfigPath);
        _svgTexturePath = (shipped / (n + "_texture_pic.jpg")).string();
        _isExistsSvgTexture = engine::io::IsFile(_svgTexturePath);
    }
}

std::shared_ptr<engine::Image> ColorFilesManager::GetSvgTexture() const {
    if (_svgTexturePath.empty()) return nullptr;
    return FileUtils::LoadTextureFromPath(_svgTexturePath);
}

std::vector<std::string> ColorFilesManager::PackageFiles(const std::string& n) {
    return {n + "_svgfile.svg", n + "_config.json", n + "_texture_pic.jpg"};
}

void ColorFilesManager::Download(DownloadFinish downloadFinish) {
    if (_svgDetail.zip_link.empty())
        DownloadSvg(_svgDetail.id, _svgDetail.link, _svgDetail.config_link, std::move(downloadFinish));
    else
        DownloadAndUnZip(_svgDetail.id, _svgDetail.zip_link, std::move(downloadFinish));
}

void ColorFilesManager::DownloadAndUnZip(std::int32_t id, std::string url, DownloadFinish downloadFinish) {
    StartTask(PackageRoad(id, std::move(url), std::move(downloadFinish)));
}

void ColorFilesManager::DownloadSvg(std::int32_t id, std::string url, std::string configUrl,
                                    DownloadFinish downloadFinish) {
    StartTask(SingleFileRoad(id, std::move(url), std::move(configUrl), std::move(downloadFinish)));
}

void ColorFilesManager::DownloadSvgConfig(std::int32_t id, std::string url, Action action) {
    StartTask(ConfigDownload(id, std::move(url), std::move(action)));
}

// Parameters are taken by value because the coroutine goes on using them after the function that
// started it has returned.
engine::Task<> ColorFilesManager::PackageRoad(std::int32_t id, std::string url,
                                              DownloadFinish downloadFinish) {
    const std::string n = std::to_string(id);
    const std::string zip = PathConstant::GetDownlaodZipPath(n);
    const std::string folder = PathConstant::GetUnZipDir(n);
    // A package kept from an earlier opening is unpacked again without the network.
    if (engine::io::IsFile(zip)) {
        // Unpacking alone is not enough: the document must also be found. If either fails, the
        // kept package is deleted and fetched afresh.
        if (Vantrel::ZipUtils::UnZipFile(zip, folder, PackageFiles(n))) {
            CheckFilesStatus();
            if (_isExistsSvg) {
                downloadFinish(true);
                co_return;
            }
        }
        FileUtils::DeleteFile(zip);
    }
    Fetched fetched;
    auto fetch = Fetch(std::move(url), zip, fetched);
    co_await std::move(fetch);
    // A download that ended without calling back gets no report, so callers cannot count on
    // downloadFinish being run.
    if (!fetched.called) co_return;
    if (fetched.ok && Vantrel::ZipUtils::UnZipFile(zip, folder, PackageFiles(n))) {
        CheckFilesStatus();
        // A package that unpacks but yields no document reports false. Its zip is left in place,
        // so the next run tries it again, deletes it after the same test and downloads anew.
        downloadFinish(_isExistsSvg);
    } else {
        downloadFinish(false);
    }
}

engine::Task<> ColorFilesManager::SingleFileRoad(std::int32_t id, std::string url, std::string configUrl,
                                                 DownloadFinish downloadFinish) {
    const std::string n = std::to_string(id);
    const std::string svg = PathConstant::GetSvgPath(n);
    Fetched fetched;
    auto fetch = Fetch(std::move(url), svg, fetched);
    co_await std::move(fetch);
    if (!fetched.called) co_return;
    SDebug::Log(kDownloadTag, fmt::format("Download result : {} path : {}", fetched.ok, svg));
    if (!fetched.ok) {
        downloadFinish(false);
        co_return;
    }
    if (configUrl.empty()) {
        CheckFilesStatus();
        downloadFinish(true);
        co_return;
    }
    Fetched config;
    auto record = [&config](bool ok, const std::string& error) {
        config.called = true;
        config.ok = ok;
        config.error = error;
    };
    // Awaited within this task rather than started through DownloadSvgConfig, so the report waits
    // for both files.
    auto configDownload = ConfigDownload(id, std::move(configUrl), record);
    co_await std::move(configDownload);
    // ConfigDownload skips its action when the download made no call, which leaves called false
    // here.
    if (!config.called) co_return;
    if (config.ok) {
        CheckFilesStatus();
        downloadFinish(true);
    } else {
        // Without its configuration the document is fetched again at the next opening, with it.
        FileUtils::DeleteFile(svg);
        downloadFinish(false);
    }
}

// Does not refresh the flags: SingleFileRoad does so itself, while after DownloadSvgConfig they
// stay as they were until the next CheckFilesStatus.
engine::Task<> ColorFilesManager::ConfigDownload(std::int32_t id, std::string url, Action action) {
    const std::string path = PathConstant::GetSvgConfigPath(std::to_string(id));
    Fetched fetched;
    auto fetch = Fetch(std::move(url), path, fetched);
    co_await std::move(fetch);
    if (!fetched.called) co_return;
    SDebug::Log(kDownloadTag, fmt::format("DownloadSvgConfig result : {} path : {}", fetched.ok, path));
    action(fetched.ok, fetched.error);
}

void ColorFilesManager::OnDisable() {
    CancelInvoke();
    // A route stopped while it waits for a download does not reach its downloadFinish.
    StopAllTasks();
}

void ColorFilesManager::OnDestroy() {
    CancelInvoke();
    StopAllTasks();
}
