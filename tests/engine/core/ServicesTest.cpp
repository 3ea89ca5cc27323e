// The service owner, the world's subsystem slots and the module hooks: each is torn down in the
// reverse order of its making, while what it depends on is still there.

#include "engine/core/Component.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Module.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::EngineServices;

using Journal = std::vector<std::string>;

// Writes its name into the journal when it goes, with whether the service made before it is
// still findable at that moment.
class Recorder {
public:
    Recorder(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    virtual ~Recorder() { m_journal.push_back(m_name); }

private:
    Journal& m_journal;
    std::string m_name;
};
struct First final : Recorder {
    using Recorder::Recorder;
};
struct Second final : Recorder {
    using Recorder::Recorder;
};
struct Third final : Recorder {
    explicit Third(Journal& journal) : Recorder(journal, "third") {}
    ~Third() override { sawSecond = engine::FindService<Second>() != nullptr; }
    static inline bool sawSecond = false;
};
class Greeter {
public:
    virtual ~Greeter() = default;
    [[nodiscard]] virtual std::string Greet() const = 0;
};
struct Friendly final : Recorder, Greeter {
    using Recorder::Recorder;
    [[nodiscard]] std::string Greet() const override { return "hello"; }
};

TEST(EngineServicesTest, TeardownIsTheReverseOfCreation) {
    Journal journal;
    {
        EngineServices services;
        services.Create<First>(journal, "first");
        services.AtTeardown("step", [&journal] { journal.push_back("step"); });
        services.Create<Second>(journal, "second");
        services.Create<Third>(journal);
        EXPECT_EQ(engine::FindService<First>(), services.Find<First>());
        ASSERT_NE(services.Find<Second>(), nullptr);
        EXPECT_EQ(services.OwnedNames().size(), 4u);
    }
    EXPECT_EQ(journal, (Journal{"third", "second", "step", "first"}));
    // A service going finds those made before it, and no longer itself or anything newer.
    EXPECT_TRUE(Third::sawSecond);
    EXPECT_EQ(EngineServices::Current(), nullptr);
}

TEST(EngineServicesTest, InterfacesAndBorrowedServicesAreFoundByTheirType) {
    Journal journal;
    EngineServices outer;
    Friendly borrowed(journal, "borrowed");
    outer.Provide<Greeter>(borrowed);
    {
        // A test's own owner answers in place of the outer one while it lives.
        EngineServices inner;
        EXPECT_EQ(engine::FindService<Greeter>(), nullptr);
        Friendly& owned = inner.Create<Friendly>(journal, "owned");
        inner.Provide<Greeter>(owned);
        ASSERT_NE(engine::FindService<Greeter>(), nullptr);
        EXPECT_EQ(engine::FindService<Greeter>(), static_cast<Greeter*>(&owned));
        inner.Withdraw<Greeter>();
        EXPECT_EQ(inner.Find<Greeter>(), nullptr);
    }
    EXPECT_EQ(journal, Journal{"owned"});  // a borrowed service is never destroyed by the owner
    ASSERT_EQ(engine::FindService<Greeter>(), static_cast<Greeter*>(&borrowed));
    EXPECT_EQ(engine::FindService<Greeter>()->Greet(), "hello");
}

// A component answering for an interface, as the popup queue answers for the game.
class ComponentGreeter final : public engine::Component, public Greeter {
public:
    [[nodiscard]] std::string Greet() const override { return "component"; }
};

TEST(EngineServicesTest, AProvidedComponentIsWithdrawnWhenDestroyed) {
    Journal journal;
    EngineServices services;
    engine::World& world = services.Create<engine::World>();
    Friendly& standIn = services.Create<Friendly>(journal, "stand-in");
    services.Provide<Greeter>(standIn);
    engine::Object& object = world.CreateObject("greeter");
    services.Replace<Greeter>(object.AddComponent<ComponentGreeter>());
    ASSERT_NE(engine::FindService<Greeter>(), nullptr);
    EXPECT_EQ(engine::FindService<Greeter>()->Greet(), "component");

    world.DestroyImmediate(object);
    // The stand-in answers again; without it, nothing does (never the freed component).
    ASSERT_EQ(engine::FindService<Greeter>(), static_cast<Greeter*>(&standIn));
    services.Withdraw<Greeter>();
    engine::Object& second = world.CreateObject("second");
    services.Provide<Greeter>(second.AddComponent<ComponentGreeter>());
    world.DestroyImmediate(second);
    EXPECT_EQ(engine::FindService<Greeter>(), nullptr);
}

// One first answer per interface: a second owner answers only by replacing on purpose, and what
// answered before comes back once it is withdrawn.
TEST(EngineServicesTest, ASecondProvideIsRefusedAndAReplaceGoesInFront) {
    Journal journal;
    engine::ScopedLogCapture log;
    EngineServices services;
    Friendly& standIn = services.Create<Friendly>(journal, "stand-in");
    Friendly& owner = services.Create<Friendly>(journal, "owner");
    EXPECT_TRUE(services.Provide<Greeter>(standIn));
    EXPECT_TRUE(services.Provide<Greeter>(standIn)) << "the answering service again changes nothing";
    EXPECT_TRUE(services.Refusals().empty());

    EXPECT_FALSE(services.Provide<Greeter>(owner));
    EXPECT_EQ(services.Find<Greeter>(), static_cast<Greeter*>(&standIn));
    ASSERT_EQ(services.Refusals().size(), 1u);
    EXPECT_NE(services.Refusals()[0].find("Greeter"), std::string::npos) << services.Refusals()[0];
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Greeter already has an answer"));
    EXPECT_TRUE(log.Contains("Replace<"));

    services.Replace<Greeter>(owner);
    EXPECT_EQ(services.Find<Greeter>(), static_cast<Greeter*>(&owner));
    // Withdrawing one answer brings back the one before it, not nothing.
    services.Withdraw<Greeter>(owner);
    EXPECT_EQ(services.Find<Greeter>(), static_cast<Greeter*>(&standIn));
    services.Withdraw<Greeter>(standIn);
    EXPECT_EQ(services.Find<Greeter>(), nullptr);
    // With nothing answering, a Replace is a first answer and a Provide is taken again.
    services.Replace<Greeter>(owner);
    EXPECT_EQ(services.Find<Greeter>(), static_cast<Greeter*>(&owner));
    services.Withdraw<Greeter>();
    EXPECT_TRUE(services.Provide<Greeter>(standIn));
    EXPECT_EQ(services.Refusals().size(), 1u);
}

// A per-world table that counts how often it is made and notes when it goes.
struct Table {
    explicit Table(engine::World& world) : owner(&world) { ++made; }
    ~Table() { ++destroyed; }
    engine::World* owner;
    std::vector<int> entries;
    static inline int made = 0;
    static inline int destroyed = 0;
};

// Reaches the table from its destructor, as a collider or an animation player does.
class TableUser final : public engine::Component {
public:
    void OnEnable() override { GetWorld()->Subsystem<Table>().entries.push_back(1); }
    ~TableUser() override {
        if (GetWorld()) reachedTableAtTeardown = GetWorld()->FindSubsystem<Table>() != nullptr;
    }
    static inline bool reachedTableAtTeardown = false;
};

TEST(WorldSubsystemTest, MadeOnceOnFirstUseAndDestroyedWithTheWorld) {
    Table::made = Table::destroyed = 0;
    {
        engine::World world;
        EXPECT_EQ(world.FindSubsystem<Table>(), nullptr);
        world.CreateObject("a").AddComponent<TableUser>();
        world.CreateObject("b").AddComponent<TableUser>();
        Table& table = world.Subsystem<Table>();
        EXPECT_EQ(&world.Subsystem<Table>(), &table);
        EXPECT_EQ(table.owner, &world);
        EXPECT_EQ(table.entries.size(), 2u);
        EXPECT_EQ(Table::made, 1);
        {
            // Another world has a table of its own.
            engine::World other;
            EXPECT_EQ(other.FindSubsystem<Table>(), nullptr);
            EXPECT_NE(&other.Subsystem<Table>(), &table);
        }
        EXPECT_EQ(Table::made, 2);
        EXPECT_EQ(Table::destroyed, 1);
    }
    EXPECT_EQ(Table::destroyed, 2);
    EXPECT_TRUE(TableUser::reachedTableAtTeardown);
}

// Asks for a service made after the world when its object goes.
class ServiceUser final : public engine::Component {
public:
    void OnDestroy() override { foundService = engine::FindService<std::string>() != nullptr; }
    static inline bool foundService = false;
};

TEST(WorldSubsystemTest, ObjectsDestroyedFirstStillReachServicesMadeAfterTheWorld) {
    ServiceUser::foundService = false;
    {
        EngineServices services;
        engine::World& world = services.Create<engine::World>();
        world.CreateObject("user").AddComponent<ServiceUser>();
        services.Create<std::string>("made after the world");
        services.AtTeardown("world objects", [&world] { world.DestroyAllObjects(); });
    }
    EXPECT_TRUE(ServiceUser::foundService);

    // The world goes on after its objects went: a new object lives and updates as usual.
    engine::World world;
    world.CreateObject("old").AddComponent<ServiceUser>();
    world.DestroyAllObjects();
    EXPECT_EQ(world.ObjectCount(), 0u);
    world.CreateObject("new");
    world.Tick();
    EXPECT_EQ(world.ObjectCount(), 1u);
}

// A module list whose hooks write into one journal.
Journal g_moduleJournal;

void StartNamed(const char* name, EngineServices& services) {
    g_moduleJournal.push_back(std::string("start ") + name);
    services.AtTeardown(name, [name] { g_moduleJournal.push_back(std::string("service of ") + name); });
}

const engine::Module kLower{
    .name = "lower",
    .registerTypes = [] { g_moduleJournal.push_back("types lower"); },
    .start = [](EngineServices& services) { StartNamed("lower", services); },
    .stop = [](EngineServices&) { g_moduleJournal.push_back("stop lower"); },
};
const engine::Module kUpper{
    .name = "upper",
    .registerTypes = [] { g_moduleJournal.push_back("types upper"); },
    .start = [](EngineServices& services) { StartNamed("upper", services); },
    .stop =
        [](EngineServices& services) {
            // Stops run while the services made before are still there.
            g_moduleJournal.push_back(services.Find<std::string>() ? "stop upper, lower service up"
                                                                   : "stop upper");
        },
};
const engine::Module* const kModules[] = {&kLower, &kUpper};

TEST(ModuleTest, HooksRunInLayerOrderAndStopInReverse) {
    g_moduleJournal.clear();
    engine::RegisterModuleTypes(kModules);
    {
        EngineServices services;
        services.Create<std::string>("made before the modules");
        engine::StartModules(kModules, services);
        EXPECT_EQ(g_moduleJournal.back(), "start upper");
    }
    EXPECT_EQ(g_moduleJournal, (Journal{"types lower", "types upper", "start lower", "start upper",
                                        "stop upper, lower service up", "service of upper", "stop lower",
                                        "service of lower"}));
}

}  // namespace
