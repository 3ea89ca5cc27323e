#include "engine/core/Module.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Settings.h"

#include <string>

namespace engine {

void DeclareModuleSettings(ModuleList modules) {
    Settings& settings = Settings::Instance();
    for (const Module* module : modules) {
        if (!module->settingsDefaults) continue;
        const nlohmann::json defaults = module->settingsDefaults();
        if (!defaults.is_object()) continue;
        for (const auto& [key, value] : defaults.items())
            if (!settings.Has(key)) settings.Set(key, value);
    }
}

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
