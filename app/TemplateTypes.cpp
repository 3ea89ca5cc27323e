/*
 * Registers component types from the same GameModules() list that gives main() its starters.
 */
#include "app/TemplateTypes.h"

#include "app/GameModules.h"

void RegisterTemplateTypes() { engine::RegisterModuleTypes(GameModules()); }
