/*
 * Keeps the object tree, its placement and its active state in step. Setters change local values
 * and mark the whole subtree dirty; world matrices are rebuilt only when read, bringing dirty
 * ancestors up to date on the way. An object sits either in its parent's child list or in the
 * world's root list, and reparenting moves it between them. Activation goes from parent to child
 * and runs component hooks that can change the tree during the walk.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

// ---- Transform ----

void Transform::MarkDirty() {
    // Descends even when already dirty: the version has to grow on every move, or a cache
    // comparing it would miss the second of two moves with no matrix read between them.
    m_worldDirty = true;
    ++m_version;
    for (Transform* child : m_children) child->MarkDirty();
}

std::uint64_t Transform::Version() const { return m_version; }

void Transform::SetLocalPosition(Vector3 position) {
    m_localPosition = position;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    m_localEuler = degrees;
    m_localRotation = Quaternion::Euler(degrees);
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    m_localRotation = rotation;
    m_localEuler = rotation.ToEuler();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    m_localScale = scale;
    MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (m_worldDirty) {
        const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        // The parent stands on the left, so a point takes the local transform first, then the
        // parent's; the call refreshes dirty ancestors too.
        m_localToWorld = m_parent ? m_parent->LocalToWorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_localToWorld;
}

Vector3 Transform::Position() const {
    const Matrix4x4& m = LocalToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // Solves parent * local = rotation for local.
    SetLocalRotation(m_parent ? m_parent->Rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at itself, so a transform counts as its own child; SetParent relies on that to refuse
    // itself as parent.
    for (const Transform* current = this; current; current = current->m_parent)
        if (current == &ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* current = this;
    while (current->m_parent) current = current->m_parent;
    return current;
}

// Leaves the object in neither list; the caller must put it into one.
void Transform::DetachFromParent() {
    World& world = m_object->GetWorld();
    if (m_parent) {
        std::erase(m_parent->m_children, this);
    } else {
        std::erase(world.m_roots, m_object);
    }
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, KeepPlacement keep) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::EngineError("SetParent: '{}' cannot become a child of its own descendant", m_object->Name());
        return;
    }
    // Read before the detach, since all three go through the old parent.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    DetachFromParent();
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    else
        m_object->GetWorld().m_roots.push_back(m_object);
    // With KeepPlacement::Local no setter follows, yet the world matrix depends on the new parent.
    MarkDirty();

    if (keep == KeepPlacement::World) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        // World scale 6 under a parent of 2 gives local 3; an axis where the parent is 0 keeps the
        // world value.
        const auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    // Comes last because hooks may run here and destroy the object; nothing after it touches this
    // transform.
    m_object->UpdateActiveInHierarchy();
}

int Transform::SiblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : std::vector<Transform*>{};
    if (m_parent) {
        auto found = std::find(siblings.begin(), siblings.end(), this);
        return static_cast<int>(found - siblings.begin());
    }
    const auto& roots = m_object->GetWorld().m_roots;
    auto found = std::find(roots.begin(), roots.end(), m_object);
    return static_cast<int>(found - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    const auto move = [index](auto& list, auto* item) {
        auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end()) return;
        // Erasing first makes the index the final position: in A B C, moving A to 1 gives B A C.
        // The clamp uses the shortened size, so 2 or more puts it last.
        list.erase(found);
        const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (m_parent)
        move(m_parent->m_children, this);
    else
        move(m_object->GetWorld().m_roots, m_object);
    // Nothing moved, but the new version tells caches that the order may have changed.
    MarkDirty();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Transform* current = this;
    // "Panel/Bottom" looks for Panel, then for Bottom below it. The first child of a name wins
    // with no backtracking, and one trailing slash makes no difference.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->m_children)
            if (child->m_object->Name() == segment) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// ---- Object ----

Object::Object(World& world, std::string name)
    : m_world(&world), m_name(std::move(name)), m_transform(*this), m_instanceId(world.m_nextInstanceId++) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    UpdateActiveInHierarchy();
}

void Object::UpdateActiveInHierarchy() {
    const Object* parent = Parent();
    const bool now = m_activeSelf && (!parent || parent->m_activeInHierarchy);
    // Unchanged here means unchanged below, so the walk stops: showing a parent leaves a child
    // that is itself switched off, and its subtree, alone.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    // Hooks may add components or children, flip us back, or destroy us or a child at once.
    const Handle<Object> self(this);
    // Indexed, since a hook that adds a component may reallocate the list.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& component = *m_components[i];
        if (now)
            m_world->Activate(component);
        else
            m_world->Deactivate(component);
        if (!self) return;
        if (m_activeInHierarchy != now) return;  // a hook flipped us back; that call did the rest
    }
    // The children as they are now, on the world's stack: nested activations push above them
    // and trim back to where they began, so toggling an object asks the heap for nothing.
    std::vector<Handle<Object>>& children = m_world->m_activationStack;
    const std::size_t begin = children.size();
    for (Transform* child : m_transform.Children()) children.emplace_back(&child->GetObject());
    const std::size_t end = children.size();
    struct Trim {
        std::vector<Handle<Object>>& list;
        std::size_t size;
        ~Trim() { list.resize(size); }
    } trim{children, begin};
    for (std::size_t i = begin; i < end; ++i) {
        if (!self) return;
        // Copied, as a nested push may reallocate the stack. A child moved elsewhere is skipped
        // below: SetParent has already updated it.
        const Handle<Object> child = children[i];
        if (Object* live = child.Get(); live && live->Parent() == this) live->UpdateActiveInHierarchy();
    }
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.m_object = this;
    m_components.push_back(std::move(component));
    // The index is the slot the push below fills. Listing happens even while the object is
    // inactive; activation comes last, when hooks can already reach the object.
    added.m_updateIndex = m_world->m_components.size();
    added.m_inUpdateList = true;
    m_world->m_components.push_back(&added);
    if (m_activeInHierarchy) m_world->Activate(added);
}

void Object::RemoveComponent(Component& component) {
    auto found = std::find_if(m_components.begin(), m_components.end(),
                              [&component](const auto& owned) { return owned.get() == &component; });
    if (found != m_components.end()) m_components.erase(found);
}

namespace {
std::unordered_map<std::type_index, Object::Cloner>& Cloners() {
    static std::unordered_map<std::type_index, Object::Cloner> cloners;
    return cloners;
}
}  // namespace

// The first cloner for a type stays; AddComponent asks again on each call for a copyable type.
void Object::RegisterClonerFor(std::type_index type, Cloner cloner) { Cloners().try_emplace(type, cloner); }

// Null for a type never registered, as with components that cannot be copied.
Object::Cloner Object::FindCloner(std::type_index type) {
    auto found = Cloners().find(type);
    return found == Cloners().end() ? nullptr : found->second;
}

}  // namespace engine
