/*
 * Collects key and value pairs and writes them as "key=value" joined by "&", in the order they
 * were added. Numbers stay typed until the text is built, and text values are escaped only then.
 * Keys are written as given.
 */
#include "services/analytics/ReportRow.h"

#include <fmt/format.h>

ReportRow& ReportRow::Add(std::string_view key, std::int64_t value) {
    m_pairs.emplace_back(std::string(key), value);
    return *this;
}

ReportRow& ReportRow::Add(std::string_view key, std::int32_t value) {
    m_pairs.emplace_back(std::string(key), value);
    return *this;
}

ReportRow& ReportRow::Add(std::string_view key, std::optional<std::string_view> text) {
    m_pairs.emplace_back(std::string(key),
                         text ? std::optional<std::string>(std::string(*text)) : std::nullopt);
    return *this;
}

std::string ReportRow::EscapeValue(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // "%" must be escaped as well, or a literal "%26" could not be told from an escaped "&".
        // For example "a=b&c" becomes "a%3Db%26c". The unsigned byte keeps UTF-8 bytes from 0x80
        // up out of the control range.
        if (c == '%' || c == '&' || c == '=' || byte < 0x20 || byte == 0x7f)
            escaped += fmt::format("%{:02X}", byte);
        else
            escaped += c;
    }
    return escaped;
}

namespace {

std::string ValueText(const ReportRow::Value& value) {
    if (const auto* wide = std::get_if<std::int64_t>(&value)) return std::to_string(*wide);
    if (const auto* narrow = std::get_if<std::int32_t>(&value)) return std::to_string(*narrow);
    const auto& text = std::get<std::optional<std::string>>(value);
    return text ? ReportRow::EscapeValue(*text) : std::string();
}

}  // namespace

std::string ReportRow::Text() const { return TextWith({}, {}); }

std::string ReportRow::TextWith(std::string_view key, std::string_view replacement) const {
    std::string text;
    for (const auto& [name, value] : m_pairs) {
        if (!text.empty()) text += '&';
        text += name;
        text += '=';
        // Every pair with the given name gets the replacement, while the stored row stays
        // unchanged; an empty key replaces nothing, which Text relies on.
        text += (!key.empty() && name == key) ? ReportRow::EscapeValue(replacement) : ValueText(value);
    }
    return text;
}
