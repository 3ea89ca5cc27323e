/*
 * Fetches remote files and images through one shared request helper, and adds small helpers for
 * dates, URLs and value scaling. Fetch looks up the HTTP client and applies the configured
 * timeout; downloadFile, DownloadImageInto and RequestTexture each build a request, await it and
 * branch on the response. downloadImage tries the cache file derived from the URL first and goes
 * to the network only when that file is absent. Failures are handed back through callbacks,
 * replies or results, or just logged, depending on the function.
 */
#include "core/Download.h"

#include "core/FileHelper.h"
#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Setting.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"
#include "engine/net/HttpClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace Ambermoss::Utils {

namespace {

const engine::Setting<std::int64_t> kTimeoutMs{
    "download.timeoutMs", 0, "time limit of one download (ms; 0 = the HTTP client's default for its kind)"};
const engine::Setting<std::vector<std::string>> kInstalledApps{
    "common.installedApps", {}, "package names of the other apps installed"};
const engine::Setting<std::string> kStoreDetailsUrl{
    "common.storeDetailsUrl", "", "store details page; the app id is added as a query value"};

std::chrono::milliseconds RequestTimeout() {
    // A negative setting is raised to 0, which selects the HTTP client's default.
    return std::chrono::milliseconds(std::max<std::int64_t>(0, kTimeoutMs.Get()));
}

// The request's single answer; without a client, a network error.
engine::Task<engine::HttpResponse> Fetch(engine::HttpRequest request) {
    // Looked up for each request, so a client registered later is picked up by the next download.
    engine::HttpClient* client = engine::FindService<engine::HttpClient>();
    // The missing client is dressed as a failed response, so callers need no separate branch for
    // it.
    if (!client) {
        engine::HttpResponse none;
        none.result = engine::HttpResult::NetworkError;
        none.error = "no HTTP client";
        co_return none;
    }
    // Replaces whatever timeout the request came with.
    request.timeout = RequestTimeout();
    co_return co_await client->Fetch(std::move(request));
}

// The strings and the pointer are taken by value because the coroutine can outlive the call that
// started it. A null ret is allowed: the image is then only written to the cache file.
engine::Task<> DownloadImageInto(std::string url, std::string path, std::shared_ptr<FileUtils::LoadRet> ret) {
    engine::HttpRequest request;
    // Copied rather than moved, since the failure log below still needs url.
    request.url = url;
    request.download = engine::DownloadHandler::Image;
    engine::HttpResponse response = co_await Fetch(std::move(request));
    if (!response.IsSuccess()) {
        SDebug::Log(Download::TAG, fmt::format("downloadFile Fail! url:{}, error:{}", url, response.error));
        co_return;
    }
    if (ret) ret->Texture = std::make_shared<engine::Image>(std::move(response.image));
    // Only a successful response reaches this line, so an error body never becomes a cache file.
    FileUtils::AsynSaveFile(path, std::move(response.body));
}

}  // namespace

void SDebug::Log(std::string_view tag, std::string_view msg) {
    if (_isDebug) engine::Log::Info("{}: {}", tag, msg);
}

engine::Task<> Download::downloadFile(std::string url, std::string filePath, Action action) {
    if (url.empty()) co_return;
    // Checked before the request is made, so a refused target causes no network traffic and no
    // write.
    if (!PathConstant::IsWritablePath(filePath)) {
        const std::string error = fmt::format("refused target \"{}\": outside the data folders", filePath);
        engine::Log::Error("downloadFile {}", error);
        if (action) action(false, error);
        co_return;
    }
    engine::HttpRequest request;
    request.url = url;
    request.download = engine::DownloadHandler::File;
    request.filePath = filePath;
    const engine::HttpResponse response = co_await Fetch(std::move(request));
    if (!response.IsSuccess()) {
        SDebug::Log(TAG, fmt::format("downloadFile Fail! url:{}, error:{}", url, response.error));
        if (action) action(false, response.error);
        co_return;
    }
    if (!action) co_return;
    // A successful response alone is not reported as success: the file must also be found at its
    // target.
    if (engine::io::IsFile(filePath))
        action(true, std::string());
    else
        action(false, "file not exist!");
}

// The cache path depends on the URL alone, and a file found there is used without asking the
// server. An image that changes under the same URL therefore keeps its cached form until the file
// is removed.
engine::Task<> Download::downloadImage(std::string url, std::shared_ptr<FileUtils::LoadRet> ret) {
    const std::string path = PathConstant::getFilePath(url);
    if (engine::io::IsFile(path)) {
        SDebug::Log(TAG, fmt::format("file exists! file:{}", path));
        co_await FileUtils::LoadTexture(path, ret);
        co_return;
    }
    SDebug::Log(TAG, fmt::format("file no exists! file:{}", path));
    co_await DownloadImageInto(url, path, ret);
}

bool Common::isAppInstalled(std::string_view packageName) {
    const std::vector<std::string> installed = kInstalledApps.Get();
    // Compares whole names with case: a prefix of an installed name does not match.
    return std::find(installed.begin(), installed.end(), packageName) != installed.end();
}

std::int64_t Common::getTimesTamp() { return engine::WallClock::UtcNowMilliseconds(); }

std::string Common::getTimestampToString() { return std::to_string(getTimesTamp()); }

// Walks the format from left to right while at marks the position in time. A token reads digits
// into its field; other characters must appear literally. With "yyyy-M-d", "2024-3-15" gives year
// 2024, month 3, day 15. Both texts must be used up together, otherwise an error is returned.
engine::Result<DateTime> Common::toDateTime(std::string_view time, std::string_view format) {
    DateTime result;
    // A format without an hour token reads as hour 0.
    result.fields.hour = 0;
    std::size_t at = 0;
    // Takes as many digits as it may, up to maxDigits, and fails below minDigits without touching
    // out. With at most 4 digits per token the value cannot overflow.
    auto readNumber = [&](std::size_t minDigits, std::size_t maxDigits, int& out) {
        std::size_t digits = 0;
        int value = 0;
        while (digits < maxDigits && at < time.size() && time[at] >= '0' && time[at] <= '9') {
            value = value * 10 + (time[at] - '0');
            ++at;
            ++digits;
        }
        if (digits < minDigits) return false;
        out = value;
        return true;
    };
    struct Token {
        std::string_view text;
        std::size_t minDigits, maxDigits;
        int* field;
    };
    // The first match wins, so a longer token must come before its own prefix: with "yy" ahead of
    // "yyyy", the year 2024 would be read as two separate 2-digit years.
    const Token tokens[] = {{"yyyy", 4, 4, &result.fields.year}, {"yy", 2, 2, &result.fields.year},
                            {"MM", 2, 2, &result.fields.month},  {"M", 1, 2, &result.fields.month},
                            {"dd", 2, 2, &result.fields.day},    {"d", 1, 2, &result.fields.day},
                            {"HH", 2, 2, &result.fields.hour},   {"H", 1, 2, &result.fields.hour},
                            {"mm", 2, 2, &result.fields.minute}, {"ss", 2, 2, &result.fields.second}};
    for (std::size_t f = 0; f < format.size();) {
        const Token* matched = nullptr;
        for (const Token& token : tokens) {
            if (format.substr(f).starts_with(token.text)) {
                matched = &token;
                break;
            }
        }
        if (matched) {
            if (!readNumber(matched->minDigits, matched->maxDigits, *matched->field))
                return engine::Error(fmt::format("\"{}\" does not match \"{}\"", time, format));
            // Two-digit years belong to this century: 24 becomes 2024.
            if (matched->text == "yy") *matched->field += 2000;
            f += matched->text.size();
        } else {
            if (at >= time.size() || time[at] != format[f])
                return engine::Error(fmt::format("\"{}\" does not match \"{}\"", time, format));
            ++at;
            ++f;
        }
    }
    const auto& d = result.fields;
    // Text left over after the format is an error as well. Hour, minute and second need no lower
    // bound here, since readNumber accepts no sign.
    if (at != time.size() || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 ||
        d.minute > 59 || d.second > 59)
        return engine::Error(fmt::format("\"{}\" is no date of \"{}\"", time, format));
    // Marks the fields as device-local, so ToUtcMilliseconds converts them through the device's
    // zone.
    result.kind = DateTimeKind::Local;
    return result;
}

void Common::OpenUrl(std::string_view url) {
    // A failure is only logged; the caller is not told.
    if (auto opened = engine::Device::OpenUrl(url); !opened)
        engine::Log::Warning("{}: {}", TAG, opened.GetError().Message());
}

void Common::OpenStore(std::string_view id) {
    const std::string page = kStoreDetailsUrl.Get();
    if (page.empty()) {
        engine::Log::Warning("{}: no store details page configured", TAG);
        return;
    }
    // The id becomes one query value, whatever characters it holds.
    std::string encoded;
    // The unsigned type matters: bytes from 0x80 up must format as two hex digits, not as a
    // negative number. "a b&c" becomes "a%20b%26c".
    for (unsigned char c : id) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        encoded += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    // A configured page that already has a query gets the id appended with '&' instead of starting
    // a second one with '?'.
    OpenUrl(fmt::format("{}{}id={}", page, page.find('?') == std::string::npos ? '?' : '&', encoded));
}

// Not clamped: in the range 10 to 20, 15 gives 0.5 and 25 gives 1.5. max must differ from min.
double Common::Normalization(double value, double min, double max) { return (value - min) / (max - min); }

float Common::Normalization0To1(float value, float min, float max) {
    // Values outside the range stick to its ends: in 10 to 20, 25 gives 1 and 5 gives 0.
    return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

float Common::Normalization1To0(float value, float min, float max) {
    // The same scale reversed: 12.5 in 10 to 20 gives 1 - 0.25 = 0.75.
    return 1.0f - Normalization0To1(value, min, max);
}

engine::Task<NetTextureReply> DownloadNetImageServices::RequestTexture(std::string url) {
    engine::HttpRequest request;
    request.url = std::move(url);
    request.download = engine::DownloadHandler::Image;
    engine::HttpResponse response = co_await Fetch(std::move(request));
    // The flags and the error text are filled in either way, while texture is set on success only,
    // so callers must check it before use.
    NetTextureReply reply;
    reply.isNetworkError = response.IsNetworkError();
    reply.isHttpError = response.IsHttpError();
    reply.error = response.error;
    if (response.IsSuccess()) reply.texture = std::make_shared<engine::Image>(std::move(response.image));
    co_return reply;
}

engine::Result<std::vector<std::uint8_t>> DownloadNetImageServices::Encode(const engine::Image& image,
                                                                           ImageFileKind kind) {
    // Any kind other than Png is encoded as JPEG.
    return kind == ImageFileKind::Png ? engine::EncodePng(image) : engine::EncodeJpeg(image);
}

void DownloadNetImageServices::SaveBytesDataToLocal(const std::filesystem::path& path,
                                                    std::span<const std::uint8_t> bytes) {
    FileHelper::SaveBytesDataToLocal(path.string(), bytes);
}

std::filesystem::path DownloadNetImageServices::PersistentDataPath() const {
    return PathConstant::PersistentDataPath();
}

}  // namespace Ambermoss::Utils
