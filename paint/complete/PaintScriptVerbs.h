#pragma once
// The "paint" verb of input scripts (docs/input-script.md): open a built-in picture and fill it.

void RegisterPaintScriptVerbs();
