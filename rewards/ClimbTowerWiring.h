#pragma once
// How the climb tower joins the game: its component types for templates and its answers to what
// lower folders ask of it (the completion's tower calls). The activity centre adds its manager.

namespace engine {
class EngineServices;
}

void RegisterClimbTowerTypes();
void StartClimbTower(engine::EngineServices& services);
