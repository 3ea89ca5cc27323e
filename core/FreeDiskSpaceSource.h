#pragma once
// The device's free disk space, as PerformanceManager.FreeDiskSpace answers it (the performance
// manager lives in core).

#include <cstdint>

class FreeDiskSpaceSource {
public:
    virtual ~FreeDiskSpaceSource() = default;
    // In bytes.
    [[nodiscard]] virtual std::int64_t FreeDiskSpace() = 0;

    // The running performance manager's, or the stand-in.
    [[nodiscard]] static FreeDiskSpaceSource& Get();
};

// Asks the device figures each time (tests and tools without a performance manager).
class SdkFreeDiskSpace final : public FreeDiskSpaceSource {
public:
    [[nodiscard]] std::int64_t FreeDiskSpace() override;
};
