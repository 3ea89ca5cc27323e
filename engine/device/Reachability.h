#pragma once
// How the device reaches the internet: one setting, "net.reachability", read by the HTTP client,
// the game's network checks and the SDK stand-in alike, so offline means offline everywhere.

#include <string_view>

namespace engine {

enum class Reachability { None, CarrierData, LocalNetwork };

// LocalNetwork when unset.
[[nodiscard]] Reachability CurrentReachability();
// Writes the setting; listeners hear of the change in the next frame.
void SetReachability(Reachability reachability);
[[nodiscard]] std::string_view ReachabilityName(Reachability reachability);

}  // namespace engine
