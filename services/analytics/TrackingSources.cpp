#include "services/analytics/TrackingSources.h"

#include "engine/core/EngineServices.h"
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

RemoteTuningTargets& RemoteTuningTargets::Get() {
    if (auto* found = engine::FindService<RemoteTuningTargets>()) return *found;
    // Without a service owner (tools) the values have nowhere to go; they are dropped here.
    static InMemoryRemoteTuning standIn;
    return standIn;
}
