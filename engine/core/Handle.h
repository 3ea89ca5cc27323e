#pragma once
// Generation-checked handles. Every object, component and destroyable asset is an Entity with a
// slot in one table; destroying it moves the slot's generation on, so every handle to it reads
// as absent from then on instead of dangling. Main thread only.

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace engine {

class Entity {
public:
    Entity();
    // A copy is a new entity with a slot of its own.
    Entity(const Entity&);
    Entity& operator=(const Entity&) { return *this; }
    virtual ~Entity();

    [[nodiscard]] std::uint32_t SlotIndex() const { return m_slotIndex; }
    [[nodiscard]] std::uint32_t SlotGeneration() const { return m_slotGeneration; }

private:
    std::uint32_t m_slotIndex = 0;
    std::uint32_t m_slotGeneration = 0;
};

namespace detail {
[[nodiscard]] Entity* ResolveSlot(std::uint32_t index, std::uint32_t generation);
[[nodiscard]] std::size_t LiveEntityCount();
}  // namespace detail

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(const T* entity) {
        if (entity) {
            m_index = entity->SlotIndex();
            m_generation = entity->SlotGeneration();
        }
    }
    explicit Handle(const T& entity) : Handle(&entity) {}
    // Upcasts are implicit, like pointers.
    template <typename U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Handle(const Handle<U>& other)
        : Handle(static_cast<const T*>(other.Get())) {}

    [[nodiscard]] T* Get() const {
        if (m_generation == 0) return nullptr;
        return static_cast<T*>(detail::ResolveSlot(m_index, m_generation));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* entity = Get();
        assert(entity && "handle to a destroyed entity");
        return entity;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { m_index = m_generation = 0; }
    [[nodiscard]] bool IsEmpty() const { return m_generation == 0; }

    bool operator==(const Handle& other) const = default;
    // Downcast, checked: empty when the entity is not a U.
    template <typename U>
    [[nodiscard]] Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

private:
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

template <typename T>
Handle<T> MakeHandle(const T* entity) {
    return Handle<T>(entity);
}

}  // namespace engine
