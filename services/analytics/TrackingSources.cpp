#include "services/analytics/TrackingSources.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"

std::int64_t InMemoryTrackingSources::ServerNowMilliseconds() const {
    return serverNowMilliseconds ? *serverNowMilliseconds : engine::WallClock::UtcNowMilliseconds();
}

const TrackingSources& TrackingSources::Get() {
    if (const auto* found = engine::FindService<TrackingSources>()) return *found;
    // Nothing reaches it but const reads: the fallback never changes.
    static const InMemoryTrackingSources standIn;
    return standIn;
}

namespace {

// Without a service owner (tools) the values have nowhere to go; they are kept here until the
// process reset.
InMemoryRemoteTuning& FallbackTuning() {
    static InMemoryRemoteTuning standIn;
    return standIn;
}

[[maybe_unused]] const bool kFallbackTuningReset =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        InMemoryRemoteTuning& tuning = FallbackTuning();
        tuning.downloadTimeOut.reset();
        tuning.rookieCompletedLine.reset();
        tuning.rookieFirstGift.reset();
    });

}  // namespace

RemoteTuningTargets& RemoteTuningTargets::Get() {
    if (auto* found = engine::FindService<RemoteTuningTargets>()) return *found;
    return FallbackTuning();
}
