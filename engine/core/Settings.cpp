#include "engine/core/Settings.h"

#include <fstream>
#include <sstream>

namespace engine {

Settings& Settings::Instance() {
    static Settings settings;
    return settings;
}

Status Settings::LoadFile(const std::filesystem::path& path, Merge merge) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error("settings: cannot open " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object())
        return Error("settings: not a JSON object: " + path.string());
    MergeObject("", parsed, merge);
    return {};
}

Status Settings::ApplyOverride(std::string_view assignment) {
    const size_t equals = assignment.find('=');
    if (equals == std::string_view::npos || equals == 0) return Error("settings: expected key=value");
    const std::string key(assignment.substr(0, equals));
    const std::string text(assignment.substr(equals + 1));
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) value = text;
    Set(key, std::move(value));
    return {};
}

void Settings::MergeObject(const std::string& prefix, const nlohmann::json& object, Merge merge) {
    for (const auto& [name, value] : object.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (value.is_object())
            MergeObject(key, value, merge);
        else if (merge == Merge::Replace || !m_entries.contains(key))
            m_entries[key] = value;
    }
}

void Settings::Set(std::string_view key, nlohmann::json value) {
    m_entries[std::string(key)] = std::move(value);
}
void Settings::Remove(std::string_view key) { m_entries.erase(std::string(key)); }
void Settings::Clear() { m_entries = nlohmann::json::object(); }

const nlohmann::json* Settings::Find(std::string_view key) const {
    auto found = m_entries.find(std::string(key));
    return found == m_entries.end() ? nullptr : &*found;
}

bool Settings::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value || value->is_null()) return std::string(fallback);
    if (value->is_string()) return value->get<std::string>();
    return value->dump();
}

long long Settings::GetInt(std::string_view key, long long fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (value->is_number()) return value->get<long long>();
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_string()) {
        try {
            return std::stoll(value->get<std::string>());
        } catch (...) {
            return fallback;
        }
    }
    return fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) {
        try {
            return std::stod(value->get<std::string>());
        } catch (...) {
            return fallback;
        }
    }
    return fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0.0;
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        if (text == "true" || text == "yes" || text == "1" || text == "on") return true;
        if (text == "false" || text == "no" || text == "0" || text == "off") return false;
    }
    return fallback;
}

nlohmann::json Settings::GetJson(std::string_view key) const {
    const nlohmann::json* value = Find(key);
    return value ? *value : nlohmann::json();
}

}  // namespace engine
