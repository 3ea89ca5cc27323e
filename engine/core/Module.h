#pragma once
// How a folder of the game (and the engine itself) plugs into the process: one Module entry per
// folder, in its <folder>/Module.cpp. The build lists every such entry in layer order (see
// app/CMakeLists.txt), so adding a folder never edits the app's start-up code.
//
// Start-up order: every module's settings defaults, then every module's template types, then,
// once the engine services exist, every module's Start in layer order. Each Stop runs at teardown
// in reverse, while the services its Start found (and those it made) are still alive.

#include <nlohmann/json.hpp>

#include <span>
#include <string_view>

namespace engine {

class EngineServices;

struct Module {
    std::string_view name;
    // Registers the component types the folder's templates and scenes may name.
    void (*registerTypes)() = nullptr;
    // Settings the folder reads, with their defaults: an object of dotted keys. Loaded under what
    // the settings file and the command line already set.
    nlohmann::json (*settingsDefaults)() = nullptr;
    // After the engine services exist: may create the folder's own services through the owner.
    void (*start)(EngineServices& services) = nullptr;
    // At shutdown, before the services made by this Start (and anything made after it) go.
    void (*stop)(EngineServices& services) = nullptr;
};

using ModuleList = std::span<const Module* const>;

// Each module's defaults under the settings already set, in order.
void DeclareModuleSettings(ModuleList modules);
// Each module's template types, in order. Registering twice is harmless.
void RegisterModuleTypes(ModuleList modules);
// Each module's Start in order; its Stop is queued on the owner's teardown right after, so the
// stops run in reverse and interleave with the services the starts made.
void StartModules(ModuleList modules, EngineServices& services);

}  // namespace engine
