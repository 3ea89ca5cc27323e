/*
 * Lets core tests work on real files under a temporary root, with fake services they can read
 * back. SetUp points the folder settings at that root and lends one RecordingServices object to
 * the service owner under its seven interfaces; afterwards a test inspects the public vectors or
 * the files. A derived fixture that overrides SetUp or TearDown has to call the versions here, or
 * it loses the folders and the clean-up.
 */
#pragma once
// A private data folder, app folder and assets folder per test, the process state reset before and
// after, and a service owner whose recording stand-in takes the pages and reports core raises.

#include "core/ExceptionReports.h"
#include "core/FreeDiskSpaceSource.h"
#include "core/LocalNotificationBridge.h"
#include "core/NoneSpaceTipPage.h"
#include "core/PaintedIdsSource.h"
#include "core/PathConstant.h"
#include "core/PushConfigSource.h"
#include "core/TextTable.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/io/Io.h"
#include "platform/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace coretest {

// Records the no-space pages and reports; the rest answers like the built-in stand-in.
class RecordingServices final : public NoneSpaceTipPage,
                                public ExceptionReports,
                                public FreeDiskSpaceSource,
                                public LocalNotificationBridge,
                                public TextTable,
                                public PushConfigSource,
                                public PaintedIdsSource {
public:
    // Answers for every interface it implements.
    void ProvideTo(engine::EngineServices& owner) {
        // Registration goes by interface type, so an interface added to the base list needs its
        // own line here. The owner is handed a reference to this object, which therefore has to
        // outlive its use.
        owner.Provide<NoneSpaceTipPage>(*this);
        owner.Provide<ExceptionReports>(*this);
        owner.Provide<FreeDiskSpaceSource>(*this);
        owner.Provide<LocalNotificationBridge>(*this);
        owner.Provide<TextTable>(*this);
        owner.Provide<PushConfigSource>(*this);
        owner.Provide<PaintedIdsSource>(*this);
    }

    void ShowNoneSpaceTip(int textId) override { pages.push_back(textId); }
    // The severity is dropped, so tests can check the message and log type alone. The message is
    // copied because a string_view may outlive the text it points to.
    void ReportException(std::string_view message, LogSeverity, CustomLogType logType) override {
        reports.emplace_back(std::string(message), logType);
    }
    [[nodiscard]] std::int64_t FreeDiskSpace() override { return standIn.FreeDiskSpace(); }
    // The two calls services' bridge makes, so tests read the stand-in's store as the game would.
    void ScheduleLocalNotification(int id, const std::string& title, const std::string& content,
                                   const std::string&, const std::string& showDate, std::int64_t interval,
                                   const std::string& payload) override {
        // The unnamed string parameter is not passed on; the title, content, date, interval and
        // payload go through unchanged.
        PromotionUtils().CallStatic("setNotify", platform::CurrentActivity(), false, std::int32_t{id}, title,
                                    content, showDate, interval, payload);
    }
    void CancelledNotification(int id) override {
        PromotionUtils().CallStatic("cancelNotify", platform::CurrentActivity(), std::int32_t{id});
    }
    static platform::SdkClassHandle PromotionUtils() {
        return platform::SdkClassHandle::Load(platform::SdkClassNames::kPromotionUtils);
    }
    // The id is part of the answer, 7 giving "text 7", so a test can tell which text was asked
    // for.
    [[nodiscard]] std::string GetStringById(int textId) override { return "text " + std::to_string(textId); }
    [[nodiscard]] std::vector<PushInfoVo> PushConfig() override { return pushConfig; }
    [[nodiscard]] std::vector<std::string> PaintedIds() override { return paintedIds; }

    SdkFreeDiskSpace standIn;
    std::vector<int> pages;
    std::vector<std::pair<std::string, CustomLogType>> reports;
    // Empty until a test fills it; PushConfig hands out a copy, so later changes here do not reach
    // a list already returned.
    std::vector<PushInfoVo> pushConfig;
    std::vector<std::string> paintedIds;
};

class CoreFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string;
        // afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "coretwo-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // The reset precedes the settings so that the folder values written below are the ones the
        // test runs with.
        engine::ResetProcessState();
        auto& settings = engine::Settings::Instance();
        settings.Set("folders.persistent", (m_root / "data").string());
        settings.Set("folders.appData", (m_root / "app").string());
        settings.Set("folders.assets", (m_root / "assets").string());
        settings.Set("platform.openUrls", false);
        // Just the assets folder is created; the data and app folders are merely named in the
        // settings.
        std::filesystem::create_directories(m_root / "assets");
        services.ProvideTo(serviceOwner);
    }

    void TearDown() override {
        // Services are withdrawn before the process state is reset and the folders go, so the
        // owner no longer offers them during the rest of the clean-up.
        serviceOwner.Clear();
        engine::ResetProcessState();
        std::error_code error;
        // The error_code overload reports a failed removal through the variable instead of
        // throwing out of teardown.
        std::filesystem::remove_all(m_root, error);
    }

    [[nodiscard]] const std::filesystem::path& Root() const { return m_root; }
    [[nodiscard]] static std::string P() { return PathConstant::PersistentDataPath(); }

    // A failed read becomes "<missing>", which a comparison can print and which differs from the
    // "" of an empty file.
    [[nodiscard]] static std::string Text(const std::string& path) {
        auto text = engine::io::ReadText(path);
        return text ? *text : std::string("<missing>");
    }

    RecordingServices services;
    // After what it lends out, so it is gone first.
    engine::EngineServices serviceOwner;

private:
    std::filesystem::path m_root;
};

}  // namespace coretest
