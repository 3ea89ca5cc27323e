#pragma once
// services' entry in the module list.

#include "engine/core/Module.h"

// Start makes the report centre answer for core's exception reports, the core bridge for its
// notifications and the ad rules for the popup queue's ad state, and, with a world, starts the
// maker-SDK bridges (BridgeStartup), the analytics reporter and the ad rules (AdManager).
[[nodiscard]] const engine::Module& ServicesModule();
