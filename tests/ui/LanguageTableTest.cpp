// The language table: the bounds-checked reader on generated tables (empty, duplicate ids, short
// and hostile counts, truncation), the CSV source, the column a device language reads, and the
// fall-back from a damaged cached download to the built-in table.

#include "ui/LanguageTable.h"
#include "ui/LocalLanguageManager.h"
#include "ui/ObjectAssetDataManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>

namespace {

using LocalModels::LanguageColumn;
using Record = LocalModels::Bean::Language_languagetable;
using Bytes = std::vector<std::uint8_t>;

// Checks the language table from raw bytes up to the text a caller gets. Make and Encode build
// small tables in memory, which the reader tests damage at computed offsets before passing them to
// ReadLanguageTable; the CSV test goes from text to records to bytes and back. The fixture then
// runs LocalLanguageManager on a temporary folder, where Cache registers the language asset and
// writes its file. The manager loads its table on the first real lookup and keeps it until
// ResetModel, so a cached file must be in place before that lookup to have an effect.
Record Make(int id, std::string english, std::string french = {}) {
    Record record;
    record.id = id;
    record.SetText(LanguageColumn::english, std::move(english));
    record.SetText(LanguageColumn::french, std::move(french));
    return record;
}

// A function that returns a value cannot use ASSERT, so a failed encoding is reported by
// EXPECT_TRUE and does not stop the test by itself.
Bytes Encode(const std::vector<Record>& records) {
    auto bytes = LocalModels::EncodeLanguageTable(records);
    EXPECT_TRUE(bytes);
    return bytes.Value();
}

// Writes the highest byte first: value 1 with size 2 shifts by 8 and then by 0, giving 00 01.
// There is no bounds check, so at + size must lie within the buffer.
void PutBigEndian(Bytes& bytes, std::size_t at, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
}

// Keeps the order of the table and its duplicates, so a comparison also shows which records were
// read before an error.
std::vector<int> Ids(const std::vector<Record>& records) {
    std::vector<int> ids;
    for (const Record& record : records) ids.push_back(record.id);
    return ids;
}

TEST(LanguageTableReader, GeneratedTables) {
    const Bytes two = Encode({Make(1, "one"), Make(2, "two")});
    // The first string of record 2 starts after: count 4, record 1 (2 + 4 + 14 strings), length 2, id 4.
    const std::size_t record2 = 4 + 2 + 4 + 13 * 2 + (2 + 3);
    const std::size_t firstString2 = record2 + 6;
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<int> ids;  // records read
        // Whether the read reports success. It is separate from ids because a failed read still
        // hands back the records before the damage.
        bool clean;
    };
    Bytes zeroCount(4, 0);
    Bytes negativeCount = {0xff, 0xff, 0xff, 0xff};
    Bytes hugeCount = two;
    // Claims 2147483647 records where the bytes hold two. Both are returned, but the status must
    // be an error.
    PutBigEndian(hugeCount, 0, 0x7fffffff, 4);
    Bytes countBelowTwo = two;
    // An empty string already takes two bytes, so a count of 1 is impossible. Record 1 lies before
    // the patched bytes and is still read.
    PutBigEndian(countBelowTwo, firstString2, 1, 2);
    Bytes countPastEnd = two;
    PutBigEndian(countPastEnd, firstString2, 0xffff, 2);
    // The whole table is 4 + 37 + 37 = 78 bytes; with 76 left, record 2 is cut and only record 1
    // comes back.
    Bytes truncated(two.begin(), two.end() - 2);
    Bytes trailing = two;
    trailing.insert(trailing.end(), {1, 2, 3});
    const std::vector<Case> cases = {
        // A table of no records would blank every text once cached.
        {"zero count", zeroCount, {}, false},
        {"negative count", negativeCount, {}, false},
        {"no count at all", Bytes{0, 0}, {}, false},
        {"count larger than the records", hugeCount, {1, 2}, false},
        {"a string count below 2", countBelowTwo, {1}, false},
        {"a string count past the end", countPastEnd, {1}, false},
        {"truncated inside the last record", truncated, {1}, false},
        {"bytes after the records are ignored", trailing, {1, 2}, true},
        {"duplicate ids are all kept", Encode({Make(7, "old"), Make(7, "new")}), {7, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LocalModels::LanguageTableRead read = LocalModels::ReadLanguageTable(c.bytes);
        EXPECT_EQ(Ids(read.beans), c.ids);
        EXPECT_EQ(static_cast<bool>(read.status), c.clean)
            << (read.status ? "" : read.status.GetError().Message());
    }
}

TEST(LanguageTableReader, AnEmptyStringIsTwoBytesAndTheRecordLengthIsKept) {
    const Bytes bytes = Encode({Make(5, "", "")});
    // 38 bytes in all: 4 for the record count, 2 for the record length, 4 for the id and 14 empty
    // strings of 2 bytes.
    ASSERT_EQ(bytes.size(), 4u + 2 + 4 + 14 * 2);
    const auto read = LocalModels::ReadLanguageTable(bytes);
    ASSERT_EQ(read.beans.size(), 1u);
    // The stored length is 32, the id plus the strings; it leaves out its own two bytes.
    EXPECT_EQ(read.beans[0].messageLength, 4 + 14 * 2);
    EXPECT_EQ(read.beans[0].Text(LanguageColumn::english), "");
}

TEST(LanguageTableCsv, QuotedFieldsMissingColumnsAndErrors) {
    // One input covers several rules: a byte order mark before the header, which must not become
    // part of the name "id", both line endings, doubled quotes inside a quoted field, and a line
    // break inside quotes that does not end the record. The last row ends in a comma, so its
    // arabic field is present but empty.
    const auto records = LocalModels::ParseLanguageCsv(
        "\xEF\xBB\xBFid,english,arabic\r\n1,\"Hello, \"\"friend\"\"\",مرحبا\n2,\"two\nlines\",\n");
    ASSERT_TRUE(records) << records.GetError().Message();
    ASSERT_EQ(records.Value().size(), 2u);
    EXPECT_EQ(records.Value()[0].Text(LanguageColumn::english), "Hello, \"friend\"");
    EXPECT_EQ(records.Value()[0].Text(LanguageColumn::arabic), "مرحبا");
    // The header has no french column, which reads as an empty text and not as an error.
    EXPECT_EQ(records.Value()[0].Text(LanguageColumn::french), "");
    EXPECT_EQ(records.Value()[1].Text(LanguageColumn::english), "two\nlines");
    // The bytes read back to the same records.
    const auto read = LocalModels::ReadLanguageTable(Encode(records.Value()));
    ASSERT_TRUE(read.status);
    EXPECT_EQ(read.beans[1].Text(LanguageColumn::english), "two\nlines");

    // In order: no id column, an unknown column name, an id that is not a number, a row with fewer
    // fields than the header, and a quote that is never closed.
    for (const char* bad : {"english\nx\n", "id,klingon\n1,x\n", "id,english\nx1,a\n", "id,english\n1\n",
                            "id,english\n1,\"open\n"})
        EXPECT_FALSE(LocalModels::ParseLanguageCsv(bad)) << bad;
}

class LanguageManagerTest : public ::testing::Test {
protected:
    // The persistent folder is set to this test's own temporary folder before the manager looks
    // anything up, so each test starts without a cached table.
    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", folder.Path().string());
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        engine::Object& object = world->CreateObject("ObjectAssetDataManager");
        registry = &object.AddComponent<ObjectAssetDataManager>();
        services.Provide<ObjectAssetDataManager>(*registry);
        services.Provide<TextTable>(language);
    }
    // The services refer to the registry, a component inside the world, so they are cleared before
    // the world is destroyed.
    void TearDown() override {
        services.Clear();
        world.reset();
        engine::ResetProcessState();
    }
    void SetLanguage(std::string_view name) {
        engine::Settings::Instance().Set("device.language", std::string(name));
    }
    // Registers the language asset and writes its cached file.
    void Cache(const Bytes& bytes) {
        // The asset must be registered first, because GetObjectAssetPath looks it up by its id.
        registry->AddToCacheDict({std::string(ObjectAssetDataManager::kLanguageId), "bytes", "", "1", ""});
        const auto path = registry->GetObjectAssetPath(ObjectAssetDataManager::kLanguageId);
        ASSERT_TRUE(path);
        ASSERT_TRUE(engine::io::WriteBytes(*path, bytes));
    }

    test_support::TempFolder folder;
    std::unique_ptr<engine::World> world;
    engine::EngineServices services;
    // Not owned: the component belongs to an object of the world and is gone once the world is
    // reset.
    ObjectAssetDataManager* registry = nullptr;
    LocalLanguageManager language;
};

TEST_F(LanguageManagerTest, TheBuiltInTableAnswersInEveryLanguageItsColumnsName) {
    struct Case {
        const char* device;
        std::string text;  // of id 6
        std::string current;
        std::string abbreviation;
    };
    // The language name and the abbreviation are checked apart because they do not always agree:
    // ChineseTraditional reports chinesesimplified but abbreviates to zh_tw. A locale name such as
    // ja_JP is accepted as well.
    const std::vector<Case> cases = {
        {"English", "Cancel", "english", "en"},
        {"French", "Annuler", "french", "fr"},
        {"Arabic", "إلغاء", "arabic", "ar"},
        {"ChineseTraditional", "取消", "chinesesimplified", "zh_tw"},
        {"ja_JP", "キャンセル", "japanese", "ja"},
        // Italian and Dutch columns are kept but English is shown.
        {"Italian", "Cancel", "italian", "it"},
        {"Dutch", "Cancel", "dutch", "nl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // The same manager serves each row without ResetModel, so a change of device language must
        // take effect on the next lookup.
        SetLanguage(c.device);
        EXPECT_EQ(language.GetStringById(6), c.text);
        EXPECT_EQ(language.GetCurrentLanguage(), c.current);
        EXPECT_EQ(LocalLanguageManager::GetCurrentLanguageAbbreviation(), c.abbreviation);
    }
    // Capturing starts only now, so the log holds nothing from the lookups above. An unknown id
    // gives an empty text and an error naming the id.
    engine::ScopedLogCapture log;
    EXPECT_EQ(language.GetStringById(999999), "");
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "GetElementById null:999999"));
}

// Every text id that a shipped template puts on a text reads in every language the game shows.
TEST_F(LanguageManagerTest, EveryTextIdOfTheTemplatesIsInTheTableInEveryShippedLanguage) {
    std::map<int, std::string> used;  // id -> a template that names it
    // A std::function, because the lambda calls itself through the captured name.
    const std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& node, const std::string& file) {
            if (node.is_object()) {
                const auto type = node.find("type");
                const auto id = node.find("id");
                if (type != node.end() && id != node.end() && id->is_number_integer() &&
                    (*type == "LocaliztionText" || *type == "LocaliztionRichText"))
                    used.emplace(id->get<int>(), file);
            }
            // Visits the values of objects as well as the elements of arrays, so a text component
            // is found at any depth.
            if (node.is_structured())
                for (const nlohmann::json& child : node) walk(child, file);
        };
    const std::filesystem::path assets = engine::Folders::Assets();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") continue;
        const auto text = engine::io::ReadText(entry.path());
        ASSERT_TRUE(text) << entry.path();
        // Exceptions are turned off: a file that does not parse comes back as discarded and is
        // skipped.
        const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
        if (!parsed.is_discarded()) walk(parsed, std::filesystem::relative(entry.path(), assets).string());
    }
    // Without this check, a wrong assets folder or a renamed component type would leave nothing to
    // compare and the test would pass.
    ASSERT_FALSE(used.empty());
    const LocalModels::Model::Language_languagetableModel& table =
        language.GetLanguage_languagetableModelInstance();
    using LocalModels::LanguageColumn;
    for (const auto& [id, file] : used) {
        const auto* record = table.GetElementById(id);
        ASSERT_NE(record, nullptr) << "text " << id << " of " << file << " is not in the table";
        // Reads the record's columns directly. GetStringById would fall back to English and hide a
        // missing translation. Italian and Dutch are left out because English is shown for them.
        for (const LanguageColumn column :
             {LanguageColumn::english, LanguageColumn::chinesesimplified, LanguageColumn::chinesetraditional,
              LanguageColumn::spanish, LanguageColumn::japanese, LanguageColumn::french,
              LanguageColumn::german, LanguageColumn::russian, LanguageColumn::arabic, LanguageColumn::korean,
              LanguageColumn::portuguese})
            EXPECT_FALSE(record->Text(column).empty())
                << "text " << id << " of " << file << " has no " << LocalModels::LanguageColumnName(column);
    }
}

TEST_F(LanguageManagerTest, IdMinusOneNeverLoadsAndALaterDuplicateWins) {
    EXPECT_EQ(language.GetStringById(-1), "");
    // The lookup of -1 returned without loading the table, so the file cached next is still picked
    // up by the first real lookup.
    EXPECT_FALSE(language.IsLoaded());
    Cache(Encode({Make(7, "old"), Make(7, "new"), Make(8, "only English", "")}));
    SetLanguage("French");
    EXPECT_EQ(language.GetStringById(7), "new");
    // Both records with id 7 stay in the list, giving 3 elements; only the lookup by id prefers
    // the later one.
    EXPECT_EQ(language.GetLanguage_languagetableModelInstance().GetAllElements().size(), 3u);
    EXPECT_TRUE(language.GetLanguage_languagetableModelInstance().FromCache());
    // A language without its text reads English.
    EXPECT_EQ(language.GetStringById(8), "only English");
}

TEST_F(LanguageManagerTest, ADamagedCachedTableFallsBackToTheBuiltInOne) {
    Bytes damaged = Encode({Make(6, "cached cancel"), Make(183, "cached")});
    // Cuts into the second record only. Record 6 could still be read, yet the lookup must give
    // "Cancel" and not "cached cancel": a damaged file is rejected as a whole.
    damaged.resize(damaged.size() - 3);
    Cache(damaged);
    // Must exist before the first lookup, since that is when the file is read and the error
    // logged.
    engine::ScopedLogCapture log;
    EXPECT_EQ(language.GetStringById(6), "Cancel");
    EXPECT_FALSE(language.GetLanguage_languagetableModelInstance().FromCache());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "the built-in table is used"));

    Cache(Encode({Make(6, "cached cancel")}));
    EXPECT_EQ(language.GetStringById(6), "Cancel");  // still the loaded one
    language.ResetModel();
    EXPECT_EQ(language.GetStringById(6), "cached cancel");
}

TEST_F(LanguageManagerTest, CacheNamesNeverLeaveTheCacheFolder) {
    // The file name is built from the id and the type, so both can carry a separator or a parent
    // step. Each such pair must yield no path at all.
    for (const auto& [id, type] : std::vector<std::pair<std::string, std::string>>{
             {"../evil", "bytes"}, {"a", "x/../../b"}, {"", "bytes"}, {"a/b", "bytes"}, {"..", ""}}) {
        const ObjectAssetV0 asset{id, type, "", "1", ""};
        EXPECT_FALSE(asset.LocalCachePath()) << id << "." << type;
    }
    const ObjectAssetV0 plain{"languageBytes133", "bytes", "", "1", ""};
    EXPECT_EQ(plain.LocalCachePath(), folder.Path() / "Cache" / "languageBytes133.bytes");
}

}  // namespace
