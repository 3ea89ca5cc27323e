#pragma once
// The "ads" verb of input scripts (docs/stand-ins.md, "Scripted calls"): "ads play PLACEMENT
// [LEVEL]" goes through the game's ad rules; "ads init", "ads load" and "ads show" call the ad SDK
// stand-in directly, as a bridge would, until the game's own ad wrapper has started it. Answers go
// to the script probe object.

namespace engine {
class EngineServices;
class ScriptedInputSource;
}  // namespace engine

void RegisterAdScriptVerbs(engine::EngineServices& services, engine::ScriptedInputSource& script);
