#pragma once
// Script verbs that open a picture and tap its regions in headless runs (docs/input-script.md):
// "picture open ID" opens the built-in picture on a painting camera, "picture press" puts finger 0
// down on the label of the next unfilled region (selecting its colour first), so the script's own
// "up 0" makes the tap go through the whole input path. Each fill saved is reported in
// <logs>/fills.jsonl only once its progress file is written.

namespace engine {
class ScriptedInputSource;
}

void RegisterFillScriptCommands(engine::ScriptedInputSource& script);
