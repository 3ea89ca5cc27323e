/*
 * Answers the game's questions about its machine by trying sources in a fixed order, usually a
 * setting first, then environment variables or system files, then a constant. The file-local
 * helpers turn a missing variable or file into an empty string, so a lookup falls through to its
 * next source without error handling. Requests to the system share one record, g_requests, which
 * is written before the action is tried, so it can be read back even when no browser starts.
 * Answers are worked out afresh on each call rather than cached here.
 */
#include "engine/device/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Setting.h"
#include "engine/core/WallClock.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>

// POSIX leaves this declaration to the program. LaunchBrowser passes it on so that xdg-open
// inherits the game's environment, which it uses to find the running desktop session.
extern char** environ;

namespace engine {
namespace {

// Grows until ClearRecordedRequests replaces it with a fresh value, which also takes back a
// pending exit request.
Device::Requests g_requests;

const Setting<std::string> kPersistentFolder{
    "folders.persistent", "", "persistent data folder (else GAME_DATA_DIR, else the XDG data home)"};
const Setting<std::string> kAppDataFolder{
    "folders.appData", "", "app data folder (else GAME_APP_DATA_DIR, else <XDG data home>/app)"};
const Setting<std::string> kAssetsFolder{
    "folders.assets", "", "shipped assets (else GAME_ASSETS_DIR, else the nearest assets folder)"};
const Setting<int> kScreenWidth{"device.screenWidth", 0,
                                "screen width in pixels; unset: the system's (0 = unknown)"};
const Setting<int> kScreenHeight{"device.screenHeight", 0,
                                 "screen height in pixels; unset: the system's (0 = unknown)"};
const Setting<double> kDpi{"device.dpi", 0.0, "dots per inch (0 = unknown)"};
const Setting<int> kSafeLeft{"device.safeArea.left", 0, "safe-area inset in pixels (notch, rounded corners)"};
const Setting<int> kSafeRight{"device.safeArea.right", 0, "safe-area inset in pixels"};
const Setting<int> kSafeTop{"device.safeArea.top", 0, "safe-area inset in pixels"};
const Setting<int> kSafeBottom{"device.safeArea.bottom", 0, "safe-area inset in pixels"};
const Setting<std::string> kLanguage{
    "device.language", "", "a language name (ChineseTraditional) or a locale (zh_TW); unset: LC_ALL, LANG"};
const Setting<std::string> kModel{"device.model", "",
                                  "device model; unset: the DMI product name, else the kernel"};
const Setting<std::string> kAppVersion{"app.version", "1.0.0", "the game's version text"};
const Setting<std::string> kTimeZone{"device.timeZone", "",
                                     "IANA time zone such as Asia/Shanghai; unset: the system's"};
const Setting<bool> kOpenUrls{
    "device.openUrls", false,
    "the game's links really start the desktop browser (the game sets it in a window "
    "with a display unless given)"};
const Setting<std::string> kStoreUrl{"device.storeUrl", "", "web address the store page opens"};
const Setting<bool> kPlayServices{"device.playServices", true, "the phone's services are present"};

// getenv returns null for an unset variable, and building a string from null is undefined. Unset
// and empty come out the same, so callers need one test for both.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The temporary folder is the last resort when neither variable is set; data kept there may not
// survive a reboot.
std::filesystem::path XdgDataHome() {
    if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty()) return xdg;
    if (std::string home = EnvOrEmpty("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local/share";
    return std::filesystem::temp_directory_path();
}

// The setting beats the environment, which beats the fallback. An empty value at either level
// counts as not given, so it cannot select an empty path.
std::filesystem::path Choose(const Setting<std::string>& setting, const char* envName,
                             const std::filesystem::path& fallback) {
    if (std::string set = setting.Get(); !set.empty()) return set;
    if (std::string env = EnvOrEmpty(envName); !env.empty()) return env;
    return fallback;
}

// An existing folder is not an error for create_directories. On a real failure the path is still
// returned after the log line, so callers meet the problem when they first open a file in it.
std::filesystem::path Created(std::filesystem::path folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log::EngineError("folders: cannot create {}: {}", folder.string(), error.message());
    return folder;
}

// A file that is missing or cannot be opened gives an empty string. Trailing white space is
// trimmed, including the carriage return that getline leaves on a CRLF line, so callers can test
// empty() to detect a blank value.
std::string ReadFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// "1920,1080" from the first framebuffer; a headless machine has none.
std::pair<int, int> SystemScreenSize() {
    const std::string size = ReadFirstLine("/sys/class/graphics/fb0/virtual_size");
    const std::size_t comma = size.find(',');
    if (comma == std::string::npos) return {0, 0};
    // "1920,1080" splits at index 4 into 1920 and 1080. atoi gives 0 for text that is not a
    // number, which matches the value for an unknown size.
    return {std::atoi(size.substr(0, comma).c_str()), std::atoi(size.substr(comma + 1).c_str())};
}

// The name is matched and returned exactly, the abbreviation is only handed out, and the prefix is
// only compared with the language part of a locale.
struct LanguageEntry {
    SystemLanguage language;
    std::string_view name;
    std::string_view abbreviation;
    std::string_view localePrefix;
};

// ChineseTraditional has no prefix because "zh" alone cannot tell the two scripts apart;
// LanguageFromLocale decides that from the region or script. The array size is written out, so a
// new language needs the count raised along with its row.
constexpr std::array<LanguageEntry, 14> kLanguages{{
    {SystemLanguage::English, "English", "en", "en"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh_cn", "zh"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh_tw", ""},
    {SystemLanguage::Spanish, "Spanish", "es", "es"},
    {SystemLanguage::Japanese, "Japanese", "ja", "ja"},
    {SystemLanguage::French, "French", "fr", "fr"},
    {SystemLanguage::German, "German", "de", "de"},
    {SystemLanguage::Italian, "Italian", "it", "it"},
    {SystemLanguage::Dutch, "Dutch", "nl", "nl"},
    {SystemLanguage::Russian, "Russian", "ru", "ru"},
    {SystemLanguage::Arabic, "Arabic", "ar", "ar"},
    {SystemLanguage::Korean, "Korean", "ko", "ko"},
    {SystemLanguage::Portuguese, "Portuguese", "pt", "pt"},
    {SystemLanguage::Unknown, "Unknown", "en", ""},
}};

std::string Lower(std::string_view text) {
    std::string result(text);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

std::filesystem::path Folders::Persistent() {
    return Created(Choose(kPersistentFolder, "GAME_DATA_DIR", XdgDataHome() / "colorbynumber"));
}

std::filesystem::path Folders::AppData() {
    // The default lies inside Persistent's default folder, but it is built from the XDG data home
    // directly. Moving the persistent folder by its setting or GAME_DATA_DIR therefore leaves this
    // one where it was.
    return Created(Choose(kAppDataFolder, "GAME_APP_DATA_DIR", XdgDataHome() / "colorbynumber" / "app"));
}

std::filesystem::path Folders::Assets() {
    std::error_code error;
    // Starting guess, kept when no folder above the executable has assets. It is not checked for
    // existence.
    std::filesystem::path nearest = std::filesystem::current_path(error) / "assets";
#ifdef GAME_SOURCE_ASSETS_DIR
    // A build outside the source tree has no assets above its programs: it uses the ones it was built from.
    if (const std::filesystem::path recorded(GAME_SOURCE_ASSETS_DIR);
        std::filesystem::is_directory(recorded, error))
        return Choose(kAssetsFolder, "GAME_ASSETS_DIR", recorded);
#endif
    // On Linux this link names the running program's file, so the search does not depend on the
    // directory the game was started from.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // For /opt/game/bin/run this tries /opt/game/bin/assets, /opt/game/assets, /opt/assets and
        // /assets, stopping at the first that exists.
        for (std::filesystem::path folder = executable.parent_path(); !folder.empty();
             folder = folder.parent_path()) {
            if (std::filesystem::is_directory(folder / "assets", error)) {
                nearest = folder / "assets";
                break;
            }
            // The parent of "/" is "/" again, so the walk would never end without this stop.
            if (folder == folder.root_path()) break;
        }
    }
    return Choose(kAssetsFolder, "GAME_ASSETS_DIR", nearest);
}

int Device::ScreenWidth() { return kScreenWidth.GetOr(SystemScreenSize().first); }

int Device::ScreenHeight() { return kScreenHeight.GetOr(SystemScreenSize().second); }

float Device::Dpi() { return static_cast<float>(kDpi.Get()); }

SafeAreaInsets Device::SafeArea() {
    // The values must stay in the member order of SafeAreaInsets: left, right, top, bottom.
    return {kSafeLeft.Get(), kSafeRight.Get(), kSafeTop.Get(), kSafeBottom.Get()};
}

SystemLanguage Device::LanguageFromLocale(std::string_view locale) {
    // Exact, case-sensitive names go first, so a setting such as "ChineseTraditional" is taken as
    // it stands before any locale parsing.
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.name == locale) return entry.language;
    }
    // "zh_TW.UTF-8@euro": language, then region or script, then encoding and modifier.
    const std::string lower = Lower(locale.substr(0, locale.find_first_of(".@")));
    // "zh_TW.UTF-8" has become "zh_tw" here and splits into "zh" and "tw". A locale without a
    // separator, such as "fr", keeps its whole text as the language and leaves the rest empty.
    const std::string language = lower.substr(0, lower.find_first_of("_-"));
    const std::string rest =
        language.size() < lower.size() ? lower.substr(language.size() + 1) : std::string();
    if (language.empty() || language == "c" || language == "posix") return SystemLanguage::Unknown;
    if (language == "zh") {
        // Scripts are matched by prefix so that a region may follow: "zh_Hant_TW" leaves "hant_tw"
        // and counts as traditional. Any other remainder, including none, means simplified.
        const bool traditional = rest == "tw" || rest == "hk" || rest == "mo" || rest.starts_with("hant");
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    for (const LanguageEntry& entry : kLanguages) {
        // Rows with an empty prefix are skipped here; they can be reached by name or by the "zh"
        // branch above.
        if (!entry.localePrefix.empty() && entry.localePrefix == language) return entry.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage Device::Language() {
    if (std::string set = kLanguage.Get(); !set.empty()) return LanguageFromLocale(set);
    // This is the POSIX order of precedence for messages. The first variable that is not empty
    // decides, even if its language turns out to be Unknown.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::string value = EnvOrEmpty(name); !value.empty()) return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

// The returned view points at a string literal in the table, so it stays valid for the life of the
// program.
std::string_view Device::LanguageName(SystemLanguage language) {
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.language == language) return entry.name;
    }
    return "Unknown";
}

std::string_view Device::LanguageAbbreviation(SystemLanguage language) {
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.language == language) return entry.abbreviation;
    }
    return "en";
}

std::string Device::Model() {
    if (std::string set = kModel.Get(); !set.empty()) return set;
    if (std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name"); !product.empty())
        return product;
    utsname names{};
    // Gives text such as "Linux x86_64" on a machine with no product name.
    if (uname(&names) == 0) return std::string(names.sysname) + " " + names.machine;
    return "Linux";
}

std::string Device::AppVersion() { return kAppVersion.Get(); }

std::uint32_t Device::RandomSeed() { return static_cast<std::uint32_t>(Random::StartSeed()); }

Result<std::string> Device::ApplyTimeZone() {
    if (std::string zone = kTimeZone.Get(); !zone.empty()) {
        // A zone that cannot be applied ends the call with the error instead of trying the next
        // source. Only this branch changes the clock; those below just report a zone.
        if (Status applied = WallClock::SetTimeZone(zone); !applied) return applied.GetError();
        return zone;
    }
    if (std::string zone = WallClock::TimeZone(); !zone.empty()) return zone;
    if (std::string tz = EnvOrEmpty("TZ"); !tz.empty()) return tz;
    if (std::string etc = ReadFirstLine("/etc/timezone"); !etc.empty()) return etc;
    return std::string("UTC");
}

bool Device::IsWebUrl(std::string_view url) {
    const std::string lower = Lower(url.substr(0, 8));
    const size_t scheme = lower.starts_with("http://") ? 7 : lower.starts_with("https://") ? 8 : 0;
    if (scheme == 0 || url.size() <= scheme) return false;
    // The cast matters because UTF-8 bytes of 0x80 and above are negative where char is signed and
    // would pass for control characters.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

Status Device::LaunchBrowser(std::string_view url) {
    if (!IsWebUrl(url)) return Error("device: refusing to open a non-web link");
    // Spawned directly, never through a shell, so the link cannot become a command.
    std::string target(url);
    // The argument list has to end in a null pointer, and posix_spawnp wants mutable,
    // null-terminated strings. That is why the view was first copied into target.
    std::array<char*, 3> arguments{const_cast<char*>("xdg-open"), target.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments.data(), environ) != 0)
        return Error("device: cannot start xdg-open");
    // xdg-open hands the link to the desktop and returns; reap it off the frame loop so no zombie stays.
    std::thread([child] {
        // The thread holds its own copy of the process id, since it can outlive the call that
        // started it.
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return {};
}

Status Device::OpenUrl(std::string_view url) {
    if (!IsWebUrl(url)) return Error("device: refusing to open a non-web link: " + std::string(url));
    // Recorded after the scheme check but before the setting is read, so a refused link leaves no
    // trace while one that is merely not opened does.
    g_requests.openedUrls.emplace_back(url);
    Log::EngineInfo("device: open url {}", url);
    if (!kOpenUrls.Get()) return {};
    return LaunchBrowser(url);
}

void Device::OpenStorePage() {
    ++g_requests.storePageOpens;
    Log::EngineInfo("device: open store page");
    if (std::string store = kStoreUrl.Get(); !store.empty()) {
        // Going through OpenUrl also adds the address to openedUrls, so with links enabled one
        // store visit shows up in both counters.
        if (kOpenUrls.Get()) static_cast<void>(OpenUrl(store));
    }
}

void Device::RequestExit() {
    g_requests.exitRequested = true;
    Log::EngineInfo("device: exit requested");
}

bool Device::IsExitRequested() { return g_requests.exitRequested; }

bool Device::IsPlayServicesAvailable() {
    ++g_requests.playServicesChecks;
    return HasPlayServices();
}

bool Device::HasPlayServices() { return kPlayServices.Get(); }

const Device::Requests& Device::RecordedRequests() { return g_requests; }

void Device::ClearRecordedRequests() { g_requests = {}; }

}  // namespace engine
