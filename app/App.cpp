#include "app/App.h"

#include "app/BootScene.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"

#include <cstdio>

namespace {

// Without a window the game runs a short demonstration and exits on its own.
constexpr std::int64_t kDefaultHeadlessFrames = 90;

// Kept across scene loads: flushes saved state when the app pauses or quits, as the phone would.
class AppLifecycle final : public engine::Component {
public:
    explicit AppLifecycle(engine::PreferenceStore& prefs) : m_prefs(prefs) {}
    void OnApplicationPause(bool paused) override {
        if (paused) Flush();
    }
    void OnApplicationQuit() override { Flush(); }

private:
    void Flush() {
        if (engine::Status saved = m_prefs.Save(); !saved)
            engine::Log::Error("saving preferences failed: {}", saved.GetError().Message());
    }
    engine::PreferenceStore& m_prefs;
};

}  // namespace

App::App(const AppOptions& options) : m_options(options) {
    engine::Settings& settings = engine::Settings::Instance();
    if (!options.dataDir.empty()) settings.Set("folders.persistent", options.dataDir);
    if (engine::Result<std::string> zone = engine::Device::ApplyTimeZone(); !zone)
        engine::Log::Error("time zone: {}", zone.GetError().Message());
    const bool virtualClock = options.virtualClock || settings.GetBool("app.virtualClock");
    m_world = std::make_unique<engine::World>(virtualClock ? engine::ClockMode::Virtual : engine::ClockMode::Real);
    m_workers = std::make_unique<engine::WorkerPool>();
    // Reproducible runs finish every worker item before the next frame.
    if (virtualClock) m_workers->SetDrainMode(engine::DrainMode::WaitForAll);
    m_workers->AttachTo(m_world->Hooks());
    m_tweens = std::make_unique<engine::TweenManager>(*m_world);
    m_prefs = engine::PreferenceStore::OpenDefault();
    m_playerRecord = std::make_unique<InMemoryPlayerRecord>(*m_prefs);
    PlayerPrefHelper::Install(*m_prefs, *m_playerRecord, m_prefSources);
    engine::Object& lifecycle = m_world->CreateObject("AppLifecycle");
    lifecycle.AddComponent<AppLifecycle>(*m_prefs);
    m_world->DontDestroyOnLoad(lifecycle);
    m_exitHook = m_world->Hooks().Add(engine::FramePhase::Input, [this] {
        if (engine::Device::IsExitRequested()) m_world->Quit();
    });
    RegisterScenes(*m_world, options.trace);
}

App::~App() {
    m_world->Hooks().Remove(m_exitHook);
    PlayerPrefHelper::ResetInstance();
    m_tweens.reset();
    m_workers.reset();
    m_world.reset();
    m_playerRecord.reset();
    m_prefs.reset();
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
