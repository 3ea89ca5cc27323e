#include "app/App.h"

#include "app/BootScene.h"
#include "app/GameModules.h"
#include "app/StandIns.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Random.h"
#include "engine/core/Setting.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "engine/net/HttpClient.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Template.h"
#include "engine/threads/WorkerPool.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"
#include "platform/common/Common.h"
#include "platform/sdk/Sdk.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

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

// Script verbs that save the way the game does, for runs that check what survives a kill:
// "prefs set KEY VALUE", "prefs save", "progress NAME TEXT" (<data>/progress/NAME, a durable
// write). A save is reported in <logs>/saves.jsonl only once it has returned.
void RegisterSaveCommands(engine::ScriptedInputSource& script, engine::PreferenceStore& prefs) {
    static const platform::JsonLinesRecorder saves("saves.jsonl");
    auto unsaved = std::make_shared<nlohmann::json>(nlohmann::json::object());
    script.RegisterCommand("prefs", [&prefs, unsaved](std::span<const std::string> words) {
        if (words.size() == 3 && words[0] == "set") {
            prefs.SetString(words[1], words[2]);
            (*unsaved)[words[1]] = words[2];
        } else if (words.size() == 1 && words[0] == "save") {
            if (engine::Status saved = prefs.Save(); !saved) {
                engine::Log::Error("script: prefs save failed: {}", saved.GetError().Message());
            } else {
                saves.Record({{"prefs", *unsaved}});
                *unsaved = nlohmann::json::object();
            }
        } else {
            engine::Log::Error("script: prefs takes set KEY VALUE or save");
        }
    });
    script.RegisterCommand("progress", [](std::span<const std::string> words) {
        const std::filesystem::path folder = engine::Folders::Persistent() / "progress";
        auto file = words.size() == 2 ? engine::io::ChildPath(folder, words[0]) : engine::Error("");
        if (!file) {
            engine::Log::Error("script: progress takes NAME TEXT");
            return;
        }
        engine::Status saved = engine::io::CreateFolders(folder);
        if (saved) saved = engine::io::WriteText(*file, words[1]);
        if (!saved)
            engine::Log::Error("script: progress not saved: {}", saved.GetError().Message());
        else
            saves.Record({{"progress", words[0]}, {"text", words[1]}});
    });
}

// "memory LABEL": the process's resident set and heap in use, in <logs>/memory.jsonl, for runs
// that measure what opening and leaving pictures costs.
void RegisterMemoryCommand(engine::ScriptedInputSource& script) {
    static const platform::JsonLinesRecorder memory("memory.jsonl");
    script.RegisterCommand("memory", [](std::span<const std::string> words) {
        if (words.size() != 1) {
            engine::Log::Error("script: memory takes LABEL");
            return;
        }
        constexpr double kMegabyte = 1024.0 * 1024.0;
        memory.Record({{"label", words[0]},
                       {"residentMB", static_cast<double>(engine::ResidentBytes()) / kMegabyte},
                       {"heapMB", static_cast<double>(engine::HeapInUseBytes()) / kMegabyte}});
    });
}

// A frame hook removed at its place in the teardown.
void RemoveAtTeardown(engine::EngineServices& services, engine::World& world, engine::FrameHooks::Id hook) {
    services.AtTeardown("frame hook", [&world, hook] { world.Hooks().Remove(hook); });
}

}  // namespace

App::App(const AppOptions& options) : m_options(options) {
    engine::Settings& settings = engine::Settings::Instance();
    if (!options.dataDir.empty()) settings.Set("folders.persistent", options.dataDir);
    const bool virtualClock = options.virtualClock || kVirtualClock.Get();
    // A virtual-clock run repeats itself: every random pick and every id it makes comes from a
    // fixed seed unless a seed setting picks another.
    if (virtualClock) engine::Random::MakeReproducible();
    SweepDataFolders();

    // Made before the world and the store, so both are gone before them: destroying the world's
    // textures needs the GL context, and the lifecycle component flushes the store to the end.
    CreateGraphicsDevice();
    engine::PreferenceStore& prefs = m_services.Adopt(engine::PreferenceStore::OpenDefault());
    engine::World& world =
        m_services.Create<engine::World>(virtualClock ? engine::ClockMode::Virtual : engine::ClockMode::Real);
    // Before any other service hooks into the frame: the stand-ins' clock goes first.
    m_services.Create<StandInSession>(world);
    // First Input hook after the stand-ins' clock, so requests sent by later hooks are answered next frame.
    engine::HttpClient& http = m_services.Create<engine::HttpClient>(world.Hooks());
    http.SetWaitForDecodes(virtualClock);
    http.SetAnswerInNextFrame(virtualClock);
    engine::WorkerPool& workers = m_services.Create<engine::WorkerPool>();
    // Reproducible runs finish every worker item before the next frame.
    if (virtualClock) workers.SetDrainMode(engine::DrainMode::WaitForAll);
    workers.AttachTo(world.Hooks());
    m_services.Create<engine::TweenManager>(world);

    engine::Object& lifecycle = world.CreateObject("AppLifecycle");
    lifecycle.AddComponent<AppLifecycle>(prefs);
    world.DontDestroyOnLoad(lifecycle);
    RemoveAtTeardown(m_services, world, world.Hooks().Add(engine::FramePhase::Present, [this] {
        const auto* script = m_services.Find<engine::ScriptedInputSource>();
        const bool scriptDone = script && script->IsFinished() && m_options.frames == 0;
        if (engine::Device::IsExitRequested() || scriptDone) World().Quit();
    }));
    engine::RegisterModuleTypes(GameModules());
    AttachGraphics();
    StartInput();
    platform::StartSdkStandIn(world.Hooks());
    engine::StartModules(GameModules(), m_services);
    // Two folders answering one interface is a start-up bug, not a race the later module wins.
    for (const std::string& refused : m_services.Refusals())
        Fail(kRunFailed, "start-up: a second module provides " + refused + "; its owner replaces the first");
    // First at teardown: the game's destroy hooks still reach every service, the modules' included.
    m_services.AtTeardown("world objects", [&world] { world.DestroyAllObjects(); });
    RegisterScenes(world, options.trace);
    if (!options.scene.empty()) RegisterDevelopmentScene(world);
    if (options.starter) RegisterStarter(world);
}

// A folder's page alone, in place of the boot scene.
void App::RegisterStarter(engine::World& world) {
    engine::Result<std::string> scene = m_options.starter->registerScene(world, m_options.starterValue);
    if (!scene) {
        Fail(kBadInput, std::string(m_options.starter->option) + " " + scene.GetError().Message());
        return;
    }
    m_starterScene = std::move(*scene);
}

// Started in place of the boot scene, so the game's own start-up does not run in it.
void App::RegisterDevelopmentScene(engine::World& world) {
    const std::string resource = "Scenes/" + m_options.scene;
    const std::filesystem::path file = engine::Folders::Assets() / (resource + ".json");
    if (!engine::io::IsFile(file)) {
        Fail(kBadInput, "--scene " + m_options.scene + ": no scene file " + file.string());
        return;
    }
    engine::Templates::RegisterJsonScene(world, m_options.scene, resource);
}

App::~App() { m_services.Clear(); }

// Before the store opens and before any worker exists, so no write of this run is in flight.
void App::SweepDataFolders() {
    for (const std::filesystem::path& folder : {engine::Folders::Persistent(), engine::Folders::AppData()}) {
        const engine::io::SweepCounts swept = engine::io::SweepLeftovers(folder);
        if (swept.temporaries > 0 || swept.setAside > 0)
            engine::Log::EngineInfo("start-up: removed {} unfinished writes and {} old set-aside files in {}",
                                    swept.temporaries, swept.setAside, folder.string());
    }
}

engine::World& App::World() const { return m_services.Get<engine::World>(); }

void App::StartInput() {
    engine::World& world = World();
    engine::Input& input = m_services.Create<engine::Input>();
    input.Attach(world);
    if (m_services.Find<engine::GraphicsDevice>() && !m_options.headless)
        input.AddSource(m_services.Create<engine::SdlInputSource>());
    // One event system for the process: UI elements first, then world colliders through the
    // dispatcher's ray test (the dispatcher itself stays detached, so each touch arrives once).
    engine::WorldPointerDispatcher& pointer = m_services.Create<engine::WorldPointerDispatcher>(world);
    engine::Object& events = world.CreateObject("EventSystem");
    world.DontDestroyOnLoad(events);
    events.AddComponent<engine::EventSystem>().SetWorldRaycaster(
        [&pointer](engine::Vector2 screen, engine::Vector3& hit) { return pointer.HitObject(screen, &hit); });
    if (m_options.scriptFile.empty()) return;
    auto script = std::make_unique<engine::ScriptedInputSource>(world);
    script->SetOutputFolder(m_options.outputDir);
    script->SetScreenshotHandler([this](const std::filesystem::path& file) {
        if (engine::Status saved = engine::SaveScreenshot(file); !saved)
            Fail(kRunFailed, "screenshot " + file.string() + ": " + saved.GetError().Message());
    });
    script->AddIdleProbe([this] {
        const auto* http = m_services.Find<engine::HttpClient>();
        return !http || http->PendingCount() == 0;
    });
    m_services.Get<StandInSession>().RegisterScriptCommands(*script);
    RegisterSaveCommands(*script, m_services.Get<engine::PreferenceStore>());
    RegisterMemoryCommand(*script);
    // The folders' own verbs and players: their input sources feed before the script's own.
    engine::RegisterModuleScriptVerbs(GameModules(), m_services, *script);
    if (engine::Status loaded = script->LoadFile(m_options.scriptFile); !loaded) {
        Fail(kBadInput, "--script " + m_options.scriptFile + ": " + loaded.GetError().Message());
        return;
    }
    input.AddSource(m_services.Adopt(std::move(script)));
}

void App::CreateGraphicsDevice() {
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
    m_services.Adopt(std::move(*device));
    engine::UiScreen::SetSize(width, height);
}

void App::AttachGraphics() {
    engine::GraphicsDevice* graphics = m_services.Find<engine::GraphicsDevice>();
    if (!graphics) return;
    engine::World& world = World();
    engine::InstallRenderHooks(world, *graphics);
    m_services.Create<engine::UiSpriteLoader>(engine::KeepingUiSpriteLoader());
    // After the cameras' hook: the UI draws over the scene.
    m_services.Create<engine::UiRenderer>(world);
    if (m_options.screenshots.empty()) return;
    RemoveAtTeardown(m_services, world, world.Hooks().Add(engine::FramePhase::Present, [this] {
        for (const AppOptions::Screenshot& shot : m_options.screenshots) {
            if (shot.frame != World().Time().frameCount) continue;
            if (engine::Status saved = engine::SaveScreenshot(shot.file); !saved) {
                Fail(kRunFailed, "--screenshot " + shot.file + ": " + saved.GetError().Message());
                return;
            }
            ++m_screenshotsWritten;
            std::printf("Colour by Number: wrote frame %lld to %s\n", static_cast<long long>(shot.frame),
                        shot.file.c_str());
        }
    }));
}

void App::Fail(int exitCode, std::string message) {
    if (m_failureCode != 0) return;  // the first failure is the one to report
    m_failureCode = exitCode;
    m_failure = std::move(message);
    // Before the world exists, Run() reports the failure without starting it.
    if (auto* world = m_services.Find<engine::World>()) world->Quit();
}

int App::Run() {
    if (m_failureCode != 0) {
        std::fprintf(stderr, "game: %s\n", m_failure.c_str());
        return m_failureCode;
    }
    engine::World& world = World();
    std::int64_t frames = m_options.frames;
    if (frames == 0 && m_options.headless && !m_services.Find<engine::ScriptedInputSource>())
        frames = kDefaultHeadlessFrames;
    std::printf("Colour by Number: starting (%s, %s clock)\n", m_options.headless ? "headless" : "window",
                world.GetClockMode() == engine::ClockMode::Virtual ? "virtual" : "real");
    if (!m_starterScene.empty())
        world.LoadScene(m_starterScene);
    else
        world.LoadScene(m_options.scene.empty() ? std::string(kBootSceneName) : m_options.scene);
    world.Run(frames);
    std::printf("Colour by Number: ran %lld frames in scene %s, exiting\n",
                static_cast<long long>(world.Time().frameCount), world.ActiveSceneName().c_str());
    if (m_failureCode == 0 && m_screenshotsWritten < m_options.screenshots.size())
        Fail(kRunFailed, "--screenshot: the run ended at frame " + std::to_string(world.Time().frameCount) +
                             " before every screenshot's frame came");
    if (m_failureCode != 0) {
        std::fprintf(stderr, "game: %s\n", m_failure.c_str());
        return m_failureCode;
    }
    return 0;
}
