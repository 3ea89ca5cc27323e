/*
 * Turns resource paths without extensions into files under a root folder, reads them whole, and
 * caches parsed JSON. The loaders go through Locate, which checks the path and tries the kind's
 * extensions, and then ReadFile; List works the other way, from files back to paths. The root and
 * the cache are shared by all calls without a lock, so calls must not overlap across threads.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

// Empty means Folders::Assets is used.
std::optional<std::filesystem::path> g_root;
// Keyed by the path as the caller wrote it. Failed loads are not stored, so the next call tries
// the disk again.
std::map<std::string, nlohmann::ordered_json, std::less<>> g_jsonCache;

// The order is the precedence in Locate: if both a.json and a.txt exist, Text resolves to a.json.
// The dots are needed because List compares with path::extension(), which includes one.
std::vector<const char*> Extensions(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Text:
            return {".json", ".txt"};
        case ResourceKind::Bytes:
            return {".bytes"};
        case ResourceKind::Image:
            return {".png", ".jpg"};
        case ResourceKind::Template:
            return {".json"};
    }
    return {};
}

// Compares whole path parts, so "a..b" passes while "a/../b" is refused even though it would stay
// inside the root.
bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    std::filesystem::path relative(path);
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings and other bytes unchanged, which LoadBytes depends on.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

std::filesystem::path Resources::Root() {
    if (g_root) return *g_root;
    return Folders::Assets();
}

void Resources::SetRoot(std::filesystem::path root) {
    g_root = std::move(root);
    // Cached documents came from the previous root.
    g_jsonCache.clear();
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path, ResourceKind kind) {
    if (!IsSafeRelative(path)) return std::nullopt;
    const std::filesystem::path base = Root() / std::filesystem::path(path);
    for (const char* extension : Extensions(kind)) {
        std::filesystem::path candidate = base;
        // Appending keeps dots in the name: "v1.2" becomes "v1.2.json", where replace_extension
        // would give "v1.json".
        candidate += extension;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path, ResourceKind kind) { return Locate(path, kind).has_value(); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = Locate(path, ResourceKind::Text);
    if (!file) {
        Log::EngineError("resource not found: text '{}'", path);
        return std::nullopt;
    }
    return ReadFile(*file);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    const auto file = Locate(path, ResourceKind::Bytes);
    if (!file) {
        Log::EngineError("resource not found: bytes '{}'", path);
        return std::nullopt;
    }
    auto text = ReadFile(*file);
    if (!text) return std::nullopt;
    // Converting to unsigned maps a negative char to its byte value, -1 to 255.
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
    // A hit returns a copy without touching the disk, so callers may modify it, and an edited file
    // is not seen until TrimCache or SetRoot.
    if (auto cached = g_jsonCache.find(path); cached != g_jsonCache.end()) return cached->second;
    const auto file = Locate(path, ResourceKind::Template);
    if (!file) {
        Log::EngineError("resource not found: json '{}'", path);
        return std::nullopt;
    }
    auto text = ReadFile(*file);
    if (!text) return std::nullopt;
    // With exceptions off, bad input gives a discarded value, which must be tested before use.
    auto parsed = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        Log::EngineError("resource '{}' is not valid JSON", path);
        return std::nullopt;
    }
    g_jsonCache.emplace(std::string(path), parsed);
    return parsed;
}

std::vector<std::string> Resources::List(std::string_view folder, ResourceKind kind) {
    std::vector<std::string> found;
    const std::filesystem::path root = Root();
    const std::filesystem::path start = folder.empty() ? root : root / std::filesystem::path(folder);
    std::error_code error;
    if (!std::filesystem::is_directory(start, error)) return found;
    const auto extensions = Extensions(kind);
    for (auto it = std::filesystem::recursive_directory_iterator(start, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const std::string extension = it->path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
        // Relative to the root and not to the folder, so results can go straight to the loaders:
        // listing "UI" gives "UI/Prefabs/UIMainMenu".
        std::filesystem::path relative = std::filesystem::relative(it->path(), root, error);
        relative.replace_extension();
        found.push_back(relative.generic_string());
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

void Resources::TrimCache() { g_jsonCache.clear(); }

}  // namespace engine
