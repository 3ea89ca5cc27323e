/*
 * Turns the JSON text of a number-circle configuration into SvgConfig and finds a node's circles
 * in it. Decode is strict about shape but lenient about id and color: a wrong container or a
 * non-numeric coordinate rejects the whole document, while an id or color that is not a string is
 * left unset. CirclesOf then searches the decoded entries in document order.
 */
#include "coloring/parse/SvgConfig.h"

#include "engine/io/Io.h"

namespace Vantrel::Data {

namespace {

float Number(const nlohmann::ordered_json& json, const char* key) {
    // A missing or null coordinate reads as 0; any other non-number throws, which Decode catches
    // and turns into nothing.
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return 0;
    if (!found->is_number()) throw std::invalid_argument(std::string(key) + " is not a number");
    return found->get<float>();
}

}  // namespace

std::optional<SvgConfig> SvgConfig::Decode(std::string_view text) {
    auto parsed = engine::io::ParseJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    try {
        SvgConfig config;
        const auto data = parsed->find("data");
        // Without data the result is a valid but empty configuration, in which CirclesOf finds
        // nothing.
        if (data == parsed->end() || data->is_null()) return config;
        if (!data->is_array()) return std::nullopt;
        config.data.emplace();
        for (const auto& entry : *data) {
            if (!entry.is_object()) return std::nullopt;
            SvgNumInfo info;
            if (const auto id = entry.find("id"); id != entry.end() && id->is_string())
                info.id = id->get<std::string>();
            if (const auto color = entry.find("color"); color != entry.end() && color->is_string())
                info.color = color->get<std::string>();
            if (const auto circles = entry.find("circles"); circles != entry.end() && !circles->is_null()) {
                if (!circles->is_array()) return std::nullopt;
                info.circles.emplace();
                for (const auto& circle : *circles) {
                    if (!circle.is_object()) return std::nullopt;
                    info.circles->push_back({Number(circle, "x"), Number(circle, "y"), Number(circle, "r")});
                }
            }
            config.data->push_back(std::move(info));
        }
        return config;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

const std::vector<SvgConfig::NumCircleInfo>* SvgConfig::CirclesOf(std::string_view key) const {
    if (!data) return nullptr;
    // The first matching id ends the search even when it has no circles, so a later duplicate is
    // not reached.
    for (const SvgNumInfo& entry : *data)
        if (entry.id && *entry.id == key) return entry.circles ? &*entry.circles : nullptr;
    return nullptr;
}

}  // namespace Vantrel::Data
