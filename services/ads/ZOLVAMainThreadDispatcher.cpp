/*
 * Ties the process-wide action queue to a component that the world updates every frame. Posting
 * needs only the queue, so actions may arrive before the component exists and wait until its
 * Update drains them.
 */
#include "services/ads/ZOLVAMainThreadDispatcher.h"

#include "services/bridges/BridgeSupport.h"
#include "services/bridges/SdkDebugLog.h"

#include "engine/core/ProcessState.h"

#include <utility>

// A function-local static is built on first use, and C++ makes that first use safe from several
// threads.
DispatchQueue& ZOLVAMainThreadDispatcher::Actions() {
    static DispatchQueue queue;
    return queue;
}

void ZOLVAMainThreadDispatcher::Initialize() {
    if (s_instance) return;
    SdkDebugLog::Write("ZOLVAMainThreadDispatcher.Initialize()");
    (void)bridges::FindOrCreate<ZOLVAMainThreadDispatcher>(kObjectName);
}

ZOLVAMainThreadDispatcher* ZOLVAMainThreadDispatcher::Instance() {
    if (!s_instance) Initialize();
    return s_instance.Get();
}

void ZOLVAMainThreadDispatcher::RunOnMainThread(std::function<void()> a, float delayTime) {
    if (!a) return;
    Actions().Post(std::move(a), delayTime);
}

void ZOLVAMainThreadDispatcher::AddAction(ActionInfo a) { Actions().Add(std::move(a)); }

void ZOLVAMainThreadDispatcher::Awake() {
    // The first component to wake keeps the role; a later one leaves the handle alone and its
    // Update drains nothing.
    if (s_instance) return;
    s_instance = engine::Handle<ZOLVAMainThreadDispatcher>(this);
    if (GetObject()->Name() != kObjectName) GetObject()->SetName(std::string(kObjectName));
    GetWorld()->DontDestroyOnLoad(*GetObject());
}

void ZOLVAMainThreadDispatcher::Update() {
    if (s_instance.Get() == this) (void)Actions().RunDue();
}

void ZOLVAMainThreadDispatcher::OnDestroy() {
    if (s_instance.Get() == this) s_instance = {};
}

// Pending actions are dropped too, so none runs in the next session, and the queue returns to the
// default clock.
void ZOLVAMainThreadDispatcher::ResetStatics() {
    s_instance = {};
    Actions().Clear();
    Actions().SetClock(nullptr);
}

namespace {
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &ZOLVAMainThreadDispatcher::ResetStatics);
}  // namespace
