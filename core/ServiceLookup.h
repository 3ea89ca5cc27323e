#pragma once
// How core reaches a service whose owner may not be running: the current service owner's, else a
// built-in stand-in that answers with the least each caller needs.

#include "engine/core/EngineServices.h"

template <typename Interface, typename StandIn>
[[nodiscard]] Interface& ServiceOrStandIn() {
    if (Interface* found = engine::FindService<Interface>()) return *found;
    // Reached only through Interface, which has no setters: the fallback holds no state that changes.
    static StandIn standIn;
    return standIn;
}
