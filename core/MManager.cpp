/*
 * Keeps one table of add functions, indexed like kSteps, and one handle to the active host, both
 * in a process-wide state. Modules fill the table through RegisterStep, and the first host's Awake
 * then walks it in order, so a step has to be registered before that Awake to take effect.
 */
#include "core/MManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

#include <algorithm>

namespace {

struct HostState {
    std::array<MManager::AddManager, MManager::kSteps.size()> steps;
    engine::Handle<MManager> instance;
};

HostState& State() {
    static HostState state;
    return state;
}

// A process reset drops the registered steps together with the host handle, so modules must
// register again before a new host awakes.
const bool kReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] { State() = {}; });

}  // namespace

bool MManager::RegisterStep(std::string_view manager, AddManager add) {
    (void)kReset;
    const auto found = std::find(kSteps.begin(), kSteps.end(), manager);
    if (found == kSteps.end()) {
        engine::Log::Error("MManager: no manager step named {}", manager);
        return false;
    }
    // The position in kSteps is the slot: "Login" lands in slot 6 whichever module registers
    // first. A second registration under the same name replaces the first.
    State().steps[static_cast<std::size_t>(found - kSteps.begin())] = std::move(add);
    return true;
}

MManager* MManager::Instance() { return State().instance.Get(); }

void MManager::Awake() {
    HostState& state = State();
    // A second host in the scene adds nothing: the first one's managers stay the only ones.
    if (MManager* existing = state.instance.Get(); existing && existing != this) {
        engine::Log::Warning("MManager: a second host on '{}' is ignored", GetObject()->Name());
        return;
    }
    state.instance = engine::Handle<MManager>(this);
    GetWorld()->DontDestroyOnLoad(*GetObject());
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        if (state.steps[i]) {
            (void)state.steps[i](*this);
            continue;
        }
        const std::string_view manager = kSteps[i];
        auto matches = [manager](const PlaceholderManager* p) { return p->Manager() == manager; };
        const auto placeholders = GetObject()->GetComponents<PlaceholderManager>();
        if (std::none_of(placeholders.begin(), placeholders.end(), matches))
            GetObject()->AddComponent<PlaceholderManager>(manager);
    }
}

void MManager::OnDestroy() {
    // An ignored second host also ends up here, and its destruction must not clear the first one's
    // handle.
    if (State().instance.Get() == this) State().instance = {};
}
