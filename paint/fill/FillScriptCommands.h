#pragma once
// The script verb that taps a picture's regions in headless runs (docs/input-script.md; "paint ID"
// opens one): "picture press" puts finger 0 down on the label of the next unfilled region (selecting
// its colour first), so the script's own "up 0" makes the tap go through the whole input path. Each
// fill saved is reported in <logs>/fills.jsonl only once its progress file is written.

namespace engine {
class ScriptedInputSource;
}

void RegisterFillScriptCommands(engine::ScriptedInputSource& script);
