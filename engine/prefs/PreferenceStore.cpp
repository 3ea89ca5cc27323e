/*
 * Loads every row of a SQLite table into a map once, answers reads from that map, and writes
 * changed keys back when Save is called. Open runs OpenDatabase and then LoadAll, and a failure
 * there ends either in a fresh file or in a store that lives in memory only, marked by a null
 * m_db. Setters and deletes touch only m_values, m_dirty and m_clearPending; WriteDirty later
 * compares the dirty keys with the map to tell an upsert from a delete. m_lastFailureIsDamage
 * carries the verdict from the SQLite calls up to Open and Save, which set the file aside only
 * when it is true.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"

#include <sqlite3.h>

#include <cassert>
#include <system_error>

namespace engine {
namespace {

// A wait for a lock blocks the calling thread for up to about this long before SQLite gives up
// with SQLITE_BUSY.
constexpr int kBusyTimeoutMilliseconds = 1000;

// The value column has no declared type, so SQLite keeps each value in the form it was bound in;
// the type column says how to read it back.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// Keys carry server-supplied ids, so they only ever reach SQLite as bound parameters.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
// Deleting a key that has no row still ends in SQLITE_DONE, so a key set and deleted between two
// saves causes no error.
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Busy, full-disk and I/O errors give false, which keeps the file in
// place.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Reads the connection's latest error, so call it before any other call on the same connection
// replaces that error. The handle is null when SQLite could not allocate one.
std::string SqliteMessage(sqlite3* db, std::string_view what) {
    return fmt::format("preferences: {} failed: {}", what, db ? sqlite3_errmsg(db) : "no database");
}

Status Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) return {};
    Error error(fmt::format("preferences: '{}' failed: {}", sql, message ? message : sqlite3_errstr(code)));
    // The text was copied into the Error above, so SQLite's buffer can go; sqlite3_free accepts
    // null.
    sqlite3_free(message);
    return error;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty key or value is still text.
    const char* data = text.data() ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view may die right
    // after. The explicit length means the text needs no terminator.
    sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : m_file(std::move(file)) {}

// Closing does not save: changes made since the last successful Save are dropped here.
PreferenceStore::~PreferenceStore() { CloseDatabase(); }

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file));
    // SQLite takes an empty file for a new database: an emptied store is damage all the same.
    std::error_code error;
    // The error is tested last because file_size may set it too. A missing file fails the first
    // test and simply becomes a new database below.
    if (std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0 &&
        !error) {
        store->MoveAside("the file is empty");
        store->m_wasSetAside = true;
    }
    Status opened = store->OpenDatabase();
    if (opened) opened = store->LoadAll();
    if (opened) return store;

    Log::EngineError("{}", opened.GetError().Message());
    // The flag separates the two ways out: damage leads to a fresh file, anything else to memory
    // only.
    const bool damaged = store->m_lastFailureIsDamage;
    store->CloseDatabase();
    // LoadAll may have stored some rows before it failed; a partial set must not be served as the
    // whole state.
    store->m_values.clear();
    // Only a damaged file is moved aside: a locked or unreachable one still holds the player's
    // state, so this run keeps to memory and leaves the file for the next.
    if (!damaged) {
        Log::EngineError("preferences: keeping preferences in memory only; {} is left as it is",
                         file.string());
        // With m_db null the setters and getters still work, while Save returns an error and
        // leaves the changes pending.
        return store;
    }
    store->MoveAside(opened.GetError().Message());
    store->m_wasSetAside = true;
    // There is no LoadAll after this open, because the store is meant to start empty.
    Status fresh = store->OpenDatabase();
    if (!fresh) {
        Log::EngineError("{}; keeping preferences in memory only", fresh.GetError().Message());
        store->CloseDatabase();
    }
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenDefault() {
    return Open(Folders::Persistent() / std::string(kFileName));
}

// Can be called repeatedly, as happens when Open closes the store and the destructor runs later:
// finalizing null does nothing, and the pointers are cleared. The statements go first because
// sqlite3_close refuses a connection that still has unfinalized ones.
void PreferenceStore::CloseDatabase() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    m_upsert = nullptr;
    m_delete = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

Status PreferenceStore::OpenDatabase() {
    m_lastFailureIsDamage = false;
    Status status = OpenDatabaseSteps();
    // A failed quick_check arrives as an ordinary result row, not as an error code. The flag set
    // by that step is therefore kept, and the connection's code can only add to it.
    if (!status && m_db)
        m_lastFailureIsDamage = m_lastFailureIsDamage || IsDamage(sqlite3_extended_errcode(m_db));
    return status;
}

Status PreferenceStore::OpenDatabaseSteps() {
    // A folder that cannot be created shows up as a failed open just below, so its own error is
    // not needed.
    std::error_code ignored;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ignored);
    // A failed open usually still sets m_db, which is what lets the message be read. Callers must
    // therefore run CloseDatabase after a failure too.
    const int code =
        sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return Error(SqliteMessage(m_db, "open " + m_file.string()));
    // Another process holding the file briefly should delay us, not fail us.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMilliseconds);
    // WAL with a full sync per commit: one fsync of the log per Save, and a commit is on disk when
    // Save returns. The check reads every page, so a damaged file is caught here, not mid-game.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        // sqlite3_open_v2 does not read the file's content, so a file that is no database is first
        // noticed by one of these statements.
        if (Status status = Exec(m_db, sql); !status) return status;
    }
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return Error(SqliteMessage(m_db, "integrity check"));
    // An intact file gives a single row reading "ok"; otherwise the rows describe problems. The
    // text belongs to the statement, so it is compared before the finalize.
    const bool healthy =
        sqlite3_step(check) == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy) {
        m_lastFailureIsDamage = true;
        return Error("preferences: integrity check of " + m_file.string() + " failed");
    }
    // Prepared after the schema has run, since preparing fails while the table does not exist.
    // Both statements are reused for each key and each Save until CloseDatabase.
    if (sqlite3_prepare_v2(m_db, kUpsert, -1, &m_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, kDelete, -1, &m_delete, nullptr) != SQLITE_OK)
        return Error(SqliteMessage(m_db, "prepare"));
    return {};
}

Status PreferenceStore::LoadAll() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(m_db, kSelectAll, -1, &select, nullptr) != SQLITE_OK)
        return Error(SqliteMessage(m_db, "read"));
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The byte count is asked for after the text, so it measures the UTF-8 form, and a key
        // containing a zero byte keeps its full length.
        const std::string key(keyText ? keyText : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (static_cast<PreferenceType>(sqlite3_column_int(select, 1))) {
            case PreferenceType::Int:
                m_values[key] = static_cast<std::int32_t>(sqlite3_column_int(select, 2));
                break;
            case PreferenceType::Float:
                // Floats are stored as doubles; widening and narrowing back gives the same float.
                m_values[key] = static_cast<float>(sqlite3_column_double(select, 2));
                break;
            case PreferenceType::String: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                m_values[key] =
                    std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
                break;
            }
            // The row stays out of the map but remains in the table until its key is set or the
            // whole table is cleared or replaced.
            default:
                Log::EngineWarning("preferences: skipping key '{}' of unknown type", key);
        }
    }
    sqlite3_finalize(select);
    // The loop also ends on an error, and only SQLITE_DONE proves that all rows were read.
    if (code != SQLITE_DONE) {
        m_lastFailureIsDamage = IsDamage(sqlite3_extended_errcode(m_db));
        return Error(SqliteMessage(m_db, "read"));
    }
    return {};
}

// The database must be closed first, as the files are renamed underneath it. One suffix serves the
// whole set: at 5000 ms, "p.sqlite" becomes "p.sqlite.corrupt-5000" and its log
// "p.sqlite-wal.corrupt-5000".
void PreferenceStore::MoveAside(std::string_view reason) {
    const std::string suffix = fmt::format(".corrupt-{}", WallClock::UtcNowMilliseconds());
    std::error_code error;
    if (std::filesystem::exists(m_file, error)) {
        std::filesystem::rename(m_file, m_file.string() + suffix, error);
        // If the rename fails the file is deleted instead, to clear the name for a new database.
        if (error) std::filesystem::remove(m_file, error);
    }
    // The log and shared-memory files belong to the damaged database; a fresh one must not replay them.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path path = m_file.string() + companion;
        if (!std::filesystem::exists(path, error)) continue;
        std::filesystem::rename(path, path.string() + suffix, error);
        if (error) std::filesystem::remove(path, error);
    }
    Log::EngineError("preferences: moved unreadable store {} aside as {} ({})", m_file.string(),
                     m_file.string() + suffix, reason);
}

// The owner is the thread that constructed the store, so the one that called Open. The check
// disappears in builds with NDEBUG.
void PreferenceStore::AssertMainThread() const { assert(std::this_thread::get_id() == m_owner); }

// The pointer leads into the map and stays valid until that entry is erased. The transparent
// comparator allows a lookup without building a std::string.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    AssertMainThread();
    auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* value = Find(key);
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

// Numbers are not converted: after SetInt("volume", 1), GetFloat("volume", 0.5f) returns 0.5.
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const auto* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<PreferenceType> PreferenceStore::TypeOf(std::string_view key) const {
    const Value* value = Find(key);
    if (!value) return std::nullopt;
    // Relies on PreferenceType and the variant listing the types in the same order: int 0, float
    // 1, string 2. The same numbers are stored in the type column, so reordering would misread
    // existing files.
    return static_cast<PreferenceType>(value->index());
}

// An equal value leaves the key unmarked, so setting it again costs no write. Variants compare the
// type first: replacing int 1 with float 1.0 counts as a change.
void PreferenceStore::Put(std::string_view key, Value value) {
    AssertMainThread();
    auto found = m_values.find(key);
    if (found == m_values.end())
        m_values.emplace(std::string(key), std::move(value));
    else if (found->second == value)
        return;
    else
        found->second = std::move(value);
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    AssertMainThread();
    auto found = m_values.find(key);
    if (found == m_values.end()) return;
    m_values.erase(found);
    // A dirty key with no entry in m_values is how WriteDirty recognizes a delete.
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

void PreferenceStore::DeleteAll() {
    AssertMainThread();
    m_values.clear();
    // Clearing the table covers the earlier changes, so only keys set from now on need marking.
    // The flag is set even when the map is empty, so rows skipped while loading go too.
    m_dirty.clear();
    m_clearPending = true;
}

Status PreferenceStore::Save() {
    AssertMainThread();
    // With nothing pending, Save succeeds even when there is no database.
    if (!HasUnsavedChanges()) return {};
    if (!m_db) return Error("preferences: no store file; values are kept in memory only");
    Status written = WriteTransaction();
    // Only damage earns a second attempt, on a new file. A lock or a full disk returns the error
    // with the changes still marked.
    if (!written && m_lastFailureIsDamage) written = ReplaceDamagedFile(written.GetError().Message());
    if (!written) return written;
    // Reached only after a commit; clearing the marks earlier would lose changes when a write
    // fails.
    m_dirty.clear();
    m_clearPending = false;
    return {};
}

Status PreferenceStore::WriteTransaction() {
    m_lastFailureIsDamage = false;
    // IMMEDIATE takes the write lock at once, so another writer is met here, before any key is
    // written.
    Status written = Exec(m_db, "BEGIN IMMEDIATE");
    if (written) written = WriteDirty();
    if (written) written = Exec(m_db, "COMMIT");
    if (written) return {};
    // Read before the rollback replaces the connection's last error.
    m_lastFailureIsDamage = IsDamage(sqlite3_extended_errcode(m_db));
    // If BEGIN itself failed there is nothing to roll back, and that error is dropped; the first
    // failure is the one returned.
    static_cast<void>(Exec(m_db, "ROLLBACK"));
    Log::EngineError("{}", written.GetError().Message());
    return written;
}

// Damage the open check missed (an index out of step with its table) fails every later write,
// so the file is set aside once and the values held in memory, all of them, go to a fresh one.
Status PreferenceStore::ReplaceDamagedFile(std::string_view reason) {
    CloseDatabase();
    MoveAside(reason);
    if (Status fresh = OpenDatabase(); !fresh) {
        Log::EngineError("{}; keeping preferences in memory only", fresh.GetError().Message());
        CloseDatabase();
        return fresh;
    }
    // The new table is empty, so neither a clear nor a delete is needed, only an upsert for each
    // held value. With a and b in the map and b and deleted c dirty, the marks become a and b.
    m_clearPending = false;
    m_dirty.clear();
    for (const auto& entry : m_values) m_dirty.insert(entry.first);
    ++m_damageRecoveries;
    // Calls WriteTransaction and not Save, so a second failure is returned instead of replacing
    // the file again.
    return WriteTransaction();
}

Status PreferenceStore::WriteDirty() {
    // The clear must come before the keys, or it would erase values set after DeleteAll.
    if (m_clearPending) {
        if (Status cleared = Exec(m_db, "DELETE FROM prefs"); !cleared) return cleared;
    }
    for (const std::string& key : m_dirty) {
        auto found = m_values.find(key);
        // The map's current state decides, not the history: SetInt("a", 1) followed by
        // DeleteKey("a") leaves "a" dirty but absent, so it is deleted.
        sqlite3_stmt* statement = found == m_values.end() ? m_delete : m_upsert;
        // SQLite rejects binding to a statement that has been stepped and not reset.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        BindText(statement, 1, key);
        if (found != m_values.end()) {
            const Value& value = found->second;
            sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
            if (const auto* number = std::get_if<std::int32_t>(&value))
                sqlite3_bind_int(statement, 3, *number);
            else if (const auto* real = std::get_if<float>(&value))
                sqlite3_bind_double(statement, 3, *real);
            else
                BindText(statement, 3, std::get<std::string>(value));
        }
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        // Stopping at the first failure is enough: WriteTransaction rolls back the keys already
        // written, and all of them stay dirty.
        if (code != SQLITE_DONE) return Error(SqliteMessage(m_db, "write of '" + key + "'"));
    }
    return {};
}

}  // namespace engine
