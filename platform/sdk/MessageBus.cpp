/*
 * Carries messages from any thread to receivers on the thread that calls Pump. Posting only
 * queues; Pump takes out the messages that are due, finds each receiver by name through Resolve
 * and calls it. One mutex guards the queue, the registrations, the resolver and the quit flag, and
 * it is released before receivers or the resolver run, so they may call the bus themselves.
 * Shutdown closes the queue to new messages until Reset opens it again.
 */
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "platform/sdk/Sdk.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <unordered_map>

namespace platform {

struct MessageBus::Impl {
    struct Message {
        std::uint64_t order = 0;
        std::int64_t dueUtcMilliseconds = 0;
        std::string objectName;
        std::string method;
        std::string text;
    };

    mutable std::mutex mutex;
    std::vector<Message> queue;
    std::uint64_t nextOrder = 0;
    bool shutDown = false;
    // Handles do not keep a receiver alive, so Resolve has to check each one before use.
    std::unordered_map<std::string, engine::Handle<engine::Entity>> receivers;
    Resolver resolver;
};

MessageBus& MessageBus::Instance() {
    static MessageBus bus;
    return bus;
}

// One Impl serves the whole process and is built on first use. Being static, it can also be
// changed from const methods such as Resolve.
MessageBus::Impl& MessageBus::State() const {
    static Impl impl;
    return impl;
}

void MessageBus::RegisterEntity(std::string objectName, engine::Handle<engine::Entity> receiver) {
    // An empty handle must stay out of the map, because Resolve reads an empty handle as "not
    // registered".
    if (receiver.IsEmpty()) return;
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    state.receivers[std::move(objectName)] = receiver;
}

// Removes every name the entity is registered under. Messages already queued for it stay, and are
// looked up afresh when delivered.
void MessageBus::Unregister(const engine::Entity& receiver) {
    const engine::Handle<engine::Entity> handle(&receiver);
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.receivers, [&](const auto& entry) { return entry.second == handle; });
}

void MessageBus::SetResolver(Resolver resolver) {
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    state.resolver = std::move(resolver);
}

void MessageBus::Post(std::string objectName, std::string method, std::string text) {
    // A due time of 0 lies in the past for any present-day clock, so the next Pump delivers the
    // message.
    PostAt(0, std::move(objectName), std::move(method), std::move(text));
}

void MessageBus::PostAt(std::int64_t utcMilliseconds, std::string objectName, std::string method,
                        std::string text) {
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    if (state.shutDown) {
        engine::Log::EngineWarning("sdk: message {}.{} after quit, dropped", objectName, method);
        return;
    }
    // The queue is kept in posting order, not by due time. If A is posted for 200 and then B for
    // 100, a Pump at 250 delivers A first, while a Pump at 150 delivers B and holds A.
    state.queue.push_back(Impl::Message{state.nextOrder++, utcMilliseconds, std::move(objectName),
                                        std::move(method), std::move(text)});
}

MessageReceiver* MessageBus::Resolve(std::string_view objectName) const {
    Impl& state = State();
    Resolver resolver;
    engine::Handle<engine::Entity> registered;
    {
        // Both are copied so that the lock ends here: the mutex is not recursive, and a resolver
        // that called the bus under it would deadlock.
        std::lock_guard lock(state.mutex);
        if (auto found = state.receivers.find(std::string(objectName)); found != state.receivers.end())
            registered = found->second;
        resolver = state.resolver;
    }
    if (!registered.IsEmpty()) {
        // Checked at every delivery: an earlier message may have destroyed it.
        if (engine::Entity* live = registered.Get()) return dynamic_cast<MessageReceiver*>(live);
        std::lock_guard lock(state.mutex);
        // Comparing handles rather than names spares a new receiver registered under the same name
        // meanwhile. This message is lost, but the next one for the name finds no entry and goes
        // on to the resolver or the world.
        std::erase_if(state.receivers, [&](const auto& entry) { return entry.second == registered; });
        engine::Log::EngineWarning("sdk: the receiver registered as {} is gone", objectName);
        return nullptr;
    }
    if (resolver) return resolver(objectName);
    // The SDK's answers go to a component of the active object of that name, as on the phone.
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    engine::Object* object = world->FindObject(objectName);
    return object ? object->GetComponent<MessageReceiver>() : nullptr;
}

void MessageBus::Pump() {
    Impl& state = State();
    std::vector<Impl::Message> due;
    {
        std::lock_guard lock(state.mutex);
        if (state.queue.empty()) return;
        // One clock reading decides for the whole queue, so time passing during delivery makes no
        // further message due in this call.
        const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
        // Stable partition keeps posting order among the due ones and among the held ones.
        auto held =
            std::stable_partition(state.queue.begin(), state.queue.end(),
                                  [&](const Impl::Message& m) { return m.dueUtcMilliseconds <= now; });
        due.assign(std::make_move_iterator(state.queue.begin()), std::make_move_iterator(held));
        state.queue.erase(state.queue.begin(), held);
    }
    // The batch is local by now: what a receiver posts lands in the queue for a later Pump, and a
    // Shutdown called from a receiver does not stop the rest of the batch.
    for (const Impl::Message& message : due) {
        MessageReceiver* receiver = Resolve(message.objectName);
        // The device bridge's advertising-id answer is addressed to a name nothing creates.
        if (!receiver && message.objectName == kNativeUtilAlias) receiver = Resolve(kNativeUtilObject);
        if (!receiver) {
            engine::Log::EngineWarning("sdk: no object named {} for message {}, dropped", message.objectName,
                                       message.method);
            continue;
        }
        // A standard exception from one receiver is logged, and the messages after it are still
        // delivered.
        try {
            receiver->OnPlatformMessage(message.method, message.text);
        } catch (const std::exception& error) {
            engine::Log::EngineError("sdk: {}.{} failed: {}", message.objectName, message.method,
                                     error.what());
        }
    }
}

void MessageBus::Shutdown() {
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.queue.empty()) engine::Log::EngineInfo("sdk: {} answers dropped at quit", state.queue.size());
    state.queue.clear();
    // Set under the same lock that clears the queue, so no post can slip in between and stay
    // behind.
    state.shutDown = true;
}

bool MessageBus::IsShutDown() const {
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    return state.shutDown;
}

// Counts messages held for a later time too, but not the batch a running Pump has already taken
// out.
std::size_t MessageBus::PendingCount() const {
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    return state.queue.size();
}

void MessageBus::Reset() {
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    state.queue.clear();
    state.receivers.clear();
    state.resolver = nullptr;
    state.shutDown = false;
}

}  // namespace platform
