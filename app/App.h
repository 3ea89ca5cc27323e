#pragma once
// The game process: owns the world and the engine services, and runs the frame loop.

#include "app/Options.h"
#include "core/Download.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/threads/WorkerPool.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDraw.h"

#include <memory>

class App {
public:
    explicit App(const AppOptions& options);
    // Runs until quit (or the frame limit); returns the process exit code.
    ~App();
    int Run();

private:
    AppOptions m_options;
    // Declaration order is teardown order in reverse: services go before the world they hook into.
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::GraphicsDevice> m_graphics;
    std::unique_ptr<engine::HttpClient> m_http;
    std::unique_ptr<engine::Input> m_input;
    std::unique_ptr<engine::SdlInputSource> m_desktopInput;
    std::unique_ptr<engine::ScriptedInputSource> m_scriptInput;
    std::unique_ptr<engine::WorldPointerDispatcher> m_worldPointer;
    std::unique_ptr<engine::UiRenderer> m_uiRenderer;
    std::unique_ptr<engine::WorkerPool> m_workers;
    std::unique_ptr<engine::TweenManager> m_tweens;
    std::unique_ptr<engine::PreferenceStore> m_prefs;
    // FIXME: stand-ins until the offline account and the catalogue exist.
    std::unique_ptr<InMemoryPlayerRecord> m_playerRecord;
    InMemoryPlayerPrefSources m_prefSources;
    Ambermoss::Utils::DownloadNetImageServices m_netImages;
    std::uint64_t m_exitHook = 0;
    std::uint64_t m_screenshotHook = 0;
    // A run option that cannot be honoured: Run() reports it and returns the exit code.
    std::string m_failure;
    int m_failureCode = 0;
    std::size_t m_screenshotsWritten = 0;

    void StartGraphics();
    void StartInput();
    void Fail(int exitCode, std::string message);
};
