#pragma once
// The game process: owns the world and the engine services, and runs the frame loop.

#include "app/Options.h"
#include "engine/core/World.h"

#include <memory>

class App {
public:
    explicit App(const AppOptions& options);
    // Runs until quit (or the frame limit); returns the process exit code.
    int Run();

private:
    AppOptions m_options;
    std::unique_ptr<engine::World> m_world;
};
