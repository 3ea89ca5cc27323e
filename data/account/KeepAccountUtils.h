#pragma once
// The binding to the native account library (platform/serversdk): texts turned into the bytes it
// expects, its functions called by name, its event queue polled once per frame into a fixed
// 512000-byte buffer, and the three result records parsed out of its buffers. The component the
// host creates polls; GetInstance() (that component, or a detached one) makes the calls with its
// own operation buffer, apart from the event buffer. Main thread only.
//
// Where the library cannot answer, the binding answers with a failure value instead of raising:
// false, or a record whose code is kNotExported (the library or the function is missing),
// kTooLarge (a text that does not fit the operation buffer is not sent) or kUnreadable (a length
// in the result runs past the buffer).

#include "data/account/AccountRecords.h"

#include "core/Singleton.h"

#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LoginType : std::int32_t { Device = 1, Facebook = 2, GooglePlay = 3, AppleId = 4 };
enum class HttpRequestType : std::int32_t { GET = 1, POST = 2, GETFILE = 3, POSTFILE = 4 };

class KeepAccountUtils final : public Singleton<KeepAccountUtils> {
public:
    static constexpr std::size_t len = 512000;
    static constexpr std::size_t kSmallBufferSize = 2048;
    // The binding's own codes in result records.
    static constexpr std::int32_t kNotExported = -6;
    static constexpr std::int32_t kTooLarge = -7;
    static constexpr std::int32_t kUnreadable = -8;

    // Finds a library function by name (null when absent).
    using Resolver = std::function<void*(const char* name)>;
    // Functions are looked up through resolver from now on (tests give their own; the default opens
    // the built library, see KeepAccountUtils.cpp). Lookups already kept are dropped.
    static void UseLibrary(Resolver resolver);
    // The default resolver: the library file of the setting "account.library", else the build's
    // own, else "libserversdk.so" on the loader's path; opened once, never closed.
    [[nodiscard]] static void* FromBuiltLibrary(const char* name);

    KeepAccountUtils();
    [[nodiscard]] static KeepAccountUtils& GetInstance() { return Instance(); }

    // Path: the app's persistent data folder.
    bool Init(LoginType type, std::int64_t gameId, const std::string& device, std::int32_t platform,
              bool crossPlatform, std::int32_t serverType, const std::string& url);
    bool BindData(const std::string& device, LoginType type);
    void LoginGameBySelf();
    GameDataResponse DoOfflineOperation(std::int32_t operationCode);
    GameDataResponse DoOfflineOperationByList(const std::string& key, const std::string& val, bool isAdd);
    GameDataResponse DoOfflineOperationByKey(const std::string& key, const std::string& val);
    GameDataResponse DoStoreOperation(const std::string& jsonData);
    GameDataResponse LoadGameData();
    std::int32_t StoreUserDefineData(const std::string& pData, const std::string& pDefaultDataDetail);
    // Offered for completeness; the answer is a later HTTP event, which is only logged.
    void AddHttpTask(const std::string& key, HttpRequestType type, const std::string& url,
                     const std::vector<std::string>* headers, const std::string& postData,
                     const std::string& filename, std::int32_t retryCount);

    // One poll of the event queue: at most one event handled.
    void PollEvent();

    static engine::Event<const GameDataResponse&>& gameDataAct();
    static engine::Event<const GameDataResponse&>& loginDataAct();
    static engine::Event<const GameDataResponse&>& conflictDataAct();

protected:
    void Update() override { PollEvent(); }

private:
    void OnLoginEvent();
    GameDataResponse ReadResult(std::span<const std::uint8_t> buffer) const;
    // doOfflineOperation on the whole operation buffer: input (zero-filled after it, the caller has
    // checked it fits) goes in, the result record comes out.
    GameDataResponse WholeBufferOperation(std::int32_t operationCode, std::string_view input);

    std::vector<std::uint8_t> m_eventBuffer;
    std::vector<std::uint8_t> m_operationBuffer;
};
