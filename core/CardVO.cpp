/*
 * Converts catalogue records to JSON and back, and answers the questions about a picture that need
 * the saved video count or the activity centre. The card writers and the card reader all walk
 * kCardMembers, so a stored member added to that table reaches each of them. The derived values
 * are listed by hand in both writers, so a change to one list must be made in the other. Numeric
 * answers go through the lenient CatalogueInt, while the JSON readers throw on a value of the
 * wrong kind.
 */
#include "core/CardVO.h"

#include "core/ActivityCardSource.h"
#include "core/NextPicVO.h"
#include "core/PlayerPrefHelper.h"
#include "core/ServiceLookup.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <utility>

ActivityCardSource& ActivityCardSource::Get() {
    return ServiceOrStandIn<ActivityCardSource, StandInActivityCards>();
}

// Parsing stops at the first character that is not a digit: "12abc" gives 12 and "-3" gives -3.
// Text starting with a space or a plus sign has no number for from_chars, so it gives the
// fallback.
std::int32_t CatalogueInt(std::string_view text, std::int32_t fallback) {
    if (text.empty()) return fallback;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond 32 bits, such as "3000000000", also sets the error and gives the fallback,
    // not a clamped value.
    if (error != std::errc{} || end == text.data()) return fallback;
    return value;
}

bool CardVO::IsAdReward() const {
    if (purchaseCount.empty()) return false;
    // The test is equality: with purchaseCount "3", a saved count of 3 passes while 2 or 4 does
    // not. An unreadable purchaseCount counts as 0.
    return CatalogueInt(purchaseCount, 0) == PlayerPrefHelper::GetInstance().GetReVideoTime(id);
}

bool CardVO::IsExpiredActivityCard() const {
    ActivityCardSource& activities = ActivityCardSource::Get();
    return activities.IsActivityCard(id) && !activities.IsCurrentActivityCard(id);
}

// Compares numbers, so "9" sorts before "10", which text order would reverse. Empty or unreadable
// indexes count as 0 and tie with "0".
int CategoryVO::CompareTo(const CategoryVO& other) const {
    const std::int32_t mine = CatalogueInt(index, 0);
    const std::int32_t theirs = CatalogueInt(other.index, 0);
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

namespace {

// A text as null when empty, so a written record reads back the same.
nlohmann::json TextValue(const std::string& text) {
    return text.empty() ? nlohmann::json() : nlohmann::json(text);
}

std::string ReadText(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    // The dump is the literal's own text, so a number 12 becomes "12" and true becomes "true".
    if (value.is_number() || value.is_boolean()) return value.dump();
    throw nlohmann::json::type_error::create(302, "a text field holds an object or an array", &value);
}

// A missing member leaves the target as it was, while a null one empties it.
void ReadTextMember(const nlohmann::json& json, std::string_view name, std::string& target) {
    const auto found = json.find(name);
    if (found != json.end()) target = ReadText(*found);
}

void ReadFlagMember(const nlohmann::json& json, std::string_view name, bool& target) {
    const auto found = json.find(name);
    if (found == json.end() || found->is_null()) return;
    // Flags are not converted as texts are: a 1 or a "true" makes get throw type_error.
    target = found->get<bool>();
}

void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test
        // below 0x20; the unsigned copy keeps them out of the escape branch.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (byte < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// The name is written without escaping, so it must hold no quote, backslash or control character.
void AppendText(std::string& out, std::string_view name, const std::string& value) {
    out += '"';
    out += name;
    out += "\":";
    if (value.empty())
        out += "null";
    else
        AppendEscaped(out, value);
}

void AppendRaw(std::string& out, std::string_view name, std::string_view value) {
    out += '"';
    out += name;
    out += "\":";
    out += value;
}

std::string_view Flag(bool value) { return value ? "true" : "false"; }

}  // namespace

void to_json(nlohmann::json& json, const CardVO& card) {
    json = nlohmann::json::object();
    for (const CardMember& member : kCardMembers) {
        nlohmann::json& value = json[std::string(member.name)];
        if (member.text)
            value = TextValue(card.*member.text);
        else if (member.flag)
            value = card.*member.flag;
        else
            value = card.index;
    }
    json["IsResCard"] = card.IsResCard();
    json["imageFillType"] = static_cast<std::int32_t>(card.imageFillType());
    json["shapeType"] = static_cast<std::int32_t>(card.shapeType());
    json["IsThemeCard"] = card.IsThemeCard();
    json["CardPurchaseType"] = static_cast<std::int32_t>(card.CardPurchaseType());
    // This can differ from shapeType: for a shape of "0", shapeType is written as 0 and cardShape
    // as 1.
    json["cardShape"] = static_cast<std::int32_t>(card.cardShape());
    json["cardTag"] = static_cast<std::int32_t>(card.cardTag());
    json["isAcheRewardCard"] = card.isAcheRewardCard();
    json["IsAdCard"] = card.IsAdCard();
}

void AppendCardJson(std::string& out, const CardVO& card) {
    out += '{';
    for (const CardMember& member : kCardMembers) {
        if (member.text)
            AppendText(out, member.name, card.*member.text);
        else if (member.flag)
            AppendRaw(out, member.name, Flag(card.*member.flag));
        else
            AppendRaw(out, member.name, std::to_string(card.index));
        // The last table member gets a comma too, because the derived values always follow.
        out += ',';
    }
    AppendRaw(out, "IsResCard", Flag(card.IsResCard()));
    out += ',';
    AppendRaw(out, "imageFillType", std::to_string(static_cast<std::int32_t>(card.imageFillType())));
    out += ',';
    AppendRaw(out, "shapeType", std::to_string(static_cast<std::int32_t>(card.shapeType())));
    out += ',';
    AppendRaw(out, "IsThemeCard", Flag(card.IsThemeCard()));
    out += ',';
    AppendRaw(out, "CardPurchaseType", std::to_string(static_cast<std::int32_t>(card.CardPurchaseType())));
    out += ',';
    AppendRaw(out, "cardShape", std::to_string(static_cast<std::int32_t>(card.cardShape())));
    out += ',';
    AppendRaw(out, "cardTag", std::to_string(static_cast<std::int32_t>(card.cardTag())));
    out += ',';
    AppendRaw(out, "isAcheRewardCard", Flag(card.isAcheRewardCard()));
    out += ',';
    AppendRaw(out, "IsAdCard", Flag(card.IsAdCard()));
    out += '}';
}

void from_json(const nlohmann::json& json, CardVO& card) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "a picture row is not an object", &json);
    // Members are stored as they are read, so a throw partway leaves the card partly filled. Names
    // outside the table, the derived ones included, are never looked up.
    for (const CardMember& member : kCardMembers) {
        if (member.text) {
            ReadTextMember(json, member.name, card.*member.text);
        } else if (member.flag) {
            ReadFlagMember(json, member.name, card.*member.flag);
        } else if (const auto found = json.find(member.name); found != json.end() && !found->is_null()) {
            // Even "5" or 5.0 is refused here, unlike in the text fields, which take numbers as
            // text.
            if (!found->is_number_integer())
                throw nlohmann::json::type_error::create(302, "index is not an integer", &json);
            card.index = found->get<std::int32_t>();
        }
    }
}

void to_json(nlohmann::json& json, const CategoryVO& category) {
    // Each inner pair starts with a string, which is what makes nlohmann build an object from this
    // list and not an array.
    json = {{"id", TextValue(category.id)},
            {"category", TextValue(category.category)},
            {"index", TextValue(category.index)},
            {"name", TextValue(category.name)}};
}

void from_json(const nlohmann::json& json, CategoryVO& category) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "a category row is not an object", &json);
    ReadTextMember(json, "id", category.id);
    ReadTextMember(json, "category", category.category);
    ReadTextMember(json, "index", category.index);
    ReadTextMember(json, "name", category.name);
}

void to_json(nlohmann::json& json, const NextPicVO& row) {
    json = {{"id", TextValue(row.id)},
            {"categoryId", TextValue(row.categoryId)},
            {"sort", TextValue(row.sort)},
            {"cardId", TextValue(row.cardId)}};
}

void from_json(const nlohmann::json& json, NextPicVO& row) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "a next-picture row is not an object", &json);
    ReadTextMember(json, "id", row.id);
    ReadTextMember(json, "categoryId", row.categoryId);
    ReadTextMember(json, "sort", row.sort);
    ReadTextMember(json, "cardId", row.cardId);
}
