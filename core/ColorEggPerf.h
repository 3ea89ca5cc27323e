/*
 * Declares static setters and readers for the switches, each pair tied to one key constant,
 * together with the small store interface they go through. Callers never handle a store
 * themselves; the readers supply the default when a key has no value. Setters take an int, and the
 * matching bool readers are true only for 1. The class has no data members, so a change made
 * through a setter is visible to the next read anywhere.
 */
#pragma once
// Developer switches kept in the preference store. Ordinary play never writes them, so every reader
// gets the default unless a developer stored a value.

#include <string>
#include <string_view>

namespace Vantrel::ColorEgg {

class ColorEggPerf {
public:
    // The preference-store calls these switches make; the real store is attached at start-up.
    class Prefs {
    public:
        virtual ~Prefs() = default;
        // True for a value of any type. GetFakeUserId relies on it to tell a stored id from none.
        [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
        // An implementation returns fallback when it has no int for the key; the readers depend on
        // this for their defaults.
        [[nodiscard]] virtual int GetInt(std::string_view key, int fallback) const = 0;
        virtual void SetInt(std::string_view key, int value) = 0;
        [[nodiscard]] virtual float GetFloat(std::string_view key, float fallback) const = 0;
        virtual void SetFloat(std::string_view key, float value) = 0;
        // Returned by value, so the text stays valid after the store changes.
        [[nodiscard]] virtual std::string GetString(std::string_view key,
                                                    std::string_view fallback) const = 0;
        virtual void SetString(std::string_view key, std::string_view value) = 0;
    };
    // Found through the service owner (the core module provides the preference store); without
    // one, a built-in in-memory store cleared by the process reset.

    static constexpr int TouchMode_On_SimpleTap = 0;
    // The one mode for which isTouchMode returns true; code that must tell all three modes apart
    // needs touchMode.
    static constexpr int TouchMode_On_TouchDown = 1;
    static constexpr int TouchMode_On_TouchUp = 2;

    static void setOpenTestUrl(int value);
    [[nodiscard]] static bool isOpenTestUrl();
    static void setIOSReport(int value);
    [[nodiscard]] static bool isIOSReport();
    static void setCrashReportDebug(int value);
    [[nodiscard]] static bool isCrashReportDebug();
    static void setTouchMode(int value);
    [[nodiscard]] static bool isTouchMode();
    [[nodiscard]] static int touchMode();
    static void setOpenCloudTestUrl(int value);
    [[nodiscard]] static bool isOpenCloudTestUrl();
    static void SetShowSvgInfoDebug(int isOn);
    [[nodiscard]] static bool IsShowSvgInfoDebug();
    static void SetIsModifyUserId(int isOn);
    [[nodiscard]] static bool IsOpenModifyUserId();
    static void GenerateFakeUserId();
    // May return an id that is not stored, when none has been generated yet.
    [[nodiscard]] static std::string GetFakeUserId();
    static void ClearFakeUserId();
    static void setForceOpenNumber(int value);
    [[nodiscard]] static bool isForceOpenNumber();
    // The value is stored as given, with no clamping.
    static void setThumbAlpha(float value);
    [[nodiscard]] static float getThumbAlpha();
    static void setOpenTexture(int value);
    [[nodiscard]] static bool isOpenTexture();
    static void setOpenRuOrBrCountry(int value);
    [[nodiscard]] static bool isOpenRuOrBrCountry();
    static void setOpenUSCountry(int value);
    [[nodiscard]] static bool isOpenUSCountry();

    // Values are stored under these texts, so changing one leaves earlier values behind under the
    // old key. They must also stay distinct: two switches sharing a key would overwrite each
    // other.
    static constexpr std::string_view kTestUrlKey = "TestURL";
    static constexpr std::string_view kIosReportKey = "IOSReport";
    static constexpr std::string_view kCrashReportDebugKey = "CrashReportDebug";
    static constexpr std::string_view kTouchModeKey = "TouchMode";
    static constexpr std::string_view kCloudTestUrlKey = "CloudTestURL";
    static constexpr std::string_view kSvgInfoKey = "EGG_PREF_SVG_INFO";
    static constexpr std::string_view kModifyIdKey = "EGG_PREF_MODIFY_ID";
    static constexpr std::string_view kFakeUserIdKey = "EGG_PREF_FAKE_USER_ID";
    static constexpr std::string_view kForceOpenNumberKey = "Force_Open_Number";
    static constexpr std::string_view kThumbAlphaKey = "Thumb_Alpha";
    static constexpr std::string_view kOpenTextureKey = "Open_Texture";
    static constexpr std::string_view kRuOrBrCountryKey = "OpenRuOrBrCountry";
    static constexpr std::string_view kUsCountryKey = "OpenUSCountry";
};

}  // namespace Vantrel::ColorEgg
