#pragma once
// Engine services (input, platform messages, HTTP, worker completions, tweens, layout, drawing)
// join the frame loop by registering a callback for one phase of the frame.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// In frame order. Component updates run between EventSystem and Tasks; late updates after Tweens.
enum class FramePhase {
    Input,        // input sampled, platform messages, HTTP answers, worker completions
    EventSystem,  // UI pointer events
    Tweens,       // after the task and timed-call pass
    Layout,       // after late update and deferred destruction
    Render,
    Present,
    Count
};

class FrameHooks {
public:
    using Id = std::uint64_t;

    Id Add(FramePhase phase, std::function<void()> callback);
    void Remove(Id id);
    void Run(FramePhase phase);
    void Clear();

private:
    struct Entry {
        Id id = 0;
        FramePhase phase = FramePhase::Input;
        std::function<void()> callback;
    };
    std::vector<Entry> m_entries;
    Id m_nextId = 1;
};

}  // namespace engine
