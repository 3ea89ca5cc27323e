#include "data/Module.h"

#include "data/HttpClientManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"

namespace {

// The game-server client lives on its own object for the whole run, across scene loads.
void StartData(engine::EngineServices& services) {
    engine::World* world = services.Find<engine::World>();
    if (!world) return;
    engine::Object& client = world->CreateObject("HttpClientManager");
    client.AddComponent<VX::HttpClientManager>();
    world->DontDestroyOnLoad(client);
}

}  // namespace

const engine::Module& DataModule() {
    static const engine::Module module{.name = "data", .start = &StartData};
    return module;
}
