#pragma once
// The game's small saved state: typed key-value entries in one SQLite file, read through an
// in-memory map. Writes stay in memory until Save, which writes only what changed, durably.
// Main thread only.

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PreferenceType { Int = 0, Float = 1, String = 2 };

class PreferenceStore {
public:
    // The file name inside the persistent data folder.
    static constexpr std::string_view kFileName = "preferences.sqlite";

    // Never fails: a damaged file (an empty one too) is moved aside (".corrupt-<ms>") with a logged error and
    // the store starts empty. A file that cannot be opened for another reason (locked, unreachable) is left
    // alone and this run keeps its values in memory only, as it does when no fresh file can be made.
    [[nodiscard]] static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    // The store of the persistent data folder (engine::Folders).
    [[nodiscard]] static std::unique_ptr<PreferenceStore> OpenDefault();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A value stored with another type reads as the default.
    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;
    [[nodiscard]] std::optional<PreferenceType> TypeOf(std::string_view key) const;

    // Setting with another type replaces the entry and its type.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changed keys in one transaction; once it returns, they survive a process kill.
    // On failure the changes stay pending for the next Save.
    Status Save();

    [[nodiscard]] bool HasUnsavedChanges() const { return m_clearPending || !m_dirty.empty(); }
    [[nodiscard]] bool IsPersistent() const { return m_db != nullptr; }
    [[nodiscard]] const std::filesystem::path& File() const { return m_file; }
    [[nodiscard]] std::size_t Count() const { return m_values.size(); }
    // Times a save met a damaged file and rewrote the values in memory into a fresh one.
    [[nodiscard]] int DamageRecoveries() const { return m_damageRecoveries; }
    // Whether Open found the file damaged (an empty file included) and started empty: what other
    // records also hold can be rebuilt from them.
    [[nodiscard]] bool WasSetAside() const { return m_wasSetAside; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    explicit PreferenceStore(std::filesystem::path file);
    Status OpenDatabase();
    Status OpenDatabaseSteps();
    Status LoadAll();
    void CloseDatabase();
    void MoveAside(std::string_view reason);
    void Put(std::string_view key, Value value);
    [[nodiscard]] const Value* Find(std::string_view key) const;
    void AssertMainThread() const;
    Status WriteDirty();
    Status WriteTransaction();
    Status ReplaceDamagedFile(std::string_view reason);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    std::map<std::string, Value, std::less<>> m_values;
    std::set<std::string, std::less<>> m_dirty;
    bool m_clearPending = false;
    bool m_lastFailureIsDamage = false;
    int m_damageRecoveries = 0;
    bool m_wasSetAside = false;
    std::thread::id m_owner = std::this_thread::get_id();
};

}  // namespace engine
