#pragma once
// The world: every object and component, the scenes, the frame loop with its clock, the task
// scheduler and the timed calls. One per process (tests make their own); World::Current() is the
// most recently constructed one still alive.
//
// Frame order: clock; Input hooks; pending Start calls; EventSystem hooks; Update; task pass and
// timed calls; Tweens hooks; LateUpdate; deferred destruction and a pending scene switch; Layout,
// Render and Present hooks.

#include "engine/core/FrameHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <chrono>
#include <concepts>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

enum class ClockMode { Real, Virtual };

struct FrameTime {
    double time = 0.0;  // scaled seconds since start
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;  // scaled
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double realtimeSinceStartup = 0.0;  // keeps counting while paused
    std::int64_t frameCount = 0;
    int targetFrameRate = 30;
    int vSyncCount = 0;
    float maximumDeltaTime = 1.0f / 3.0f;
};

class World {
public:
    explicit World(ClockMode clock = ClockMode::Virtual);
    ~World();
    // Every object goes at once, its destroy hooks first, tasks and timed calls with it; the world
    // itself (clock, hooks, subsystems) stays. An owner calls it while the services the game's
    // hooks reach are still alive.
    void DestroyAllObjects();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    [[nodiscard]] static World& Current();
    [[nodiscard]] static World* CurrentOrNull();

    // Objects.
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Copies an object tree: "(Clone)" appended to the root's name; components copied by their
    // copy constructors. Awake runs for the copy before this returns.
    Object& Instantiate(const Object& source, Object* parent = nullptr,
                        KeepPlacement keep = KeepPlacement::Local);
    void Destroy(Object& object);
    void Destroy(Component& component);
    // Only for the rare case that cannot wait for the end of the frame.
    void DestroyImmediate(Object& object);
    void DontDestroyOnLoad(Object& object);

    // Active objects only, hierarchy order. A name with '/' is a path from a root object.
    [[nodiscard]] Object* FindObject(std::string_view name) const;
    template <typename T>
    [[nodiscard]] T* FindObjectOfType() const {
        T* found = nullptr;
        VisitActive([&found](Object& object) {
            if (!found) found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        VisitActive([&found](Object& object) {
            for (T* component : object.GetComponents<T>()) found.push_back(component);
            return true;
        });
        return found;
    }
    // The live list: walk it only where nothing creates, reparents or destroys objects at once.
    [[nodiscard]] const std::vector<Object*>& RootObjects() const { return m_roots; }
    [[nodiscard]] std::size_t ObjectCount() const { return m_objects.size(); }

    // Groups creation: Awake/OnEnable of everything added inside run when the outermost batch
    // ends, in the order the components were added (scene and template loading use it).
    class AwakeBatch {
    public:
        explicit AwakeBatch(World& world);
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        World& m_world;
    };

    // Scenes: builders registered by name; a load takes effect at the end of the frame.
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    void LoadScene(std::string name);
    [[nodiscard]] const std::string& ActiveSceneName() const { return m_sceneName; }

    // Frames.
    void Tick();
    // Runs frames until Quit() (or maxFrames > 0 frames); paces to the target rate on a real clock.
    void Run(std::int64_t maxFrames = 0);
    void Quit();
    [[nodiscard]] bool IsQuitRequested() const { return m_quitRequested; }
    [[nodiscard]] FrameHooks& Hooks() { return m_hooks; }

    // Time.
    [[nodiscard]] const FrameTime& Time() const { return m_time; }
    void SetTimeScale(float scale) { m_time.timeScale = scale < 0 ? 0 : scale; }
    void SetTargetFrameRate(int fps) { m_time.targetFrameRate = fps; }
    void SetVSyncCount(int count) { m_time.vSyncCount = count; }
    [[nodiscard]] ClockMode GetClockMode() const { return m_clockMode; }
    // Seconds one frame lasts on the virtual clock (and the pacing target on a real one).
    [[nodiscard]] double FramePeriod() const;

    // Per-world tables of engine modules (the animation step list, the collider index): made on
    // first use, from World& when T takes one, and destroyed with the world after its objects, in
    // reverse order of creation. Components may therefore reach them until their last destructor.
    template <typename T>
    T& Subsystem() {
        if (T* found = FindSubsystem<T>()) return *found;
        std::unique_ptr<T> made;
        if constexpr (std::constructible_from<T, World&>)
            made = std::make_unique<T>(*this);
        else
            made = std::make_unique<T>();
        T& subsystem = *made;
        m_subsystems.push_back(
            {std::type_index(typeid(T)), std::unique_ptr<void, void (*)(void*)>(
                                             made.release(), [](void* p) { delete static_cast<T*>(p); })});
        return subsystem;
    }
    // Null until the first Subsystem<T>(): for callers that must not create it (a destructor).
    template <typename T>
    [[nodiscard]] T* FindSubsystem() const {
        for (const SubsystemSlot& slot : m_subsystems)
            if (slot.type == std::type_index(typeid(T))) return static_cast<T*>(slot.object.get());
        return nullptr;
    }

    // Application events.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void SendLowMemory();

    // Tasks and timed calls (Component::StartTask and Invoke call these).
    TaskHandle StartTask(Component& host, Task<> task);
    void StopTasksOf(Component& host);
    [[nodiscard]] std::size_t RunningTaskCount() const;
    void ScheduleCall(Component& host, std::string name, double delay, double interval,
                      std::function<void()> call);
    void CancelCalls(const Component& host, std::string_view name, bool all);
    [[nodiscard]] bool HasCalls(const Component& host, std::string_view name, bool any) const;

private:
    friend class Object;
    friend class Component;
    friend class TaskHandle;
    friend class Transform;
    friend struct WaitAwaiter;

    struct TimedCall {
        Handle<Component> host;
        std::string name;
        double due = 0.0;
        double interval = -1.0;  // < 0: once
        std::int64_t minFrame = 0;
        std::function<void()> call;
        bool cancelled = false;
    };

    void AdvanceClock();
    void RunPendingStarts();
    void RunUpdates(bool late);
    void RunTaskPass();
    void RunTimedCalls();
    void ProcessDestruction();
    void ProcessSceneLoad();

    void QueueAwake(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void QueueStart(Component& component);
    void ResumeTask(const std::shared_ptr<detail::TaskState>& state);
    void StopTask(const std::shared_ptr<detail::TaskState>& state);
    void FinishTask(const std::shared_ptr<detail::TaskState>& state);
    bool IsReady(const detail::TaskState& state) const;
    void DestroyNow(Object& object);
    void FreeDestroyedObjects();
    void RunDestroyHooks(Object& object);
    void RemoveObjectRecord(Object& object);
    void VisitActive(const std::function<bool(Object&)>& visit) const;
    [[nodiscard]] std::vector<Handle<Component>> AwokenActiveComponents() const;
    Object& CloneTree(const Object& source, Object* parent, std::vector<Component*>& added);

    ClockMode m_clockMode;
    FrameTime m_time;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastFrame;
    float m_recentDeltas[8] = {};
    int m_recentCount = 0;

    std::vector<std::unique_ptr<Object>> m_objects;  // every object, creation order
    std::vector<Object*> m_roots;                    // root objects, hierarchy order
    std::vector<Component*> m_components;            // update order; nulls compacted each frame
    std::vector<Handle<Component>> m_pendingStart;
    std::vector<Handle<Component>> m_deferredAwake;
    // Children of the objects whose activation is being passed down, shared by nested calls.
    std::vector<Handle<Object>> m_activationStack;
    int m_awakeBatchDepth = 0;
    std::vector<Handle<Object>> m_pendingDestroyObjects;
    std::vector<Handle<Component>> m_pendingDestroyComponents;
    int m_destroyDepth = 0;
    std::vector<Handle<Object>> m_removalsAfterHooks;

    std::vector<std::shared_ptr<detail::TaskState>> m_tasks;
    std::deque<TimedCall> m_calls;  // a deque: calls run in place while they schedule more

    std::map<std::string, SceneBuilder, std::less<>> m_scenes;
    std::string m_sceneName;
    std::string m_pendingScene;
    bool m_sceneLoadPending = false;

    FrameHooks m_hooks;
    struct SubsystemSlot {
        std::type_index type;
        std::unique_ptr<void, void (*)(void*)> object;
    };
    std::vector<SubsystemSlot> m_subsystems;  // creation order
    bool m_quitRequested = false;
    bool m_quitSent = false;
    int m_nextInstanceId = 1;
    World* m_previousCurrent = nullptr;
};

// Shorthands for the current world's clock.
namespace Time {
[[nodiscard]] inline float DeltaTime() { return World::Current().Time().deltaTime; }
[[nodiscard]] inline float UnscaledDeltaTime() { return World::Current().Time().unscaledDeltaTime; }
[[nodiscard]] inline float SmoothDeltaTime() { return World::Current().Time().smoothDeltaTime; }
[[nodiscard]] inline double GameTime() { return World::Current().Time().time; }
[[nodiscard]] inline double RealtimeSinceStartup() { return World::Current().Time().realtimeSinceStartup; }
[[nodiscard]] inline std::int64_t FrameCount() { return World::Current().Time().frameCount; }
}  // namespace Time

}  // namespace engine
