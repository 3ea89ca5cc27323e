// Report titles as the crash-reporting stand-in receives them.

#include "BridgeFixture.h"

#include "services/Module.h"
#include "services/analytics/NativeStubs.h"
#include "services/analytics/ReportCenter.h"

#include "core/ExceptionReports.h"

#include "platform/crash/Crash.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace {

class FixedPage final : public CurrentPageSource {
public:
    [[nodiscard]] EUIPageType GetCurrentPageType() const override { return page; }
    EUIPageType page = EUIPageType::UIMainMenu;
};

class ReportCenterTest : public servicestest::BridgeTest {
protected:
    // The page source is replaced after the module has started, so that the fixture's own page is
    // the one titles are built from.
    void SetUp() override {
        BridgeTest::SetUp();
        ServicesModule().start(services);
        services.Replace<CurrentPageSource>(page);
    }
    void TearDown() override {
        // The environment is static and outlives the fixture, so a value left by the table test
        // would change the titles later tests expect.
        GameConfig::Environment = ServerEnvironment::Production;
        BridgeTest::TearDown();
    }
    // Returns only the newest line, so a report has to be checked before the next is sent. An
    // empty log gives a null value, on which value() throws and fails the test.
    [[nodiscard]] static nlohmann::json LastReport() {
        const auto lines = platform::ReadJsonLines(platform::LogFolder() / "crash.jsonl");
        return lines.empty() ? nlohmann::json() : lines.back();
    }
    // Tests change its page field after it has been registered and expect the next title to
    // follow.
    FixedPage page;
};

TEST_F(ReportCenterTest, TitlesNameEnvironmentSeverityCategoryAndPage) {
    // Selects the call that sends the report, and with it the shape of the title and the fields
    // checked afterwards.
    enum class Kind { Log, Report, Exception, CoreException };
    const struct {
        ServerEnvironment environment;
        LogSeverity severity;
        CustomLogType category;
        EUIPageType page;
        Kind kind;
        // Braces such as {0} must come through unformatted, and an empty text still leaves the
        // "-msg:" ending.
        const char* text;
        const char* field;  // where the title lands in the line
        // Four parts joined by hyphens, such as Beta-LogWarning-Login-UINew. Log adds "-msg:" and
        // the text, Report adds its own title, and both exception kinds stop after the page.
        const char* expected;
    } cases[] = {
        {ServerEnvironment::Production, LogSeverity::LogError, CustomLogType::Paint, EUIPageType::UIPaint,
         Kind::Log, "Error occured, DumpThumbnail thumbnail camera activeTexture is null.", "text",
         "Production-LogError-Paint-UIPaint-msg:Error occured, DumpThumbnail thumbnail camera activeTexture "
         "is "
         "null."},
        {ServerEnvironment::Beta, LogSeverity::LogWarning, CustomLogType::Login, EUIPageType::UINew,
         Kind::Log, "value {0} and {}", "text", "Beta-LogWarning-Login-UINew-msg:value {0} and {}"},
        {ServerEnvironment::Alpha, LogSeverity::LogException, CustomLogType::OfflineAccount,
         EUIPageType::UISettings, Kind::Report, "LoginFailed", "title",
         "Alpha-LogException-OfflineAccount-UISettings-LoginFailed"},
        {ServerEnvironment::Production, LogSeverity::LogAssert, CustomLogType::Theme,
         EUIPageType::UIThemePage, Kind::Exception, "boom", "message",
         "Production-LogAssert-Theme-UIThemePage"},
        {ServerEnvironment::Beta, LogSeverity::LogException, CustomLogType::SaveData, EUIPageType::UIComplete,
         Kind::CoreException, "disk full", "message", "Beta-LogException-SaveData-UIComplete"},
        {ServerEnvironment::Production, LogSeverity::Log, CustomLogType::None, EUIPageType::UIMainMenu,
         Kind::Log, "", "text", "Production-Log-None-UIMainMenu-msg:"},
        {ServerEnvironment::Production, LogSeverity::LogDebug, CustomLogType::Download,
         EUIPageType::UIAchievement, Kind::Log, "x", "text",
         "Production-LogDebug-Download-UIAchievement-msg:x"},
    };
    for (const auto& c : cases) {
        // Environment and page are not arguments of the calls below, so both must be in place
        // before the report is sent.
        GameConfig::Environment = c.environment;
        page.page = c.page;
        switch (c.kind) {
            case Kind::Log:
                ReportCenter::PrintLog(c.text, c.severity, c.category);
                break;
            case Kind::Report:
                ReportCenter::ReportToCrashService(c.text, "message {0}", c.severity, c.category);
                break;
            case Kind::Exception:
                ReportCenter::ReportException(std::runtime_error(c.text), c.severity, c.category);
                break;
            case Kind::CoreException:
                // Takes the text instead of an exception object and goes through the core
                // interface, yet must produce the same form of title as the direct call.
                ExceptionReports::Get().ReportException(c.text, c.severity, c.category);
                break;
        }
        const nlohmann::json line = LastReport();
        // A missing field reads as an empty string and shows up as a mismatch; the expected title
        // is printed to identify the row.
        EXPECT_EQ(line.value(c.field, ""), c.expected) << c.expected;
        if (c.kind == Kind::Log) {
            // The cast relies on both enums giving matching levels the same number, so reordering
            // either one breaks this check.
            EXPECT_EQ(line["level"],
                      platform::CrashLogLevelName(static_cast<platform::CrashLogLevel>(c.severity)));
        }
        if (c.kind == Kind::Report) {
            EXPECT_EQ(line["message"], "message {0}");
            // The stack differs from run to run, so it only has to be a string that is not empty.
            EXPECT_FALSE(line["stack"].get<std::string>().empty());
        }
        if (c.kind == Kind::Exception || c.kind == Kind::CoreException) {
            // For exceptions the title fills "message", and the exception's own text is kept apart
            // in "what".
            EXPECT_EQ(line["what"], c.text);
        }
    }
}

TEST_F(ReportCenterTest, WithoutThePageFrameworkTheStandInNamesTheMainMenu) {
    services.Replace<CurrentPageSource>(services.Create<StandInCurrentPage>());
    // Title is called directly and sends nothing. The Production part depends on the environment
    // being at the value TearDown restores.
    EXPECT_EQ(ReportCenter::Title(LogSeverity::LogError, CustomLogType::Ad),
              "Production-LogError-Ad-UIMainMenu");
}

TEST_F(ReportCenterTest, HapticHooksOnlyLog) {
    // Has to exist before the hooks are called, since their log lines are all there is to observe.
    engine::ScopedLogCapture log;
    NativeAPI::NativeFeedbackLight();
    NativeAPI::NativeFeedbackMedium();
    NativeAPI::NativeFeedbackHeavy();
    NativeAPI::ZOLVAInitNotification();
    EXPECT_TRUE(log.Contains("FeedbackLight"));
    EXPECT_TRUE(log.Contains("FeedbackMedium"));
    EXPECT_TRUE(log.Contains("FeedbackHeavy"));
    EXPECT_TRUE(log.Contains("ZOLVAInitNotification"));
    // Neither the hooks nor the module start in SetUp may leave a line in the crash log.
    EXPECT_TRUE(platform::ReadJsonLines(platform::LogFolder() / "crash.jsonl").empty());
}

}  // namespace
