#include "engine/device/Reachability.h"

#include "engine/core/Setting.h"

namespace engine {
namespace {

// The phone SDK's own words ("wifi", "mobile") are kept as aliases for older settings files.
const SettingEnum<Reachability> kReachability{
    "net.reachability",
    Reachability::LocalNetwork,
    {{Reachability::None, {"None", "offline"}},
     {Reachability::CarrierData, {"CarrierData", "mobile", "carrier"}},
     {Reachability::LocalNetwork, {"LocalNetwork", "wifi", "local"}}},
    "how the device reaches the internet; None takes the whole game offline"};

}  // namespace

Reachability CurrentReachability() { return kReachability.Get(); }

void SetReachability(Reachability reachability) { kReachability.Set(reachability); }

std::string_view ReachabilityName(Reachability reachability) { return kReachability.Name(reachability); }

}  // namespace engine
