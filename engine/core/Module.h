#pragma once
// How a folder of the game (and the engine itself) plugs into the process: one Module entry per
// folder, in its <folder>/Module.cpp. The build lists every such entry in layer order (see
// app/CMakeLists.txt), so adding a folder never edits the app's start-up code.
//
// A folder's settings are `engine::Setting` declarations beside the code that reads them (see
// Setting.h), so they need no entry here. Start-up order: every module's template types, then,
// once the engine services exist, every module's Start in layer order. Each Stop runs at teardown
// in reverse, while the services its Start found (and those it made) are still alive.

#include <span>
#include <string_view>

namespace engine {

class EngineServices;

struct Module {
    std::string_view name;
    // Registers the component types the folder's templates and scenes may name.
    void (*registerTypes)() = nullptr;
    // After the engine services exist: may create the folder's own services through the owner.
    void (*start)(EngineServices& services) = nullptr;
    // At shutdown, before the services made by this Start (and anything made after it) go.
    void (*stop)(EngineServices& services) = nullptr;
};

using ModuleList = std::span<const Module* const>;

// Each module's template types, in order. Registering twice is harmless.
void RegisterModuleTypes(ModuleList modules);
// Each module's Start in order; its Stop is queued on the owner's teardown right after, so the
// stops run in reverse and interleave with the services the starts made.
void StartModules(ModuleList modules, EngineServices& services);

}  // namespace engine
