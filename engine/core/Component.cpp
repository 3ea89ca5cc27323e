/*
 * Implements the parts of a component that depend on its object and world. Tasks and timed calls
 * are forwarded to the world with this component as their host; a detached component has no world,
 * so there they do nothing beyond the error StartTask logs. SetEnabled records the flag first and
 * then acts on the change only for an awoken component on an active object.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/core/Unhandled.h"
#include "engine/core/World.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {
std::string ShortTypeName(const std::type_info& type) {
    std::string name = DemangledTypeName(type.name());
    // Strip namespaces and enclosing classes, but not inside template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        // Inside angle brackets depth is above 0 and :: is ignored, so game::Box<ui::Item> becomes
        // Box<ui::Item>.
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

void detail::ReportHookException(const Handle<Component>& component, const char* hook) {
    // The hook may have destroyed its own component, so the handle is resolved again before any
    // name is read.
    const Component* live = component.Get();
    const Object* object = live ? live->GetObject() : nullptr;
    if (!live)
        ReportCurrentException(fmt::format("{} of a destroyed component", hook));
    else
        ReportCurrentException(
            fmt::format("{}.{} on '{}'", live->TypeName(), hook, object ? object->Name() : std::string()));
}

Component::~Component() {
    if (m_inUpdateList && m_object) {
        auto& list = m_object->GetWorld().m_components;
        // The slot is emptied instead of erased, so the indexes held by the other components stay
        // right. The comparison keeps a stale index from clearing another component's slot.
        if (m_updateIndex < list.size() && list[m_updateIndex] == this) list[m_updateIndex] = nullptr;
    }
}

Transform* Component::GetTransform() const { return m_object ? &m_object->GetTransform() : nullptr; }
World* Component::GetWorld() const { return m_object ? &m_object->GetWorld() : nullptr; }

bool Component::IsActiveAndEnabled() const { return m_object && m_enabled && m_object->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_object || !m_awoken || !m_object->ActiveInHierarchy()) return;
    World& world = m_object->GetWorld();
    if (enabled)
        world.Activate(*this);
    else if (m_enableDelivered) {
        // OnDisable runs only when the enable was marked as delivered. The mark is cleared first,
        // so code inside the hook already sees it gone.
        m_enableDelivered = false;
        detail::RunHook(*this, "OnDisable", [this] { OnDisable(); });
    }
}

const std::string& Component::TypeName() const {
    // Cached per component, with one string shared by the instances of a class. Pointers to
    // unordered_map elements survive rehashing, so m_typeName stays valid as more classes are
    // added.
    if (!m_typeName) {
        static std::unordered_map<std::type_index, std::string> names;
        auto [entry, inserted] = names.try_emplace(typeid(*this));
        if (inserted) entry->second = ShortTypeName(typeid(*this));
        m_typeName = &entry->second;
    }
    return *m_typeName;
}

TaskHandle Component::StartTask(Task<> task) {
    if (!m_object) {
        Log::EngineError("StartTask: {} is not attached to an object; the task does not run", TypeName());
        return {};
    }
    return m_object->GetWorld().StartTask(*this, std::move(task));
}

void Component::StopTask(TaskHandle& task) { task.Stop(); }

void Component::StopAllTasks() {
    if (m_object) m_object->GetWorld().StopTasksOf(*this);
}

void Component::Invoke(std::string name, double delay, std::function<void()> call) {
    if (!m_object) return;
    m_object->GetWorld().ScheduleCall(*this, std::move(name), delay, -1.0, std::move(call));
}

void Component::InvokeRepeating(std::string name, double firstDelay, double interval,
                                std::function<void()> call) {
    if (!m_object) return;
    // A negative interval is raised to 0 because Invoke passes -1 for a call that does not repeat.
    m_object->GetWorld().ScheduleCall(*this, std::move(name), firstDelay, interval < 0 ? 0 : interval,
                                      std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    if (m_object) m_object->GetWorld().CancelCalls(*this, name, false);
}

void Component::CancelInvoke() {
    if (m_object) m_object->GetWorld().CancelCalls(*this, {}, true);
}

bool Component::IsInvoking(std::string_view name) const {
    return m_object && m_object->GetWorld().HasCalls(*this, name, false);
}

bool Component::IsInvoking() const { return m_object && m_object->GetWorld().HasCalls(*this, {}, true); }

}  // namespace engine
