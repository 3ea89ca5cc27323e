/*
 * Checks that preferences keep their exact keys, types and values through saves, reopening, a
 * killed process and a damaged, locked or unreachable file. The tests work on a real SQLite file
 * in a folder of their own. The usual path is to set values, save, close the store and open a
 * second one, because only a fresh store proves that a value came from the file and not from
 * memory. The failure tests also capture the log and ask whether the store is still persistent,
 * since opening gives a usable store even when the file cannot be used.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace engine {
namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, test name and a random number keep runs at the same time out of each other's
        // files.
        m_folder = std::filesystem::temp_directory_path() /
                   fmt::format("prefs-{}-{}-{}", getpid(), info->name(), std::random_device{}());
        std::filesystem::create_directories(m_folder);
    }
    // Takes the whole folder, so files that a store moved aside go too.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    [[nodiscard]] std::filesystem::path StoreFile() const { return m_folder / "preferences.sqlite"; }
    [[nodiscard]] std::unique_ptr<PreferenceStore> OpenStore() const {
        return PreferenceStore::Open(StoreFile());
    }

    std::filesystem::path m_folder;
};

TEST_F(PreferenceStoreTest, EachEntryKeepsItsTypeAcrossReopen) {
    // What each getter sees after one setter, before and after the file is reopened.
    struct Case {
        const char* key;
        PreferenceType stored;
        std::int32_t intRead;
        float floatRead;
        std::string stringRead;
    };
    // The getters are called with -7, -1 and "dflt", so those values mean that the default came
    // back. A read as another type gives the default and converts nothing: the text "42" is not
    // read as a number. The zero and the empty text show that a stored blank value differs from a
    // missing entry.
    const Case cases[] = {
        {"int", PreferenceType::Int, 42, -1.0f, "dflt"},
        {"float", PreferenceType::Float, -7, 2.5f, "dflt"},
        {"text", PreferenceType::String, -7, -1.0f, "42"},
        {"zeroInt", PreferenceType::Int, 0, -1.0f, "dflt"},
        {"emptyText", PreferenceType::String, -7, -1.0f, ""},
    };
    auto setAll = [&](PreferenceStore& store) {
        store.SetInt("int", 42);
        store.SetFloat("float", 2.5f);
        store.SetString("text", "42");
        store.SetInt("zeroInt", 0);
        store.SetString("emptyText", "");
    };
    auto checkAll = [&](const PreferenceStore& store, std::string_view when) {
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{} {}", when, c.key));
            EXPECT_EQ(store.TypeOf(c.key), c.stored);
            const std::int32_t expectedInt = c.stored == PreferenceType::Int ? c.intRead : -7;
            EXPECT_EQ(store.GetInt(c.key, -7), expectedInt);
            EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.floatRead);
            EXPECT_EQ(store.GetString(c.key, "dflt"), c.stringRead);
        }
    };
    {
        // The inner scope closes this store before the file is opened again.
        auto store = OpenStore();
        ASSERT_TRUE(store->IsPersistent());
        setAll(*store);
        checkAll(*store, "before save");
        ASSERT_TRUE(store->Save());
    }
    // The temporary store lives until the call returns, so the reference passed on stays valid.
    checkAll(*OpenStore(), "after reopen");
}

TEST_F(PreferenceStoreTest, SettingWithAnotherTypeReplacesTheEntry) {
    {
        auto store = OpenStore();
        store->SetInt("k", 5);
        ASSERT_TRUE(store->Save());
        // The old type is gone from memory before any save. Saving after each change makes the row
        // in the file change its type as well.
        store->SetString("k", "five");
        EXPECT_EQ(store->GetInt("k", -1), -1);
        ASSERT_TRUE(store->Save());
        store->SetFloat("k", 0.25f);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_EQ(store->TypeOf("k"), PreferenceType::Float);
    EXPECT_EQ(store->GetFloat("k"), 0.25f);
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    // A key has one entry whatever its type, so three types in turn still count as one.
    EXPECT_EQ(store->Count(), 1u);
}

TEST_F(PreferenceStoreTest, KeysAreExactAndNeverReachTheQueryText) {
    // Pairs that differ by one blank or by case must stay apart, and SQL text, wildcards and
    // quotes must come back as plain data. The strings with a zero byte pass their length, 8 and
    // 4, because a plain literal would end at that byte.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"RookieActivityEndTime ", "with blank"},
        {"RookieActivityEndTime", "without blank"},
        {"ALREADY_lOGIN", "lower l"},
        {"ALREADY_LOGIN", "upper L"},
        {"it's", "single 'quote'"},
        {"say \"hi\"", "double \"quote\""},
        {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
        {"100%_like", "%_*?[]"},
        {std::string("nul\0byte", 8), std::string("v\0al", 4)},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x8E\xA8"},
        {"", "empty key"},
    };
    {
        auto store = OpenStore();
        for (const auto& [key, value] : entries) store->SetString(key, value);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    // An equal count shows that no two keys were merged and none was lost, the empty key included.
    EXPECT_EQ(store->Count(), entries.size());
    for (const auto& [key, value] : entries) EXPECT_EQ(store->GetString(key), value) << "key [" << key << "]";
    EXPECT_FALSE(store->HasKey("RookieActivityEndTime  "));
    EXPECT_FALSE(store->HasKey("already_login"));
    // This key would exist if "nul\0byte" had been cut at its zero byte.
    EXPECT_FALSE(store->HasKey("nul"));
}

TEST_F(PreferenceStoreTest, DeletesReachTheFile) {
    {
        auto store = OpenStore();
        for (int i = 0; i < 5; ++i) store->SetInt(fmt::format("k{}", i), i);
        ASSERT_TRUE(store->Save());
        // The key is already in the file here, so the second save has to remove a stored row and
        // not just drop a pending value.
        store->DeleteKey("k1");
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->Count(), 4u);
        EXPECT_FALSE(store->HasKey("k1"));
        // A wipe followed by new values, saved once: only the new values remain.
        store->DeleteAll();
        store->SetInt("after", 1);
        EXPECT_FALSE(store->HasKey("k0"));
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_EQ(store->Count(), 1u);
    EXPECT_EQ(store->GetInt("after"), 1);
}

// The child saves, sets one more value without saving, and is killed at once.
[[noreturn]] void SaveThenDie(const std::filesystem::path& file) {
    auto store = PreferenceStore::Open(file);
    for (int i = 0; i < 100; ++i) store->SetInt(fmt::format("saved{}", i), i);
    store->SetString("tail", "saved");
    // The result is kept until the last changes are made, then reported as exit code 3 if the save
    // failed.
    const bool saved = static_cast<bool>(store->Save());
    store->SetString("unsaved", "maybe lost");
    // Changes a key that was already saved, so the parent can tell the saved text from the later
    // one.
    store->SetString("tail", "unsaved");
    if (!saved) _exit(3);
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write the
    // unsaved values.
    kill(getpid(), SIGKILL);
    _exit(4);
}

TEST_F(PreferenceStoreTest, SavedValuesSurviveAKilledProcess) {
    // From the second round on, the child opens a file that a killed process left behind.
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // The child never returns from this call, so the checks below run in the parent alone.
        if (child == 0) SaveThenDie(StoreFile());
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that ended with code 3 or 4 was not killed by a signal, so it fails here and the
        // code is shown.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);

        // The capture starts before the store opens, so that errors logged while opening are seen.
        ScopedLogCapture capture;
        auto store = OpenStore();
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(capture.ContainsAt(LogLevel::Error, "preferences")) << "round " << round;
        for (int i = 0; i < 100; ++i) ASSERT_EQ(store->GetInt(fmt::format("saved{}", i), -1), i);
        EXPECT_EQ(store->GetString("tail"), "saved");
        EXPECT_FALSE(store->HasKey("unsaved"));
    }
}

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    {
        std::ofstream garbage(StoreFile(), std::ios::binary);
        // The fixed seed gives the same 8192 bytes on every run.
        std::mt19937 bytes(7);
        for (int i = 0; i < 8192; ++i) garbage.put(static_cast<char>(bytes()));
    }
    ScopedLogCapture capture;
    auto store = OpenStore();
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "moved unreadable store"));
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_TRUE(store->IsPersistent());

    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        if (entry.path().filename().string().starts_with("preferences.sqlite.corrupt-")) ++movedAside;
    }
    EXPECT_EQ(movedAside, 1);

    // The fresh store is a working one.
    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Save());
    // Closes the store, so the value below is read by a new one from the file.
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("fresh"), 1);
}

// Points the index entry of one key at another key's row and the other key's entry at no row: every
// page stays well-formed, so the open check passes, but writing that key meets the damage.
void MisdirectIndexEntries(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // An index record: header size 3, a two-byte text, a one-byte integer; then "k1", rowid.
    for (const auto& [record, rowid] : {std::pair{std::string("\x03\x11\x01k1\x02", 6), '\x03'},
                                        std::pair{std::string("\x03\x11\x01k2\x03", 6), '\x32'}}) {
        const std::size_t at = bytes.find(record);
        ASSERT_NE(at, std::string::npos);
        // The row id is the record's last byte. Replacing one byte by one keeps all offsets in the
        // page as they were.
        bytes[at + record.size() - 1] = rowid;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(PreferenceStoreTest, DamageFoundBySaveSetsTheFileAsideOnceAndKeepsTheValuesInMemory) {
    {
        auto store = OpenStore();
        for (int i = 0; i < 3; ++i) store->SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(store->Save());
    }
    MisdirectIndexEntries(StoreFile());

    ScopedLogCapture capture;
    auto store = OpenStore();
    ASSERT_EQ(store->Count(), 3u);
    ASSERT_FALSE(capture.Contains("moved unreadable store"));  // the open check saw nothing
    // Deleting k2 makes the save go through the index entry that now leads to no row.
    store->DeleteKey("k2");
    store->SetString("progress", "after the damage");
    // The save still succeeds: the damaged file is moved aside and the values in memory go to a
    // new one. That has to include k1, which has not changed since loading.
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(store->DamageRecoveries(), 1);
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "moved unreadable store"));

    // Later saves work, and a restart finds everything the game held.
    store->SetInt("k0", 10);
    ASSERT_TRUE(store->Save());
    // Still one, because the second save meets the new file and needs no recovery.
    EXPECT_EQ(store->DamageRecoveries(), 1);
    store.reset();
    auto reopened = OpenStore();
    // The three are k0, k1 and progress; the deleted k2 must not come back from the old file.
    EXPECT_EQ(reopened->Count(), 3u);
    EXPECT_EQ(reopened->GetInt("k0"), 10);
    EXPECT_EQ(reopened->GetInt("k1"), 1);
    EXPECT_FALSE(reopened->HasKey("k2"));
    EXPECT_EQ(reopened->GetString("progress"), "after the damage");
}

TEST_F(PreferenceStoreTest, SaveWritesOnlyTheKeysThatChanged) {
    auto first = OpenStore();
    first->SetInt("shared", 1);
    first->SetInt("mine", 1);
    ASSERT_TRUE(first->Save());
    // Another writer changes a key this store also holds; our next save must not undo it.
    auto second = OpenStore();
    second->SetInt("shared", 2);
    ASSERT_TRUE(second->Save());
    // The first store still holds shared = 1 in memory. If its save wrote all its values, it would
    // put the 2 back to 1.
    first->SetInt("mine", 5);
    ASSERT_TRUE(first->Save());
    first.reset();
    second.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("shared"), 2);
    EXPECT_EQ(reopened->GetInt("mine"), 5);
}

TEST_F(PreferenceStoreTest, LockedFileIsLeftAloneAndTheRunKeepsToMemory) {
    {
        auto store = OpenStore();
        store->SetString("progress", "precious");
        ASSERT_TRUE(store->Save());
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &holder), SQLITE_OK);
    // A second connection takes the exclusive lock and keeps it, so the store cannot use the file
    // while it opens.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        ScopedLogCapture capture;
        auto store = OpenStore();
        // A locked file is not a damaged one: the store gives up on saving for this run but must
        // not move the file.
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "left as it is"));
        EXPECT_FALSE(capture.Contains("moved unreadable store"));
    }
    // Ends the lock, so the last open can show that the old value is still there.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(OpenStore()->GetString("progress"), "precious");
}

TEST_F(PreferenceStoreTest, UnwritableFolderKeepsValuesInMemory) {
    // A regular file stands where the path needs a folder, so the folder cannot be made whatever
    // rights the user has.
    std::ofstream(m_folder / "blocker") << "a file where the folder should be";
    ScopedLogCapture capture;
    auto store = PreferenceStore::Open(m_folder / "blocker" / "preferences.sqlite");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "in memory only"));
    store->SetInt("k", 3);
    EXPECT_EQ(store->GetInt("k"), 3);
    // A failed save reports false and leaves the changes marked as unsaved.
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->HasUnsavedChanges());
}

}  // namespace
}  // namespace engine
