/*
 * Runs the modules' optional hooks in list order, skipping null ones; only StartModules leaves
 * work behind, in the owner's teardown queue.
 */
#include "engine/core/Module.h"

#include "engine/core/EngineServices.h"

#include <string>

namespace engine {

void RegisterModuleTypes(ModuleList modules) {
    for (const Module* module : modules)
        if (module->registerTypes) module->registerTypes();
}

void StartModules(ModuleList modules, EngineServices& services) {
    for (const Module* module : modules) {
        if (module->start) module->start(services);
        if (!module->stop) continue;
        // Copies the stop pointer but refers to services, which must still exist when teardown
        // runs.
        services.AtTeardown(std::string(module->name) + " stop",
                            [stop = module->stop, &services] { stop(services); });
    }
}

void RegisterModuleScriptVerbs(ModuleList modules, EngineServices& services, ScriptedInputSource& script) {
    for (const Module* module : modules)
        if (module->registerScriptVerbs) module->registerScriptVerbs(services, script);
}

// The pointers lead into the modules' own starter arrays, which must outlive the returned list.
std::vector<const Starter*> ModuleStarters(ModuleList modules) {
    std::vector<const Starter*> starters;
    for (const Module* module : modules)
        for (const Starter& starter : module->starters) starters.push_back(&starter);
    return starters;
}

}  // namespace engine
