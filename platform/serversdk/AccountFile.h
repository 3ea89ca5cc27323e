#pragma once
// The account library's own file of one login id, and the checks every text from outside passes
// (a server reply, a stored file): JSON within a nesting depth, members read only with their type.
// The identity (user id, scene id, token) is stored encrypted with the installation key, so the
// file shows no secret; the file name is a digest of the login id, so it shows no device id.
// Part of the library; the fuzz target of the stored file builds it too.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace serversdk {

using Json = nlohmann::ordered_json;

// A JSON object within the engine's nesting bound (engine/io/JsonDepth.h), or nothing; never throws.
[[nodiscard]] std::optional<Json> ParseObject(std::string_view text);
// Compact, invalid UTF-8 replaced; never throws for a parsed (depth-bounded) value.
[[nodiscard]] std::string Dump(const Json& json);

// Members read with their type: a member of another type reads as absent.
[[nodiscard]] std::optional<std::string> TextMember(const Json& object, const char* name);
[[nodiscard]] std::optional<std::int64_t> IntegerMember(const Json& object, const char* name);

// What one login id keeps on the device.
struct LocalAccount {
    std::string userId;
    std::string sceneId;
    std::string token;
    std::int64_t revision = 0;  // the server's revision this copy is based on
    bool dirty = false;         // changes the server has not acknowledged
    Json gameData = Json::object();
};

using InstallationKey = std::array<std::uint8_t, 32>;

// The file's text; the identity sealed with key.
[[nodiscard]] std::string EncodeAccountFile(const LocalAccount& account, const InstallationKey& key);
enum class FileState { Read, Damaged };
struct DecodedAccount {
    FileState state = FileState::Damaged;
    LocalAccount account;
};
// Damaged: not a JSON object, a member of the wrong type, or an identity that does not open with
// key. A file of the earlier plain form (identity members in the clear) still reads.
[[nodiscard]] DecodedAccount DecodeAccountFile(std::string_view text, const InstallationKey& key);

// "<digest>.json" for the login id (type and id), stable across runs.
[[nodiscard]] std::string AccountFileName(std::int32_t type, std::string_view loginId);

// The installation key from the data folder's "mask-key" file (32 hex digits), made and kept there
// (mode 0600) when the folder has none or an unreadable one.
[[nodiscard]] InstallationKey ReadInstallationKey(const std::filesystem::path& dataFolder);

// The whole file, or nothing when it is missing, unreadable or longer than limit.
[[nodiscard]] std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path,
                                                         std::uintmax_t limit);

// Temporary file beside the target (mode 0600), written whole, flushed, closed, renamed over the
// target, folder flushed. False leaves the old file as it was.
[[nodiscard]] bool WriteDurably(const std::filesystem::path& path, std::string_view text);

}  // namespace serversdk
