#pragma once
// The game's two cameras: the main one only clears to the page's background; the painting camera
// ("DragCamera") in front of it draws the picture (the canvas fits and moves it), every layer but
// the UI's, which the UI camera draws.

#include "engine/core/World.h"

void CreateGameCameras(engine::World& world);
