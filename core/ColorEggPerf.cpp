/*
 * Implements the developer switches as thin calls on one store of keyed values. Each setter writes
 * a raw value under its own key, and most readers pass through ReadFlag, which turns the stored
 * number into on or off. Store picks the backing on every call: the registered Prefs service if
 * there is one, otherwise a process-wide in-memory object that the process reset empties. The fake
 * user id is text built from the local clock and kept under its own key.
 */
#include "core/ColorEggPerf.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <map>

namespace Vantrel::ColorEgg {
namespace {

// Stands in for the preference store where no service owner runs (tools and tests).
class MemoryPrefs final : public ColorEggPerf::Prefs {
public:
    bool HasKey(std::string_view key) const override {
        // A key lives in at most one of the three maps, so a hit in any of them means it is set,
        // whatever its type.
        return m_ints.contains(std::string(key)) || m_floats.contains(std::string(key)) ||
               m_texts.contains(std::string(key));
    }
    int GetInt(std::string_view key, int fallback) const override { return Find(m_ints, key, fallback); }
    void SetInt(std::string_view key, int value) override { Store(m_ints, key, value); }
    float GetFloat(std::string_view key, float fallback) const override {
        return Find(m_floats, key, fallback);
    }
    void SetFloat(std::string_view key, float value) override { Store(m_floats, key, value); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        // V is deduced from the map and the fallback together, so the view must become a
        // std::string first.
        return Find(m_texts, key, std::string(fallback));
    }
    void SetString(std::string_view key, std::string_view value) override {
        Store(m_texts, key, std::string(value));
    }

private:
    template <typename V>
    static V Find(const std::map<std::string, V, std::less<>>& map, std::string_view key, V fallback) {
        auto found = map.find(key);
        // A key stored with another type is not in this map, so the caller gets the fallback:
        // GetInt after SetFloat on the same key returns it.
        return found == map.end() ? fallback : found->second;
    }
    // Each entry keeps one type: storing another type replaces it, as the real store does.
    template <typename V>
    void Store(std::map<std::string, V, std::less<>>& map, std::string_view key, V value) {
        // An owned copy keeps the name valid through the erasures, even if key views text held in
        // one of the maps.
        const std::string name(key);
        m_ints.erase(name);
        m_floats.erase(name);
        m_texts.erase(name);
        map[name] = std::move(value);
    }

    // The transparent comparator lets Find search with a string_view without building a string.
    std::map<std::string, int, std::less<>> m_ints;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, std::string, std::less<>> m_texts;
};

MemoryPrefs g_memoryPrefs;

// The constant exists so that its initializer registers the reset during static initialization.
// The reset assigns a new object, which drops all three maps at once.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { g_memoryPrefs = MemoryPrefs(); });

// Looked up again on each call, so a service registered later takes over at once; values already
// written to the in-memory store are not carried across.
ColorEggPerf::Prefs& Store() {
    if (ColorEggPerf::Prefs* prefs = engine::FindService<ColorEggPerf::Prefs>()) return *prefs;
    return g_memoryPrefs;
}

// Only a stored 1 counts as on. The fallback goes through the same test, so fallback 1 means on by
// default, and a stored 2 reads as off.
bool ReadFlag(std::string_view key, int fallback) { return Store().GetInt(key, fallback) == 1; }

// "test" and the local time as yyMMddhhmmss, on the 12-hour clock without a day-half mark.
std::string FreshFakeUserId() {
    const engine::LocalDateTime now = engine::WallClock::ToLocal(engine::WallClock::UtcNowMilliseconds());
    // Hours 0 and 12 both give 12, and 13 gives 1.
    const int hour12 = now.hour % 12 == 0 ? 12 : now.hour % 12;
    return fmt::format("test{:02}{:02}{:02}{:02}{:02}{:02}", now.year % 100, now.month, now.day, hour12,
                       now.minute, now.second);
}

}  // namespace

void ColorEggPerf::setOpenTestUrl(int value) { Store().SetInt(kTestUrlKey, value); }
bool ColorEggPerf::isOpenTestUrl() { return ReadFlag(kTestUrlKey, 0); }
void ColorEggPerf::setIOSReport(int value) { Store().SetInt(kIosReportKey, value); }
bool ColorEggPerf::isIOSReport() { return ReadFlag(kIosReportKey, 0); }
void ColorEggPerf::setCrashReportDebug(int value) { Store().SetInt(kCrashReportDebugKey, value); }
bool ColorEggPerf::isCrashReportDebug() { return ReadFlag(kCrashReportDebugKey, 0); }
void ColorEggPerf::setTouchMode(int value) { Store().SetInt(kTouchModeKey, value); }
bool ColorEggPerf::isTouchMode() { return ReadFlag(kTouchModeKey, 0); }
// Gives the raw number, where isTouchMode is true for 1 alone: with 2 stored, this returns 2 and
// isTouchMode returns false.
int ColorEggPerf::touchMode() { return Store().GetInt(kTouchModeKey, 0); }
void ColorEggPerf::setOpenCloudTestUrl(int value) { Store().SetInt(kCloudTestUrlKey, value); }
bool ColorEggPerf::isOpenCloudTestUrl() { return ReadFlag(kCloudTestUrlKey, 0); }
void ColorEggPerf::SetShowSvgInfoDebug(int isOn) { Store().SetInt(kSvgInfoKey, isOn); }
bool ColorEggPerf::IsShowSvgInfoDebug() { return ReadFlag(kSvgInfoKey, 0); }
void ColorEggPerf::SetIsModifyUserId(int isOn) { Store().SetInt(kModifyIdKey, isOn); }
bool ColorEggPerf::IsOpenModifyUserId() { return ReadFlag(kModifyIdKey, 0); }

void ColorEggPerf::GenerateFakeUserId() { Store().SetString(kFakeUserIdKey, FreshFakeUserId()); }

// With no stored id, a fresh one is returned but not saved, so later calls can differ;
// GenerateFakeUserId has to run first for a stable id.
std::string ColorEggPerf::GetFakeUserId() {
    if (!Store().HasKey(kFakeUserIdKey)) return FreshFakeUserId();
    return Store().GetString(kFakeUserIdKey, "");
}

// Overwrites the entry without removing the key, so HasKey still holds and GetFakeUserId returns
// the stored text instead of making a fresh id.
void ColorEggPerf::ClearFakeUserId() { Store().SetString(kFakeUserIdKey, ""); }

void ColorEggPerf::setForceOpenNumber(int value) { Store().SetInt(kForceOpenNumberKey, value); }
bool ColorEggPerf::isForceOpenNumber() { return ReadFlag(kForceOpenNumberKey, 0); }
void ColorEggPerf::setThumbAlpha(float value) { Store().SetFloat(kThumbAlphaKey, value); }
float ColorEggPerf::getThumbAlpha() { return Store().GetFloat(kThumbAlphaKey, 0.82f); }
void ColorEggPerf::setOpenTexture(int value) { Store().SetInt(kOpenTextureKey, value); }
// The one flag here whose default is on: it stays on until something other than 1 is stored.
bool ColorEggPerf::isOpenTexture() { return ReadFlag(kOpenTextureKey, 1); }
void ColorEggPerf::setOpenRuOrBrCountry(int value) { Store().SetInt(kRuOrBrCountryKey, value); }
bool ColorEggPerf::isOpenRuOrBrCountry() { return ReadFlag(kRuOrBrCountryKey, 0); }
void ColorEggPerf::setOpenUSCountry(int value) { Store().SetInt(kUsCountryKey, value); }
bool ColorEggPerf::isOpenUSCountry() { return ReadFlag(kUsCountryKey, 0); }

}  // namespace Vantrel::ColorEgg
