#pragma once
// A small, forgiving JSON codec for the game's configuration texts: commas between members are
// optional, numbers are 32-bit integers or single-precision floats, and a failure yields a null
// value plus the index where decoding stopped instead of an error.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Vtl_Utils {

class JsonValue;
using JsonList = std::vector<JsonValue>;

// A decoded JSON object: the last value per member name, plus every member value in document order.
// Each value is stored once (a nested object held twice per level would grow as two to the depth).
class JsonHashtable {
public:
    // Overwrites an existing name (keeping its enumeration position) and always appends to
    // ValueList.
    void Add(std::string name, JsonValue value);
    // Overwrites an existing name's value in place; a new name is added.
    void Set(std::string name, JsonValue value);
    [[nodiscard]] bool ContainsKey(std::string_view name) const;
    // Null for a missing name.
    [[nodiscard]] const JsonValue* Find(std::string_view name) const;
    [[nodiscard]] std::size_t Count() const { return m_names.size(); }
    // Enumeration order: first insertion of each name.
    [[nodiscard]] const std::vector<std::string>& Keys() const { return m_names; }
    [[nodiscard]] const JsonValue& ValueAt(std::size_t index) const;
    // Every value added, in document order, a repeated name's earlier values included.
    [[nodiscard]] const JsonList& ValueList() const;

private:
    std::vector<std::string> m_names;
    std::vector<std::size_t> m_latest;  // per name: its value's place in m_entries
    JsonList m_entries;
    std::unordered_map<std::string, std::size_t> m_index;  // name -> its place in m_names
};

enum class JsonKind { Null, Bool, Int, Float, Double, String, List, Table };

// One node of a decoded tree. Double only appears in trees built by code for encoding.
class JsonValue {
public:
    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : m_value(value) {}
    JsonValue(std::int32_t value) : m_value(value) {}
    JsonValue(float value) : m_value(value) {}
    JsonValue(double value) : m_value(value) {}
    JsonValue(std::string value) : m_value(std::move(value)) {}
    JsonValue(const char* value) : m_value(std::string(value)) {}
    JsonValue(JsonList value) : m_value(std::move(value)) {}
    JsonValue(JsonHashtable value) : m_value(std::move(value)) {}

    [[nodiscard]] JsonKind Kind() const { return static_cast<JsonKind>(m_value.index()); }
    [[nodiscard]] bool IsNull() const { return Kind() == JsonKind::Null; }

    // Null when the value is of another kind.
    [[nodiscard]] const bool* AsBool() const { return std::get_if<bool>(&m_value); }
    [[nodiscard]] const std::int32_t* AsInt() const { return std::get_if<std::int32_t>(&m_value); }
    [[nodiscard]] const float* AsFloat() const { return std::get_if<float>(&m_value); }
    [[nodiscard]] const double* AsDouble() const { return std::get_if<double>(&m_value); }
    [[nodiscard]] const std::string* AsString() const { return std::get_if<std::string>(&m_value); }
    [[nodiscard]] const JsonList* AsList() const { return std::get_if<JsonList>(&m_value); }
    [[nodiscard]] const JsonHashtable* AsTable() const { return std::get_if<JsonHashtable>(&m_value); }

private:
    std::variant<std::monostate, bool, std::int32_t, float, double, std::string, JsonList, JsonHashtable>
        m_value;
};

class FCJson {
public:
    static constexpr int TOKEN_NONE = 0;
    static constexpr int TOKEN_CURLY_OPEN = 1;
    static constexpr int TOKEN_CURLY_CLOSE = 2;
    static constexpr int TOKEN_SQUARED_OPEN = 3;
    static constexpr int TOKEN_SQUARED_CLOSE = 4;
    static constexpr int TOKEN_COLON = 5;
    static constexpr int TOKEN_COMMA = 6;
    static constexpr int TOKEN_STRING = 7;
    static constexpr int TOKEN_NUMBER = 8;
    static constexpr int TOKEN_TRUE = 9;
    static constexpr int TOKEN_FALSE = 10;
    static constexpr int TOKEN_NULL = 11;
    static constexpr std::size_t BUILDER_CAPACITY = 2000;
    // Nesting beyond this fails the value: outside text must not be able to exhaust the stack.
    static constexpr int kMaxDepth = 512;

    // The decoded value, null on failure (see lastDecodeSuccessful). Text after the first value is ignored.
    static JsonValue jsonDecode(std::string_view text);
    // An absent text: null, and the last error index stays as it was.
    static JsonValue jsonDecode(std::nullptr_t);

    [[nodiscard]] static bool lastDecodeSuccessful();
    [[nodiscard]] static int getLastErrorIndex();
    [[nodiscard]] static std::string getLastErrorSnippet();

    // Nullopt when the value, or anything inside it, cannot be written.
    [[nodiscard]] static std::optional<std::string> jsonEncode(const JsonValue& value);
    // Writes a table or a list; false for any other kind.
    static bool serializeObjectOrArray(const JsonValue& value, std::string& buffer);

private:
    static void Reset();
    static const bool s_resetRegistered;
    static std::string s_lastDecode;
    static int s_lastErrorIndex;
};

}  // namespace Vtl_Utils
