#pragma once
// Engine services (input, platform messages, HTTP, worker completions, tweens, layout, drawing)
// join the frame loop by registering a callback for one phase of the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// In frame order. Component updates run between EventSystem and Tweens (after the task pass);
// late updates after Tweens.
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
    // Safe from inside a hook, including the hook itself.
    void Remove(Id id);
    // Hooks added while running wait for the next run.
    void Run(FramePhase phase);
    void Clear();

private:
    struct Entry {
        Id id = 0;  // 0: removed, compacted after the run
        FramePhase phase = FramePhase::Input;
        std::shared_ptr<const std::function<void()>> callback;
    };
    std::vector<Entry> m_entries;
    Id m_nextId = 1;
    int m_running = 0;
};

}  // namespace engine
