#pragma once
// The development tools: the test panels of the account library and the SDKs, the rendering and
// input tests and the small test components, which act only in the diagnostics scene
// (game --scene diagnostics); and the SDK bridge's debug log, which normal play uses.

#include "engine/core/Module.h"

const engine::Module& DiagnosticsModule();
