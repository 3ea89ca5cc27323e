#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

TEST(SettingsTest, FileThenOverridesWithTypedReads) {
    Settings settings;
    const auto path =
        std::filesystem::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"device": {"dpi": 320, "model": "Pixel"}, "consent": "yes", "ratio": 1.5})";
    ASSERT_TRUE(settings.LoadFile(path));
    std::filesystem::remove(path);
    EXPECT_EQ(settings.GetInt("device.dpi"), 320);
    EXPECT_EQ(settings.GetString("device.model"), "Pixel");
    EXPECT_TRUE(settings.GetBool("consent"));
    EXPECT_DOUBLE_EQ(settings.GetDouble("ratio"), 1.5);

    ASSERT_TRUE(settings.ApplyOverride("device.dpi=160"));
    ASSERT_TRUE(settings.ApplyOverride("device.model=Galaxy S10"));  // not JSON: kept as text
    EXPECT_EQ(settings.GetInt("device.dpi"), 160);
    EXPECT_EQ(settings.GetString("device.model"), "Galaxy S10");
    EXPECT_EQ(settings.GetInt("device.model", -1), -1);
    EXPECT_FALSE(settings.ApplyOverride("=5"));
    EXPECT_FALSE(settings.LoadFile("/nonexistent/settings.json"));
}

TEST(WallClockTest, FixedClockAndZones) {
    WallClock::SetFixedUtcMilliseconds(1700000000000);  // 2023-11-14 22:13:20 UTC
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
    EXPECT_EQ(WallClock::UtcNowSeconds(), 1700003600);
    WallClock::SetFixedUtcMilliseconds(std::nullopt);
    ASSERT_TRUE(WallClock::SetTimeZone(""));
}

}  // namespace
}  // namespace engine
