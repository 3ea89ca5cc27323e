#include "engine/device/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Setting.h"
#include "engine/io/Io.h"
#include "platform/common/Common.h"
#include "platform/sdk/Sdk.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace platform {
namespace fs = std::filesystem;

namespace {

using engine::Setting;
const Setting<std::int64_t> kMemory{"device.memoryBytes", 0, "total memory; unset: /proc/meminfo"};
const Setting<std::int64_t> kFreeMemory{"device.freeMemoryBytes", 0, "free memory; unset: /proc/meminfo"};
const Setting<std::int64_t> kCpuMaxMHz{"device.cpuMaxMHz", 0,
                                       "CPU max frequency; unset: cpufreq, else /proc/cpuinfo"};
const Setting<std::int64_t> kCpuCores{"device.cpuCores", 0, "CPU cores; unset: the system's"};
const Setting<std::int64_t> kDiskTotal{"device.diskTotalBytes", 0,
                                       "disk size of the data folder; unset: measured"};
const Setting<std::int64_t> kDiskFree{"device.diskFreeBytes", 0,
                                      "free disk space of the data folder; unset: measured"};
const Setting<std::string> kOsVersion{"device.osVersion", "", "OS version text; unset: the kernel release"};
// The id and folder settings are read with Get and tested for emptiness, so an empty text counts
// as unset.
const Setting<std::string> kDeviceId{"device.id", "",
                                     "device id; unset: 16 hex digits made once, kept in <data>"};
const Setting<std::string> kAdvertisingId{"device.advertisingId", "",
                                          "advertising id; unset: a UUID made once, kept in <data>"};
const Setting<std::string> kPicturesFolder{"platform.picturesFolder", "",
                                           "pictures folder; unset: XDG_PICTURES_DIR, else ~/Pictures"};
const Setting<std::string> kShareFolder{"platform.shareFolder", "",
                                        "where shared images go; unset: <pictures>/ColorByNumber/Shared"};
const Setting<std::string> kGalleryFolder{"platform.galleryFolder", "",
                                          "where gallery saves go; unset: <pictures>/ColorByNumber"};

// The lambda takes unsigned char because std::isspace is undefined for negative char values, which
// UTF-8 bytes can be. Text of blanks alone ends up empty: the first erase removes it all and the
// second has nothing left to do.
std::string Trim(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The colon must follow the name directly, so a field that merely starts with the same letters is
// not taken. The kernel gives these values in units of 1024 bytes: "MemTotal:  2048 kB" gives 2048
// * 1024 = 2097152, as atoll skips the blanks and stops before "kB". An absent field or unreadable
// file gives 0.
std::int64_t MemInfoBytes(std::string_view field) {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0 && line.size() > field.size() && line[field.size()] == ':') {
            return std::atoll(line.c_str() + field.size() + 1) * 1024;
        }
    }
    return 0;
}

// Takes the highest figure over the cores, since they can differ. Folder entries without a cpufreq
// file fail the read and are skipped, and the error_code keeps an unopenable folder from throwing.
// sysfs reports kHz, so 3600000 becomes 3600 MHz; 0 is returned when neither source has a figure.
std::int64_t MaxCpuFrequencyMHz() {
    std::int64_t maxKHz = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/sys/devices/system/cpu", error)) {
        std::ifstream in(entry.path() / "cpufreq/cpuinfo_max_freq");
        std::int64_t kHz = 0;
        if (in >> kHz) maxKHz = std::max(maxKHz, kHz);
    }
    if (maxKHz > 0) return maxKHz / 1000;
    // Virtual machines often expose no cpufreq: the current clock in /proc/cpuinfo is the best figure.
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    double maxMHz = 0;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon != std::string::npos) maxMHz = std::max(maxMHz, std::atof(line.c_str() + colon + 1));
    }
    return static_cast<std::int64_t>(std::llround(maxMHz));
}

// statvfs needs an existing path: the data folder may not be made yet.
fs::path ExistingAncestor(fs::path path) {
    std::error_code error;
    while (!path.empty() && !fs::exists(path, error)) {
        // The root is its own parent, so without this test the loop would never end if even the
        // root were reported as missing.
        if (path == path.parent_path()) break;
        path = path.parent_path();
    }
    return path.empty() ? fs::path("/") : path;
}

// One 64-bit draw supplies 16 digits of 4 bits each, lowest bits first. A new draw is made at
// digits 0, 16 and so on, so 32 digits take two draws.
std::string RandomHex(std::size_t digits) {
    std::string text;
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i % 16 == 0) bits = engine::Random::Entropy();
        text += "0123456789abcdef"[bits & 15];
        bits >>= 4;
    }
    return text;
}

// An id made once and kept in the data folder, so it survives restarts like a phone's id does.
std::string StableId(const Setting<std::string>& setting, const std::string& fileName, bool uuidForm) {
    // A configured id is returned as it is, without the check applied to stored ones, and KeptId
    // is not called.
    const std::string configured = setting.Get();
    if (!configured.empty()) return configured;
    const std::size_t digits = uuidForm ? 32 : 16;
    return KeptId(
        fileName,
        [digits, uuidForm] {
            std::string id = RandomHex(digits);
            if (!uuidForm) return id;
            // Cuts the 32 digits into the UUID grouping 8-4-4-4-12; the last substr runs from
            // digit 20 to the end, which leaves 12.
            return id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" + id.substr(16, 4) +
                   "-" + id.substr(20);
        },
        [uuidForm](std::string_view stored) {
            // The plain form is accepted more widely than it is made: 1 to 64 letters, digits, "-"
            // or "_", not just 16 hex digits.
            if (uuidForm) return LooksLikeDeviceId(stored);
            return !stored.empty() && stored.size() <= 64 &&
                   std::all_of(stored.begin(), stored.end(), [](char c) {
                       return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                   });
        });
}

// The measured value is an argument, so the system is read even when the setting then replaces it.
std::int64_t Figure(const Setting<std::int64_t>& setting, std::int64_t measured) {
    return setting.GetOr(measured);
}

}  // namespace

DeviceFigures ReadDeviceFigures() {
    DeviceFigures figures;
    figures.totalMemoryBytes = Figure(kMemory, MemInfoBytes("MemTotal"));
    figures.freeMemoryBytes = Figure(kFreeMemory, MemInfoBytes("MemAvailable"));
    figures.maxCpuFrequencyMHz = Figure(kCpuMaxMHz, MaxCpuFrequencyMHz());
    // sysconf returns -1 on failure, which max turns into 1. It counts the configured processors,
    // including any that are offline.
    figures.cpuCores = Figure(kCpuCores, std::max<long>(1, ::sysconf(_SC_NPROCESSORS_CONF)));

    // Both stay 0 when the disk query fails, and the settings can still replace them.
    std::int64_t total = 0;
    std::int64_t free = 0;
    if (auto disk = engine::io::GetDiskSpace(ExistingAncestor(DataFolder()))) {
        total = static_cast<std::int64_t>(disk->totalBytes);
        free = static_cast<std::int64_t>(disk->freeBytes);
    }
    figures.totalDiskBytes = Figure(kDiskTotal, total);
    figures.freeDiskBytes = Figure(kDiskFree, free);

    figures.model = engine::Device::Model();
    struct utsname names {};
    std::string release = ::uname(&names) == 0 ? names.release : "";
    figures.osVersion = kOsVersion.GetOr(release);
    return figures;
}

std::string DeviceId() { return StableId(kDeviceId, "device-id", false); }
std::string AdvertisingId() { return StableId(kAdvertisingId, "advertising-id", true); }

// Order of choice: the setting, then the first usable line of user-dirs.dirs, then Pictures under
// the home folder. The path is only worked out here, not created.
fs::path PicturesFolder() {
    const std::string configured = kPicturesFolder.Get();
    if (!configured.empty()) return configured;
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the temporary folder then stands in for the home folder
    // in every path below.
    const fs::path homePath = home && *home ? fs::path(home) : fs::temp_directory_path();
    // The desktop's own answer first: XDG_PICTURES_DIR in user-dirs.dirs, as xdg-user-dir reads it.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path dirs = (config && *config ? fs::path(config) : homePath / ".config") / "user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.rfind("XDG_PICTURES_DIR=", 0) != 0) continue;
        // 17 is the length of "XDG_PICTURES_DIR=". The quotes are removed next, because the $HOME
        // test needs the value to start with the dollar sign.
        std::string value = line.substr(17);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With a home of /home/a, "$HOME/Bilder" becomes "/home/a/Bilder": the 5 characters of
        // "$HOME" are replaced and the rest is kept.
        if (value.rfind("$HOME", 0) == 0) value = homePath.string() + value.substr(5);
        // Only an absolute path is accepted. For anything else the loop goes on, so a later line
        // may still supply one.
        if (!value.empty() && value.front() == '/') return value;
    }
    return homePath / "Pictures";
}

// The default is built from PicturesFolder, not GalleryFolder: setting platform.galleryFolder
// alone does not move the shared images.
fs::path ShareFolder() {
    const std::string configured = kShareFolder.Get();
    return configured.empty() ? PicturesFolder() / "ColorByNumber" / "Shared" : fs::path(configured);
}

fs::path GalleryFolder() {
    const std::string configured = kGalleryFolder.Get();
    return configured.empty() ? PicturesFolder() / "ColorByNumber" : fs::path(configured);
}

fs::path ReportFolder() { return LogFolder() / "reports"; }

}  // namespace platform
