/*
 * Runs small component trees through a World and checks the order and number of their lifecycle
 * hooks, from ordinary frames to hooks that destroy, move or add objects while the engine is
 * walking them. Probe writes its hook calls through Trace into the vector that the fixture
 * publishes in g_trace, and TakeTrace hands over what has gathered since the last take. Reactor,
 * Adder, Killer, AppEventProbe and Faulty act or throw from inside a hook. Destroy and LoadScene
 * take effect at the end of a Tick, so tests tick before they look; DestroyImmediate acts during
 * the call.
 */
#include "engine/core/Log.h"
#include "engine/core/Unhandled.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Points at the running fixture's vector and is null between tests; Trace drops its line when it
// is null.
std::vector<std::string>* g_trace = nullptr;

void Trace(std::string line) {
    if (g_trace) g_trace->push_back(std::move(line));
}

class Probe : public Component {
public:
    explicit Probe(std::string label = "probe") : m_label(std::move(label)) {}
    // Instantiate's copies carry the label along, so a clone of "card" traces as "card" too.
    Probe(const Probe&) = default;

protected:
    void Awake() override { Trace(m_label + ".Awake"); }
    void OnEnable() override { Trace(m_label + ".OnEnable"); }
    void Start() override { Trace(m_label + ".Start"); }
    void Update() override { Trace(m_label + ".Update"); }
    void LateUpdate() override { Trace(m_label + ".LateUpdate"); }
    void OnDisable() override { Trace(m_label + ".OnDisable"); }
    void OnDestroy() override { Trace(m_label + ".OnDestroy"); }

private:
    std::string m_label;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    // The members are destroyed after TearDown, trace before world, as it is declared later. Hooks
    // that run while the world is torn down would push into a dead vector if g_trace still pointed
    // at it.
    void TearDown() override { g_trace = nullptr; }
    // Leaves the vector empty, so two calls in a row return the lines once and then nothing. Tests
    // also call it just to throw away setup lines.
    std::vector<std::string> TakeTrace() { return std::exchange(trace, {}); }

    World world;
    std::vector<std::string> trace;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    Object& object = world.CreateObject("a");
    object.AddComponent<Probe>("a");
    EXPECT_EQ(TakeTrace(), (Lines{"a.Awake", "a.OnEnable"}));
    world.Tick();
    EXPECT_EQ(TakeTrace(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    world.Tick();
    EXPECT_EQ(TakeTrace(), (Lines{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, LateUpdateComesAfterEveryUpdate) {
    world.CreateObject("a").AddComponent<Probe>("a");
    world.CreateObject("b").AddComponent<Probe>("b");
    world.Tick();
    // Drops the first frame, which also holds the two Start lines, so that the next one shows the
    // plain update passes alone.
    TakeTrace();
    world.Tick();
    EXPECT_EQ(TakeTrace(), (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesWhenFirstActivated) {
    Object& parent = world.CreateObject("parent");
    parent.SetActive(false);
    Object& child = world.CreateObject("child", &parent);
    child.AddComponent<Probe>("c");
    world.Tick();
    EXPECT_TRUE(TakeTrace().empty());
    // Awake and OnEnable run inside this call, with no Tick in between. The OnDisable further down
    // then comes without any Start, because no frame passes while the child is active.
    parent.SetActive(true);
    EXPECT_EQ(TakeTrace(), (Lines{"c.Awake", "c.OnEnable"}));
    parent.SetActive(true);  // no second enable
    EXPECT_TRUE(TakeTrace().empty());
    parent.SetActive(false);
    EXPECT_EQ(TakeTrace(), (Lines{"c.OnDisable"}));
}

// Adds a Probe("late") to its own object from the hook named by `when`, once.
class Adder : public Component {
public:
    explicit Adder(std::string when) : m_when(std::move(when)) {}

protected:
    void Awake() override { AddIf("Awake"); }
    void Start() override {
        AddIf("Start");
        if (m_when == "task")
            StartTask([](Adder* self) -> Task<> {
                // Waiting a frame moves the AddComponent out of Start and into the resumption of
                // the task, which is the case under test. The component comes in as a parameter
                // because parameters are copied into the coroutine frame, while a capture would
                // live in the temporary lambda and be gone by now.
                co_await NextFrame();
                self->GetObject()->AddComponent<Probe>("late");
            }(this));
    }
    void Update() override { AddIf("Update"); }
    void LateUpdate() override { AddIf("LateUpdate"); }

private:
    void AddIf(const char* hook) {
        if (m_done || m_when != hook) return;
        // Update and LateUpdate come round every frame; without this flag each tick would add one
        // more Probe.
        m_done = true;
        GetObject()->AddComponent<Probe>("late");
    }
    std::string m_when;
    bool m_done = false;
};

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateWhereverTheComponentWasAdded) {
    for (const char* when : {"Awake", "Start", "Update", "task", "LateUpdate"}) {
        TakeTrace();  // the previous world's teardown
        World local;
        local.CreateObject("adder").AddComponent<Adder>(when);
        // Four frames leave room for the slowest case, "task": Start in the first, the resumption
        // after that, and then still a frame for the new Probe's own Start and Update.
        for (int i = 0; i < 4; ++i) local.Tick();
        Lines late;
        // Only the added Probe's lines are kept. Its LateUpdate is left out, so the test does not
        // fix where the first of those falls when the Probe joins in the middle of a frame.
        for (const std::string& line : TakeTrace())
            if (line.rfind("late.", 0) == 0 && line != "late.LateUpdate") late.push_back(line);
        // Stops here when lines are missing, since the checks below index up to late[3].
        ASSERT_GE(late.size(), 4u) << when;
        EXPECT_EQ(late[0], "late.Awake") << when;
        EXPECT_EQ(late[1], "late.OnEnable") << when;
        EXPECT_EQ(late[2], "late.Start") << when;
        EXPECT_EQ(std::count(late.begin(), late.end(), "late.Start"), 1) << when;
        EXPECT_EQ(late[3], "late.Update") << when;
    }
}

// Counts how many instances are enabled and awake at the moment. The counters are static so that
// they can still be read when the components and their world are gone, and both must then be back
// at 0.
class Balance : public Component {
public:
    static inline int enabled = 0;
    static inline int awake = 0;

protected:
    void Awake() override { ++awake; }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { --enabled; }
    void OnDestroy() override { --awake; }
};

TEST_F(LifecycleTest, EnableAndDisableBalanceOnEveryPath) {
    using Act = std::function<void(World&, Object & parent, Object & child, Balance & component)>;
    const std::pair<const char*, Act> cases[] = {
        {"SetActive off and on",
         [](World&, Object&, Object& c, Balance&) {
             c.SetActive(false);
             c.SetActive(true);
         }},
        {"parent off", [](World&, Object& p, Object&, Balance&) { p.SetActive(false); }},
        {"SetEnabled off and on",
         [](World&, Object&, Object&, Balance& b) {
             b.SetEnabled(false);
             b.SetEnabled(true);
         }},
        {"disabled then destroyed",
         [](World& w, Object&, Object&, Balance& b) {
             // A component that is already off must not be disabled again when destroyed. With two
             // Balances, enabled goes 2, 1 here, and 0 when the parent's goes; a second OnDisable
             // would end at -1.
             b.SetEnabled(false);
             w.Destroy(b);
         }},
        {"component destroyed", [](World& w, Object&, Object&, Balance& b) { w.Destroy(b); }},
        {"object destroyed", [](World& w, Object&, Object& c, Balance&) { w.Destroy(c); }},
        {"parent destroyed at once", [](World& w, Object& p, Object&, Balance&) { w.DestroyImmediate(p); }},
        {"moved under an inactive object",
         [](World& w, Object&, Object& c, Balance&) {
             // The new parent is switched off before the move, so the child changes from active to
             // inactive through SetParent alone, without a SetActive on itself or on its old
             // parent.
             Object& hidden = w.CreateObject("hidden");
             hidden.SetActive(false);
             c.SetParent(&hidden);
         }},
        {"scene load", [](World& w, Object&, Object&, Balance&) { w.LoadScene("Empty"); }},
        {"world ends", [](World&, Object&, Object&, Balance&) {}},
    };
    for (const auto& [name, act] : cases) {
        // The counters are shared by all cases, so a case that ends out of balance must not spoil
        // the next one.
        Balance::enabled = Balance::awake = 0;
        {
            // The inner block ends the world before the final checks, so that its teardown hooks
            // are counted too. For "world ends" that teardown is the whole case.
            World local;
            // The scene builds nothing, so after the load no new Balance can hide a missing
            // OnDisable or OnDestroy of the old ones.
            local.RegisterScene("Empty", [](World&) {});
            Object& parent = local.CreateObject("parent");
            Object& child = local.CreateObject("child", &parent);
            Balance& component = child.AddComponent<Balance>();
            parent.AddComponent<Balance>();
            local.Tick();
            act(local, parent, child, component);
            // Carries out what the action only asked for, such as Destroy or LoadScene. A count
            // below 0 after it means that something was disabled more often than it was enabled.
            local.Tick();
            EXPECT_GE(Balance::enabled, 0) << name;
        }
        EXPECT_EQ(Balance::enabled, 0) << name;
        EXPECT_EQ(Balance::awake, 0) << name;
    }
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
    Object& object = world.CreateObject("a");
    Probe& probe = object.AddComponent<Probe>("a");
    probe.SetEnabled(false);
    // Throws away Awake, OnEnable and the OnDisable of the call above. What follows shows that
    // Start stays pending through a frame spent disabled and runs in the first frame after
    // enabling, not inside SetEnabled.
    TakeTrace();
    world.Tick();
    EXPECT_TRUE(TakeTrace().empty());
    probe.SetEnabled(true);
    world.Tick();
    EXPECT_EQ(TakeTrace(), (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadAbsent) {
    Object& object = world.CreateObject("doomed");
    Probe& probe = object.AddComponent<Probe>("d");
    // The references above dangle once the object is destroyed, so the test asks the handles from
    // then on.
    Handle<Object> objectHandle(&object);
    Handle<Probe> probeHandle(&probe);
    world.Tick();
    TakeTrace();

    world.Destroy(object);
    EXPECT_TRUE(objectHandle);
    EXPECT_EQ(world.FindObject("doomed"), &object);  // still there until the end of the frame
    world.Tick();
    // An object marked for destruction still gets its full Update and LateUpdate in that frame;
    // OnDisable and OnDestroy follow after them.
    EXPECT_EQ(TakeTrace(), (Lines{"d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"}));
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(probeHandle.Get(), nullptr);
    EXPECT_EQ(world.FindObject("doomed"), nullptr);

    // A new entity reusing the slot is not reached through the stale handle.
    Object& reused = world.CreateObject("reused");
    reused.AddComponent<Probe>("r");
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(probeHandle);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndOneComponentAlone) {
    Object& parent = world.CreateObject("parent");
    Object& child = world.CreateObject("child", &parent);
    Probe& kept = parent.AddComponent<Probe>("kept");
    Probe& removed = parent.AddComponent<Probe>("removed");
    Handle<Object> childHandle(&child);
    Handle<Probe> keptHandle(&kept);
    Handle<Probe> removedHandle(&removed);

    // Two components of the same type sit on the parent, so destroying by reference must take
    // exactly this one and leave the other and the object alone.
    world.Destroy(removed);
    world.Tick();
    EXPECT_TRUE(keptHandle);
    EXPECT_FALSE(removedHandle);
    EXPECT_EQ(parent.GetComponents<Probe>().size(), 1u);

    world.Destroy(parent);
    world.Tick();
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(keptHandle);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// Lets a test plug its own code into three hooks. Each hook uses its members before and during the
// callback but not after it, because the callback may destroy the object this Reactor sits on.
class Reactor : public Component {
public:
    int disables = 0;
    int destroys = 0;
    std::function<void(Reactor&)> onEnable;
    std::function<void(Reactor&)> onDisable;
    std::function<void(Reactor&)> onDestroy;

protected:
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        ++disables;
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        ++destroys;
        if (onDestroy) onDestroy(*this);
    }
};

TEST_F(LifecycleTest, DestroyAtOnceFromInsideDestroyHooks) {
    // Tree: top / middle / {left, right}; one Reactor on each. `Destroy(middle)` starts it.
    struct Case {
        const char* name;
        const char* reacting;  // whose hook reacts
        bool inDisable;
        const char* victim;  // destroyed at once from that hook
        bool topSurvives;
    };
    const Case cases[] = {
        {"own object from OnDisable", "middle", true, "middle", true},
        {"own object from OnDestroy", "middle", false, "middle", true},
        {"a sibling", "left", false, "right", true},
        {"an ancestor of the one being destroyed", "left", true, "top", false},
    };
    for (const Case& c : cases) {
        // Declared before the world so that it outlives it: where top survives, its OnDestroy runs
        // only when the world ends, and it still writes to this vector.
        std::vector<int> destroyCounts(4, 0);  // freed reactors cannot be asked afterwards
        World local;
        Object& top = local.CreateObject("top");
        Object& middle = local.CreateObject("middle", &top);
        Object& left = local.CreateObject("left", &middle);
        Object& right = local.CreateObject("right", &middle);
        std::vector<Handle<Reactor>> reactors;
        // Fixes the numbering used below: 0 top, 1 middle, 2 left, 3 right.
        for (Object* object : {&top, &middle, &left, &right})
            reactors.emplace_back(&object->AddComponent<Reactor>());
        std::vector<Reactor*> raw;
        for (const auto& handle : reactors) raw.push_back(handle.Get());
        Object* reacting = local.FindObject(c.reacting);
        Handle<Object> victim(local.FindObject(c.victim));
        // Looks the victim up through a handle each time, because it may already be gone when the
        // hook runs.
        auto destroyVictim = [&local, victim](Reactor&) {
            if (Object* live = victim.Get()) local.DestroyImmediate(*live);
        };
        if (c.inDisable)
            reacting->GetComponent<Reactor>()->onDisable = destroyVictim;
        else
            reacting->GetComponent<Reactor>()->onDestroy = destroyVictim;
        for (size_t i = 0; i < raw.size(); ++i) {
            // Wraps the reaction instead of replacing it, so the reacting Reactor both counts and
            // destroys. The count goes up first, which means that a repeated OnDestroy caused by
            // the nested destruction would be seen as 2.
            auto previous = raw[i]->onDestroy;
            raw[i]->onDestroy = [previous, &destroyCounts, i](Reactor& self) {
                ++destroyCounts[i];
                if (previous) previous(self);
            };
        }
        local.Destroy(middle);
        local.Tick();
        // Middle and its children go in every case, each with exactly one OnDestroy. Top has index
        // 0 and is checked apart, as it falls only when a hook below it destroys it.
        for (size_t i = 1; i < reactors.size(); ++i) {
            EXPECT_FALSE(reactors[i]) << c.name << " reactor " << i;
            EXPECT_EQ(destroyCounts[i], 1) << c.name << " reactor " << i;
        }
        EXPECT_EQ(static_cast<bool>(reactors[0]), c.topSurvives) << c.name;
        EXPECT_EQ(destroyCounts[0], c.topSurvives ? 0 : 1) << c.name;
        // The world is still alive here. What remains is top alone, or nothing when left's hook
        // took top down while middle was already on its way out.
        EXPECT_EQ(local.ObjectCount(), c.topSurvives ? 1u : 0u) << c.name;
    }
}

TEST_F(LifecycleTest, DestroyHooksThatAddOrMoveChildren) {
    struct Case {
        const char* name;
        bool addsChild;  // else moves the existing child out to the root
    };
    for (const Case& c : {Case{"sibling added by OnDestroy goes with the parent", true},
                          Case{"sibling moved out by OnDisable lives on", false}}) {
        // Declared before the world, because the Reactor that was moved out lives until the world
        // ends and its hooks then still write to these counters.
        int childDisables = 0, childDestroys = 0;
        World local;
        // The reacting hook belongs to the first child: its siblings are still to be walked.
        Object& parent = local.CreateObject("parent");
        Reactor& reactor = local.CreateObject("first", &parent).AddComponent<Reactor>();
        Object& moved = local.CreateObject("moved", &parent);
        Reactor& movedReactor = moved.AddComponent<Reactor>();
        Handle<Reactor> movedHandle(&movedReactor);
        // Hooks the counters onto whichever child the case is about: the one added late or the one
        // moved away.
        const auto count = [&childDisables, &childDestroys](Reactor& child) {
            child.onDisable = [&childDisables](Reactor&) { ++childDisables; };
            child.onDestroy = [&childDestroys](Reactor&) { ++childDestroys; };
        };
        if (c.addsChild) {
            reactor.onDestroy = [&count](Reactor& self) {
                // The parent is already being destroyed when this child joins it. The child must
                // go with it and be both disabled and destroyed once, or it would be left in the
                // world without a parent.
                count(self.GetWorld()
                          ->CreateObject("late", self.GetObject()->Parent())
                          .AddComponent<Reactor>());
            };
        } else {
            count(movedReactor);
            // Leaves the parent while the parent's children are being taken down. The moved object
            // has to drop out of that walk with neither hook called, and it is the one object
            // counted at the end.
            reactor.onDisable = [movedHandle](Reactor&) { movedHandle->GetObject()->SetParent(nullptr); };
        }
        local.Destroy(parent);
        local.Tick();
        EXPECT_EQ(childDisables, c.addsChild ? 1 : 0) << c.name;
        EXPECT_EQ(childDestroys, c.addsChild ? 1 : 0) << c.name;
        EXPECT_EQ(static_cast<bool>(movedHandle), !c.addsChild) << c.name;
        EXPECT_EQ(local.ObjectCount(), c.addsChild ? 0u : 1u) << c.name;
    }
}

TEST_F(LifecycleTest, DestroyingOneComponentWhoseHookDestroysItsObjectAtOnce) {
    for (const bool inDisable : {true, false}) {
        World local;
        Object& object = local.CreateObject("owner");
        // The child shows that the whole tree goes. Destroying just the Reactor would leave two
        // objects, owner and child; the hook brings that to 0.
        local.CreateObject("child", &object).AddComponent<Reactor>();
        Reactor& reactor = object.AddComponent<Reactor>();
        auto destroyOwner = [](Reactor& self) { self.GetWorld()->DestroyImmediate(*self.GetObject()); };
        if (inDisable)
            reactor.onDisable = destroyOwner;
        else
            reactor.onDestroy = destroyOwner;
        local.Destroy(reactor);
        local.Tick();
        EXPECT_EQ(local.ObjectCount(), 0u) << (inDisable ? "OnDisable" : "OnDestroy");
    }
}

// Destroys the object behind `victim` at once from the hook named by `when`.
class Killer : public Component {
public:
    Killer(std::string when, Handle<Object> victim) : m_when(std::move(when)), m_victim(victim) {}

protected:
    void Start() override {
        if (m_when == "task")
            StartTask([](Handle<Object> victim) -> Task<> {
                co_await NextFrame();
                if (Object* live = victim.Get()) live->GetWorld().DestroyImmediate(*live);
                // Suspends once more after the kill, so that in the self case the task is still
                // unfinished when the component that started it has gone.
                co_await NextFrame();
            }(m_victim));
    }
    void Update() override { KillIf("Update"); }
    void LateUpdate() override { KillIf("LateUpdate"); }

private:
    void KillIf(const char* hook) {
        if (m_when != hook) return;
        // Nothing may use this Killer's members after the call, which is why it is the last
        // statement.
        if (Object* live = m_victim.Get()) live->GetWorld().DestroyImmediate(*live);  // may be our own object
    }
    std::string m_when;
    Handle<Object> m_victim;
};

TEST_F(LifecycleTest, DestroyAtOnceInTheMiddleOfTheFrame) {
    for (const char* when : {"Update", "LateUpdate", "task"}) {
        for (const bool self : {true, false}) {
            TakeTrace();
            World local;
            Object& killerObject = local.CreateObject("killer");
            // In the self case both names refer to one object, which then holds the Probe and the
            // Killer together.
            Object& victim = self ? killerObject : local.CreateObject("victim");
            victim.AddComponent<Probe>("victim");
            killerObject.AddComponent<Killer>(when, Handle<Object>(&victim));
            Handle<Object> victimHandle(&victim);
            local.Tick();  // Start
            local.Tick();
            local.Tick();
            EXPECT_FALSE(victimHandle) << when << (self ? " self" : " other");
            // Taken while the world is still alive, so the one OnDestroy counted must come from
            // the kill and not from the world's teardown.
            const Lines lines = TakeTrace();
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "victim.OnDestroy"), 1) << when;
        }
    }
}

TEST_F(LifecycleTest, DestroyAtOnceFromInsideActivationHooks) {
    // Tree: parent / {left, right}; left has two Reactors, right one.
    // The hooks below run inside the engine's walk over that object's components or children.
    struct Case {
        const char* name;
        std::function<void(Object& parent, Object& left, Object& right)> act;
        // Each case starts with parent, left and right and loses one of them, which leaves 2.
        int objectsLeft;
    };
    // Builds a hook that destroys the given object. It keeps a handle, so if a second call comes
    // it finds nothing left to destroy.
    const auto destroyAtOnce = [](Object& victim) {
        return [handle = Handle<Object>(&victim)](Reactor& self) {
            if (Object* live = handle.Get()) self.GetWorld()->DestroyImmediate(*live);
        };
    };
    const Case cases[] = {
        {"own object from OnDisable",
         [&](Object&, Object& left, Object&) {
             // Left has two Reactors, so when the hook pulls the object away, the walk that called
             // it is dealing with a list of components that is gone.
             left.GetComponent<Reactor>()->onDisable = destroyAtOnce(left);
             left.SetActive(false);
         },
         2},
        {"a sibling from OnDisable",
         [&](Object& parent, Object& left, Object& right) {
             // Children are walked in the order they were created, so right is destroyed just
             // before its own turn would come.
             left.GetComponent<Reactor>()->onDisable = destroyAtOnce(right);
             parent.SetActive(false);
         },
         2},
        {"own object from OnEnable",
         [&](Object&, Object& left, Object&) {
             // The Reactors were enabled when they were added, before any hook was set. Switching
             // left off first gives the new onEnable an activation to react to.
             left.SetActive(false);
             left.GetComponent<Reactor>()->onEnable = destroyAtOnce(left);
             left.SetActive(true);
         },
         2},
        {"own object from Awake inside AddComponent",
         [&](Object&, Object&, Object& right) {
             // Awake runs inside AddComponent, so the object and the new component are gone before
             // the call returns. The reference it gives back must not be used, hence the cast to
             // void.
             struct SelfDestroying : Reactor {
                 void Awake() override { GetWorld()->DestroyImmediate(*GetObject()); }
             };
             (void)right.AddComponent<SelfDestroying>();
         },
         2},
    };
    for (const Case& c : cases) {
        World local;
        Object& parent = local.CreateObject("parent");
        Object& left = local.CreateObject("left", &parent);
        Object& right = local.CreateObject("right", &parent);
        left.AddComponent<Reactor>();
        left.AddComponent<Reactor>();
        right.AddComponent<Reactor>();
        c.act(parent, left, right);
        local.Tick();
        EXPECT_EQ(local.ObjectCount(), static_cast<size_t>(c.objectsLeft)) << c.name;
    }
}

TEST_F(LifecycleTest, ActivationHooksThatToggleOtherTreesInTheMiddleOfTheWalk) {
    // parent / {first, middle, last}, and apart from it other / {a, b, c, d}: first's OnEnable
    // switches the other tree on (a walk of its own inside parent's) and last off. The walk over
    // parent's children then goes on with middle and skips last.
    Object& parent = world.CreateObject("parent");
    Object& first = world.CreateObject("first", &parent);
    Object& middle = world.CreateObject("middle", &parent);
    Object& last = world.CreateObject("last", &parent);
    Object& other = world.CreateObject("other");
    std::vector<Object*> others;
    for (const char* name : {"a", "b", "c", "d"}) others.push_back(&world.CreateObject(name, &other));
    // Both trees are switched off before any component is added, so nothing awakes until the one
    // SetActive call under test.
    parent.SetActive(false);
    other.SetActive(false);
    first.AddComponent<Reactor>().onEnable = [&](Reactor&) {
        other.SetActive(true);
        last.SetActive(false);
    };
    middle.AddComponent<Probe>("middle");
    last.AddComponent<Probe>("last");
    for (Object* object : others) object->AddComponent<Probe>(object->Name());
    TakeTrace();

    parent.SetActive(true);
    // The other tree's lines come before middle's because its whole walk finishes inside first's
    // OnEnable. Last leaves no line at all, as it was switched off before its turn.
    EXPECT_EQ(TakeTrace(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable",
                                  "d.Awake", "d.OnEnable", "middle.Awake", "middle.OnEnable"}));
    EXPECT_TRUE(middle.ActiveInHierarchy());
    EXPECT_FALSE(last.ActiveInHierarchy());
    for (Object* object : others) EXPECT_TRUE(object->ActiveInHierarchy()) << object->Name();

    // Switched off and on again, the same walks come out the same.
    parent.SetActive(false);
    other.SetActive(false);
    TakeTrace();
    // The first round left last switched off by its own flag. Setting that again while the parent
    // is off runs no hook, but puts last back into the coming walk so that first has to switch it
    // off once more. The lines then lack only Awake, which runs once in a component's life.
    last.SetActive(true);
    parent.SetActive(true);
    EXPECT_EQ(TakeTrace(),
              (Lines{"a.OnEnable", "b.OnEnable", "c.OnEnable", "d.OnEnable", "middle.OnEnable"}));
    EXPECT_FALSE(last.ActiveInHierarchy());
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyAndPaths) {
    Object& root = world.CreateObject("Root");
    Object& panel = world.CreateObject("Panel", &root);
    world.CreateObject("Button", &panel);
    EXPECT_NE(world.FindObject("Button"), nullptr);
    EXPECT_NE(world.FindObject("Root/Panel/Button"), nullptr);
    // The path given to FindChild starts below the object it is called on, while FindObject above
    // takes one that begins with the root's own name.
    EXPECT_EQ(root.FindChild("Panel/Button"), panel.GetChild(0));
    panel.SetActive(false);
    EXPECT_EQ(world.FindObject("Button"), nullptr);
    EXPECT_NE(root.FindChild("Panel/Button"), nullptr);  // child lookup includes inactive ones
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(IncludeInactive::No).size(), 0u);
}

TEST_F(LifecycleTest, AChildsComponentByPathIsAHandleThatEmptiesWhenEitherIsMissingOrGone) {
    Object& root = world.CreateObject("Root");
    Object& panel = world.CreateObject("Panel", &root);
    Object& button = world.CreateObject("Button", &panel);
    Probe& probe = button.AddComponent<Probe>("button");
    panel.SetActive(false);
    // Panel is inactive but the Probe is still found, and the result is kept as a handle so that
    // it can be asked again after Button has been destroyed.
    const Handle<Probe> found = root.FindChild<Probe>("Panel/Button");
    EXPECT_EQ(found.Get(), &probe) << "inactive children are found, as by path";
    EXPECT_FALSE(root.FindChild<Probe>("Panel")) << "the object has no such component";
    EXPECT_FALSE(root.FindChild<Probe>("Panel/Missing"));
    EXPECT_FALSE(root.FindChild<Probe>("")) << "an empty path names no child";
    world.Destroy(button);
    world.Tick();
    EXPECT_FALSE(found) << "the handle outlives the child without dangling";
}

TEST_F(LifecycleTest, SceneLoadReplacesAllButKeptObjectsAndAwakesBeforeStart) {
    // The builder runs during the load. Its AddComponent calls awake and enable each Probe on the
    // spot, and both Starts wait for the next frame, where they come before the first Update.
    world.RegisterScene("NewScene", [](World& w) {
        w.CreateObject("first").AddComponent<Probe>("first");
        w.CreateObject("second").AddComponent<Probe>("second");
    });
    Object& kept = world.CreateObject("kept");
    world.DontDestroyOnLoad(kept);
    // Only the handle is kept, since the object itself goes with the old scene.
    Handle<Object> dropped(&world.CreateObject("dropped"));
    world.LoadScene("NewScene");
    EXPECT_TRUE(TakeTrace().empty());  // takes effect at the end of the frame
    world.Tick();
    EXPECT_EQ(TakeTrace(), (Lines{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
    EXPECT_FALSE(dropped);
    EXPECT_NE(world.FindObject("kept"), nullptr);
    EXPECT_EQ(world.ActiveSceneName(), "NewScene");
    world.Tick();
    EXPECT_EQ(TakeTrace(), (Lines{"first.Start", "second.Start", "first.Update", "second.Update",
                                  "first.LateUpdate", "second.LateUpdate"}));

    // Leaving the scene: the first root's destroy hook takes the next root down at once.
    Handle<Object> next(world.FindObject("second"));
    // The load is clearing the old roots when this hook removes the one that comes next, so the
    // walk must cope with a root that vanishes ahead of it.
    world.FindObject("first")->AddComponent<Reactor>().onDestroy = [&next](Reactor& self) {
        if (next) self.GetWorld()->DestroyImmediate(*next);
    };
    TakeTrace();
    world.LoadScene("NewScene");
    world.Tick();
    EXPECT_FALSE(next);
    EXPECT_EQ(world.ObjectCount(), 3u);  // kept + the new scene's two
}

TEST_F(LifecycleTest, InstantiateCopiesTreeWithCloneSuffix) {
    Object& source = world.CreateObject("Card");
    source.AddComponent<Probe>("card");
    world.CreateObject("Label", &source).AddComponent<Probe>("label");
    TakeTrace();
    // The copies awake and enable inside this call, parent before child. Only the root of the copy
    // gets the suffix; Label keeps its name.
    Object& copy = world.Instantiate(source);
    EXPECT_EQ(copy.Name(), "Card(Clone)");
    ASSERT_EQ(copy.ChildCount(), 1u);
    EXPECT_EQ(copy.GetChild(0)->Name(), "Label");
    EXPECT_EQ(TakeTrace(), (Lines{"card.Awake", "card.OnEnable", "label.Awake", "label.OnEnable"}));
    EXPECT_NE(copy.GetComponent<Probe>(), source.GetComponent<Probe>());

    // A copy placed under the source itself, or under one of its children, copies the tree as it
    // was before the copy joined it.
    for (Object* parent : {&source, source.GetChild(0)}) {
        const size_t countBefore = world.ObjectCount();
        Object& nested = world.Instantiate(source, parent);
        EXPECT_EQ(nested.Parent(), parent);
        // Card and Label make two objects. A walk that also picked up the copy just placed under
        // the source would add more than two.
        EXPECT_EQ(world.ObjectCount(), countBefore + 2) << parent->Name();
        // Removes the copy before the next round. Left in place, it would belong to the source
        // tree, and the second copy would add 4 objects instead of 2.
        world.Destroy(nested);
        world.Tick();
    }
}

class AppEventProbe : public Component {
public:
    int calls = 0;
    std::function<void(AppEventProbe&)> react;
    void OnApplicationPause(bool) override { Handle(); }
    void OnApplicationQuit() override { Handle(); }
    void OnLowMemory() override { Handle(); }

private:
    // All three application events end up here, so each case can use the same counter and the same
    // reaction. The count comes first because the reaction may change the tree around this
    // component.
    void Handle() {
        ++calls;
        if (react) react(*this);
    }
};

TEST_F(LifecycleTest, ApplicationEventHandlersMayChangeTheTree) {
    struct Case {
        const char* name;
        std::function<void(World&)> send;
    };
    const Case cases[] = {
        {"pause", [](World& w) { w.SendApplicationPause(true); }},
        {"low memory", [](World& w) { w.SendLowMemory(); }},
        {"quit", [](World& w) { w.SendApplicationQuit(); }},
    };
    for (const Case& c : cases) {
        World local;
        Object& canvas = local.CreateObject("canvas");
        AppEventProbe& opener = local.CreateObject("opener", &canvas).AddComponent<AppEventProbe>();
        AppEventProbe& closer = local.CreateObject("closer", &canvas).AddComponent<AppEventProbe>();
        AppEventProbe& doomed = local.CreateObject("doomed", &canvas).AddComponent<AppEventProbe>();
        Handle<AppEventProbe> doomedHandle(&doomed);
        // A handler opens popups beside itself (the sibling list grows) and another removes a sibling.
        opener.react = [](AppEventProbe& self) {
            // Sixteen new siblings are enough to make the list of children grow while the event is
            // being passed along it. They carry no component, so they do not affect the call
            // counts.
            for (int i = 0; i < 16; ++i) self.GetWorld()->CreateObject("popup", self.GetObject()->Parent());
        };
        closer.react = [&local, doomedHandle](AppEventProbe&) {
            if (doomedHandle) local.DestroyImmediate(*doomedHandle->GetObject());
        };
        c.send(local);
        EXPECT_EQ(opener.calls, 1) << c.name;
        EXPECT_EQ(closer.calls, 1) << c.name;
        EXPECT_FALSE(doomedHandle) << c.name;
        // Three children, plus 16 popups, less the doomed one, make 18. An opener called twice
        // would have added 16 more.
        EXPECT_EQ(canvas.ChildCount(), 18u) << c.name;
    }
}

TEST_F(LifecycleTest, DetachedComponentIsSafeToQuery) {
    Probe detached("detached");
    EXPECT_FALSE(detached.IsActiveAndEnabled());
    EXPECT_EQ(detached.GetObject(), nullptr);
    EXPECT_EQ(detached.TypeName(), "Probe");
    // Must be in place before StartTask, which reports the missing object through the log and an
    // empty handle, not by throwing.
    ScopedLogCapture log;
    TaskHandle task = detached.StartTask([]() -> Task<> { co_return; }());
    EXPECT_TRUE(task.IsEmpty());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "not attached"));
}

// Throws from the one hook it is told to; traces the others.
class Faulty : public Component {
public:
    explicit Faulty(std::string hook) : m_hook(std::move(hook)) {}

protected:
    void Awake() override { Hook("Awake"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDestroy() override { Hook("OnDestroy"); }

private:
    // Throws before tracing, so the failing hook leaves no line. The message and the hook's name
    // come back in the report that the test compares.
    void Hook(const std::string& hook) {
        if (hook == m_hook) throw std::runtime_error(hook + " failed");
        Trace("faulty." + hook);
    }
    std::string m_hook;
};

TEST_F(LifecycleTest, AnExceptionFromAHookIsReportedAndTheFrameGoesOn) {
    for (const std::string hook : {"Awake", "Start", "Update", "LateUpdate", "OnDestroy"}) {
        std::vector<UnhandledException> reports;
        SetUnhandledExceptionReporter([&](const UnhandledException& e) { reports.push_back(e); });
        ScopedLogCapture log;
        {
            // The world ends inside this block, while the reporter is still set and the vector it
            // writes to is alive.
            World local;
            Object& board = local.CreateObject("Board");
            // When "Awake" is the failing hook, it throws inside this call, yet the call returns
            // normally and the test goes on.
            board.AddComponent<Faulty>(hook);
            local.CreateObject("after").AddComponent<Probe>("after");
            TakeTrace();
            local.Tick();
            local.Tick();
            // The board still gets Update and LateUpdate in the frame that removes it. With the
            // two ticks before, that makes three throws for those hooks.
            local.Destroy(board);
            local.Tick();
        }
        SetUnhandledExceptionReporter(nullptr);
        const Lines traced = TakeTrace();
        // The component after the faulty one is never held up.
        EXPECT_EQ(std::count(traced.begin(), traced.end(), "after.Update"), 3) << hook;
        // A throwing Update throws again every frame; the others run once.
        const std::size_t expected = hook == "Update" || hook == "LateUpdate" ? 3u : 1u;
        ASSERT_EQ(reports.size(), expected) << hook;
        EXPECT_EQ(reports[0].where, "Faulty." + hook + " on 'Board'");
        EXPECT_EQ(reports[0].what, hook + " failed");
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Faulty." + hook + " on 'Board' threw")) << hook;
    }
}

TEST_F(LifecycleTest, AnExceptionFromAFrameHookOrATimedCallIsReportedAndTheFrameGoesOn) {
    std::vector<UnhandledException> reports;
    SetUnhandledExceptionReporter([&](const UnhandledException& e) { reports.push_back(e); });
    ScopedLogCapture log;
    int laterHooks = 0;
    // Added ahead of the counting hook in the same phase, so laterHooks reaches 2 only if the
    // throw does not stop the rest of the phase.
    world.Hooks().Add(FramePhase::Layout, [] { throw std::runtime_error("layout broke"); });
    world.Hooks().Add(FramePhase::Layout, [&] { ++laterHooks; });
    Probe& probe = world.CreateObject("timer").AddComponent<Probe>("timer");
    probe.Invoke("tick", 0, [] { throw std::runtime_error("timer broke"); });
    world.Tick();
    world.Tick();
    // The reporter refers to the local vector and the fixture's world outlives this function, so
    // it has to be taken out before the test returns.
    SetUnhandledExceptionReporter(nullptr);
    EXPECT_EQ(laterHooks, 2);
    // The timed call fires once, in the first tick and ahead of the layout hook. The hook throws
    // in both ticks: 1 + 2 = 3.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].where, "Probe.Invoke on 'timer'");
    EXPECT_EQ(reports[1].where, "a frame hook (Layout phase)");
    EXPECT_EQ(reports[1].what, "layout broke");
}

}  // namespace
}  // namespace engine
