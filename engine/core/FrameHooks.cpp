#include "engine/core/FrameHooks.h"

#include <algorithm>

namespace engine {

FrameHooks::Id FrameHooks::Add(FramePhase phase, std::function<void()> callback) {
    const Id id = m_nextId++;
    m_entries.push_back(Entry{id, phase, std::make_shared<const std::function<void()>>(std::move(callback))});
    return id;
}

void FrameHooks::Remove(Id id) {
    for (Entry& entry : m_entries)
        if (entry.id == id) entry.id = 0;
    if (m_running == 0) std::erase_if(m_entries, [](const Entry& entry) { return entry.id == 0; });
}

void FrameHooks::Run(FramePhase phase) {
    ++m_running;
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].id == 0 || m_entries[i].phase != phase) continue;
        // Keep the callback alive even if the hook removes itself while running.
        std::shared_ptr<const std::function<void()>> callback = m_entries[i].callback;
        (*callback)();
    }
    if (--m_running == 0) std::erase_if(m_entries, [](const Entry& entry) { return entry.id == 0; });
}

void FrameHooks::Clear() {
    if (m_running == 0)
        m_entries.clear();
    else
        for (Entry& entry : m_entries) entry.id = 0;
}

}  // namespace engine
