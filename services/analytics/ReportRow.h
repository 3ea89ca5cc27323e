#pragma once
// One row of a report table: the table name and its (key, value) pairs in the order they were
// added. The row text is "key=value&key=value"; integers in decimal, texts escaped so that a
// server text (a category name, an id) can never add or split a pair.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class ReportRow {
public:
    // A missing text writes an empty value.
    using Value = std::variant<std::int64_t, std::int32_t, std::optional<std::string>>;

    explicit ReportRow(std::string tableName) : m_table(std::move(tableName)) {}

    ReportRow& Add(std::string_view key, std::int64_t value);
    ReportRow& Add(std::string_view key, std::int32_t value);
    ReportRow& Add(std::string_view key, std::optional<std::string_view> text);
    // Keeps a string literal from choosing the integer overloads.
    ReportRow& Add(std::string_view key, const char* text) {
        return Add(key, text ? std::optional<std::string_view>(text) : std::nullopt);
    }

    [[nodiscard]] const std::string& Table() const { return m_table; }
    [[nodiscard]] const std::vector<std::pair<std::string, Value>>& Pairs() const { return m_pairs; }
    [[nodiscard]] std::string Text() const;
    // The same text with the value of one key replaced (the log copy of a row carrying an id).
    [[nodiscard]] std::string TextWith(std::string_view key, std::string_view replacement) const;

    // '%', '&', '=' and control characters as %XX; everything else as it is.
    [[nodiscard]] static std::string EscapeValue(std::string_view text);

private:
    std::string m_table;
    std::vector<std::pair<std::string, Value>> m_pairs;
};
