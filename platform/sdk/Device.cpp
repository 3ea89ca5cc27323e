#include "engine/device/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/io/Io.h"
#include "platform/common/Common.h"
#include "platform/sdk/Sdk.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string Trim(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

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
        if (path == path.parent_path()) break;
        path = path.parent_path();
    }
    return path.empty() ? fs::path("/") : path;
}

std::string RandomHex(std::size_t digits) {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string text;
    for (std::size_t i = 0; i < digits; ++i) text += "0123456789abcdef"[nibble(device)];
    return text;
}

// An id made once and kept in the data folder, so it survives restarts like a phone's id does.
std::string StableId(const std::string& settingKey, const std::string& fileName, bool uuidForm) {
    const std::string configured = engine::Settings::Instance().GetString(settingKey);
    if (!configured.empty()) return configured;
    const fs::path path = DataFolder() / fileName;
    if (auto stored = engine::io::ReadText(path)) {
        std::string id = Trim(*stored);
        if (!id.empty()) return id;
    }
    std::string id = RandomHex(uuidForm ? 32 : 16);
    if (uuidForm) {
        id = id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" + id.substr(16, 4) + "-" +
             id.substr(20);
    }
    if (auto written = WriteFileAtomic(path, id + "\n"); !written) {
        engine::Log::EngineWarning("sdk: cannot keep {}: {}", fileName, written.GetError().Message());
    }
    return id;
}

std::int64_t Figure(std::string_view key, std::int64_t measured) {
    return engine::Settings::Instance().GetInt(key, measured);
}

}  // namespace

DeviceFigures ReadDeviceFigures() {
    const auto& settings = engine::Settings::Instance();
    DeviceFigures figures;
    figures.totalMemoryBytes = Figure("device.memoryBytes", MemInfoBytes("MemTotal"));
    figures.freeMemoryBytes = Figure("device.freeMemoryBytes", MemInfoBytes("MemAvailable"));
    figures.maxCpuFrequencyMHz = Figure("device.cpuMaxMHz", MaxCpuFrequencyMHz());
    figures.cpuCores = Figure("device.cpuCores", std::max<long>(1, ::sysconf(_SC_NPROCESSORS_CONF)));

    std::int64_t total = 0;
    std::int64_t free = 0;
    if (auto disk = engine::io::GetDiskSpace(ExistingAncestor(DataFolder()))) {
        total = static_cast<std::int64_t>(disk->totalBytes);
        free = static_cast<std::int64_t>(disk->freeBytes);
    }
    figures.totalDiskBytes = Figure("device.diskTotalBytes", total);
    figures.freeDiskBytes = Figure("device.diskFreeBytes", free);

    figures.model = engine::Device::Model();
    struct utsname names {};
    std::string release = ::uname(&names) == 0 ? names.release : "";
    figures.osVersion = settings.GetString("device.osVersion", release);
    return figures;
}

std::string DeviceId() { return StableId("device.id", "device-id", false); }
std::string AdvertisingId() { return StableId("device.advertisingId", "advertising-id", true); }

fs::path PicturesFolder() {
    const std::string configured = engine::Settings::Instance().GetString("platform.picturesFolder");
    if (!configured.empty()) return configured;
    const char* home = std::getenv("HOME");
    const fs::path homePath = home && *home ? fs::path(home) : fs::temp_directory_path();
    // The desktop's own answer first: XDG_PICTURES_DIR in user-dirs.dirs, as xdg-user-dir reads it.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path dirs = (config && *config ? fs::path(config) : homePath / ".config") / "user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.rfind("XDG_PICTURES_DIR=", 0) != 0) continue;
        std::string value = line.substr(17);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = homePath.string() + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return homePath / "Pictures";
}

fs::path ShareFolder() {
    const std::string configured = engine::Settings::Instance().GetString("platform.shareFolder");
    return configured.empty() ? PicturesFolder() / "ColorByNumber" / "Shared" : fs::path(configured);
}

fs::path GalleryFolder() {
    const std::string configured = engine::Settings::Instance().GetString("platform.galleryFolder");
    return configured.empty() ? PicturesFolder() / "ColorByNumber" : fs::path(configured);
}

fs::path ReportFolder() { return LogFolder() / "reports"; }

}  // namespace platform
