#include "services/ads/ZOLVAMainThreadDispatcher.h"

#include "services/bridges/BridgeSupport.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <exception>
#include <utility>

void DispatchQueue::Post(std::function<void()> action, float delaySeconds) {
    if (!action) return;
    ActionInfo entry{std::move(action), {}};
    if (delaySeconds > 0.0f)
        entry.time.Set(static_cast<std::int64_t>(static_cast<double>(delaySeconds) * 1000.0),
                       NowMilliseconds());
    Add(std::move(entry));
}

void DispatchQueue::Add(ActionInfo entry) {
    if (!entry.action) return;
    std::lock_guard lock(m_mutex);
    m_actions.push_back(std::move(entry));
}

std::size_t DispatchQueue::RunDue() {
    std::vector<ActionInfo> due;
    {
        std::lock_guard lock(m_mutex);
        if (m_actions.empty()) return 0;
        const std::int64_t now = NowMilliseconds();
        std::vector<ActionInfo> waiting;
        for (ActionInfo& entry : m_actions)
            (entry.time.leftTime(now) == 0 ? due : waiting).push_back(std::move(entry));
        m_actions = std::move(waiting);
    }
    for (ActionInfo& entry : due) {
        try {
            entry.action();
        } catch (const std::exception& error) {
            engine::Log::Error("main-thread dispatcher: an action failed: {}", error.what());
        } catch (...) {
            engine::Log::Error("main-thread dispatcher: an action failed");
        }
    }
    return due.size();
}

std::size_t DispatchQueue::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_actions.size();
}

void DispatchQueue::Clear() {
    std::vector<ActionInfo> dropped;
    std::lock_guard lock(m_mutex);
    dropped.swap(m_actions);
}

void DispatchQueue::SetClock(const platform::StandInClock* clock) {
    std::lock_guard lock(m_mutex);
    m_clock = clock;
}

std::int64_t DispatchQueue::NowMilliseconds() const {
    const platform::StandInClock* clock = m_clock;
    return (clock ? *clock : platform::DefaultClock()).NowMilliseconds();
}

DispatchQueue& ZOLVAMainThreadDispatcher::Actions() {
    static DispatchQueue queue;
    return queue;
}

void ZOLVAMainThreadDispatcher::Initialize() {
    if (s_instance) return;
    engine::Log::Info("ZOLVAMainThreadDispatcher.Initialize()");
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

void ZOLVAMainThreadDispatcher::ResetStatics() {
    s_instance = {};
    Actions().Clear();
    Actions().SetClock(nullptr);
}

namespace {
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &ZOLVAMainThreadDispatcher::ResetStatics);
}  // namespace
