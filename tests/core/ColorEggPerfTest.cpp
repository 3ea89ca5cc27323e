/*
 * Checks the debug switches and the fake user id of ColorEggPerf against a preference store held
 * in memory. The fixture provides the store as a service before each test, and the static getters
 * and setters work through it. Tests can then ask the same store for the raw value or key behind
 * an answer. The user id tests also pin the engine's wall clock and time zone, which are
 * process-wide, so the teardown resets the process state after withdrawing the store.
 */
#include "core/ColorEggPerf.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <variant>

using Vantrel::ColorEgg::ColorEggPerf;

namespace {

// A fresh store per test, typed per entry like the real one.
class TestPrefs final : public ColorEggPerf::Prefs {
public:
    bool HasKey(std::string_view key) const override { return m_entries.contains(std::string(key)); }
    int GetInt(std::string_view key, int fallback) const override { return Get<int>(key, fallback); }
    void SetInt(std::string_view key, int value) override { m_entries[std::string(key)] = value; }
    float GetFloat(std::string_view key, float fallback) const override { return Get<float>(key, fallback); }
    void SetFloat(std::string_view key, float value) override { m_entries[std::string(key)] = value; }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return Get<std::string>(key, std::string(fallback));
    }
    void SetString(std::string_view key, std::string_view value) override {
        m_entries[std::string(key)] = std::string(value);
    }

private:
    // An entry read as another type gives the fallback: after SetInt("k", 1), GetFloat("k", 0.5f)
    // returns 0.5. The pointer form of std::get_if yields null on such a mismatch where std::get
    // would throw.
    template <typename V>
    V Get(std::string_view key, V fallback) const {
        auto found = m_entries.find(std::string(key));
        if (found == m_entries.end()) return fallback;
        const V* value = std::get_if<V>(&found->second);
        return value ? *value : fallback;
    }
    // One value per key, so setting a key under another type replaces both its value and its type.
    // The map's default comparison takes only std::string, which is why the lookups above convert
    // their string_view keys.
    std::map<std::string, std::variant<int, float, std::string>> m_entries;
};

class ColorEggPerfTest : public ::testing::Test {
protected:
    void SetUp() override { m_services.Provide<ColorEggPerf::Prefs>(m_prefs); }
    void TearDown() override {
        m_services.Clear();
        engine::ResetProcessState();
    }
    // Declared before m_services and so destroyed after it; the provided reference never outlives
    // the store.
    TestPrefs m_prefs;
    engine::EngineServices m_services;
};

TEST_F(ColorEggPerfTest, FreshInstallReadsDefaults) {
    EXPECT_FALSE(ColorEggPerf::isOpenTestUrl());
    EXPECT_FALSE(ColorEggPerf::isIOSReport());
    EXPECT_FALSE(ColorEggPerf::isCrashReportDebug());
    EXPECT_FALSE(ColorEggPerf::isTouchMode());
    EXPECT_FALSE(ColorEggPerf::isOpenCloudTestUrl());
    EXPECT_FALSE(ColorEggPerf::IsShowSvgInfoDebug());
    EXPECT_FALSE(ColorEggPerf::IsOpenModifyUserId());
    EXPECT_FALSE(ColorEggPerf::isForceOpenNumber());
    EXPECT_FALSE(ColorEggPerf::isOpenRuOrBrCountry());
    EXPECT_FALSE(ColorEggPerf::isOpenUSCountry());
    // Of the flags read here, this one alone is on when nothing is stored.
    EXPECT_TRUE(ColorEggPerf::isOpenTexture());
    EXPECT_FLOAT_EQ(ColorEggPerf::getThumbAlpha(), 0.82f);
}

TEST_F(ColorEggPerfTest, FlagsReadOnOnlyForExactlyOne) {
    const struct {
        int stored;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    // The setter stores the number as given and the getter compares it with 1, so 2 and -1 read as
    // off yet stay in the store unchanged. The fallback -99 is none of the cases, so a value that
    // was never written would show.
    for (const auto& c : cases) {
        ColorEggPerf::setOpenTexture(c.stored);
        EXPECT_EQ(ColorEggPerf::isOpenTexture(), c.expected) << c.stored;
        EXPECT_EQ(m_prefs.GetInt("Open_Texture", -99), c.stored);
    }
    // This mode has the value 2, so the flag reads off although a mode is set; touchMode() is what
    // tells it from plain off.
    ColorEggPerf::setTouchMode(ColorEggPerf::TouchMode_On_TouchUp);
    EXPECT_FALSE(ColorEggPerf::isTouchMode());
    EXPECT_EQ(ColorEggPerf::touchMode(), 2);
    EXPECT_EQ(m_prefs.GetInt("TouchMode", -1), 2);
}

TEST_F(ColorEggPerfTest, FakeUserIdIsFreshUntilGeneratedAndEmptyAfterClear) {
    ASSERT_TRUE(engine::WallClock::SetTimeZone("Asia/Shanghai"));
    // 2024-03-07 15:04:05 in Shanghai: the 12-hour clock gives 03.
    engine::WallClock::SetFixedUtcMilliseconds(engine::WallClock::FromUtc(
        {.year = 2024, .month = 3, .day = 7, .hour = 7, .minute = 4, .second = 5}));
    // The id is "test" and then year, month, day, hour, minute and second, two digits each, in
    // local time: 07:04:05 UTC is 15:04:05 in Shanghai, which the 12-hour clock writes as 030405.
    EXPECT_EQ(ColorEggPerf::GetFakeUserId(), "test240307030405");
    engine::WallClock::Advance(1000);
    EXPECT_EQ(ColorEggPerf::GetFakeUserId(), "test240307030406");  // not stored: a new text each call
    EXPECT_FALSE(m_prefs.HasKey("EGG_PREF_FAKE_USER_ID"));

    // The clock still stands at second 06, so that is the text kept, and the minute added next no
    // longer changes it.
    ColorEggPerf::GenerateFakeUserId();
    engine::WallClock::Advance(60000);
    EXPECT_EQ(ColorEggPerf::GetFakeUserId(), "test240307030406");
    // Cleared is not the same as never generated: the id is now empty, where before the first
    // generation each call made one from the clock.
    ColorEggPerf::ClearFakeUserId();
    EXPECT_EQ(ColorEggPerf::GetFakeUserId(), "");
}

TEST_F(ColorEggPerfTest, MiddayAndMidnightReadAsTwelve) {
    ASSERT_TRUE(engine::WallClock::SetTimeZone("UTC"));
    engine::WallClock::SetFixedUtcMilliseconds(
        engine::WallClock::FromUtc({.year = 2024, .month = 1, .day = 2}));
    EXPECT_EQ(ColorEggPerf::GetFakeUserId(), "test240102120000");
    // Noon gives the same text as midnight, since the id carries no morning or afternoon mark; ids
    // made twelve hours apart on one day can coincide.
    engine::WallClock::Advance(12 * 3600000);
    EXPECT_EQ(ColorEggPerf::GetFakeUserId(), "test240102120000");
}

}  // namespace
