/*
 * Exercises the ways core hands out single objects: one that exists detached until a component
 * takes over, one that only finds active components, one made once across threads, and a registry
 * that keeps managers by type under a game root. Destruction takes effect at the end of a frame,
 * so the tests tick the world before they look for its result. The fixture resets the process
 * state after each of its tests, so no instance or registry entry reaches the next. A last test
 * covers the two-level dictionary.
 */
#include "core/Singleton.h"

#include "core/MultiKeyDictionary.h"
#include "core/SystemManagerContex.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using ApplicationState::SystemManagerContex;

namespace {

class PlainManager : public Singleton<PlainManager> {
public:
    int awakeCount = 0;

protected:
    void Awake() override {
        // The override hides the base hook, so it has to call it explicitly or the base's own step
        // would not run.
        Singleton<PlainManager>::Awake();
        ++awakeCount;
    }
};

class SceneManager : public MonoSingleton<SceneManager> {};

struct Counter {
    Counter() { ++constructed; }
    // Atomic because constructors could run on several threads at once if the once-only rule
    // broke, and a plain int might then lose counts.
    static inline std::atomic<int> constructed{0};
};

// The registry keeps one entry per type, so these are separate classes. Their names matter too: a
// template's path is built from the class name, as in Coloring/Managers/LoadedManager.
class RegistryManager : public engine::Component {};
class LoadedManager : public engine::Component {};
class MissingTemplateManager : public engine::Component {};

class SingletonTest : public ::testing::Test {
protected:
    // Runs before the fixture's destructor, so m_world and its components still exist while the
    // process state is reset.
    void TearDown() override { engine::ResetProcessState(); }
    engine::World m_world;
};

TEST_F(SingletonTest, DetachedInstanceUntilAComponentTakesOver) {
    PlainManager& detached = PlainManager::Instance();
    EXPECT_FALSE(detached.IsAttached());
    EXPECT_EQ(detached.awakeCount, 0);  // a detached instance gets no hooks
    EXPECT_EQ(&PlainManager::Instance(), &detached);

    engine::Object& host = m_world.CreateObject("Managers");
    // From here on Instance() answers with the component, so a reference fetched earlier no longer
    // names the current instance.
    PlainManager& component = host.AddComponent<PlainManager>();
    EXPECT_EQ(component.awakeCount, 1);
    EXPECT_EQ(&PlainManager::Instance(), &component);  // no second object
    EXPECT_EQ(m_world.FindObjectsOfType<PlainManager>().size(), 1u);
}

TEST_F(SingletonTest, DestroyedComponentIsNeverHandedOut) {
    engine::Object& host = m_world.CreateObject("Managers");
    PlainManager& component = host.AddComponent<PlainManager>();
    ASSERT_EQ(&PlainManager::Instance(), &component);
    m_world.Destroy(host);
    m_world.Tick();
    PlainManager& after = PlainManager::Instance();
    // Asks for attachment rather than comparing addresses, since a new object may be placed where
    // the destroyed one was.
    EXPECT_FALSE(after.IsAttached());
}

TEST_F(SingletonTest, MonoSingletonReadsUnsetAfterDestroyAndSearchesAgain) {
    // Unlike Singleton, this one returns a pointer and creates nothing, so callers must expect
    // null.
    EXPECT_EQ(SceneManager::Instance(), nullptr);
    engine::Object& first = m_world.CreateObject("First");
    SceneManager& registered = first.AddComponent<SceneManager>();
    EXPECT_EQ(SceneManager::Instance(), &registered);

    engine::Object& second = m_world.CreateObject("Second");
    second.SetActive(false);
    second.AddComponent<SceneManager>();  // inactive: not awoken, not found
    m_world.Destroy(first);
    EXPECT_EQ(SceneManager::Instance(), &registered);  // destruction waits for the end of the frame
    m_world.Tick();
    EXPECT_EQ(SceneManager::Instance(), nullptr);

    // Activation alone makes the second component available: the null answer just given is not
    // remembered.
    second.SetActive(true);
    SceneManager* found = SceneManager::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetObject(), &second);
}

TEST_F(SingletonTest, OfflineSingletonIsMadeOnceAcrossThreads) {
    Counter::constructed = 0;
    // Sized before the threads start, so each writes its own element and nothing is reallocated;
    // the elements are read only after the joins.
    std::vector<Counter*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &OfflineSingleton<Counter>::singleton(); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(Counter::constructed, 1);
    for (Counter* each : seen) EXPECT_EQ(each, seen[0]);
}

TEST_F(SingletonTest, RegistryAddGetAndDestroy) {
    SystemManagerContex& registry = SystemManagerContex::Instance();
    EXPECT_EQ(&SystemManagerContex::Instance(), &registry);
    engine::Object& root = m_world.CreateObject("GameRoot");
    // The root comes first, because added managers become components of it.
    registry.SetGameRoot(&root);

    EXPECT_EQ(registry.GetSystemManager<RegistryManager>(), nullptr);
    RegistryManager* added = registry.AddSystemManager<RegistryManager>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetObject(), &root);
    // Adding a type again returns the component already there, and the root still holds just one.
    EXPECT_EQ(registry.AddSystemManager<RegistryManager>(), added);
    EXPECT_EQ(root.GetComponents<RegistryManager>().size(), 1u);
    EXPECT_EQ(registry.GetSystemManager<RegistryManager>(), added);
    EXPECT_EQ(registry.GetSystemManager<LoadedManager>(), nullptr);

    // Component only: the root survives.
    EXPECT_TRUE(registry.RemoveSystemManager<RegistryManager>());
    EXPECT_EQ(registry.GetSystemManager<RegistryManager>(), nullptr);
    EXPECT_FALSE(registry.RemoveSystemManager<RegistryManager>());
    // The registry forgets the manager at once, but the component leaves the object only with this
    // tick.
    m_world.Tick();
    EXPECT_TRUE(root.GetComponents<RegistryManager>().empty());
    EXPECT_EQ(m_world.FindObject("GameRoot"), &root);
}

TEST_F(SingletonTest, RegistryDestroysTheWholeObjectAndDropsStaleEntries) {
    SystemManagerContex& registry = SystemManagerContex::Instance();
    engine::Object& root = m_world.CreateObject("GameRoot");
    registry.SetGameRoot(&root);
    int loads = 0;
    // Stands in for the template store: it counts its calls, knows one path and answers null for
    // others. The position differs from zero so that a lost local placement would show.
    registry.SetResourceLoader([&loads](engine::World& world, std::string_view path) -> engine::Object* {
        ++loads;
        if (path != "Coloring/Managers/LoadedManager") return nullptr;
        engine::Object& copy = world.CreateObject("LoadedManager(Clone)");
        copy.GetTransform().SetLocalPosition({1, 2, 3});
        copy.AddComponent<LoadedManager>();
        return &copy;
    });

    LoadedManager* loaded = registry.LoadSystemManagerFromResource<LoadedManager>();
    ASSERT_NE(loaded, nullptr);
    engine::Object* copy = loaded->GetObject();
    EXPECT_EQ(copy->Parent(), &root);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));  // local placement kept
    // The second request is answered from the registry, so the loader has still run once.
    EXPECT_EQ(registry.LoadSystemManagerFromResource<LoadedManager>(), loaded);
    EXPECT_EQ(loads, 1);

    // A handle turns false when its object is gone, whereas the raw pointer must not be read after
    // the tick.
    engine::Handle<engine::Object> copyHandle(copy);
    // Takes the whole object with it, while RemoveSystemManager leaves the object standing.
    EXPECT_TRUE(registry.DestoryManagerObj<LoadedManager>());
    m_world.Tick();
    EXPECT_FALSE(copyHandle);
    EXPECT_EQ(registry.GetSystemManager<LoadedManager>(), nullptr);

    engine::ScopedLogCapture capture;
    EXPECT_EQ(registry.LoadSystemManagerFromResource<MissingTemplateManager>(), nullptr);
    EXPECT_EQ(registry.GetSystemManager<MissingTemplateManager>(), nullptr);
    EXPECT_TRUE(capture.Contains("Coloring/Managers/MissingTemplateManager"));

    // Destroyed by other means: the stale entry reads as absent instead of dangling.
    RegistryManager* added = registry.AddSystemManager<RegistryManager>();
    m_world.Destroy(*added);
    m_world.Tick();
    EXPECT_EQ(registry.GetSystemManager<RegistryManager>(), nullptr);
    // The stale entry still occupies its type, so an add returns null instead of making a new
    // component, and DestoryManagerObj still answers true for it.
    EXPECT_EQ(registry.AddSystemManager<RegistryManager>(), nullptr);
    EXPECT_TRUE(registry.DestoryManagerObj<RegistryManager>());
}

TEST_F(SingletonTest, TemplateWithoutTheComponentStaysUnderTheRoot) {
    SystemManagerContex& registry = SystemManagerContex::Instance();
    engine::Object& root = m_world.CreateObject("GameRoot");
    registry.SetGameRoot(&root);
    registry.SetResourceLoader([](engine::World& world, std::string_view) -> engine::Object* {
        return &world.CreateObject("Empty(Clone)");
    });
    EXPECT_EQ(registry.LoadSystemManagerFromResource<LoadedManager>(), nullptr);
    // The copy is placed under the root even though it lacks the component; only the entry is left
    // out.
    ASSERT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(root.GetChild(0)->Name(), "Empty(Clone)");
    EXPECT_EQ(registry.GetSystemManager<LoadedManager>(), nullptr);
    // The bare name drops the namespace, here ApplicationState.
    EXPECT_EQ(SystemManagerContex::BareTypeName(typeid(SystemManagerContex)), "SystemManagerContex");
}

// Until templates can be instantiated here, a template file yields an empty copy: no manager, no entry.
TEST_F(SingletonTest, AssetsFolderStandInFindsTemplateFiles) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("managers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Coloring/Managers");
    std::ofstream(folder / "Coloring/Managers/LoadedManager.json") << "{}";
    engine::Settings::Instance().Set("folders.assets", folder.string());
    SystemManagerContex& registry = SystemManagerContex::Instance();
    engine::Object& root = m_world.CreateObject("GameRoot");
    registry.SetGameRoot(&root);
    engine::ScopedLogCapture capture;
    EXPECT_EQ(registry.LoadSystemManagerFromResource<LoadedManager>(), nullptr);
    ASSERT_EQ(root.ChildCount(), 1u);
    // The object shows that the file was found; the missing template below adds none, so the count
    // stays at one.
    EXPECT_EQ(root.GetChild(0)->Name(), "LoadedManager(Clone)");
    EXPECT_EQ(registry.LoadSystemManagerFromResource<MissingTemplateManager>(), nullptr);
    EXPECT_EQ(root.ChildCount(), 1u);
    engine::Settings::Instance().Remove("folders.assets");
    std::filesystem::remove_all(folder);
}

TEST(MultiKeyDictionaryTest, ReadingCreatesTheInnerMapButContainsKeyDoesNot) {
    MultiKeyDictionary<std::string, int, std::string> dictionary;
    EXPECT_FALSE(dictionary.ContainsKey("never", 1));
    EXPECT_EQ(dictionary.Count(), 0u);
    dictionary["a"][1] = "one";
    EXPECT_TRUE(dictionary.ContainsKey("a", 1));
    EXPECT_FALSE(dictionary.ContainsKey("a", 2));
    // Reading "b" creates its empty inner map, which brings the count of outer keys to two; the
    // ContainsKey calls added nothing.
    EXPECT_TRUE(dictionary["b"].empty());
    EXPECT_EQ(dictionary.Count(), 2u);
}

}  // namespace
