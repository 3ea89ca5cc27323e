#pragma once
// The device the game runs on: its folders, screen, language, model and clocks, and the few
// requests the game makes of the system (open a link, the store page, exit). Every figure comes
// from the system by default and can be fixed by a setting, so tests and the headless runner
// see the device they ask for. Requests are recorded so tests can assert them.

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The three base folders. Each is chosen by a setting ("folders.persistent", "folders.appData",
// "folders.assets"), then the environment (GAME_DATA_DIR, GAME_APP_DATA_DIR, GAME_ASSETS_DIR),
// then a default under the XDG data home. The two writable ones are created on first use.
namespace Folders {

[[nodiscard]] std::filesystem::path Persistent();
[[nodiscard]] std::filesystem::path AppData();
// Shipped, read-only data; by default the source tree's "assets" folder the build recorded, or,
// where that is gone (a copied game), the "assets" folder nearest above the executable.
[[nodiscard]] std::filesystem::path Assets();

}  // namespace Folders

// The languages of the localisation table.
enum class SystemLanguage {
    English,
    ChineseSimplified,
    ChineseTraditional,
    Spanish,
    Japanese,
    French,
    German,
    Italian,
    Dutch,
    Russian,
    Arabic,
    Korean,
    Portuguese,
    Unknown
};

struct SafeAreaInsets {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

namespace Device {

// Pixels; 0 when the system does not say.
[[nodiscard]] int ScreenWidth();
[[nodiscard]] int ScreenHeight();
// Dots per inch; 0 = unknown.
[[nodiscard]] float Dpi();
[[nodiscard]] SafeAreaInsets SafeArea();

// From "device.language" (an enum name such as "ChineseTraditional" or a locale such as "zh_TW"),
// else LC_ALL, LC_MESSAGES, LANG.
[[nodiscard]] SystemLanguage Language();
[[nodiscard]] SystemLanguage LanguageFromLocale(std::string_view locale);
[[nodiscard]] std::string_view LanguageName(SystemLanguage language);
// The short code the cloud configuration expects ("zh_cn", "zh_tw", "en", ...).
[[nodiscard]] std::string_view LanguageAbbreviation(SystemLanguage language);

[[nodiscard]] std::string Model();
[[nodiscard]] std::string AppVersion();
[[nodiscard]] std::uint32_t RandomSeed();
// Applies "device.timeZone" (when set) to the wall clock and returns the zone in use.
Result<std::string> ApplyTimeZone();

// http or https, with no control characters (a line break could smuggle arguments).
[[nodiscard]] bool IsWebUrl(std::string_view url);
// Hands a web URL to the desktop's browser through xdg-open, spawned without a shell; the child is
// reaped in the background. Other schemes are refused.
Status LaunchBrowser(std::string_view url);
// http and https only. Recorded; handed to the browser only when "device.openUrls" is true.
Status OpenUrl(std::string_view url);
void OpenStorePage();
void RequestExit();
[[nodiscard]] bool IsExitRequested();
// The answer of the play-services check: "device.playServices", true by default. Recorded.
[[nodiscard]] bool IsPlayServicesAvailable();
// The same answer, not recorded (for stand-ins that report the device's figures).
[[nodiscard]] bool HasPlayServices();

struct Requests {
    std::vector<std::string> openedUrls;
    int storePageOpens = 0;
    bool exitRequested = false;
    int playServicesChecks = 0;
};
[[nodiscard]] const Requests& RecordedRequests();
void ClearRecordedRequests();

}  // namespace Device
}  // namespace engine
