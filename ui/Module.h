/*
 * Declares the accessor for the UI module's registration and start record.
 */
#pragma once

#include "engine/core/Module.h"

const engine::Module& UiModule();
