#include "data/CardListReader.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"

#include <fmt/format.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

// Deeper nesting than any catalogue has is refused, as a document this deep is not a catalogue.
constexpr std::size_t kMaxDepth = 512;
// The depths of a row and of its members' values: the wrapper object is 1, its list 2.
constexpr std::size_t kRowDepth = 3;

// Member positions by a hash of the name, for the keys that come out of the written order (the
// written derived values, rows from elsewhere): one probe or two instead of a scan of every name.
constexpr std::size_t kNameSlots = 128;
constexpr std::uint8_t kNoMember = 0xFF;

constexpr std::uint32_t NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

constexpr std::array<std::uint8_t, kNameSlots> kNameTable = [] {
    std::array<std::uint8_t, kNameSlots> table{};
    table.fill(kNoMember);
    for (std::size_t member = 0; member < kCardMembers.size(); ++member) {
        std::size_t at = NameHash(kCardMembers[member].name) % kNameSlots;
        while (table[at] != kNoMember) at = (at + 1) % kNameSlots;
        table[at] = static_cast<std::uint8_t>(member);
    }
    return table;
}();

const CardMember* FindMember(std::string_view name, std::size_t& next) {
    for (std::size_t at = NameHash(name) % kNameSlots; kNameTable[at] != kNoMember;
         at = (at + 1) % kNameSlots) {
        const std::size_t member = kNameTable[at];
        if (kCardMembers[member].name == name) {
            next = member + 1;
            return &kCardMembers[member];
        }
    }
    return nullptr;
}

static_assert(std::ranges::all_of(kCardMembers,
                                  [](const CardMember& member) {
                                      return member.name.find_first_of("\"\\") == std::string_view::npos;
                                  }),
              "the raw key comparison needs member names without quotes or backslashes");

// The member a row's key names, or null. Rows written by the game list their members in declaration
// order, so the expected next member is compared first, on the key's raw text: a name holds no
// quote or backslash, so equal raw text is the same key and needs no unescaping. Any other key is
// unescaped (and so checked) and looked up.
// A short loop, not a library compare per key: it stops at the first difference, at the latest at
// the key's closing quote, so it never reads past the key.
bool RawKeyIs(const od::raw_json_string& key, std::string_view name) {
    const char* raw = key.raw();
    for (std::size_t i = 0; i < name.size(); ++i)
        if (raw[i] != name[i]) return false;
    return raw[name.size()] == '"';
}

error_code FindMember(od::field& field, std::size_t& next, const CardMember*& member) {
    if (next < kCardMembers.size() && RawKeyIs(field.key(), kCardMembers[next].name)) {
        member = &kCardMembers[next++];
        return simdjson::SUCCESS;
    }
    std::string_view key;
    if (const error_code error = field.unescaped_key().get(key)) return error;
    member = FindMember(key, next);
    return simdjson::SUCCESS;
}

// A number as the parser classes it. Read in two steps: this simdjson release's one-step number
// read drops the value of a decimal with more than 19 digits.
struct Number {
    od::number_type type = od::number_type::signed_integer;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double floating = 0;
};

error_code ReadNumber(od::value value, Number& number) {
    if (const error_code error = value.get_number_type().get(number.type)) return error;
    switch (number.type) {
        case od::number_type::signed_integer:
            return value.get_int64().get(number.integer);
        case od::number_type::unsigned_integer:
            return value.get_uint64().get(number.unsignedInteger);
        default:
            return value.get_double().get(number.floating);
    }
}

// A number in a text member reads as the document form writes it, so both readers agree.
std::string NumberText(const Number& number) {
    switch (number.type) {
        case od::number_type::signed_integer:
            return std::to_string(number.integer);
        case od::number_type::unsigned_integer:
            return std::to_string(number.unsignedInteger);
        default:
            return nlohmann::json(number.floating).dump();
    }
}

// The reader walks the text once and only checks what it reads, so a value nothing maps (an unknown
// member, a row that is not an object, a nested value) is read to its end all the same: text that is
// not JSON fails the whole read wherever it sits.
error_code Consume(od::value value, std::size_t depth) {
    if (depth > kMaxDepth) return simdjson::DEPTH_ERROR;
    od::json_type type{};
    if (const error_code error = value.type().get(type)) return error;
    switch (type) {
        case od::json_type::object: {
            od::object object;
            if (const error_code error = value.get_object().get(object)) return error;
            for (simdjson::simdjson_result<od::field> member : object) {
                od::field field;
                std::string_view key;
                if (const error_code error = std::move(member).get(field)) return error;
                if (const error_code error = field.unescaped_key().get(key)) return error;
                if (const error_code error = Consume(field.value(), depth + 1)) return error;
            }
            return simdjson::SUCCESS;
        }
        case od::json_type::array: {
            od::array array;
            if (const error_code error = value.get_array().get(array)) return error;
            for (simdjson::simdjson_result<od::value> element : array) {
                od::value inner;
                if (const error_code error = element.get(inner)) return error;
                if (const error_code error = Consume(inner, depth + 1)) return error;
            }
            return simdjson::SUCCESS;
        }
        case od::json_type::string: {
            std::string_view text;
            return value.get_string().get(text);
        }
        case od::json_type::number: {
            Number number;
            return ReadNumber(value, number);
        }
        case od::json_type::boolean: {
            bool flag = false;
            return value.get_bool().get(flag);
        }
        case od::json_type::null: {
            bool isNull = false;
            if (const error_code error = value.is_null().get(isNull)) return error;
            return isNull ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
        }
    }
    return simdjson::TAPE_ERROR;
}

// The index member: a 32-bit integer, or the row does not map.
bool ReadIndex(const Number& number, CardVO& card) {
    if (number.type != od::number_type::signed_integer) return false;
    const std::int64_t index = number.integer;
    if (index < std::numeric_limits<std::int32_t>::min() || index > std::numeric_limits<std::int32_t>::max())
        return false;
    card.index = static_cast<std::int32_t>(index);
    return true;
}

// One member's value into card; `good` turns false when the member does not map.
error_code ReadMember(const CardMember& member, od::value value, CardVO& card, bool& good) {
    od::json_type type{};
    if (const error_code error = value.type().get(type)) return error;
    switch (type) {
        case od::json_type::string: {
            std::string_view text;
            if (const error_code error = value.get_string().get(text)) return error;
            if (member.text)
                card.*member.text = text;
            else
                good = false;
            return simdjson::SUCCESS;
        }
        case od::json_type::boolean: {
            bool flag = false;
            if (const error_code error = value.get_bool().get(flag)) return error;
            if (member.flag)
                card.*member.flag = flag;
            else if (member.text)
                card.*member.text = flag ? "true" : "false";
            else
                good = false;
            return simdjson::SUCCESS;
        }
        case od::json_type::null: {
            bool isNull = false;
            if (const error_code error = value.is_null().get(isNull)) return error;
            return isNull ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
        }
        case od::json_type::number: {
            Number number;
            if (const error_code error = ReadNumber(value, number)) return error;
            if (member.isIndex)
                good = ReadIndex(number, card) && good;
            else if (member.text)
                card.*member.text = NumberText(number);
            else
                good = false;
            return simdjson::SUCCESS;
        }
        default:
            good = false;  // an object or an array in a field
            return Consume(value, kRowDepth + 1);
    }
}

// Fills card from one row; `good` turns false when a member does not map.
error_code ReadRow(od::object row, CardVO& card, bool& good) {
    std::size_t next = 0;
    for (simdjson::simdjson_result<od::field> member : row) {
        od::field field;
        const CardMember* mapped = nullptr;
        if (const error_code error = std::move(member).get(field)) return error;
        if (const error_code error = FindMember(field, next, mapped)) return error;
        const error_code error =
            mapped ? ReadMember(*mapped, field.value(), card, good) : Consume(field.value(), kRowDepth + 1);
        if (error) return error;
    }
    return simdjson::SUCCESS;
}

// The rows of one "cardsConfig" list onto cards; a row that does not map is logged and left out.
error_code ReadRows(od::array rows, std::vector<CardPtr>& cards) {
    std::size_t index = 0;
    for (simdjson::simdjson_result<od::value> element : rows) {
        const std::size_t row = index++;
        od::value value;
        od::json_type type{};
        if (const error_code error = element.get(value)) return error;
        if (const error_code error = value.type().get(type)) return error;
        if (type != od::json_type::object) {
            if (const error_code error = Consume(value, kRowDepth)) return error;
            engine::Log::Error("card.data: row {} skipped: not an object", row);
            continue;
        }
        od::object fields;
        if (const error_code error = value.get_object().get(fields)) return error;
        auto card = std::make_shared<CardVO>();
        bool good = true;
        if (const error_code error = ReadRow(fields, *card, good)) return error;
        if (!good || card->id.empty()) {
            engine::Log::Error("card.data: row {} skipped: no id or a member that does not read", row);
            continue;
        }
        cards.push_back(std::move(card));
    }
    return simdjson::SUCCESS;
}

// The wrapper's members: every "cardsConfig" list is read, anything else only checked.
error_code ReadWrapper(od::object top, std::vector<CardPtr>& cards, bool& foundList) {
    for (simdjson::simdjson_result<od::field> member : top) {
        od::field field;
        std::string_view key;
        if (const error_code error = std::move(member).get(field)) return error;
        if (const error_code error = field.unescaped_key().get(key)) return error;
        od::value value = field.value();
        od::json_type type{};
        if (const error_code error = value.type().get(type)) return error;
        if (key != "cardsConfig" || type != od::json_type::array) {
            if (const error_code error = Consume(value, 2)) return error;
            continue;
        }
        foundList = true;
        od::array rows;
        if (const error_code error = value.get_array().get(rows)) return error;
        if (const error_code error = ReadRows(rows, cards)) return error;
    }
    return simdjson::SUCCESS;
}

engine::Error NotJson(error_code error) {
    return engine::Error(fmt::format("not JSON: {}", simdjson::error_message(error)));
}

// The whole read over text that already carries the parser's padding.
engine::Result<std::vector<CardPtr>> ReadPadded(const simdjson::padded_string& text) {
    // The parser's buffers live for this read only: the catalogue is read once per start.
    // The walk refuses what lies deeper than kMaxDepth itself; the parser only needs room for that.
    od::parser parser;
    if (parser.allocate(text.size(), kMaxDepth + 1) != simdjson::SUCCESS)
        return engine::Error(fmt::format("no memory to read {} bytes", text.size()));
    od::document document;
    if (const error_code error = parser.iterate(text).get(document)) return NotJson(error);
    od::json_type type{};
    if (const error_code error = document.type().get(type)) return NotJson(error);
    if (type != od::json_type::object) return engine::Error("not a JSON object");
    od::object top;
    if (const error_code error = document.get_object().get(top)) return NotJson(error);

    std::vector<CardPtr> cards;
    bool foundList = false;
    if (const error_code error = ReadWrapper(top, cards, foundList)) return NotJson(error);
    // The walk stops at the wrapper's end: anything after it is not part of one JSON text.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return NotJson(simdjson::TRAILING_CONTENT);
    if (!foundList) return engine::Error("no list \"cardsConfig\"");
    return cards;
}

}  // namespace

engine::Result<std::vector<CardPtr>> ReadCardList(std::string_view text) {
    return ReadPadded(simdjson::padded_string(text));
}

engine::Result<std::vector<CardPtr>> ReadCardListFile(const std::string& path) {
    auto length = engine::io::FileLength(path);
    if (!length) return length.GetError();
    if (*length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return engine::Error(fmt::format("{} is too large ({} bytes)", path, *length));
    simdjson::padded_string text;
    if (const error_code error = simdjson::padded_string::load(path).get(text))
        return engine::Error(fmt::format("cannot read {}: {}", path, simdjson::error_message(error)));
    return ReadPadded(text);
}
