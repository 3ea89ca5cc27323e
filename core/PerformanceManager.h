#pragma once
// The device tier: reads the device's memory, CPU and disk figures once, sets the frame rate and
// vertical sync by tier at start, switches the rate between the painting pages and the rest, keeps
// the first free-disk-space answer and frees unreferenced assets on low memory (at most once every
// 2 seconds).

#include "core/FreeDiskSpaceSource.h"
#include "core/Singleton.h"

#include <cstdint>
#include <string_view>

enum class ModelLevel { High = 0, Medium = 1, Low = 2 };
[[nodiscard]] std::string_view ModelLevelName(ModelLevel level);

// The figures as the maker SDK reports them; services answers through its device bridge.
class DeviceFiguresSource {
public:
    virtual ~DeviceFiguresSource() = default;
    [[nodiscard]] virtual std::int64_t TotalMemoryBytes() = 0;
    [[nodiscard]] virtual std::int64_t NumberOfCPUCores() = 0;
    [[nodiscard]] virtual std::int64_t MaxCpuFreq() = 0;
    [[nodiscard]] virtual std::int64_t TotalDiskSpace() = 0;
    [[nodiscard]] virtual std::int64_t FreeDiskSpace() = 0;
    [[nodiscard]] virtual std::int64_t MemoryUsage() = 0;

    [[nodiscard]] static DeviceFiguresSource& Get();
};

// Straight to the SDK stand-in's device class.
class SdkDeviceFigures final : public DeviceFiguresSource {
public:
    [[nodiscard]] std::int64_t TotalMemoryBytes() override;
    [[nodiscard]] std::int64_t NumberOfCPUCores() override;
    [[nodiscard]] std::int64_t MaxCpuFreq() override;
    [[nodiscard]] std::int64_t TotalDiskSpace() override;
    [[nodiscard]] std::int64_t FreeDiskSpace() override;
    [[nodiscard]] std::int64_t MemoryUsage() override { return 0; }
};

class PerformanceManager final : public Singleton<PerformanceManager> {
public:
    static constexpr std::int64_t freeSpaceThreshold = 52428800;

    [[nodiscard]] int fpsSetted() const { return isPowerSaving ? 30 : 60; }
    [[nodiscard]] std::int64_t TotalDiskSpace() const { return totalDiskSpace; }
    [[nodiscard]] std::int64_t MaxCpuFreq() const { return maxCpuFreq; }
    [[nodiscard]] std::int64_t NumberOfCPUCores() const { return numberOfCPUCores; }
    [[nodiscard]] std::int64_t TotalMemorySize() const { return totalMemorySize; }
    // Asked once: a negative answer counts as not known yet.
    [[nodiscard]] std::int64_t FreeDiskSpace();
    [[nodiscard]] std::int64_t MemorySize();
    [[nodiscard]] float TotalMemoryGByteSize() const;
    [[nodiscard]] ModelLevel DeviceLevel() const { return modelLevel; }
    // The settings page's power-saving switch; it only tells the painting camera to save energy.
    [[nodiscard]] bool IsHighFpsLevel() const;
    void SetIsHighFpsLevel(bool on);

    void OpenHighFps();
    void ReverseFps();
    void SetTargetFPS(int targetFps);
    void SetMainMenuFPS() {}
    void SetUIPaintFPS() { OpenHighFps(); }
    void InitMode();
    void TryCleanMemory();
    void CalcStats();
    void CalcModelLevel();

protected:
    void Awake() override;
    void Start() override;
    void OnLowMemory() override;

private:
    ModelLevel modelLevel = ModelLevel::High;
    std::int64_t totalDiskSpace = 0;
    std::int64_t freeDiskSpace = -1;
    std::int64_t memorySize = 0;
    std::int64_t totalMemorySize = 0;
    std::int64_t maxCpuFreq = 0;
    std::int64_t numberOfCPUCores = 0;
    bool isPowerSaving = true;
    float timeStart = 0.0f;
    float lastCollectTS = 0.0f;
};

// The file writers' free-space question, answered by the performance manager's kept figure.
class PerformanceFreeDiskSpace final : public FreeDiskSpaceSource {
public:
    [[nodiscard]] std::int64_t FreeDiskSpace() override {
        return PerformanceManager::Instance().FreeDiskSpace();
    }
};
