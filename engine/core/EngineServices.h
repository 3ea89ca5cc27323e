#pragma once
// The one owner of the process's services: the world, the HTTP client, the worker pool, the
// preference store, graphics, input and the game's own service objects. Each is created through
// the owner and destroyed with it, in the reverse order of creation, so a service may use any
// service made before it for its whole life. Game code finds a service by its type:
// FindService<HttpClient>() asks the current owner (the most recently constructed one still
// alive), and a test makes its own owner with stand-ins in place of the real services.
// An interface has one first answer (Provide: a stand-in, or its only service); a later owner puts
// its answer in front on purpose (Replace), and a second Provide is refused, so two folders never
// answer for one interface by the order their modules happen to start in.
// A provided component (any engine::Entity) is held by handle: once it is destroyed it answers no
// more, and the lookup falls back to what answered before it (a stand-in) or to nothing.
// Main thread only.

#include "engine/core/Handle.h"

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class EngineServices {
public:
    EngineServices();
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // The most recently constructed owner still alive, or null.
    [[nodiscard]] static EngineServices* Current();

    // Makes and owns a T; found as T from now on. Creating a second T replaces the lookup, and the
    // first stays owned until teardown.
    template <typename T, typename... Args>
    T& Create(Args&&... args) {
        return Adopt(std::make_unique<T>(std::forward<Args>(args)...));
    }
    template <typename T>
    T& Adopt(std::unique_ptr<T> service) {
        assert(service);
        T& object = *service;
        m_owned.push_back(
            Owned{typeid(T).name(), std::unique_ptr<void, void (*)(void*)>(
                                        service.release(), [](void* p) { delete static_cast<T*>(p); })});
        Register(std::type_index(typeid(T)), &object);
        return object;
    }
    // Makes the borrowed service (often one this owner holds under its own type) the first answer
    // for the interface I: a folder's stand-in, or the one service that answers it. While another
    // service answers I the call is refused with an error naming I, and returns false: a second
    // owner puts itself in front on purpose, with Replace. Providing the answering service again
    // changes nothing. The caller keeps the service alive as long as this owner, unless it is an
    // entity (a component): that one is withdrawn when it is destroyed.
    template <typename I>
    bool Provide(I& service) {
        return Register(std::type_index(typeid(I)), Erased(service), EntityOf(service), Answer::First);
    }
    // Makes the service answer for I in front of what answers now (the stand-in a lower folder
    // provided, or the answer it wraps), which answers again once this one is withdrawn or, an
    // entity, destroyed. With no answer before, the same as Provide.
    template <typename I>
    void Replace(I& service) {
        (void)Register(std::type_index(typeid(I)), Erased(service), EntityOf(service), Answer::InFront);
    }
    // Forgets every answer for T (an owned T is still destroyed at teardown).
    template <typename T>
    void Withdraw() {
        m_lookup.erase(std::type_index(typeid(T)));
    }
    // Forgets this one answer for I: the one before it answers again.
    template <typename I>
    void Withdraw(I& service) {
        WithdrawEntry(std::type_index(typeid(I)), Erased(service));
    }
    // The interfaces whose Provide was refused, in order (start-up checks them).
    [[nodiscard]] const std::vector<std::string>& Refusals() const { return m_refusals; }
    // Runs call at this point of the teardown: after everything created later is destroyed, before
    // anything created earlier. For a start-up step that has a matching stop but no object.
    void AtTeardown(std::string name, std::function<void()> call);

    template <typename T>
    [[nodiscard]] T* Find() const {
        return static_cast<T*>(FindEntry(std::type_index(typeid(T))));
    }
    // For a service the caller cannot do without: its absence is a start-up bug.
    template <typename T>
    [[nodiscard]] T& Get() const {
        T* found = Find<T>();
        assert(found && "service missing");
        return *found;
    }

    // Destroys everything now, newest first; the owner is empty (and reusable) afterwards.
    void Clear();
    // The type names of what is owned, in creation order (for tests and start-up logs).
    [[nodiscard]] std::vector<std::string> OwnedNames() const;

private:
    struct Owned {
        std::string name;
        std::unique_ptr<void, void (*)(void*)> object;
    };
    struct Entry {
        void* service = nullptr;
        // How many services were owned when this entry was made. Tearing down owned service i
        // drops every entry made after it: it may point at that service or at a newer one.
        std::size_t ownedBefore = 0;
        // Set for a provided entity: the entry answers only while the entity lives.
        Handle<Entity> entity;
        [[nodiscard]] bool Answers() const { return entity.IsEmpty() || entity.Get() != nullptr; }
    };
    enum class Answer { First, InFront };
    template <typename I>
    [[nodiscard]] static void* Erased(I& service) {
        // typeid drops const: a const service answers Find<I>() as well.
        return const_cast<void*>(static_cast<const void*>(&service));
    }
    template <typename I>
    [[nodiscard]] static const Entity* EntityOf(I& service) {
        if constexpr (std::is_base_of_v<Entity, I>)
            return &service;
        else if constexpr (std::is_polymorphic_v<I>)
            return dynamic_cast<const Entity*>(&service);
        else
            return nullptr;
    }
    void Register(std::type_index type, void* service, const Entity* entity = nullptr);
    bool Register(std::type_index type, void* service, const Entity* entity, Answer answer);
    void WithdrawEntry(std::type_index type, const void* service);
    [[nodiscard]] void* FindEntry(std::type_index type) const;

    // Keyed by what is asked for, newest answer last; a borrowed entry points into m_owned or into
    // the caller's objects.
    std::unordered_map<std::type_index, std::vector<Entry>> m_lookup;
    std::vector<Owned> m_owned;  // creation order
    std::vector<std::string> m_refusals;
    EngineServices* m_previousCurrent = nullptr;
};

// The current owner's service of type T; null without an owner or without such a service.
template <typename T>
[[nodiscard]] T* FindService() {
    EngineServices* services = EngineServices::Current();
    return services ? services->Find<T>() : nullptr;
}

}  // namespace engine
