/*
 * Checks the device figures, language choice, data folders and outgoing requests that the engine
 * reports to a game. Values come from the Settings singleton first, then from environment
 * variables or a built-in fallback, so the tests set up one source at a time and read the result
 * through Device or Folders. Requests such as opening a link are kept in a static record that the
 * tests read back. Settings and that record outlive a single test, which is why the fixture clears
 * them.
 */
#include "engine/device/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <random>

namespace engine {
namespace {

// Gives each test empty settings, an empty request record and its own folder path under the system
// temp directory.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::Instance().Clear();
        Device::ClearRecordedRequests();
        // Process id plus a random number keeps parallel runs apart. The folder is not created
        // here, so a test can prove that the code under test creates it.
        m_folder = std::filesystem::temp_directory_path() /
                   fmt::format("device-{}-{}", getpid(), std::random_device{}());
    }
    void TearDown() override {
        Settings::Instance().Clear();
        // remove_all accepts a path that does not exist, so tests that create nothing need no
        // special case.
        std::filesystem::remove_all(m_folder);
        // The clock's zone is separate from Settings, so clearing the settings does not undo what
        // ApplyTimeZone did. The result is discarded on purpose.
        static_cast<void>(WallClock::SetTimeZone(""));
    }
    std::filesystem::path m_folder;
};

TEST_F(DeviceTest, SettingsFixEveryDeviceFigure) {
    Settings& settings = Settings::Instance();
    // Overrides arrive as "key=value" text, and the typed getters below turn them into numbers,
    // enums and flags. ASSERT stops the test at a rejected override, as the later checks would
    // then measure something else.
    ASSERT_TRUE(settings.ApplyOverride("device.screenWidth=1080"));
    ASSERT_TRUE(settings.ApplyOverride("device.screenHeight=2340"));
    ASSERT_TRUE(settings.ApplyOverride("device.dpi=440.5"));
    ASSERT_TRUE(settings.ApplyOverride("device.language=ChineseTraditional"));
    ASSERT_TRUE(settings.ApplyOverride("device.model=iPhone12,1"));
    ASSERT_TRUE(settings.ApplyOverride("app.version=2.3.1"));
    ASSERT_TRUE(settings.ApplyOverride("device.timeZone=Asia/Shanghai"));
    ASSERT_TRUE(settings.ApplyOverride("device.randomSeed=12345"));
    ASSERT_TRUE(settings.ApplyOverride("device.safeArea.top=88"));
    ASSERT_TRUE(settings.ApplyOverride("device.safeArea.bottom=34"));
    ASSERT_TRUE(settings.ApplyOverride("device.playServices=false"));

    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(Device::ScreenHeight(), 2340);
    EXPECT_FLOAT_EQ(Device::Dpi(), 440.5f);
    EXPECT_EQ(Device::Language(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Device::LanguageAbbreviation(Device::Language()), "zh_tw");
    EXPECT_EQ(Device::Model(), "iPhone12,1");
    EXPECT_EQ(Device::AppVersion(), "2.3.1");
    EXPECT_EQ(Device::RandomSeed(), 12345u);
    const SafeAreaInsets insets = Device::SafeArea();
    EXPECT_EQ(insets.top, 88);
    EXPECT_EQ(insets.bottom, 34);
    // No override was given for the left inset, so it reads as 0 while top and bottom keep theirs.
    EXPECT_EQ(insets.left, 0);
    EXPECT_FALSE(Device::IsPlayServicesAvailable());
    // The query just above counts as a request even though a setting answered it. The count of 1
    // relies on the record being cleared in SetUp and on a single query in this test.
    EXPECT_EQ(Device::RecordedRequests().playServicesChecks, 1);

    // Applying the zone returns its name and also changes what WallClock::ToLocal gives. The
    // timestamp below is in milliseconds; eight hours on from 20:00 is 04:00 the next day, so a
    // clock still on UTC would report 6.
    auto zone = Device::ApplyTimeZone();
    ASSERT_TRUE(zone);
    EXPECT_EQ(*zone, "Asia/Shanghai");
    // 2024-03-06 20:00 UTC is already the 7th in Shanghai.
    EXPECT_EQ(WallClock::ToLocal(1709755200000).day, 7);
}

TEST_F(DeviceTest, UnsetFiguresFallBackToTheSystemOrUnknown) {
    // The width depends on the machine running the test, so just its sign is checked. An unset dpi
    // reads as exactly 0.
    EXPECT_GE(Device::ScreenWidth(), 0);
    EXPECT_EQ(Device::Dpi(), 0.0f);
    EXPECT_FALSE(Device::Model().empty());
    EXPECT_FALSE(Device::AppVersion().empty());
    EXPECT_TRUE(Device::IsPlayServicesAvailable());
    const SafeAreaInsets insets = Device::SafeArea();
    EXPECT_EQ(insets.top + insets.bottom + insets.left + insets.right, 0);

    // The override is accepted as plain text; the zone name is judged when it is applied, and an
    // unknown one comes back as a failed result.
    ASSERT_TRUE(Settings::Instance().ApplyOverride("device.timeZone=Not/AZone"));
    EXPECT_FALSE(Device::ApplyTimeZone());
}

TEST_F(DeviceTest, LanguageFromLocaleTellsTheChineseScriptsApart) {
    // For Chinese, the region or script picks the variant: TW, HK and Hant give Traditional, while
    // CN, SG and a bare "zh" give Simplified. Encoding and "@" suffixes do not matter, "-" works
    // like "_", and a plain language name is accepted too. A locale with no matching language,
    // such as tr_TR, gives Unknown, whose abbreviation is still "en".
    const struct {
        const char* locale;
        SystemLanguage language;
        const char* abbreviation;
    } cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "zh_cn"},
        {"zh_SG", SystemLanguage::ChineseSimplified, "zh_cn"},
        {"zh", SystemLanguage::ChineseSimplified, "zh_cn"},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional, "zh_tw"},
        {"zh_HK", SystemLanguage::ChineseTraditional, "zh_tw"},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional, "zh_tw"},
        {"en_US.UTF-8", SystemLanguage::English, "en"},
        {"pt_BR", SystemLanguage::Portuguese, "pt"},
        {"nl_NL.UTF-8@euro", SystemLanguage::Dutch, "nl"},
        {"ar_EG", SystemLanguage::Arabic, "ar"},
        {"ko_KR", SystemLanguage::Korean, "ko"},
        {"ja_JP.eucJP", SystemLanguage::Japanese, "ja"},
        {"Russian", SystemLanguage::Russian, "ru"},
        {"C.UTF-8", SystemLanguage::Unknown, "en"},
        {"POSIX", SystemLanguage::Unknown, "en"},
        {"tr_TR", SystemLanguage::Unknown, "en"},
        {"", SystemLanguage::Unknown, "en"},
    };
    for (const auto& c : cases) {
        const SystemLanguage language = Device::LanguageFromLocale(c.locale);
        // The streamed locale names the failing row, since all rows share this line.
        EXPECT_EQ(language, c.language) << c.locale;
        EXPECT_EQ(Device::LanguageAbbreviation(language), c.abbreviation) << c.locale;
    }
}

TEST_F(DeviceTest, LanguageFollowsTheLocaleVariablesInOrder) {
    setenv("LANG", "fr_FR.UTF-8", 1);
    // The machine may define these two, and either would hide LANG. The test then adds sources
    // from weakest to strongest, LANG, LC_MESSAGES, LC_ALL and the setting, leaving the weaker
    // ones in place so that each step proves precedence.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(Device::Language(), SystemLanguage::French);
    setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
    EXPECT_EQ(Device::Language(), SystemLanguage::German);
    setenv("LC_ALL", "it_IT.UTF-8", 1);
    EXPECT_EQ(Device::Language(), SystemLanguage::Italian);
    ASSERT_TRUE(Settings::Instance().ApplyOverride("device.language=es_ES"));
    EXPECT_EQ(Device::Language(), SystemLanguage::Spanish);
}

TEST_F(DeviceTest, FoldersComeFromSettingsThenEnvironmentThenXdg) {
    setenv("XDG_DATA_HOME", (m_folder / "xdg").c_str(), 1);
    // Clears the stronger sources first so the XDG fallback is reached.
    unsetenv("GAME_DATA_DIR");
    unsetenv("GAME_APP_DATA_DIR");
    EXPECT_EQ(Folders::Persistent(), m_folder / "xdg" / "colorbynumber");
    // Depends on the Persistent() call above, which creates the folder, parents included, as it
    // resolves the path.
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "xdg" / "colorbynumber"));
    EXPECT_TRUE(std::filesystem::is_directory(Folders::AppData()));

    setenv("GAME_DATA_DIR", (m_folder / "env").c_str(), 1);
    // The game's own variable is used as given, whereas the XDG path gets a "colorbynumber"
    // subfolder.
    EXPECT_EQ(Folders::Persistent(), m_folder / "env");

    // A setting wins although GAME_DATA_DIR is still set.
    Settings::Instance().Set("folders.persistent", (m_folder / "set").string());
    Settings::Instance().Set("folders.appData", (m_folder / "app").string());
    Settings::Instance().Set("folders.assets", (m_folder / "assets").string());
    EXPECT_EQ(Folders::Persistent(), m_folder / "set");
    EXPECT_EQ(Folders::AppData(), m_folder / "app");
    EXPECT_EQ(Folders::Assets(), m_folder / "assets");
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "set"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "assets")) << "shipped data is never created";
}

TEST_F(DeviceTest, OnlyWebLinksAreOpenedAndEveryRequestIsRecorded) {
    // The scheme decides, without regard to case. The rest of an accepted address may hold spaces
    // or semicolons and must reach the record unchanged.
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com/a?b=c;rm -rf /", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"", false},
    };
    ScopedLogCapture capture;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<bool>(Device::OpenUrl(c.url)), c.accepted) << c.url;
        if (c.accepted) expected.emplace_back(c.url);
    }
    // Comparing whole lists checks order and exact text, and shows that refused addresses leave no
    // entry.
    EXPECT_EQ(Device::RecordedRequests().openedUrls, expected);

    Device::OpenStorePage();
    EXPECT_FALSE(Device::IsExitRequested());
    // Raises a flag that the caller polls; the process keeps running, so the checks below still
    // execute.
    Device::RequestExit();
    EXPECT_TRUE(Device::IsExitRequested());
    EXPECT_EQ(Device::RecordedRequests().storePageOpens, 1);
}

}  // namespace
}  // namespace engine
