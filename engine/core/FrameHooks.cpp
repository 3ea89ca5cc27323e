/*
 * Keeps callbacks in one list in the order added and runs those of a requested phase. Run, Remove
 * and Clear share m_running, the depth of nested runs. While it is above zero, removal only sets
 * an entry's id to 0, so indices stay valid, and the outermost Run compacts the list at its end.
 */
#include "engine/core/FrameHooks.h"

#include "engine/core/Unhandled.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {
const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::EventSystem:
            return "EventSystem";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::Layout:
            return "Layout";
        case FramePhase::Render:
            return "Render";
        case FramePhase::Present:
            return "Present";
        case FramePhase::Count:
            break;
    }
    return "?";
}
}  // namespace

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
    // The count is fixed here, so entries appended by a callback are not reached. Access is by
    // index because such an append can reallocate the vector and invalidate references.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].id == 0 || m_entries[i].phase != phase) continue;
        // Keep the callback alive even if the hook removes itself while running.
        std::shared_ptr<const std::function<void()>> callback = m_entries[i].callback;
        // Each callback has its own try block, so one that throws does not stop the later ones.
        try {
            (*callback)();
        } catch (...) {
            ReportCurrentException(fmt::format("a frame hook ({} phase)", PhaseName(phase)));
        }
    }
    // A nested Run leaves the marked entries alone, since the outer loop still counts on its
    // indices.
    if (--m_running == 0) std::erase_if(m_entries, [](const Entry& entry) { return entry.id == 0; });
}

void FrameHooks::Clear() {
    if (m_running == 0)
        m_entries.clear();
    else
        for (Entry& entry : m_entries) entry.id = 0;
}

}  // namespace engine
