#pragma once
// A text member of a catalogue row: empty when the row has no such member or it is no text, so a
// row of the wrong shape is read as missing data, never as a thrown type error.

#include <nlohmann/json.hpp>

#include <string_view>

[[nodiscard]] inline std::string_view JsonText(const nlohmann::json& row, std::string_view field) {
    if (!row.is_object()) return {};
    const auto found = row.find(field);
    return found != row.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                    : std::string_view();
}
