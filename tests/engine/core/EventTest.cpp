/*
 * Exercises Event from four sides: order and removal of handlers, changes made while it is being
 * raised, receivers that have been destroyed, and subscribing on a second thread. Handlers are
 * filed under the address of a key, which is also what Unsubscribe looks up, so a key can be any
 * object with an address of its own.
 */
#include "engine/core/Event.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Listener {
    std::vector<std::string>* out = nullptr;
    std::string name;
    void OnValue(int value) { out->push_back(name + ":" + std::to_string(value)); }
    void Other(int value) { out->push_back(name + " other:" + std::to_string(value)); }
};

class Receiver : public Component {
public:
    int calls = 0;
    void OnValue(int) { ++calls; }
};

TEST(EventTest, RaisesInSubscriptionOrderAndRemovesTheLastEqualHandler) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    Event<int> event;
    event.Raise(0);  // nobody listens: nothing happens
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::Other);
    event.Subscribe(&a, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a:1", "b:1", "a other:1", "a:1"}));
    out.clear();
    // Two equal entries exist for a, first and fourth. Removing the fourth leaves a:2 ahead of
    // b:2; removing the first would have put b:2 in front.
    event.Unsubscribe(&a, &Listener::OnValue);  // the last one only
    event.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a:2", "b:2", "a other:2"}));
    event.Unsubscribe(&b, &Listener::Other);  // not subscribed: no change
    EXPECT_EQ(event.Count(), 3u);
}

TEST(EventTest, RaiseWalksASnapshot) {
    Event<> event;
    std::vector<std::string> out;
    int lateKey = 0, selfKey = 0, victimKey = 0;
    // Everything this handler changes shows from the next Raise on: the removed victim still runs
    // in this one, while the two handlers added here wait for the second.
    event.Subscribe(&selfKey, [&] {
        out.push_back("self");
        // Remove and re-add itself: stays subscribed exactly once.
        event.Unsubscribe(&selfKey);
        event.Subscribe(&selfKey, [&] { out.push_back("self again"); });
        event.Subscribe(&lateKey, [&] { out.push_back("late"); });
        event.Unsubscribe(&victimKey);
    });
    event.Subscribe(&victimKey, [&] { out.push_back("victim"); });
    event.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"self", "victim"}));
    out.clear();
    event.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"self again", "late"}));
}

TEST(EventTest, HandlersOfDestroyedComponentsAreSkipped) {
    World world;
    Object& object = world.CreateObject("receiver");
    Receiver& receiver = object.AddComponent<Receiver>();
    Event<int> event;
    event.Subscribe(&receiver, &Receiver::OnValue);
    event.Raise(1);
    EXPECT_EQ(receiver.calls, 1);
    world.Destroy(object);
    world.Tick();
    event.Raise(2);  // would touch freed memory if called; the sanitizer build catches that
    // The dead receiver's entry is passed over when raising but stays in the list, so the count is
    // still 1.
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, SubscribingFromAnotherThreadIsSafe) {
    Event<int> event;
    std::atomic<int> total{0};
    std::thread other([&] {
        for (int i = 0; i < 1000; ++i)
            event.Subscribe(
                &total, [&](int v) { total += v; }, i);
    });
    // Raising 0 adds nothing to the total however many handlers exist by then, so the final
    // Raise(1) gives exactly 1000.
    for (int i = 0; i < 200; ++i) event.Raise(0);
    other.join();
    event.Raise(1);
    EXPECT_EQ(total.load(), 1000);
}

}  // namespace
}  // namespace engine
