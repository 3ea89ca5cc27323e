#pragma once
// Every folder's module entry, in layer order: the engine first, then the game folders from the
// bottom up. The list is generated at configure time from the folders that have a Module.cpp.

#include "engine/core/Module.h"

[[nodiscard]] engine::ModuleList GameModules();
