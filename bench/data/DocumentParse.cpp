/*
 * Loads a whole JSON file into memory, parses it with rapidjson and reports the length and last id
 * of its "cardsConfig" array. Any failure up to finding that array returns the default result, so
 * parsed must be checked before rows or lastId mean anything.
 */
#include "bench/data/DocumentParse.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <memory>

namespace {

// One read of the whole file, as the engine's loader does.
bool ReadFile(const std::string& path, std::string& text) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    text.resize(static_cast<std::size_t>(length));
    return std::fread(text.data(), 1, text.size(), file.get()) == text.size();
}

}  // namespace

DocumentRows ParseDocumentFile(const std::string& path) {
    DocumentRows result;
    std::string text;
    if (!ReadFile(path, text)) return result;
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) return result;
    const auto list = document.FindMember("cardsConfig");
    if (list == document.MemberEnd() || !list->value.IsArray()) return result;
    const auto rows = list->value.GetArray();
    result.parsed = true;
    result.rows = rows.Size();
    // The emptiness test comes first because Size() is unsigned and Size() - 1 would wrap on an
    // empty array. A last row without a string id leaves lastId empty while parsed stays true.
    if (!rows.Empty() && rows[rows.Size() - 1].IsObject()) {
        const auto id = rows[rows.Size() - 1].FindMember("id");
        if (id != rows[rows.Size() - 1].MemberEnd() && id->value.IsString())
            result.lastId.assign(id->value.GetString(), id->value.GetStringLength());
    }
    return result;
}
