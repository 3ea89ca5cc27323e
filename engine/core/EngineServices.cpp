/*
 * Keeps owned services in creation order and, apart from them, a table of answers per type in
 * which the newest live answer wins. Registering appends to that table, and teardown pops owned
 * services from the back while dropping the answers that could point at them. The constructor
 * makes an owner current; its destructor clears it and, if it is still current, hands the role
 * back to the previous one.
 */
#include "engine/core/EngineServices.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {

EngineServices* g_current = nullptr;

// Holds a teardown step as an owned service, so it takes its place in the reverse order.
class TeardownCall {
public:
    explicit TeardownCall(std::function<void()> call) : m_call(std::move(call)) {}
    ~TeardownCall() {
        if (m_call) m_call();
    }
    TeardownCall(const TeardownCall&) = delete;
    TeardownCall& operator=(const TeardownCall&) = delete;

private:
    std::function<void()> m_call;
};

}  // namespace

EngineServices::EngineServices() : m_previousCurrent(g_current) { g_current = this; }

EngineServices::~EngineServices() {
    Clear();
    if (g_current == this) g_current = m_previousCurrent;
}

EngineServices* EngineServices::Current() { return g_current; }

void EngineServices::Register(std::type_index type, void* service, const Entity* entity) {
    std::vector<Entry>& answers = m_lookup[type];
    // A destroyed entity answers nothing again; the same service provided twice stands once.
    std::erase_if(answers,
                  [service](const Entry& entry) { return !entry.Answers() || entry.service == service; });
    // Adopt stores a service before registering it, so the first owned service gets an entry with
    // ownedBefore 1, while one provided to an empty owner gets 0.
    answers.push_back(Entry{service, m_owned.size(), Handle<Entity>(entity)});
}

bool EngineServices::Register(std::type_index type, void* service, const Entity* entity, Answer answer) {
    if (answer == Answer::First) {
        void* current = FindEntry(type);
        // Providing the service that already answers passes; only a different live one leads to
        // refusal.
        if (current && current != service) {
            std::string name = DemangledTypeName(type.name());
            Log::Error(
                "services: {} already has an answer; Provide<{}> is refused (an owner that "
                "answers in front of it on purpose calls Replace<{}>)",
                name, name, name);
            m_refusals.push_back(std::move(name));
            return false;
        }
    }
    Register(type, service, entity);
    return true;
}

void EngineServices::WithdrawEntry(std::type_index type, const void* service) {
    auto it = m_lookup.find(type);
    if (it == m_lookup.end()) return;
    std::erase_if(it->second, [service](const Entry& entry) { return entry.service == service; });
}

void* EngineServices::FindEntry(std::type_index type) const {
    auto it = m_lookup.find(type);
    if (it == m_lookup.end()) return nullptr;
    // Goes backwards from the newest and skips entries whose entity is gone, so an older answer
    // takes over without any withdrawal.
    for (auto entry = it->second.rbegin(); entry != it->second.rend(); ++entry) {
        if (entry->Answers()) return entry->service;
    }
    return nullptr;
}

void EngineServices::AtTeardown(std::string name, std::function<void()> call) {
    auto step = std::make_unique<TeardownCall>(std::move(call));
    m_owned.push_back(
        Owned{std::move(name), std::unique_ptr<void, void (*)(void*)>(
                                   step.release(), [](void* p) { delete static_cast<TeardownCall*>(p); })});
}

void EngineServices::Clear() {
    // Tested anew on each pass, since a destructor may add a service, which is then the next to
    // go.
    while (!m_owned.empty()) {
        // Unlinked before it goes: what it calls while destroyed finds only older services.
        const std::size_t index = m_owned.size() - 1;
        // With two services owned, index is 1: entries made when both were present (ownedBefore 2)
        // go, and those made when only the first existed (1) stay until the next pass.
        for (auto& [type, answers] : m_lookup)
            std::erase_if(answers, [index](const Entry& entry) { return entry.ownedBefore > index; });
        // Moved out first, so a destructor that adds a service does not move the one being destroyed.
        Owned last = std::move(m_owned.back());
        m_owned.pop_back();
        last.object.reset();
    }
    // Entries with ownedBefore 0 outlast the loop, because no index is below 0.
    m_lookup.clear();
    m_refusals.clear();
}

std::vector<std::string> EngineServices::OwnedNames() const {
    std::vector<std::string> names;
    names.reserve(m_owned.size());
    for (const Owned& owned : m_owned) names.push_back(owned.name);
    return names;
}

}  // namespace engine
