#pragma once
// The notification table: GameDataManager.PushConfig, in table order.
// data's module answers with its data hub's table; the stand-in serves tests and tools.

#include "core/ConfigRecords.h"

#include <vector>

// answered by data/: PushConfigSource
class PushConfigSource {
public:
    virtual ~PushConfigSource() = default;
    [[nodiscard]] virtual std::vector<PushInfoVo> PushConfig() = 0;

    // The running data hub's, or the stand-in.
    [[nodiscard]] static PushConfigSource& Get();
};

// The table it is given (none by default).
class InMemoryPushConfig final : public PushConfigSource {
public:
    [[nodiscard]] std::vector<PushInfoVo> PushConfig() override { return pushConfig; }
    std::vector<PushInfoVo> pushConfig;
};
