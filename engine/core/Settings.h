#pragma once
// The one settings table of the process: loaded from a JSON file, each entry overridable on the
// command line ("--set key=value"). Device figures, stand-in behaviour, server addresses and
// folders all read from here, so tests and the headless runner fix them the same way.

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static Settings& Instance();

    enum class Merge { Replace, KeepExisting };
    // Merges a JSON object file into the entries (nested objects flatten to dotted keys).
    // KeepExisting loads shipped defaults under what the user already set.
    Status LoadFile(const std::filesystem::path& path, Merge merge = Merge::Replace);
    // "key=value": the value is parsed as JSON when it parses, else kept as text.
    Status ApplyOverride(std::string_view assignment);

    void Set(std::string_view key, nlohmann::json value);
    void Remove(std::string_view key);
    void Clear();

    [[nodiscard]] bool Has(std::string_view key) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] long long GetInt(std::string_view key, long long fallback = 0) const;
    [[nodiscard]] double GetDouble(std::string_view key, double fallback = 0.0) const;
    [[nodiscard]] bool GetBool(std::string_view key, bool fallback = false) const;
    [[nodiscard]] nlohmann::json GetJson(std::string_view key) const;

private:
    void MergeObject(const std::string& prefix, const nlohmann::json& object, Merge merge);
    [[nodiscard]] const nlohmann::json* Find(std::string_view key) const;

    nlohmann::json m_entries = nlohmann::json::object();
};

}  // namespace engine
