/*
 * Provides new TextTable, Popups and Pages objects as services and sets Loader::factory to an
 * empty function.
 */
#include "core/Neighbours.h"
#include "engine/core/EngineServices.h"

void StartUi(engine::EngineServices& services) {
    services.Provide<TextTable>(services.Create<TextTable>());
    services.Provide<Popups>(services.Create<Popups>());
    services.Provide<Pages>(services.Create<Pages>());
    Loader::factory = [] {};
}
