#pragma once
// A private data folder, a world and a preference store per test, the process state reset before
// and after; the SDK stand-in's answers arrive when the test runs a frame of it.

#include "tests/support/TempFolder.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/common/Common.h"
#include "platform/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servicestest {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        auto& settings = engine::Settings::Instance();
        settings.Set("folders.persistent", (m_folder.Path() / "data").string());
        settings.Set("platform.picturesFolder", (m_folder.Path() / "pictures").string());
        settings.Set("platform.openUrls", false);
        settings.Set("consent", "ask");
        engine::WallClock::SetFixedUtcMilliseconds(1'700'000'000'000);
        ASSERT_TRUE(engine::WallClock::SetTimeZone("UTC"));
        prefs = &services.Adopt(engine::PreferenceStore::Open(m_folder.Path() / "prefs.json"));
        world = &services.Create<engine::World>();
    }

    void TearDown() override {
        services.Clear();
        engine::ResetProcessState();
    }

    // One frame of the stand-in: due notifications, then the answers posted so far.
    static void Frame() { platform::SdkFrame(); }

    // The SDK calls recorded so far, as "class.method".
    [[nodiscard]] static std::vector<nlohmann::json> Calls(std::string_view method) {
        std::vector<nlohmann::json> found;
        for (auto& line : platform::ReadJsonLines(platform::LogFolder() / "sdk.jsonl"))
            if (line.value("method", "") == method) found.push_back(std::move(line));
        return found;
    }

    engine::EngineServices services;
    engine::PreferenceStore* prefs = nullptr;
    engine::World* world = nullptr;

private:
    test_support::TempFolder m_folder;
};

}  // namespace servicestest
