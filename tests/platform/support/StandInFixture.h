/*
 * Gives each test its own temporary root, points the settings at folders below it and pins the
 * clock; teardown resets the state and deletes the root. A derived fixture must run this SetUp
 * before using Root, which is empty until then.
 */
#pragma once
// A fresh process state (the stand-ins, the settings table, the clock) and a private data folder per
// test, so tests run in parallel.

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/io/Io.h"
#include "platform/common/Common.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

class StandInFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "standin-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the string must be writable and is stored in
        // m_root only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        engine::ResetProcessState();
        auto& settings = engine::Settings::Instance();
        settings.Set("folders.persistent", (m_root / "data").string());
        settings.Set("platform.picturesFolder", (m_root / "pictures").string());
        settings.Set("platform.openUrls", false);
        engine::WallClock::SetFixedUtcMilliseconds(1'700'000'000'000);
        (void)engine::WallClock::SetTimeZone("UTC");
    }

    void TearDown() override {
        engine::ResetProcessState();
        std::error_code error;
        // The error_code overload reports a failed delete through error instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(m_root, error);
    }

    [[nodiscard]] const std::filesystem::path& Root() const { return m_root; }

    [[nodiscard]] static std::vector<nlohmann::json> Recorded(const std::string& fileName) {
        return ReadJsonLines(LogFolder() / fileName);
    }

    // Text that can't be read comes back as an empty string, just like an empty file.
    [[nodiscard]] static std::string FileText(const std::filesystem::path& path) {
        auto text = engine::io::ReadText(path);
        return text ? *text : std::string();
    }

private:
    std::filesystem::path m_root;
};

}  // namespace platform::testing
