/*
 * Keeps one process-wide handle to the live context: Awake stores it and passes its object to the
 * manager registry, and Preboot's Start loads the scene that brings the game up.
 */
#include "core/AppStateContext.h"

#include "core/SystemManagerContex.h"

#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

namespace ApplicationState {
namespace {

engine::Handle<AppStateContext> s_instance;
const bool kReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] { s_instance = {}; });

}  // namespace

AppStateContext* AppStateContext::Instance() { return s_instance.Get(); }

engine::Object* AppStateContext::GameRoot() {
    AppStateContext* context = Instance();
    return context ? context->GetObject() : nullptr;
}

void AppStateContext::Awake() {
    (void)kReset;
    s_instance = engine::Handle<AppStateContext>(this);
    // The manager registry creates its managers under this object from now on.
    SystemManagerContex::Instance().SetGameRoot(GetObject());
}

void AppStateContext::OnDestroy() {
    // Another context's Awake may have replaced the handle, so it is cleared only while it still
    // points at this one.
    if (s_instance.Get() == this) s_instance = {};
}

void Preboot::Start() { GetWorld()->LoadScene(kMainSceneName); }

}  // namespace ApplicationState
