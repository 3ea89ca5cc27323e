/*
 * Builds the local paths from a folder layout that is resolved once, on first use, and cached
 * until a process reset. A path getter reaches Current, directly or through PersistentDataPath,
 * which also creates the working folders the first time. Getters that take an id or name pass it
 * through IsSafeName, mostly by way of Join, and answer with empty text on refusal; the cache path
 * for a URL instead rewrites the characters it cannot use. Packages unpack to a folder per
 * picture, and the proxy getters choose between that layout and the older flat one by looking at
 * the disk.
 */
#include "core/PathConstant.h"

#include "core/CommonUtil.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"

#include <fmt/format.h>

#include <optional>

namespace {

struct Layout {
    std::string persistent;
    std::string appData;
    std::string assets;
    std::string paintingDir;
    std::string svgConvertDir;
};

// Empty until the first path is asked for, and emptied again by the reset hook at the end of the
// file.
std::optional<Layout> g_layout;

const Layout& Current() {
    if (g_layout) return *g_layout;
    Layout layout;
    layout.persistent = engine::Folders::Persistent().string();
    layout.appData = engine::Folders::AppData().string();
    layout.assets = engine::Folders::Assets().string();
    layout.paintingDir = layout.persistent + "/" + std::string(PathConstant::PAINTING);
    layout.svgConvertDir = layout.persistent + "/SVGConvert_v2.0";
    // Stored before the folders are made, so a folder that cannot be created is logged but leaves
    // the layout in use. Later calls return at the top and do not try to create it again. The
    // local was moved from, so the code below reads the stored copy.
    g_layout = std::move(layout);
    const Layout& made = *g_layout;
    // Writers below these folders rely on them existing; they are made once, in this order.
    for (const std::string& dir :
         {made.persistent + "/" + std::string(PathConstant::LIST_ALBUM), made.paintingDir,
          made.persistent + "/" + std::string(PathConstant::SVG), made.svgConvertDir,
          made.persistent + "/" + std::string(PathConstant::DOWNLOAD),
          made.persistent + "/" + std::string(PathConstant::DATA_CACHE), made.persistent + "/FileCache"}) {
        if (auto created = PathConstant::CreateDirectory(dir); !created)
            engine::Log::Error("cannot create {}: {}", dir, created.GetError().Message());
    }
    return made;
}

// "" for a refused name: callers join it into nothing that can be written.
std::string Join(std::string_view folder, std::string_view name, std::string_view what) {
    // The label in what only serves the log message of a refusal.
    if (!PathConstant::IsSafeName(name, what)) return {};
    return fmt::format("{}/{}", folder, name);
}

}  // namespace

const std::string& PathConstant::sGetPaintingDir() { return Current().paintingDir; }
const std::string& PathConstant::sSvgConvertDir() { return Current().svgConvertDir; }
const std::string& PathConstant::PersistentDataPath() { return Current().persistent; }
const std::string& PathConstant::ApplicationDataPath() { return Current().appData; }
const std::string& PathConstant::StreamingAssetsPath() { return Current().assets; }

std::string PathConstant::GetListAlbumDir() { return PersistentDataPath() + "/" + std::string(LIST_ALBUM); }

std::string PathConstant::GetListAlbumPath(std::string_view id) {
    // The id is glued to the folder name: the file is "Album<id>" in P.
    if (id.empty() || !IsSafeName(std::string(LIST_ALBUM) + std::string(id), "album id")) return {};
    // No separator is added: id "7" gives P/Album7, a file beside the Album folder and not inside
    // it. That is why the check above covers the glued name, and why an empty id needs its own
    // test, since "Album" alone would pass as a name.
    return GetListAlbumDir() + std::string(id);
}

std::string PathConstant::GetPaintingDir() { return sGetPaintingDir(); }
std::string PathConstant::GetPaintingPath(std::string_view id) {
    return Join(GetPaintingDir(), id, "picture id");
}
std::string PathConstant::GetSvgDir() { return PersistentDataPath() + "/" + std::string(SVG); }
std::string PathConstant::GetSvgPath(std::string_view name) { return Join(GetSvgDir(), name, "svg name"); }

std::string PathConstant::GetSvgConfigName(std::string_view id) {
    if (!IsSafeName(id, "picture id")) return {};
    return std::string(id) + ".config";
}

std::string PathConstant::GetSvgConfigPath(std::string_view name) {
    const std::string file = GetSvgConfigName(name);
    // An empty name was already refused and logged, so joining it would only log a second error.
    return file.empty() ? std::string() : Join(GetSvgDir(), file, "svg config name");
}

std::string PathConstant::GetDownloadDir() { return PersistentDataPath() + "/" + std::string(DOWNLOAD); }

std::string PathConstant::GetDownlaodZipPath(std::string_view id) {
    if (!IsSafeName(id, "picture id")) return {};
    return Join(GetDownloadDir(), std::string(id) + ".zip", "package name");
}

std::string PathConstant::GetUnZipDir(std::string_view id) { return Join(GetSvgDir(), id, "picture id"); }

// For "12" this is P/svgs/12/12_svgfile.svg: the picture's own folder, then a file that repeats
// the id.
std::string PathConstant::GetNewSvgPath(std::string_view name) {
    const std::string dir = GetUnZipDir(name);
    return dir.empty() ? std::string() : Join(dir, std::string(name) + "_svgfile.svg", "svg name");
}

std::string PathConstant::GetNewSvgConfigPath(std::string_view name) {
    const std::string dir = GetUnZipDir(name);
    return dir.empty() ? std::string() : Join(dir, std::string(name) + "_config.json", "svg config name");
}

std::string PathConstant::GetSvgTextureName(std::string_view id) {
    if (!IsSafeName(id, "picture id")) return {};
    return std::string(id) + "_texture_pic.jpg";
}

std::string PathConstant::GetSvgTexturePath(std::string_view name) {
    const std::string dir = GetUnZipDir(name);
    const std::string file = GetSvgTextureName(name);
    return dir.empty() || file.empty() ? std::string() : Join(dir, file, "texture name");
}

// A flat P/svgs/<name> wins when it exists as a file. Otherwise the path in the unpacked folder is
// returned whether or not anything is there, so callers still have to handle a missing file. The
// unpacked folder has the same path as the flat file, which is why the test is for a file and not
// for mere existence.
std::string PathConstant::GetSvgPathProxy(std::string_view name) {
    const std::string flat = GetSvgPath(name);
    return !flat.empty() && engine::io::IsFile(flat) ? flat : GetNewSvgPath(name);
}

std::string PathConstant::GetSvgConfigPathProxy(std::string_view name) {
    const std::string flat = GetSvgConfigPath(name);
    return !flat.empty() && engine::io::IsFile(flat) ? flat : GetNewSvgConfigPath(name);
}

std::string PathConstant::GetSvgConvertPath(std::string_view id) {
    return Join(sSvgConvertDir(), id, "picture id");
}

std::string PathConstant::GetFileCacheDir() { return PersistentDataPath() + "/FileCache/"; }

std::string PathConstant::getUriFileName(std::string_view url) {
    const std::size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::int32_t PathConstant::UrlHash(std::string_view url) {
    // Unsigned arithmetic is needed, because the multiplication is meant to wrap at 32 bits. Bytes
    // are read as unsigned char so that those above 127 are not sign-extended. Empty text keeps
    // the start value, which is -2128831035 once signed. Cache file names contain this number, so
    // changing the algorithm would orphan the files already stored.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : url) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::string PathConstant::getFilePath(std::string_view url) {
    std::string_view location = url.substr(0, url.find_first_of("?#"));
    std::string segment = getUriFileName(location);
    for (char& c : segment) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain) c = '_';
    }
    // Keeps the whole name under the file-name limit.
    if (segment.size() > 200) segment.resize(200);
    // The hash covers the whole URL, query included, so "?v=2" and "?v=3" get separate files
    // although their segments match. At most 11 characters of hash, the underscore and 200 of
    // segment make 212. The folder text already ends with a separator.
    return fmt::format("{}{}_{}", GetFileCacheDir(), UrlHash(url), segment);
}

std::string PathConstant::GetDataCacheDir() { return PersistentDataPath() + "/" + std::string(DATA_CACHE); }

std::string PathConstant::GetDataCacheFullName(std::string_view fileName) {
    return Join(GetDataCacheDir(), fileName, "data cache name");
}

// An existing folder counts as success, so the call can be repeated.
engine::Status PathConstant::CreateDirectory(const std::string& dir) {
    if (dir.empty()) return engine::Error("no folder given");
    if (engine::io::IsFolder(dir)) return {};
    return engine::io::CreateFolders(dir);
}

bool PathConstant::IsSafeName(std::string_view name, std::string_view what) {
    // Checked without building the path: every thumbnail a list binds asks this of its file names.
    if (!engine::io::ChildNameRefusal(name)) return true;
    // The name itself may be hostile or huge: log a bounded, printable form of it.
    std::string shown(name.substr(0, 64));
    // Control characters such as line breaks become "?", which keeps the refusal on one log line.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    engine::Log::Error("refused {} \"{}\"{}: it would not stay one file in its folder", what, shown,
                       name.size() > 64 ? "..." : "");
    return false;
}

// The shipped assets folder is not one of the accepted roots, so a path there passes only if it
// also lies inside P or D.
bool PathConstant::IsWritablePath(const std::filesystem::path& path) {
    if (path.empty()) return false;
    return CommonUtil::IsInsideFolder(PersistentDataPath(), path) ||
           CommonUtil::IsInsideFolder(ApplicationDataPath(), path);
}

namespace {
// The folders are read again from the settings after a reset.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { g_layout.reset(); });
}  // namespace
