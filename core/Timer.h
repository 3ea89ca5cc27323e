#pragma once
// A callback after a delay, run as a task on a host component (it dies with its host).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

#include <functional>

class Timer {
public:
    // Calls task once after delay seconds of game time; a delay of 0 or less waits one frame.
    static engine::TaskHandle Schedule(engine::Component& host, float delay, std::function<void()> task);
    // With run false the task is never called: the wait goes on a frame at a time until the host stops it.
    static engine::TaskHandle ScheduleTask(engine::Component& host, float delay, std::function<void()> task,
                                           bool run);

    // The host of the most recent schedule.
    static inline engine::Handle<engine::Component> behaviour;
};

class TransformExtension {
public:
    // Destroys every child object; they stay countable until the end of the frame.
    static void Clear(engine::Transform& parent);
};

class TransformUtils {
public:
    // The smallest local depth (z) among the children, never above 0; 0 without children.
    [[nodiscard]] static float FindTopDepthInChild(const engine::Transform& parent);
};
