#pragma once
// How the climb tower joins the game: its component types for templates, its manager among the
// start-up managers, and its answers to what lower folders ask of it (the completion's tower calls).

namespace engine {
class EngineServices;
}

void RegisterClimbTowerTypes();
void StartClimbTower(engine::EngineServices& services);
