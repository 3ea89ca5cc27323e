#pragma once
// Multicast events. Raising walks a snapshot in subscription order: handlers added during a raise
// are not called in it, handlers removed during it still are. The handler list is replaced whole
// under a lock, so subscribing from another thread is safe. Handlers have an identity (target and
// method, or a key) so that "remove, then add" keeps exactly one subscription; unsubscribing
// removes the last equal entry. A handler bound to a destroyed entity is skipped.

#include "engine/core/Handle.h"

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A member function of an object; skipped once the object (an Entity) is destroyed.
    template <typename C>
    void Subscribe(C* target, void (C::*method)(Args...)) {
        Entry entry = MakeMemberEntry(target, method);
        entry.callback = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        Add(std::move(entry));
    }
    template <typename C>
    void Unsubscribe(C* target, void (C::*method)(Args...)) {
        RemoveLast(MakeMemberEntry(target, method));
    }

    // A callback under a key (usually the subscriber's `this`); the tag tells several apart.
    void Subscribe(const void* key, Callback callback, int tag = 0) {
        Entry entry;
        entry.target = key;
        entry.methodTag = static_cast<std::uintptr_t>(tag);
        entry.callback = std::move(callback);
        Add(std::move(entry));
    }
    void Unsubscribe(const void* key, int tag = 0) {
        Entry entry;
        entry.target = key;
        entry.methodTag = static_cast<std::uintptr_t>(tag);
        RemoveLast(entry);
    }
    // Same as Subscribe(key, ...), but skipped once the entity is destroyed.
    void Subscribe(const Entity* owner, Callback callback, int tag = 0) {
        Entry entry;
        entry.target = owner;
        entry.methodTag = static_cast<std::uintptr_t>(tag);
        entry.ownerIndex = owner->SlotIndex();
        entry.ownerGeneration = owner->SlotGeneration();
        entry.callback = std::move(callback);
        Add(std::move(entry));
    }
    void Unsubscribe(const Entity* owner, int tag = 0) { Unsubscribe(static_cast<const void*>(owner), tag); }

    void Raise(Args... args) const {
        std::shared_ptr<const std::vector<Entry>> snapshot;
        {
            std::lock_guard lock(m_mutex);
            snapshot = m_entries;
        }
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) {
            if (entry.ownerGeneration != 0 && !detail::ResolveSlot(entry.ownerIndex, entry.ownerGeneration))
                continue;
            entry.callback(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    [[nodiscard]] std::size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_entries ? m_entries->size() : 0;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_entries.reset();
    }

private:
    struct Entry {
        const void* target = nullptr;
        std::uintptr_t methodTag = 0;
        unsigned char methodBytes[sizeof(void(Event::*)())] = {};
        std::uint32_t ownerIndex = 0;
        std::uint32_t ownerGeneration = 0;
        Callback callback;

        [[nodiscard]] bool SameAs(const Entry& other) const {
            return target == other.target && methodTag == other.methodTag &&
                   std::memcmp(methodBytes, other.methodBytes, sizeof(methodBytes)) == 0;
        }
    };

    template <typename C>
    static Entry MakeMemberEntry(C* target, void (C::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Entry::methodBytes));
        Entry entry;
        entry.target = target;
        std::memcpy(entry.methodBytes, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Entity, C>) {
            entry.ownerIndex = static_cast<const Entity*>(target)->SlotIndex();
            entry.ownerGeneration = static_cast<const Entity*>(target)->SlotGeneration();
        }
        return entry;
    }

    void Add(Entry entry) {
        std::lock_guard lock(m_mutex);
        auto next = m_entries ? std::make_shared<std::vector<Entry>>(*m_entries)
                              : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(entry));
        m_entries = std::move(next);
    }

    void RemoveLast(const Entry& probe) {
        std::lock_guard lock(m_mutex);
        if (!m_entries) return;
        for (auto it = m_entries->rbegin(); it != m_entries->rend(); ++it) {
            if (!it->SameAs(probe)) continue;
            auto next = std::make_shared<std::vector<Entry>>(*m_entries);
            next->erase(next->begin() + (std::distance(it, m_entries->rend()) - 1));
            m_entries = std::move(next);
            return;
        }
    }

    mutable std::mutex m_mutex;
    std::shared_ptr<const std::vector<Entry>> m_entries;
};

}  // namespace engine
