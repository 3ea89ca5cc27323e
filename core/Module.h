#pragma once
// core's entry in the module list.

#include "engine/core/Module.h"

// Start makes core's services over the owner's preference store: the saved-state helper with its
// stand-in record and sources, the remote-image services, the colour-egg store and the stand-ins
// for the owners still to come or above core (no-space page, report centre, notification bridge,
// text table, data hub, account).
[[nodiscard]] const engine::Module& CoreModule();
