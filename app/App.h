#pragma once
// The game process: makes the engine services through one owner, starts every folder's module,
// and runs the frame loop. Teardown is the owner's: everything goes in reverse order of creation.

#include "app/Options.h"

#include "engine/core/EngineServices.h"

namespace engine {
class World;
}

class StandInSession;

class App {
public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs until quit (or the frame limit); returns the process exit code.
    int Run();

private:
    static void SweepDataFolders();
    void CreateGraphicsDevice();
    void AttachGraphics();
    void StartInput();
    void RegisterDevelopmentScene(engine::World& world);
    void RegisterStarter(engine::World& world);
    void Fail(int exitCode, std::string message);
    [[nodiscard]] engine::World& World() const;

    AppOptions m_options;
    // After the options: the services' hooks read them until the last service is gone.
    engine::EngineServices m_services;
    // A run option that cannot be honoured: Run() reports it and returns the exit code.
    std::string m_failure;
    int m_failureCode = 0;
    std::size_t m_screenshotsWritten = 0;
    // The scene a folder's starter registered, loaded in place of the boot scene.
    std::string m_starterScene;
};
