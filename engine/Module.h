#pragma once
// The engine's entry in the module list: the component types of its UI, scroller, animation,
// physics2d and fx libraries.

#include "engine/core/Module.h"

[[nodiscard]] const engine::Module& EngineModule();
