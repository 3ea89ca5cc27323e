#pragma once
// services' entry in the module list.

#include "engine/core/Module.h"

// Start makes the report centre answer for core's exception reports and the core bridge for its
// notifications, and, with a world, starts the maker-SDK bridges (BridgeStartup).
[[nodiscard]] const engine::Module& ServicesModule();
