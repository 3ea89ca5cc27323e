#pragma once
// The one settings table of the process: loaded from a JSON file, each entry overridable on the
// command line ("--set key=value"). Device figures, stand-in behaviour, server addresses and
// folders all read from here, so tests and the headless runner fix them the same way. Code reads
// an entry only through its typed declaration (engine/core/Setting.h); values from files and the
// command line are checked against those declarations on the way in.

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Settings {
public:
    static Settings& Instance();

    enum class Merge { Replace, KeepExisting };
    // Ignore suits a tool that declares only part of the game's settings but reads the game's files.
    enum class UnknownKeys { Refuse, Ignore };
    // Merges a JSON object file into the entries (nested objects flatten to dotted keys).
    // KeepExisting loads shipped defaults under what the user already set. Nothing is merged when
    // any entry is an unknown key or a value its setting refuses.
    Status LoadFile(const std::filesystem::path& path, Merge merge = Merge::Replace,
                    UnknownKeys unknown = UnknownKeys::Refuse);
    // "key=value" for a declared key: text and choice settings keep the text, others parse it as JSON.
    Status ApplyOverride(std::string_view assignment);

    void Set(std::string_view key, nlohmann::json value);
    void Remove(std::string_view key);
    void Clear();

    [[nodiscard]] bool Has(std::string_view key) const;
    // The raw entry (null when absent), for the typed declarations.
    [[nodiscard]] nlohmann::json GetJson(std::string_view key) const;
    // The entry in the table (none when absent), valid until the table next changes: what the
    // typed declarations read each frame without copying it.
    [[nodiscard]] const nlohmann::json* Entry(std::string_view key) const;

private:
    using Entries = std::vector<std::pair<std::string, nlohmann::json>>;
    static void Flatten(const std::string& prefix, const nlohmann::json& object, Entries& out);
    [[nodiscard]] const nlohmann::json* Find(std::string_view key) const;

    nlohmann::json m_entries = nlohmann::json::object();
};

}  // namespace engine
