#include "engine/core/FrameHooks.h"

#include <algorithm>

namespace engine {

FrameHooks::Id FrameHooks::Add(FramePhase phase, std::function<void()> callback) {
    const Id id = m_nextId++;
    m_entries.push_back(Entry{id, phase, std::move(callback)});
    return id;
}

void FrameHooks::Remove(Id id) {
    std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
}

void FrameHooks::Run(FramePhase phase) {
    // A hook may add or remove hooks: walk a snapshot of ids, skipping removed ones.
    std::vector<Id> ids;
    for (const Entry& entry : m_entries)
        if (entry.phase == phase) ids.push_back(entry.id);
    for (Id id : ids) {
        auto found = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
        if (found == m_entries.end()) continue;
        auto callback = found->callback;  // the hook may remove itself while running
        callback();
    }
}

void FrameHooks::Clear() { m_entries.clear(); }

}  // namespace engine
