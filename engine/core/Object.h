#pragma once
// Objects: named nodes of a transform tree with an active flag, a render layer and components.
// The world owns every object; everyone else holds a Handle<Object> or borrows for one call.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class World;
class Object;

enum class KeepPlacement { World, Local };
enum class IncludeInactive { No, Yes };

// Position, rotation (Euler degrees, z then x then y) and scale relative to the parent.
class Transform {
public:
    explicit Transform(Object& owner) : m_object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] Object& GetObject() const { return *m_object; }

    [[nodiscard]] Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position);
    [[nodiscard]] Vector3 LocalEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vector3 degrees);
    [[nodiscard]] Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation);
    [[nodiscard]] Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale);

    [[nodiscard]] Vector3 Position() const;
    void SetPosition(Vector3 position);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    [[nodiscard]] Vector3 EulerAngles() const { return Rotation().ToEuler(); }
    // World scale, ignoring any skew.
    [[nodiscard]] Vector3 LossyScale() const;

    [[nodiscard]] const Matrix4x4& LocalToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const {
        return LocalToWorldMatrix().MultiplyPoint(local);
    }
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const {
        return WorldToLocalMatrix().MultiplyPoint(world);
    }

    // Hierarchy.
    [[nodiscard]] Transform* Parent() const { return m_parent; }
    void SetParent(Transform* parent, KeepPlacement keep = KeepPlacement::World);
    [[nodiscard]] std::size_t ChildCount() const { return m_children.size(); }
    [[nodiscard]] Transform* GetChild(std::size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }
    [[nodiscard]] const std::vector<Transform*>& Children() const { return m_children; }
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    // A descendant by slash path ("Panel/Bottom/NoBt"), inactive ones included.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] Transform* Root();

    // Bumped whenever this transform or an ancestor moves; renderers and layout cache against it.
    [[nodiscard]] std::uint64_t Version() const;

private:
    friend class Object;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    Object* m_object;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition;
    Vector3 m_localEuler;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    mutable Matrix4x4 m_localToWorld;
    mutable bool m_worldDirty = true;
    mutable std::uint64_t m_version = 1;
};

class Object final : public Entity {
public:
    Object(World& world, std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] World& GetWorld() const { return *m_world; }
    [[nodiscard]] const std::string& Name() const { return m_name; }
    // Assigned in place: a list that renames its recycled rows reuses the name's room.
    void SetName(std::string_view name) { m_name.assign(name); }
    [[nodiscard]] int InstanceId() const { return m_instanceId; }
    [[nodiscard]] int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    [[nodiscard]] std::string Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }

    [[nodiscard]] bool ActiveSelf() const { return m_activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    [[nodiscard]] bool IsDestroyPending() const { return m_destroyPending; }

    [[nodiscard]] Transform& GetTransform() { return m_transform; }
    [[nodiscard]] const Transform& GetTransform() const { return m_transform; }
    [[nodiscard]] Object* Parent() const {
        return m_transform.m_parent ? m_transform.m_parent->m_object : nullptr;
    }
    void SetParent(Object* parent, KeepPlacement keep = KeepPlacement::World) {
        m_transform.SetParent(parent ? &parent->m_transform : nullptr, keep);
    }
    [[nodiscard]] std::size_t ChildCount() const { return m_transform.ChildCount(); }
    [[nodiscard]] Object* GetChild(std::size_t index) const {
        Transform* child = m_transform.GetChild(index);
        return child ? &child->GetObject() : nullptr;
    }
    [[nodiscard]] Object* FindChild(std::string_view path) const {
        Transform* found = m_transform.Find(path);
        return found ? &found->GetObject() : nullptr;
    }
    // The component of a descendant by slash path, as a handle: empty when the child or its
    // component is missing, as for a template that lacks the part.
    template <typename T>
    [[nodiscard]] Handle<T> FindChild(std::string_view path) const {
        const Object* child = FindChild(path);
        return Handle<T>(child ? child->GetComponent<T>() : nullptr);
    }

    // Components. The new component's Awake (and OnEnable) run before AddComponent returns when
    // this object is active in the hierarchy.
    template <typename T, typename... A>
    T& AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& added = *component;
        RegisterCloner<T>();
        Attach(std::move(component));
        return added;
    }
    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : m_components)
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }
    template <typename T>
    T& GetOrAddComponent() {
        if (T* existing = GetComponent<T>()) return *existing;
        return AddComponent<T>();
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_components)
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        return found;
    }
    // Depth-first, this object first.
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(
        IncludeInactive include = IncludeInactive::No) const {
        std::vector<T*> found;
        CollectInChildren<T>(*this, include, found);
        return found;
    }
    // The same into a list the caller keeps (cleared first), so a per-frame pass reuses its room.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& found,
                                 IncludeInactive include = IncludeInactive::No) const {
        found.clear();
        CollectInChildren<T>(*this, include, found);
    }
    // Calls visit(T&) for each component of type T on this object, in order, building no list.
    template <typename T, typename Visit>
    void ForEachComponent(Visit&& visit) const {
        for (const auto& component : m_components)
            if (auto* typed = dynamic_cast<T*>(component.get())) visit(*typed);
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(IncludeInactive include = IncludeInactive::No) const {
        if (include == IncludeInactive::No && !m_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : m_transform.Children())
            if (T* found = child->GetObject().GetComponentInChildren<T>(include)) return found;
        return nullptr;
    }
    // This object first, then each ancestor.
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Object* current = this; current; current = current->Parent())
            if (T* found = current->GetComponent<T>()) return found;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

private:
    friend class World;
    friend class Component;
    friend class Transform;

    template <typename T>
    static void RegisterCloner() {
        if constexpr (std::is_copy_constructible_v<T>) {
            RegisterClonerFor(typeid(T), [](const Component& source) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(source));
            });
        }
    }
    static void RegisterClonerFor(std::type_index type, Cloner cloner);
    static Cloner FindCloner(std::type_index type);

    template <typename T>
    static void CollectInChildren(const Object& object, IncludeInactive include, std::vector<T*>& found) {
        if (include == IncludeInactive::No && !object.m_activeInHierarchy) return;
        for (const auto& component : object.m_components)
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        for (Transform* child : object.m_transform.Children())
            CollectInChildren<T>(child->GetObject(), include, found);
    }

    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy();
    void RemoveComponent(Component& component);

    World* m_world;
    std::string m_name;
    std::string m_tag;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    int m_instanceId = 0;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    bool m_destroyHooksRun = false;
    bool m_keepAcrossLoads = false;
    std::size_t m_recordIndex = 0;  // position in the world's object list
};

}  // namespace engine
