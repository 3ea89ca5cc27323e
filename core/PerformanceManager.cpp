/*
 * Grades the device by memory, processor frequency and core count, and sets the frame rate and
 * vertical sync to suit. Awake reads the figures and Start grades from them, so that order must
 * hold. The frame rate set in Awake lasts only until Start, where the grading sets 30 or 60. Disk
 * and memory readings are fetched on first request and then kept, and a low-memory signal leads to
 * a rate-limited trim of the resource cache.
 */
#include "core/PerformanceManager.h"

#include "core/ServiceLookup.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "platform/sdk/Sdk.h"

namespace {

constexpr std::string_view kPowerSavingKey = "powerSavingState";
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;

platform::SdkClassHandle DeviceClass() {
    return platform::SdkClassHandle::Load(platform::SdkClassNames::kBaseNativeUtil);
}

// The manager's own world once attached; a detached instance acts on the current one.
engine::World* WorldOf(const engine::Component& manager) {
    // The result may be null for a detached instance, so callers check it before use.
    return manager.IsAttached() ? manager.GetWorld() : engine::World::CurrentOrNull();
}

}  // namespace

std::string_view ModelLevelName(ModelLevel level) {
    switch (level) {
        case ModelLevel::High:
            return "High";
        case ModelLevel::Medium:
            return "Medium";
        case ModelLevel::Low:
            return "Low";
    }
    // Reached only by a value outside the enumeration, which is reported as High.
    return "High";
}

DeviceFiguresSource& DeviceFiguresSource::Get() {
    return ServiceOrStandIn<DeviceFiguresSource, SdkDeviceFigures>();
}

std::int64_t SdkDeviceFigures::TotalMemoryBytes() {
    return DeviceClass().CallStaticAs<std::int64_t>("getTotalRamSpace");
}
std::int64_t SdkDeviceFigures::NumberOfCPUCores() {
    return DeviceClass().CallStaticAs<std::int64_t>("getNumberOfCPUCores");
}
std::int64_t SdkDeviceFigures::MaxCpuFreq() {
    return DeviceClass().CallStaticAs<std::int64_t>("getMaxCpuFreq");
}
std::int64_t SdkDeviceFigures::TotalDiskSpace() {
    return DeviceClass().CallStaticAs<std::int64_t>("getTotalDiskSpace");
}
std::int64_t SdkDeviceFigures::FreeDiskSpace() {
    return DeviceClass().CallStaticAs<std::int64_t>("getFreeDiskSpace");
}

void PerformanceManager::Awake() {
    Singleton::Awake();
    // Has to run before Start, because CalcModelLevel works on the stored figures and does not
    // read them itself.
    CalcStats();
    isPowerSaving = false;
    OpenHighFps();
}

void PerformanceManager::Start() {
    timeStart = static_cast<float>(GetWorld()->Time().realtimeSinceStartup);
    CalcModelLevel();
}

void PerformanceManager::CalcStats() {
    DeviceFiguresSource& figures = DeviceFiguresSource::Get();
    totalMemorySize = figures.TotalMemoryBytes();
    numberOfCPUCores = figures.NumberOfCPUCores();
    maxCpuFreq = figures.MaxCpuFreq();
    totalDiskSpace = figures.TotalDiskSpace();
}

float PerformanceManager::TotalMemoryGByteSize() const {
    // Divided as double and narrowed afterwards, since a float cannot hold large byte counts
    // exactly. 3221225472 bytes give 3.0.
    return static_cast<float>(static_cast<double>(totalMemorySize) / kGiB);
}

void PerformanceManager::CalcModelLevel() {
    const float memory = TotalMemoryGByteSize();
    engine::Log::Info("totalMemoryGByteSize = {},maxCpuFreq = {}，numberOfCpuCores = {}", memory, maxCpuFreq,
                      numberOfCPUCores);
    engine::World* world = WorldOf(*this);
    // Either weak figure alone is enough for Low, so a figure of 0 for memory or frequency also
    // ends here. Exactly 1.0 of memory is still Low.
    if (memory <= 1.0f || maxCpuFreq < 1536) {
        modelLevel = ModelLevel::Low;
        if (world) world->SetVSyncCount(2);
        SetTargetFPS(30);
    } else {
        // High needs all three conditions. With 3.0 of memory and 4 cores, a frequency of 2000
        // gives High and 1700 gives Medium; both run at 60.
        modelLevel = maxCpuFreq >= 1844 && memory >= 2.5f && numberOfCPUCores >= 4 ? ModelLevel::High
                                                                                   : ModelLevel::Medium;
        if (world) world->SetVSyncCount(1);
        SetTargetFPS(60);
    }
    engine::Log::Info("[机型配置] modeLevel =  {}", ModelLevelName(modelLevel));
}

std::int64_t PerformanceManager::FreeDiskSpace() {
    // A negative value means not read yet. After a successful read the same number is returned
    // from then on, even if the disk fills up meanwhile.
    if (freeDiskSpace >= 0) return freeDiskSpace;
    freeDiskSpace = DeviceFiguresSource::Get().FreeDiskSpace();
    return freeDiskSpace;
}

std::int64_t PerformanceManager::MemorySize() {
    // Here 0 marks the unread state, so a source that answers 0 is asked again next time.
    if (memorySize != 0) return memorySize;
    memorySize = DeviceFiguresSource::Get().MemoryUsage();
    return memorySize;
}

bool PerformanceManager::IsHighFpsLevel() const {
    const auto* store = engine::FindService<engine::PreferenceStore>();
    // A missing store and a missing key both read as false.
    return store && store->GetInt(kPowerSavingKey, 0) != 0;
}

void PerformanceManager::SetIsHighFpsLevel(bool on) {
    auto* store = engine::FindService<engine::PreferenceStore>();
    if (!store) return;
    // Saved at once, so the choice does not wait for a later save; a failed save is ignored.
    store->SetInt(kPowerSavingKey, on ? 1 : 0);
    (void)store->Save();
}

void PerformanceManager::OpenHighFps() { SetTargetFPS(fpsSetted()); }
void PerformanceManager::ReverseFps() { SetTargetFPS(30); }

void PerformanceManager::SetTargetFPS(int targetFps) {
    if (engine::World* world = WorldOf(*this)) world->SetTargetFrameRate(targetFps);
}

void PerformanceManager::InitMode() {
    isPowerSaving = false;
    OpenHighFps();
}

void PerformanceManager::TryCleanMemory() {
    engine::World* world = WorldOf(*this);
    const float now = world ? static_cast<float>(world->Time().realtimeSinceStartup) : 0.0f;
    // Trims at most once in any two seconds: after one at 10.0, a call at 12.0 does nothing and
    // one at 12.5 trims again.
    if (now - lastCollectTS <= 2.0f) return;
    // No garbage collector here: dropping the parsed-resource cache is the whole clean-up.
    engine::Resources::TrimCache();
    lastCollectTS = now;
    engine::Log::Info("did collect to release memory");
}

void PerformanceManager::OnLowMemory() {
    engine::Log::Error("Receive low memory warnning.");
    // Subject to the same two-second limit, so a warning right after a trim is only logged.
    TryCleanMemory();
}
