#pragma once
// A private data folder, app folder and assets folder per test, a fresh settings table, the SDK
// stand-in's state and a recording stand-in for the pages and reports core raises.

#include "core/CoreServices.h"
#include "core/PathConstant.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/io/Io.h"
#include "platform/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace coretest {

// Records the no-space pages and reports; the rest answers like the built-in stand-in.
class RecordingServices final : public CoreServices {
public:
    void ShowNoneSpaceTip(int textId) override { pages.push_back(textId); }
    void ReportException(std::string_view message, LogSeverity, CustomLogType logType) override {
        reports.emplace_back(std::string(message), logType);
    }
    [[nodiscard]] std::int64_t FreeDiskSpace() override { return standIn.FreeDiskSpace(); }
    [[nodiscard]] std::string GetStringById(int textId) override { return "text " + std::to_string(textId); }
    [[nodiscard]] std::vector<PushInfoVo> PushConfig() override { return pushConfig; }
    [[nodiscard]] std::vector<std::string> PaintedIds() override { return paintedIds; }

    StandInCoreServices standIn;
    std::vector<int> pages;
    std::vector<std::pair<std::string, CustomLogType>> reports;
    std::vector<PushInfoVo> pushConfig;
    std::vector<std::string> paintedIds;
};

class CoreFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "coretwo-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        auto& settings = engine::Settings::Instance();
        settings.Clear();
        settings.Set("folders.persistent", (m_root / "data").string());
        settings.Set("folders.appData", (m_root / "app").string());
        settings.Set("folders.assets", (m_root / "assets").string());
        settings.Set("platform.openUrls", false);
        std::filesystem::create_directories(m_root / "assets");
        PathConstant::Reset();
        PlayerPrefHelper::ResetInstance();
        platform::ResetSdkStandIn();
        CoreServices::Install(&services);
    }

    void TearDown() override {
        CoreServices::Install(nullptr);
        PlayerPrefHelper::ResetInstance();
        platform::ResetSdkStandIn();
        PathConstant::Reset();
        engine::WallClock::SetFixedUtcMilliseconds(std::nullopt);
        static_cast<void>(engine::WallClock::SetTimeZone(""));
        engine::Settings::Instance().Clear();
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    [[nodiscard]] const std::filesystem::path& Root() const { return m_root; }
    [[nodiscard]] static std::string P() { return PathConstant::PersistentDataPath(); }

    [[nodiscard]] static std::string Text(const std::string& path) {
        auto text = engine::io::ReadText(path);
        return text ? *text : std::string("<missing>");
    }

    RecordingServices services;

private:
    std::filesystem::path m_root;
};

}  // namespace coretest
