#pragma once
// A stand-in for the native account library, made of C functions over one scripted state, for
// the binding's buffer handling: what getEvent writes, what getGameConstData answers, and which
// calls arrived with which bytes.

#include "data/account/KeepAccountUtils.h"

#include "platform/serversdk/BufferLayout.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace account_test {

struct Script {
    std::int32_t eventResult = 1;        // what getEvent returns
    std::vector<std::uint8_t> event;     // copied into the event buffer when the result is 1
    std::vector<std::uint8_t> identity;  // copied into the constant-data buffer
    std::int32_t identityResult = 0;     // what getGameConstData returns
    int constDataCalls = 0;
    std::vector<std::uint8_t> lastStoreBuffer;  // the first bytes doOfflineOperation received
    int operationCalls = 0;
    std::vector<std::uint8_t> result;  // written as the result record
};

inline Script& TheScript() {
    static Script script;
    return script;
}

// Event bytes: the type, then the fields written in order.
class Bytes {
public:
    Bytes& Int(std::int32_t value) {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), raw, raw + 4);
        return *this;
    }
    Bytes& Text(const std::string& text) {
        Int(static_cast<std::int32_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    [[nodiscard]] std::vector<std::uint8_t> Done() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

extern "C" inline std::int32_t ScriptedGetEvent(std::uint8_t* buffer, std::int32_t size) {
    Script& script = TheScript();
    if (script.eventResult == 1 && !script.event.empty())
        std::memcpy(buffer, script.event.data(), std::min<std::size_t>(script.event.size(), size));
    return script.eventResult;
}

extern "C" inline std::int32_t ScriptedGetGameConstData(std::uint8_t* buffer, std::int32_t size) {
    Script& script = TheScript();
    ++script.constDataCalls;
    if (!script.identity.empty())
        std::memcpy(buffer, script.identity.data(), std::min<std::size_t>(script.identity.size(), size));
    return script.identityResult;
}

extern "C" inline void ScriptedDoOfflineOperation(std::int32_t, std::uint8_t* buffer, std::int32_t size) {
    Script& script = TheScript();
    ++script.operationCalls;
    script.lastStoreBuffer.assign(buffer, buffer + std::min<std::int32_t>(size, 64));
    std::memcpy(buffer, script.result.data(), std::min<std::size_t>(script.result.size(), size));
}

// Resolves the scripted functions; every other name is missing.
inline void UseScriptedLibrary() {
    TheScript() = {};
    KeepAccountUtils::UseLibrary([](const char* name) -> void* {
        static const std::map<std::string, void*> functions{
            {"getEvent", reinterpret_cast<void*>(&ScriptedGetEvent)},
            {"getGameConstData", reinterpret_cast<void*>(&ScriptedGetGameConstData)},
            {"doOfflineOperation", reinterpret_cast<void*>(&ScriptedDoOfflineOperation)},
        };
        const auto found = functions.find(name);
        return found == functions.end() ? nullptr : found->second;
    });
}

}  // namespace account_test
