#pragma once
// A scratch folder: it hears the achievements' page-show popups in front of the answer the game
// has (rewards' model), adds the script verb "scratch NOTE" and the starter --scratch-starter, and
// writes what it saw into <logs>/scratch.jsonl.

#include "engine/core/Module.h"

const engine::Module& DiagnosticsModule();
