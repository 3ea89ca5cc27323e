#pragma once
// The three result records of the native account library, read out of its byte buffers
// (platform/serversdk/BufferLayout.h). setData fails, leaving the record as it was, when a field
// would run past the end of the buffer: such a record is unreadable as a whole.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct GameDataResponse {
    std::int32_t code = 0;
    std::string data;
    std::string message;
    std::string gameData;  // set only by the login event handler, never read from a buffer

    [[nodiscard]] bool setData(std::span<const std::uint8_t> buffer, std::size_t start);
};

struct GameConstData {
    std::string userId;
    std::string sceneId;
    std::string token;

    [[nodiscard]] bool setData(std::span<const std::uint8_t> buffer, std::size_t start);
};

struct HttpResponse {
    std::int32_t retCode = 0;
    std::string resp;
    std::string url;
    std::string key;

    [[nodiscard]] bool setData(std::span<const std::uint8_t> buffer, std::size_t start);
};

// The login data text: {"userId":..,"sceneId":..,"token":..}, compact, each value a JSON string
// (escaped by the JSON writer, so no value can add or break members).
[[nodiscard]] std::string CombineJsonMethod(const std::string& userId, const std::string& sceneId,
                                            const std::string& token);
