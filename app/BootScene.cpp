#include "app/BootScene.h"
#include "app/StandIns.h"

#include "core/AppStateContext.h"
#include "core/MManager.h"

#include "engine/core/Log.h"
#include "engine/gfx/Gfx.h"
#include "ui/GameCameras.h"
#include "ui/Launcher.h"
#include "ui/UILoading.h"
#include "ui/UIRoot.h"

#include <cstdio>

namespace {

// Prints each lifecycle call when tracing, so a person can watch start-up order.
class TracedComponent : public engine::Component {
public:
    explicit TracedComponent(bool trace) : m_trace(trace) {}

protected:
    void Trace(const char* hook) const {
        if (m_trace)
            std::printf("[trace] frame %lld %s.%s\n", static_cast<long long>(engine::Time::FrameCount()),
                        TypeName().c_str(), hook);
    }
    void Awake() override { Trace("Awake"); }
    void Start() override { Trace("Start"); }
    void OnEnable() override { Trace("OnEnable"); }
    void OnDisable() override { Trace("OnDisable"); }
    void OnDestroy() override { Trace("OnDestroy"); }

public:
    void OnApplicationQuit() override { Trace("OnApplicationQuit"); }

private:
    bool m_trace;
};

class MainSceneRoot final : public TracedComponent {
public:
    using TracedComponent::TracedComponent;
};

}  // namespace

void RegisterScenes(engine::World& world, bool trace) {
    world.RegisterScene(kBootSceneName, [trace](engine::World& w) {
        engine::Object& boot = w.CreateObject("Preboot");
        boot.AddComponent<ApplicationState::Preboot>();
        boot.AddComponent<MainSceneRoot>(trace);
    });
    world.RegisterScene(kMainSceneName, [trace](engine::World& w) {
        engine::Object& gameRoot = w.CreateObject("GameRoot");
        gameRoot.AddComponent<ApplicationState::AppStateContext>();
        gameRoot.AddComponent<MainSceneRoot>(trace);
        CreateGameCameras(w);
        // The launcher routes the back key; the UI root takes over the input event system.
        w.CreateObject("Launcher").AddComponent<Launcher>();
        // Managers are made in their fixed order; the UI root and the splash come after them.
        w.CreateObject("MManager").AddComponent<MManager>();
        (void)UIRoot::Instance();
        (void)UILoading::Create(w);
        AttachStandInConsentPage();
    });
}
