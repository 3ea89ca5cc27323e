#pragma once
// Finds a vector picture's local files (the package layout "svgs/<n>/" or the single-file layout
// "svgs/<n>" and "svgs/<n>.config") and downloads what is missing, by one of two roads: the
// picture package, unpacked flat and kept in "download/" for later openings, or the document and
// its configuration one by one. Downloads run as tasks on this manager: removing or disabling it
// ends them without a callback.

#include "coloring/files/HomeStruct.h"

#include "engine/core/Component.h"
#include "engine/image/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ColorFilesManager : public engine::Component {
public:
    using Details = Vantrel::Data::Struct::HomeStruct::Details;
    // true when the SVG document is on the device afterwards
    using DownloadFinish = std::function<void(bool)>;
    using Action = std::function<void(bool ok, const std::string& error)>;

    void Init(Details details);
    void CheckFilesStatus();
    [[nodiscard]] bool NeedDownload() const { return !_isExistsSvg; }
    [[nodiscard]] bool HasSvgTexture() const { return _isExistsSvgTexture; }
    [[nodiscard]] const std::string& GetSvgPath() const { return _svgPath; }
    [[nodiscard]] const std::string& GetSvgConfigPath() const { return _svgConfigPath; }
    [[nodiscard]] const std::string& GetSvgTexturePath() const { return _svgTexturePath; }
    // Null when the file is missing or is no image.
    [[nodiscard]] std::shared_ptr<engine::Image> GetSvgTexture() const;

    void Download(DownloadFinish downloadFinish);
    void DownloadAndUnZip(std::int32_t id, std::string url, DownloadFinish downloadFinish);
    void DownloadSvg(std::int32_t id, std::string url, std::string configUrl, DownloadFinish downloadFinish);
    void DownloadSvgConfig(std::int32_t id, std::string url, Action action);

    // The files a package of picture n may bring; anything else in it is not unpacked.
    [[nodiscard]] static std::vector<std::string> PackageFiles(const std::string& n);

    [[nodiscard]] bool IsNewPath() const { return _isNewPath; }
    [[nodiscard]] bool IsExistsSvgConfig() const { return _isExistsSvgConfig; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Task<> PackageRoad(std::int32_t id, std::string url, DownloadFinish downloadFinish);
    engine::Task<> SingleFileRoad(std::int32_t id, std::string url, std::string configUrl,
                                  DownloadFinish downloadFinish);
    engine::Task<> ConfigDownload(std::int32_t id, std::string url, Action action);

    Details _svgDetail;
    bool _isNewPath = false;
    bool _isExistsSvg = false;
    bool _isExistsSvgConfig = false;
    bool _isExistsSvgTexture = false;
    std::string _svgPath;
    std::string _svgConfigPath;
    std::string _svgTexturePath;
};
