/*
 * Turns a JSON row into a checked texture record and derives from it the download address and the
 * cache file. FromJson is the gate: it refuses a name or form that is not a plain file name part
 * and a version that is not a whole number, and the other methods build on that. A record with
 * name "banner" and form "png" is cached as "banner.png" in the TextureCache folder.
 */
#include "imaging/textures/TextureAssetV0.h"

#include "data/HttpUrlConfig.h"

#include "core/PathConstant.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"

#include <charconv>
#include <limits>

namespace {

constexpr std::string_view kCacheFolder = "TextureCache";

// Accepts ASCII letters, digits, "_", "." and "-". "spring-sale_2" passes; "a/b", "a..b" and an
// empty text do not, so a separator or a parent step cannot get into a path.
bool IsFilePart(std::string_view text) {
    if (text.empty() || text.find("..") != std::string_view::npos) return false;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '.' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// The whole text has to be used up: "12" gives 12 and "-1" gives -1, but "12a", " 12" and
// "3000000000", which does not fit 32 bits, give nothing.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A missing key and a value of another type both become empty text. A version written as the
// number 3 instead of "3" is therefore refused by FromJson.
std::string TextField(const nlohmann::json& row, const char* key) {
    const auto found = row.find(key);
    if (found == row.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

}  // namespace

engine::Result<TextureAssetV0> TextureAssetV0::FromJson(const nlohmann::json& row) {
    if (!row.is_object()) return engine::Error("texture record is not an object");
    TextureAssetV0 record;
    record.id = TextField(row, "id");
    record.name = TextField(row, "name");
    record.form = TextField(row, "form");
    record.path = TextField(row, "path");
    record.isValid = TextField(row, "isValid");
    record.version = TextField(row, "version");
    if (!IsFilePart(record.name) || !IsFilePart(record.form))
        return engine::Error("texture record " + record.id + ": name \"" + record.name + "\" or form \"" +
                             record.form + "\" is not a plain file name");
    if (!WholeNumber(record.version))
        return engine::Error("texture record " + record.id + ": version \"" + record.version +
                             "\" is not a whole number");
    return record;
}

nlohmann::json TextureAssetV0::ToJson() const {
    return {{"id", id},     {"name", name},       {"form", form},
            {"path", path}, {"isValid", isValid}, {"version", version}};
}

// The fallback of 0 is for a record that did not come through FromJson, such as one with an empty
// version.
std::int32_t TextureAssetV0::Version() const { return WholeNumber(version).value_or(0); }

std::string TextureAssetV0::ServerPath() const {
    // No separator is put between base, path and name, so the slashes have to be in the values
    // themselves.
    return HttpUrlConfig::GetBaseURI() + path + name + "." + form;
}

const std::string& TextureAssetV0::LocalPath() const {
    // Built on first use and then kept. If no path can be made it stays empty, and the next call
    // tries again.
    if (!localPath.empty()) return localPath;
    const std::filesystem::path folder =
        std::filesystem::path(PathConstant::PersistentDataPath()) / kCacheFolder;
    if (!engine::io::IsFolder(folder)) {
        if (engine::Status made = engine::io::CreateFolders(folder); !made)
            engine::Log::Error("cannot make {}: {}", folder.string(), made.GetError().Message());
    }
    // FromJson let only plain names through, so this stays one file in the folder.
    if (auto file = engine::io::ChildPath(folder, name + "." + form)) localPath = file->string();
    return localPath;
}
