#pragma once
// How a folder of the game (and the engine itself) plugs into the process: one Module entry per
// folder, in its <folder>/Module.cpp. The build lists every such entry in layer order (see
// app/CMakeLists.txt), so adding a folder never edits the app's start-up code.
//
// A folder's settings are `engine::Setting` declarations beside the code that reads them (see
// Setting.h), so they need no entry here. Start-up order: every module's template types, then,
// once the engine services exist, every module's Start in layer order. Each Stop runs at teardown
// in reverse, while the services its Start found (and those it made) are still alive.
// What a folder offers the game's command line and input scripts is named here too, so the app
// names no folder: a starter option and the verbs of a scripted run.

#include "engine/core/Result.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class EngineServices;
class ScriptedInputSource;
class World;

// A command-line option that starts one of the folder's pages alone, in place of the game:
// "--option [VALUE]", the value optional (an option that follows is not taken for it).
struct Starter {
    std::string_view option;  // with its dashes: "--vector-starter"
    // The usage text's lines for it, each ending in a line break.
    std::string_view usage;
    // After the modules started: registers the scene that opens the page and returns its name, or
    // why the value cannot be opened (the game then ends before it starts).
    Result<std::string> (*registerScene)(World& world, std::string_view value) = nullptr;
};

struct Module {
    std::string_view name;
    // Registers the component types the folder's templates and scenes may name.
    void (*registerTypes)() = nullptr;
    // After the engine services exist: may create the folder's own services through the owner.
    void (*start)(EngineServices& services) = nullptr;
    // At shutdown, before the services made by this Start (and anything made after it) go.
    void (*stop)(EngineServices& services) = nullptr;
    // In a scripted run, after the template types and before the modules start and the script
    // loads: adds the folder's verbs, input sources and idle probes (docs/input-script.md).
    void (*registerScriptVerbs)(EngineServices& services, ScriptedInputSource& script) = nullptr;
    // The starters the folder adds to the command line.
    std::span<const Starter> starters;
};

using ModuleList = std::span<const Module* const>;

// Each module's template types, in order. Registering twice is harmless.
void RegisterModuleTypes(ModuleList modules);
// Each module's Start in order; its Stop is queued on the owner's teardown right after, so the
// stops run in reverse and interleave with the services the starts made.
void StartModules(ModuleList modules, EngineServices& services);
// Each module's script verbs, in order.
void RegisterModuleScriptVerbs(ModuleList modules, EngineServices& services, ScriptedInputSource& script);
// Every module's starters, in order.
[[nodiscard]] std::vector<const Starter*> ModuleStarters(ModuleList modules);

}  // namespace engine
