#pragma once
// The game's own effect shaders ship as files under assets/Shaders (docs/materials.md) and are
// loaded on first need rather than at start-up.

#include "engine/gfx/Gfx.h"

#include <memory>
#include <string_view>

// The named shader, loading the game's shader folder first when it is not known yet (a failure is
// logged); null when it is still unknown.
std::shared_ptr<engine::Shader> FindGameShader(std::string_view name);

// A built-in material by resource path ("Meterial/LightFlow": its JSON file under the assets), with
// the game's shader folder loaded first; made once per process. Null (logged) when it cannot be made.
std::shared_ptr<engine::Material> LoadBuiltInMaterial(std::string_view path);
