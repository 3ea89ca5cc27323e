#include "app/App.h"

#include "app/BootScene.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <cstdio>

namespace {
// Without a window the game runs a short demonstration and exits on its own.
constexpr std::int64_t kDefaultHeadlessFrames = 90;
}  // namespace

App::App(const AppOptions& options) : m_options(options) {
    engine::Settings& settings = engine::Settings::Instance();
    if (!options.dataDir.empty()) settings.Set("folders.persistent", options.dataDir);
    const bool virtualClock = options.virtualClock || settings.GetBool("app.virtualClock");
    m_world = std::make_unique<engine::World>(virtualClock ? engine::ClockMode::Virtual : engine::ClockMode::Real);
    m_workers = std::make_unique<engine::WorkerPool>();
    // Reproducible runs finish every worker item before the next frame.
    if (virtualClock) m_workers->SetDrainMode(engine::DrainMode::WaitForAll);
    m_workers->AttachTo(m_world->Hooks());
    m_tweens = std::make_unique<engine::TweenManager>(*m_world);
    RegisterScenes(*m_world, options.trace);
}

App::~App() {
    m_tweens.reset();
    m_workers.reset();
    m_world.reset();
}

int App::Run() {
    std::int64_t frames = m_options.frames;
    // FIXME: the desktop window arrives with the renderer; until then every run is headless.
    if (frames == 0) frames = kDefaultHeadlessFrames;
    std::printf("Colour by Number: starting (%s, %s clock)\n", m_options.headless ? "headless" : "no window yet",
                m_world->GetClockMode() == engine::ClockMode::Virtual ? "virtual" : "real");
    m_world->LoadScene(kBootSceneName);
    m_world->Run(frames);
    std::printf("Colour by Number: ran %lld frames in scene %s, exiting\n",
                static_cast<long long>(m_world->Time().frameCount), m_world->ActiveSceneName().c_str());
    return 0;
}
