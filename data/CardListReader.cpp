#include "data/CardListReader.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace {

namespace dom = simdjson::dom;

// Deeper nesting than any catalogue has is refused, as a document this deep is not a catalogue.
constexpr std::size_t kMaxDepth = 512;

// Rows written by the game list their members in declaration order: try the next one first.
const CardMember* FindMember(std::string_view name, std::size_t& next) {
    const std::size_t count = kCardMembers.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t at = (next + step) % count;
        if (kCardMembers[at].name == name) {
            next = at + 1;
            return &kCardMembers[at];
        }
    }
    return nullptr;
}

// A number in a text member reads as the document form writes it, so both readers agree.
std::string NumberText(dom::element value) {
    switch (value.type()) {
        case dom::element_type::INT64:
            return std::to_string(std::int64_t(value));
        case dom::element_type::UINT64:
            return std::to_string(std::uint64_t(value));
        default:
            return nlohmann::json(double(value)).dump();
    }
}

// Fills card from one row; false when a member does not map.
bool ReadRow(dom::object row, CardVO& card) {
    bool good = true;
    std::size_t next = 0;
    for (const dom::key_value_pair field : row) {
        const CardMember* member = FindMember(field.key, next);
        if (!member) continue;
        const dom::element value = field.value;
        switch (value.type()) {
            case dom::element_type::STRING:
                if (member->text)
                    card.*member->text = std::string_view(value);
                else
                    good = false;
                break;
            case dom::element_type::BOOL:
                if (member->flag)
                    card.*member->flag = bool(value);
                else if (member->text)
                    card.*member->text = bool(value) ? "true" : "false";
                else
                    good = false;
                break;
            case dom::element_type::NULL_VALUE:
                break;
            case dom::element_type::INT64:
            case dom::element_type::UINT64:
            case dom::element_type::DOUBLE:
                if (member->isIndex) {
                    const simdjson::simdjson_result<std::int64_t> index = value.get_int64();
                    if (index.error() || index.value_unsafe() < std::numeric_limits<std::int32_t>::min() ||
                        index.value_unsafe() > std::numeric_limits<std::int32_t>::max())
                        good = false;
                    else
                        card.index = static_cast<std::int32_t>(index.value_unsafe());
                } else if (member->text) {
                    card.*member->text = NumberText(value);
                } else {
                    good = false;
                }
                break;
            default:
                good = false;  // an object or an array in a field
        }
    }
    return good;
}

}  // namespace

engine::Result<std::vector<CardPtr>> ReadCardList(std::string_view text) {
    // The parser's buffers live for this read only: the catalogue is read once per start.
    dom::parser parser;
    if (parser.allocate(text.size(), kMaxDepth) != simdjson::SUCCESS)
        return engine::Error(fmt::format("no memory to read {} bytes", text.size()));
    const simdjson::padded_string padded(text);
    dom::element document;
    if (const simdjson::error_code error = parser.parse(padded).get(document))
        return engine::Error(fmt::format("not JSON: {}", simdjson::error_message(error)));
    dom::object top;
    if (document.get(top)) return engine::Error("not a JSON object");

    std::vector<CardPtr> cards;
    bool foundList = false;
    for (const dom::key_value_pair field : top) {
        dom::array rows;
        if (field.key != "cardsConfig" || field.value.get(rows)) continue;
        foundList = true;
        cards.reserve(cards.size() + rows.size());
        std::size_t index = 0;
        for (const dom::element element : rows) {
            const std::size_t row = index++;
            dom::object fields;
            if (element.get(fields)) {
                engine::Log::Error("card.data: row {} skipped: not an object", row);
                continue;
            }
            auto card = std::make_shared<CardVO>();
            if (!ReadRow(fields, *card) || card->id.empty()) {
                engine::Log::Error("card.data: row {} skipped: no id or a member that does not read", row);
                continue;
            }
            cards.push_back(std::move(card));
        }
    }
    if (!foundList) return engine::Error("no list \"cardsConfig\"");
    return cards;
}
