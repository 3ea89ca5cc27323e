#include "core/Timer.h"

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

#include <algorithm>

namespace {

// Parameters by value: they live in the coroutine frame across the waits.
engine::Task<> RunAfter(float delay, std::function<void()> task, bool run) {
    // WaitSeconds of 0 or less already lasts one frame.
    co_await engine::WaitSeconds(delay);
    while (!run) co_await engine::NextFrame();
    if (task) task();
}

}  // namespace

[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { Timer::behaviour.Reset(); });

engine::TaskHandle Timer::Schedule(engine::Component& host, float delay, std::function<void()> task) {
    return ScheduleTask(host, delay, std::move(task), true);
}

engine::TaskHandle Timer::ScheduleTask(engine::Component& host, float delay, std::function<void()> task,
                                       bool run) {
    behaviour = engine::Handle<engine::Component>(&host);
    return host.StartTask(RunAfter(delay, std::move(task), run));
}

void TransformExtension::Clear(engine::Transform& parent) {
    // Copied first: destruction is deferred, but a destroy hook could still reparent.
    const std::vector<engine::Transform*> children = parent.Children();
    for (engine::Transform* child : children) {
        engine::Object& object = child->GetObject();
        object.GetWorld().Destroy(object);
    }
}

float TransformUtils::FindTopDepthInChild(const engine::Transform& parent) {
    float top = 0.0f;
    for (const engine::Transform* child : parent.Children()) top = std::min(top, child->LocalPosition().z);
    return top;
}
