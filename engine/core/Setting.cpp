/*
 * Checks, stores and documents the settings that are declared as objects across the program.
 * Constructing a declaration puts its pointer in the registry and destroying it takes the pointer
 * out, so the registry can find a key, check an incoming value or print the documentation table.
 * Reading goes through Stored(), which fetches the entry from the settings table and runs Check()
 * on it at each read, giving nothing when the caller must fall back to the default. Check() and
 * the readers share BoolWord() and MatchChoice(), so what is accepted and how it is understood
 * stay in step.
 */
#include "engine/core/Setting.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

namespace engine {
namespace {

// Settings are read every frame by some callers, so words are compared without copies.
bool SameWord(std::string_view a, std::string_view b) {
    // The bytes arrive as unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII text.
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// None means the value is no boolean at all, which Check() must tell apart from false: 0 gives
// false, but 2, 1.0 and "maybe" give none.
std::optional<bool> BoolWord(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number == 0 || number == 1) return number == 1;
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& word = value.get_ref<const std::string&>();
    for (std::string_view yes : {"true", "yes", "on", "1"})
        if (SameWord(word, yes)) return true;
    for (std::string_view no : {"false", "no", "off", "0"})
        if (SameWord(word, no)) return false;
    return std::nullopt;
}

std::string Shown(const nlohmann::json& value) {
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    // Keeps a long value from flooding an error message: 61 characters or more are cut to 57 plus
    // three dots, 60 in all.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return "\"" + text + "\"";
}

std::string Joined(const std::vector<std::string>& names, std::string_view separator) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : std::string(separator)) + name;
    return text;
}

std::string_view TypeName(SettingType type) {
    switch (type) {
        case SettingType::Bool:
            return "true or false";
        case SettingType::Integer:
            return "whole number";
        case SettingType::Number:
            return "number";
        case SettingType::Text:
            return "text";
        case SettingType::TextList:
            return "list of texts";
        case SettingType::Choice:
            return "choice";
    }
    return "value";
}

}  // namespace

// An unrecognised value reads as false here, so check it first where the difference matters.
bool BoolFromSetting(const nlohmann::json& value) { return BoolWord(value).value_or(false); }

SettingDeclaration::SettingDeclaration(std::string_view key, SettingType type, nlohmann::json fallback,
                                       std::string_view description,
                                       std::vector<std::vector<std::string>> choices)
    : m_key(key),
      m_type(type),
      m_fallback(std::move(fallback)),
      m_description(description),
      m_choices(std::move(choices)) {
    // The derived class is not built yet at this point, so Add() may keep the pointer but must not
    // use the object. This call also finishes building the registry before the first declaration
    // is complete, so among static objects the registry is destroyed after the declarations.
    SettingRegistry::Instance().Add(this);
}

// Without this the registry would keep a dangling pointer to a declaration that ended before it.
SettingDeclaration::~SettingDeclaration() { SettingRegistry::Instance().Remove(this); }

std::string SettingDeclaration::DefaultText() const {
    // A string is returned bare, since dump() would put JSON quotes around it.
    if (m_fallback.is_string()) return m_fallback.get<std::string>();
    return m_fallback.dump();
}

bool SettingDeclaration::IsSet() const {
    const nlohmann::json* value = Settings::Instance().Entry(m_key);
    // A stored null counts as unset. The value is not checked here, so one that Check() refuses
    // still counts as set while Stored() gives none.
    return value && !value->is_null();
}

std::optional<std::size_t> SettingDeclaration::MatchChoice(const nlohmann::json& value) const {
    // A JSON file may say true where a choice is named "true".
    if (!value.is_string() && !value.is_boolean()) return std::nullopt;
    const std::string_view wanted = value.is_boolean()
                                        ? std::string_view(value.get<bool>() ? "true" : "false")
                                        : std::string_view(value.get_ref<const std::string&>());
    // The result is the position of the choice, not of the name, so an alias and its canonical
    // name give the same index.
    for (std::size_t i = 0; i < m_choices.size(); ++i) {
        for (const std::string& name : m_choices[i]) {
            if (SameWord(name, wanted)) return i;
        }
    }
    return std::nullopt;
}

Status SettingDeclaration::Check(const nlohmann::json& value) const {
    // Made only for an error: a valid value is checked without allocating.
    const auto prefix = [this] { return "setting \"" + m_key + "\": "; };
    switch (m_type) {
        case SettingType::Bool:
            if (BoolWord(value)) return {};
            return Error(prefix() + Shown(value) + " is not true or false");
        case SettingType::Integer:
            if (!value.is_number_integer()) return Error(prefix() + Shown(value) + " is not a whole number");
            // JSON integers may be held unsigned, and reading one above the signed maximum as
            // int64 would wrap: 9223372036854775808 would turn negative and could pass the range
            // test below. It has to be refused before that conversion.
            if (value.is_number_unsigned() &&
                value.get<std::uint64_t>() >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Error(prefix() + Shown(value) + " is too large");
            // The range is the full 64 bits unless LimitIntegers() narrowed it; a Setting<int>
            // refuses 3000000000, which a Setting<std::int64_t> takes.
            if (const std::int64_t number = value.get<std::int64_t>();
                number < m_integerRange.first || number > m_integerRange.second)
                return Error(prefix() + Shown(value) + " is out of range (" +
                             std::to_string(m_integerRange.first) + " to " +
                             std::to_string(m_integerRange.second) + ")");
            return {};
        case SettingType::Number:
            // Whole numbers pass too, so 3 is a valid value for a double setting.
            if (value.is_number()) return {};
            return Error(prefix() + Shown(value) + " is not a number");
        case SettingType::Text:
            if (value.is_string()) return {};
            return Error(prefix() + Shown(value) + " is not a text");
        case SettingType::TextList:
            // An empty array passes, as there is no item to fail the test.
            if (value.is_array() && std::all_of(value.begin(), value.end(),
                                                [](const nlohmann::json& item) { return item.is_string(); }))
                return {};
            return Error(prefix() + Shown(value) + " is not a list of texts");
        case SettingType::Choice: {
            if (MatchChoice(value)) return {};
            std::vector<std::string> allowed;
            // Only the canonical names are listed, though aliases are accepted too; every choice
            // therefore needs at least one name.
            for (const auto& names : m_choices) allowed.push_back(names.front());
            return Error(prefix() + Shown(value) + " is not one of " + Joined(allowed, ", "));
        }
    }
    return Error(prefix() + "unknown type");
}

nlohmann::json SettingDeclaration::FromText(std::string_view text) const {
    // Parsing these would change their type: the text 123 would become a number and be refused by
    // Check().
    if (m_type == SettingType::Text || m_type == SettingType::Choice) return std::string(text);
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Text that is not JSON is kept as a string instead of failing here. That lets the bare word
    // yes reach BoolWord() for a boolean, and lets Check() quote a wrong value such as abc in its
    // error for a number.
    return parsed.is_discarded() ? nlohmann::json(std::string(text)) : parsed;
}

const nlohmann::json* SettingDeclaration::Stored() const {
    const nlohmann::json* value = Settings::Instance().Entry(m_key);
    if (!value || value->is_null()) return nullptr;
    if (Status checked = Check(*value); !checked) {
        // Values from files and the command line were checked on the way in; this one was set by code.
        if (!m_warned.exchange(true))
            Log::EngineWarning("{}; using the default {}", checked.GetError().Message(), DefaultText());
        return nullptr;
    }
    return value;
}

void SettingDeclaration::Store(nlohmann::json value) const {
    // Nothing is checked on the way in; a value out of place comes to light at the next Stored(),
    // which then gives none.
    Settings::Instance().Set(m_key, std::move(value));
}

SettingRegistry& SettingRegistry::Instance() {
    // Built on first use, because declarations in different source files register during static
    // initialisation in no fixed order.
    static SettingRegistry registry;
    return registry;
}

void SettingRegistry::Add(const SettingDeclaration* declaration) { m_declarations.push_back(declaration); }

void SettingRegistry::Remove(const SettingDeclaration* declaration) {
    std::erase(m_declarations, declaration);
}

const SettingDeclaration* SettingRegistry::Find(std::string_view key) const {
    // Were a key declared twice, the one registered first would be found; CheckDeclarations()
    // reports such a pair.
    for (const SettingDeclaration* declaration : m_declarations) {
        if (declaration->Key() == key) return declaration;
    }
    return nullptr;
}

std::vector<const SettingDeclaration*> SettingRegistry::All() const {
    // Registration order can differ between builds, so a copy is sorted to keep the printed page
    // and the first reported fault stable. The registry's own order is left alone.
    std::vector<const SettingDeclaration*> sorted = m_declarations;
    std::sort(sorted.begin(), sorted.end(),
              [](const SettingDeclaration* a, const SettingDeclaration* b) { return a->Key() < b->Key(); });
    return sorted;
}

Status SettingRegistry::CheckDeclarations() const {
    std::set<std::string> seen;
    for (const SettingDeclaration* declaration : All()) {
        const std::string& key = declaration->Key();
        // In key=value text an equals sign inside the key could not be told from the one that ends
        // it.
        if (key.empty() || key.find('=') != std::string::npos)
            return Error("setting declared with an unusable key \"" + key + "\"");
        if (!seen.insert(key).second) return Error("setting \"" + key + "\" is declared twice");
        // SettingEnum looks up its default's name among the choices and gets an empty one when the
        // default is not there, so an empty text marks the fault.
        if (declaration->Type() == SettingType::Choice && declaration->DefaultText().empty())
            return Error("setting \"" + key + "\": its default is not one of its choices");
    }
    return {};
}

Status SettingRegistry::CheckValue(std::string_view key, const nlohmann::json& value) const {
    const SettingDeclaration* declaration = Find(key);
    if (!declaration)
        return Error("unknown setting \"" + std::string(key) + "\" (docs/settings.md lists them)");
    return declaration->Check(value);
}

std::string SettingRegistry::MarkdownTable() const {
    std::string page =
        "# Settings\n\n"
        "Every setting of the game and its stand-ins. Set them in a JSON file (`--settings FILE`; nested\n"
        "objects name dotted keys) or one at a time (`--set key=value`); `assets/config/platform.json` "
        "ships\n"
        "defaults under both. An unknown key or a value of the wrong kind stops the game at start with exit\n"
        "code 2. Choices match without regard to case. This page is printed by `game --list-settings`, and "
        "a\n"
        "test fails when it and the code differ.\n\n"
        "| Key | Kind | Default | Meaning |\n"
        "| --- | --- | --- | --- |\n";
    // A bare pipe would end the table cell early, so a|b is written as a\|b.
    const auto cell = [](std::string text) {
        std::string escaped;
        for (char c : text) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
        return escaped;
    };
    for (const SettingDeclaration* declaration : All()) {
        std::string kind(TypeName(declaration->Type()));
        if (declaration->Type() == SettingType::Choice) {
            std::vector<std::string> names;
            // A choice named fast with the alias quick becomes `fast` (or `quick`), and the
            // choices are then joined with commas.
            for (const auto& choice : declaration->Choices()) {
                std::string name = "`" + choice.front() + "`";
                if (choice.size() > 1) {
                    std::vector<std::string> aliases(choice.begin() + 1, choice.end());
                    for (std::string& alias : aliases) alias = "`" + alias + "`";
                    name += " (or " + Joined(aliases, ", ") + ")";
                }
                names.push_back(name);
            }
            kind = "one of " + Joined(names, ", ");
        }
        const std::string fallback = declaration->DefaultText();
        // An empty default is shown as a pair of quotes, since backticks with nothing between them
        // do not form a code span.
        page += "| `" + declaration->Key() + "` | " + cell(kind) + " | " +
                (fallback.empty() ? std::string("\"\"") : "`" + cell(fallback) + "`") + " | " +
                cell(declaration->Description()) + " |\n";
    }
    return page;
}

}  // namespace engine
