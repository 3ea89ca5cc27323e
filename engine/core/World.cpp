/*
 * Runs a tree of objects and their components frame by frame: it owns the objects, delivers
 * lifecycle hooks, resumes tasks, fires timed calls and builds scenes. Tick fixes the order:
 * clock, starts, updates, tasks, timed calls, late updates, then queued destruction and the scene
 * change. Hooks may create, stop or destroy things in the middle of a step, so lists are often
 * swapped out or copied first and handles are checked again before use. Objects destroyed from
 * inside a destroy hook are freed only after the outermost one returns.
 */
#include "engine/core/World.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/Unhandled.h"

#include <algorithm>
#include <thread>

namespace engine {
namespace {

World* g_currentWorld = nullptr;
// Comparisons of accumulated frame times against wait targets tolerate rounding.
constexpr double kTimeEpsilon = 1e-7;
// A repeating call may catch up many intervals in one long frame, but not without bound.
constexpr int kMaxCatchUpCalls = 10000;

}  // namespace

// Worlds stack: the destructor puts the previous current world back, so nested ones have to be
// destroyed in reverse order of creation.
World::World(ClockMode clock) : m_clockMode(clock) {
    m_start = m_lastFrame = std::chrono::steady_clock::now();
    m_previousCurrent = g_currentWorld;
    g_currentWorld = this;
}

World::~World() {
    DestroyAllObjects();
    // After the objects, whose last destructors may still reach them; one at a time, so a
    // subsystem torn down can still find the older ones.
    while (!m_subsystems.empty()) {
        // Taken off the list before it is destroyed, so the list no longer holds the dying
        // subsystem while its destructor runs.
        SubsystemSlot last = std::move(m_subsystems.back());
        m_subsystems.pop_back();
        last.object.reset();
    }
    g_currentWorld = m_previousCurrent;
}

void World::DestroyAllObjects() {
    // Task frames first: they may hold handles, never the other way round.
    const auto endTasks = [this] {
        // Sets the flag directly instead of calling StopTask, so the hosts' m_liveTasks counts are
        // not lowered; those hosts are freed in this same call.
        for (auto& state : m_tasks) {
            state->stopped = true;
            state->world = nullptr;  // handles may outlive the world
            state->DestroyFrames();
        }
        m_tasks.clear();
        m_calls.clear();
    };
    endTasks();
    // Everything is freed below; a hook that destroys at once must not free anything first.
    ++m_destroyDepth;
    for (const Handle<Object>& root : std::vector<Handle<Object>>(m_roots.begin(), m_roots.end()))
        if (Object* live = root.Get()) RunDestroyHooks(*live);
    endTasks();  // started or scheduled by those hooks
    // The flag is lowered before m_objects is cleared, so it already reads false when the
    // component destructors run.
    for (Component* component : m_components)
        if (component) component->m_inUpdateList = false;
    m_components.clear();
    m_roots.clear();
    m_objects.clear();
    m_pendingStart.clear();
    m_deferredAwake.clear();
    m_pendingDestroyObjects.clear();
    m_pendingDestroyComponents.clear();
    m_removalsAfterHooks.clear();
    --m_destroyDepth;
}

World& World::Current() {
    assert(g_currentWorld && "no world");
    return *g_currentWorld;
}

World* World::CurrentOrNull() { return g_currentWorld; }

// ---- objects ----

Object& World::CreateObject(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object& created = *object;
    // The object's slot in m_objects, which lets RemoveObjectRecord find it without a search. That
    // method keeps the index right when it moves records around.
    created.m_recordIndex = m_objects.size();
    m_objects.push_back(std::move(object));
    m_roots.push_back(&created);
    if (parent) created.GetTransform().SetParent(&parent->GetTransform(), KeepPlacement::Local);
    return created;
}

Object& World::CloneTree(const Object& source, Object* parent, std::vector<Component*>& added) {
    // The source tree is listed before anything is built: the copy may go under the source itself.
    struct Node {
        const Object* source;
        std::size_t parent;  // index into nodes; unused for the first
    };
    std::vector<Node> nodes;
    const auto list = [&nodes](const auto& self, const Object& object, std::size_t parentIndex) -> void {
        const std::size_t index = nodes.size();
        nodes.push_back({&object, parentIndex});
        for (const Transform* child : object.GetTransform().Children()) self(self, child->GetObject(), index);
    };
    // For A with children B and C, and D under B, the list is A, B, D, C with parent indexes 0, 0,
    // 1, 0. A parent comes before its children, so its copy already exists when theirs are created
    // below.
    list(list, source, 0);  // depth first, so creation hooks run in hierarchy order

    std::vector<Object*> copies;
    copies.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Object& from = *nodes[i].source;
        Object& copy = CreateObject(from.Name(), i == 0 ? parent : copies[nodes[i].parent]);
        copies.push_back(&copy);
        copy.m_activeSelf = from.m_activeSelf;
        copy.m_layer = from.m_layer;
        copy.m_tag = from.m_tag;
        const Transform& fromTransform = from.GetTransform();
        Transform& to = copy.GetTransform();
        to.m_localPosition = fromTransform.m_localPosition;
        to.m_localEuler = fromTransform.m_localEuler;
        to.m_localRotation = fromTransform.m_localRotation;
        to.m_localScale = fromTransform.m_localScale;
        // The local fields above are assigned directly, so the transform has to be marked by hand.
        to.MarkDirty();
        // Comes before the components are attached, because m_activeSelf was assigned directly and
        // Activate goes by ActiveInHierarchy.
        copy.UpdateActiveInHierarchy();
        for (const auto& component : from.m_components) {
            const Component& original = *component;
            Object::Cloner cloner = Object::FindCloner(typeid(original));
            if (!cloner) {
                Log::EngineWarning("Instantiate: {} on '{}' cannot be copied; left out",
                                   component->TypeName(), from.Name());
                continue;
            }
            std::unique_ptr<Component> cloned = cloner(*component);
            added.push_back(cloned.get());
            copy.Attach(std::move(cloned));
        }
    }
    return *copies.front();
}

Object& World::Instantiate(const Object& source, Object* parent, KeepPlacement keep) {
    // Holds back Awake until this scope ends, so the hooks find the entire copy built, named and
    // placed.
    AwakeBatch batch(*this);
    std::vector<Component*> added;
    Object& copy = CloneTree(source, parent, added);
    copy.SetName(source.Name() + "(Clone)");
    // With Local the copy keeps the source's local values under its new parent. World then
    // overwrites position and rotation, while the scale stays the local one in both cases.
    if (keep == KeepPlacement::World) {
        copy.GetTransform().SetPosition(source.GetTransform().Position());
        copy.GetTransform().SetRotation(source.GetTransform().Rotation());
    }
    return copy;
}

// Only queues the object: it stays alive until ProcessDestruction runs later in Tick. The flag
// turns a repeated request into nothing.
void World::Destroy(Object& object) {
    if (object.m_destroyPending) return;
    object.m_destroyPending = true;
    m_pendingDestroyObjects.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.m_destroyPending) return;
    component.m_destroyPending = true;
    m_pendingDestroyComponents.emplace_back(&component);
}

// The destroy hooks run inside this call. The memory goes at once too, unless the call comes from
// within a destroy hook.
void World::DestroyImmediate(Object& object) { DestroyNow(object); }

void World::DontDestroyOnLoad(Object& object) {
    // The mark goes on the root because ProcessSceneLoad looks at roots only, so asking for a
    // child keeps its whole tree.
    object.GetTransform().Root()->GetObject().m_keepAcrossLoads = true;
}

// Delivers OnDisable and OnDestroy to the object's own components, then to its children, and frees
// nothing. Each flag is cleared before its hook is called, so destruction asked for again from
// inside the hook cannot deliver it twice. A component that never got Awake gets no OnDestroy.
void World::RunDestroyHooks(Object& object) {
    if (object.m_destroyHooksRun) return;  // an outer call is walking it
    object.m_destroyHooksRun = true;
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& component = *object.m_components[i];
        if (component.m_enableDelivered) {
            component.m_enableDelivered = false;
            detail::RunHook(component, "OnDisable", [&] { component.OnDisable(); });
        }
        StopTasksOf(component);
        CancelCalls(component, {}, true);
        if (component.m_awoken) {
            component.m_awoken = false;  // OnDestroy once, even if destruction is asked again
            detail::RunHook(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
    }
    // Nothing is freed while hooks run, but they may move children away (those live on and get no
    // hooks) or create new ones under this object (those go with it and get theirs).
    std::vector<Handle<Object>> children;
    children.reserve(object.ChildCount());
    for (Transform* child : object.GetTransform().Children()) children.emplace_back(&child->GetObject());
    for (const Handle<Object>& child : children)
        if (Object* live = child.Get(); live && live->Parent() == &object) RunDestroyHooks(*live);
    // Picks up children created by the hooks above: the count is read anew on each turn, and
    // m_destroyHooksRun skips those already walked.
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (Object* child = object.GetChild(i); !child->m_destroyHooksRun) RunDestroyHooks(*child);
}

// Frees a subtree, children before their parent. The child list is copied so that the loop does
// not lean on one that removal may change.
void World::RemoveObjectRecord(Object& object) {
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) RemoveObjectRecord(child->GetObject());
    const size_t index = object.m_recordIndex;
    // The index is trusted only if its slot really holds this object.
    if (index >= m_objects.size() || m_objects[index].get() != &object) return;
    std::unique_ptr<Object> owned = std::move(m_objects[index]);
    // The last record fills the gap: with 5 objects and index 1, the one in slot 4 moves to slot 1
    // and its m_recordIndex becomes 1. Removal needs no shifting, but m_objects does not stay in
    // creation order.
    if (index + 1 != m_objects.size()) {
        m_objects[index] = std::move(m_objects.back());
        m_objects[index]->m_recordIndex = index;
    }
    m_objects.pop_back();
    // `owned` dies here: its components free their slots, so every handle now reads absent.
}

// Runs the hooks for the subtree, then queues the object, and the outermost call empties the
// queue. If a hook of A destroys B at once, the depth is 2 during B's hooks and 1 after them, so B
// waits until A's own call brings it to 0.
void World::DestroyNow(Object& object) {
    Handle<Object> handle(&object);
    ++m_destroyDepth;
    RunDestroyHooks(object);
    --m_destroyDepth;
    if (!handle) return;
    // Destroyed at once from inside destroy hooks: the hooks still running walk over it (it may be
    // their own object, an ancestor or a sibling), so it is freed when the outermost one is done.
    m_removalsAfterHooks.push_back(handle);
    if (m_destroyDepth == 0) FreeDestroyedObjects();
}

void World::FreeDestroyedObjects() {
    while (!m_removalsAfterHooks.empty()) {
        const Handle<Object> next = m_removalsAfterHooks.back();
        m_removalsAfterHooks.pop_back();
        // An ancestor freed earlier in this loop takes its subtree with it, so a queued descendant
        // reads null here and is skipped.
        if (Object* later = next.Get()) {
            // The parent may live on, so the link to it is cut before the memory goes.
            later->GetTransform().DetachFromParent();
            RemoveObjectRecord(*later);
        }
    }
}

void World::ProcessDestruction() {
    // Destroy hooks may ask for more destruction; it still happens this frame.
    for (int round = 0; round < 64; ++round) {
        if (m_pendingDestroyObjects.empty() && m_pendingDestroyComponents.empty()) return;
        std::vector<Handle<Component>> components;
        // Swapped out so that hooks can queue more while this batch is walked. The newcomers are
        // handled in the next round, within the limit of 64.
        components.swap(m_pendingDestroyComponents);
        for (const Handle<Component>& handle : components) {
            Component* component = handle.Get();
            if (!component) continue;
            ++m_destroyDepth;  // the hooks may destroy the component's object at once
            if (component->m_enableDelivered) {
                component->m_enableDelivered = false;
                detail::RunHook(*component, "OnDisable", [&] { component->OnDisable(); });
            }
            StopTasksOf(*component);
            CancelCalls(*component, {}, true);
            if (component->m_awoken) {
                component->m_awoken = false;
                detail::RunHook(*component, "OnDestroy", [&] { component->OnDestroy(); });
            }
            --m_destroyDepth;
            if (Object* owner = component->GetObject()) owner->RemoveComponent(*component);
            // Comes after RemoveComponent, because the owner itself may be waiting in the removal
            // list.
            FreeDestroyedObjects();
        }
        std::vector<Handle<Object>> objects;
        objects.swap(m_pendingDestroyObjects);
        for (const Handle<Object>& handle : objects)
            if (Object* object = handle.Get()) DestroyNow(*object);
    }
    Log::EngineError("destruction kept asking for more destruction; the rest waits for the next frame");
}

// Walks depth first, parents before children. An inactive object hides its subtree but lets the
// walk go on with its siblings, while false from the visitor ends the walk at every level.
void World::VisitActive(const std::function<bool(Object&)>& visit) const {
    std::function<bool(Object&)> walk = [&](Object& object) {
        if (!object.ActiveInHierarchy()) return true;
        if (!visit(object)) return false;
        for (Transform* child : object.GetTransform().Children())
            if (!walk(child->GetObject())) return false;
        return true;
    };
    for (Object* root : std::vector<Object*>(m_roots))
        if (!walk(*root)) return;
}

// "Canvas/Panel/Title" tries each active root named Canvas in turn and asks it for "Panel/Title".
// A name without a slash is searched at any depth, and the first active match in walk order is
// returned.
Object* World::FindObject(std::string_view name) const {
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = name.substr(0, slash);
        for (Object* root : m_roots) {
            if (root->Name() != rootName || !root->ActiveInHierarchy()) continue;
            if (Object* found = root->FindChild(name.substr(slash + 1)); found && found->ActiveInHierarchy())
                return found;
        }
        return nullptr;
    }
    Object* found = nullptr;
    VisitActive([&](Object& object) {
        if (object.Name() == name) found = &object;
        return found == nullptr;
    });
    return found;
}

// ---- activation ----

World::AwakeBatch::AwakeBatch(World& world) : m_world(world) { ++m_world.m_awakeBatchDepth; }

// Only the outermost batch delivers. The depth is 0 by then, so Activate calls the hooks instead
// of deferring them again. Components that died or whose object went inactive in the meantime are
// passed over.
World::AwakeBatch::~AwakeBatch() {
    if (--m_world.m_awakeBatchDepth > 0) return;
    std::vector<Handle<Component>> deferred;
    deferred.swap(m_world.m_deferredAwake);
    for (const Handle<Component>& handle : deferred) {
        Component* component = handle.Get();
        if (component && component->m_object && component->m_object->ActiveInHierarchy())
            m_world.Activate(*component);
    }
}

// Takes a component through Awake, OnEnable and a queued Start as far as its state allows, so a
// repeated call delivers only what is still missing. Each flag is set before its hook, which keeps
// a nested call from delivering it twice. Awake does not ask for m_enabled; the other two do.
void World::Activate(Component& component) {
    // Each hook may destroy the component's object at once.
    const Handle<Component> alive(&component);
    if (!component.m_awoken) {
        if (m_awakeBatchDepth > 0) {
            m_deferredAwake.emplace_back(&component);
            return;
        }
        component.m_awoken = true;
        detail::RunHook(component, "Awake", [&] { component.Awake(); });
        if (!alive) return;
    }
    // Awake may have deactivated the object, so its state is read again before OnEnable.
    if (!component.m_object || !component.m_object->ActiveInHierarchy()) return;
    if (component.m_enabled && !component.m_enableDelivered) {
        component.m_enableDelivered = true;
        detail::RunHook(component, "OnEnable", [&] { component.OnEnable(); });
        if (!alive) return;
    }
    if (component.m_enabled && !component.m_started) QueueStart(component);
}

// m_awoken stays set, so activating the component again brings another OnEnable but no second
// Awake.
void World::Deactivate(Component& component) {
    if (component.m_enableDelivered) {
        component.m_enableDelivered = false;
        const Handle<Component> alive(&component);
        detail::RunHook(component, "OnDisable", [&] { component.OnDisable(); });
        if (!alive) return;
    }
    // Tasks stop for good when their host's object is deactivated.
    StopTasksOf(component);
}

void World::QueueStart(Component& component) {
    if (component.m_startQueued || component.m_started) return;
    component.m_startQueued = true;
    m_pendingStart.emplace_back(&component);
}

void World::RunPendingStarts() {
    std::vector<Handle<Component>> pending;
    // A component queued by one of the Start hooks below lands in the emptied list and waits for
    // the next frame.
    pending.swap(m_pendingStart);
    for (const Handle<Component>& handle : pending) {
        Component* component = handle.Get();
        if (!component) continue;
        // Cleared even when the component is skipped below, since QueueStart would otherwise
        // refuse it for good.
        component->m_startQueued = false;
        if (component->m_started || !component->IsActiveAndEnabled()) continue;  // re-queued when enabled
        component->m_started = true;
        detail::RunHook(*component, "Start", [&] { component->Start(); });
    }
}

void World::RunUpdates(bool late) {
    // Components appended by a hook wait for a later pass. Slots may be null, and Tick erases
    // those after the updates, so positions do not shift under this loop.
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = m_components[i];
        if (!component || !component->m_started || !component->m_enabled) continue;
        if (!component->m_object->ActiveInHierarchy()) continue;
        if (late)
            detail::RunHook(*component, "LateUpdate", [&] { component->LateUpdate(); });
        else
            detail::RunHook(*component, "Update", [&] { component->Update(); });
    }
}

// ---- scenes ----

void World::RegisterScene(std::string name, SceneBuilder builder) {
    m_scenes[std::move(name)] = std::move(builder);
}

// Only records the request: ProcessSceneLoad makes the change later in Tick, and a second call
// before then replaces the first.
void World::LoadScene(std::string name) {
    m_pendingScene = std::move(name);
    m_sceneLoadPending = true;
}

void World::ProcessSceneLoad() {
    if (!m_sceneLoadPending) return;
    // Lowered before any hook or builder runs, so a LoadScene call made from one of them stands
    // and is handled in the next frame.
    m_sceneLoadPending = false;
    auto found = m_scenes.find(m_pendingScene);
    if (found == m_scenes.end()) {
        Log::EngineError("LoadScene: no scene named '{}'", m_pendingScene);
        return;
    }
    // A root's destroy hooks may destroy a later root at once: hold handles, not pointers.
    for (const Handle<Object>& root : std::vector<Handle<Object>>(m_roots.begin(), m_roots.end()))
        if (Object* live = root.Get(); live && !live->m_keepAcrossLoads) DestroyNow(*live);
    m_sceneName = found->first;
    // Copied, because the builder may register a scene under this same name and so replace the
    // stored function while it runs.
    SceneBuilder builder = found->second;
    // Awake hooks wait until the builder has returned, so they see the complete scene.
    AwakeBatch batch(*this);
    builder(*this);
}

// ---- frames ----

double World::FramePeriod() const {
    // A vSyncCount of 2 gives 2/60, or a thirtieth of a second, and takes precedence over
    // targetFrameRate. With neither set the period is a sixtieth.
    if (m_time.vSyncCount > 0) return m_time.vSyncCount / 60.0;
    if (m_time.targetFrameRate > 0) return 1.0 / m_time.targetFrameRate;
    return 1.0 / 60.0;
}

void World::AdvanceClock() {
    ++m_time.frameCount;
    double delta = FramePeriod();
    if (m_clockMode == ClockMode::Real) {
        const auto now = std::chrono::steady_clock::now();
        // The first frame has no earlier one to measure from, so it keeps the nominal period.
        if (m_time.frameCount > 1) delta = std::chrono::duration<double>(now - m_lastFrame).count();
        m_lastFrame = now;
        m_time.realtimeSinceStartup = std::chrono::duration<double>(now - m_start).count();
    } else {
        m_time.realtimeSinceStartup += delta;
    }
    // A long frame slows the game instead of making it jump.
    const float unscaled = static_cast<float>(std::min<double>(delta, m_time.maximumDeltaTime));
    m_time.unscaledDeltaTime = unscaled;
    m_time.deltaTime = unscaled * m_time.timeScale;
    m_time.unscaledTime += unscaled;
    m_time.time += m_time.deltaTime;

    constexpr int kWindow = static_cast<int>(sizeof(m_recentDeltas) / sizeof(m_recentDeltas[0]));
    // The array is a ring: the running count modulo its size picks the oldest slot to overwrite.
    // Until it has filled once, the average covers just the slots written so far.
    m_recentDeltas[m_recentCount % kWindow] = m_time.deltaTime;
    ++m_recentCount;
    const int samples = std::min(m_recentCount, kWindow);
    float sum = 0.0f;
    for (int i = 0; i < samples; ++i) sum += m_recentDeltas[i];
    m_time.smoothDeltaTime = sum / static_cast<float>(samples);
}

void World::Tick() {
    AdvanceClock();
    m_hooks.Run(FramePhase::Input);
    RunPendingStarts();
    m_hooks.Run(FramePhase::EventSystem);
    RunUpdates(false);
    RunTaskPass();
    RunTimedCalls();
    m_hooks.Run(FramePhase::Tweens);
    RunUpdates(true);
    // Queued destruction waits until the updates, tasks and calls of the frame are done, and comes
    // before the scene change so that old objects are gone when the new scene is built.
    ProcessDestruction();
    ProcessSceneLoad();
    // Compacted here, after the update loops, because erasing shifts the entries. Their stored
    // indexes are then renumbered to match.
    std::erase(m_components, nullptr);
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_updateIndex = i;
    m_hooks.Run(FramePhase::Layout);
    m_hooks.Run(FramePhase::Render);
    m_hooks.Run(FramePhase::Present);
}

// A maxFrames of 0 or less runs until Quit, which only raises a flag, so the current frame is
// completed first. In Real mode the deadline moves on by one period from the last deadline, not
// from the present time, so small oversleeps do not add up.
void World::Run(std::int64_t maxFrames) {
    auto nextFrame = std::chrono::steady_clock::now();
    for (std::int64_t frame = 0; !m_quitRequested && (maxFrames <= 0 || frame < maxFrames); ++frame) {
        Tick();
        if (m_clockMode != ClockMode::Real) continue;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(FramePeriod()));
        nextFrame += period;
        const auto now = std::chrono::steady_clock::now();
        if (nextFrame > now)
            std::this_thread::sleep_until(nextFrame);
        else
            nextFrame = now;  // behind: go on at once, never try to catch up
    }
    SendApplicationQuit();
}

void World::Quit() { m_quitRequested = true; }

std::vector<Handle<Component>> World::AwokenActiveComponents() const {
    std::vector<Handle<Component>> found;
    VisitActive([&found](Object& object) {
        for (const auto& component : object.m_components)
            if (component->m_awoken) found.emplace_back(component.get());
        return true;
    });
    return found;
}

namespace {
Component* StillListening(const Handle<Component>& handle) {
    Component* component = handle.Get();
    const bool listening = component && component->HasAwoken() && component->GetObject() &&
                           component->GetObject()->ActiveInHierarchy();
    return listening ? component : nullptr;
}
}  // namespace

// Handlers may create, move or destroy objects: they run over a list taken first, and each one
// is checked again right before its call.
void World::SendApplicationPause(bool paused) {
    for (const Handle<Component>& handle : AwokenActiveComponents())
        if (Component* component = StillListening(handle))
            detail::RunHook(*component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    // Run sends this when it ends; the flag keeps an earlier direct call from being repeated.
    if (m_quitSent) return;
    m_quitSent = true;
    for (const Handle<Component>& handle : AwokenActiveComponents())
        if (Component* component = StillListening(handle))
            detail::RunHook(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
}

void World::SendLowMemory() {
    for (const Handle<Component>& handle : AwokenActiveComponents())
        if (Component* component = StillListening(handle))
            detail::RunHook(*component, "OnLowMemory", [&] { component->OnLowMemory(); });
}

// ---- tasks ----

TaskHandle World::StartTask(Component& host, Task<> task) {
    if (!host.m_object || !host.m_object->ActiveInHierarchy()) {
        Log::EngineError("StartTask: host {} is inactive; the task does not run", host.TypeName());
        return {};
    }
    // Takes the frame away from the Task, whose destructor would otherwise destroy it when this
    // call returns. From here on the TaskState frees it.
    auto root = task.Release();
    if (!root) {
        Log::EngineError("StartTask: {} was given an empty task (moved from?); nothing runs",
                         host.TypeName());
        return {};
    }
    auto state = std::allocate_shared<detail::TaskState>(PoolAllocator<detail::TaskState>{});
    state->root = root;
    state->current = state->root;
    state->host = Handle<Component>(&host);
    state->world = this;
    // Counted and listed before the first step, because that step may already finish the task,
    // which lowers the count, or deactivate the host, in which case StopTasksOf must find the
    // task.
    ++host.m_liveTasks;
    m_tasks.push_back(state);
    ResumeTask(state);
    return TaskHandle(state);
}

void World::ResumeTask(const std::shared_ptr<detail::TaskState>& state) {
    if (!state->current || state->finished || state->stopped || state->running) return;
    // A task started from its host's destroy hook outlives the stop that hook follows.
    if (!state->host) {
        StopTask(state);
        return;
    }
    // Saved and put back because resumes nest: a task that starts another runs its first step in
    // the middle of its own.
    detail::TaskState* previous = detail::RunningTask();
    detail::SetRunningTask(state.get());
    // The old wait is cleared before the step, since the coroutine writes its next one while it
    // runs.
    state->wait = detail::WaitKind::None;
    state->awaited.reset();
    // While this is set, StopTask only marks the task, because the frames being executed must not
    // be destroyed. They are freed below once control is back.
    state->running = true;
    state->current.resume();
    state->running = false;
    detail::SetRunningTask(previous);
    // Its exception was reported where it escaped; the task ends, its host and the frame go on.
    if (state->threw) StopTask(state);
    // A task that stopped itself and then ran to its end was already counted off its host.
    if (state->stopped)
        state->DestroyFrames();
    else if (state->finished)
        FinishTask(state);
}

void World::FinishTask(const std::shared_ptr<detail::TaskState>& state) {
    if (Component* host = state->host.Get()) --host->m_liveTasks;
    state->DestroyFrames();
    std::vector<std::weak_ptr<detail::TaskState>> waiters;
    // Swapped out first, so the loop does not depend on a list that resumed tasks can reach.
    waiters.swap(state->waiters);
    // Awaiters continue right after the awaited task, in the same pass.
    for (const auto& weak : waiters) {
        auto waiter = weak.lock();
        // The waiter may have been stopped or may have moved on to another wait, so it is resumed
        // only if it still waits for this very task.
        if (waiter && waiter->wait == detail::WaitKind::OtherTask && waiter->awaited.lock() == state)
            ResumeTask(waiter);
    }
}

// Counts the task off its host exactly once, thanks to the test on the first line. A task that is
// running keeps its frames until ResumeTask or RunTaskPass gets control back and destroys them.
void World::StopTask(const std::shared_ptr<detail::TaskState>& state) {
    if (state->finished || state->stopped) return;
    state->stopped = true;
    if (Component* host = state->host.Get()) --host->m_liveTasks;
    if (!state->running) state->DestroyFrames();
}

void World::StopTasksOf(Component& host) {
    if (host.m_liveTasks <= 0) return;
    const Handle<Component> handle(&host);
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        // Holds its own reference and goes by index: destroying a frame runs the destructors of
        // its locals, and those can reach back into the task list.
        auto state = m_tasks[i];
        if (state->host == handle) StopTask(state);
    }
}

std::size_t World::RunningTaskCount() const {
    return static_cast<std::size_t>(std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& state) {
        return !state->finished && !state->stopped;
    }));
}

bool World::IsReady(const detail::TaskState& state) const {
    using detail::WaitKind;
    // A finished task resumes its waiters itself, so this mainly serves those whose target was
    // stopped. It comes before the frame test because such a wait has no earliest frame.
    if (state.wait == WaitKind::OtherTask) {
        auto awaited = state.awaited.lock();
        return !awaited || awaited->finished || awaited->stopped;
    }
    if (m_time.frameCount < state.resumeFrame) return false;
    switch (state.wait) {
        case WaitKind::None:
        case WaitKind::Frames:
            return true;
        case WaitKind::ScaledSeconds:
            return m_time.time + kTimeEpsilon >= state.resumeTime;
        case WaitKind::RealSeconds:
            return m_time.realtimeSinceStartup + kTimeEpsilon >= state.resumeTime;
        case WaitKind::Predicate:
            return !state.predicate || state.predicate();
        case WaitKind::OtherTask:
            return true;
    }
    return true;
}

void World::RunTaskPass() {
    // Tasks started during the pass are appended and not visited until the next frame.
    const size_t count = m_tasks.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TaskState> state = m_tasks[i];
        if (state->finished || state->stopped || state->running) continue;
        if (!state->host) {
            StopTask(state);
            continue;
        }
        // A predicate may stop its own task or destroy its host: the frame and the predicate
        // stay alive until it returns.
        state->running = true;
        bool ready = false;
        try {
            ready = IsReady(*state);
        } catch (...) {
            ReportCurrentException(detail::DescribeTask(*state) + ", waiting on its condition,");
            state->threw = true;
        }
        state->running = false;
        if (state->threw) StopTask(state);
        if (state->stopped) {
            state->DestroyFrames();
            continue;
        }
        if (ready) ResumeTask(state);
    }
    // Outside the teardown in DestroyAllObjects, ended tasks leave the list only here, so the
    // indexes used while walking it stay valid. A TaskHandle still holds the state and can read
    // how it ended.
    std::erase_if(m_tasks, [](const auto& state) { return state->finished || state->stopped; });
}

// ---- timed calls ----

void World::ScheduleCall(Component& host, std::string name, double delay, double interval,
                         std::function<void()> call) {
    TimedCall entry;
    entry.host = Handle<Component>(&host);
    entry.name = std::move(name);
    // A negative delay counts as 0, and minFrame still puts the first call off to the next frame.
    // The interval decides what follows: below 0 fires once, 0 fires every frame, and above 0
    // repeats at that spacing.
    entry.due = m_time.time + std::max(delay, 0.0);
    entry.interval = interval;
    entry.minFrame = m_time.frameCount + 1;
    entry.call = std::move(call);
    m_calls.push_back(std::move(entry));
}

// Only marks the entries, because the request may come from a call that RunTimedCalls is making;
// that method erases them when its loop is done.
void World::CancelCalls(const Component& host, std::string_view name, bool all) {
    const Handle<Component> handle(&host);
    for (TimedCall& call : m_calls)
        if (call.host == handle && (all || call.name == name)) call.cancelled = true;
}

bool World::HasCalls(const Component& host, std::string_view name, bool any) const {
    const Handle<Component> handle(&host);
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const TimedCall& call) {
        return !call.cancelled && call.host == handle && (any || call.name == name);
    });
}

void World::RunTimedCalls() {
    const size_t count = m_calls.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_calls[i].cancelled) continue;
        if (!m_calls[i].host) {
            m_calls[i].cancelled = true;
            continue;
        }
        if (m_time.frameCount < m_calls[i].minFrame) continue;
        // With an interval of 0.1, due at 1.0 and the time at 1.35, the call fires for 1.0, 1.1,
        // 1.2 and 1.3 and leaves due at 1.4. Past the limit the rest stays due and goes on in the
        // next frame.
        for (int fired = 0; fired < kMaxCatchUpCalls; ++fired) {
            TimedCall& call = m_calls[i];
            // Tested before each repeat, since the previous one may have cancelled the call or
            // destroyed its host.
            if (call.cancelled || call.due > m_time.time + kTimeEpsilon || !call.host) break;
            const bool once = call.interval < 0;
            const bool everyFrame = call.interval == 0;
            // The entry is marked or moved on before the call is made, so a one-shot call that
            // asks HasCalls no longer finds itself.
            if (once)
                call.cancelled = true;
            else if (everyFrame) {
                call.due = m_time.time;
                call.minFrame = m_time.frameCount + 1;
            } else {
                call.due += call.interval;
            }
            detail::RunHook(*call.host.Get(), "Invoke", [&] { call.call(); });
            if (once || everyFrame) break;
        }
    }
    std::erase_if(m_calls, [](const TimedCall& call) { return call.cancelled; });
}

}  // namespace engine
