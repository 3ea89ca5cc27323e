#include "data/account/KeepAccountUtils.h"

#include "platform/serversdk/BufferLayout.h"
#include "platform/serversdk/ServerSdk.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "engine/device/Device.h"
#include "platform/common/Common.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

const engine::Setting<std::string> kLibraryPath{
    "account.library", "",
    "file of the native account library; empty: the build's own, then libserversdk.so on the loader's path"};

// Opened once and never closed: the library keeps a thread of its own for the whole run.
void* OpenLibrary() {
    static void* handle = [] {
        std::vector<std::string> candidates;
        if (const std::string path = kLibraryPath.Get(); !path.empty()) candidates.push_back(path);
#ifdef SERVERSDK_BUILT_LIBRARY
        candidates.emplace_back(SERVERSDK_BUILT_LIBRARY);
#endif
        candidates.emplace_back("libserversdk.so");
        for (const std::string& candidate : candidates) {
            if (void* opened = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return opened;
        }
        engine::Log::Error("serversdk: the native account library could not be loaded: {}",
                           ::dlerror() ? ::dlerror() : "not found");
        return static_cast<void*>(nullptr);
    }();
    return handle;
}

// The functions by name, each looked up at its first call and kept.
struct Library {
    KeepAccountUtils::Resolver resolver = &KeepAccountUtils::FromBuiltLibrary;
    std::array<std::optional<void*>, 10> found;
};
Library g_library;

[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { g_library = {}; });

enum Slot : std::size_t {
    kInit,
    kLoginGameBySelf,
    kBindAccount,
    kDoOfflineOperation,
    kDoOfflineOperationByList,
    kDoOfflineOperationByKey,
    kGetEvent,
    kStoreUserDefineData,
    kGetGameConstData,
    kAddHttpTask
};

template <typename Function>
Function* Find(Slot slot, const char* name) {
    std::optional<void*>& kept = g_library.found[slot];
    if (!kept) {
        kept = g_library.resolver ? g_library.resolver(name) : nullptr;
        if (!*kept) engine::Log::Error("serversdk: not supported: the library does not export {}", name);
    }
    return reinterpret_cast<Function*>(*kept);
}

// Byte-array text: the UTF-8 bytes in a zero-filled array 10 bytes longer, so a zero ends it.
std::vector<std::uint8_t> ByteArrayText(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.size() + 10, 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

const char* Chars(const std::vector<std::uint8_t>& bytes) {
    return reinterpret_cast<const char*>(bytes.data());
}

GameDataResponse NotExported(std::string_view name) {
    return {KeepAccountUtils::kNotExported, "", "not supported: " + std::string(name), ""};
}

}  // namespace

void* KeepAccountUtils::FromBuiltLibrary(const char* name) {
    void* handle = OpenLibrary();
    return handle ? ::dlsym(handle, name) : nullptr;
}

void KeepAccountUtils::UseLibrary(Resolver resolver) {
    g_library.resolver = std::move(resolver);
    g_library.found = {};
}

KeepAccountUtils::KeepAccountUtils() : m_eventBuffer(len, 0), m_operationBuffer(len, 0) {}

engine::Event<const GameDataResponse&>& KeepAccountUtils::gameDataAct() {
    static engine::Event<const GameDataResponse&> event;
    return event;
}
engine::Event<const GameDataResponse&>& KeepAccountUtils::loginDataAct() {
    static engine::Event<const GameDataResponse&> event;
    return event;
}
engine::Event<const GameDataResponse&>& KeepAccountUtils::conflictDataAct() {
    static engine::Event<const GameDataResponse&> event;
    return event;
}

namespace {
// After the objects' reset, so a listener that unsubscribes as it goes still finds its event.
[[maybe_unused]] const bool kEventsReset = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    KeepAccountUtils::gameDataAct().Clear();
    KeepAccountUtils::loginDataAct().Clear();
    KeepAccountUtils::conflictDataAct().Clear();
});
}  // namespace

bool KeepAccountUtils::Init(LoginType type, std::int64_t gameId, const std::string& device,
                            std::int32_t platform, bool crossPlatform, std::int32_t serverType,
                            const std::string& url) {
    auto* function = Find<decltype(::init)>(kInit, "init");
    if (!function) return false;
    platform::EnsureMaskKey();
    const auto path = ByteArrayText(engine::Folders::Persistent().string());
    const auto deviceBytes = ByteArrayText(device);
    const auto urlBytes = ByteArrayText(url);
    return function(static_cast<std::int32_t>(type), Chars(path), gameId, Chars(deviceBytes), platform,
                    crossPlatform ? 1 : 0, serverType, Chars(urlBytes)) != 0;
}

bool KeepAccountUtils::BindData(const std::string& device, LoginType type) {
    auto* function = Find<decltype(::bindAccount)>(kBindAccount, "bindAccount");
    if (!function) return false;
    const std::string plain = device;  // the zero-terminated copy made for the call
    return function(plain.c_str(), static_cast<std::int32_t>(type)) != 0;
}

void KeepAccountUtils::LoginGameBySelf() {
    if (auto* function = Find<decltype(::loginGameBySelf)>(kLoginGameBySelf, "loginGameBySelf")) function();
}

GameDataResponse KeepAccountUtils::ReadResult(std::span<const std::uint8_t> buffer) const {
    GameDataResponse response;
    if (!response.setData(buffer, 0)) return {kUnreadable, "", "unreadable result record", ""};
    return response;
}

GameDataResponse KeepAccountUtils::DoOfflineOperation(std::int32_t operationCode) {
    auto* function = Find<decltype(::doOfflineOperation)>(kDoOfflineOperation, "doOfflineOperation");
    if (!function) return NotExported("doOfflineOperation");
    std::vector<std::uint8_t> buffer(kSmallBufferSize, 0);
    function(operationCode, buffer.data(), static_cast<std::int32_t>(buffer.size()));
    return ReadResult(buffer);
}

GameDataResponse KeepAccountUtils::DoOfflineOperationByList(const std::string& key, const std::string& val,
                                                            bool isAdd) {
    auto* function =
        Find<decltype(::doOfflineOperationByList)>(kDoOfflineOperationByList, "doOfflineOperationByList");
    if (!function) return NotExported("doOfflineOperationByList");
    std::fill(m_operationBuffer.begin(), m_operationBuffer.end(), 0);
    const auto keyBytes = ByteArrayText(key);
    const auto valBytes = ByteArrayText(val);
    function(Chars(keyBytes), Chars(valBytes), isAdd ? 1 : 0, m_operationBuffer.data());
    return ReadResult(m_operationBuffer);
}

GameDataResponse KeepAccountUtils::DoOfflineOperationByKey(const std::string& key, const std::string& val) {
    auto* function =
        Find<decltype(::doOfflineOperationByKey)>(kDoOfflineOperationByKey, "doOfflineOperationByKey");
    if (!function) return NotExported("doOfflineOperationByKey");
    std::fill(m_operationBuffer.begin(), m_operationBuffer.end(), 0);
    const auto keyBytes = ByteArrayText(key);
    const auto valBytes = ByteArrayText(val);
    function(Chars(keyBytes), Chars(valBytes), m_operationBuffer.data());
    return ReadResult(m_operationBuffer);
}

GameDataResponse KeepAccountUtils::DoStoreOperation(const std::string& jsonData) {
    // The text and the zero after it must fit the buffer; a longer one is refused, not cut.
    if (jsonData.size() >= len)
        return {kTooLarge, "", "record of " + std::to_string(jsonData.size()) + " bytes does not fit", ""};
    return WholeBufferOperation(serversdk::kStoreRecord, jsonData);
}

// Game data larger than the operation buffer is read into a larger one: an account that grew past
// it must still log in on this device.
GameDataResponse KeepAccountUtils::LoadGameData() {
    GameDataResponse result = WholeBufferOperation(serversdk::kLoadGameData, "");
    auto* function = Find<decltype(::doOfflineOperation)>(kDoOfflineOperation, "doOfflineOperation");
    constexpr std::size_t kLargestBuffer = 64u << 20;
    for (std::size_t size = len * 4; function && result.code == kTooLarge && size <= kLargestBuffer;
         size *= 4) {
        std::vector<std::uint8_t> buffer(size, 0);
        function(serversdk::kLoadGameData, buffer.data(), static_cast<std::int32_t>(size));
        result = ReadResult(buffer);
    }
    return result;
}

GameDataResponse KeepAccountUtils::WholeBufferOperation(std::int32_t operationCode, std::string_view input) {
    auto* function = Find<decltype(::doOfflineOperation)>(kDoOfflineOperation, "doOfflineOperation");
    if (!function) return NotExported("doOfflineOperation");
    std::fill(m_operationBuffer.begin(), m_operationBuffer.end(), 0);
    std::copy(input.begin(), input.end(), m_operationBuffer.begin());
    function(operationCode, m_operationBuffer.data(), static_cast<std::int32_t>(len));
    return ReadResult(m_operationBuffer);
}

std::int32_t KeepAccountUtils::StoreUserDefineData(const std::string& pData,
                                                   const std::string& pDefaultDataDetail) {
    auto* function = Find<decltype(::storeUserDefineData)>(kStoreUserDefineData, "storeUserDefineData");
    if (!function) return kNotExported;
    const auto data = ByteArrayText(pData);
    const auto detail = ByteArrayText(pDefaultDataDetail);
    return function(Chars(data), Chars(detail));
}

void KeepAccountUtils::AddHttpTask(const std::string& key, HttpRequestType type, const std::string& url,
                                   const std::vector<std::string>* headers, const std::string& postData,
                                   const std::string& filename, std::int32_t retryCount) {
    auto* function = Find<decltype(::addHttpTask)>(kAddHttpTask, "addHttpTask");
    if (!function) return;
    std::vector<const char*> headerList;
    if (headers) {
        for (const std::string& header : *headers) headerList.push_back(header.c_str());
        headerList.push_back(nullptr);
    }
    function(key.c_str(), static_cast<std::int32_t>(type), url.c_str(), headers ? headerList.data() : nullptr,
             postData.c_str(), filename.c_str(), retryCount);
}

void KeepAccountUtils::PollEvent() {
    auto* function = Find<decltype(::getEvent)>(kGetEvent, "getEvent");
    if (!function || function(m_eventBuffer.data(), static_cast<std::int32_t>(len)) != 1) return;
    serversdk::BufferReader reader(m_eventBuffer.data(), m_eventBuffer.size());
    const std::int32_t type = reader.Int().value_or(0);
    const std::span<const std::uint8_t> buffer(m_eventBuffer);
    switch (type) {
        case serversdk::kEventHttp: {
            HttpResponse response;
            if (response.setData(buffer, 4))
                engine::Log::Info("http return {} resp {}", response.key, response.resp);
            break;
        }
        case serversdk::kEventGameData:
        case serversdk::kEventConflict: {
            GameDataResponse response;
            if (!response.setData(buffer, 4)) {
                engine::Log::Warning("serversdk: event {} dropped: a length runs past the buffer", type);
                break;
            }
            (type == serversdk::kEventGameData ? gameDataAct() : conflictDataAct()).Raise(response);
            break;
        }
        case serversdk::kEventLogin:
            OnLoginEvent();
            break;
        default:
            break;
    }
}

void KeepAccountUtils::OnLoginEvent() {
    GameDataResponse event;
    if (!event.setData(m_eventBuffer, 4)) {
        engine::Log::Warning("serversdk: login event dropped: a length runs past the buffer");
        return;
    }
    if (event.code == kTooLarge) {
        // The login went through but its data did not fit the event: read the data apart.
        GameDataResponse loaded = LoadGameData();
        if (loaded.code == 0) {
            event.code = 0;
            event.data = std::move(loaded.data);
        }
    }
    if (event.code != 0) {
        engine::Log::Warning("login exception : {}", event.data);
        engine::Log::Warning("login exception : {}", event.message);
        loginDataAct().Raise(GameDataResponse{event.code, "", "Login Failed!", ""});
        return;
    }
    auto* function = Find<decltype(::getGameConstData)>(kGetGameConstData, "getGameConstData");
    std::vector<std::uint8_t> constBuffer(kSmallBufferSize, 0);
    GameConstData identity;
    if (!function) {
        loginDataAct().Raise(GameDataResponse{kNotExported, "", "Login Failed!", ""});
        return;
    }
    const std::int32_t identityCode =
        function(constBuffer.data(), static_cast<std::int32_t>(constBuffer.size()));
    if (identityCode != 0 || !identity.setData(constBuffer, 0)) {
        // An identity that does not fit or cannot be read is no login: the game server would
        // refuse every request.
        loginDataAct().Raise(GameDataResponse{kUnreadable, "", "Login Failed!", ""});
        return;
    }
    loginDataAct().Raise(
        GameDataResponse{0, CombineJsonMethod(identity.userId, identity.sceneId, identity.token),
                         "Login Successful!", event.data});
}
