#include "app/App.h"

#include "app/BootScene.h"
#include "app/TemplateTypes.h"
#include "core/CommonUtil.h"
#include "core/FileUtils.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Setting.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/fx/Fx.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/sdk/Sdk.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Without a window the game runs a short demonstration and exits on its own.
constexpr std::int64_t kDefaultHeadlessFrames = 90;
// Found before the first frame (the script) or during the run (a screenshot).
constexpr int kBadInput = 2;
constexpr int kRunFailed = 1;

const engine::Setting<bool> kVirtualClock{"app.virtualClock", false,
                                          "fixed frame period instead of the wall clock, as --virtual-clock"};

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
    const bool virtualClock = options.virtualClock || kVirtualClock.Get();
    m_world =
        std::make_unique<engine::World>(virtualClock ? engine::ClockMode::Virtual : engine::ClockMode::Real);
    // First Input hook of the frame, so requests sent by later hooks are answered next frame.
    m_http = std::make_unique<engine::HttpClient>(m_world->Hooks());
    m_workers = std::make_unique<engine::WorkerPool>();
    // Reproducible runs finish every worker item before the next frame.
    if (virtualClock) m_workers->SetDrainMode(engine::DrainMode::WaitForAll);
    m_workers->AttachTo(m_world->Hooks());
    m_tweens = std::make_unique<engine::TweenManager>(*m_world);
    Ambermoss::Utils::Download::SetHttpClient(m_http.get());
    FileUtils::SetWorkerPool(m_workers.get());
    CommonUtil::SetNetImageServices(&m_netImages);
    m_prefs = engine::PreferenceStore::OpenDefault();
    m_playerRecord = std::make_unique<InMemoryPlayerRecord>(*m_prefs);
    PlayerPrefHelper::Install(*m_prefs, *m_playerRecord, m_prefSources);
    engine::Object& lifecycle = m_world->CreateObject("AppLifecycle");
    lifecycle.AddComponent<AppLifecycle>(*m_prefs);
    m_world->DontDestroyOnLoad(lifecycle);
    m_exitHook = m_world->Hooks().Add(engine::FramePhase::Present, [this] {
        const bool scriptDone = m_scriptInput && m_scriptInput->IsFinished() && m_options.frames == 0;
        if (engine::Device::IsExitRequested() || scriptDone) m_world->Quit();
    });
    RegisterTemplateTypes();
    StartGraphics();
    StartInput();
    platform::StartSdkStandIn(m_world->Hooks());
    RegisterScenes(*m_world, options.trace);
}

void App::StartInput() {
    m_input = std::make_unique<engine::Input>();
    m_input->Attach(*m_world);
    if (m_graphics && !m_options.headless) {
        m_desktopInput = std::make_unique<engine::SdlInputSource>();
        m_input->AddSource(*m_desktopInput);
    }
    // One event system for the process: UI elements first, then world colliders through the
    // dispatcher's ray test (the dispatcher itself stays detached, so each touch arrives once).
    m_worldPointer = std::make_unique<engine::WorldPointerDispatcher>(*m_world);
    engine::Object& events = m_world->CreateObject("EventSystem");
    m_world->DontDestroyOnLoad(events);
    events.AddComponent<engine::EventSystem>().SetWorldRaycaster(
        [this](engine::Vector2 screen, engine::Vector3& hit) {
            return m_worldPointer->HitObject(screen, &hit);
        });
    if (m_options.scriptFile.empty()) return;
    m_scriptInput = std::make_unique<engine::ScriptedInputSource>(*m_world);
    m_scriptInput->SetOutputFolder(m_options.outputDir);
    m_scriptInput->SetScreenshotHandler([this](const std::filesystem::path& file) {
        if (engine::Status saved = engine::SaveScreenshot(file); !saved)
            Fail(kRunFailed, "screenshot " + file.string() + ": " + saved.GetError().Message());
    });
    m_scriptInput->SetIdleProbe([this] { return m_http->PendingCount() == 0; });
    if (engine::Status loaded = m_scriptInput->LoadFile(m_options.scriptFile); !loaded) {
        Fail(kBadInput, "--script " + m_options.scriptFile + ": " + loaded.GetError().Message());
        m_scriptInput.reset();
        return;
    }
    m_input->AddSource(*m_scriptInput);
}

void App::StartGraphics() {
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!m_options.headless && !hasDisplay) {
        std::printf("Colour by Number: no display found; running headless\n");
        m_options.headless = true;
    }
    const int width = engine::Device::ScreenWidth() > 0 ? engine::Device::ScreenWidth() : 540;
    const int height = engine::Device::ScreenHeight() > 0 ? engine::Device::ScreenHeight() : 960;
    engine::Result<std::unique_ptr<engine::GraphicsDevice>> device =
        m_options.headless
            ? engine::GraphicsDevice::CreateHeadless(width, height)
            : engine::GraphicsDevice::CreateWindow(engine::WindowSettings{width, height, "Colour by Number"});
    if (!device) {
        // The game logic still runs without pictures; say why there are none.
        engine::Log::Error("graphics: {}", device.GetError().Message());
        if (!m_options.screenshots.empty())
            Fail(kBadInput, "--screenshot needs graphics: " + device.GetError().Message());
        return;
    }
    m_graphics = std::move(*device);
    engine::InstallRenderHooks(*m_world, *m_graphics);
    engine::SetUiSpriteResolver(engine::LoadUiSprite);
    engine::UiScreen::SetSize(width, height);
    // After the cameras' hook: the UI draws over the scene.
    m_uiRenderer = std::make_unique<engine::UiRenderer>(*m_world);
    if (m_options.screenshots.empty()) return;
    m_screenshotHook = m_world->Hooks().Add(engine::FramePhase::Present, [this] {
        for (const AppOptions::Screenshot& shot : m_options.screenshots) {
            if (shot.frame != m_world->Time().frameCount) continue;
            if (engine::Status saved = engine::SaveScreenshot(shot.file); !saved) {
                Fail(kRunFailed, "--screenshot " + shot.file + ": " + saved.GetError().Message());
                return;
            }
            ++m_screenshotsWritten;
            std::printf("Colour by Number: wrote frame %lld to %s\n", static_cast<long long>(shot.frame),
                        shot.file.c_str());
        }
    });
}

App::~App() {
    CommonUtil::SetNetImageServices(nullptr);
    FileUtils::SetWorkerPool(nullptr);
    Ambermoss::Utils::Download::SetHttpClient(nullptr);
    platform::StopSdkStandIn();
    platform::AdMediation::Instance().Shutdown();
    platform::Analytics::Instance().Shutdown();
    platform::RemoteConfig::Instance().Shutdown();
    m_world->Hooks().Remove(m_exitHook);
    m_world->Hooks().Remove(m_screenshotHook);
    PlayerPrefHelper::ResetInstance();
    m_tweens.reset();
    m_workers.reset();
    m_uiRenderer.reset();
    m_worldPointer.reset();
    m_scriptInput.reset();
    m_desktopInput.reset();
    m_input.reset();
    m_http.reset();
    m_world.reset();
    m_graphics.reset();
    m_playerRecord.reset();
    m_prefs.reset();
}

void App::Fail(int exitCode, std::string message) {
    if (m_failureCode != 0) return;  // the first failure is the one to report
    m_failureCode = exitCode;
    m_failure = std::move(message);
    m_world->Quit();
}

int App::Run() {
    if (m_failureCode != 0) {
        std::fprintf(stderr, "game: %s\n", m_failure.c_str());
        return m_failureCode;
    }
    std::int64_t frames = m_options.frames;
    if (frames == 0 && m_options.headless && !m_scriptInput) frames = kDefaultHeadlessFrames;
    std::printf("Colour by Number: starting (%s, %s clock)\n", m_options.headless ? "headless" : "window",
                m_world->GetClockMode() == engine::ClockMode::Virtual ? "virtual" : "real");
    m_world->LoadScene(kBootSceneName);
    m_world->Run(frames);
    std::printf("Colour by Number: ran %lld frames in scene %s, exiting\n",
                static_cast<long long>(m_world->Time().frameCount), m_world->ActiveSceneName().c_str());
    if (m_failureCode == 0 && m_screenshotsWritten < m_options.screenshots.size())
        Fail(kRunFailed, "--screenshot: the run ended at frame " +
                             std::to_string(m_world->Time().frameCount) +
                             " before every screenshot's frame came");
    if (m_failureCode != 0) {
        std::fprintf(stderr, "game: %s\n", m_failure.c_str());
        return m_failureCode;
    }
    return 0;
}
