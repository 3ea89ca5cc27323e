/*
 * Keeps one flat table of dotted keys and JSON values, filled from files and command-line
 * assignments. LoadFile parses and flattens a file, then checks its entries against the
 * SettingRegistry before writing the first one, so a refused file leaves the table as it was.
 * ApplyOverride builds its value through the key's declaration and stores it with Set. Set itself
 * checks nothing, so values should come through those two.
 */
#include "engine/core/Settings.h"

#include "engine/core/Setting.h"

#include <fstream>
#include <sstream>

namespace engine {

Settings& Settings::Instance() {
    static Settings settings;
    return settings;
}

Status Settings::LoadFile(const std::filesystem::path& path, Merge merge, UnknownKeys unknown) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error("settings: cannot open " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    // Broken JSON comes back as a discarded value instead of an exception, and the test below
    // refuses it along with arrays and bare scalars.
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object())
        return Error("settings: not a JSON object: " + path.string());
    Entries entries;
    Flatten("", parsed, entries);
    const SettingRegistry& registry = SettingRegistry::Instance();
    Entries known;
    for (auto& [key, value] : entries) {
        if (unknown == UnknownKeys::Ignore && !registry.Find(key)) continue;
        if (Status checked = registry.CheckValue(key, value); !checked)
            return Error("settings: " + path.string() + ": " + checked.GetError().Message());
        known.emplace_back(key, std::move(value));
    }
    for (auto& [key, value] : known) {
        if (merge == Merge::Replace || !m_entries.contains(key)) m_entries[key] = std::move(value);
    }
    return {};
}

Status Settings::ApplyOverride(std::string_view assignment) {
    const size_t equals = assignment.find('=');
    // "=5" is refused for its empty key. "a=b=c" splits at the first sign into key a and text
    // "b=c".
    if (equals == std::string_view::npos || equals == 0)
        return Error("settings: expected key=value, not \"" + std::string(assignment) + "\"");
    const std::string key(assignment.substr(0, equals));
    const SettingDeclaration* declaration = SettingRegistry::Instance().Find(key);
    if (!declaration) return SettingRegistry::Instance().CheckValue(key, nullptr);
    nlohmann::json value = declaration->FromText(assignment.substr(equals + 1));
    if (Status checked = declaration->Check(value); !checked) return checked;
    Set(key, std::move(value));
    return {};
}

// {"a":{"b":1,"c":[2]}} yields a.b = 1 and a.c = [2]: arrays stay whole, and an empty nested
// object yields no entry.
void Settings::Flatten(const std::string& prefix, const nlohmann::json& object, Entries& out) {
    for (const auto& [name, value] : object.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (value.is_object())
            Flatten(key, value, out);
        else
            out.emplace_back(key, value);
    }
}

void Settings::Set(std::string_view key, nlohmann::json value) {
    m_entries[std::string(key)] = std::move(value);
}
void Settings::Remove(std::string_view key) { m_entries.erase(std::string(key)); }
void Settings::Clear() { m_entries = nlohmann::json::object(); }

const nlohmann::json* Settings::Find(std::string_view key) const {
    // The table's comparator is transparent: no key string is made to look one up.
    auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &*found;
}

bool Settings::Has(std::string_view key) const { return Find(key) != nullptr; }

// A missing key and a key stored as null both read as null JSON here; Has tells them apart.
nlohmann::json Settings::GetJson(std::string_view key) const {
    const nlohmann::json* value = Find(key);
    return value ? *value : nlohmann::json();
}

const nlohmann::json* Settings::Entry(std::string_view key) const { return Find(key); }

}  // namespace engine
