/*
 * Decodes JSON text into JsonValue trees and encodes such trees back into ASCII-only JSON text.
 * Decoding is recursive descent: ParseValue peeks at the next token and hands over to the parser
 * for that kind, and all of them advance one shared index into the text. Encoding mirrors this,
 * with SerializeValue choosing by kind and tables and lists calling back into it. FCJson keeps the
 * last decoded text and error index in static state that the next decode overwrites, so errors
 * must be queried before decoding again. JsonHashtable holds the members in the order their names
 * first appeared.
 */
#include "core/FCJson.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace Vtl_Utils {

// Each add appends a value, even for a known name; m_latest then points the name's slot at the
// newest one. Adding a=1, b=2, a=3 leaves m_entries as 1, 2, 3, m_names as a, b and m_latest as 2,
// 1, so a reads as 3 and keeps its first place.
void JsonHashtable::Add(std::string name, JsonValue value) {
    m_entries.push_back(std::move(value));
    const std::size_t entry = m_entries.size() - 1;
    if (auto found = m_index.find(name); found != m_index.end()) {
        m_latest[found->second] = entry;
        return;
    }
    // m_index stores the slot the name is about to take, so this must run before m_names grows; it
    // also copies name, which the next line moves away. m_names and m_latest must grow together,
    // as one slot number serves both.
    m_index.emplace(name, m_names.size());
    m_names.push_back(std::move(name));
    m_latest.push_back(entry);
}

// Unlike Add, overwrites the current value of a known name in place, so no older value stays
// behind in m_entries.
void JsonHashtable::Set(std::string name, JsonValue value) {
    if (auto found = m_index.find(name); found != m_index.end()) {
        m_entries[m_latest[found->second]] = std::move(value);
        return;
    }
    Add(std::move(name), std::move(value));
}

bool JsonHashtable::ContainsKey(std::string_view name) const { return Find(name) != nullptr; }

// Goes from name to slot to newest entry; null means the name is absent, which differs from a
// present member holding a JSON null.
const JsonValue* JsonHashtable::Find(std::string_view name) const {
    auto found = m_index.find(std::string(name));
    return found == m_index.end() ? nullptr : &m_entries[m_latest[found->second]];
}

// The index is a name slot, not a position in m_entries: after a=1, b=2, a=3, slot 0 gives 3. Both
// lookups are bounds-checked by at().
const JsonValue& JsonHashtable::ValueAt(std::size_t index) const { return m_entries.at(m_latest.at(index)); }

// Holds every value ever added, including those replaced by a later Add of the same name, so its
// size can exceed the number of names.
const JsonList& JsonHashtable::ValueList() const { return m_entries; }

std::string FCJson::s_lastDecode;
// -1 stands for success; otherwise this is the position where the last decode stopped.
int FCJson::s_lastErrorIndex = -1;

namespace {

bool IsJsonWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Splits the code point into 6-bit groups behind a lead byte that tells the length: U+00E9 becomes
// C3 A9, and U+20AC becomes E2 82 AC. Surrogate halves are not filtered here; the caller must do
// that.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Shifts in four bits per digit, so "00e9" gives 0xE9; a single character that is no hex digit
// voids the whole result.
std::optional<std::uint32_t> ParseHex4(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Reads a text it does not own, so the text must outlive the decoder. The position is not a
// member: each method takes it as index and moves it past what it consumed.
class Decoder {
public:
    explicit Decoder(std::string_view text) : m_text(text) {}

    // Peeks without moving index, then lets the chosen parser consume its value from the first
    // character on. success is only ever set to false here, so the caller must start it as true.
    JsonValue ParseValue(std::size_t& index, bool& success, int depth) {
        // Bounds the recursion, so deeply nested input fails the value instead of exhausting the
        // stack. The top-level value has depth 0 and each table or list adds 1.
        if (depth > FCJson::kMaxDepth) {
            success = false;
            return {};
        }
        switch (LookAhead(index)) {
            case FCJson::TOKEN_STRING: {
                std::optional<std::string> text = ParseString(index);
                return text ? JsonValue(std::move(*text)) : JsonValue();
            }
            case FCJson::TOKEN_NUMBER:
                return ParseNumber(index, success);
            case FCJson::TOKEN_CURLY_OPEN:
                return ParseObject(index, depth);
            case FCJson::TOKEN_SQUARED_OPEN:
                return ParseArray(index, depth);
            case FCJson::TOKEN_TRUE:
                // The peek left index in front of the word; this consumes it.
                NextToken(index);
                return JsonValue(true);
            case FCJson::TOKEN_FALSE:
                NextToken(index);
                return JsonValue(false);
            case FCJson::TOKEN_NULL:
                NextToken(index);
                return {};
            default:
                break;
        }
        success = false;
        return {};
    }

private:
    // Members report to a flag of their own: a failure inside gives a null object, and only a failing
    // top-level value counts as a failed decode.
    JsonValue ParseObject(std::size_t& index, int depth) {
        JsonHashtable table;
        bool memberSuccess = true;
        // Passes the opening brace, which ParseValue has only peeked at.
        NextToken(index);
        while (true) {
            const int token = LookAhead(index);
            if (token == FCJson::TOKEN_NONE) return {};
            // Commas are skipped wherever a member may start, so a trailing or doubled comma does
            // not fail the object.
            if (token == FCJson::TOKEN_COMMA) {
                NextToken(index);
                continue;
            }
            if (token == FCJson::TOKEN_CURLY_CLOSE) {
                NextToken(index);
                return JsonValue(std::move(table));
            }
            std::optional<std::string> name = ParseString(index);
            if (!name) return {};
            // ParseString has already passed the closing quote, so the colon must be the next
            // token.
            if (NextToken(index) != FCJson::TOKEN_COLON) return {};
            JsonValue value = ParseValue(index, memberSuccess, depth + 1);
            if (!memberSuccess) return {};
            // For a repeated name the last value wins, while the name keeps its first position.
            table.Add(std::move(*name), std::move(value));
        }
    }

    // Works like ParseObject without names: stray commas are skipped, and a failing element turns
    // the whole list into null.
    JsonValue ParseArray(std::size_t& index, int depth) {
        JsonList list;
        bool elementSuccess = true;
        NextToken(index);
        while (true) {
            const int token = LookAhead(index);
            // The text ended, or something that starts no token follows, before the closing
            // bracket.
            if (token == FCJson::TOKEN_NONE) return {};
            if (token == FCJson::TOKEN_COMMA) {
                NextToken(index);
                continue;
            }
            if (token == FCJson::TOKEN_SQUARED_CLOSE) {
                NextToken(index);
                return JsonValue(std::move(list));
            }
            JsonValue value = ParseValue(index, elementSuccess, depth + 1);
            if (!elementSuccess) return {};
            list.push_back(std::move(value));
        }
    }

    // The first character is taken as the opening quote whatever it is: member names rely on it.
    std::optional<std::string> ParseString(std::size_t& index) {
        SkipWhitespace(index);
        if (index >= m_text.size()) return std::nullopt;
        ++index;
        std::string out;
        while (true) {
            // Running out of text before the closing quote gives no string at all rather than a
            // partial one.
            if (index >= m_text.size()) return std::nullopt;
            const char c = m_text[index++];
            if (c == '"') return out;
            // Other bytes are copied as they are, so UTF-8 sequences pass through unchanged.
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (index >= m_text.size()) return std::nullopt;
            const char escaped = m_text[index++];
            switch (escaped) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u':
                    // Guarantees the four digits that AppendEscapedUnit cuts out without checking
                    // again.
                    if (m_text.size() - index < 4) return std::nullopt;
                    AppendEscapedUnit(out, index);
                    break;
                // An unknown escape adds nothing: the backslash and the character after it are
                // both dropped.
                default:
                    break;
            }
        }
    }

    // A high surrogate joins the low surrogate escape right after it; a half on its own names no character.
    void AppendEscapedUnit(std::string& out, std::size_t& index) {
        const std::string_view digits = m_text.substr(index, 4);
        index += 4;
        const std::optional<std::uint32_t> unit = ParseHex4(digits);
        // Six more characters are needed for a second escape: the backslash, the u and four
        // digits. If they turn out not to be a low surrogate, index stays put and the main loop
        // reads that escape by itself.
        if (unit && IsHighSurrogate(*unit) && m_text.size() - index >= 6 && m_text[index] == '\\' &&
            m_text[index + 1] == 'u') {
            const std::optional<std::uint32_t> low = ParseHex4(m_text.substr(index + 2, 4));
            if (low && IsLowSurrogate(*low)) {
                index += 6;
                // Each half carries ten bits above 0x10000: D83D and DE00 give 0x10000 + 0xF400 +
                // 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
                return;
            }
        }
        // Bad digits or a lone half are logged and left out; the rest of the string is still
        // decoded.
        if (!unit || IsHighSurrogate(*unit) || IsLowSurrogate(*unit)) {
            engine::Log::Error("[json] Not supported Unicode character: {}", digits);
            return;
        }
        AppendUtf8(out, *unit);
    }

    // A malformed number fails the value like a missing one: outside text must not end the process.
    JsonValue ParseNumber(std::size_t& index, bool& success) {
        SkipWhitespace(index);
        const std::size_t start = index;
        // Collects every character a number could hold without checking their order; the
        // conversion below must then consume the whole run, so "1-2" or "1.2.3" fails.
        while (index < m_text.size() &&
               std::string_view("0123456789+-.eE").find(m_text[index]) != std::string_view::npos)
            ++index;
        std::string_view run = m_text.substr(start, index - start);
        // The dot alone decides the type: "3" becomes an integer and "3.0" a float.
        const bool isFloat = run.find('.') != std::string_view::npos;
        // Both forms accept one leading sign; from_chars only takes the minus.
        bool negative = false;
        if (!run.empty() && (run.front() == '+' || run.front() == '-')) {
            negative = run.front() == '-';
            run.remove_prefix(1);
        }
        // Needed because from_chars accepts a minus itself: without it "--5" would pass as a
        // number.
        if (run.empty() || run.front() == '+' || run.front() == '-') {
            success = false;
            return {};
        }
        if (isFloat) {
            float value = 0.0f;
            const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value);
            if (error != std::errc() || end != run.data() + run.size()) {
                success = false;
                return {};
            }
            return JsonValue(negative ? -value : value);
        }
        // Parsed as 64 bits without its sign, so that -2147483648 fits before negation; the range
        // check then rejects 2147483648 and anything else beyond 32 bits.
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value);
        if (negative) value = -value;
        if (error != std::errc() || end != run.data() + run.size() || value < INT32_MIN ||
            value > INT32_MAX) {
            success = false;
            return {};
        }
        return JsonValue(static_cast<std::int32_t>(value));
    }

    void SkipWhitespace(std::size_t& index) const {
        while (index < m_text.size() && IsJsonWhitespace(m_text[index])) ++index;
    }

    // Takes index by value, so the caller's position does not move.
    int LookAhead(std::size_t index) { return NextToken(index); }

    // Consumes one token. For strings and numbers it passes only the first character, so those are
    // peeked at with LookAhead and then read in full by ParseString or ParseNumber.
    int NextToken(std::size_t& index) {
        SkipWhitespace(index);
        if (index >= m_text.size()) return FCJson::TOKEN_NONE;
        const char c = m_text[index];
        switch (c) {
            case '{':
                ++index;
                return FCJson::TOKEN_CURLY_OPEN;
            case '}':
                ++index;
                return FCJson::TOKEN_CURLY_CLOSE;
            case '[':
                ++index;
                return FCJson::TOKEN_SQUARED_OPEN;
            case ']':
                ++index;
                return FCJson::TOKEN_SQUARED_CLOSE;
            case ':':
                ++index;
                return FCJson::TOKEN_COLON;
            case ',':
                ++index;
                return FCJson::TOKEN_COMMA;
            case '"':
                ++index;
                return FCJson::TOKEN_STRING;
            default:
                break;
        }
        // A plus sign starts no value, although ParseNumber would accept one.
        if (c == '-' || (c >= '0' && c <= '9')) {
            ++index;
            return FCJson::TOKEN_NUMBER;
        }
        const std::string_view rest = m_text.substr(index);
        if (rest.starts_with("false")) {
            index += 5;
            return FCJson::TOKEN_FALSE;
        }
        if (rest.starts_with("true")) {
            index += 4;
            return FCJson::TOKEN_TRUE;
        }
        if (rest.starts_with("null")) {
            index += 4;
            return FCJson::TOKEN_NULL;
        }
        // Stands for both the end of the text and an unknown character; index has then moved past
        // whitespace only.
        return FCJson::TOKEN_NONE;
    }

    std::string_view m_text;
};

// Decodes one UTF-8 sequence at index; invalid bytes read as U+FFFD so the output stays valid JSON.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index++]);
    if (lead < 0x80) return lead;
    int length = 0;
    std::uint32_t codePoint = 0;
    // The lead byte's high bits give the number of continuation bytes, and its low bits start the
    // code point. E2 82 AC has two: 0x2, then 0x02 and 0x2C, which makes 0x20AC.
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        codePoint = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    // Only the lead byte is consumed here, so each byte left of a cut-off sequence yields its own
    // U+FFFD.
    if (text.size() - index < static_cast<std::size_t>(length)) return 0xFFFD;
    for (int i = 0; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[index]);
        // The offending byte is not consumed: it may start the next character, which a skip would
        // lose.
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++index;
    }
    // Smallest code point allowed for each count of continuation bytes. It rejects overlong forms:
    // C0 80 decodes to 0, which is below 0x80.
    static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < kMinimum[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0xFFFD;
    return codePoint;
}

void AppendUnitEscape(std::string& buffer, std::uint32_t unit) {
    // Six characters and the terminator fit as long as unit is at most 0xFFFF; larger code points
    // must be split by the caller.
    char digits[8];
    std::snprintf(digits, sizeof digits, "\\u%04x", static_cast<unsigned>(unit));
    buffer += digits;
}

void SerializeString(std::string_view text, std::string& buffer) {
    buffer.push_back('"');
    std::size_t index = 0;
    while (index < text.size()) {
        const std::uint32_t codePoint = NextCodePoint(text, index);
        switch (codePoint) {
            case '"':
                buffer += "\\\"";
                // Goes on with the while loop, not the switch; a break would fall through to the
                // general output below and write the character twice.
                continue;
            case '\\':
                buffer += "\\\\";
                continue;
            case '\b':
                buffer += "\\b";
                continue;
            case '\f':
                buffer += "\\f";
                continue;
            case '\n':
                buffer += "\\n";
                continue;
            case '\r':
                buffer += "\\r";
                continue;
            case '\t':
                buffer += "\\t";
                continue;
            default:
                break;
        }
        if (codePoint >= 32 && codePoint <= 126) {
            buffer.push_back(static_cast<char>(codePoint));
        } else if (codePoint >= 0x10000) {
            // Written as UTF-16 code units, one escape each.
            const std::uint32_t offset = codePoint - 0x10000;
            // The upper ten bits go into the high half and the lower ten into the low one: 0x1F600
            // has offset 0xF600 and gives d83d, de00, the pair that AppendEscapedUnit joins again.
            AppendUnitEscape(buffer, 0xD800 + (offset >> 10));
            AppendUnitEscape(buffer, 0xDC00 + (offset & 0x3FF));
        } else {
            AppendUnitEscape(buffer, codePoint);
        }
    }
    buffer.push_back('"');
}

// General format with up to 15 significant digits, the platform's default text of a double.
bool SerializeNumber(double number, std::string& buffer) {
    // NaN and infinities have no JSON form; writing them would give text no decoder reads back.
    if (!std::isfinite(number)) return false;
    char digits[32];
    // At most 22 characters, as in a negative number with a three-digit exponent, so the buffer is
    // large enough. A float is widened to double first and shows its stored value: 0.1f prints as
    // 0.100000001490116.
    std::snprintf(digits, sizeof digits, "%.15G", number);
    buffer += digits;
    return true;
}

// Declared ahead because tables and lists call it for their members while it calls them.
bool SerializeValue(const JsonValue& value, std::string& buffer);

bool SerializeTable(const JsonHashtable& table, std::string& buffer) {
    buffer.push_back('{');
    for (std::size_t i = 0; i < table.Count(); ++i) {
        if (i > 0) buffer += ", ";
        // Keys and ValueAt share the slot number, so a name added twice is written once, with its
        // newest value.
        SerializeString(table.Keys()[i], buffer);
        buffer.push_back(':');
        // A failure stops at once and leaves the partial text in buffer; the caller has to discard
        // it.
        if (!SerializeValue(table.ValueAt(i), buffer)) return false;
    }
    buffer.push_back('}');
    return true;
}

bool SerializeList(const JsonList& list, std::string& buffer) {
    buffer.push_back('[');
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) buffer += ", ";
        if (!SerializeValue(list[i], buffer)) return false;
    }
    buffer.push_back(']');
    return true;
}

bool SerializeValue(const JsonValue& value, std::string& buffer) {
    // The kind decides which As accessor may be dereferenced; the others must not be used for that
    // value.
    switch (value.Kind()) {
        case JsonKind::Null:
            buffer += "null";
            return true;
        case JsonKind::String:
            SerializeString(*value.AsString(), buffer);
            return true;
        case JsonKind::Table:
            return SerializeTable(*value.AsTable(), buffer);
        case JsonKind::List:
            return SerializeList(*value.AsList(), buffer);
        case JsonKind::Bool:
            buffer += *value.AsBool() ? "true" : "false";
            return true;
        case JsonKind::Int:
            return SerializeNumber(*value.AsInt(), buffer);
        case JsonKind::Float:
            return SerializeNumber(*value.AsFloat(), buffer);
        case JsonKind::Double:
            return SerializeNumber(*value.AsDouble(), buffer);
    }
    return false;
}

}  // namespace

JsonValue FCJson::jsonDecode(std::string_view text) {
    // A copy is kept because getLastErrorSnippet may run after the caller's text is gone.
    s_lastDecode = std::string(text);
    Decoder decoder(text);
    std::size_t index = 0;
    bool success = true;
    JsonValue value = decoder.ParseValue(index, success, 0);
    // On failure index is where the top-level value gave up, which for a malformed number is just
    // after its characters.
    s_lastErrorIndex = success ? -1 : static_cast<int>(index);
    return value;
}

JsonValue FCJson::jsonDecode(std::nullptr_t) {
    // With no text kept, getLastErrorSnippet returns an empty string.
    s_lastDecode.clear();
    return {};
}

bool FCJson::lastDecodeSuccessful() { return s_lastErrorIndex == -1; }

int FCJson::getLastErrorIndex() { return s_lastErrorIndex; }

std::string FCJson::getLastErrorSnippet() {
    if (s_lastErrorIndex == -1 || s_lastDecode.empty()) return {};
    const int length = static_cast<int>(s_lastDecode.size());
    // The window runs from 5 characters before the error to 15 after it, cut to the text: index 8
    // in 100 characters gives 3 to 23, and index 20 in 30 gives 15 to 29.
    const int first = std::max(0, s_lastErrorIndex - 5);
    const int last = std::min(s_lastErrorIndex + 15, length - 1);
    if (first > last) return {};
    return s_lastDecode.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
}

// One number that is NaN or infinite, however deep in the tree, makes the whole result empty, and
// the partial buffer is dropped.
std::optional<std::string> FCJson::jsonEncode(const JsonValue& value) {
    std::string buffer;
    buffer.reserve(BUILDER_CAPACITY);
    if (!SerializeValue(value, buffer)) return std::nullopt;
    return buffer;
}

// Appends to the caller's buffer and accepts only a table or a list at the top; for other kinds it
// returns false and leaves the buffer alone.
bool FCJson::serializeObjectOrArray(const JsonValue& value, std::string& buffer) {
    if (const JsonHashtable* table = value.AsTable()) return SerializeTable(*table, buffer);
    if (const JsonList* list = value.AsList()) return SerializeList(*list, buffer);
    return false;
}

// Its initialiser does the registration at program start; the value itself is not read here.
const bool FCJson::s_resetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, &FCJson::Reset);

void FCJson::Reset() {
    s_lastDecode.clear();
    s_lastErrorIndex = -1;
}

}  // namespace Vtl_Utils
