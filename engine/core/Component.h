#pragma once
// Components are attached to objects and get lifecycle calls from the world: Awake inside
// AddComponent (or when the object first becomes active), Start before the first Update, Update,
// LateUpdate after every Update and the task pass, OnEnable/OnDisable, OnDestroy when destruction
// takes effect at the end of the frame. A component can also live detached (a plain manager
// object): its hooks never run and its queries are safe.

#include "engine/core/Handle.h"
#include "engine/core/Task.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Object;
class Transform;
class World;

// A class name without namespaces or enclosing classes ("UIPaint" for a ::UIPaint or game::UIPaint).
[[nodiscard]] std::string ShortTypeName(const std::type_info& type);

class Component : public Entity {
public:
    Component() = default;
    Component(const Component& other) : Entity(other), m_enabled(other.m_enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    [[nodiscard]] Object* GetObject() const { return m_object; }
    [[nodiscard]] Transform* GetTransform() const;
    [[nodiscard]] World* GetWorld() const;
    [[nodiscard]] bool IsAttached() const { return m_object != nullptr; }

    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] bool HasStarted() const { return m_started; }
    [[nodiscard]] bool HasAwoken() const { return m_awoken; }
    // Destroy was called; it takes effect at the end of the frame.
    [[nodiscard]] bool IsDestroyPending() const { return m_destroyPending; }

    // The runtime class name without namespaces ("UIPaint"); page registries and routers key on it.
    [[nodiscard]] const std::string& TypeName() const;

    // Tasks hosted here stop when this component is destroyed or its object deactivated.
    TaskHandle StartTask(Task<> task);
    void StopTask(TaskHandle& task);
    void StopAllTasks();

    // Named timed calls on scaled time. A delay of 0 or less fires in the next frame; a repeating
    // call whose interval is shorter than a frame runs once per elapsed interval.
    void Invoke(std::string name, double delay, std::function<void()> call);
    void InvokeRepeating(std::string name, double firstDelay, double interval, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking(std::string_view name) const;
    [[nodiscard]] bool IsInvoking() const;

protected:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Application events, sent to every awoken component of the active objects.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnLowMemory() {}

private:
    friend class Object;
    friend class World;

    Object* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_enableDelivered = false;
    bool m_destroyPending = false;
    bool m_inUpdateList = false;
    std::size_t m_updateIndex = 0;
    int m_liveTasks = 0;
    mutable const std::string* m_typeName = nullptr;
};

namespace detail {
// Logs and reports the exception being handled, naming the component and its hook.
void ReportHookException(const Handle<Component>& component, const char* hook);

// Runs one lifecycle call; an exception escaping it is reported and the frame goes on.
template <typename Call>
void RunHook(Component& component, const char* hook, Call&& call) {
    const Handle<Component> handle(&component);
    try {
        call();
    } catch (...) {
        ReportHookException(handle, hook);
    }
}
}  // namespace detail

}  // namespace engine
