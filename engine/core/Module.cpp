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
        services.AtTeardown(std::string(module->name) + " stop",
                            [stop = module->stop, &services] { stop(services); });
    }
}

}  // namespace engine
