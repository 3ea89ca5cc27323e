#pragma once
// rewards' entry in the module list.

#include "engine/core/Module.h"

[[nodiscard]] const engine::Module& RewardsModule();
