/*
 * Puts values into one process-wide settings store by JSON file, by key=value override and by
 * direct Set, then reads them back through typed declarations that supply the default when nothing
 * usable is stored. The declarations stand at namespace scope, so they are registered before a
 * test body runs, and they decide which keys are known and which values are accepted. As the store
 * outlives each test, the fixture clears its keys and its file afterwards. The last test drives a
 * wall clock whose fixed time and zone are global too, so it puts them back itself.
 */
#include "engine/core/Setting.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

enum class Mode { Slow, Fast };

// Declared the way owners declare theirs; the keys are this test's own.
const Setting<int> kCount{"test.count", 3, "a count"};
const Setting<double> kRatio{"test.ratio", 0.5, "a ratio"};
const Setting<std::string> kName{"test.name", "none", "a name"};
const Setting<bool> kFlag{"test.flag", false, "a flag"};
const Setting<std::vector<std::string>> kList{"test.list", {}, "a list"};
// The first text of each row is the name that gets stored and listed; later ones are only accepted
// on input. "quick" reads as Fast, yet Set(Mode::Fast) stores "Fast".
const SettingEnum<Mode> kMode{
    "test.mode", Mode::Slow, {{Mode::Slow, {"Slow"}}, {Mode::Fast, {"Fast", "quick"}}}, "a mode"};

class SettingsTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too. Without it a stored test.count of 7 would break the next
    // test, which expects the default 3. Keys a test never set are removed as well, and removing a
    // missing file is not an error.
    void TearDown() override {
        for (const char* key :
             {"test.count", "test.ratio", "test.name", "test.flag", "test.list", "test.mode"})
            Settings::Instance().Remove(key);
        std::filesystem::remove(m_path);
    }
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path is handed to LoadFile. Each call overwrites the same file.
    std::filesystem::path File(const std::string& text) {
        std::ofstream(m_path) << text;
        return m_path;
    }
    // The process id keeps test programs running side by side from overwriting each other's file.
    std::filesystem::path m_path =
        std::filesystem::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + ".json");
};

TEST_F(SettingsTest, FileThenOverridesReadThroughTheDeclarations) {
    Settings& settings = Settings::Instance();
    EXPECT_EQ(kCount.Get(), 3);
    EXPECT_FALSE(kCount.IsSet());
    // Nested objects become dotted keys, so "count" inside "test" is test.count. Values are
    // converted to the declared type: 2 reads as 2.0, "yes" as true, and "FAST" matches whatever
    // its case.
    ASSERT_TRUE(settings.LoadFile(File(
        R"({"test": {"count": 7, "ratio": 2, "name": "Pixel", "flag": "yes", "list": ["a"], "mode": "FAST"}})")));
    EXPECT_EQ(kCount.Get(), 7);
    EXPECT_DOUBLE_EQ(kRatio.Get(), 2.0);
    EXPECT_EQ(kName.Get(), "Pixel");
    EXPECT_TRUE(kFlag.Get());
    EXPECT_EQ(kList.Get(), std::vector<std::string>{"a"});
    EXPECT_EQ(kMode.Get(), Mode::Fast);

    ASSERT_TRUE(settings.ApplyOverride("test.name=123"));  // a text setting keeps the text
    EXPECT_EQ(kName.Get(), "123");
    // Only the first '=' separates key from value; the second stays in the text.
    ASSERT_TRUE(settings.ApplyOverride("test.name=Galaxy S10=x"));
    EXPECT_EQ(kName.Get(), "Galaxy S10=x");
    ASSERT_TRUE(settings.ApplyOverride("test.mode=Quick"));  // aliases, any case
    EXPECT_EQ(kMode.Get(), Mode::Fast);
    ASSERT_TRUE(settings.ApplyOverride("test.mode=slow"));
    EXPECT_EQ(kMode.Get(), Mode::Slow);
    kMode.Set(Mode::Fast);
    EXPECT_EQ(settings.GetJson("test.mode"), "Fast");

    // KeepExisting puts shipped defaults under what is already set.
    ASSERT_TRUE(
        settings.LoadFile(File(R"({"test": {"count": 9, "flag": false}})"), Settings::Merge::KeepExisting));
    // The file's 9 loses to the 7 loaded earlier, and its false to the earlier "yes".
    EXPECT_EQ(kCount.Get(), 7);
    EXPECT_TRUE(kFlag.Get());

    // A value set by code that the declaration refuses reads as the default.
    settings.Set("test.count", "many");
    // The refusal happens on reading, and the earlier 7 is gone: the result is the default, not
    // the last good value.
    EXPECT_EQ(kCount.Get(), 3);
}

TEST_F(SettingsTest, BadInputIsRefusedNamingTheKeyAndTheChoices) {
    Settings& settings = Settings::Instance();
    struct Case {
        const char* assignment;
        const char* message;
    };
    // 4294967296 is 2^32, which cut down to 32 bits would quietly become 0, so the range has to be
    // checked before narrowing.
    for (const Case& bad : std::initializer_list<Case>{
             {"=5", "expected key=value"},
             {"test.count", "expected key=value"},
             {"test.unknown=1", "unknown setting \"test.unknown\""},
             {"test.count=abc", "setting \"test.count\": \"abc\" is not a whole number"},
             {"test.count=1.5", "is not a whole number"},
             {"test.count=4294967296", "is out of range"},
             {"test.ratio=fast", "setting \"test.ratio\": \"fast\" is not a number"},
             {"test.flag=maybe", "is not true or false"},
             {"test.list=a", "is not a list of texts"},
             {"test.mode=nope", "setting \"test.mode\": \"nope\" is not one of Slow, Fast"},
         }) {
        const Status applied = settings.ApplyOverride(bad.assignment);
        ASSERT_FALSE(applied) << bad.assignment;
        EXPECT_THAT(applied.GetError().Message(), ::testing::HasSubstr(bad.message)) << bad.assignment;
    }
    EXPECT_FALSE(settings.Has("test.count"));

    // One bad entry keeps the whole file out, and the message names the file and the key.
    const Status loaded = settings.LoadFile(File(R"({"test": {"count": 4, "colour": "red"}})"));
    ASSERT_FALSE(loaded);
    EXPECT_THAT(loaded.GetError().Message(), ::testing::HasSubstr("unknown setting \"test.colour\""));
    EXPECT_THAT(loaded.GetError().Message(), ::testing::HasSubstr(m_path.string()));
    // The valid count of 4 comes before the bad key in the text and still must not be stored.
    EXPECT_FALSE(kCount.IsSet());
    // An enum is given by name only; 1 is refused although it is the underlying value of
    // Mode::Fast.
    ASSERT_FALSE(settings.LoadFile(File(R"({"test": {"mode": 1}})")));
    EXPECT_FALSE(settings.LoadFile("/nonexistent/settings.json"));
    // A tool that knows only part of the table skips the rest, but still checks what it knows.
    ASSERT_TRUE(settings.LoadFile(File(R"({"test": {"count": 4, "colour": "red"}})"),
                                  Settings::Merge::Replace, Settings::UnknownKeys::Ignore));
    EXPECT_EQ(kCount.Get(), 4);
    EXPECT_FALSE(settings.Has("test.colour"));
    EXPECT_FALSE(settings.LoadFile(File(R"({"test": {"count": "four"}})"), Settings::Merge::Replace,
                                   Settings::UnknownKeys::Ignore));
}

TEST_F(SettingsTest, TheRegistryCatchesTwiceDeclaredKeysAndPrintsTheTable) {
    // Has to pass first, or the failure provoked below could come from some other declaration.
    ASSERT_TRUE(SettingRegistry::Instance().CheckDeclarations());
    const std::string table = SettingRegistry::Instance().MarkdownTable();
    EXPECT_THAT(table, ::testing::HasSubstr(
                           "| `test.mode` | one of `Slow`, `Fast` (or `quick`) | `Slow` | a mode |"));
    EXPECT_THAT(table, ::testing::HasSubstr("| `test.name` | text | `none` | a name |"));
    {
        // Registers the same key as kCount for the length of this block. The check after the block
        // passes again, so a declaration leaves the registry when it is destroyed.
        const Setting<int> again{"test.count", 1, "declared twice"};
        const Status checked = SettingRegistry::Instance().CheckDeclarations();
        ASSERT_FALSE(checked);
        EXPECT_THAT(checked.GetError().Message(), ::testing::HasSubstr("\"test.count\" is declared twice"));
    }
    EXPECT_TRUE(SettingRegistry::Instance().CheckDeclarations());
}

TEST(WallClockTest, FixedClockAndZones) {
    WallClock::SetFixedUtcMilliseconds(1700000000000);  // 2023-11-14 22:13:20 UTC
    // Shanghai is UTC+8, so 22:13 on the 14th becomes 06:13 on the 15th. New York is at UTC-5 in
    // November, which gives 17:13 on the 14th.
    ASSERT_TRUE(WallClock::SetTimeZone("Asia/Shanghai"));
    LocalDateTime local = WallClock::ToLocal(WallClock::UtcNowMilliseconds());
    EXPECT_EQ(local.day, 15);
    EXPECT_EQ(local.hour, 6);
    EXPECT_EQ(local.utcOffsetSeconds, 8 * 3600);
    EXPECT_EQ(WallClock::FromLocal(local), 1700000000000);
    ASSERT_TRUE(WallClock::SetTimeZone("America/New_York"));
    local = WallClock::ToLocal(WallClock::UtcNowMilliseconds());
    EXPECT_EQ(local.day, 14);
    EXPECT_EQ(local.hour, 17);
    EXPECT_FALSE(WallClock::SetTimeZone("../../etc/passwd"));
    WallClock::Advance(3600 * 1000);
    // A fixed clock moves only by Advance: 1700000000 s plus 3600 s.
    EXPECT_EQ(WallClock::UtcNowSeconds(), 1700003600);
    WallClock::SetFixedUtcMilliseconds(std::nullopt);
    ASSERT_TRUE(WallClock::SetTimeZone(""));
}

}  // namespace
}  // namespace engine
