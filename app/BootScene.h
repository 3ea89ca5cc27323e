#pragma once
// The boot scene: its one component loads the main scene.

#include "engine/core/World.h"

#include <string>

inline constexpr const char* kBootSceneName = "Boot";
inline constexpr const char* kMainSceneName = "NewScene";

void RegisterScenes(engine::World& world, bool trace);
