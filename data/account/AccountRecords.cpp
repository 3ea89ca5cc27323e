#include "data/account/AccountRecords.h"

#include "platform/serversdk/BufferLayout.h"

#include <nlohmann/json.hpp>

#include <optional>

bool GameDataResponse::setData(std::span<const std::uint8_t> buffer, std::size_t start) {
    serversdk::BufferReader reader(buffer.data(), buffer.size(), start);
    const std::optional<std::int32_t> readCode = reader.Int();
    std::optional<std::string> readData = reader.Text();
    std::optional<std::string> readMessage = reader.Text();
    if (!readCode || !readData || !readMessage) return false;
    code = *readCode;
    data = std::move(*readData);
    message = std::move(*readMessage);
    return true;
}

bool GameConstData::setData(std::span<const std::uint8_t> buffer, std::size_t start) {
    serversdk::BufferReader reader(buffer.data(), buffer.size(), start);
    std::optional<std::string> readUser = reader.Text();
    std::optional<std::string> readScene = reader.Text();
    std::optional<std::string> readToken = reader.Text();
    if (!readUser || !readScene || !readToken) return false;
    userId = std::move(*readUser);
    sceneId = std::move(*readScene);
    token = std::move(*readToken);
    return true;
}

bool HttpResponse::setData(std::span<const std::uint8_t> buffer, std::size_t start) {
    serversdk::BufferReader reader(buffer.data(), buffer.size(), start);
    const std::optional<std::int32_t> readCode = reader.Int();
    std::optional<std::string> readResp = reader.Text();
    std::optional<std::string> readUrl = reader.Text();
    std::optional<std::string> readKey = reader.Text();
    if (!readCode || !readResp || !readUrl || !readKey) return false;
    retCode = *readCode;
    resp = std::move(*readResp);
    url = std::move(*readUrl);
    key = std::move(*readKey);
    return true;
}

std::string CombineJsonMethod(const std::string& userId, const std::string& sceneId,
                              const std::string& token) {
    nlohmann::ordered_json json;
    json["userId"] = userId;
    json["sceneId"] = sceneId;
    json["token"] = token;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
