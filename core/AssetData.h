#pragma once
// Configuration tables stored as data assets: a JSON object of records becomes a list of T, each
// member mapped onto a field of T by its exact name or by the field's alias. C++ has no reflection,
// so a record type lists its fields once, with its class name for the log:
//
//   struct PopupRow {
//       static constexpr std::string_view kClassName = "PopupRow";
//       std::string id; std::int32_t weight = 0;
//       static constexpr auto kFields = std::array{
//           JsonField<PopupRow>("id", &PopupRow::id),
//           JsonField<PopupRow>("weight", &PopupRow::weight, FieldAliasAttribute("w"))};
//   };

#include "core/FCJson.h"

#include "engine/core/Log.h"
#include "engine/core/Result.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

// Marks a field with a second name that JSON members may use.
struct FieldAliasAttribute {
    constexpr FieldAliasAttribute() = default;
    constexpr explicit FieldAliasAttribute(std::string_view aliasName) : AliasName(aliasName) {}
    std::string_view AliasName;

    // The first field of T whose alias is alias; null when none has it.
    template <typename T>
    [[nodiscard]] static const auto* GetFieldInfoByAliasName(const T& obj, std::string_view alias);
};

// Names the JSON source and the asset built from it for a record class.
struct DataFromJsonAttribute {
    explicit DataFromJsonAttribute(std::type_index dataAssetType) : assetDataType(dataAssetType) {}
    std::string jsonPath;
    std::string assetPath;
    std::type_index assetDataType;
};

// One public field of a record: its name, optional alias and member pointer.
template <typename T>
struct JsonField {
    using Member = std::variant<std::int32_t T::*, float T::*, std::string T::*, bool T::*,
                                Vtl_Utils::JsonHashtable T::*, std::vector<std::string> T::*,
                                std::vector<std::int32_t> T::*, std::vector<float> T::*>;

    template <typename M>
    constexpr JsonField(std::string_view fieldName, M T::*member, FieldAliasAttribute fieldAlias = {})
        : name(fieldName), alias(fieldAlias), pointer(member) {}

    std::string_view name;
    FieldAliasAttribute alias;
    Member pointer;
};

template <typename T>
const auto* FieldAliasAttribute::GetFieldInfoByAliasName(const T& /*obj*/, std::string_view alias) {
    for (const auto& field : T::kFields)
        if (!field.alias.AliasName.empty() && field.alias.AliasName == alias) return &field;
    return static_cast<const JsonField<T>*>(nullptr);
}

namespace asset_data_detail {

using Vtl_Utils::JsonKind;
using Vtl_Utils::JsonValue;

// Element conversions for list fields, as a general converter would do them.
inline engine::Result<std::string> ToText(const JsonValue& value) {
    switch (value.Kind()) {
        case JsonKind::Null:
            return std::string();
        case JsonKind::String:
            return *value.AsString();
        case JsonKind::Bool:
            return std::string(*value.AsBool() ? "True" : "False");
        case JsonKind::Int:
            return fmt::format("{}", *value.AsInt());
        case JsonKind::Float:
            return fmt::format("{}", *value.AsFloat());
        case JsonKind::Double:
            return fmt::format("{}", *value.AsDouble());
        default:
            return engine::Error("a list or table does not convert to text");
    }
}

inline engine::Result<std::int32_t> ToInt(const JsonValue& value) {
    switch (value.Kind()) {
        case JsonKind::Null:
            return 0;
        case JsonKind::Int:
            return *value.AsInt();
        case JsonKind::Bool:
            return *value.AsBool() ? 1 : 0;
        case JsonKind::Float: {
            const float rounded = std::nearbyint(*value.AsFloat());
            if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f))
                return engine::Error("a number beyond 32 bits");
            return static_cast<std::int32_t>(rounded);
        }
        case JsonKind::String: {
            const std::string& text = *value.AsString();
            std::int32_t number = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
            return engine::Error("text \"" + text + "\" is not an integer");
        }
        default:
            return engine::Error("a value that does not convert to an integer");
    }
}

inline engine::Result<float> ToFloat(const JsonValue& value) {
    switch (value.Kind()) {
        case JsonKind::Null:
            return 0.0f;
        case JsonKind::Int:
            return static_cast<float>(*value.AsInt());
        case JsonKind::Float:
            return *value.AsFloat();
        case JsonKind::Bool:
            return *value.AsBool() ? 1.0f : 0.0f;
        case JsonKind::String: {
            const std::string& text = *value.AsString();
            float number = 0.0f;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
            return engine::Error("text \"" + text + "\" is not a number");
        }
        default:
            return engine::Error("a value that does not convert to a number");
    }
}

template <typename E, typename Convert>
engine::Status AssignList(std::vector<E>& field, const Vtl_Utils::JsonList& list, Convert convert) {
    std::vector<E> converted;
    converted.reserve(list.size());
    for (const JsonValue& element : list) {
        auto value = convert(element);
        if (!value) return value.GetError();
        converted.push_back(std::move(*value));
    }
    field = std::move(converted);
    return {};
}

// Stores one decoded member: scalars must match the field's kind (an integer widens to a float);
// lists go only into list fields, and into any other field they are skipped.
template <typename T>
engine::Status Assign(T& record, const JsonField<T>& field, const JsonValue& value) {
    return std::visit(
        [&](auto member) -> engine::Status {
            using M = std::remove_reference_t<decltype(record.*member)>;
            M& target = record.*member;
            if (const Vtl_Utils::JsonList* list = value.AsList()) {
                if constexpr (std::is_same_v<M, std::vector<std::string>>)
                    return AssignList(target, *list, ToText);
                else if constexpr (std::is_same_v<M, std::vector<std::int32_t>>)
                    return AssignList(target, *list, ToInt);
                else if constexpr (std::is_same_v<M, std::vector<float>>)
                    return AssignList(target, *list, ToFloat);
                else
                    return {};
            }
            if (value.IsNull()) {
                target = M{};
                return {};
            }
            if constexpr (std::is_same_v<M, std::int32_t>) {
                if (const auto* number = value.AsInt()) {
                    target = *number;
                    return {};
                }
            } else if constexpr (std::is_same_v<M, float>) {
                if (const auto* number = value.AsFloat()) {
                    target = *number;
                    return {};
                }
                if (const auto* number = value.AsInt()) {
                    target = static_cast<float>(*number);
                    return {};
                }
            } else if constexpr (std::is_same_v<M, std::string>) {
                if (const auto* text = value.AsString()) {
                    target = *text;
                    return {};
                }
            } else if constexpr (std::is_same_v<M, bool>) {
                if (const auto* flag = value.AsBool()) {
                    target = *flag;
                    return {};
                }
            } else if constexpr (std::is_same_v<M, Vtl_Utils::JsonHashtable>) {
                if (const auto* table = value.AsTable()) {
                    target = *table;
                    return {};
                }
            }
            return engine::Error(fmt::format("field {} does not take that kind of value", field.name));
        },
        field.pointer);
}

template <typename T>
engine::Result<std::string> FieldText(const T& record, const JsonField<T>& field) {
    return std::visit(
        [&](auto member) -> engine::Result<std::string> {
            using M = std::remove_cvref_t<decltype(record.*member)>;
            const M& value = record.*member;
            if constexpr (std::is_same_v<M, std::string>)
                return value;
            else if constexpr (std::is_same_v<M, bool>)
                return std::string(value ? "True" : "False");
            else if constexpr (std::is_arithmetic_v<M>)
                return fmt::format("{}", value);
            else
                return engine::Error(fmt::format("field {} has no text form", field.name));
        },
        field.pointer);
}

}  // namespace asset_data_detail

template <typename T>
class AssetData {
public:
    virtual ~AssetData() = default;

    [[nodiscard]] std::type_index DataType() const { return typeid(T); }

    void FillWithList(const std::vector<T>& list) { dataList = list; }

    // The top level must be an object; each member value becomes one record, in document order.
    // A record that fails to convert stops the parse; the records before it stay.
    virtual engine::Status ParseRawManual(std::string_view jsonString) {
        dataList.clear();
        const Vtl_Utils::JsonValue decoded = Vtl_Utils::FCJson::jsonDecode(jsonString);
        const Vtl_Utils::JsonHashtable* table = decoded.AsTable();
        if (!table) return engine::Error("AssetData: the text is not a JSON object");
        for (const Vtl_Utils::JsonValue& value : table->ValueList()) {
            engine::Result<T> record = ConvertData(value);
            if (!record) return record.GetError();
            dataList.push_back(std::move(*record));
        }
        return {};
    }

    virtual engine::Result<T> ConvertData(const Vtl_Utils::JsonValue& go) {
        T record{};
        const Vtl_Utils::JsonHashtable* table = go.AsTable();
        if (!table) return engine::Error("AssetData: a record is not a JSON object");
        for (std::size_t i = 0; i < table->Count(); ++i) {
            const std::string& memberName = table->Keys()[i];
            const JsonField<T>* field = FindField(memberName);
            if (!field) field = FieldAliasAttribute::GetFieldInfoByAliasName(record, memberName);
            if (!field) {
                engine::Log::Error("{} has no field named {} !(Did you use a correct FieldAlias?)",
                                   T::kClassName, memberName);
                continue;
            }
            if (engine::Status stored = asset_data_detail::Assign(record, *field, table->ValueAt(i)); !stored)
                return stored.GetError();
        }
        return record;
    }

    // Index of the first record whose field key reads as vaule; -1 when none does.
    [[nodiscard]] engine::Result<int> IsHave(std::string_view key, std::string_view vaule) const {
        const JsonField<T>* field = FindField(key);
        if (!field) return engine::Error(fmt::format("{} has no field named {}", T::kClassName, key));
        for (std::size_t i = 0; i < dataList.size(); ++i) {
            engine::Result<std::string> text = asset_data_detail::FieldText(dataList[i], *field);
            if (!text) return text.GetError();
            if (*text == vaule) return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<T> dataList;

private:
    static const JsonField<T>* FindField(std::string_view name) {
        for (const auto& field : T::kFields)
            if (field.name == name) return &field;
        return nullptr;
    }
};
