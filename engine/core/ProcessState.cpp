#include "engine/core/ProcessState.h"

#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Resets {
    std::mutex lock;
    std::vector<std::pair<ResetStage, std::function<void()>>> entries;
};

// Built on first use: registrations run during static initialisation, in any order.
Resets& Registered() {
    static Resets resets;
    return resets;
}

}  // namespace

bool RegisterProcessReset(ResetStage stage, std::function<void()> reset) {
    Resets& resets = Registered();
    std::lock_guard lock(resets.lock);
    resets.entries.emplace_back(stage, std::move(reset));
    return true;
}

void ResetProcessState() {
    // A copy: a reset may register more (a singleton made while another is torn down).
    std::vector<std::pair<ResetStage, std::function<void()>>> entries;
    {
        Resets& resets = Registered();
        std::lock_guard lock(resets.lock);
        entries = resets.entries;
    }
    for (ResetStage stage : {ResetStage::Objects, ResetStage::Values})
        for (const auto& [entryStage, reset] : entries)
            if (entryStage == stage) reset();
    WallClock::SetFixedUtcMilliseconds(std::nullopt);
    static_cast<void>(WallClock::SetTimeZone(""));
    Settings::Instance().Clear();
}

}  // namespace engine
