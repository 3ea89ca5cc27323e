#pragma once
// The in-house utilities: Download fetches a remote file into a local path, or a remote image
// into a texture through a URL-keyed file cache; Common offers timestamps, opening URLs and the
// store page, and value normalisation; SDebug is a tagged log that stays silent unless switched on.

#include "core/CommonUtil.h"
#include "core/DateTimeUtils.h"
#include "core/FileUtils.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Ambermoss::Utils {

class SDebug {
public:
    static inline bool _isDebug = false;
    static void Log(std::string_view tag, std::string_view msg);

private:
    static inline const bool s_resetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Values, [] { _isDebug = false; });
};

class Download {
public:
    static constexpr std::string_view TAG = "Download";
    using Action = std::function<void(bool ok, const std::string& error)>;

    // Through the service owner's HttpClient; without one every download fails.
    // Multi-frame: downloads url into filePath, then calls action(ok, error) exactly once (not at
    // all for an empty url). The body goes to a temporary file of its own beside filePath that
    // replaces filePath only once complete, so a failed download leaves the old file untouched.
    // The setting "download.timeoutMs" bounds a request (0, the default: the HTTP client's limits).
    [[nodiscard]] static engine::Task<> downloadFile(std::string url, std::string filePath, Action action);
    // Multi-frame: fills ret->Texture from the cache file of url, or downloads and decodes it and
    // writes the cache file in the background. A failed download leaves ret and the cache alone.
    [[nodiscard]] static engine::Task<> downloadImage(std::string url,
                                                      std::shared_ptr<FileUtils::LoadRet> ret);
};

class Common {
public:
    static constexpr std::string_view TAG = "Common";

    // FIXME: no package manager on this platform; asks the setting "common.installedApps" (a list).
    [[nodiscard]] static bool isAppInstalled(std::string_view packageName);
    // UTC milliseconds since 1970.
    [[nodiscard]] static std::int64_t getTimesTamp();
    [[nodiscard]] static std::string getTimestampToString();
    // Reads time by a short date pattern of "yyyy", "yy", "MM", "M", "dd", "d", "HH", "H", "mm",
    // "ss" and literal characters.
    [[nodiscard]] static engine::Result<DateTime> toDateTime(std::string_view time, std::string_view format);
    static void OpenUrl(std::string_view url);
    // The details page (setting "common.storeDetailsUrl") with id as its query key "id".
    static void OpenStore(std::string_view id);
    [[nodiscard]] static double Normalization(double value, double min, double max);
    [[nodiscard]] static float Normalization0To1(float value, float min, float max);
    [[nodiscard]] static float Normalization1To0(float value, float min, float max);
};

// The remote-image services of CommonUtil::GetSpriteFromNet over the download client, the image
// codecs and FileHelper's writer; the core module provides it to the service owner.
class DownloadNetImageServices final : public CommonUtil::NetImageServices {
public:
    engine::Task<NetTextureReply> RequestTexture(std::string url) override;
    [[nodiscard]] engine::Result<std::vector<std::uint8_t>> Encode(const engine::Image& image,
                                                                   ImageFileKind kind) override;
    void SaveBytesDataToLocal(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::filesystem::path PersistentDataPath() const override;
};

}  // namespace Ambermoss::Utils
