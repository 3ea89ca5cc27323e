#include "engine/io/Io.h"
#include "engine/io/JsonDepth.h"

#include <fmt/format.h>

namespace engine::io {

Result<nlohmann::ordered_json> ParseJson(std::string_view text) {
    if (!WithinJsonDepth(text))
        return Error(fmt::format("invalid JSON: nested deeper than {}", kMaxJsonDepth));
    // The library reports the position only through its exception; it stops here.
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        return Error(fmt::format("invalid JSON: {}", error.what()));
    }
}

namespace {

template <typename Json>
std::string Dump(const Json& json, JsonLayout layout) {
    const int indent = layout == JsonLayout::Compact ? -1 : 2;
    // With the replace handler the only exception left is allocation failure.
    return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string DumpJson(const nlohmann::ordered_json& json, JsonLayout layout) { return Dump(json, layout); }
std::string DumpJson(const nlohmann::json& json, JsonLayout layout) { return Dump(json, layout); }

}  // namespace engine::io
