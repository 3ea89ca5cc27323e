#pragma once
// Built-in resources: files under the assets folder named by a path without extension
// ("Base/JsonData/Cards", "UI/Prefabs/UIMainMenu"). The kind asked for picks the extensions tried.
// A missing resource, or one of another kind, gives an empty result and a logged error.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ResourceKind { Text, Bytes, Image, Template };  // Template: JSON templates, scenes, data assets

namespace Resources {

// The assets folder (engine::Folders::Assets) unless a test set another.
[[nodiscard]] std::filesystem::path Root();
void SetRoot(std::filesystem::path root);

// The file a path resolves to for a kind, if any. Paths that climb out of the root are refused.
[[nodiscard]] std::optional<std::filesystem::path> Locate(std::string_view path, ResourceKind kind);
[[nodiscard]] bool Exists(std::string_view path, ResourceKind kind);

[[nodiscard]] std::optional<std::string> LoadText(std::string_view path);
[[nodiscard]] std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
[[nodiscard]] std::optional<nlohmann::ordered_json> LoadJson(std::string_view path);

// Every resource path of a kind under a folder (recursively), for validation tests.
[[nodiscard]] std::vector<std::string> List(std::string_view folder, ResourceKind kind);

// Drops cached parsed resources (the "unload what nothing references" hook).
void TrimCache();

}  // namespace Resources
}  // namespace engine
