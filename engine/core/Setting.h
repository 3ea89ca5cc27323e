#pragma once
// Typed settings. Each setting is declared once, beside the code that owns it, as a namespace-scope
// object naming its key, type, default and a one-line description:
//
//     const engine::Setting<int> kAdPlayMs{"ads.playMs", 3000, "play time of a rewarded video (ms)"};
//
// and read only through that object, which parses and validates the stored value. Declarations
// register themselves in one registry, so a value can be checked the moment it enters the table (a
// settings file or "--set"), unknown keys are refused, and the documentation's table is printed
// from the code itself.

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class SettingType { Bool, Integer, Number, Text, TextList, Choice };

// true/false, 1/0, or the words yes/no, on/off, true/false in any case (a checked value).
[[nodiscard]] bool BoolFromSetting(const nlohmann::json& value);

class SettingDeclaration {
public:
    SettingDeclaration(const SettingDeclaration&) = delete;
    SettingDeclaration& operator=(const SettingDeclaration&) = delete;

    [[nodiscard]] const std::string& Key() const { return m_key; }
    [[nodiscard]] SettingType Type() const { return m_type; }
    [[nodiscard]] const std::string& Description() const { return m_description; }
    // Choices only: each choice's names, the canonical name first, then accepted aliases.
    [[nodiscard]] const std::vector<std::vector<std::string>>& Choices() const { return m_choices; }
    [[nodiscard]] std::string DefaultText() const;
    // True when the table holds a value for this key (the default is not stored).
    [[nodiscard]] bool IsSet() const;

    // An error naming the key (and the allowed values) when the value cannot be this setting's.
    [[nodiscard]] Status Check(const nlohmann::json& value) const;
    // Command-line text as a stored value: text and choices stay text; other types parse as JSON.
    [[nodiscard]] nlohmann::json FromText(std::string_view text) const;

protected:
    SettingDeclaration(std::string_view key, SettingType type, nlohmann::json fallback,
                       std::string_view description, std::vector<std::vector<std::string>> choices = {});
    ~SettingDeclaration();

    // The stored value when it is valid, else none (a warning is logged once per setting). It
    // points into the settings table: read it before the table changes.
    [[nodiscard]] const nlohmann::json* Stored() const;
    // Index into Choices(), matched without regard to case.
    [[nodiscard]] std::optional<std::size_t> MatchChoice(const nlohmann::json& value) const;
    void Store(nlohmann::json value) const;
    // Integers outside [minimum, maximum] are refused (an int setting would otherwise wrap).
    void LimitIntegers(std::int64_t minimum, std::int64_t maximum) { m_integerRange = {minimum, maximum}; }

private:
    std::string m_key;
    SettingType m_type;
    nlohmann::json m_fallback;
    std::string m_description;
    std::vector<std::vector<std::string>> m_choices;
    std::pair<std::int64_t, std::int64_t> m_integerRange{std::numeric_limits<std::int64_t>::min(),
                                                         std::numeric_limits<std::int64_t>::max()};
    mutable std::atomic<bool> m_warned{false};
};

// Supported T: bool, int, std::int64_t, double, std::string, std::vector<std::string>.
template <typename T>
class Setting final : public SettingDeclaration {
public:
    Setting(std::string_view key, T fallback, std::string_view description)
        : SettingDeclaration(key, TypeOf(), nlohmann::json(fallback), description),
          m_fallback(std::move(fallback)) {
        if constexpr (std::is_same_v<T, int>)
            LimitIntegers(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    [[nodiscard]] T Get() const {
        const nlohmann::json* stored = Stored();
        return stored ? Convert(*stored) : m_fallback;
    }
    // The stored value, or `measured` when none is set (figures the system reports by default).
    [[nodiscard]] T GetOr(const T& measured) const {
        const nlohmann::json* stored = Stored();
        return stored ? Convert(*stored) : measured;
    }
    [[nodiscard]] const T& Default() const { return m_fallback; }
    void Set(const T& value) const { Store(nlohmann::json(value)); }

private:
    static constexpr SettingType TypeOf() {
        if constexpr (std::is_same_v<T, bool>)
            return SettingType::Bool;
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>)
            return SettingType::Integer;
        else if constexpr (std::is_same_v<T, double>)
            return SettingType::Number;
        else if constexpr (std::is_same_v<T, std::string>)
            return SettingType::Text;
        else {
            static_assert(std::is_same_v<T, std::vector<std::string>>, "unsupported setting type");
            return SettingType::TextList;
        }
    }
    // Check() has passed, so the conversions cannot fail.
    static T Convert(const nlohmann::json& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return BoolFromSetting(value);
        } else {
            return value.get<T>();
        }
    }

    T m_fallback;
};

template <typename E>
struct SettingChoice {
    E value;
    std::vector<std::string> names;  // canonical name first, then aliases
};

// An enumeration stored as one of its names, matched without regard to case.
template <typename E>
class SettingEnum final : public SettingDeclaration {
public:
    SettingEnum(std::string_view key, E fallback, std::vector<SettingChoice<E>> choices,
                std::string_view description)
        : SettingDeclaration(key, SettingType::Choice, NameIn(choices, fallback), description,
                             NamesOf(choices)),
          m_fallback(fallback),
          m_choices(std::move(choices)) {}

    [[nodiscard]] E Get() const {
        const nlohmann::json* stored = Stored();
        if (!stored) return m_fallback;
        const std::optional<std::size_t> index = MatchChoice(*stored);
        return index ? m_choices[*index].value : m_fallback;
    }
    [[nodiscard]] std::string_view Name(E value) const { return NameIn(m_choices, value); }
    void Set(E value) const { Store(std::string(Name(value))); }

private:
    static std::string_view NameIn(const std::vector<SettingChoice<E>>& choices, E value) {
        for (const SettingChoice<E>& choice : choices) {
            if (choice.value == value) return choice.names.front();
        }
        return {};
    }
    static std::vector<std::vector<std::string>> NamesOf(const std::vector<SettingChoice<E>>& choices) {
        std::vector<std::vector<std::string>> names;
        for (const SettingChoice<E>& choice : choices) names.push_back(choice.names);
        return names;
    }

    E m_fallback;
    std::vector<SettingChoice<E>> m_choices;
};

// Every declaration linked into the program.
class SettingRegistry {
public:
    static SettingRegistry& Instance();

    [[nodiscard]] const SettingDeclaration* Find(std::string_view key) const;
    // Sorted by key.
    [[nodiscard]] std::vector<const SettingDeclaration*> All() const;
    // Faults of the declarations themselves: a key declared twice, an empty key, a choice default
    // that is not a choice.
    [[nodiscard]] Status CheckDeclarations() const;
    // An unknown key or a value the setting refuses.
    [[nodiscard]] Status CheckValue(std::string_view key, const nlohmann::json& value) const;
    // docs/settings.md: a Markdown page with one row per setting.
    [[nodiscard]] std::string MarkdownTable() const;

private:
    friend class SettingDeclaration;
    void Add(const SettingDeclaration* declaration);
    void Remove(const SettingDeclaration* declaration);

    std::vector<const SettingDeclaration*> m_declarations;
};

}  // namespace engine
