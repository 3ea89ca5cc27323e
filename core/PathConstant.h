#pragma once
// Where the game's local files live: the folder layout under the persistent data folder (P), the
// application data folder (D) and the shipped assets (S). The folders are created on the first
// call of any operation. Ids and names come from the server, packages and URLs, so every one that
// becomes part of a file name is checked: a name that could leave its folder (empty, ".", "..", a
// separator, NUL, too long) is refused with a logged error and the path is the empty text, which
// every writer and deleter of core refuses in turn.

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class PathConstant {
public:
    static constexpr std::string_view LIST_ALBUM = "Album";
    static constexpr std::string_view PAINTING = "paint";
    static constexpr std::string_view SVG = "svgs";
    static constexpr std::string_view DOWNLOAD = "download";
    static constexpr std::string_view DATA_CACHE = "DataCache";

    // P, "/paint" and P, "/SVGConvert_v2.0", fixed at first use.
    [[nodiscard]] static const std::string& sGetPaintingDir();
    [[nodiscard]] static const std::string& sSvgConvertDir();

    // The three base folders, read once at first use (no trailing separator).
    [[nodiscard]] static const std::string& PersistentDataPath();
    [[nodiscard]] static const std::string& ApplicationDataPath();
    [[nodiscard]] static const std::string& StreamingAssetsPath();

    [[nodiscard]] static std::string GetListAlbumDir();
    [[nodiscard]] static std::string GetListAlbumPath(std::string_view id);
    [[nodiscard]] static std::string GetPaintingDir();
    [[nodiscard]] static std::string GetPaintingPath(std::string_view id);
    [[nodiscard]] static std::string GetSvgDir();
    [[nodiscard]] static std::string GetSvgPath(std::string_view name);
    [[nodiscard]] static std::string GetSvgConfigName(std::string_view id);
    [[nodiscard]] static std::string GetSvgConfigPath(std::string_view name);
    [[nodiscard]] static std::string GetDownloadDir();
    [[nodiscard]] static std::string GetDownlaodZipPath(std::string_view id);
    [[nodiscard]] static std::string GetUnZipDir(std::string_view id);
    [[nodiscard]] static std::string GetNewSvgPath(std::string_view name);
    [[nodiscard]] static std::string GetNewSvgConfigPath(std::string_view name);
    [[nodiscard]] static std::string GetSvgTextureName(std::string_view id);
    [[nodiscard]] static std::string GetSvgTexturePath(std::string_view name);
    [[nodiscard]] static std::string GetSvgPathProxy(std::string_view name);
    [[nodiscard]] static std::string GetSvgConfigPathProxy(std::string_view name);
    [[nodiscard]] static std::string GetSvgConvertPath(std::string_view id);
    [[nodiscard]] static std::string GetFileCacheDir();
    // The text after the last "/"; the whole url without one; empty when it ends with "/".
    [[nodiscard]] static std::string getUriFileName(std::string_view url);
    // P, "/FileCache/", the url's stable hash in signed decimal, "_", its last path segment. The
    // segment is taken without query or fragment and with every character outside [A-Za-z0-9._-]
    // replaced by "_", so whatever the URL holds the file stays in the cache folder.
    [[nodiscard]] static std::string getFilePath(std::string_view url);
    // FNV-1a over the whole text, as a signed 32-bit value: the same in every run.
    [[nodiscard]] static std::int32_t UrlHash(std::string_view url);
    [[nodiscard]] static std::string GetDataCacheDir();
    [[nodiscard]] static std::string GetDataCacheFullName(std::string_view fileName);
    static engine::Status CreateDirectory(const std::string& dir);

    // A name that stays one file inside its folder; logs an error naming what for otherwise.
    [[nodiscard]] static bool IsSafeName(std::string_view name, std::string_view what = "file name");
    // Whether path lies inside P or D: where the game may write and delete.
    [[nodiscard]] static bool IsWritablePath(const std::filesystem::path& path);
};
